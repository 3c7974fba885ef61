#pragma once
// Reading every field of a return record from a golden line of digits.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "layouts/cnab240_shapes.h"
#include "layouts/layout.h"

namespace zv::layouts::golden {

// The golden return line: position p holds the digit p % 10, so every field has digits on both
// sides and a field read one place off reads other digits.
inline std::string ruler(int length) {
    std::string l;
    for (int p = 1; p <= length; ++p) l += static_cast<char>('0' + p % 10);
    return l;
}

// A field at the positions the bank's return layout gives it (1-based, both ends included).
struct At {
    const char* field;
    int first;
    int last;
    // A part the readers take of the field: `width` characters from its `offset`-th.
    int offset = 1;
    int width = 0;
};

struct Golden {
    const RecordShape& shape;
    std::vector<At> fields;   // every named field of the record, in position order
    std::vector<At> parts{};  // the parts of fields the readers take
};

// Each field as the readers read it (the place the shape gives its name, then the record's text
// there) against the golden line's digits at the hand-written positions.
inline void expectGolden(const Golden& g) {
    SCOPED_TRACE(g.shape.name());
    const std::string line = ruler(g.shape.length());
    const ParsedRecord parsed = g.shape.parse(line, 1);
    const ParsedRecord inPlace = g.shape.readInPlace(line, 1);
    int named = 0;
    for (const FieldDef& f : g.shape.fields())
        if (!f.name.empty()) ++named;
    EXPECT_EQ(static_cast<int>(g.fields.size()), named) << "a field of the record has no golden";
    std::vector<At> all = g.fields;
    all.insert(all.end(), g.parts.begin(), g.parts.end());
    for (const At& at : all) {
        SCOPED_TRACE(at.field);
        const std::string want = line.substr(static_cast<size_t>(at.first - 1),
                                             static_cast<size_t>(at.last - at.first + 1));
        const cnab240::FieldPart part{at.field, at.offset, at.width};
        const std::string read = line.substr(static_cast<size_t>(part.first(g.shape) - 1),
                                             static_cast<size_t>(part.length(g.shape)));
        EXPECT_EQ(read, want);
        EXPECT_EQ(part.text(parsed), want);
        EXPECT_EQ(part.text(inPlace), want);
    }
}

}  // namespace zv::layouts::golden
