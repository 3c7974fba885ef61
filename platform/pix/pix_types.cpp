/*
 * Turns charge statuses, location kinds, date-times and amounts into the API's text, and all but
 * amounts back again. Statuses and kinds go through constant tables searched in both directions.
 * Date-times pass through the C library's zone rules, so their results depend on the process's
 * local time zone. The parsers report bad text by returning false and write their output argument
 * only on success.
 */
#include "platform/pix/pix_types.h"

#include <array>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <utility>

namespace zv {

EZvPixException::~EZvPixException() = default;

namespace {

// Both directions read this table, so a new status needs one row here and a larger array size.
// Matching is exact and case-sensitive.
constexpr std::array<std::pair<TZvPIXStatusCobranca, std::string_view>, 5> statusTexts{{
    {stcNENHUM, ""},
    {stcATIVA, "ATIVA"},
    {stcCONCLUIDA, "CONCLUIDA"},
    {stcREMOVIDA_PELO_USUARIO_RECEBEDOR, "REMOVIDA_PELO_USUARIO_RECEBEDOR"},
    {stcREMOVIDA_PELO_PSP, "REMOVIDA_PELO_PSP"},
}};

constexpr std::array<std::pair<TZvPIXTipoCobranca, std::string_view>, 3> tipoTexts{{
    {tcoNENHUM, ""},
    {tcoCOB, "cob"},
    {tcoCOBV, "cobv"},
}};

// 1970-01-01 as a TDateTime, in milliseconds.
constexpr std::int64_t unixEpochMs = 25569 * TDateTime::MSecsPerDay;

// Rounds towards negative infinity, where plain division rounds towards zero. An instant 1 ms
// before 1970 gives -1 / 1000 = 0 with remainder -1, corrected to second -1.
std::int64_t floorDiv(std::int64_t a, std::int64_t b) {
    std::int64_t q = a / b;
    if (a % b != 0 && ((a < 0) != (b < 0))) --q;
    return q;
}

// Seconds east of UTC of the local zone at an instant given as a UTC TDateTime.
long localOffsetAt(TDateTime utc) {
    const std::time_t secs =
        static_cast<std::time_t>(floorDiv(utc.milliseconds() - unixEpochMs, 1000));
    std::tm local{};
    if (!localtime_r(&secs, &local)) return 0;
    return local.tm_gmtoff;
}

// Checks the length before reading, so a field running past the end gives false. On failure
// `value` may already hold zero or the leading digits.
bool digitsAt(std::string_view s, std::size_t pos, std::size_t count, int& value) {
    if (pos + count > s.size()) return false;
    value = 0;
    for (std::size_t i = pos; i < pos + count; ++i) {
        if (s[i] < '0' || s[i] > '9') return false;
        value = value * 10 + (s[i] - '0');
    }
    return true;
}

}  // namespace

std::string pixStatusCobrancaToString(TZvPIXStatusCobranca status) {
    for (const auto& [value, text] : statusTexts)
        if (value == status) return std::string(text);
    // A value outside the table gives the same empty text as stcNENHUM.
    return {};
}

bool tryStringToPIXStatusCobranca(std::string_view text, TZvPIXStatusCobranca& status) {
    for (const auto& [value, wire] : statusTexts) {
        if (wire == text) {
            status = value;
            return true;
        }
    }
    return false;
}

std::string pixTipoCobrancaToString(TZvPIXTipoCobranca tipo) {
    for (const auto& [value, text] : tipoTexts)
        if (value == tipo) return std::string(text);
    return {};
}

bool tryStringToPIXTipoCobranca(std::string_view text, TZvPIXTipoCobranca& tipo) {
    for (const auto& [value, wire] : tipoTexts) {
        if (wire == text) {
            tipo = value;
            return true;
        }
    }
    return false;
}

std::string formatRFC3339(TDateTime localTime) {
    int year, month, day, hour, min, sec, msec;
    DecodeDate(localTime, year, month, day);
    DecodeTime(localTime, hour, min, sec, msec);

    // mktime resolves the zone's rule in force at that wall-clock time (and moves a time that
    // falls in a daylight-saving gap to one that exists).
    std::tm tm{};
    tm.tm_year = year - 1900;
    tm.tm_mon = month - 1;
    tm.tm_mday = day;
    tm.tm_hour = hour;
    tm.tm_min = min;
    tm.tm_sec = sec;
    // A negative value makes mktime work out itself whether daylight saving applies.
    tm.tm_isdst = -1;
    long offset = 0;
    const std::time_t secs = std::mktime(&tm);
    std::tm local{};
    // Reading the fields back from the instant keeps clock time and offset consistent when mktime
    // moved the time. Milliseconds have no place in std::tm, so `msec` stays as decoded.
    if (localtime_r(&secs, &local)) {
        offset = local.tm_gmtoff;
        year = local.tm_year + 1900;
        month = local.tm_mon + 1;
        day = local.tm_mday;
        hour = local.tm_hour;
        min = local.tm_min;
        sec = local.tm_sec;
    }

    std::string text =
        isoDateTime(EncodeDateTime(year, month, day, hour, min, sec, msec), 'T', true);
    if (offset == 0) return text + "Z";
    // The sign is written separately, so hours and minutes are computed from a positive number:
    // -12600 gives 3 and 210 % 60 = 30, hence "-03:30".
    const long magnitude = offset < 0 ? -offset : offset;
    char zone[40];
    std::snprintf(zone, sizeof zone, "%c%02ld:%02ld", offset < 0 ? '-' : '+', magnitude / 3600,
                  magnitude / 60 % 60);
    return text + zone;
}

bool tryParseRFC3339(std::string_view s, TDateTime& localTime) {
    int year, month, day, hour, min, sec;
    // The size test must come before the direct indexing of the separators; 19 is the length up to
    // the seconds.
    if (!digitsAt(s, 0, 4, year) || s.size() < 19 || s[4] != '-' || !digitsAt(s, 5, 2, month) ||
        s[7] != '-' || !digitsAt(s, 8, 2, day) || (s[10] != 'T' && s[10] != 't') ||
        !digitsAt(s, 11, 2, hour) || s[13] != ':' || !digitsAt(s, 14, 2, min) || s[16] != ':' ||
        !digitsAt(s, 17, 2, sec))
        return false;

    std::size_t pos = 19;
    int msec = 0;
    if (pos < s.size() && s[pos] == '.') {
        ++pos;
        const std::size_t first = pos;
        // Each digit weighs a tenth of the one before: ".9" gives 900 and ".902" gives 902. From
        // the fourth digit on the scale is 0, so further digits are consumed but add nothing.
        int scale = 100;
        for (; pos < s.size() && s[pos] >= '0' && s[pos] <= '9'; ++pos, scale /= 10)
            msec += (s[pos] - '0') * scale;
        if (pos == first) return false;
    }

    TDateTime date, time;
    if (!TryEncodeDate(year, month, day, date) || !TryEncodeTime(hour, min, sec, msec, time))
        return false;
    const TDateTime wall = TDateTime::fromMilliseconds(date.milliseconds() + time.milliseconds());

    if (pos == s.size()) {
        localTime = wall;
        return true;
    }
    long offset = 0;
    if (s[pos] == 'Z' || s[pos] == 'z') {
        ++pos;
    } else if (s[pos] == '+' || s[pos] == '-') {
        int oh, om;
        if (!digitsAt(s, pos + 1, 2, oh) || pos + 3 >= s.size() || s[pos + 3] != ':' ||
            !digitsAt(s, pos + 4, 2, om) || oh > 23 || om > 59)
            return false;
        offset = (oh * 3600L + om * 60L) * (s[pos] == '-' ? -1 : 1);
        pos += 6;
    } else {
        return false;
    }
    if (pos != s.size()) return false;

    // Local time is UTC plus offset, so the offset is subtracted: 13:03:33-03:00 becomes 16:03:33
    // UTC. The local zone's offset is then looked up for that instant, not for today.
    const TDateTime utc = TDateTime::fromMilliseconds(wall.milliseconds() - offset * 1000);
    localTime = TDateTime::fromMilliseconds(utc.milliseconds() + localOffsetAt(utc) * 1000);
    return true;
}

std::string formatPIXAmount(Currency amount) {
    const std::int64_t raw = amount.rounded(2).raw();
    // Adding 1 before negating avoids overflow for the lowest 64-bit value, which has no positive
    // counterpart.
    const std::uint64_t magnitude =
        raw < 0 ? static_cast<std::uint64_t>(-(raw + 1)) + 1 : static_cast<std::uint64_t>(raw);
    const std::uint64_t scale = Currency::Scale;
    char buf[32];
    // Dividing the remainder by 100 yields two places for a scale of 10000: raw 12345600 gives
    // 1234 and 5600 / 100 = 56. The separate sign keeps the minus on amounts such as -0.50, whose
    // whole part is 0.
    std::snprintf(buf, sizeof buf, "%s%llu.%02llu", raw < 0 ? "-" : "",
                  static_cast<unsigned long long>(magnitude / scale),
                  static_cast<unsigned long long>(magnitude % scale / 100));
    return buf;
}

}  // namespace zv
