/*
 * Does money arithmetic on a 64-bit count of 1/10,000 units. Sums, products and the result of
 * divide are worked out in 128 bits, rounded by divRound where digits are lost, and narrowed by
 * checked, which throws EOverflow instead of wrapping. Doubles are converted through decimal
 * digits and text is read digit by digit, so neither path multiplies a binary fraction by Scale.
 */
#include "platform/rtl/currency.h"

#include <cmath>
#include <cstdio>
#include <limits>

#include "platform/rtl/decimal.h"
#include "platform/rtl/exceptions.h"

namespace zv {

namespace {

std::int64_t checked(__int128 v) {
    if (v > std::numeric_limits<std::int64_t>::max() ||
        v < std::numeric_limits<std::int64_t>::min())
        throw EOverflow("Estouro de capacidade em valor monetário");
    return static_cast<std::int64_t>(v);
}

// n / d rounded half away from zero (d > 0).
__int128 divRound(__int128 n, __int128 d) {
    // Integer division truncates toward zero and r takes the sign of n, so the correction moves q
    // away from zero on n's side. With d = 10000, n = -15000 gives q = -1 and r = -5000; twice is
    // 10000, so the result is -2.
    const __int128 q = n / d;
    const __int128 r = n % d;
    if (r == 0) return q;
    const __int128 twice = (r < 0 ? -r : r) * 2;
    if (twice >= d) return n < 0 ? q - 1 : q + 1;
    return q;
}

}  // namespace

Currency Currency::fromDouble(double value) {
    // Below this bound the digits joined further down fit in 64 bits, so stoll cannot go out of
    // range.
    if (!std::isfinite(value) || std::fabs(value) >= 922337203685477.0)
        throw EOverflow("Estouro de capacidade em valor monetário");
    // A double just under 1.00005 reads as 1.00005 at 15 digits, and so rounds up to 1.0001.
    detail::Decimal d = detail::toDecimal(value);
    detail::roundFraction(d, 4);
    // Whole and fraction digits joined are the raw count: 12.5 gives "12" and "5000", hence
    // 125000.
    const std::string digits = detail::integerDigits(d) + detail::fractionDigits(d, 4);
    const std::int64_t mag = std::stoll(digits);
    return fromRaw(d.negative ? -mag : mag);
}

Currency Currency::parse(std::string_view text) {
    std::size_t i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
    __int128 units = 0;
    int digits = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i, ++digits) {
        units = units * 10 + (text[i] - '0');
        // Tested after each digit, so a long run of digits cannot overflow the 128-bit total.
        if (units > std::numeric_limits<std::int64_t>::max())
            throw EConvertError("'" + std::string(text) + "' não é um valor monetário válido");
    }
    __int128 frac = 0;
    int fracDigits = 0;
    if (i < text.size() && text[i] == '.') {
        ++i;
        for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
            if (fracDigits < 4) {
                frac = frac * 10 + (text[i] - '0');
                ++fracDigits;
            } else if (text[i] != '0') {
                throw EConvertError("'" + std::string(text) +
                                    "' tem mais de quatro casas decimais");
            }
            ++digits;
        }
    }
    // A lone sign or point has no digits and is refused, while "5." and ".5" pass.
    if (i != text.size() || digits == 0)
        throw EConvertError("'" + std::string(text) + "' não é um valor monetário válido");
    // Pads the fraction to four places: "1.5" has frac 5, which becomes 5000 and makes raw 15000.
    for (; fracDigits < 4; ++fracDigits) frac *= 10;
    const __int128 raw = (units * Scale + frac) * (negative ? -1 : 1);
    if (raw > std::numeric_limits<std::int64_t>::max() ||
        raw < std::numeric_limits<std::int64_t>::min())
        throw EConvertError("'" + std::string(text) + "' excede o valor monetário máximo");
    return fromRaw(static_cast<std::int64_t>(raw));
}

Currency Currency::rounded(int decimals) const {
    if (decimals >= 4) return *this;
    if (decimals < 0) decimals = 0;
    // For 2 decimals unit is 100, so raw 12350 gives 124 and then 12400. Rounding up close to the
    // limit can leave the 64-bit range, which checked reports.
    __int128 unit = 1;
    for (int i = decimals; i < 4; ++i) unit *= 10;
    return fromRaw(checked(divRound(raw_, unit) * unit));
}

std::int64_t Currency::round() const {
    return static_cast<std::int64_t>(divRound(raw_, Scale));
}

std::string Currency::toString() const {
    const bool negative = raw_ < 0;
    // Widened before the sign change, since the lowest 64-bit value has no positive counterpart in
    // 64 bits.
    const unsigned __int128 mag = negative ? -static_cast<__int128>(raw_) : raw_;
    std::string s = std::to_string(static_cast<unsigned long long>(mag / Scale));
    unsigned frac = static_cast<unsigned>(mag % Scale);
    if (frac != 0) {
        char buf[8];
        // The padding keeps leading zeros: 0.05 has frac 500, printed as "0500" and trimmed to
        // "05". A nonzero frac ensures the trimming stops at a digit.
        std::snprintf(buf, sizeof buf, "%04u", frac);
        std::string f = buf;
        while (f.back() == '0') f.pop_back();
        s += '.' + f;
    }
    return negative ? "-" + s : s;
}

Currency& Currency::operator+=(Currency o) {
    raw_ = checked(static_cast<__int128>(raw_) + o.raw_);
    return *this;
}

Currency& Currency::operator-=(Currency o) {
    raw_ = checked(static_cast<__int128>(raw_) - o.raw_);
    return *this;
}

Currency& Currency::operator*=(Currency o) {
    // The product carries Scale twice, so one is divided out: 1.5 * 2 is 15000 * 20000 / 10000 =
    // 30000.
    raw_ = checked(divRound(static_cast<__int128>(raw_) * o.raw_, Scale));
    return *this;
}

double operator/(Currency a, Currency b) {
    if (b.raw_ == 0) throw EOverflow("Divisão por zero");
    return static_cast<double>(a.raw_) / static_cast<double>(b.raw_);
}

Currency divide(Currency amount, std::int64_t divisor) {
    if (divisor == 0) throw EOverflow("Divisão por zero");
    __int128 n = amount.raw();
    __int128 d = divisor;
    // divRound needs a positive divisor, so the sign moves to the numerator.
    if (d < 0) n = -n, d = -d;
    return Currency::fromRaw(checked(divRound(n, d)));
}

}  // namespace zv
