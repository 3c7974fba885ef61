/*
 * Turns dates and numbers into text and back according to TO_CHAR, TO_DATE and TO_NUMBER masks.
 * The date functions walk an upper-cased mask from left to right and handle one token per step,
 * while the number formatter rounds first and then fills its mask from the right. Number
 * separators arrive as an argument, so nothing here keeps state between calls, and the month table
 * is the only data the date functions share. Input that cannot be converted raises ServerError
 * with an ORA text, which guarded() turns into a failed statement.
 */
#include "platform/db/server_internal.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/db/database.h"
#include "platform/rtl/strutils.h"

namespace zv::server_detail {

namespace {

// Calendar order matters, because both date functions convert between index and month number by
// one. Parsing compares exactly three characters of upper-cased text, so entries must stay three
// capitals long.
const char* const monthAbbrev[] = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                                   "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};

}  // namespace

// Tokens are tried in a fixed order, and a longer one must come before its own prefix: MONTH
// before MON, DDD before DD before D, HH24 before HH. Otherwise DDD would print as a day of month
// followed by a weekday digit.
std::string formatDateMask(TDateTime t, const std::string& mask) {
    int y, mo, d, h, mi, s, ms;
    DecodeDate(t, y, mo, d);
    DecodeTime(t, h, mi, s, ms);
    std::string out;
    std::string up = UpperCase(mask);
    auto two = [](int v) {
        char b[8];
        std::snprintf(b, sizeof b, "%02d", v);
        return std::string(b);
    };
    for (std::size_t i = 0; i < up.size();) {
        auto at = [&](const char* tok) { return up.compare(i, std::strlen(tok), tok) == 0; };
        if (up[i] == '"') {
            auto end = up.find('"', i + 1);
            // An unclosed quote runs to the end of the mask; i then lands past the end and the
            // loop stops.
            if (end == std::string::npos) end = up.size();
            // Copied from mask rather than up, so quoted text keeps its case.
            out += mask.substr(i + 1, end - i - 1);
            i = end + 1;
        } else if (at("YYYY")) {
            char b[8];
            std::snprintf(b, sizeof b, "%04d", y);
            out += b;
            i += 4;
        } else if (at("YY") || at("RR")) {
            out += two(y % 100);
            i += 2;
        } else if (at("MONTH")) {
            static const char* const names[] = {"JANUARY",   "FEBRUARY", "MARCH",    "APRIL",
                                                "MAY",       "JUNE",     "JULY",     "AUGUST",
                                                "SEPTEMBER", "OCTOBER",  "NOVEMBER", "DECEMBER"};
            out += names[mo - 1];
            i += 5;
        } else if (at("MON")) {
            out += monthAbbrev[mo - 1];
            i += 3;
        } else if (at("MM")) {
            out += two(mo);
            i += 2;
        } else if (at("MI")) {
            out += two(mi);
            i += 2;
        } else if (at("DDD")) {
            // Day of the year counted from 1: 1 February is 31 days after 1 January and prints as
            // 032.
            TDateTime jan1 = EncodeDate(y, 1, 1);
            char b[8];
            std::snprintf(b, sizeof b, "%03d",
                          static_cast<int>(t.dayNumber() - jan1.dayNumber() + 1));
            out += b;
            i += 3;
        } else if (at("DD")) {
            out += two(d);
            i += 2;
        } else if (at("D")) {
            out += std::to_string(DayOfWeek(t));
            i += 1;
        } else if (at("HH24")) {
            out += two(h);
            i += 4;
        } else if (at("HH12") || at("HH")) {
            // The 12-hour clock has no hour zero: 0 and 12 both print as 12, and 13 prints as 01.
            out += two(h % 12 == 0 ? 12 : h % 12);
            i += at("HH12") ? 4 : 2;
        } else if (at("SS")) {
            out += two(s);
            i += 2;
        } else if (at("FM")) {
            i += 2;
        } else if (std::isalpha(static_cast<unsigned char>(up[i]))) {
            throw ServerError{"ORA-01821: date format not recognized"};
        } else {
            out += mask[i++];
        }
    }
    return out;
}

// Two cursors advance together: i through the mask and p through the text. Fields the mask leaves
// out keep their defaults, so a mask without a day or time gives day 1 at midnight.
TDateTime parseDateMask(const std::string& text, const std::string& mask) {
    std::string up = UpperCase(mask);
    std::string tx = UpperCase(text);
    int y = 0, mo = 1, d = 1, h = 0, mi = 0, s = 0;
    bool pm = false, h12 = false;
    std::size_t p = 0;
    // Reads at most maxDigits digits after optional spaces and stops early at a non-digit. DD/MM
    // therefore accepts "5/3", and YYYYMMDD splits "20240315" into 2024, 03 and 15. Text that runs
    // out before the mask's numeric fields do also ends in ORA-01858.
    auto num = [&](std::size_t maxDigits) {
        while (p < tx.size() && tx[p] == ' ') ++p;
        std::size_t start = p;
        int v = 0;
        while (p < tx.size() && p - start < maxDigits &&
               std::isdigit(static_cast<unsigned char>(tx[p])))
            v = v * 10 + (tx[p++] - '0');
        if (p == start)
            throw ServerError{
                "ORA-01858: a non-numeric character was found where a numeric was expected"};
        return v;
    };
    for (std::size_t i = 0; i < up.size();) {
        auto at = [&](const char* tok) { return up.compare(i, std::strlen(tok), tok) == 0; };
        if (at("YYYY")) {
            y = num(4);
            i += 4;
        } else if (at("RR") || at("YY")) {
            int v = num(2);
            // RR picks the century with a pivot at 50: 49 becomes 2049 and 50 becomes 1950. YY
            // stays in the 2000s.
            y = at("RR") ? (v < 50 ? 2000 + v : 1900 + v) : 2000 + v;
            i += 2;
        } else if (at("MON")) {
            bool found = false;
            for (int m = 0; m < 12 && !found; ++m)
                if (tx.compare(p, 3, monthAbbrev[m]) == 0) {
                    mo = m + 1;
                    p += 3;
                    found = true;
                }
            if (!found) throw ServerError{"ORA-01843: not a valid month"};
            i += 3;
        } else if (at("MM")) {
            mo = num(2);
            i += 2;
        } else if (at("MI")) {
            mi = num(2);
            i += 2;
        } else if (at("DD")) {
            d = num(2);
            i += 2;
        } else if (at("HH24")) {
            h = num(2);
            i += 4;
        } else if (at("HH12") || at("HH")) {
            h = num(2);
            h12 = true;
            i += at("HH12") ? 4 : 2;
        } else if (at("SS")) {
            s = num(2);
            i += 2;
        } else if (at("AM") || at("PM")) {
            pm = tx.compare(p, 2, "PM") == 0;
            p += 2;
            i += 2;
        } else if (at("FM")) {
            i += 2;
        } else {
            // A separator in the mask matches any one punctuation mark or space, and may be absent
            // from the text: YYYY-MM-DD also reads "20240315".
            if (p < tx.size() && !std::isalnum(static_cast<unsigned char>(tx[p]))) ++p;
            ++i;
        }
    }
    while (p < tx.size() && tx[p] == ' ') ++p;
    if (p != tx.size())
        throw ServerError{
            "ORA-01830: date format picture ends before converting entire input string"};
    // Applied after the loop because the AM/PM marker may follow the hour in the mask. 12 AM
    // becomes 0, 12 PM stays 12 and 3 PM becomes 15.
    if (h12) h = (h % 12) + (pm ? 12 : 0);
    TDateTime date, time;
    // The day can be checked only once month and year are known, since the mask may put DD first.
    if (!TryEncodeDate(y, mo, d, date))
        throw ServerError{"ORA-01847: day of month must be between 1 and last day of month"};
    if (!TryEncodeTime(h, mi, s, 0, time))
        throw ServerError{"ORA-01850: hour must be between 0 and 23"};
    return TDateTime::fromMilliseconds(date.milliseconds() + time.milliseconds());
}

NumberSeparators separatorsOf(const ServerSession& session) {
    return session.nlsSet ? NumberSeparators{'.', ','} : NumberSeparators{};
}

std::string formatNumberMask(const detail::Decimal& value, const std::string& mask,
                             NumberSeparators nls) {
    std::string up = UpperCase(mask);
    bool fm = false;
    if (up.rfind("FM", 0) == 0) {
        fm = true;
        up = up.substr(2);
    }
    auto dot = up.find_first_of(".D");
    int decimals = 0;
    if (dot != std::string::npos)
        for (std::size_t i = dot + 1; i < up.size(); ++i)
            if (up[i] == '9' || up[i] == '0') ++decimals;
    std::string intMask = dot == std::string::npos ? up : up.substr(0, dot);
    int intDigits = 0;
    for (char c : intMask)
        if (c == '9' || c == '0') ++intDigits;
    detail::Decimal d = value;
    // Rounding must precede splitting into digits, so that a carry reaches the integer part: 9.999
    // with two decimals becomes 10.00.
    detail::roundFraction(d, decimals);
    std::string ip = detail::integerDigits(d);
    const std::string fp = detail::fractionDigits(d, decimals);
    // A zero integer part is shown only if the integer mask contains a 0: 0.5 gives .50 under
    // 999.99 but 0.50 under 990.00, before padding.
    if (ip == "0") {
        auto firstZero = intMask.find('0');
        if (firstZero == std::string::npos) ip.clear();
    }
    // Too many integer digits fill the field with # instead of cutting the number: 1000 under 999
    // gives "####". The extra character stands for the sign position.
    if (static_cast<int>(ip.size()) > intDigits) return std::string(up.size() + 1, '#');
    // Walk the integer mask from the right, placing digits and group separators.
    std::string out;
    int k = static_cast<int>(ip.size()) - 1;
    for (int i = static_cast<int>(intMask.size()) - 1; i >= 0; --i) {
        char c = intMask[static_cast<std::size_t>(i)];
        if (c == '9' || c == '0') {
            if (k >= 0)
                out.insert(out.begin(), ip[static_cast<std::size_t>(k--)]);
            else if (c == '0')
                out.insert(out.begin(), '0');
            else if (!fm)
                out.insert(out.begin(), ' ');
        } else if (c == ',' || c == 'G') {
            // A separator appears only while digits remain to its left, so 234 under 9G999 has
            // none; a blank holds its place unless FM is set.
            if (k >= 0)
                out.insert(out.begin(), c == 'G' ? nls.group : ',');
            else if (!fm)
                out.insert(out.begin(), ' ');
        }
    }
    if (dot != std::string::npos) out += std::string(1, up[dot] == 'D' ? nls.decimal : '.') + fp;
    // The sign is tested on the rounded value, so -0.004 under 0.00 carries no minus.
    if (d.negative && !d.isZero())
        out.insert(out.begin(), '-');
    else if (!fm)
        out.insert(out.begin(), ' ');
    return out;
}

// The mask only decides which characters are dropped or translated; its digit positions are not
// compared with the text.
detail::Decimal parseNumber(const std::string& text, const std::string& mask,
                            NumberSeparators nls) {
    const std::string up = UpperCase(mask);
    const bool commaGroups = up.find(',') != std::string::npos;
    const bool nlsGroups = up.find('G') != std::string::npos;
    const bool nlsDecimal = up.find('D') != std::string::npos;
    std::string t;
    for (char c : Trim(text)) {
        if (c == ',' && commaGroups) continue;
        // Groups go before the decimal character is translated: with "." and "," as separators,
        // "1.234,56" under 9G999D99 becomes "1234.56".
        if (nlsGroups && c == nls.group) continue;
        t += nlsDecimal && c == nls.decimal ? '.' : c;
    }
    detail::Decimal d;
    if (detail::parseDecimal(t, d, '.')) return d;
    // Exponent forms ("1E3") read through a double, as before.
    char* end = nullptr;
    const double x = t.empty() ? 0 : std::strtod(t.c_str(), &end);
    // strtod also accepts hexadecimal, NAN and INF, whose spellings all contain an x or an n.
    // Checking *end rejects trailing text.
    if (t.empty() || !end || *end != '\0' || t.find_first_of("xXnN") != std::string::npos)
        throw ServerError{"ORA-01722: invalid number"};
    return detail::toDecimal(x, 15);
}

}  // namespace zv::server_detail
