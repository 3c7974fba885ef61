/*
 * Checks the helpers that turn item cells into the text of a bank record, and then the checks that
 * refuse an item whose data a bank could not use. The first group follows a value on its way:
 * digits or letters are picked, amounts become whole cents, the text is padded to its width and
 * the finished line is encoded. The second group feeds small in-memory rows to the item checks and
 * compares the whole Portuguese message, where an empty text means that the item passes. Most
 * tests walk a table of cases, so a new rule usually needs only a new row.
 */
#include "remittance/field_filling.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/rtl/datetime.h"
#include "remittance/cell_value.h"
#include "remittance/field_shorthands.h"
#include "remittance/item_checks.h"
#include "remittance/remittance_file.h"

namespace zv {
namespace {

// One text and width with the result of both fillings: zeros go on the left, blanks on the right.
struct FillCase {
    const char* text;
    int width;
    const char* zeros;
    const char* blanks;
};

// A width of zero or below, or one shorter than the text, gives the text back whole, so a caller
// that needs an exact width has to cut first. "ção" shows the counting: it has 3 characters but 5
// bytes in UTF-8, so counting bytes would add nothing at width 5, while two fill characters are
// expected.
TEST(FieldFilling, PadsToWidthAndNeverCuts) {
    const FillCase cases[] = {
        {"123", 5, "00123", "123  "}, {"123456", 5, "123456", "123456"}, {"AB", 4, "00AB", "AB  "},
        {"", 3, "000", "   "},        {"xyz", 0, "xyz", "xyz"},          {"xyz", -2, "xyz", "xyz"},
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
    // Only ASCII letters count as letters: Ç is dropped along with the punctuation, and the case
    // of the others is kept.
    EXPECT_EQ(SomenteLetrasNumeros("12.3ab-Ç/x"), "123abx");
}

// Each character is replaced by exactly one, so the length in characters holds: in "Ünica ñº
// \"x\"" the º becomes O and each quote a blank, which gives the two blanks before X. A tab is
// left alone here; bankLine deals with control characters later.
TEST(FieldFilling, AccentsGoBeforeUpperCaseSoEveryLetterIsCapital) {
    struct Case {
        const char* in;
        const char* out;
    } cases[] = {
        {"ação", "ACAO"},
        {"Ünica ñº \"x\"", "UNICA NO  X "},
        {"ACME LTDA 123-/.", "ACME LTDA 123-/."},  // plain capitals stay as they are
        {"RUA D'AVILA", "RUA D AVILA"},            // a quote is no plain capital
        {"RUA \"X\"", "RUA  X "},
        {"acme z", "ACME Z"},
        {"ACMe", "ACME"},
        {"JOSÉ", "JOSE"},
        {"A\tB", "A\tB"},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(remessa::plainUpper(c.in), c.out) << c.in;
    // This is why the order matters: ç and ã survive upper-casing in lower case, and removing
    // their accents afterwards would give "AcaO".
    EXPECT_EQ(remessa::upperAscii("ação"), "AçãO");  // upper case alone leaves accented letters
}

// The cell is trimmed and zero-filled to two digits before the comparison, so "1" matches "01" and
// an empty cell matches "00". Nothing is cut: "001" stays three characters long and matches
// neither code.
TEST(FieldFilling, ModalityCodesCompareInTheirTwoDigitForm) {
    struct Case {
        const char* modality;
        bool in01or00;
    } cases[] = {
        {"01", true}, {"1", true},    {" 1 ", true}, {"01\t", true}, {"", true},
        {"00", true}, {"001", false}, {"10", false}, {"ç", false},   {"0ç", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(remessa::fields::mod2In(std::string(c.modality), {"01", "00"}), c.in01or00)
            << '"' << c.modality << '"';
}

// The time of day must not push the date on: one millisecond before midnight on the 18th is still
// the 18th. The other rows cover a leap day, day zero of TDateTime (30/12/1899), a date before it,
// which is a negative number, and a year that needs leading zeros.
TEST(FieldFilling, DatesAreDayMonthAndFourDigitYear) {
    struct Case {
        TDateTime date;
        const char* dmy;
    } cases[] = {
        {EncodeDateTime(2026, 12, 18, 23, 59, 59, 999), "18122026"},
        {EncodeDate(2000, 2, 29), "29022000"},
        {EncodeDate(1899, 12, 30), "30121899"},
        {EncodeDate(1, 1, 1), "01010001"},
        {EncodeDate(9999, 12, 31), "31129999"},
    };
    for (const auto& c : cases) EXPECT_EQ(remessa::fields::dmy(c.date), c.dmy) << c.dmy;
}

TEST(FieldFilling, CutsByCharacters) {
    // "Açú" takes 5 bytes, so a cut after 3 bytes would stop at "Aç".
    EXPECT_EQ(remessa::firstChars("Açúcar", 3), "Açú");
    EXPECT_EQ(remessa::firstChars("ab", 5), "ab");
    // Positions count from 1, and one past the end gives an empty text instead of an exception.
    EXPECT_EQ(remessa::charsAt("7x", 2), "x");
    EXPECT_EQ(remessa::charsAt("7", 2), "");
}

// The product 0.285 * 100 falls just below 28.5 in binary floating point, so multiplying and
// rounding plainly would lose a cent. Negative amounts mirror positive ones.
TEST(FieldFilling, AmountsAreWholeCentsRoundedHalfAwayFromZero) {
    using remessa::N;
    using remessa::T;
    EXPECT_EQ(N(0.285).asCents(), 29);  // 28.5 cents, not 28.4999...
    EXPECT_EQ(N(-0.285).asCents(), -29);
    EXPECT_EQ(N(1500.50).asCents(), 150050);
    EXPECT_EQ(N(0.004).asCents(), 0);
    EXPECT_EQ(T("12,34").asCents(), 1234);
    // Text that starts with digits but is no number must throw; reading it as 12 would pay a wrong
    // amount.
    EXPECT_THROW(T("12a").asCents(), remessa::ConversionError);
}

// The second argument is a minimum count of digits and the minus sign comes on top of it, so -5 at
// 15 gives 16 characters and a caller with a fixed field must keep negatives out. INT64_MIN is
// here because its magnitude, 9223372036854775808, does not fit in int64_t: a plain negation would
// overflow.
TEST(FieldFilling, CentsTextPadsTheDigitsAndSignsANegativeAmount) {
    struct Case {
        int64_t cents;
        int digits;
        const char* text;
    } cases[] = {
        {150050, 15, "000000000150050"},
        {-5, 15, "-000000000000005"},  // one longer than the field
        {0, 15, "000000000000000"},
        {0, 0, "0"},
        {7, 1, "7"},
        {123456, 3, "123456"},  // never cut
        {-123456, 3, "-123456"},
        {INT64_MAX, 18, "9223372036854775807"},
        {INT64_MIN, 20, "-09223372036854775808"},
    };
    for (const auto& c : cases) EXPECT_EQ(remessa::centsText(c.cents, c.digits), c.text) << c.text;
}

// Amounts are rounded once, from the exact stored value; a rate is applied before rounding.
TEST(FieldFilling, RoundingDecisions) {
    using namespace remessa;
    // Each row fails under a tempting shortcut. Rounding 0.284951 to four decimals first gives
    // 0.2850 and then 29 cents, where 28.4951 cents must give 28. The long text needs
    // 1234567890123456700.5 cents rounded up, and a double has no room left for that half cent, so
    // the text has to be read digit by digit or with a wider type.
    struct Case {
        const char* what;
        CellValue value;
        int64_t cents;
    } cases[] = {
        {"no detour through 1/10,000", N(0.284951), 28},
        {"half a cent goes up", N(0.005), 1},
        {"and away from zero below it", N(-0.005), -1},
        {"an integer column", N(12), 1200},
        {"a money column", CellValue::number(Currency::fromRaw(2849)), 28},
        {"text with a decimal comma", T("1234,565"), 123457},
        {"text past the precision of a double", T("12345678901234567.005"), 1234567890123456701},
        {"null is zero", CellValue(), 0},
    };
    for (const auto& c : cases) EXPECT_EQ(c.value.asCents(), c.cents) << c.what;

    MapRow r{{"DESCONTO_DIARIO", N(0.335)}, {"DESCONTO", N(2.5)}, {"TEXTO", T("x")}};
    // The daily discount is multiplied by the days before rounding: 33.5 cents times 5 is 167.5,
    // so 168. Rounding the rate first would give 34 times 5, or 170.
    EXPECT_EQ(fields::centsTimes(&r, "DESCONTO_DIARIO", 5), 168);  // 1.675, not 5 x 0.34
    EXPECT_EQ(fields::centsTimes(&r, "DESCONTO_DIARIO", 0), 0);
    // The amount is already in cents and the column holds a percentage: 12345 * 2.5 / 100 =
    // 308.625, which rounds to 309.
    EXPECT_EQ(fields::percentOfCents(12345, &r, "DESCONTO"), 309);  // 2.5 % of 123.45 = 3.08625
    EXPECT_EQ(fields::percentOfCents(-12345, &r, "DESCONTO"), -309);
    // A null cell counts as zero, but text that is no number must not be taken for zero.
    EXPECT_THROW(fields::centsTimes(&r, "TEXTO", 2), ConversionError);
    // The value has 20 digits and its cents need 22, while int64_t ends at 19. An exception is
    // expected, not a wrapped amount.
    EXPECT_THROW(T("99999999999999999999").asCents(), ConversionError);  // beyond whole cents
}

TEST(FieldFilling, LinesReachTheChosenCodePage) {
    using namespace remessa;
    // º is byte BA in both single-byte pages, while the euro sign is byte 80 in Windows-1252 only.
    // One character that has no byte makes the whole line nullopt, so a partly encoded line never
    // comes back.
    EXPECT_EQ(encodeLine("Nº €", CodePage::Windows1252), std::optional<std::string>("N\xBA \x80"));
    EXPECT_EQ(encodeLine("Nº €", CodePage::Latin1), std::nullopt);  // no euro sign there
    EXPECT_EQ(encodeLine("Nº €", CodePage::Utf8), std::optional<std::string>("Nº €"));
    // The optional last argument receives the place of the first character that cannot be encoded,
    // counted in characters from 1. The calls above leave it out.
    int64_t bad = 0;
    EXPECT_EQ(encodeLine("ab✓", CodePage::Windows1252, &bad), std::nullopt);
    EXPECT_EQ(bad, 3);
    // A malformed sequence has no byte in either page: a cut one, and a lead byte without its
    // continuation.
    EXPECT_EQ(encodeLine("ab\xC3", CodePage::Windows1252, &bad), std::nullopt);
    EXPECT_EQ(bad, 3);
    // The literal is split in two because a hex escape takes every hex digit that follows: "\xC3A"
    // in one piece would be read as a single escape.
    EXPECT_EQ(encodeLine("a\xC3"
                         "A",
                         CodePage::Latin1, &bad),
              std::nullopt);
    // The stray lead byte counts as one character, right after the "a".
    EXPECT_EQ(bad, 2);
    // Decoding is the way back: the same bytes give the UTF-8 text again, so the page must be the
    // one the line was written in.
    EXPECT_EQ(decodeLine("N\xBA \xE9", CodePage::Latin1), "Nº é");
    EXPECT_EQ(decodeLine("N\xBA \x80", CodePage::Windows1252), "Nº €");
    // An empty name falls back to Windows-1252 and the case of a name does not matter, but an
    // unknown name gives nullopt and not the default, so a typing error in the setting can be
    // noticed.
    EXPECT_EQ(codePageByName(""), CodePage::Windows1252);
    EXPECT_EQ(codePageByName("utf-8"), CodePage::Utf8);
    EXPECT_EQ(codePageByName("EBCDIC"), std::nullopt);
}

// A record of three fields: what a bank gets of each character, and where one it cannot get lies.
TEST(ItemChecks, BankLinesArePrintableAsciiAndNameTheFieldOfACharacterWithoutStandIn) {
    // Each field is given by name, first position and width: 1 to 6, 7 to 11 and 12, which fill
    // the record's 12 positions without gap or overlap. The nameless one is reported as "filler".
    const layouts::RecordShape shape("detalhe", 12,
                                     {{"nome", 1, 6, layouts::Fill::Blanks},
                                      {"conta", 7, 5, layouts::Fill::Zeros},
                                      {"", 12, 1, layouts::Fill::Blanks}});
    struct Case {
        const char* line;
        const char* out;
        std::vector<std::string> bad;  // field@position U+code
    } cases[] = {
        {"ABC   00012 ", "ABC   00012 ", {}},
        {"“A”–€ 00012 ", "\"A\"-E 00012 ", {}},  // typographic kin to ASCII
        {"Ação  00012 ", "Acao  00012 ", {}},    // accents of fields the layout left as they are
        {"AЖ    000\t2 ", "A     000 2 ", {"nome@2 U+0416", "conta@10 U+0009"}},
        {"A     00012😀", "A     00012 ", {"filler@12 U+1F600"}},
    };
    for (const auto& c : cases) {
        std::vector<remessa::BadCharacter> bad;
        EXPECT_EQ(remessa::bankLine(shape, c.line, &bad), c.out) << c.line;
        std::vector<std::string> got;
        for (const auto& b : bad) {
            // Room for "U+", up to 8 hex digits and the closing zero, which is 11 bytes.
            char code[12];
            std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(b.character));
            got.push_back(b.field + "@" + std::to_string(b.position) + " " + code);
        }
        // The whole list is compared, so an extra report fails the test just as a missing one
        // does.
        EXPECT_EQ(got, c.bad) << c.line;
    }

    const remessa::MapRow item{{"NUMERO_TITULO", remessa::T("NF-7")},
                               {"SEQUENCIAL_ITEM_PAGAMENTO", remessa::N(6006)}};
    // The character is shown next to its code, and the title and item numbers come from the row,
    // so a user can find the record to correct.
    EXPECT_EQ(remessa::badCharacterMessage(shape, &item, {"nome", 2, 0x416}),
              "Título NF-7, item 6006: campo nome do registro detalhe (posição 2) tem o caractere "
              "'Ж' (U+0416), que o arquivo do banco não aceita!");
    // Without an item row, as when the record belongs to no single item, the message starts at the
    // field. A control character is given by its code alone, since it has no visible form.
    EXPECT_EQ(remessa::badCharacterMessage(shape, nullptr, {"conta", 10, 9}),
              "campo conta do registro detalhe (posição 10) tem o caractere (U+0009), que o "
              "arquivo do banco não aceita!");
}

// A missing amount and a zero amount get different messages: null, empty and blank cells count as
// missing, while "0,00" is read as a number and found to be zero. One cent is enough to pass.
TEST(ItemChecks, AnAmountToPayMustBeThere) {
    using remessa::MapRow;
    using remessa::N;
    using remessa::T;
    struct Case {
        remessa::CellValue amount;
        const char* problem;
    } cases[] = {
        {remessa::CellValue(), "Título NF-7, item 6006: o valor a pagar não está preenchido!"},
        {T(""), "Título NF-7, item 6006: o valor a pagar não está preenchido!"},
        {T("  "), "Título NF-7, item 6006: o valor a pagar não está preenchido!"},
        {N(0), "Título NF-7, item 6006: o valor a pagar é zero!"},
        {T("0,00"), "Título NF-7, item 6006: o valor a pagar é zero!"},
        {N(0.01), ""},
        {T("abc"), ""},  // no number: the writing names its column
    };
    for (const auto& c : cases) {
        const MapRow item{{"NUMERO_TITULO", T("NF-7")},
                          {"SEQUENCIAL_ITEM_PAGAMENTO", N(6006)},
                          {"VALOR_BRUTO", c.amount}};
        EXPECT_EQ(remessa::grossAmountProblem(item), c.problem) << c.amount.asText();
    }
    // A transfer has no title number.
    const MapRow transfer{
        {"NUMERO_TITULO", T("")}, {"SEQUENCIAL_ITEM_PAGAMENTO", N(6009)}, {"VALOR_BRUTO", N(0)}};
    // With an empty title number the message leaves that part out and starts with a capital
    // "Item".
    EXPECT_EQ(remessa::grossAmountProblem(transfer), "Item 6009: o valor a pagar é zero!");
}

// Codes whose check digits were worked by hand: a bank slip's bar code and typed line, and a
// bill's bar code and typed line of each modulus (third digit 6: modulo 10; 8: modulo 11).
// Codes joined from the item's columns, their digits worked by hand: a bank zero-filled to
// three, a blank factor standing for "0000", and segment J's code rebuilt (digit computed) when
// there is no document amount.
TEST(ItemChecks, JoinedBarCodesNeedSoundPartsAndTheirCheckDigit) {
    using remessa::BarCodeJoin;
    const std::string who = "Título NF-7, item 6006: ";
    // The columns are joined as bank (3), the digit 9, check digit (1), factor (4), cents (10) and
    // free field (25), 44 digits in all. For bank 237, factor 1045 and 500.00 the other 43 digits,
    // weighted 2 to 9 from the right, add up to 611. That leaves 6 when divided by 11, so the
    // digit is 11 - 6 = 5 and a "3" is refused. A blank factor counts as "0000", which lowers the
    // sum to 554, remainder 4, digit 7.
    struct Case {
        BarCodeJoin join;
        const char *bank, *digit, *factor;
        // In reais, and joined as cents: 100000000.00 would need 11 digits, one more than the code
        // has for it.
        double document;
        const char* free;
        std::string problem;
    } cases[] = {
        {BarCodeJoin::Parts, "1", "9", "1045", 800.00, "1111090012345678901333330", ""},
        {BarCodeJoin::Parts, "237", "7", "", 500.00, "2222090012345678901444440", ""},
        {BarCodeJoin::Parts, "237", "3", "1045", 500.00, "2222090012345678901444440",
         who + "o código de barras '23793104500000500002222090012345678901444440' montado dos "
               "campos do título tem dígito verificador errado (campo DIGITO_CODIGO_BARRA '3', "
               "o certo é '5')!"},
        {BarCodeJoin::Parts, "237", "", "1045", 500.00, "2222090012345678901444440",
         who + "o campo DIGITO_CODIGO_BARRA do código de barras não está preenchido!"},
        {BarCodeJoin::Parts, "2370", "5", "1045", 500.00, "2222090012345678901444440",
         who + "o campo CODIGO_BANCO_FORNECEDOR '2370' do código de barras deve ter até 3 "
               "dígitos, só dígitos!"},
        {BarCodeJoin::Parts, "237", "5", "10450", 500.00, "2222090012345678901444440",
         who + "o campo FATOR_VENCIMENTO '10450' do código de barras deve ter até 4 dígitos, só "
               "dígitos!"},
        {BarCodeJoin::Parts, "237", "5", "1045", 500.00, "22220900123456789014444401",
         who + "o campo CAMPO_LIVRE '22220900123456789014444401' do código de barras deve ter "
               "25 dígitos, só dígitos!"},
        {BarCodeJoin::Parts, "237", "5", "1045", 100000000.00, "2222090012345678901444440",
         who + "o campo VALOR_DOCUMENTO não cabe nos 10 dígitos do código de barras!"},
        // Rebuilt from the due date: its digit and factor are not the item's.
        {BarCodeJoin::TitleSegmentJ, "237", "3", "X", 0, "2222090012345678901444440", ""},
        {BarCodeJoin::TitleSegmentJ, "237", "3", "1045", 0, "2222090012345678901444A40",
         who + "o campo CAMPO_LIVRE '2222090012345678901444A40' do código de barras deve ter "
               "25 dígitos, só dígitos!"},
        {BarCodeJoin::TitleSegmentJ, "237", "5", "1045", 500.00, "2222090012345678901444440", ""},
        {BarCodeJoin::TitleSegmentJ, "237", "3", "1045", 500.00, "2222090012345678901444440",
         who + "o código de barras '23793104500000500002222090012345678901444440' montado dos "
               "campos do título tem dígito verificador errado (campo DIGITO_CODIGO_BARRA '3', "
               "o certo é '5')!"},
    };
    // TitleSegmentJ ignores the item's digit and factor only while the document amount is zero,
    // which is why a factor of "X" passes there. The free field is still judged, and with 500.00
    // the mode refuses digit 3 just as Parts does.
    for (const auto& c : cases) {
        const remessa::MapRow item{{"NUMERO_TITULO", remessa::T("NF-7")},
                                   {"SEQUENCIAL_ITEM_PAGAMENTO", remessa::N(6006)},
                                   {"CODIGO_BANCO_FORNECEDOR", remessa::T(c.bank)},
                                   {"DIGITO_CODIGO_BARRA", remessa::T(c.digit)},
                                   {"FATOR_VENCIMENTO", remessa::T(c.factor)},
                                   {"VALOR_DOCUMENTO", remessa::N(c.document)},
                                   {"CAMPO_LIVRE", remessa::T(c.free)}};
        EXPECT_EQ(remessa::joinedBarCodeProblem(item, c.join), c.problem)
            << c.bank << " " << c.digit << " " << c.factor << " " << c.free;
    }
}

TEST(ItemChecks, BarCodesAndTypedLinesNeedTheirLengthDigitsAndCheckDigits) {
    using remessa::PaymentCode;
    const PaymentCode bar = PaymentCode::BarCode, line = PaymentCode::TypedLine;
    // A slip's bar code has its check digit in fifth place (index 4), a bill's in fourth (index
    // 3). For billBar10 the other digits, weighted 2 and 1 in turn from the right with the digits
    // of each product added, give 118, so the check digit is 2.
    const std::string slipBar = "23799104500001006001111090012345678901333330";
    const std::string billBar10 = "83620000002100000001234567890123456789012345";
    const std::string billBar11 = "85870000012345670001000020261218000000000012";
    // Fields of 10, 11 and 11 digits, each ending in its own check digit, then the general digit
    // at index 32 and 14 digits more. In field 1, 123456789 gives a modulo 10 sum of 43, so it
    // ends in 7.
    const std::string slipLine = "12345678971234567890323456789017145678901234567";
    // Four blocks of 12, each ending in its own check digit, so the one of block 2 is at index 23.
    // The general digit stays at index 3, as in the bar code.
    const std::string billLine = "836600000027000000012344678901234560890123456786";
    const std::string who = "Título NF-7, item 6006: ";
    const std::string barIs = who + "o código de barras (campo CODIGO_BARRA_BOLETO) '";
    const std::string lineIs = who + "a linha digitável (campo CODIGO_BARRA_BOLETO) '";
    const std::string barLength = "' deve ter 44 dígitos, só dígitos!";
    const std::string lineLength =
        "' deve ter 47 dígitos (boleto) ou 48 (conta ou tributo), só "
        "dígitos!";
    const std::string wrong = "' tem dígito verificador errado!";
    // Works on a copy, so the sound codes above stay intact. The index counts from 0.
    auto with = [](std::string s, size_t at, char c) {
        s[at] = c;
        return s;
    };
    // Length and digits are judged first: a letter or a blank inside the code brings the length
    // message, not the one about the check digit. For a typed line the length also chooses the
    // rule, 47 for a slip and 48 for a bill, so a bill's digits cut or filled to 47 are checked as
    // a slip and fail.
    struct Case {
        std::string code;
        PaymentCode kind;
        std::string problem;
    } cases[] = {
        {slipBar, bar, ""},
        {billBar10, bar, ""},
        {billBar11, bar, ""},
        {slipLine, line, ""},
        {billLine, line, ""},
        {"", bar, who + "o código de barras (campo CODIGO_BARRA_BOLETO) não está preenchido!"},
        {slipBar.substr(0, 43), bar, barIs + slipBar.substr(0, 43) + barLength},
        {slipBar + "0", bar, barIs + slipBar + "0" + barLength},
        {with(slipBar, 20, 'A'), bar, barIs + with(slipBar, 20, 'A') + barLength},
        {with(slipBar, 20, ' '), bar, barIs + with(slipBar, 20, ' ') + barLength},
        {with(slipBar, 4, '8'), bar, barIs + with(slipBar, 4, '8') + wrong},
        {with(billBar10, 3, '3'), bar, barIs + with(billBar10, 3, '3') + wrong},
        {with(billBar11, 3, '8'), bar, barIs + with(billBar11, 3, '8') + wrong},
        {slipLine.substr(0, 46), line, lineIs + slipLine.substr(0, 46) + lineLength},
        {billLine + "1", line, lineIs + billLine + "1" + lineLength},
        {with(slipLine, 10, 'x'), line, lineIs + with(slipLine, 10, 'x') + lineLength},
        {with(slipLine, 9, '8'), line, lineIs + with(slipLine, 9, '8') + wrong},    // field 1
        {with(slipLine, 32, '2'), line, lineIs + with(slipLine, 32, '2') + wrong},  // general
        {with(billLine, 23, '5'), line, lineIs + with(billLine, 23, '5') + wrong},  // block 2
        {with(billLine, 3, '7'), line, lineIs + with(billLine, 3, '7') + wrong},    // general
        // A bill's line of 47 digits and a slip's of 48 are neither.
        {slipLine.substr(0, 1) + billLine.substr(1, 46), line,
         lineIs + slipLine.substr(0, 1) + billLine.substr(1, 46) + wrong},
        {billBar10.substr(0, 44) + "000", line, lineIs + billBar10 + "000" + wrong},
    };
    for (const auto& c : cases) {
        const remessa::MapRow item{{"NUMERO_TITULO", remessa::T("NF-7")},
                                   {"SEQUENCIAL_ITEM_PAGAMENTO", remessa::N(6006)},
                                   {"CODIGO_BARRA_BOLETO", remessa::T(c.code)}};
        // Either accepts slips and bills alike, so only length, digits and check digits decide
        // here. The next test covers the match with the modality.
        const auto either = remessa::CodePays::Either;
        EXPECT_EQ(remessa::paymentCodeProblem(item, "CODIGO_BARRA_BOLETO", c.kind, either),
                  c.problem)
            << c.code;
        // The second function gives the same answers except for an empty cell, which it accepts:
        // it suits a column that may be left out but must be right when filled.
        EXPECT_EQ(remessa::filledPaymentCodeProblem(item, "CODIGO_BARRA_BOLETO", c.kind, either),
                  c.code.empty() ? "" : c.problem)
            << c.code;
    }
}

// The code is judged as the file carries it, and it must be of the kind its modality pays.
TEST(ItemChecks, PaymentCodesAreJudgedAsWrittenAndByWhatTheModalityPays) {
    using remessa::CodePays;
    using remessa::PaymentCode;
    const PaymentCode bar = PaymentCode::BarCode, line = PaymentCode::TypedLine;
    const std::string slipBar = "23799104500001006001111090012345678901333330";
    const std::string billBar = "83620000002100000001234567890123456789012345";
    const std::string slipLine = "12345678971234567890323456789017145678901234567";
    const std::string billLine = "836600000027000000012344678901234560890123456786";
    const std::string who = "Título NF-7, item 6006: ";
    // The column is called "C" here, and the message repeats the name the caller passes.
    const std::string barIs = who + "o código de barras (campo C) '";
    const std::string lineIs = who + "a linha digitável (campo C) '";
    const std::string barLength = "' deve ter 44 dígitos, só dígitos!";
    const std::string lineLength =
        "' deve ter 47 dígitos (boleto) ou 48 (conta ou tributo), só "
        "dígitos!";
    // This message is for a code that is sound in itself but of the wrong kind, so the user is not
    // sent looking for a typing error.
    const std::string slipForBill = "' é de boleto, mas a modalidade paga conta ou tributo!";
    const std::string billForSlip = "' é de conta ou tributo, mas a modalidade paga boleto!";
    // Cells are not trimmed before they are judged. A blank in place of the first digit keeps the
    // length at 47 and is refused as no digit, and one added to a sound code is refused as well. A
    // cell of blanks alone counts as not filled.
    struct Case {
        std::string code;
        PaymentCode kind;
        CodePays pays;
        std::string problem;
    } cases[] = {
        {slipBar, bar, CodePays::Title, ""},
        {billBar, bar, CodePays::Bill, ""},
        {slipLine, line, CodePays::Title, ""},
        {billLine, line, CodePays::Bill, ""},
        {slipBar, bar, CodePays::Bill, barIs + slipBar + slipForBill},
        {billBar, bar, CodePays::Title, barIs + billBar + billForSlip},
        {slipLine, line, CodePays::Bill, lineIs + slipLine + slipForBill},
        {billLine, line, CodePays::Title, lineIs + billLine + billForSlip},
        // a blank on either side is written as it stands, so it is refused
        {" " + slipLine.substr(1), line, CodePays::Title,
         lineIs + " " + slipLine.substr(1) + lineLength},
        {" " + slipLine, line, CodePays::Title, lineIs + " " + slipLine + lineLength},
        {slipLine + " ", line, CodePays::Title, lineIs + slipLine + " " + lineLength},
        {" " + billBar, bar, CodePays::Bill, barIs + " " + billBar + barLength},
        {billBar.substr(0, 43) + " ", bar, CodePays::Bill,
         barIs + billBar.substr(0, 43) + " " + barLength},
        {"   ", bar, CodePays::Bill, who + "o código de barras (campo C) não está preenchido!"},
    };
    for (const auto& c : cases) {
        const remessa::MapRow item{{"NUMERO_TITULO", remessa::T("NF-7")},
                                   {"SEQUENCIAL_ITEM_PAGAMENTO", remessa::N(6006)},
                                   {"C", remessa::T(c.code)}};
        // The quotes in the failure text make leading and trailing blanks visible.
        EXPECT_EQ(remessa::paymentCodeProblem(item, "C", c.kind, c.pays), c.problem)
            << "'" << c.code << "'";
    }
}

}  // namespace
}  // namespace zv
