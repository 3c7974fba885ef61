/*
 * Tests an exact money type that keeps its amount as a 64-bit count of ten-thousandths, so raw
 * 10050 is 1.005. Values come in through fromDouble, parse, fromRaw, fromCents or whole numbers.
 * Where digits have to go, results round half away from zero, trunc excepted. A result outside the
 * 64-bit range raises an error instead of wrapping, and the later tests probe both ends of it.
 */
#include "platform/rtl/currency.h"

#include <gtest/gtest.h>

#include <type_traits>

#include "platform/rtl/exceptions.h"

namespace zv {
namespace {

// Money is made from a floating value only by the named call, never by conversion.
static_assert(!std::is_convertible_v<double, Currency>);
static_assert(!std::is_convertible_v<float, Currency>);
// is_convertible only rules out the implicit way; these also rule out an explicit Currency(x) from
// a floating value. Whole numbers are exact and may convert freely.
static_assert(!std::is_constructible_v<Currency, double>);
static_assert(!std::is_constructible_v<Currency, float>);
static_assert(!std::is_constructible_v<Currency, long double>);
static_assert(std::is_convertible_v<int, Currency>);

TEST(Currency, FromDoubleRoundsHalfAwayFromZeroWithoutBinaryNoise) {
    // Most of these decimals have no exact double, yet must give the amount as written. 0.00005 is
    // half a unit and becomes 1, -1.23456 is -12345.6 units and becomes -12346, and negative zero
    // gives a plain 0.
    struct Case {
        double in;
        std::int64_t raw;
    } cases[] = {
        {1.005, 10050},  {2.675, 26750},     {0.00005, 1},      {-0.00005, -1},
        {0.00004999, 0}, {-1.23456, -12346}, {0.1 + 0.2, 3000}, {123456789.12345, 1234567891235},
        {-0.0, 0},
    };
    for (const auto& c : cases) EXPECT_EQ(Currency::fromDouble(c.in).raw(), c.raw) << c.in;
}

TEST(Currency, ArithmeticIsExactAndProductsRoundHalfAway) {
    EXPECT_EQ(Currency::parse("0.1") + Currency::parse("0.2"), Currency::parse("0.3"));
    EXPECT_EQ(Currency::fromRaw(5) * Currency::parse("0.5"),
              Currency::fromRaw(3));  // 0.00025 -> 0.0003
    EXPECT_EQ(Currency::fromRaw(-5) * Currency::parse("0.5"), Currency::fromRaw(-3));
    EXPECT_EQ(Currency(10) * 3, Currency(30));
    // 1000000 units over 3 are 333333.33, kept as 33.3333.
    EXPECT_EQ(divide(Currency(100), 3), Currency::parse("33.3333"));
    EXPECT_EQ(divide(Currency::parse("-0.0002"), 4), Currency::fromRaw(-1));  // -0.00005 -> -0.0001
    // Dividing one amount by another gives a ratio as a double, not an amount; divide above is the
    // form that stays in money.
    EXPECT_DOUBLE_EQ(Currency(1) / Currency(4), 0.25);
    EXPECT_LT(Currency(-1), Currency(0));
}

TEST(Currency, RoundedAndWholeUnits) {
    EXPECT_EQ(Currency::parse("2.345").rounded(2), Currency::parse("2.35"));
    EXPECT_EQ(Currency::parse("-2.345").rounded(2), Currency::parse("-2.35"));
    EXPECT_EQ(Currency::parse("2.3449").rounded(2), Currency::parse("2.34"));
    // round goes to whole units and away from zero at the half, while trunc only drops the
    // fraction, so -2.9 becomes -2.
    EXPECT_EQ(Currency::parse("2.5").round(), 3);
    EXPECT_EQ(Currency::parse("-2.5").round(), -3);
    EXPECT_EQ(Currency::parse("-2.9").trunc(), -2);
    // 150.105 is 15010.5 cents and rounds up to 15011; in the same way -0.005 is half a cent and
    // becomes -1.
    EXPECT_EQ(Currency::parse("150.105").cents(), 15011);
    EXPECT_EQ(Currency::parse("-0.005").cents(), -1);
    EXPECT_EQ(Currency::parse("0.0049").cents(), 0);
    EXPECT_EQ(Currency::fromCents(-15011), Currency::parse("-150.11"));
}

TEST(Currency, ParseAndTextAreExactDecimal) {
    EXPECT_EQ(Currency::parse("922337203685477.5807").raw(), INT64_MAX);
    EXPECT_EQ(Currency::parse("-0.0001").raw(), -1);
    // A fifth decimal is accepted only when nothing is lost: "12.50000" passes, while "1.00001" is
    // among the refused texts below.
    EXPECT_EQ(Currency::parse("12.50000").raw(), 125000);
    EXPECT_EQ(Currency::parse("+7").raw(), 70000);
    EXPECT_EQ(Currency::parse("-1234.5").toString(), "-1234.5");
    EXPECT_EQ(Currency(10).toString(), "10");
    // A decimal comma, a leading blank and a sign without digits are refused, not guessed at. The
    // whole number in the list is past the range, which parse reports as EConvertError, not
    // EOverflow.
    for (const char* bad : {"", "-", "1.2.3", "1,5", "abc", "1.00001", "922337203685478", " 1"})
        EXPECT_THROW(Currency::parse(bad), EConvertError) << bad;
}

TEST(Currency, OverflowIsAnErrorNotAWrap) {
    const Currency max = Currency::fromRaw(INT64_MAX);
    EXPECT_THROW(max + Currency::fromRaw(1), EOverflow);
    EXPECT_THROW(max * Currency(2), EOverflow);
    EXPECT_THROW(Currency::fromDouble(1e300), EOverflow);
    // A zero divisor is reported with the same error as a result out of range.
    EXPECT_THROW(divide(Currency(1), 0), EOverflow);
}

// A negative divisor gives the quotient of the opposite sign, rounded half away from zero as a
// positive one is; the one quotient past the range is the lowest value divided by -1.
TEST(Currency, DivideByANegativeDivisor) {
    // Dividend and quotient are raw units and the divisor is a plain integer.
    struct Case {
        std::int64_t raw, divisor, quotient;
    } const cases[] = {
        {1000000, -3, -333333},  // 100 / -3
        {-1000000, -3, 333333},
        {5, -2, -3},  // -2.5 -> -3
        {-5, -2, 3},
        {3, -2, -2},          // -1.5 -> -2
        {-29999, -20000, 1},  // 1.49995 -> 1
        {INT64_MAX, -1, -INT64_MAX},
        {INT64_MIN + 1, -1, INT64_MAX},
        {INT64_MIN, 1, INT64_MIN},
    };
    for (const auto& c : cases)
        EXPECT_EQ(divide(Currency::fromRaw(c.raw), c.divisor).raw(), c.quotient)
            << c.raw << " / " << c.divisor;
    // The opposite of INT64_MIN is one more than INT64_MAX, so it has no 64-bit value.
    EXPECT_THROW(divide(Currency::fromRaw(INT64_MIN), -1), EOverflow);
}

// The lowest value is reached exactly and never passed, by every operation.
TEST(Currency, NegativeOverflowIsAnErrorNotAWrap) {
    const Currency min = Currency::fromRaw(INT64_MIN);
    const Currency tick = Currency::fromRaw(1);
    EXPECT_EQ((Currency::fromRaw(INT64_MIN + 1) - tick).raw(), INT64_MIN);
    EXPECT_THROW(min - tick, EOverflow);
    EXPECT_EQ((min + tick).raw(), INT64_MIN + 1);
    EXPECT_THROW(min + Currency::fromRaw(-1), EOverflow);
    // Currency(2) is 20000 units, so the raw product goes far past 64 bits before the scale is
    // divided out. The result fits, and so must not be refused because of that intermediate value.
    EXPECT_EQ((Currency::fromRaw(INT64_MIN / 2) * Currency(2)).raw(), INT64_MIN);
    EXPECT_THROW(Currency::fromRaw(INT64_MIN / 2 - 1) * Currency(2), EOverflow);
    EXPECT_THROW(Currency::fromRaw(INT64_MAX) * Currency(-2), EOverflow);
    EXPECT_EQ(Currency::parse("-922337203685477.5808").raw(), INT64_MIN);
    // One unit below the lowest amount. A parser that read the digits as a positive number and
    // negated them at the end would already fail on the line before.
    EXPECT_THROW(Currency::parse("-922337203685477.5809"), EConvertError);
    EXPECT_THROW(Currency::fromDouble(-1e300), EOverflow);
}

}  // namespace
}  // namespace zv
