/*
 * Exercises the tables that describe fixed-width records and the two directions they serve. A
 * RecordShape holds the field positions and reads lines into a ParsedRecord; a RecordLayout adds a
 * rule per field and renders a context into a line. Faults in a table surface as LayoutError when
 * it is built or asked for an unknown field, while faults in a record's data surface as
 * RecordError. Widths count characters rather than bytes, which the accented samples depend on.
 */
#include "layouts/layout.h"

#include <gtest/gtest.h>

#include "platform/rtl/utf8.h"

namespace zv::layouts {
namespace {

struct Ctx {
    std::string a, b;
};
using TestLayout = RecordLayout<Ctx>;

// A record of 8: numero takes 1-5 and nome takes 6-8, each filled from one member of the context.
TestLayout twoFields() {
    return TestLayout("teste", 8,
                      {{{"numero", 1, 5, Fill::Zeros}, [](const Ctx& c) { return c.a; }},
                       {{"nome", 6, 3, Fill::Blanks}, [](const Ctx& c) { return c.b; }}});
}

// Each faulty table breaks one rule for a width of 10. Fields at 1-3 and 5-10 leave position 4
// uncovered, 1-3 and 3-9 share position 3, and 1-3 with 4-8 stop at 8. The repeated name sits in a
// table whose widths do add up, so only the name can be refused.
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
        // verify returns the problem as text and the constructor throws for the same table, so
        // both ways of checking are held to the same rules.
        const std::string p = RecordShape::verify("x", 10, c.fields);
        EXPECT_NE(p.find(c.problem), std::string::npos) << p;
        EXPECT_THROW(RecordShape("x", 10, c.fields), LayoutError);
    }
    // An empty result means the table is accepted. An unnamed field is allowed as long as it
    // covers its positions.
    EXPECT_EQ(RecordShape::verify("x", 10, {{"a", 1, 3, Fill::Blanks}, {"", 4, 7, Fill::Zeros}}),
              "");
}

TEST(Layout, RendersFilledFieldsAndReportsOverflowInsteadOfGrowing) {
    const TestLayout l = twoFields();
    EXPECT_EQ(l.render({"42", "ab"}), "00042ab ");

    // Passing a list changes what an overflow does: seven digits for a field of five are recorded
    // there with the whole value, and rendering goes on. Without the list the same record throws,
    // as the last check shows.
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
    // text keeps the fill, so the trailing blank comes back; only number turns the padded digits
    // into 42.
    EXPECT_EQ(r.text("nome"), "ab ");
    EXPECT_THROW(l.parse("0004ab ", 3), RecordError);  // short line

    // Parsing accepts the blank among the digits because the line has the right length. The
    // refusal comes later, when the field is asked for as a number.
    const ParsedRecord bad = l.parse("00 42ab ", 7);
    try {
        bad.number("numero");
        // Reached only if number returned a value, which would mean the bad digits were accepted.
        FAIL();
    } catch (const RecordError& e) {
        EXPECT_STREQ(
            e.what(),
            "Arquivo com erro na linha 7, campo numero (posições 1-5): '00 42' não é um número.");
    }
}

// A record read in place says what a parsed one says: every field, each reference held while
// more are asked for, the same refusals; a line that is not ASCII is parsed.
TEST(Layout, ReadsInPlaceAsItParses) {
    const RecordShape shape(
        "seis", 12,
        {{"a", 1, 2}, {"b", 3, 2}, {"c", 5, 2}, {"d", 7, 2}, {"e", 9, 2}, {"f", 11, 2}});
    const char* names[] = {"a", "b", "c", "d", "e", "f"};
    // The first two lines are 12 characters long, the second in 14 bytes because ç and ã take two
    // each. The last two have 11 and 2 characters and must be refused.
    for (const std::string line : {"0102ab  X 99", "01çãab  X 99", "0102ab X 99", "01"}) {
        // Measured in characters: a byte count would send the accented line down the refusal path.
        if (utf8::length(line) != 12) {
            try {
                shape.readInPlace(line, 4);
                FAIL() << line;
            } catch (const RecordError& e) {
                EXPECT_STREQ(e.what(), ("Linha 4 (seis): tamanho " +
                                        std::to_string(utf8::length(line)) + ", esperado 12")
                                           .c_str());
            }
            continue;
        }
        const ParsedRecord parsed = shape.parse(line, 4);
        const ParsedRecord inPlace = shape.readInPlace(line, 4);
        std::vector<const std::string*> texts;
        // All six addresses are collected before any is read, so a text that moved or was
        // overwritten while later fields were asked for would show up in the comparisons below.
        for (const char* n : names) texts.push_back(&inPlace.text(n));
        EXPECT_EQ(&inPlace.text("a"), texts[0]) << "asked again: the same text";
        for (size_t i = 0; i < texts.size(); ++i) {
            EXPECT_EQ(*texts[i], parsed.text(names[i])) << line << " " << names[i];
            EXPECT_EQ(inPlace.view(names[i]), parsed.text(names[i])) << line << " " << names[i];
        }
        EXPECT_EQ(inPlace.number("a"), 1);
        // Gives the refusal's message, or an empty string when the number was read, so the two
        // ways of reading can be compared by their wording.
        auto refusal = [](const ParsedRecord& r, const char* field) {
            try {
                r.number(field);
            } catch (const RecordError& e) {
                return std::string(e.what());
            }
            return std::string();
        };
        EXPECT_EQ(refusal(inPlace, "e"), refusal(parsed, "e"));
        // The positions are the same for the accented line: e is at 9-10 counted in characters,
        // though its bytes start two further on.
        EXPECT_EQ(refusal(inPlace, "e"),
                  "Arquivo com erro na linha 4, campo e (posições 9-10): 'X ' não é um número.");
        // An unknown name is a mistake in the calling code, so it raises LayoutError and not the
        // RecordError used for bad data.
        EXPECT_THROW(inPlace.text("g"), LayoutError);
    }
}

// Blanks, signs and separators are refused rather than skipped. Up to 18 digits are taken, and any
// such number fits in 64 bits, so no accepted text can overflow.
TEST(Layout, StrictWholeNumberTakesOnlyDigitsThatFit) {
    struct Case {
        const char* text;
        // No value means refused, which keeps an empty text apart from a real zero.
        std::optional<int64_t> value;
    };
    const Case cases[] = {
        {"", std::nullopt},
        {"   ", std::nullopt},
        {"0", 0},
        {"000123", 123},
        {" 123", std::nullopt},
        {"123 ", std::nullopt},
        {"12a4", std::nullopt},
        {"-5", std::nullopt},
        {"+5", std::nullopt},
        {"1.5", std::nullopt},
        {"999999999999999999", 999999999999999999},
        // Nineteen characters are refused even when the value would fit.
        {"0000000000000000001", std::nullopt},
        {"9999999999999999999", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(strictWholeNumber(c.text), c.value) << "'" << c.text << "'";
}

// A base record of 10: code 1-3, name 4-8, flag 9-10.
RecordShape baseShape() {
    return RecordShape("base", 10,
                       {{"codigo", 1, 3, Fill::Zeros},
                        {"nome", 4, 5, Fill::Blanks},
                        {"marca", 9, 2, Fill::Blanks}});
}

// Replacement goes by position, not by name. The new nome at 4-5 and sobrenome at 6-8 together
// cover the old nome at 4-8, and marca may be listed first although it comes last in the record.
TEST(Layout, AVariantReplacesWholeFieldsOfItsBase) {
    const RecordShape base = baseShape();
    // The name split in two, the flag given zeros; the code kept.
    const RecordShape v("variante", base,
                        {{"marca", 9, 2, Fill::Zeros},
                         {"nome", 4, 2, Fill::Blanks},
                         {"sobrenome", 6, 3, Fill::Blanks}});
    ASSERT_EQ(v.fields().size(), 4u);
    EXPECT_EQ(v.field("codigo").first, 1);
    EXPECT_EQ(v.field("nome").width, 2);
    EXPECT_EQ(v.field("sobrenome").first, 6);
    EXPECT_EQ(v.field("marca").fill, Fill::Zeros);
    // Characters 6 to 8 of the line are CDE; AB before them belongs to the shortened nome.
    EXPECT_EQ(v.parse("001ABCDE12").text("sobrenome"), "CDE");

    // Positions 5-6 cover only a piece of nome at 4-8, and a base field can't be partly replaced.
    EXPECT_THROW(RecordShape("x", base, {{"meio", 5, 2, Fill::Blanks}}),
                 LayoutError);  // part of nome
    // The new field replaces nome exactly, but the base's codigo at 1-3 stays, leaving two fields
    // with one name.
    EXPECT_THROW(RecordShape("x", base, {{"codigo", 4, 5, Fill::Blanks}}), LayoutError);  // twice
}

TEST(Layout, RulesBindToEveryFieldOfAShapeByName) {
    const RecordShape base = baseShape();
    // Takes a plain function pointer so that different lambdas without captures all give rules of
    // one type and can share a list.
    auto rule = [](const char* field, std::string (*make)(const Ctx&)) {
        return FieldRule<std::string (*)(const Ctx&)>{field, make};
    };
    auto a = [](const Ctx& c) { return c.a; };
    auto b = [](const Ctx& c) { return c.b; };
    auto none = [](const Ctx&) { return std::string(); };
    // The rules are listed in another order than the fields, so binding must go by name. The true
    // on marca marks the field as unused.
    const TestLayout l("registro", base,
                       {rule("nome", b), rule("codigo", a),
                        FieldRule<std::string (*)(const Ctx&)>{"marca", none, true}});
    EXPECT_EQ(l.name(), "registro");
    // nome is padded to five characters, not bytes: Zé gets three blanks, then marca adds its two.
    EXPECT_EQ(l.render({"7", "Zé"}), "007Zé     ");
    // An unused field keeps its place as a filler of the record.
    EXPECT_EQ(l.fields()[2].name, "");
    EXPECT_EQ(l.fields()[2].first, 9);

    using Rules = std::vector<TestLayout::Rule>;
    // Binding must be one to one: a field left without a rule, a rule naming no field, and a
    // second rule for the same field are each refused, with the name in the message.
    const struct {
        Rules rules;
        const char* problem;
    } cases[] = {
        {{rule("nome", b), rule("codigo", a)}, "field marca at 9 has no rule"},
        {{rule("nome", b), rule("codigo", a), rule("marca", b), rule("cor", b)},
         "rule for cor has no field"},
        {{rule("nome", b), rule("codigo", a), rule("marca", b), rule("nome", a)},
         "rule for nome given twice"},
    };
    for (const auto& c : cases) {
        try {
            TestLayout("r", base, c.rules);
            ADD_FAILURE() << c.problem;
        } catch (const LayoutError& e) {
            EXPECT_NE(std::string(e.what()).find(c.problem), std::string::npos) << e.what();
        }
    }
}

// A rule that always makes the same text is filled once, as the rules made for each record are.
TEST(Layout, FixedTextsFillAsMadeValuesAndStillOverflow) {
    // Widths 3, 2, 4 and 3 make 12. The last field pads on the left, so its text ends at the
    // record's last character.
    const RecordShape shape("fixo", 12,
                            {{"tipo", 1, 3, Fill::Zeros},
                             {"marca", 4, 2, Fill::Blanks},
                             {"nome", 6, 4, Fill::Blanks},
                             {"uso", 10, 3, Fill::BlanksLeft}});
    auto b = [](const Ctx& c) { return c.b; };
    using Rule = TestLayout::Rule;
    const TestLayout l(
        "registro", shape,
        std::vector<Rule>{FieldRule<FixedText>{"tipo", {"7"}},
                          FieldRule<FixedText>{"marca", {"XYZ"}}, FieldRule<decltype(b)>{"nome", b},
                          FieldRule<FixedText>{"uso", {"ç"}, true}});
    std::vector<FieldOverflow> overflows;
    // Longer than the record on purpose: renderInto must drop whatever the string held, not
    // overwrite its start.
    std::string line = "left over from a longer record of another shape";
    l.renderInto(line, {"", "AB"}, &overflows);
    // 007, two blanks for marca because XYZ doesn't fit in two, AB with two blanks, then ç behind
    // two blanks. A field that overflows is left blank, not cut.
    EXPECT_EQ(line, "007  AB    ç");
    ASSERT_EQ(overflows.size(), 1u);
    EXPECT_EQ(overflows[0].field, "marca");
    EXPECT_EQ(overflows[0].value, "XYZ");
    // Emptied so that the two overflows expected next come from this record alone.
    overflows.clear();
    l.renderInto(line, {"", "ABCDE"}, &overflows);  // each record reports again, in field order
    EXPECT_EQ(line, "007        ç");
    ASSERT_EQ(overflows.size(), 2u);
    EXPECT_EQ(overflows[0].field, "marca");
    EXPECT_EQ(overflows[1].field, "nome");
    // AB fits in nome, so this refusal is due to the fixed text alone.
    EXPECT_THROW(l.render({"", "AB"}), RecordError);

    const TestLayout fits(
        "registro", shape,
        std::vector<Rule>{FieldRule<FixedText>{"tipo", {"7"}}, FieldRule<FixedText>{"marca", {"X"}},
                          FieldRule<decltype(b)>{"nome", b},
                          FieldRule<FixedText>{"uso", {}, true}});
    // X now fits and gets one blank; the unused uso with no text becomes three blanks.
    EXPECT_EQ(fits.render({"", "AB"}), "007X AB     ");
    // Another record told by its differences keeps the base's fixed texts.
    const TestLayout other("outro", fits, {{{"nome", 6, 4, Fill::Zeros}, b}});
    // Only nome changes, to zeros before AB, while 007 and X come from the layout it was built on.
    EXPECT_EQ(other.render({"", "AB"}), "007X 00AB   ");
}

// A fill sets both the padding character and its side: Zeros and BlanksLeft pad before the text,
// Blanks and ZerosRight after it.
TEST(Layout, EachPictureFillsItsOwnSide) {
    const struct {
        Fill fill;
        const char* filled;
    } cases[] = {
        {Fill::Zeros, "00012"},
        {Fill::Blanks, "12   "},
        {Fill::BlanksLeft, "   12"},
        {Fill::ZerosRight, "12000"},
    };
    for (const auto& c : cases) EXPECT_EQ(fillField({"f", 1, 5, c.fill}, "12"), c.filled);
}

// A shape may carry its constants and unnamed fillers: they take no rule and keep their bytes.
TEST(Layout, ConstantsAndFillersOfAShapeNeedNoRule) {
    const RecordShape shape("fixo", 12,
                            {{"tipo", 1, 2, Fill::Blanks, "01"},
                             {"", 3, 3, Fill::Zeros},
                             {"nome", 6, 4, Fill::Blanks},
                             {"", 10, 1, Fill::Blanks, "I"},
                             {"", 11, 2, Fill::Blanks}});
    auto b = [](const Ctx& c) { return c.b; };
    const TestLayout l("registro", shape, {FieldRule<decltype(b)>{"nome", b}});
    // Constant 01, three zeros from the first filler, AB padded to four, constant I, then two
    // blanks. Only the AB part comes from a rule.
    EXPECT_EQ(l.render({"", "AB"}), "01000AB  I  ");
    EXPECT_EQ(shape.parse("01000AB  I  ").text("tipo"), "01");

    EXPECT_THROW(TestLayout("r", shape,
                            {FieldRule<decltype(b)>{"nome", b}, FieldRule<decltype(b)>{"tipo", b}}),
                 LayoutError);  // a constant takes no rule
    // A constant must fill its field exactly: three characters in a width of four are reported,
    // not padded.
    const std::string p = RecordShape::verify("x", 4, {{"k", 1, 4, Fill::Blanks, "ABC"}});
    EXPECT_NE(p.find("constant \"ABC\" at 1 is not 4 characters wide"), std::string::npos) << p;
}

}  // namespace
}  // namespace zv::layouts
