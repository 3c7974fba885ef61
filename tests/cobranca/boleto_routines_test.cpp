/*
 * Checks the calculations behind slip numbers and fields: the due date factor, the check digit
 * rules, fixed-width text fields, document masks and the removal of leading zeros. Each test feeds
 * fixed values and compares the returned text, or expects an exception for input the rule cannot
 * take. The modulo 11 tests use similar sums on purpose-built short inputs, because the routines
 * differ in how they treat the remainders 0, 1 and 10.
 */
#include "cobranca/boleto_routines.h"

#include <gtest/gtest.h>

#include "platform/rtl/exceptions.h"

namespace zv {
namespace {

TEST(FatorVencimento, CountsDaysInBothCycles) {
    struct Caso {
        int ano, mes, dia;
        const char* fator;
    };
    // The factor is the number of days since 07/10/1997, so 03/07/2000 is 1000. After 9999 on
    // 21/02/2025 it starts again at 1000, not at 0, and 01/03/2025, seven days after that restart,
    // is 1007.
    const Caso casos[] = {
        {1997, 10, 7, "0"},    {2000, 7, 3, "1000"}, {2025, 2, 21, "9999"},
        {2025, 2, 22, "1000"}, {2025, 3, 1, "1007"}, {2049, 10, 13, "9999"},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(FatorVencimento(EncodeDate(c.ano, c.mes, c.dia)), c.fator)
            << c.dia << "/" << c.mes << "/" << c.ano;
}

TEST(FatorVencimento, IgnoresTheTimeOfDay) {
    EXPECT_EQ(FatorVencimento(EncodeDateTime(2025, 2, 22, 23, 59, 59)), "1000");
    // One second before midnight still belongs to the last day of the first cycle; rounding the
    // date up would give 1000.
    EXPECT_EQ(FatorVencimento(EncodeDateTime(2025, 2, 21, 23, 59, 59)), "9999");
}

TEST(FatorVencimento, RefusesDatesTheFactorCannotCarry) {
    // The two days just outside the range: one before day 0 and one after the second 9999.
    EXPECT_THROW(FatorVencimento(EncodeDate(1997, 10, 6)), Exception);
    EXPECT_THROW(FatorVencimento(EncodeDate(2049, 10, 14)), Exception);
    try {
        FatorVencimento(EncodeDate(1990, 1, 1));
        FAIL();
    } catch (const Exception& e) {
        EXPECT_NE(e.Message().find("01/01/1990"), std::string::npos) << e.Message();
    }
}

TEST(CheckDigits, WorkedExamplesAndRemainderRules) {
    // From the right, 9, 7, 5, 3 and 1 are doubled and their digits added: 9+5+1+6+2 plus
    // 8+6+4+2+0 is 43, and 7 completes 50.
    EXPECT_EQ(DigitoModulo10("0123456789"), "7");
    EXPECT_EQ(DigitoModulo10(""), "0");
    // 9 x 2 = 18 counts 1 + 8: the sum is 9, so the digit is 1 (a plain product sum gives 2).
    EXPECT_EQ(DigitoModulo10("9"), "1");
    EXPECT_EQ(DigitoModulo10("5"), "9");  // 10 counts 1 + 0

    // Weights 2 to 9 and then 2 and 3, from the right, give 202: remainder 4, digit 11 - 4 = 7.
    // With true as the last argument the remainder itself comes back.
    EXPECT_EQ(DigitoModulo11Base("0123456789", 9, false), "7");
    EXPECT_EQ(DigitoModulo11Base("0123456789", 9, true), "4");
    EXPECT_EQ(DigitoModulo11("0123456789"), "7");
    // 5 x 2 = 10, remainder 10: the remainder text has two characters and the digit is 1.
    EXPECT_EQ(DigitoModulo11Base("5", 9, true), "10");
    EXPECT_EQ(DigitoModulo11Base("5", 9, false), "1");
    // Remainders 0 and 1 both give "0": "0" sums 0, "6" sums 12.
    EXPECT_EQ(DigitoModulo11Base("0", 9, false), "0");
    EXPECT_EQ(DigitoModulo11Base("6", 9, false), "0");
    EXPECT_EQ(DigitoModulo11Base("13", 9, false), "2");  // 3x2 + 1x3 = 9
    // Weights restart at 2 after the highest weight: "1111111111" with b = 7 weighs
    // 2+3+4+5+6+7+2+3+4+5 = 41, remainder 8, digit 3; with b = 9, 2..9,2,3 = 49, r 5, digit 6.
    EXPECT_EQ(DigitoModulo11Base("1111111111", 7, false), "3");
    EXPECT_EQ(DigitoModulo11Base("1111111111", 9, false), "6");

    // Remainder 0 gives "1", remainder 1 gives "0", other remainders 11 - r.
    EXPECT_EQ(DigitoModulo11Resto("0", 9, false), "1");
    EXPECT_EQ(DigitoModulo11Resto("6", 9, false), "0");  // 12 mod 11 = 1
    EXPECT_EQ(DigitoModulo11Resto("0123456789", 9, false), "7");
    EXPECT_EQ(DigitoModulo11Resto("0123456789", 9, true), "4");

    // 1x0 + 2x1 + 3x9 + 4x7 + 5x3 = 72 -> 2.
    EXPECT_EQ(DigitoModulo10Pesos1973("12345"), "2");
}

TEST(CheckDigits, RefuseNonDigitsAndOverlongInput) {
    EXPECT_THROW(DigitoModulo10("12a4"), EConvertError);
    EXPECT_THROW(DigitoModulo11("12 4"), EConvertError);
    EXPECT_THROW(DigitoModulo11Resto("-1", 9, false), EConvertError);
    // Twenty-two digits raise and twenty-one pass, so 21 is the longest input.
    EXPECT_THROW(DigitoModulo10Pesos1973("1234567890123456789012"), EConvertError);
    EXPECT_NO_THROW(DigitoModulo10Pesos1973("123456789012345678901"));
}

TEST(DigitoGeralCodigoBarras, NeverZero) {
    // Sum 563, remainder 2 -> 9; with 123.45 the sum is 560, remainder 10 -> 1.
    EXPECT_EQ(digitoGeralCodigoBarras("3419100000000123461090000000123456789012345"), "9");
    EXPECT_EQ(digitoGeralCodigoBarras("3419100000000123451090000000123456789012345"), "1");
    // Where 11 - r would be 11 or 10 the digit is 1, so remainders 0 and 1 end like remainder 10
    // above.
    EXPECT_EQ(digitoGeralCodigoBarras("0"), "1");  // remainder 0
    EXPECT_EQ(digitoGeralCodigoBarras("6"), "1");  // 12: remainder 1
    EXPECT_EQ(digitoGeralCodigoBarras("4"), "3");  // 8
}

TEST(FormatarCampoBoleto, AlignsFillsAndCuts) {
    EXPECT_EQ(FormatarCampoBoleto("12", 5, false, '0'), "00012");
    EXPECT_EQ(FormatarCampoBoleto("Ação", 6, true, ' '), "ACAO  ");
    // The side that is cut follows the alignment: right-aligned keeps the last characters,
    // left-aligned the first.
    EXPECT_EQ(FormatarCampoBoleto("1234567", 4, false, '0'), "4567");
    EXPECT_EQ(FormatarCampoBoleto("1234567", 4, true, '0'), "1234");
    EXPECT_EQ(FormatarCampoBoleto("", 3, false, '0'), "000");
    // Outer blanks and tabs go before the width is applied, and the fill comes out in upper case
    // too.
    EXPECT_EQ(FormatarCampoBoleto("  ab \t", 4, true, 'x'), "ABXX");
    // A # as fill gives blanks.
    EXPECT_EQ(FormatarCampoBoleto("7", 3, false, '#'), "  7");
}

TEST(FormatarCampoBoleto, FoldsAccentsAndBlanksTheRest) {
    EXPECT_EQ(FormatarCampoBoleto("çÑüÉ", 4, true, ' '), "CNUE");
    EXPECT_EQ(FormatarCampoBoleto("Nº 5", 4, true, ' '), "N  5");
    // Å, the multiplication sign and the line break each become one blank, so the other characters
    // keep their positions. The leading blanks made this way are not trimmed.
    EXPECT_EQ(FormatarCampoBoleto("Å×a\nb", 5, true, ' '), "  A B");
    EXPECT_EQ(FormatarCampoBoleto("a-b/c.d;e", 9, true, ' '), "A-B/C.D;E");
    // Widths count characters, not bytes.
    EXPECT_EQ(FormatarCampoBoleto("ÇÇÇ", 2, false, '0'), "CC");
}

TEST(FormatarCampoBoleto, FoldsEveryAccentedLetterInBothCases) {
    EXPECT_EQ(FormatarCampoBoleto("ÀÁÂÃÄÇÈÉÊËÌÍÎÏÑÒÓÔÕÖÙÚÛÜ", 24, true, ' '),
              "AAAAACEEEEIIIINOOOOOUUUU");
    EXPECT_EQ(FormatarCampoBoleto("àáâãäçèéêëìíîïñòóôõöùúûü", 24, true, ' '),
              "AAAAACEEEEIIIINOOOOOUUUU");
    // These letters are not folded to a base letter; each turns into a blank.
    EXPECT_EQ(FormatarCampoBoleto("ÝÐØÆÞ", 5, true, ' '), "     ");
}

TEST(FormatarMascara, DocumentMasks) {
    // The doubled backslashes are C++ escapes: the mask holds one before each separator, which is
    // then inserted as it stands between the digits.
    EXPECT_EQ(FormatarMascara("!000\\.000\\.000\\-00;0; ", "12345678901"), "123.456.789-01");
    EXPECT_EQ(FormatarMascara("!00\\.000\\.000\\/0000\\-00;0; ", "12345678000195"),
              "12.345.678/0001-95");
    EXPECT_EQ(FormatarMascara("!##\\.###\\.###\\/####\\-##;0; ", "12345678000195"),
              "12.345.678/0001-95");
}

TEST(RemoverZerosEsquerda, KeepsFromTheFirstSignificantCharacter) {
    EXPECT_EQ(RemoverZerosEsquerda("000120"), "120");
    // A minus sign counts as significant, while the dot and letters in the cases below are skipped
    // like zeros.
    EXPECT_EQ(RemoverZerosEsquerda("00-5"), "-5");
    EXPECT_EQ(RemoverZerosEsquerda("000"), "");
    EXPECT_EQ(RemoverZerosEsquerda("0.0ab"), "");
    EXPECT_EQ(RemoverZerosEsquerda("0a7"), "7");
}

}  // namespace
}  // namespace zv
