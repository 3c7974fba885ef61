#include "remittance/field_filling.h"

#include <gtest/gtest.h>

#include "remittance/cell_value.h"
#include "remittance/remittance_file.h"

namespace zv {
namespace {

struct FillCase {
    const char* text;
    int width;
    const char* zeros;
    const char* blanks;
};

TEST(FieldFilling, PadsToWidthAndNeverCuts) {
    const FillCase cases[] = {
        {"123", 5, "00123", "123  "},
        {"123456", 5, "123456", "123456"},
        {"AB", 4, "00AB", "AB  "},
        {"", 3, "000", "   "},
        {"xyz", 0, "xyz", "xyz"},
        {"xyz", -2, "xyz", "xyz"},
        {"ção", 5, "00ção", "ção  "},  // widths count characters, not bytes
    };
    for (const auto& c : cases) {
        EXPECT_EQ(PreencherZeros(c.text, c.width), c.zeros) << c.text << "/" << c.width;
        EXPECT_EQ(PreencherEspacos(c.text, c.width), c.blanks) << c.text << "/" << c.width;
    }
}

TEST(FieldFilling, KeepsOnlyDigitsOrLettersAndDigits) {
    EXPECT_EQ(SomenteNumeros("12.345.678/0001-95"), "12345678000195");
    EXPECT_EQ(SomenteNumeros("abc"), "");
    EXPECT_EQ(SomenteLetrasNumeros("12.3ab-Ç/x"), "123abx");
}

TEST(FieldFilling, AccentsGoBeforeUpperCaseSoEveryLetterIsCapital) {
    EXPECT_EQ(remessa::plainUpper("ação"), "ACAO");
    EXPECT_EQ(remessa::plainUpper("Ünica ñº \"x\""), "UNICA NO  X ");
    EXPECT_EQ(remessa::upperAscii("ação"), "AçãO");  // upper case alone leaves accented letters
}

TEST(FieldFilling, CutsByCharacters) {
    EXPECT_EQ(remessa::firstChars("Açúcar", 3), "Açú");
    EXPECT_EQ(remessa::firstChars("ab", 5), "ab");
    EXPECT_EQ(remessa::charsAt("7x", 2), "x");
    EXPECT_EQ(remessa::charsAt("7", 2), "");
}

TEST(FieldFilling, AmountsAreWholeCentsRoundedHalfAwayFromZero) {
    using remessa::N;
    using remessa::T;
    EXPECT_EQ(N(0.285).asCents(), 29);   // 28.5 cents, not 28.4999...
    EXPECT_EQ(N(-0.285).asCents(), -29);
    EXPECT_EQ(N(1500.50).asCents(), 150050);
    EXPECT_EQ(N(0.004).asCents(), 0);
    EXPECT_EQ(T("12,34").asCents(), 1234);
    EXPECT_THROW(T("12a").asCents(), remessa::ConversionError);
    EXPECT_EQ(remessa::centsText(150050, 15), "000000000150050");
    EXPECT_EQ(remessa::centsText(-5, 15), "-000000000000005");  // one longer than the field
}

TEST(FieldFilling, LinesReachTheChosenCodePage) {
    using namespace remessa;
    EXPECT_EQ(encodeLine("Nº €", CodePage::Windows1252), std::optional<std::string>("N\xBA \x80"));
    EXPECT_EQ(encodeLine("Nº €", CodePage::Latin1), std::nullopt);  // no euro sign there
    EXPECT_EQ(encodeLine("Nº €", CodePage::Utf8), std::optional<std::string>("Nº €"));
    int64_t bad = 0;
    EXPECT_EQ(encodeLine("ab✓", CodePage::Windows1252, &bad), std::nullopt);
    EXPECT_EQ(bad, 3);
    EXPECT_EQ(decodeLine("N\xBA \x80", CodePage::Windows1252), "Nº €");
    EXPECT_EQ(codePageByName(""), CodePage::Windows1252);
    EXPECT_EQ(codePageByName("utf-8"), CodePage::Utf8);
    EXPECT_EQ(codePageByName("EBCDIC"), std::nullopt);
}

}  // namespace
}  // namespace zv
