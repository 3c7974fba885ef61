#include "layouts/layout.h"

#include <gtest/gtest.h>

namespace zv::layouts {
namespace {

struct Ctx {
    std::string a, b;
};
using TestLayout = RecordLayout<Ctx>;

TestLayout twoFields() {
    return TestLayout("teste", 8,
                      {{{"numero", 1, 5, Fill::Zeros}, [](const Ctx& c) { return c.a; }},
                       {{"nome", 6, 3, Fill::Blanks}, [](const Ctx& c) { return c.b; }}});
}

TEST(Layout, StartupCheckRejectsGapsOverlapsAndWrongLength) {
    struct Case {
        std::vector<FieldDef> fields;
        const char* problem;
    } cases[] = {
        {{{"a", 1, 3, Fill::Blanks}, {"b", 5, 6, Fill::Blanks}}, "gap"},
        {{{"a", 1, 3, Fill::Blanks}, {"b", 3, 7, Fill::Blanks}}, "overlap"},
        {{{"a", 1, 3, Fill::Blanks}, {"b", 4, 5, Fill::Blanks}}, "add up to 8"},
        {{{"a", 1, 3, Fill::Blanks}, {"a", 4, 7, Fill::Blanks}}, "twice"},
        {{{"a", 2, 10, Fill::Blanks}}, "expected 1"},
    };
    for (const auto& c : cases) {
        const std::string p = RecordShape::verify("x", 10, c.fields);
        EXPECT_NE(p.find(c.problem), std::string::npos) << p;
        EXPECT_THROW(RecordShape("x", 10, c.fields), LayoutError);
    }
    EXPECT_EQ(RecordShape::verify("x", 10, {{"a", 1, 3, Fill::Blanks}, {"", 4, 7, Fill::Zeros}}), "");
}

TEST(Layout, RendersFilledFieldsAndReportsOverflowInsteadOfGrowing) {
    const TestLayout l = twoFields();
    EXPECT_EQ(l.render({"42", "ab"}), "00042ab ");

    std::vector<FieldOverflow> overflows;
    const std::string line = l.render({"1234567", "ab"}, &overflows);
    EXPECT_EQ(line.size(), 8u);  // never longer than the layout
    ASSERT_EQ(overflows.size(), 1u);
    EXPECT_EQ(overflows[0].field, "numero");
    EXPECT_EQ(overflows[0].value, "1234567");
    EXPECT_THROW(l.render({"1234567", "ab"}), RecordError);
}

TEST(Layout, ParsesBackThroughTheSameTable) {
    const TestLayout l = twoFields();
    const ParsedRecord r = l.parse("00042ab ", 3);
    EXPECT_EQ(r.number("numero"), 42);
    EXPECT_EQ(r.text("nome"), "ab ");
    EXPECT_THROW(l.parse("0004ab ", 3), RecordError);  // short line

    const ParsedRecord bad = l.parse("00 42ab ", 7);
    try {
        bad.number("numero");
        FAIL();
    } catch (const RecordError& e) {
        EXPECT_STREQ(e.what(), "Arquivo com erro na linha 7, campo numero (posições 1-5): '00 42' não é um número.");
    }
}

}  // namespace
}  // namespace zv::layouts
