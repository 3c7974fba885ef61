/*
 * Does decimal arithmetic on digit text, so no binary rounding enters once a value has been read.
 * A Decimal stands for 0.DIGITS times 10^exponent with a separate sign, so 123.45 is "12345" with
 * exponent 3 and 0.05 is "5" with exponent -1. Functions that build or cut digits finish with
 * normalize, which strips outer zeros; comparison, division and fractionLength rely on that form.
 * Addition and remainder first bring both operands to a common scale with unitsOf.
 */
#include "platform/rtl/decimal.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace zv::detail {

namespace {

// Each leading zero removed lowers exponent: "0050" with exponent 2 becomes "5" with exponent 0,
// still 0.5. Trailing zeros add no value in this form. A value left without digits loses its sign,
// so there is no negative zero.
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
    // A negative keep means the value is below a tenth of the rounding place, so it becomes zero.
    // With keep 0 the first digit still decides: 0.6 to a whole number ends as 1.
    if (keep < 0) {
        d.digits.clear();
        normalize(d);
        return;
    }
    if (static_cast<std::size_t>(keep) >= d.digits.size()) return;
    const bool up = d.digits[keep] >= '5';
    d.digits.resize(keep);
    if (up) {
        // Nines turn to zero and pass the carry on: 9.96 to one decimal keeps "99", which becomes
        // "00" and then "100" with exponent 2, that is 10.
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
    // NaN and the infinities come back as zero, so a caller that must tell them apart tests first,
    // as Currency::fromDouble does.
    if (value == 0 || !std::isfinite(value)) return d;
    // The text of printf's "%.*e", without printf's cost: the server converts a number a row.
    char buf[64];
    // The precision counts digits after the point, hence significant - 1. One byte of buf is held
    // back because to_chars writes no terminator.
    const auto end = std::to_chars(buf, buf + sizeof buf - 1, value, std::chars_format::scientific,
                                   significant - 1);
    if (end.ec != std::errc()) return d;
    *end.ptr = '\0';
    const char* p = buf;
    if (*p == '-') d.negative = true, ++p;
    for (; *p && *p != 'e'; ++p)
        if (*p >= '0' && *p <= '9') d.digits += *p;
    const int exp10 = *p == 'e' ? std::atoi(p + 1) : 0;
    // Scientific text has one digit before the point, hence the 1: 1.2345e+02 gives exponent 3.
    d.exponent = exp10 + 1;
    normalize(d);
    return d;
}

Decimal toDecimal(std::int64_t raw, int scale) {
    Decimal d;
    d.negative = raw < 0;
    // Unsigned negation also yields the magnitude of the lowest 64-bit value, where -raw would
    // overflow.
    const unsigned long long mag = d.negative ? 0ULL - static_cast<unsigned long long>(raw)
                                              : static_cast<unsigned long long>(raw);
    d.digits = std::to_string(mag);
    // Raw 12345 at scale 4 gets exponent 1, that is 1.2345; raw 5 gets -3, that is 0.0005.
    d.exponent = static_cast<int>(d.digits.size()) - scale;
    normalize(d);
    return d;
}

void roundFraction(Decimal& d, int fraction) {
    // 123.456 has exponent 3, so two decimals keep five digits, "12346" after rounding.
    roundDigits(d, d.exponent + fraction);
}

void roundSignificant(Decimal& d, int significant) {
    roundDigits(d, significant);
}

std::string integerDigits(const Decimal& d) {
    if (d.exponent <= 0) return "0";
    std::string s = d.digits.substr(0, d.exponent);
    // Puts back zeros that normalize stripped: 1200 is held as "12" with exponent 4.
    s.append(d.exponent - s.size(), '0');
    return s;
}

std::string fractionDigits(const Decimal& d, int fraction) {
    std::string s;
    for (int i = 0; i < fraction; ++i) {
        // Places before the first digit or after the last read as 0: 0.05 has exponent -1, so its
        // first decimal is idx -1. Nothing is rounded here, so digits past `fraction` are dropped.
        const int idx = d.exponent + i;
        s += idx >= 0 && static_cast<std::size_t>(idx) < d.digits.size() ? d.digits[idx] : '0';
    }
    return s;
}

bool parseDecimal(std::string_view s, Decimal& out, char point) {
    while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
    while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
    Decimal d;
    std::size_t i = 0;
    if (i < s.size() && (s[i] == '-' || s[i] == '+')) d.negative = s[i++] == '-';
    std::size_t intDigits = 0, fracDigits = 0;
    for (; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i, ++intDigits) d.digits += s[i];
    if (i < s.size() && s[i] == point)
        for (++i; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i, ++fracDigits) d.digits += s[i];
    // Refuses leftover characters and text without digits; "5." and ".5" pass. out is written only
    // on success.
    if (i != s.size() || intDigits + fracDigits == 0) return false;
    // Both parts share one string, so exponent is the count of whole digits: "0012.50" starts with
    // 4, and normalize makes it "125" with exponent 2.
    d.exponent = static_cast<int>(intDigits);
    normalize(d);
    out = std::move(d);
    return true;
}

Decimal multiply(const Decimal& a, const Decimal& b) {
    Decimal r;
    if (a.isZero() || b.isZero()) return r;
    // Long multiplication: digits i and j add into place i + j + 1, and place 0 is left for the
    // last carry. For 0.5 * 0.5 the places hold 0 and 25, which the carry pass turns into "25"
    // with exponent 0.
    std::vector<int> acc(a.digits.size() + b.digits.size(), 0);
    for (std::size_t i = a.digits.size(); i-- > 0;)
        for (std::size_t j = b.digits.size(); j-- > 0;)
            acc[i + j + 1] += (a.digits[i] - '0') * (b.digits[j] - '0');
    for (std::size_t k = acc.size(); k-- > 1;) {
        acc[k - 1] += acc[k] / 10;
        acc[k] %= 10;
    }
    for (int v : acc) r.digits += static_cast<char>('0' + v);
    r.negative = a.negative != b.negative;
    r.exponent = a.exponent + b.exponent;
    normalize(r);
    return r;
}

namespace {

// Digits of |d| as an integer count of 10^-scale units (scale >= fractionLength(d)).
std::string unitsOf(const Decimal& d, int scale) {
    std::string s = d.digits;
    const int fraction = static_cast<int>(d.digits.size()) - d.exponent;
    // 1.5 at scale 3 is "15" plus two zeros, 1500 units. A scale below the fraction length would
    // turn into a huge unsigned count.
    s.append(static_cast<std::size_t>(scale - fraction), '0');
    return s;
}

int compareUnits(const std::string& a, const std::string& b) {
    // Once padded to equal length, digit text sorts in numeric order.
    const std::size_t n = std::max(a.size(), b.size());
    const std::string x = std::string(n - a.size(), '0') + a;
    const std::string y = std::string(n - b.size(), '0') + b;
    return x.compare(y);
}

}  // namespace

int fractionLength(const Decimal& d) {
    return std::max(0, static_cast<int>(d.digits.size()) - d.exponent);
}

Decimal negated(Decimal d) {
    if (!d.isZero()) d.negative = !d.negative;
    return d;
}

Decimal add(const Decimal& a, const Decimal& b) {
    if (a.isZero()) return b;
    if (b.isZero()) return a;
    const int scale = std::max(fractionLength(a), fractionLength(b));
    std::string x = unitsOf(a, scale), y = unitsOf(b, scale);
    // The extra place takes the last carry: 9.5 + 0.7 is "095" + "007" = "102", and exponent 3 - 1
    // = 2 makes it 10.2.
    const std::size_t n = std::max(x.size(), y.size()) + 1;
    x.insert(0, n - x.size(), '0');
    y.insert(0, n - y.size(), '0');
    Decimal r;
    if (a.negative == b.negative) {
        r.negative = a.negative;
        int carry = 0;
        for (std::size_t i = n; i-- > 0;) {
            const int s = (x[i] - '0') + (y[i] - '0') + carry;
            x[i] = static_cast<char>('0' + s % 10);
            carry = s / 10;
        }
    } else {
        // The larger magnitude keeps its sign; the smaller one is taken from it.
        if (compareUnits(x, y) < 0) {
            std::swap(x, y);
            r.negative = b.negative;
        } else {
            r.negative = a.negative;
        }
        // x is not the smaller one by now, so no borrow is left at the first digit. Equal
        // magnitudes leave only zeros, and normalize then drops the sign.
        int borrow = 0;
        for (std::size_t i = n; i-- > 0;) {
            int s = (x[i] - '0') - (y[i] - '0') - borrow;
            borrow = s < 0;
            if (s < 0) s += 10;
            x[i] = static_cast<char>('0' + s);
        }
    }
    r.digits = x;
    r.exponent = static_cast<int>(n) - scale;
    normalize(r);
    return r;
}

Decimal shifted(Decimal d, int power) {
    // Zero keeps exponent 0, the form normalize gives it.
    if (!d.isZero()) d.exponent += power;
    return d;
}

bool toScaled(Decimal d, int fraction, std::int64_t& out) {
    roundFraction(d, fraction);
    const std::string digits = integerDigits(d) + fractionDigits(d, fraction);
    unsigned long long mag = 0;
    for (char c : digits) {
        // Tested before multiplying, so mag never passes 9223372036854775807. The lowest 64-bit
        // value is therefore refused as well, and out stays untouched on failure.
        if (mag > (9223372036854775807ULL - static_cast<unsigned>(c - '0')) / 10) return false;
        mag = mag * 10 + static_cast<unsigned>(c - '0');
    }
    out = d.negative ? -static_cast<std::int64_t>(mag) : static_cast<std::int64_t>(mag);
    return true;
}

int compare(const Decimal& a, const Decimal& b) {
    if (a.negative != b.negative) return a.negative ? -1 : 1;
    int mag = 0;
    if (a.isZero() || b.isZero()) {
        mag = a.isZero() == b.isZero() ? 0 : a.isZero() ? -1 : 1;
    } else if (a.exponent != b.exponent) {
        // Without leading zeros the greater exponent is the greater magnitude. At equal exponents
        // text order is enough: "5" sorts above "45", as 0.5 is above 0.45.
        mag = a.exponent < b.exponent ? -1 : 1;
    } else {
        const int c = a.digits.compare(b.digits);
        mag = c < 0 ? -1 : c > 0 ? 1 : 0;
    }
    return a.negative ? -mag : mag;
}

Decimal truncated(Decimal d, int fraction) {
    const int keep = d.exponent + fraction;
    if (keep <= 0) return Decimal{};
    if (static_cast<std::size_t>(keep) < d.digits.size()) d.digits.resize(keep);
    normalize(d);
    return d;
}

Decimal floorOf(const Decimal& d) {
    Decimal t = truncated(d);
    // Truncation moves a negative value up, so -1.2 becomes -1 and then -2. Whole numbers have no
    // fraction and stay.
    if (d.negative && fractionLength(d) > 0) t = add(t, Decimal{true, "1", 1});
    return t;
}

Decimal ceilOf(const Decimal& d) {
    Decimal t = truncated(d);
    if (!d.negative && fractionLength(d) > 0) t = add(t, Decimal{false, "1", 1});
    return t;
}

namespace {

// Unsigned whole numbers as digit text without leading zeros ("" is zero).
bool notBelow(const std::string& a, const std::string& b) {
    // The longer text is the larger number only because neither has leading zeros, which
    // subtractInPlace and divisionStep maintain.
    if (a.size() != b.size()) return a.size() > b.size();
    return a.compare(b) >= 0;
}

// Needs a >= b, which divisionStep tests first; otherwise a borrow would be lost at the left end.
void subtractInPlace(std::string& a, const std::string& b) {
    int borrow = 0;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const std::size_t ia = a.size() - 1 - i;
        int s = (a[ia] - '0') - borrow - (i < b.size() ? b[b.size() - 1 - i] - '0' : 0);
        borrow = s < 0;
        if (s < 0) s += 10;
        a[ia] = static_cast<char>('0' + s);
    }
    std::size_t lead = 0;
    while (lead < a.size() && a[lead] == '0') ++lead;
    a.erase(0, lead);
}

// One step of long division: the remainder takes the next digit, gives back the quotient digit.
char divisionStep(std::string& rem, char next, const std::string& divisor) {
    // A zero is not added to an empty remainder, which keeps it free of leading zeros. The
    // remainder was below the divisor before, so at most nine subtractions follow and q stays a
    // digit. An empty divisor would never end the loop; both callers rule out zero first.
    if (!rem.empty() || next != '0') rem += next;
    char q = '0';
    while (notBelow(rem, divisor)) {
        subtractInPlace(rem, divisor);
        ++q;
    }
    return q;
}

}  // namespace

Decimal divide(const Decimal& a, const Decimal& b, int significant) {
    Decimal r;
    // A zero divisor also gives zero, with no error.
    if (a.isZero() || b.isZero()) return r;
    // a/b = (A/B) x 10^((ea - lenA) - (eb - lenB)) for the digit integers A and B.
    const std::string& A = a.digits;
    const std::string& B = b.digits;
    std::string rem, q;
    int used = 0, sig = 0;
    // Makes one digit more than asked for roundDigits to look at, or stops early when the division
    // comes out even. Leading quotient zeros do not count toward sig.
    while (sig <= significant) {
        const bool more = static_cast<std::size_t>(used) < A.size();
        if (!more && rem.empty()) break;
        const char digit = divisionStep(rem, more ? A[used] : '0', B);
        ++used;
        q += digit;
        if (sig > 0 || digit != '0') ++sig;
    }
    r.digits = q;
    // For 1 / 4, three steps give "025" and exponent 3 + 1 - 3 - 1 + 1 = 1, which normalize turns
    // into "25" with exponent 0.
    r.exponent =
        static_cast<int>(q.size()) + a.exponent - used - b.exponent + static_cast<int>(B.size());
    r.negative = a.negative != b.negative;
    normalize(r);
    roundDigits(r, significant);
    return r;
}

Decimal remainder(const Decimal& a, const Decimal& b) {
    if (a.isZero() || b.isZero()) return a;
    const int scale = std::max(fractionLength(a), fractionLength(b));
    std::string x = unitsOf(a, scale), y = unitsOf(b, scale);
    const auto strip = [](std::string& s) {
        std::size_t lead = 0;
        while (lead < s.size() && s[lead] == '0') ++lead;
        s.erase(0, lead);
    };
    strip(x);
    strip(y);
    std::string rem;
    // The quotient digits are dropped and rem is the result in units of 10^-scale. For 7.5 by 2
    // that is 75 by 20, leaving 15, or 1.5; the sign follows a.
    for (char c : x) divisionStep(rem, c, y);
    Decimal r;
    r.digits = rem;
    r.exponent = static_cast<int>(rem.size()) - scale;
    r.negative = a.negative;
    normalize(r);
    return r;
}

std::string plainText(const Decimal& d) {
    if (d.isZero()) return "0";
    const int fraction = fractionLength(d);
    std::string s = integerDigits(d);
    if (fraction > 0) s += "." + fractionDigits(d, fraction);
    return d.negative ? "-" + s : s;
}

bool parseScientific(std::string_view t, Decimal& out, char point) {
    while (!t.empty() && std::isspace(static_cast<unsigned char>(t.front()))) t.remove_prefix(1);
    while (!t.empty() && std::isspace(static_cast<unsigned char>(t.back()))) t.remove_suffix(1);
    const std::size_t e = t.find_first_of("eE");
    const std::string_view mantissa = t.substr(0, e);
    // parseDecimal trims spaces, so the one before the exponent in "1 e5" has to be refused here.
    if (mantissa.empty() || mantissa.back() == ' ' || !parseDecimal(mantissa, out, point))
        return false;
    if (e == std::string_view::npos) return true;
    // out already holds the mantissa from here on, even if the exponent turns out to be malformed.
    std::string_view x = t.substr(e + 1);
    bool negative = false;
    if (!x.empty() && (x.front() == '+' || x.front() == '-')) {
        negative = x.front() == '-';
        x.remove_prefix(1);
    }
    if (x.empty()) return false;
    int power = 0;
    for (char c : x) {
        if (c < '0' || c > '9') return false;
        // Capping at each digit also keeps a long exponent from overflowing the int.
        power = std::min(power * 10 + (c - '0'), 100000);  // far past any value a number holds
    }
    out = shifted(std::move(out), negative ? -power : power);
    return true;
}

}  // namespace zv::detail
