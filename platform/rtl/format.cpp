/*
 * Turns numbers, money, dates and times into text and back, and fills printf-like format strings
 * from variants. Finite numbers are first brought to decimal digits, so masks and the fixed,
 * scientific and general forms all round in base ten; dates go through a mask interpreter that
 * calls itself for the formats held in the settings. The parsers of dates, times, integers and
 * floats return false on bad text, and thin wrappers turn that into an EConvertError or a default.
 * Overloads without a settings argument use the global FormatSettings.
 */
#include "platform/rtl/format.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>
#include <span>
#include <vector>

#include "platform/rtl/decimal.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/format_decimal.h"
#include "platform/rtl/strutils.h"
#include "platform/rtl/utf8.h"

namespace zv {

// Read without a lock on each call that is given no settings, so a change shows from the next
// conversion on.
TFormatSettings FormatSettings;

namespace {

using detail::Decimal;

// The cast matters where char is signed: bytes of accented UTF-8 letters would be negative and
// count as blanks. Tabs and other control characters do count.
bool blank(char c) {
    return static_cast<unsigned char>(c) <= ' ';
}

std::string_view trimView(std::string_view s) {
    while (!s.empty() && blank(s.front())) s.remove_prefix(1);
    while (!s.empty() && blank(s.back())) s.remove_suffix(1);
    return s;
}

std::string pad2(int v) {
    char b[8];
    std::snprintf(b, sizeof b, "%02d", v);
    return b;
}

// pad2 appended to `out`: the fields of a date and a time are 0-99, written without a format.
void appendPad2(std::string& out, int v) {
    // The digit arithmetic below holds for two digits only; anything else goes through the general
    // formatter.
    if (v < 0 || v > 99) {
        out += pad2(v);
        return;
    }
    out += static_cast<char>('0' + v / 10);
    out += static_cast<char>('0' + v % 10);
}

// The quoted literals of a mask ('...' or "..."), read a character at a time.
class QuotedText {
  public:
    // True when `c` is a quote mark or stands inside a literal; its text goes to `literal`.
    bool take(char c, std::string* literal = nullptr) {
        // Only the mark that opened a literal closes it, so an apostrophe inside double quotes is
        // text, and an unclosed literal runs to the end. One object must be shown each character
        // of the mask in order, or it loses track of whether it is inside.
        if (quote_) {
            if (c == quote_)
                quote_ = 0;
            else if (literal)
                *literal += c;
            return true;
        }
        if (c != '"' && c != '\'') return false;
        quote_ = c;
        return true;
    }

  private:
    char quote_ = 0;
};

// ---- Number masks --------------------------------------------------------------------------

// Split at ';' outside quotes.
std::vector<std::string_view> sections(std::string_view mask) {
    // The views point into `mask`. There is at least one section, even for an empty mask, so
    // callers may use the first unchecked; "0;;x" gives three, the middle one empty.
    std::vector<std::string_view> out;
    std::size_t start = 0;
    QuotedText quoted;
    for (std::size_t i = 0; i < mask.size(); ++i) {
        const char c = mask[i];
        if (quoted.take(c)) continue;
        if (c == ';') {
            out.push_back(mask.substr(start, i - start));
            start = i + 1;
        }
    }
    out.push_back(mask.substr(start));
    return out;
}

// What one section asks for, gathered before any digit is written. "#,##0.0#" gives intPlaces 4,
// intMin 1, fracPlaces 2, fracMin 1 and thousands.
struct MaskInfo {
    int intPlaces = 0;   // '0'/'#' before the point
    int intMin = 0;      // places from the first '0' before the point
    int fracPlaces = 0;  // '0'/'#' after the point
    int fracMin = 0;     // up to the last '0' after the point
    bool hasPoint = false;
    bool thousands = false;
    bool scientific = false;
    bool anyPlaceholder = false;
};

// Scientific marker at i: E+ E- e+ e- followed by '0'.
bool exponentAt(std::string_view m, std::size_t i) {
    // The length test comes first, so the three characters can be read at any i. An E without a
    // sign and a zero after it stays ordinary text.
    return i + 2 < m.size() && (m[i] == 'E' || m[i] == 'e') &&
           (m[i + 1] == '+' || m[i + 1] == '-') && m[i + 2] == '0';
}

MaskInfo analyze(std::string_view m) {
    MaskInfo info;
    QuotedText quoted;
    bool firstZeroSeen = false;
    for (std::size_t i = 0; i < m.size(); ++i) {
        const char c = m[i];
        // Zeros after the exponent mark belong to the exponent and must not be counted as places
        // of the number.
        if (quoted.take(c) || info.scientific) continue;
        if (c == '0' || c == '#') {
            info.anyPlaceholder = true;
            if (!info.hasPoint) {
                ++info.intPlaces;
                // From the first '0' on, each integer place is compulsory, even a '#': "0##" asks
                // for three digits, so 5 becomes "005".
                if (c == '0') firstZeroSeen = true;
                if (firstZeroSeen) ++info.intMin;
            } else {
                ++info.fracPlaces;
                if (c == '0') info.fracMin = info.fracPlaces;
            }
        } else if (c == '.') {
            if (!info.hasPoint) info.hasPoint = true;
        } else if (c == ',') {
            info.thousands = true;
        } else if (exponentAt(m, i)) {
            info.scientific = true;
        }
    }
    return info;
}

// Writes one section in two stages: the digits are rounded, trimmed and padded to what analyze
// found, then the mask is walked and its places are replaced by them. The sign comes from
// showMinus alone; d.negative is not looked at.
std::string applyMask(std::string_view m, Decimal d, bool showMinus, const TFormatSettings& fs) {
    const MaskInfo info = analyze(m);
    std::string intDigits;
    std::string fracDigits;
    int exponent = 0;
    if (info.scientific) {
        const int intShown = std::max(info.intPlaces, 1);
        // Rounding comes before the exponent is taken because a carry can raise it: 9.999 under
        // "0.00E+00" becomes 10.0 and must show as "1.00E+01". In the usual case 12345 is 0.12345
        // x 10^5, rounds to 0.123 x 10^5, and with one digit shown the exponent is 5 - 1 = 4:
        // "1.23E+04".
        detail::roundSignificant(d, intShown + info.fracPlaces);
        if (!d.isZero()) exponent = d.exponent - intShown;
        Decimal shifted = d;
        shifted.exponent = d.isZero() ? 0 : intShown;
        intDigits = detail::integerDigits(shifted);
        fracDigits = detail::fractionDigits(shifted, info.fracPlaces);
    } else {
        // Rounded as a whole before it is split, so a carry reaches the integer part: 9.995 under
        // "0.00" gives "10.00".
        detail::roundFraction(d, info.fracPlaces);
        intDigits = detail::integerDigits(d);
        fracDigits = detail::fractionDigits(d, info.fracPlaces);
    }
    // The lone zero is dropped, and only the compulsory places below bring zeros back: 0.5 is
    // ".50" under "#.00" but "0.50" under "0.00".
    if (intDigits == "0") intDigits.clear();
    // Zeros beyond the last compulsory place are optional: 1.5 under "0.0#" stays "1.5".
    while (static_cast<int>(fracDigits.size()) > info.fracMin && fracDigits.back() == '0')
        fracDigits.pop_back();
    if (static_cast<int>(intDigits.size()) < info.intMin)
        intDigits.insert(0, info.intMin - intDigits.size(), '0');

    std::string out;
    if (showMinus) out += '-';

    const int total = static_cast<int>(intDigits.size());
    const int places = info.intPlaces;
    int placeIndex = 0;
    int fracIndex = 0;
    bool inFraction = false;
    QuotedText quoted;
    // A separator follows a digit when the count of digits to its right is a multiple of three.
    // The lower end is raised to 0, so a range that lies wholly before the first digit writes
    // nothing.
    auto emitInt = [&](int from, int to) {  // digits [from, to]
        for (int k = std::max(from, 0); k <= to; ++k) {
            out += intDigits[k];
            const int right = total - k - 1;
            if (info.thousands && right > 0 && right % 3 == 0) out += fs.ThousandSeparator;
        }
    };
    for (std::size_t i = 0; i < m.size(); ++i) {
        const char c = m[i];
        if (quoted.take(c, &out)) continue;
        if ((c == '0' || c == '#') && !inFraction) {
            // The places take the last digits, one each; the first place also takes any excess.
            const int last = total - places + placeIndex;
            // 1234567 under "#,##0" has total 7 and places 4: the first place writes digits 0 to
            // 3, "1,234,", and the next three write 5, 6 and 7. For a single digit, `last` runs
            // from -3 to 0, so only the final place writes.
            emitInt(placeIndex == 0 ? 0 : last, last);
            ++placeIndex;
        } else if ((c == '0' || c == '#') && inFraction) {
            // fracDigits was trimmed above, so optional places past its end leave nothing behind.
            if (fracIndex < static_cast<int>(fracDigits.size())) out += fracDigits[fracIndex];
            ++fracIndex;
        } else if (c == '.' && !inFraction) {
            // With no place before the point the integer digits have nowhere else to go: 12.5
            // under ".00" gives "12.50".
            if (places == 0) emitInt(0, total - 1);
            inFraction = true;
            // The separator is left out when no fraction digit remains, so 3 under "0.##" is "3"
            // and not "3" with a dangling point.
            if (!fracDigits.empty()) out += fs.DecimalSeparator;
        } else if (c == '.' || c == ',') {
            // Further points and the grouping marks only steer the layout.
        } else if (exponentAt(m, i)) {
            if (places == 0 && !inFraction) emitInt(0, total - 1);
            out += c;
            // "E+" writes the sign of any exponent, "E-" only a minus. The zeros after it, up to
            // four, set the least number of exponent digits.
            const bool alwaysSign = m[i + 1] == '+';
            std::size_t j = i + 2;
            int zeros = 0;
            while (j < m.size() && m[j] == '0' && zeros < 4) ++j, ++zeros;
            if (exponent < 0)
                out += '-';
            else if (alwaysSign)
                out += '+';
            std::string e = std::to_string(exponent < 0 ? -exponent : exponent);
            if (static_cast<int>(e.size()) < zeros) e.insert(0, zeros - e.size(), '0');
            out += e;
            i = j - 1;
            // Digit places after the exponent are literal text.
            for (std::size_t k = j; k < m.size(); ++k)
                if (!quoted.take(m[k], &out)) out += m[k];
            return out;
        } else {
            // Other characters stand for themselves, so a section without a place, a point or an
            // exponent mark shows as plain words whatever the value.
            out += c;
        }
    }
    return out;
}

std::string formatDecimal(std::string_view mask, Decimal value, const TFormatSettings& fs,
                          double general) {
    // `general` is read for an empty mask only, so a caller that has already dealt with that mask
    // may pass any number.
    if (mask.empty()) return FloatToStr(general, fs);
    const auto secs = sections(mask);
    // An empty section counts as absent, and the first one then stands in for it.
    auto nonEmpty = [&](std::size_t i) { return i < secs.size() && !secs[i].empty(); };
    const bool negative = value.negative;
    // The zero section applies to a value that rounds to zero under the first section.
    Decimal probe = value;
    // Rounds a copy the way the first section would, to see whether anything is left. Under
    // "0.00;(0.00);-" the value -0.004 rounds to zero and shows as "-", the third section; without
    // that section it shows as "0.00", with no minus.
    const MaskInfo first = analyze(secs[0]);
    if (first.scientific)
        detail::roundSignificant(probe, std::max(first.intPlaces, 1) + first.fracPlaces);
    else
        detail::roundFraction(probe, first.fracPlaces);
    if (probe.isZero()) {
        value = Decimal{};
        return applyMask(nonEmpty(2) ? secs[2] : secs[0], value, false, fs);
    }
    if (negative) {
        // The negative section carries its own marks, so no minus is added: -5 under "0;(0)" gives
        // "(5)". Without such a section the first is used with a minus in front, giving "-5".
        value.negative = false;
        if (nonEmpty(1)) return applyMask(secs[1], value, false, fs);
        return applyMask(secs[0], value, true, fs);
    }
    return applyMask(secs[0], value, false, fs);
}

// ---- Dates ---------------------------------------------------------------------------------

bool startsWithCI(std::string_view s, std::size_t i, std::string_view word) {
    // Words that would run past the end are refused first, so callers can try any position.
    if (i + word.size() > s.size()) return false;
    for (std::size_t k = 0; k < word.size(); ++k)
        if (UpCase(s[i + k]) != UpCase(word[k])) return false;
    return true;
}

// The whole mask is searched ahead of formatting, because the hour is usually written before the
// mark that decides between the 12 and 24 hour clock. Quoted text does not count.
bool hasAmPm(std::string_view mask) {
    QuotedText quoted;
    for (std::size_t i = 0; i < mask.size(); ++i) {
        if (quoted.take(mask[i])) continue;
        if (startsWithCI(mask, i, "am/pm") || startsWithCI(mask, i, "a/p") ||
            startsWithCI(mask, i, "ampm"))
            return true;
    }
    return false;
}

// Appends `t` to `out` token by token. Some tokens stand for a format held in the settings, which
// is itself a mask and is written by a nested call. That format could name itself, so `depth` ends
// the recursion: from depth 2 on such tokens write nothing. A nested mask decides on its own
// clock, and its `previous` starts afresh.
void formatDateInto(std::string& out, std::string_view mask, TDateTime t, const TFormatSettings& fs,
                    int depth) {
    int year, month, day, hour, minute, sec, msec;
    DecodeDate(t, year, month, day);
    DecodeTime(t, hour, minute, sec, msec);
    const bool twelve = hasAmPm(mask);
    char previous = 0;  // last date/time token, so that "m" after "h" means minutes
    QuotedText quoted;
    for (std::size_t i = 0; i < mask.size();) {
        const char c = mask[i];
        if (quoted.take(c, &out)) {
            ++i;
            continue;
        }
        const char u = UpCase(c);
        // A run of one letter in either case is a token. The cases cut `run` down to what they
        // used, and the rest is read again: "hhh" acts as "hh" followed by "h".
        std::size_t run = 1;
        while (i + run < mask.size() && UpCase(mask[i + run]) == u) ++run;
        switch (u) {
            case 'D':
                // One or two letters give the day number, three and four its name, five the short
                // date format and six or more the long one. DayOfWeek counts from 1 and the name
                // tables from 0, hence the subtraction.
                if (run == 1)
                    out += std::to_string(day);
                else if (run == 2)
                    appendPad2(out, day);
                else if (run == 3)
                    out += fs.ShortDayNames[DayOfWeek(t) - 1];
                else if (run == 4)
                    out += fs.LongDayNames[DayOfWeek(t) - 1];
                else if (run == 5 && depth < 2)
                    formatDateInto(out, fs.ShortDateFormat, t, fs, depth + 1);
                else if (depth < 2)
                    formatDateInto(out, fs.LongDateFormat, t, fs, depth + 1);
                if (run > 6) run = 6;
                previous = 'D';
                break;
            case 'M':
                // Separators and quoted text leave `previous` alone, so in "hh:mm" the m still
                // follows an H and writes minutes. In "mm:ss" it has no hour before it and writes
                // the month; "nn" means minutes anywhere.
                if (previous == 'H' && run <= 2) {
                    if (run == 1)
                        out += std::to_string(minute);
                    else
                        appendPad2(out, minute);
                } else if (run == 1) {
                    out += std::to_string(month);
                } else if (run == 2) {
                    appendPad2(out, month);
                } else if (run == 3) {
                    out += fs.ShortMonthNames[month - 1];
                } else {
                    out += fs.LongMonthNames[month - 1];
                    run = 4;
                }
                previous = 'M';
                break;
            case 'Y':
                if (run <= 2) {
                    appendPad2(out, year % 100);
                } else {
                    // Written as two halves, 2024 as "20" and "24"; years outside four digits need
                    // the general formatter.
                    if (year >= 0 && year <= 9999) {
                        appendPad2(out, year / 100);
                        appendPad2(out, year % 100);
                    } else {
                        char b[8];
                        std::snprintf(b, sizeof b, "%04d", year);
                        out += b;
                    }
                }
                previous = 'Y';
                break;
            case 'H': {
                int h = hour;
                // Hours 0 and 12 both show as 12, and 13 shows as 1.
                if (twelve) {
                    h = hour % 12;
                    if (h == 0) h = 12;
                }
                if (run == 1)
                    out += std::to_string(h);
                else
                    appendPad2(out, h);
                if (run > 2) run = 2;
                previous = 'H';
                break;
            }
            case 'N':
                if (run == 1)
                    out += std::to_string(minute);
                else
                    appendPad2(out, minute);
                if (run > 2) run = 2;
                previous = 'N';
                break;
            case 'S':
                if (run == 1)
                    out += std::to_string(sec);
                else
                    appendPad2(out, sec);
                if (run > 2) run = 2;
                previous = 'S';
                break;
            case 'Z': {
                if (run >= 3) {
                    char b[8];
                    std::snprintf(b, sizeof b, "%03d", msec);
                    out += b;
                    run = 3;
                } else {
                    out += std::to_string(msec);
                    run = 1;
                }
                previous = 'Z';
                break;
            }
            case 'T':
                if (depth < 2)
                    formatDateInto(out, run == 1 ? fs.ShortTimeFormat : fs.LongTimeFormat, t, fs,
                                   depth + 1);
                if (run > 2) run = 2;
                previous = 'T';
                break;
            case 'C':
                if (depth < 2) {
                    formatDateInto(out, fs.ShortDateFormat, t, fs, depth + 1);
                    // Exactly midnight is taken as a date without a time, so "c" writes the date
                    // alone.
                    if (t.msOfDay() != 0) {
                        out += ' ';
                        formatDateInto(out, fs.LongTimeFormat, t, fs, depth + 1);
                    }
                }
                run = 1;
                previous = 'C';
                break;
            case 'A':
                // All the marks go by the 24 hour value, not the reduced one. The two with a slash
                // take their case from their first letter in the mask, while "ampm" writes the
                // strings of the settings. An "a" that begins none of them is plain text.
                if (startsWithCI(mask, i, "am/pm")) {
                    const std::string_view src = mask.substr(i, 5);
                    const bool lowerCase = src[0] == 'a';
                    std::string v = hour < 12 ? "AM" : "PM";
                    if (lowerCase) v = LowerCase(v);
                    out += v;
                    run = 5;
                } else if (startsWithCI(mask, i, "a/p")) {
                    const char v = hour < 12 ? 'a' : 'p';
                    out += mask[i] == 'a' ? v : UpCase(v);
                    run = 3;
                } else if (startsWithCI(mask, i, "ampm")) {
                    out += hour < 12 ? fs.TimeAMString : fs.TimePMString;
                    run = 4;
                } else {
                    out += c;
                    run = 1;
                }
                break;
            case '/':
                // A bare '/' or ':' stands for the separator of the settings; to get the character
                // itself the mask must quote it.
                out += fs.DateSeparator;
                run = 1;
                break;
            case ':':
                out += fs.TimeSeparator;
                run = 1;
                break;
            default:
                // One byte at a time, which also carries multi-byte UTF-8 letters through
                // unchanged.
                out += c;
                run = 1;
                break;
        }
        i += run;
    }
}

// Whole decimal integer from the text (after trimming); false on anything else or overflow.
bool parseInt64(std::string_view s, std::int64_t& out) {
    s = trimView(s);
    if (s.empty()) return false;
    bool negative = false;
    if (s[0] == '+' || s[0] == '-') {
        negative = s[0] == '-';
        s.remove_prefix(1);
    }
    if (s.empty()) return false;
    unsigned long long mag = 0;
    for (char c : s) {
        if (c < '0' || c > '9') return false;
        // Asked before multiplying: mag * 10 + digit fits exactly when mag is not above (max -
        // digit) / 10. Testing afterwards would see a value that had already wrapped.
        if (mag > (std::numeric_limits<unsigned long long>::max() - (c - '0')) / 10) return false;
        mag = mag * 10 + static_cast<unsigned>(c - '0');
    }
    // The negative side reaches one further, so "-9223372036854775808" is accepted and the same
    // digits without the sign are not.
    const unsigned long long limit =
        negative ? 1ULL + static_cast<unsigned long long>(std::numeric_limits<std::int64_t>::max())
                 : static_cast<unsigned long long>(std::numeric_limits<std::int64_t>::max());
    if (mag > limit) return false;
    // Negated while unsigned, because the magnitude of the lowest value does not fit in int64.
    // `out` is written on success only.
    out = negative ? static_cast<std::int64_t>(0ULL - mag) : static_cast<std::int64_t>(mag);
    return true;
}

// Up to `maxParts` unsigned numbers separated by `sep`; blanks around the whole are ignored.
bool splitNumbers(std::string_view s, char sep, std::vector<int>& parts, std::size_t maxParts,
                  std::vector<int>* widths = nullptr) {
    // Expects trimmed text, since a blank is not a digit and fails it. `widths` is appended to,
    // not cleared, so callers hand in an empty one.
    parts.clear();
    if (s.empty()) return false;
    std::size_t i = 0;
    while (true) {
        std::size_t start = i;
        long v = 0;
        while (i < s.size() && s[i] >= '0' && s[i] <= '9') {
            v = v * 10 + (s[i] - '0');
            // The cap keeps long digit runs from overflowing and each part within int.
            if (v > 100000) return false;
            ++i;
        }
        // A field without digits is refused, which covers a doubled separator as well as one at
        // the very end, as in "1/2/".
        if (i == start) return false;
        parts.push_back(static_cast<int>(v));
        if (widths) widths->push_back(static_cast<int>(i - start));
        if (i == s.size()) break;
        if (s[i] != sep || parts.size() == maxParts) return false;
        ++i;
    }
    return true;
}

int expandYear(int year, int width, const TFormatSettings& fs) {
    // The width is the count of digits typed, not the size of the number: "24" is given a century,
    // "0024" stays the year 24. A window of zero or less turns the expansion off.
    if (width > 2 || fs.TwoDigitYearCenturyWindow <= 0) return year;
    const int current = YearOf(Now());
    // With 2024 as the current year and a window of 50 the threshold is 1974: 74 becomes 1974,
    // while 73 would be 1973, falls below it and becomes 2073.
    int threshold = current - fs.TwoDigitYearCenturyWindow;
    int result = (threshold / 100) * 100 + year;
    if (result < threshold) result += 100;
    return result;
}

bool parseDate(std::string_view s, TDateTime& result, const TFormatSettings& fs) {
    s = trimView(s);
    std::vector<int> parts;
    std::vector<int> widths;
    if (!splitNumbers(s, fs.DateSeparator, parts, 3, &widths) || parts.size() < 2) return false;
    // The order of day, month and year as ShortDateFormat writes them.
    std::string order;
    // The first appearance of each letter fixes its rank, so "yyyy-mm-dd" gives "YMD". A format
    // that lacks one of the three is read as day, month, year.
    for (char c : fs.ShortDateFormat) {
        const char u = UpCase(c);
        if ((u == 'D' || u == 'M' || u == 'Y') && order.find(u) == std::string::npos) order += u;
    }
    if (order.size() != 3) order = "DMY";
    int y = YearOf(Now()), m = 0, d = 0, yWidth = 4;
    if (parts.size() == 2) {
        // Two numbers are a day and a month of the current year. Taking the Y out keeps their
        // relative order: "DMY" leaves "DM", "YMD" leaves "MD". The Y is there to erase because
        // `order` holds all three letters by now.
        order.erase(order.find('Y'), 1);
        for (std::size_t k = 0; k < 2; ++k) (order[k] == 'D' ? d : m) = parts[k];
    } else {
        for (std::size_t k = 0; k < 3; ++k) {
            if (order[k] == 'D') d = parts[k];
            if (order[k] == 'M') m = parts[k];
            if (order[k] == 'Y') y = parts[k], yWidth = widths[k];
        }
        y = expandYear(y, yWidth, fs);
    }
    return TryEncodeDate(y, m, d, result);
}

bool parseTime(std::string_view s, TDateTime& result, const TFormatSettings& fs) {
    // Works inwards from the end: the AM or PM mark is cut off first, then the milliseconds, and
    // what is left is split into hours, minutes and seconds.
    s = trimView(s);
    bool pm = false;
    bool am = false;
    if (s.size() > 2 &&
        (startsWithCI(s, s.size() - 2, "AM") || startsWithCI(s, s.size() - 2, "PM"))) {
        pm = UpCase(s[s.size() - 2]) == 'P';
        am = !pm;
        s = trimView(s.substr(0, s.size() - 2));
    }
    int msec = 0;
    const std::size_t dot = s.find_first_of(".,");
    if (dot != std::string_view::npos) {
        std::string_view ms = s.substr(dot + 1);
        if (ms.empty() || ms.size() > 3) return false;
        int v = 0;
        for (char c : ms) {
            if (c < '0' || c > '9') return false;
            v = v * 10 + (c - '0');
        }
        // The digits are a decimal fraction of a second, so they are filled up on the right: ".5"
        // is 500 ms and ".25" is 250 ms.
        for (std::size_t k = ms.size(); k < 3; ++k) v *= 10;
        msec = v;
        s = s.substr(0, dot);
    }
    std::vector<int> parts;
    // Hours and minutes are required; missing seconds count as zero.
    if (!splitNumbers(s, fs.TimeSeparator, parts, 3) || parts.size() < 2) return false;
    int h = parts[0];
    if (am || pm) {
        if (h < 1 || h > 12) return false;
        // The remainder turns 12 into 0 before the half day is added: 12 AM is 0, 12 PM is 12 and
        // 3 PM is 15.
        h = h % 12 + (pm ? 12 : 0);
    }
    return TryEncodeTime(h, parts[1], parts.size() > 2 ? parts[2] : 0, msec, result);
}

[[noreturn]] void convertError(std::string_view s, const char* what) {
    // Quotes the text as the caller gave it, blanks included. It does not return, so callers need
    // no value after it.
    throw EConvertError("'" + std::string(s) + "' não é " + what);
}

// What `parse(s, value, args...)` reads; the EConvertError naming `what` when it reads nothing.
template <class T, class Parse, class... Args>
T parsedOrThrow(std::string_view s, const char* what, Parse parse, const Args&... args) {
    T v{};
    if (!parse(s, v, args...)) convertError(s, what);
    return v;
}

// What `parse(s, value, args...)` reads, or `def` when it reads nothing.
template <class T, class Parse, class... Args>
T parsedOr(std::string_view s, T def, Parse parse, const Args&... args) {
    // Read into a local, so anything a failed parse may have left there cannot replace `def`.
    T v{};
    return parse(s, v, args...) ? v : def;
}

// TryStrToFloat is overloaded, so it cannot be handed over by name.
bool tryFloat(std::string_view s, double& v, const TFormatSettings& fs) {
    return TryStrToFloat(s, v, fs);
}

// ---- Format ------------------------------------------------------------------------------

std::string fixedText(const Decimal& value, int decimals, bool thousands,
                      const TFormatSettings& fs) {
    // Works on digits, not on the binary value: 1.005 arrives as 1005 with the point after the 1
    // and gives "1.01" with two decimals, although the double lies slightly below 1.005.
    Decimal d = value;
    detail::roundFraction(d, decimals);
    const std::string intPart = detail::integerDigits(d);
    std::string out;
    // Decided after rounding, so -0.004 with two decimals is "0.00" without a sign.
    if (d.negative && !d.isZero()) out += '-';
    for (std::size_t k = 0; k < intPart.size(); ++k) {
        out += intPart[k];
        const std::size_t right = intPart.size() - k - 1;
        if (thousands && right > 0 && right % 3 == 0) out += fs.ThousandSeparator;
    }
    if (decimals > 0) {
        out += fs.DecimalSeparator;
        out += detail::fractionDigits(d, decimals);
    }
    return out;
}

std::string scientificText(const Decimal& value, int precision, int minExpDigits, bool trimZeros,
                           const TFormatSettings& fs) {
    Decimal d = value;
    // `precision` counts significant digits, not decimals, and at least one has to be there to
    // stand before the separator.
    if (precision < 1) precision = 1;
    detail::roundSignificant(d, precision);
    std::string out;
    if (d.negative && !d.isZero()) out += '-';
    std::string digits = d.digits.empty() ? "0" : d.digits;
    // The digits come without trailing zeros, so they are padded to the full precision unless the
    // caller wants the short form.
    if (!trimZeros) digits.append(precision - std::min<std::size_t>(digits.size(), precision), '0');
    out += digits[0];
    if (digits.size() > 1) {
        out += fs.DecimalSeparator;
        out += digits.substr(1);
    }
    // The decimal's exponent belongs to the form 0.ddd, and the text shows d.ddd, one power lower:
    // 1234 is 0.1234 x 10^4 and is written with E+ and 3.
    const int exp10 = d.isZero() ? 0 : d.exponent - 1;
    out += 'E';
    out += exp10 < 0 ? '-' : '+';
    std::string e = std::to_string(exp10 < 0 ? -exp10 : exp10);
    if (static_cast<int>(e.size()) < minExpDigits) e.insert(0, minExpDigits - e.size(), '0');
    out += e;
    return out;
}

std::string generalText(const Decimal& value, int precision, const TFormatSettings& fs) {
    Decimal d = value;
    // A precision outside 1 to 20 falls back to 15.
    if (precision < 1 || precision > 20) precision = 15;
    detail::roundSignificant(d, precision);
    if (d.isZero()) return "0";
    // Plain form is kept while the integer part fits the precision and the value is not too small:
    // 0.0001 has exponent -3 and stays plain, 0.00001 has -4 and becomes "1E-5". The test follows
    // the rounding, which may have raised the exponent.
    if (d.exponent > precision || d.exponent < -3) {
        std::string s = scientificText(d, precision, 0, true, fs);
        // The general form writes "1E20" and "1E-5", without a plus sign.
        const std::size_t plus = s.find("E+");
        if (plus != std::string::npos) s.erase(plus + 1, 1);
        return s;
    }
    // Just the decimals the digits need: 1234.5 has five digits and exponent 4, so one; 1200 is
    // held as "12" with exponent 4, and the -2 is raised to 0.
    const int decimals = std::max(0, static_cast<int>(d.digits.size()) - d.exponent);
    return fixedText(d, decimals, false, fs);
}

Decimal decimalOf(const Variant& v) {
    // Currency is read from its raw count of ten-thousandths and ordinals from int64, both
    // exactly. What remains goes through a double and is rounded to 15 digits, so the two exact
    // kinds have to be tested first.
    if (v.type() == varCurrency) return detail::toDecimal(v.AsCurrency().raw(), 4);
    if (VarIsOrdinal(v)) return detail::toDecimal(v.AsInt64(), 0);
    return detail::toDecimal(v.AsFloat());
}

// The placements CurrencyFormat and NegCurrFormat number, '$' for the symbol and 'n' for the
// number; a number out of range takes the default one.
constexpr std::string_view kCurrencyPlacements[] = {"$n", "n$", "$ n", "n $"};
constexpr std::string_view kNegCurrencyPlacements[] = {
    "($n)", "-$n",  "$-n",  "$n-",  "(n$)", "-n$",  "n-$",   "n$-",
    "-n $", "-$ n", "n $-", "$ n-", "$ -n", "n- $", "($ n)", "(n $)"};

std::string_view placement(std::span<const std::string_view> table, int format, int fallback) {
    // The format number comes from the settings and is checked here; `fallback` is not, and must
    // be a valid index of the table.
    return format >= 0 && static_cast<std::size_t>(format) < table.size() ? table[format]
                                                                          : table[fallback];
}

std::string currencyText(const Decimal& value, int decimals, const TFormatSettings& fs) {
    // The amount is written without its sign, because the chosen placement supplies the minus or
    // the parentheses.
    Decimal mag = value;
    mag.negative = false;
    const std::string n = fixedText(mag, decimals, true, fs);
    // The sign is judged on the rounded value: -0.001 with two decimals takes the positive
    // placement.
    Decimal rounded = value;
    detail::roundFraction(rounded, decimals);
    const std::string_view shape = rounded.negative && !rounded.isZero()
                                       ? placement(kNegCurrencyPlacements, fs.NegCurrFormat, 9)
                                       : placement(kCurrencyPlacements, fs.CurrencyFormat, 2);
    std::string out;
    // Only the pattern is scanned, so a currency symbol that itself contains an 'n' or a '$' is
    // copied untouched.
    for (char p : shape) {
        if (p == '$')
            out += fs.CurrencyString;
        else if (p == 'n')
            out += n;
        else
            out += p;
    }
    return out;
}

}  // namespace

std::string FormatFloat(std::string_view mask, double value) {
    return FormatFloat(mask, value, FormatSettings);
}

std::string FormatFloat(std::string_view mask, double value, const TFormatSettings& fs) {
    // These values have no digits to lay out, so the mask is ignored.
    if (!std::isfinite(value)) return std::isnan(value) ? "NAN" : (value > 0 ? "INF" : "-INF");
    return formatDecimal(mask, detail::toDecimal(value), fs, value);
}

std::string FormatCurr(std::string_view mask, Currency value) {
    return FormatCurr(mask, value, FormatSettings);
}

std::string FormatCurr(std::string_view mask, Currency value, const TFormatSettings& fs) {
    // Taken here to keep all digits of the amount; the shared routine would answer an empty mask
    // from the double.
    if (mask.empty()) return CurrToStr(value, fs);
    return formatDecimal(mask, detail::toDecimal(value.raw(), 4), fs, value.toDouble());
}

std::string FormatThousands(std::int64_t value) {
    return FormatThousands(value, FormatSettings);
}

std::string FormatThousands(std::int64_t value, const TFormatSettings& fs) {
    // Unsigned, so the most negative value has a magnitude too.
    std::uint64_t magnitude =
        value < 0 ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
    std::string out;
    int digits = 0;
    // Builds the text backwards and turns it round at the end: 1234 collects 4, 3, 2, a separator
    // and 1. The loop runs once even for zero, which gives "0", and the minus is added last to
    // come out first.
    do {
        if (digits > 0 && digits % 3 == 0) out += fs.ThousandSeparator;
        out += static_cast<char>('0' + magnitude % 10);
        magnitude /= 10;
        ++digits;
    } while (magnitude > 0);
    if (value < 0) out += '-';
    return std::string(out.rbegin(), out.rend());
}

std::string FormatDecimal(std::string_view mask, const detail::Decimal& value) {
    return FormatDecimal(mask, value, FormatSettings);
}

std::string FormatDecimal(std::string_view mask, const detail::Decimal& value,
                          const TFormatSettings& fs) {
    if (mask.empty()) return generalText(value, 15, fs);
    return formatDecimal(mask, value, fs, 0);
}

std::string FormatDateTime(std::string_view mask, TDateTime t) {
    return FormatDateTime(mask, t, FormatSettings);
}

std::string FormatDateTime(std::string_view mask, TDateTime t, const TFormatSettings& fs) {
    std::string out;
    // An empty mask means "c", the short date followed by the long time unless that is midnight.
    formatDateInto(out, mask.empty() ? std::string_view("c") : mask, t, fs, 0);
    return out;
}

std::string DateToStr(TDateTime t) {
    return DateToStr(t, FormatSettings);
}
std::string DateToStr(TDateTime t, const TFormatSettings& fs) {
    // Five d's stand for ShortDateFormat, as "tt" in TimeToStr stands for LongTimeFormat, so these
    // functions follow the settings.
    return FormatDateTime("ddddd", t, fs);
}
std::string TimeToStr(TDateTime t) {
    return FormatDateTime("tt", t);
}
std::string DateTimeToStr(TDateTime t) {
    return FormatDateTime("c", t);
}

TDateTime StrToDate(std::string_view s) {
    return StrToDate(s, FormatSettings);
}

TDateTime StrToDate(std::string_view s, const TFormatSettings& fs) {
    return parsedOrThrow<TDateTime>(s, "uma data válida", parseDate, fs);
}

bool TryStrToDate(std::string_view s, TDateTime& result) {
    return parseDate(s, result, FormatSettings);
}

bool TryStrToDate(std::string_view s, TDateTime& result, const TFormatSettings& fs) {
    return parseDate(s, result, fs);
}

TDateTime StrToDateDef(std::string_view s, TDateTime def) {
    return parsedOr(s, def, parseDate, FormatSettings);
}

TDateTime StrToTime(std::string_view s) {
    return parsedOrThrow<TDateTime>(s, "uma hora válida", parseTime, FormatSettings);
}

bool TryStrToTime(std::string_view s, TDateTime& result) {
    return parseTime(s, result, FormatSettings);
}

bool TryStrToDateTime(std::string_view s, TDateTime& result) {
    const std::string_view t = trimView(s);
    const std::size_t space = t.find(' ');
    // A date alone is accepted, a time alone is not. Splitting at the first blank leaves a later
    // one, as in "10:30 PM", to parseTime.
    if (space == std::string_view::npos) return parseDate(t, result, FormatSettings);
    TDateTime date, time;
    if (!parseDate(t.substr(0, space), date, FormatSettings) ||
        !parseTime(t.substr(space + 1), time, FormatSettings))
        return false;
    // Both parts are added as whole milliseconds, so no fraction of a day is rounded. `result` is
    // not touched if either part fails.
    result = TDateTime::fromMilliseconds(date.milliseconds() + time.milliseconds());
    return true;
}

TDateTime StrToDateTime(std::string_view s) {
    return parsedOrThrow<TDateTime>(s, "uma data e hora válida", TryStrToDateTime);
}

std::string IntToStr(std::int64_t v) {
    return std::to_string(v);
}

std::string IntToHex(std::uint64_t v, int digits) {
    char b[32];
    // `digits` is a least width: longer values are not cut. The clamp to 16, the most a 64-bit
    // value needs, keeps the text within the buffer.
    std::snprintf(b, sizeof b, "%0*llX", std::clamp(digits, 0, 16),
                  static_cast<unsigned long long>(v));
    return b;
}

int StrToInt(std::string_view s) {
    return parsedOrThrow<int>(s, "um valor inteiro válido", TryStrToInt);
}

std::int64_t StrToInt64(std::string_view s) {
    return parsedOrThrow<std::int64_t>(s, "um valor inteiro válido", parseInt64);
}

int StrToIntDef(std::string_view s, int def) {
    return parsedOr(s, def, TryStrToInt);
}

std::int64_t StrToInt64Def(std::string_view s, std::int64_t def) {
    return parsedOr(s, def, parseInt64);
}

bool TryStrToInt(std::string_view s, int& result) {
    std::int64_t v;
    // The parse is tested first, so `v` is not read when it was left unset. Numbers that fit int64
    // but not int are refused, not cut.
    if (!parseInt64(s, v) || v < std::numeric_limits<int>::min() ||
        v > std::numeric_limits<int>::max())
        return false;
    result = static_cast<int>(v);
    return true;
}

bool TryStrToInt64(std::string_view s, std::int64_t& result) {
    return parseInt64(s, result);
}

double StrToFloat(std::string_view s) {
    return StrToFloat(s, FormatSettings);
}

double StrToFloat(std::string_view s, const TFormatSettings& fs) {
    return parsedOrThrow<double>(s, "um valor de ponto flutuante válido", tryFloat, fs);
}

double StrToFloatDef(std::string_view s, double def) {
    return parsedOr(s, def, tryFloat, FormatSettings);
}

bool TryStrToFloat(std::string_view s, double& result) {
    return TryStrToFloat(s, result, FormatSettings);
}

bool TryStrToFloat(std::string_view s, double& result, const TFormatSettings& fs) {
    s = trimView(s);
    // Rewrite into the C form: sign, digits, '.', digits, exponent.
    std::string c;
    std::size_t i = 0;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) {
        // A plus is skipped and not copied, because std::from_chars does not accept one in front
        // of a number.
        if (s[i] == '-') c += '-';
        ++i;
    }
    int digits = 0;
    for (; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i, ++digits) c += s[i];
    // Only the separator of the settings is a decimal point. With ',' set, "1.5" stops here and is
    // refused below, as is any text with thousand separators.
    if (i < s.size() && s[i] == fs.DecimalSeparator) {
        c += '.';
        for (++i; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i, ++digits) c += s[i];
    }
    // Digits on both sides are counted together, so with ',' set ",5" and "5," are numbers but ","
    // is not.
    if (digits == 0) return false;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        c += 'e';
        ++i;
        if (i < s.size() && (s[i] == '+' || s[i] == '-')) c += s[i++];
        int expDigits = 0;
        for (; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i, ++expDigits) c += s[i];
        if (expDigits == 0) return false;
    }
    // Anything left over makes the text invalid: "12abc" is not read as 12.
    if (i != s.size()) return false;
    double v = 0;
    const auto [end, ec] = std::from_chars(c.data(), c.data() + c.size(), v);
    // A value beyond the range of a double, such as "1E999", is a failure and does not become
    // infinity.
    if (ec != std::errc() || end != c.data() + c.size() || !std::isfinite(v)) return false;
    result = v;
    return true;
}

std::string FloatToStr(double v) {
    return FloatToStr(v, FormatSettings);
}

std::string FloatToStr(double v, const TFormatSettings& fs) {
    if (!std::isfinite(v)) return std::isnan(v) ? "NAN" : (v > 0 ? "INF" : "-INF");
    // Fifteen significant digits hide binary noise: 0.1 + 0.2 shows as 0.3.
    return generalText(detail::toDecimal(v), 15, fs);
}

Currency StrToCurr(std::string_view s) {
    return StrToCurr(s, FormatSettings);
}

Currency StrToCurr(std::string_view s, const TFormatSettings& fs) {
    const std::string_view t = trimView(s);
    std::string c;
    // Currency::parse is given '.' as the decimal point. A '.' that is not the separator is
    // swapped for a control character, so that with ',' set "1.234" cannot pass for one and a
    // fraction.
    for (char ch : t) c += ch == fs.DecimalSeparator ? '.' : (ch == '.' ? '\x01' : ch);
    try {
        return Currency::parse(c);
    } catch (const EConvertError&) {
        // An exponent ("1,5E3") is read in decimal too: money never passes through a double.
        detail::Decimal d;
        std::int64_t raw = 0;
        // Parses `t`, the original text, with its own separator. The limit of four decimals comes
        // before scaling, which would otherwise round: "1,5E3" gives raw 15000000, while "1E-5" is
        // refused. Amounts outside int64 are refused by toScaled.
        if (c.find_first_of("eE") != std::string::npos &&
            detail::parseScientific(t, d, fs.DecimalSeparator) && detail::fractionLength(d) <= 4 &&
            detail::toScaled(std::move(d), 4, raw))
            return Currency::fromRaw(raw);
        convertError(s, "um valor monetário válido");
    }
}

Currency StrToCurrDef(std::string_view s, Currency def) {
    return parsedOr(s, def, TryStrToCurr);
}

bool TryStrToCurr(std::string_view s, Currency& result) {
    // Runs opposite to the other Try functions: the throwing form does the work, and catching the
    // base class turns any of this library's exceptions into false.
    try {
        result = StrToCurr(s);
        return true;
    } catch (const Exception&) {
        return false;
    }
}

std::string CurrToStr(Currency v) {
    return CurrToStr(v, FormatSettings);
}

std::string CurrToStr(Currency v, const TFormatSettings& fs) {
    // An int64 has at most 19 digits, so nothing is rounded. The smallest step, 0.0001, is still
    // within the plain range of generalText, so no exponent appears either.
    return generalText(detail::toDecimal(v.raw(), 4), 19, fs);
}

std::string Format(std::string_view fmt, std::initializer_list<Variant> args) {
    return Format(fmt, args, FormatSettings);
}

std::string Format(std::string_view fmt, std::initializer_list<Variant> args,
                   const TFormatSettings& fs) {
    const std::vector<Variant> list(args);
    // Position of the next argument. An explicit index moves it, and later specifiers go on from
    // there: "%1:s %s" takes arguments 1 and 2.
    std::size_t next = 0;
    auto bad = [&]() -> EConvertError {
        return EConvertError("Formato '" + std::string(fmt) +
                             "' inválido ou incompatível com o argumento");
    };
    auto take = [&]() -> const Variant& {
        // Running out of arguments, or an index past the end, raises the same error as a malformed
        // specifier.
        if (next >= list.size()) throw bad();
        return list[next++];
    };
    auto number = [&](std::size_t& i, int& value) -> bool {
        // A '*' uses up an argument ahead of the value itself, so "%*.*f" takes the width, the
        // precision and then the number.
        if (i < fmt.size() && fmt[i] == '*') {
            value = take().AsInteger();
            ++i;
            return true;
        }
        if (i >= fmt.size() || fmt[i] < '0' || fmt[i] > '9') return false;
        value = 0;
        while (i < fmt.size() && fmt[i] >= '0' && fmt[i] <= '9')
            value = value * 10 + (fmt[i++] - '0');
        return true;
    };
    std::string out;
    for (std::size_t i = 0; i < fmt.size();) {
        if (fmt[i] != '%') {
            out += fmt[i++];
            continue;
        }
        ++i;
        if (i < fmt.size() && fmt[i] == '%') {
            out += '%';
            ++i;
            continue;
        }
        // [index:]
        std::size_t digitsEnd = i;
        // Digits here may be an index or a width, and only a ':' after them tells which. They are
        // scanned without moving `i`, so a width can still be read below.
        while (digitsEnd < fmt.size() && fmt[digitsEnd] >= '0' && fmt[digitsEnd] <= '9')
            ++digitsEnd;
        if (digitsEnd > i && digitsEnd < fmt.size() && fmt[digitsEnd] == ':') {
            int n = 0;
            number(i, n);
            next = static_cast<std::size_t>(n);
            ++i;
        }
        bool left = false;
        if (i < fmt.size() && fmt[i] == '-') left = true, ++i;
        int width = -1, precision = -1;
        // -1 means not given, which each type replaces with its own default. A point with no
        // digits after it is a precision of 0.
        if (!number(i, width)) width = -1;
        if (i < fmt.size() && fmt[i] == '.') {
            ++i;
            if (!number(i, precision)) precision = 0;
        }
        if (i >= fmt.size()) throw bad();
        const char type = UpCase(fmt[i++]);
        const Variant& arg = take();
        std::string s;
        switch (type) {
            case 'D': {
                if (!VarIsOrdinal(arg)) throw bad();
                const std::int64_t v = arg.AsInt64();
                // The lowest int64 cannot be negated, so one is added before negating and given
                // back in unsigned arithmetic.
                std::string digits =
                    std::to_string(v < 0 ? -(v + 1) + 1ULL : static_cast<unsigned long long>(v));
                // For whole numbers the precision is the least count of digits, sign not included:
                // "%.4d" of -7 gives "-0007".
                if (precision > static_cast<int>(digits.size()))
                    digits.insert(0, precision - digits.size(), '0');
                s = (v < 0 ? "-" : "") + digits;
                break;
            }
            case 'U': {
                if (!VarIsOrdinal(arg)) throw bad();
                // Negative values show as their 64-bit two's complement, so -1 gives
                // 18446744073709551615.
                std::string digits = std::to_string(static_cast<std::uint64_t>(arg.AsInt64()));
                if (precision > static_cast<int>(digits.size()))
                    digits.insert(0, precision - digits.size(), '0');
                s = digits;
                break;
            }
            case 'X': {
                if (!VarIsOrdinal(arg)) throw bad();
                s = IntToHex(static_cast<std::uint64_t>(arg.AsInt64()), std::max(precision, 0));
                const std::size_t nz = s.find_first_not_of('0');
                const std::size_t keep = std::max<std::size_t>(precision > 0 ? precision : 1, 1);
                if (nz == std::string::npos)
                    s = std::string(keep, '0');
                else if (s.size() - nz >= keep)
                    s.erase(0, nz);
                else
                    s.erase(0, s.size() - keep);
                break;
            }
            case 'E':
                if (!VarIsNumeric(arg)) throw bad();
                // Fifteen significant digits unless told otherwise, zeros kept, and an exponent of
                // at least three digits.
                s = scientificText(decimalOf(arg), precision < 0 ? 15 : precision, 3, false, fs);
                break;
            case 'F':
                if (!VarIsNumeric(arg)) throw bad();
                s = fixedText(decimalOf(arg), precision < 0 ? 2 : precision, false, fs);
                break;
            case 'N':
                if (!VarIsNumeric(arg)) throw bad();
                s = fixedText(decimalOf(arg), precision < 0 ? 2 : precision, true, fs);
                break;
            case 'M':
                if (!VarIsNumeric(arg)) throw bad();
                s = currencyText(decimalOf(arg), precision < 0 ? fs.CurrencyDecimals : precision,
                                 fs);
                break;
            case 'G':
                if (!VarIsNumeric(arg)) throw bad();
                s = generalText(decimalOf(arg), precision < 0 ? 15 : precision, fs);
                break;
            case 'S':
                // Null and arrays are refused; other kinds of value are accepted and written as
                // their text.
                if (VarIsNull(arg) || VarIsArray(arg)) throw bad();
                s = arg.AsString();
                // Here the precision is a maximum length, cut by the UTF-8 helper so that a letter
                // of several bytes is not split.
                if (precision >= 0)
                    s = std::string(utf8::substr(s, 0, static_cast<std::size_t>(precision)));
                break;
            case 'P': {
                if (!VarIsOrdinal(arg)) throw bad();
                s = IntToHex(static_cast<std::uint64_t>(arg.AsInt64()), 16);
                break;
            }
            default:
                throw bad();
        }
        // Measured in characters, not bytes, so columns with accented letters still line up. Text
        // longer than the width is kept whole.
        const int len = static_cast<int>(utf8::length(s));
        if (width > len) {
            const std::string fill(width - len, ' ');
            s = left ? s + fill : fill + s;
        }
        out += s;
    }
    return out;
}

}  // namespace zv
