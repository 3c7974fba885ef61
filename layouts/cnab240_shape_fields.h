#pragma once
// The shorthands the CNAB 240 shape tables are written with.

#include <string>
#include <utility>
#include <vector>

#include "layouts/layout.h"

namespace zv::layouts::cnab240::shape_fields {

using Fields = std::vector<FieldDef>;

inline FieldDef Z(int first, int width, std::string name) {
    return {std::move(name), first, width, Fill::Zeros};
}
inline FieldDef B(int first, int width, std::string name) {
    return {std::move(name), first, width, Fill::Blanks};
}

inline Fields cat(Fields a, const Fields& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Positions 1-8 of every record.
inline Fields control() {
    return {Z(1, 3, "banco"), Z(4, 4, "lote"), Z(8, 1, "tipo_registro")};
}

// Positions 1-14 of a detail segment.
inline Fields detailStart() {
    return cat(control(), {Z(9, 5, "sequencial"), B(14, 1, "segmento")});
}

inline RecordShape shape(const char* name, Fields fields) {
    return RecordShape(name, 240, std::move(fields));
}

// Another bank's record told as its differences from `base`.
inline RecordShape variant(const char* name, const RecordShape& base, Fields replacements) {
    return RecordShape(name, base, std::move(replacements));
}

}  // namespace zv::layouts::cnab240::shape_fields
