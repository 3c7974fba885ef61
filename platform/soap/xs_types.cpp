/*
 * Checks xsd:dateTime and xsd:decimal text and converts it to and from the native date and
 * currency types. Both holders store only the accepted text, and the conversions work from it each
 * time, so there is no second copy to keep in step. Setters go through XSToNative, which checks
 * before it assigns, so refused text leaves the old value. A holder with nothing assigned has
 * empty text, which neither check accepts.
 */
#include "platform/soap/xs_types.h"

#include <cstdio>
#include <optional>

#include "platform/rtl/exceptions.h"
#include "platform/soap/type_model.h"

namespace zv {

namespace {

struct DateTimeParts {
    bool negativeYear = false;
    long long year = 0;
    int month = 0, day = 0, hour = 0, minute = 0, second = 0;
    int millis = 0;  // fraction truncated to milliseconds
    bool hasZone = false;
    int zoneMinutes = 0;
};

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// Reads exactly `n` digits at `pos`.
bool readDigits(std::string_view s, std::size_t& pos, std::size_t n, int& out) {
    if (pos + n > s.size()) return false;
    int v = 0;
    for (std::size_t i = 0; i < n; ++i) {
        char c = s[pos + i];
        if (!isDigit(c)) return false;
        v = v * 10 + (c - '0');
    }
    // Written only once all `n` digits have passed, so a failure leaves `pos` and `out` untouched.
    pos += n;
    out = v;
    return true;
}

bool expect(std::string_view s, std::size_t& pos, char c) {
    if (pos >= s.size() || s[pos] != c) return false;
    ++pos;
    return true;
}

int daysIn(long long year, int month) {
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month == 2) {
        // The proleptic Gregorian rule; year 0 does not exist, so -1 (1 BC) counts as leap.
        long long y = year;
        bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
        return leap ? 29 : 28;
    }
    return days[month - 1];
}

std::optional<DateTimeParts> parseDateTime(std::string_view s) {
    DateTimeParts p;
    std::size_t pos = 0;
    if (pos < s.size() && s[pos] == '-') {
        p.negativeYear = true;
        ++pos;
    }
    std::size_t yearStart = pos;
    while (pos < s.size() && isDigit(s[pos])) ++pos;
    std::size_t yearLen = pos - yearStart;
    // The limit of nine digits keeps the sum below far from overflow. A year longer than four
    // digits may not start with 0: "2024" and "12024" pass, "02024" fails.
    if (yearLen < 4 || yearLen > 9) return std::nullopt;
    if (yearLen > 4 && s[yearStart] == '0') return std::nullopt;
    for (std::size_t i = yearStart; i < pos; ++i) p.year = p.year * 10 + (s[i] - '0');
    if (p.year == 0) return std::nullopt;
    if (!expect(s, pos, '-') || !readDigits(s, pos, 2, p.month) || !expect(s, pos, '-') ||
        !readDigits(s, pos, 2, p.day) || !expect(s, pos, 'T') || !readDigits(s, pos, 2, p.hour) ||
        !expect(s, pos, ':') || !readDigits(s, pos, 2, p.minute) || !expect(s, pos, ':') ||
        !readDigits(s, pos, 2, p.second))
        return std::nullopt;
    bool fractionNonZero = false;
    if (pos < s.size() && s[pos] == '.') {
        ++pos;
        std::size_t start = pos;
        // Weight of the next fraction digit: ".1259" gives 100 + 20 + 5 = 125, then the scale
        // reaches 0 and the 9 is read but dropped.
        int scale = 100;
        while (pos < s.size() && isDigit(s[pos])) {
            int d = s[pos] - '0';
            // Looks at dropped digits too: 24:00:00.0004 has 0 milliseconds but is still past the
            // end of the day.
            if (d) fractionNonZero = true;
            if (scale) {
                p.millis += d * scale;
                scale /= 10;
            }
            ++pos;
        }
        if (pos == start) return std::nullopt;
    }
    if (pos < s.size()) {
        if (s[pos] == 'Z') {
            ++pos;
            p.hasZone = true;
        } else if (s[pos] == '+' || s[pos] == '-') {
            int sign = s[pos] == '-' ? -1 : 1;
            ++pos;
            int zh = 0, zm = 0;
            if (!readDigits(s, pos, 2, zh) || !expect(s, pos, ':') || !readDigits(s, pos, 2, zm))
                return std::nullopt;
            // Offsets run to 14:00 either way; "-03:30" gives -(3 * 60 + 30) = -210.
            if (zm > 59 || zh > 14 || (zh == 14 && zm != 0)) return std::nullopt;
            p.hasZone = true;
            p.zoneMinutes = sign * (zh * 60 + zm);
        }
    }
    if (pos != s.size()) return std::nullopt;
    long long signedYear = p.negativeYear ? -p.year : p.year;
    // Must come before the day check, since daysIn uses the month as a table index.
    if (p.month < 1 || p.month > 12) return std::nullopt;
    // Years before 1 shift by one, as there is no year 0: -0005 becomes -4, a leap year, so
    // -0005-02-29 passes.
    if (p.day < 1 || p.day > daysIn(signedYear < 0 ? signedYear + 1 : signedYear, p.month))
        return std::nullopt;
    if (p.minute > 59 || p.second > 59) return std::nullopt;
    // 24:00:00 is the end of the day and allowed only exactly so.
    if (p.hour > 24 || (p.hour == 24 && (p.minute || p.second || fractionNonZero)))
        return std::nullopt;
    return p;
}

bool isDecimalText(std::string_view s) {
    std::size_t pos = 0;
    if (pos < s.size() && (s[pos] == '+' || s[pos] == '-')) ++pos;
    // Digits on both sides of the point count together: "5." and ".5" pass, "." and "+" do not.
    std::size_t digits = 0;
    while (pos < s.size() && isDigit(s[pos])) ++pos, ++digits;
    if (pos < s.size() && s[pos] == '.') {
        ++pos;
        while (pos < s.size() && isDigit(s[pos])) ++pos, ++digits;
    }
    return digits > 0 && pos == s.size();
}

}  // namespace

bool isXSDateTime(std::string_view lexical) {
    return parseDateTime(lexical).has_value();
}

bool isXSDecimal(std::string_view lexical) {
    return isDecimalText(lexical);
}

TXSDateTime::TXSDateTime(std::string_view lexical) {
    XSToNative(lexical);
}

TXSDateTime::~TXSDateTime() = default;

void TXSDateTime::XSToNative(std::string_view lexical) {
    if (!parseDateTime(lexical))
        throw EConvertError(quotedExcerpt(lexical) + " não é uma data e hora XML válida");
    lexical_ = std::string(lexical);
}

TDateTime TXSDateTime::AsDateTime() const {
    auto p = parseDateTime(lexical_);
    // Only an empty holder gets here, as any stored text was accepted by this same parser.
    if (!p) throw EConvertError("Data e hora XML vazia");
    if (p->negativeYear || p->year > 9999)
        throw EConvertError("Ano fora do intervalo de datas: " + quotedExcerpt(lexical_));
    // Hour 24 is encoded as hour 0 and moved on a day: 2024-12-31T24:00:00 becomes midnight of
    // 2025-01-01.
    bool endOfDay = p->hour == 24;
    TDateTime t = EncodeDateTime(static_cast<int>(p->year), p->month, p->day,
                                 endOfDay ? 0 : p->hour, p->minute, p->second, p->millis);
    return endOfDay ? IncDay(t, 1) : t;
}

void TXSDateTime::setAsDateTime(TDateTime value) {
    XSToNative(isoDateTime(value, 'T', true));
}

bool TXSDateTime::hasTimeZone() const {
    auto p = parseDateTime(lexical_);
    return p && p->hasZone;
}

// 0 stands for "Z", a zero offset, no zone and an empty holder alike; hasTimeZone tells a zone
// from none.
int TXSDateTime::timeZoneMinutes() const {
    auto p = parseDateTime(lexical_);
    return p ? p->zoneMinutes : 0;
}

TXSDecimal::TXSDecimal(std::string_view lexical) {
    XSToNative(lexical);
}

TXSDecimal::~TXSDecimal() = default;

void TXSDecimal::XSToNative(std::string_view lexical) {
    if (!isDecimalText(lexical))
        throw EConvertError(quotedExcerpt(lexical) + " não é um decimal XML válido");
    lexical_ = std::string(lexical);
}

Currency TXSDecimal::AsCurrency() const {
    if (lexical_.empty()) throw EConvertError("Decimal XML vazio");
    // Currency reads "[-]digits[.digits]": drop a plus sign and complete a bare point.
    std::string text = lexical_;
    // The sign is set aside so that the point can be completed behind it: "-.5" becomes ".5",
    // "0.5", then "-0.5", and "+7." becomes "7". The check on entry guarantees a digit, so the
    // text is never empty after the sign goes.
    bool negative = false;
    if (text[0] == '+' || text[0] == '-') {
        negative = text[0] == '-';
        text.erase(0, 1);
    }
    if (text[0] == '.') text.insert(0, "0");
    if (text.back() == '.') text.pop_back();
    if (negative) text.insert(0, "-");
    try {
        return Currency::parse(text);
    } catch (const EConvertError&) {
        throw EConvertError(quotedExcerpt(lexical_) + " não cabe num valor monetário");
    }
}

void TXSDecimal::setAsCurrency(Currency value) {
    XSToNative(value.toString());
}

}  // namespace zv
