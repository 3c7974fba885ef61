/*
 * Reads the stored ISO form of a date, with an optional time, from fixed character positions.
 * parseIsoDateTime checks separators and length, digits converts each group, and the encoders then
 * reject impossible dates and times. The output is written only on success.
 */
#include "platform/db/server.h"

#include <algorithm>
#include <cstdio>

namespace zv {

namespace {

// Accepts exactly n decimal digits, with no sign or blank. On failure out may hold a partial
// number.
bool digits(std::string_view t, std::size_t at, std::size_t n, int& out) {
    if (at + n > t.size()) return false;
    out = 0;
    for (std::size_t i = at; i < at + n; ++i) {
        if (t[i] < '0' || t[i] > '9') return false;
        out = out * 10 + (t[i] - '0');
    }
    return true;
}

}  // namespace

bool parseIsoDateTime(std::string_view t, TDateTime& value) {
    int y, mo, d, h = 0, mi = 0, s = 0, ms = 0;
    if (t.size() < 10 || t[4] != '-' || t[7] != '-') return false;
    if (!digits(t, 0, 4, y) || !digits(t, 5, 2, mo) || !digits(t, 8, 2, d)) return false;
    if (t.size() > 10) {
        // Hours and minutes come together: a length of 11 to 15 is refused.
        if ((t[10] != ' ' && t[10] != 'T') || t.size() < 16 || t[13] != ':') return false;
        if (!digits(t, 11, 2, h) || !digits(t, 14, 2, mi)) return false;
        if (t.size() > 16) {
            if (t[16] != ':' || !digits(t, 17, 2, s)) return false;
            if (t.size() > 19) {
                if (t[19] != '.' || t.size() < 21) return false;
                int frac = 0;
                // At most three fraction digits count. With ".5" n is 1 and 5 is scaled to 500 ms;
                // with ".123456" n is 3, giving 123 ms, and the rest must be digits but is
                // dropped.
                std::size_t n = std::min<std::size_t>(t.size() - 20, 3);
                if (!digits(t, 20, n, frac)) return false;
                for (std::size_t k = n; k < 3; ++k) frac *= 10;
                ms = frac;
                for (std::size_t k = 20 + n; k < t.size(); ++k)
                    if (t[k] < '0' || t[k] > '9') return false;
            }
        }
    }
    TDateTime date, time;
    if (!TryEncodeDate(y, mo, d, date) || !TryEncodeTime(h, mi, s, ms, time)) return false;
    value = TDateTime::fromMilliseconds(date.milliseconds() + time.milliseconds());
    return true;
}

}  // namespace zv
