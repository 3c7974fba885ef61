#include "platform/rtl/decimal.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace zv::detail {

namespace {

void normalize(Decimal& d) {
    std::size_t lead = 0;
    while (lead < d.digits.size() && d.digits[lead] == '0') ++lead;
    d.digits.erase(0, lead);
    d.exponent -= static_cast<int>(lead);
    while (!d.digits.empty() && d.digits.back() == '0') d.digits.pop_back();
    if (d.digits.empty()) d.exponent = 0, d.negative = false;
}

// Keep `keep` digits, rounding half away from zero on the next one.
void roundDigits(Decimal& d, int keep) {
    if (keep < 0) {
        d.digits.clear();
        normalize(d);
        return;
    }
    if (static_cast<std::size_t>(keep) >= d.digits.size()) return;
    const bool up = d.digits[keep] >= '5';
    d.digits.resize(keep);
    if (up) {
        int i = keep - 1;
        while (i >= 0 && d.digits[i] == '9') d.digits[i--] = '0';
        if (i >= 0) {
            ++d.digits[i];
        } else {
            d.digits.insert(d.digits.begin(), '1');
            ++d.exponent;
        }
    }
    normalize(d);
}

}  // namespace

Decimal toDecimal(double value, int significant) {
    Decimal d;
    if (value == 0 || !std::isfinite(value)) return d;
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*e", significant - 1, value);
    const char* p = buf;
    if (*p == '-') d.negative = true, ++p;
    for (; *p && *p != 'e'; ++p)
        if (*p >= '0' && *p <= '9') d.digits += *p;
    const int exp10 = *p == 'e' ? std::atoi(p + 1) : 0;
    d.exponent = exp10 + 1;
    normalize(d);
    return d;
}

Decimal toDecimal(std::int64_t raw, int scale) {
    Decimal d;
    d.negative = raw < 0;
    const unsigned long long mag = d.negative ? 0ULL - static_cast<unsigned long long>(raw)
                                              : static_cast<unsigned long long>(raw);
    d.digits = std::to_string(mag);
    d.exponent = static_cast<int>(d.digits.size()) - scale;
    normalize(d);
    return d;
}

void roundFraction(Decimal& d, int fraction) {
    roundDigits(d, d.exponent + fraction);
}

void roundSignificant(Decimal& d, int significant) {
    roundDigits(d, significant);
}

std::string integerDigits(const Decimal& d) {
    if (d.exponent <= 0) return "0";
    std::string s = d.digits.substr(0, d.exponent);
    s.append(d.exponent - s.size(), '0');
    return s;
}

std::string fractionDigits(const Decimal& d, int fraction) {
    std::string s;
    for (int i = 0; i < fraction; ++i) {
        const int idx = d.exponent + i;
        s += idx >= 0 && static_cast<std::size_t>(idx) < d.digits.size() ? d.digits[idx] : '0';
    }
    return s;
}

}  // namespace zv::detail
