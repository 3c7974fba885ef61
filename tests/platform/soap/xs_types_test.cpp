/*
 * Checks the text forms of date-times and decimals, their conversion to and from TDateTime and
 * Currency, and the messages raised for bad values. A value object keeps the accepted text as
 * written and converts on request, so text can pass the lexical check and still fail in AsDateTime
 * or AsCurrency.
 */
#include "platform/soap/xs_types.h"

#include <gtest/gtest.h>

#include <functional>

#include "platform/rtl/exceptions.h"
#include "platform/soap/type_model.h"

namespace zv {
namespace {

TEST(TXSDateTime, AcceptsOnlyTheSchemaLexicalForm) {
    struct Case {
        const char* text;
        bool valid;
    };
    // Hour 24 passes with zero minutes and seconds, but 24:00:01 doesn't. A zone of 14:00 is
    // accepted, 15:00 is not, and the colon is required. Years may exceed four digits but take no
    // padding zero, and 0000 is refused. 1900 isn't a leap year, being divisible by 100 but not by
    // 400.
    const Case cases[] = {
        {"2024-02-29T23:59:59", true},        {"2024-02-29T10:00:00.5Z", true},
        {"1999-12-31T00:00:00-03:00", true},  {"2025-01-01T24:00:00", true},
        {"-0044-03-15T12:00:00+14:00", true}, {"12345-01-01T00:00:00", true},
        {"2023-02-29T10:00:00", false},  // not a leap year
        {"1900-02-29T10:00:00", false},       {"2024-13-01T10:00:00", false},
        {"2024-04-31T10:00:00", false},       {"2024-01-01T24:00:01", false},
        {"2024-01-01T10:60:00", false},       {"2024-01-01 10:00:00", false},
        {"2024-01-01T10:00", false},          {"2024-01-01T10:00:00.", false},
        {"2024-01-01T10:00:00+15:00", false}, {"2024-01-01T10:00:00+0300", false},
        {"0000-01-01T00:00:00", false},       {"02024-01-01T00:00:00", false},
        {"2024-01-01T10:00:00Zx", false},     {"", false},
    };
    for (const auto& c : cases) EXPECT_EQ(isXSDateTime(c.text), c.valid) << c.text;
}

TEST(TXSDateTime, KeepsTheAcceptedTextAndRefusesBadTextWithoutLosingIt) {
    TXSDateTime dt("2024-05-06T07:08:09.123-03:00");
    EXPECT_EQ(dt.NativeToXS(), "2024-05-06T07:08:09.123-03:00");
    EXPECT_TRUE(dt.hasTimeZone());
    EXPECT_EQ(dt.timeZoneMinutes(), -180);
    // Validation has to come before the store, because the earlier text must survive the failure.
    EXPECT_THROW(dt.XSToNative("06/05/2024"), EConvertError);
    EXPECT_EQ(dt.NativeToXS(), "2024-05-06T07:08:09.123-03:00");
}

TEST(TXSDateTime, ConvertsToAndFromTDateTime) {
    TXSDateTime dt("2024-05-06T07:08:09.1239");
    // Digits past the millisecond are cut off, not rounded: .1239 gives 123, not 124.
    EXPECT_EQ(dt.AsDateTime(), EncodeDateTime(2024, 5, 6, 7, 8, 9, 123));
    dt.XSToNative("2024-12-31T24:00:00");
    // Hour 24 is the midnight that ends the day, so it carries into the next day, here also the
    // next year.
    EXPECT_EQ(dt.AsDateTime(), EncodeDate(2025, 1, 1));

    dt.setAsDateTime(EncodeDateTime(2026, 1, 2, 3, 4, 5));
    EXPECT_EQ(dt.NativeToXS(), "2026-01-02T03:04:05");
    dt.setAsDateTime(EncodeDateTime(2026, 1, 2, 3, 4, 5, 60));
    // Milliseconds are padded to three digits, since .60 would mean 600; a zero fraction is left
    // out, as above.
    EXPECT_EQ(dt.NativeToXS(), "2026-01-02T03:04:05.060");

    EXPECT_THROW(TXSDateTime().AsDateTime(), EConvertError);
    EXPECT_THROW(TXSDateTime("10000-01-01T00:00:00").AsDateTime(), EConvertError);
}

TEST(TXSDecimal, AcceptsOnlyTheSchemaLexicalForm) {
    // Digits may be missing on one side of the point, but not on both.
    for (const char* ok : {"0", "-1.50", "+12", ".5", "12.", "000123.4500"})
        EXPECT_TRUE(isXSDecimal(ok)) << ok;
    for (const char* bad : {"", ".", "+", "1,5", "1e3", "1.2.3", " 1", "--1", "NaN"})
        EXPECT_FALSE(isXSDecimal(bad)) << bad;

    TXSDecimal d("12.34");
    EXPECT_THROW(d.XSToNative("12,34"), EConvertError);
    EXPECT_EQ(d.NativeToXS(), "12.34");
}

TEST(TXSDecimal, ConvertsToAndFromCurrency) {
    // A raw unit is a ten-thousandth, so .5 is 5000.
    EXPECT_EQ(TXSDecimal("+.5").AsCurrency(), Currency::fromRaw(5000));
    EXPECT_EQ(TXSDecimal("-12.").AsCurrency(), Currency(-12));
    // The fifth decimal can be dropped because it is zero; in 0.00001 it is not, and the
    // conversion throws rather than lose it.
    EXPECT_EQ(TXSDecimal("1.23450").AsCurrency(), Currency::fromRaw(12345));
    EXPECT_THROW(TXSDecimal("0.00001").AsCurrency(), EConvertError);
    EXPECT_THROW(TXSDecimal().AsCurrency(), EConvertError);

    TXSDecimal d;
    d.setAsCurrency(Currency::fromRaw(-12345));
    EXPECT_EQ(d.NativeToXS(), "-1.2345");
}

// A bad value from a reply may be huge: its message quotes the head of it, cut on a whole
// character, and says how long it was.
TEST(SoapValueErrors, QuoteAShortExcerptOfTheBadValue) {
    const std::string huge = "2024-01-01T" + std::string(5'000'000, '9');
    // The 39 letters and the first ç make 40 characters but 41 bytes in UTF-8, so a cut after 40
    // bytes would split the ç.
    const std::string accented = std::string(39, 'a') + "çç" + std::string(100, 'b');
    EnumType tipo("TipoConta", {"Corrente", "Poupança"});
    struct Case {
        const char* what;
        std::function<void()> run;
        std::string head;
    };
    // The currency and year cases hold well-formed text that fails on conversion. Calling a method
    // on the temporary also keeps the statement an expression: TXSDateTime(huge); alone would
    // declare a variable named huge.
    const Case cases[] = {
        {"dateTime", [&] { TXSDateTime(huge).NativeToXS(); }, "\"2024-01-01T99999"},
        {"decimal", [&] { TXSDecimal(huge).NativeToXS(); }, "\"2024-01-01T99999"},
        {"currency", [&] { TXSDecimal("0." + std::string(5'000'000, '1')).AsCurrency(); },
         "\"0.1111"},
        {"enum", [&] { tipo.ordinalOf(accented); }, "\"" + std::string(39, 'a') + "ç…\""},
        {"year", [&] { TXSDateTime("10000-01-01T00:00:00." + std::string(100, '0')).AsDateTime(); },
         "\"10000-01-01T00:00:00.000"},
    };
    for (const auto& c : cases) {
        try {
            c.run();
            ADD_FAILURE() << c.what << " accepted";
        } catch (const EConvertError& e) {
            // The same bound covers the five-million-digit values, so the message can't grow with
            // its input.
            EXPECT_LT(e.Message().size(), 200u) << c.what;
            EXPECT_NE(e.Message().find(c.head), std::string::npos) << c.what << ": " << e.Message();
            EXPECT_NE(e.Message().find(" bytes)"), std::string::npos) << c.what;
        }
    }
    // A short value is quoted whole.
    EXPECT_EQ(quotedExcerpt("Lucro Real"), "\"Lucro Real\"");
}

}  // namespace
}  // namespace zv
