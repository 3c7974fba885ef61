#pragma once

#include <cstdint>
#include <string>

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

}  // namespace zv::detail
