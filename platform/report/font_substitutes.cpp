/*
 * Looks a font family up in a small fixed table, ignoring letter case, and hands back names that
 * are not listed.
 */
#include "platform/report/font_substitutes.h"

#include "platform/rtl/strutils.h"

namespace zv {

std::string substituteFontFamily(const std::string& family) {
    static const struct {
        const char* original;
        const char* substitute;
    } table[] = {
        {"Arial", "Liberation Sans"},
    };
    for (const auto& row : table)
        if (SameText(family, row.original)) return row.substitute;
    return family;
}

}  // namespace zv
