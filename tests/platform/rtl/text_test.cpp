#include <gtest/gtest.h>

#include "platform/rtl/cp1252.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/strutils.h"
#include "platform/rtl/utf8.h"

namespace zv {
namespace {

TEST(Utf8, LengthsAndSlicesCountCodePoints) {
    EXPECT_EQ(utf8::length("ação"), 4u);
    EXPECT_EQ(utf8::length("€1"), 2u);
    EXPECT_EQ(utf8::substr("São Paulo", 1, 3), "ão ");
    EXPECT_EQ(utf8::substr("abc", 5, 2), "");
    EXPECT_EQ(utf8::offsetOf("abç€d", 4), 7u);  // ASCII, then two- and three-byte characters
    EXPECT_EQ(utf8::offsetOf("abc", 2), 2u);
    EXPECT_EQ(utf8::offsetOf("abc", 9), 3u);
    EXPECT_EQ(utf8::padRight("José", 6, U'.'), "José..");
    EXPECT_EQ(utf8::padLeft("ç", 3), "  ç");
    EXPECT_EQ(utf8::padRight("Conceição", 9), "Conceição");
    // A longer text is never cut.
    EXPECT_THROW(utf8::padRight("Conceição", 7), EConvertError);
    EXPECT_THROW(utf8::padLeft("100.000.000,00", 10), EConvertError);
}

// The placing routine of printed documents: filled on the free side, and a longer text refused
// naming the document, the title and the field.
TEST(PlaceText, FillsTheFreeSideAndRefusesALongerTextNamingWhereItGoes) {
    const TCampoImpresso onde{"duplicata Fernolda", "1002-1", "valor"};
    EXPECT_EQ(placeText("1.234,50", 10, TAlinhamento::Direita, onde), "  1.234,50");
    EXPECT_EQ(placeText("ção", 5, TAlinhamento::Esquerda, onde, U'*'), "ção**");
    EXPECT_EQ(placeText("1.234,50", 8, TAlinhamento::Direita, onde), "1.234,50");
    try {
        placeText("100.000.000,00", 10, TAlinhamento::Direita, onde);
        FAIL() << "cut";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(),
                  "Impressão recusada: duplicata Fernolda, título 1002-1: o campo \"valor\" "
                  "(\"100.000.000,00\") tem 14 caracteres e o formulário leva 10; nada deste "
                  "documento foi impresso.");
    }
}

// The same rule for a box measured in millimetres: a text that may shrink is set smaller until it
// fits, and one that may not, or still does not fit at its smallest, is refused naming the line.
TEST(PlaceText, AMeasuredBoxShrinksWhatMayShrinkAndRefusesTheRest) {
    struct Caso {
        double largura;
        bool encolhe;
        double tamanhoFinal;  // 0: refused
    };
    // 2 mm a point of size, from 10 points down to 5 in steps of one.
    const Caso casos[] = {
        {20, true, 10}, {20.1, false, 10}, {14, true, 7}, {19, false, 0}, {9, true, 0}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.largura);
        double tamanho = 10;
        TCaixaTexto caixa;
        caixa.Largura = c.largura;
        caixa.Unidade = "mm";
        caixa.Mede = [&] { return 2 * tamanho; };
        if (c.encolhe)
            caixa.Reduz = [&] {
                if (tamanho <= 5) return false;
                tamanho -= 1;
                return true;
            };
        const TCampoImpresso onde{"Relação de Cheques", "3", "NOMINAL", "linha"};
        if (c.tamanhoFinal > 0) {
            placeText("PAPELARIA", caixa, onde);
            EXPECT_EQ(tamanho, c.tamanhoFinal);
            continue;
        }
        try {
            placeText("PAPELARIA", caixa, onde);
            ADD_FAILURE() << "cut";
        } catch (const Exception& e) {
            EXPECT_EQ(e.Message(),
                      "Impressão recusada: Relação de Cheques, linha 3: o campo "
                      "\"NOMINAL\" (\"PAPELARIA\") tem " +
                          std::string(c.encolhe ? "10,0" : "20,0") + " mm e o formulário leva " +
                          std::string(c.encolhe ? "9,0" : "19,0") +
                          " mm; nada deste documento foi impresso.");
        }
    }
}

// Slices that start or end where a run of plain ASCII meets a longer character, or run past the
// end: ASCII is counted a byte at a time up to there and code points from there.
TEST(Utf8, SlicesAcrossTheEndOfAsciiText) {
    struct Case {
        const char* text;
        size_t start, count;
        const char* slice;
        size_t offset;  // offsetOf(text, start)
    };
    const Case cases[] = {
        {"abcção", 3, 2, "çã", 3},     {"abcção", 2, 2, "cç", 2},
        {"abcção", 4, 99, "ão", 5},    {"abc", 1, std::string::npos, "bc", 1},
        {"aç\x80z", 2, 2, "\x80z", 3}, {"abc", 3, 1, "", 3},
        {"ç€x", 2, 5, "x", 5},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(utf8::substr(c.text, c.start, c.count), c.slice) << c.text << " " << c.start;
        EXPECT_EQ(utf8::offsetOf(c.text, c.start), c.offset) << c.text << " " << c.start;
    }
}

TEST(Utf8, MalformedBytesDecodeOneAtATime) {
    // Lone continuation, truncated 2-byte lead, overlong '/', surrogate, and a lead at the very
    // end.
    const std::string bad =
        "a\x80"
        "b\xC3"
        "c\xC0\xAF"
        "\xED\xA0\x80"
        "\xE2\x82";
    EXPECT_FALSE(utf8::isValid(bad));
    const std::u32string cps = utf8::decode(bad);
    EXPECT_EQ(cps.size(), 12u);
    EXPECT_EQ(cps[0], U'a');
    EXPECT_EQ(cps[1], utf8::Replacement);
    EXPECT_EQ(cps[2], U'b');
    EXPECT_EQ(utf8::length(bad), 12u);
    EXPECT_TRUE(utf8::isValid("ok \xEF\xBF\xBD"));
    EXPECT_EQ(utf8::encode(U"\U0001F600é"), "\xF0\x9F\x98\x80\xC3\xA9");
}

TEST(Cp1252, RoundTripsEveryByte) {
    std::string all;
    for (int b = 0; b < 256; ++b) all += static_cast<char>(b);
    const std::string utf8 = cp1252ToUtf8(all);
    EXPECT_TRUE(utf8::isValid(utf8));
    EXPECT_EQ(utf8ToCp1252(utf8), all);
    EXPECT_EQ(cp1252ToUtf8("\x80\x96\xC7\xE3"), "€–Çã");
    EXPECT_EQ(utf8ToCp1252("Ação €"), "A\xE7\xE3o \x80");
}

TEST(Cp1252, CharactersOutsideTheCodePage) {
    EXPECT_EQ(utf8ToCp1252("a→b\xFF"), "a?b?");
    EXPECT_EQ(utf8ToCp1252("→", ' '), " ");
    EXPECT_FALSE(fitsCp1252("日本"));
    EXPECT_TRUE(fitsCp1252("Ç€"));
    try {
        utf8ToCp1252Strict("ab→");
        FAIL();
    } catch (const EConvertError& e) {
        EXPECT_NE(e.Message().find("posição 3"), std::string::npos) << e.Message();
    }
}

TEST(StrUtils, TrimAndCase) {
    EXPECT_EQ(Trim(" \t\r\nação \x01"), "ação");
    EXPECT_EQ(TrimLeft("  a "), "a ");
    EXPECT_EQ(TrimRight("  a "), "  a");
    EXPECT_EQ(Trim("\xC2\xA0x"), "\xC2\xA0x");  // a no-break space is not a control character
    EXPECT_EQ(Trim(" \t "), "");
    EXPECT_EQ(Trim("x"), "x");
    EXPECT_EQ(TrimView("  a b\r\n"), "a b");
    EXPECT_EQ(UpperCase("ação"), "AçãO");
    EXPECT_EQ(AnsiUpperCase("ação ÿ œ"), "AÇÃO Ÿ Œ");
    EXPECT_EQ(AnsiLowerCase("JOSÉ ÇÃ"), "josé çã");
    EXPECT_EQ(AnsiUpperCase("a\x80z"), "A\x80Z");  // stray bytes pass unchanged
    EXPECT_TRUE(SameText("Banco", "BANCO"));
    EXPECT_TRUE(AnsiSameText("São", "SÃO"));
    EXPECT_LT(CompareText("abc", "ABD"), 0);
}

TEST(StrUtils, AllDigitsWantsAtLeastOne) {
    struct Case {
        const char* text;
        bool digits;
    } cases[] = {
        {"0123456789", true}, {"0", true},    {"", false},   {" 12", false},
        {"12a", false},       {"1.2", false}, {"-1", false}, {"١٢", false},  // Arabic-Indic
        {"12\n", false},
    };
    for (const Case& c : cases) EXPECT_EQ(allDigits(c.text), c.digits) << '"' << c.text << '"';
}

TEST(StrUtils, CopyPosAndLengthCountCharacters) {
    EXPECT_EQ(Copy("Conceição", 6, 3), "içã");
    EXPECT_EQ(Copy("abc", 0, 2), "ab");
    EXPECT_EQ(Copy("abc", 3, 10), "c");
    EXPECT_EQ(Copy("abc", 4, 1), "");
    EXPECT_EQ(Copy("abc", 2, -1), "");
    EXPECT_EQ(Pos("ção", "Situação"), 6);
    EXPECT_EQ(Pos("x", "abc"), 0);
    EXPECT_EQ(Pos("", "abc"), 0);
    EXPECT_EQ(PosEx("a", "banana", 3), 4);
    EXPECT_EQ(Length("Nº 1"), 4);
    EXPECT_EQ(LeftStr("ação", 2), "aç");
    EXPECT_EQ(RightStr("ação", 2), "ão");
    std::string s = "Situação";
    Delete(s, 5, 2);
    EXPECT_EQ(s, "Situão");
    Insert("aç", s, 5);
    EXPECT_EQ(s, "Situação");
    Delete(s, 20, 1);
    EXPECT_EQ(s, "Situação");
}

TEST(StrUtils, BuildingAndReplacing) {
    EXPECT_EQ(StringOfChar('0', 3), "000");
    EXPECT_EQ(StringOfChar(U'ç', 2), "çç");
    EXPECT_EQ(StringOfChar('x', -1), "");
    EXPECT_EQ(QuotedStr("D'Ávila"), "'D''Ávila'");
    EXPECT_EQ(StringReplace("a-b-c", "-", "+"), "a+b-c");
    EXPECT_EQ(StringReplace("a-b-c", "-", "+", rfReplaceAll), "a+b+c");
    EXPECT_EQ(StringReplace("Ação AÇÃO", "ação", "x", rfReplaceAll | rfIgnoreCase), "x x");
    EXPECT_EQ(StringReplace("aaa", "a", "aa", rfReplaceAll), "aaaaaa");
    EXPECT_EQ(StringReplace("abc", "", "x", rfReplaceAll), "abc");
}

}  // namespace
}  // namespace zv
