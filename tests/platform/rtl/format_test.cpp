/*
 * Checks both directions of text conversion: numbers, money, dates and times written through masks
 * or Format directives, and text read back strictly. Calls without a TFormatSettings argument use
 * the process settings, which here write a comma for decimals and a point for thousands; calls
 * with one use that object instead. Rounding is expected on the decimal digits, half away from
 * zero, and money and 64-bit integers must keep digits that a double would lose.
 */
#include "platform/rtl/format.h"

#include <gtest/gtest.h>

#include "platform/rtl/exceptions.h"
#include "platform/rtl/money_text.h"

namespace zv {
namespace {

// Digits fill the places from the right, so 1310100 in "00000-000" becomes 01310-100, and extra
// leading digits are kept. Sections are split by ';' for positive, negative and zero, and the
// choice follows the rounded value: 0.001 at two decimals is zero and takes the third section. '#'
// writes nothing for a missing digit, which is why 0 under "#" gives empty text. 2.675 is slightly
// less in binary, yet must give 2,68.
TEST(FormatFloat, MasksInTheProcessSettings) {
    struct Case {
        const char* mask;
        double value;
        const char* out;
    } cases[] = {
        {"###,###,##0.00", 1234567.891, "1.234.567,89"},
        {"###,###,##0.00", 0, "0,00"},
        {"###,###,##0.00", -1234.5, "-1.234,50"},
        {"###,###,##0.00", 999999999999.0, "999.999.999.999,00"},  // more digits than places
        {"###,###,##0.00", 0.005, "0,01"},                         // half away from zero
        {"###,###,##0.00", 1.005, "1,01"},                         // decimal, not binary, rounding
        {"###,###,##0.00", -2.675, "-2,68"},
        {",0.00", 1234.5, "1.234,50"},
        {",0.00", 12, "12,00"},
        {"0.00", 1234.5, "1234,50"},
        {"0.00", -0.004, "0,00"},  // no "-0,00"
        {"000000", 123, "000123"},
        {"000000", 1234567, "1234567"},
        {"000000", 12.5, "000013"},
        {"000,000", 12, "000.012"},
        {"0", -0.4, "0"},
        {"0.##", 1, "1"},
        {"0.##", 1.5, "1,5"},
        {"0.0#", 1.257, "1,26"},
        {"#.##", 0.5, ",5"},
        {"#", 0, ""},
        {"00000-000", 1310100, "01310-100"},  // literal between places
        {"0.00;(0.00)", -5, "(5,00)"},
        {"0.00;(0.00);'zero'", 0.001, "zero"},
        {"'R$ '#,##0.00", 1500, "R$ 1.500,00"},
        {"0.00E+00", 12345, "1,23E+04"},
        {"0.0E-0", 0.00012, "1,2E-4"},
        {".00", 12.345, "12,35"},
        {"'N0; '0.00", 1.5, "N0; 1,50"},  // quoted digits and ';' are text
        {"0E+0' u'", 1000, "1E+3 u"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormatFloat(c.mask, c.value), c.out) << c.mask << " " << c.value;
}

TEST(FormatFloat, EmptyMaskIsTheGeneralForm) {
    EXPECT_EQ(FormatFloat("", 1.5), "1,5");
}

TEST(FormatFloat, ExplicitSettings) {
    TFormatSettings us;
    us.DecimalSeparator = '.';
    us.ThousandSeparator = ',';
    // The mask's ',' and '.' mark grouping and the decimal point whatever the settings are; the
    // characters written come from the settings.
    EXPECT_EQ(FormatFloat("#,##0.00", 1234.5, us), "1,234.50");
}

TEST(FormatCurr, ExactValues) {
    EXPECT_EQ(FormatCurr(",0.00", Currency::parse("1234567.8912")), "1.234.567,89");
    EXPECT_EQ(FormatCurr("0.00", Currency::parse("0.125")), "0,13");
    EXPECT_EQ(FormatCurr("0.00", Currency::parse("-0.125")), "-0,13");
    // The value has 12 integer digits and the mask 13 places, so one zero is added; the cents
    // round away.
    EXPECT_EQ(FormatCurr("0000000000000", Currency::parse("123456789012.34")), "0123456789012");
    // The raw integer counts ten-thousandths, so INT64_MAX has 19 digits, more than a double can
    // carry; formatting has to work on the integer.
    EXPECT_EQ(FormatCurr("0.0000", Currency::fromRaw(INT64_MAX)), "922337203685477,5807");
}

// The one form of an amount shown to a person: thousands grouped, two decimals rounded half away
// from zero, a minus sign only on what does not round to zero.
TEST(MoneyText, GroupsThousandsAndRoundsToCents) {
    const struct {
        const char* value;
        const char* text;
    } cases[] = {
        {"0", "0,00"},
        {"0.005", "0,01"},
        {"-0.0049", "0,00"},
        {"-0.5", "-0,50"},
        {"999.995", "1.000,00"},
        {"1234.56", "1.234,56"},
        {"-1234567.891", "-1.234.567,89"},
        {"922337203685477.5807", "922.337.203.685.477,58"},
    };
    for (const auto& c : cases) EXPECT_EQ(moneyText(Currency::parse(c.value)), c.text) << c.value;
}

// The same figure ungrouped, and with a form's own settings whatever the user's are.
TEST(MoneyText, UngroupedAndWithOwnSettings) {
    // Half a cent rounds away from zero and carries: 89.5 cents become 90, on the negative side
    // too.
    const Currency v = Currency::parse("-1234567.895");
    EXPECT_EQ(moneyText(v, MoneyGrouping::None), "-1234567,90");
    EXPECT_EQ(moneyText(Currency::parse("0.004"), MoneyGrouping::None), "0,00");
    TFormatSettings us;
    us.DecimalSeparator = '.';
    us.ThousandSeparator = ',';
    EXPECT_EQ(moneyText(v, us), "-1,234,567.90");
    EXPECT_EQ(moneyText(v, us, MoneyGrouping::None), "-1234567.90");
    EXPECT_EQ(moneyText(v), "-1.234.567,90");  // the user's settings untouched
}

// INT64_MIN has no positive counterpart in 64 bits, so obtaining its digits by plain negation
// would overflow.
TEST(FormatThousands, GroupsEveryThreeDigitsExactly) {
    const struct {
        std::int64_t value;
        const char* text;
    } cases[] = {
        {0, "0"},
        {999, "999"},
        {1000, "1.000"},
        {-1000, "-1.000"},
        {1234567, "1.234.567"},
        // Past a double's 53 bits, where "#,##0" on a double would round.
        {9007199254740993, "9.007.199.254.740.993"},
        {INT64_MAX, "9.223.372.036.854.775.807"},
        {INT64_MIN, "-9.223.372.036.854.775.808"},
    };
    for (const auto& c : cases) EXPECT_EQ(FormatThousands(c.value), c.text) << c.value;
    TFormatSettings us;
    us.ThousandSeparator = ',';
    EXPECT_EQ(FormatThousands(1234567, us), "1,234,567");
}

TEST(FormatDateTime, Tokens) {
    // Single-digit day, month, minute and second tell "d" from "dd", an afternoon hour tells
    // 12-hour from 24-hour output, and 45 milliseconds show that "zzz" pads to 045.
    const TDateTime t = EncodeDateTime(2024, 3, 5, 14, 7, 9, 45);
    struct Case {
        const char* mask;
        const char* out;
    } cases[] = {
        {"dd/mm/yyyy", "05/03/2024"},
        {"d/m/yy", "5/3/24"},
        {"yyyymmdd", "20240305"},
        {"ddmmyy", "050324"},
        {"hh:nn:ss", "14:07:09"},
        {"hh:mm", "14:07"},  // m after h is minutes
        {"hhmmss", "140709"},
        {"h:n:s.zzz", "14:7:9.045"},
        {"ddd dddd", "ter terça-feira"},
        {"mmm mmmm", "mar março"},
        {"ddddd", "05/03/2024"},
        {"c", "05/03/2024 14:07:09"},
        {"hh:nn am/pm", "02:07 pm"},
        {"hh:nn AM/PM", "02:07 PM"},
        {"'dia' dd", "dia 05"},
        {"\"mm\"/mm", "mm/03"},
        {"hh 'am/pm'", "14 am/pm"},  // a quoted am/pm keeps the 24 hours
        {"dd-mm-yyyy", "05-03-2024"},
    };
    for (const auto& c : cases) EXPECT_EQ(FormatDateTime(c.mask, t), c.out) << c.mask;
    // With the time at midnight "c" writes the date alone, unlike the same mask in the table.
    EXPECT_EQ(FormatDateTime("c", EncodeDate(2024, 3, 5)), "05/03/2024");
    EXPECT_EQ(DateToStr(t), "05/03/2024");
    // Half past midnight is hour 0, which the 12-hour clock writes as 12.
    EXPECT_EQ(FormatDateTime("hh am/pm", EncodeTime(0, 30, 0)), "12 am");
}

// The digits of a date and a time written straight into the text, at the ends of their ranges.
TEST(FormatDateTime, NumbersAtTheEdgesOfTheirRanges) {
    // Years are padded to four digits, so year 1 gives 0001 and year 99 gives 0099, while "yy"
    // keeps the last two digits, 00 for 2000.
    struct Case {
        TDateTime t;
        const char* mask;
        const char* out;
    } cases[] = {
        {EncodeDate(1, 1, 1), "ddmmyyyy", "01010001"},
        {EncodeDate(99, 12, 31), "ddmmyyyy yy", "31120099 99"},
        {EncodeDate(1899, 12, 30), "yyyymmdd", "18991230"},
        {EncodeDate(2000, 10, 9), "ddmmyy", "091000"},
        {EncodeDate(9999, 12, 31), "yyyymmdd", "99991231"},
        {EncodeDateTime(2024, 1, 1, 0, 0, 0, 0), "hhnnss", "000000"},
        {EncodeDateTime(2024, 1, 1, 23, 59, 59, 999), "hhnnss", "235959"},
        {EncodeDateTime(2024, 1, 1, 9, 5, 7, 0), "h:n:s hh:nn:ss", "9:5:7 09:05:07"},
    };
    for (const auto& c : cases) EXPECT_EQ(FormatDateTime(c.mask, c.t), c.out) << c.out;
}

TEST(StrToDate, ReadsTheShortDateOrder) {
    // The clock is fixed because the current year decides some results. A date without a year gets
    // 2026, and a two-digit year falls in the hundred years starting 50 back, 1976 to 2075: hence
    // 76 is 1976 but 75 is 2075.
    ScopedClock clock(EncodeDate(2026, 6, 15));
    EXPECT_EQ(StrToDate("05/03/2024"), EncodeDate(2024, 3, 5));
    EXPECT_EQ(StrToDate(" 5/3/2024 "), EncodeDate(2024, 3, 5));
    EXPECT_EQ(StrToDate("05/03"), EncodeDate(2026, 3, 5));
    EXPECT_EQ(StrToDate("05/03/24"), EncodeDate(2024, 3, 5));
    EXPECT_EQ(StrToDate("05/03/76"), EncodeDate(1976, 3, 5));
    EXPECT_EQ(StrToDate("05/03/75"), EncodeDate(2075, 3, 5));
    // An impossible day, a foreign separator, a surplus part, letters and an empty part are all
    // refused instead of being repaired.
    for (const char* bad :
         {"", "31/02/2024", "2024-03-05", "05/03/2024/1", "aa/bb/cccc", "05//2024"})
        EXPECT_THROW(StrToDate(bad), EConvertError) << bad;
    EXPECT_EQ(StrToDateTime("05/03/2024 14:07:09"), EncodeDateTime(2024, 3, 5, 14, 7, 9));
    EXPECT_EQ(StrToDateTime("05/03/2024 14:07"), EncodeDateTime(2024, 3, 5, 14, 7, 0));
    EXPECT_EQ(StrToTime("2:07:09 PM"), EncodeTime(14, 7, 9));
    // A valid date does not rescue an hour out of range; the whole text is refused.
    EXPECT_THROW(StrToDateTime("05/03/2024 25:00"), EConvertError);
    TFormatSettings iso;
    // Both the field order and the separator come from the settings; this same text is in the
    // refused list above under the process settings.
    iso.ShortDateFormat = "yyyy-mm-dd";
    iso.DateSeparator = '-';
    EXPECT_EQ(StrToDate("2024-03-05", iso), EncodeDate(2024, 3, 5));
}

TEST(NumberText, IntegersFloatsAndCurrency) {
    EXPECT_EQ(StrToInt(" -42 "), -42);
    EXPECT_EQ(StrToInt64("9223372036854775807"), INT64_MAX);
    EXPECT_EQ(StrToInt64("-9223372036854775808"), INT64_MIN);
    // 2147483648 is one past the largest 32-bit value, and a lone sign has no digits; neither may
    // wrap or read as zero.
    for (const char* bad : {"", "1.0", "12a", "2147483648", "--1", "+"})
        EXPECT_THROW(StrToInt(bad), EConvertError) << bad;
    EXPECT_THROW(StrToInt64("9223372036854775808"), EConvertError);
    EXPECT_EQ(StrToIntDef("x", 7), 7);
    EXPECT_DOUBLE_EQ(StrToFloat("1234,5"), 1234.5);
    EXPECT_DOUBLE_EQ(StrToFloat("-1,5E3"), -1500);
    EXPECT_THROW(StrToFloat("1.234,5"), EConvertError);
    // The point is the thousands separator here and is not accepted on input, so this is an error,
    // not 15 or 1.5.
    EXPECT_THROW(StrToFloat("1.5"), EConvertError);
    EXPECT_EQ(StrToCurr("1234,5678"), Currency::parse("1234.5678"));
    EXPECT_THROW(StrToCurr("1.234,56"), EConvertError);
    // With an exponent too every digit counts: through a double this was 10,000,000,000,000.
    EXPECT_EQ(StrToCurr("9,9999999999999999E12"), Currency::fromRaw(99999999999999999));
    // This is 0.123456, with more than four decimals; it is refused and not rounded.
    EXPECT_THROW(StrToCurr("1,23456E-1"), EConvertError);
    EXPECT_EQ(FloatToStr(1.5), "1,5");
    // The sum is 0.30000000000000004 as a double; fewer significant digits are written, so the
    // noise disappears, yet the 15 digits of 123456789012345 below must all remain.
    EXPECT_EQ(FloatToStr(0.1 + 0.2), "0,3");
    EXPECT_EQ(FloatToStr(100), "100");
    EXPECT_EQ(FloatToStr(1e20), "1E20");
    EXPECT_EQ(FloatToStr(0.0001), "0,0001");
    // One decimal place further than 0.0001 the output switches from plain to exponent form.
    EXPECT_EQ(FloatToStr(0.00001), "1E-5");
    EXPECT_EQ(FloatToStr(-123456789012345.0), "-123456789012345");
    EXPECT_EQ(CurrToStr(Currency::parse("-12.5")), "-12,5");
    EXPECT_EQ(CurrToStr(Currency::fromRaw(INT64_MIN)), "-922337203685477,5808");
    EXPECT_EQ(IntToHex(255, 4), "00FF");
}

TEST(Format, Directives) {
    EXPECT_EQ(Format("%s tem %d títulos", {"Ana", 3}), "Ana tem 3 títulos");
    // For integers the precision pads with zeros, the width pads with spaces, and '-' moves the
    // padding to the right.
    EXPECT_EQ(Format("%.6d|%5d|%-5d|", {42, -7, 7}), "000042|   -7|7    |");
    EXPECT_EQ(Format("%.2f %n", {1234.567, 1234567.891}), "1234,57 1.234.567,89");
    EXPECT_EQ(Format("%m", {Currency::parse("-1234.5")}), "-R$ 1.234,50");
    EXPECT_EQ(Format("%m", {1234.5}), "R$ 1.234,50");
    // An explicit index also moves the running position: after "%0:s" the plain "%s" takes
    // argument 1, "b".
    EXPECT_EQ(Format("%1:s %0:s %s", {"a", "b"}), "b a b");
    // The '*' consumes an argument as the width, so 4 is the width and 7 the value. Width counts
    // characters, not bytes: "é" takes two bytes in UTF-8 but still gets four spaces.
    EXPECT_EQ(Format("%*d|%.3s|%5s", {4, 7, "abcdef", "é"}), "   7|abc|    é");
    EXPECT_EQ(Format("%x %.4X 100%%", {255, 255}), "FF 00FF 100%");
    EXPECT_EQ(Format("%e", {1234.5}), "1,23450000000000E+003");
    EXPECT_EQ(Format("%g", {0.5}), "0,5");
    // The four refusals are a wrong argument type, too few arguments, an unknown directive and a
    // Null where text is expected.
    EXPECT_THROW(Format("%d", {"x"}), EConvertError);
    EXPECT_THROW(Format("%d %d", {1}), EConvertError);
    EXPECT_THROW(Format("%q", {1}), EConvertError);
    EXPECT_THROW(Format("%s", {Null()}), EConvertError);
}

TEST(Format, CurrencyPlacements) {
    struct Case {
        int format;
        const char* out;
    };
    // Format 4 must give the same text as 2, showing that an index past the end falls back and
    // does not read beyond the known layouts.
    const Case positive[] = {
        {0, "R$1.234,50"},  {1, "1.234,50R$"},  {2, "R$ 1.234,50"},
        {3, "1.234,50 R$"}, {4, "R$ 1.234,50"},  // out of range: the default
    };
    // The minus sign or the parentheses belong to the layout, so the amount itself is written
    // without a sign. The indexes 16 and -1 both fall back to the same text as 9.
    const Case negative[] = {
        {0, "(R$1.234,50)"},  {1, "-R$1.234,50"},   {2, "R$-1.234,50"},    {3, "R$1.234,50-"},
        {4, "(1.234,50R$)"},  {5, "-1.234,50R$"},   {6, "1.234,50-R$"},    {7, "1.234,50R$-"},
        {8, "-1.234,50 R$"},  {9, "-R$ 1.234,50"},  {10, "1.234,50 R$-"},  {11, "R$ 1.234,50-"},
        {12, "R$ -1.234,50"}, {13, "1.234,50- R$"}, {14, "(R$ 1.234,50)"}, {15, "(1.234,50 R$)"},
        {16, "-R$ 1.234,50"}, {-1, "-R$ 1.234,50"},
    };
    TFormatSettings fs;
    for (const auto& c : positive) {
        fs.CurrencyFormat = c.format;
        EXPECT_EQ(Format("%m", {1234.5}, fs), c.out) << c.format;
    }
    // Starts again from the default settings, so that NegCurrFormat alone varies in the negative
    // cases.
    fs = TFormatSettings{};
    for (const auto& c : negative) {
        fs.NegCurrFormat = c.format;
        EXPECT_EQ(Format("%m", {-1234.5}, fs), c.out) << c.format;
    }
    // A value that rounds to zero is written as a positive one.
    fs.NegCurrFormat = 0;
    // Layout 0 would put parentheses around a negative amount; their absence shows that the sign
    // is decided after rounding.
    EXPECT_EQ(Format("%m", {-0.001}, fs), "R$ 0,00");
}

}  // namespace
}  // namespace zv
