#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace zv::detail {

// A decimal number as text digits: value = 0.<digits> x 10^exponent (digits without leading or
// trailing zeros; empty for zero). Lets formatting and Currency round in decimal, not binary.
struct Decimal {
    bool negative = false;
    std::string digits;
    int exponent = 0;

    bool isZero() const { return digits.empty(); }
};

// The double rounded to `significant` digits (15 removes the binary noise of values like 1.005).
Decimal toDecimal(double value, int significant = 15);
Decimal toDecimal(std::int64_t raw, int scale);
// Round to `fraction` digits after the point, half away from zero.
void roundFraction(Decimal& d, int fraction);
// Round to `significant` digits, half away from zero.
void roundSignificant(Decimal& d, int significant);
// The integer part's digits ("0" when none) and `fraction` digits after the point, zero-padded.
std::string integerDigits(const Decimal& d);
std::string fractionDigits(const Decimal& d, int fraction);

// Strict decimal text: an optional sign, digits, and optionally `point` followed by digits
// (surrounding blanks allowed). Any number of digits is kept exactly.
bool parseDecimal(std::string_view text, Decimal& out, char point = '.');
// The same with an optional exponent ("1E3", "1,5e-2"), no blank before it; every digit kept.
bool parseScientific(std::string_view text, Decimal& out, char point = '.');
// The exact product.
Decimal multiply(const Decimal& a, const Decimal& b);
// The exact sum.
Decimal add(const Decimal& a, const Decimal& b);
Decimal negated(Decimal d);
// The number of digits after the point (0 for whole numbers).
int fractionLength(const Decimal& d);
// The value times 10^power (power may be negative), exactly.
Decimal shifted(Decimal d, int power);
// The value in units of 10^-fraction, rounded half away from zero; false when it leaves int64.
bool toScaled(Decimal d, int fraction, std::int64_t& out);
// -1, 0 or 1 as a is less than, equal to or greater than b.
int compare(const Decimal& a, const Decimal& b);
// The digits past `fraction` places after the point dropped (towards zero); fraction may be
// negative (TRUNC(1234, -2) is 1200).
Decimal truncated(Decimal d, int fraction = 0);
// The greatest whole number not above d, and the least not below it.
Decimal floorOf(const Decimal& d);
Decimal ceilOf(const Decimal& d);
// a / b rounded half away from zero to `significant` digits; b must not be zero.
Decimal divide(const Decimal& a, const Decimal& b, int significant = 38);
// a - b * TRUNC(a / b), exactly (the sign of a); b must not be zero.
Decimal remainder(const Decimal& a, const Decimal& b);
// Plain text with '.' and no superfluous zeros: "-1234.5", "0.001", "10", "0".
std::string plainText(const Decimal& d);

}  // namespace zv::detail
