#include "platform/report/font_substitutes.h"

#include <strings.h>

namespace zv {

std::string substituteFontFamily(const std::string& family) {
    static const struct {
        const char* original;
        const char* substitute;
    } table[] = {
        {"Arial", "Liberation Sans"},
    };
    for (const auto& row : table)
        if (strcasecmp(family.c_str(), row.original) == 0) return row.substitute;
    return family;
}

}  // namespace zv
