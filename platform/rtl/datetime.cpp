/*
 * Turns calendar dates and times into whole milliseconds since 1899-12-30 and back, with
 * arithmetic, ISO text and the current time built on that count. Dates pass through daysFromCivil
 * and civilFromDays, which count from 1970-01-01, and EpochOffset moves between the two origins.
 * Day and time of day are split by floor division, so the time part is not negative even before
 * the origin. Now, Date and Time read a replaceable process clock guarded by clockMutex.
 */
#include "platform/rtl/datetime.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <mutex>

#include "platform/rtl/exceptions.h"

namespace zv {

namespace {

constexpr std::int64_t MSecsPerDay = TDateTime::MSecsPerDay;
// 1899-12-30 counted from 1970-01-01.
constexpr std::int64_t EpochOffset = -25569;

// Rounds toward negative infinity where the built-in division rounds toward zero: -1 by 7 gives
// -1, not 0.
std::int64_t floorDiv(std::int64_t a, std::int64_t b) {
    std::int64_t q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
    return q;
}

// Days since 1970-01-01 of a proleptic Gregorian date.
std::int64_t daysFromCivil(std::int64_t y, int m, int d) {
    // Years are counted from March here, so January and February belong to the year before and the
    // leap day comes last.
    y -= m <= 2;
    const std::int64_t era = floorDiv(y, 400);
    const std::int64_t yoe = y - era * 400;
    // The month index runs from 0 for March to 11 for February, and (153 * index + 2) / 5 is the
    // number of days before that month: 0, 31, 61, 92 and so on.
    const std::int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // 400 years have 146097 days, and 719468 days lie between 0000-03-01 and 1970-01-01. For
    // 1970-01-01, era is 4 and doe 135080, so 584388 + 135080 - 719468 = 0.
    return era * 146097 + doe - 719468;
}

void civilFromDays(std::int64_t z, int& year, int& month, int& day) {
    z += 719468;
    const std::int64_t era = floorDiv(z, 146097);
    const std::int64_t doe = z - era * 146097;
    // Takes the leap days out of doe before dividing by 365. The last term keeps the final day of
    // the cycle, 146096, in year 399 instead of 400.
    const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const std::int64_t mp = (5 * doy + 2) / 153;
    day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    // mp counts from March, so 10 and 11 are January and February, which fall in the next civil
    // year; the line below adds that 1.
    month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    year = static_cast<int>(yoe + era * 400 + (month <= 2));
}

std::int64_t daysToMs(double days) {
    const double ms = std::round(days * MSecsPerDay);
    // Must come before the cast, because converting a NaN or a double too large for 64 bits is
    // undefined.
    if (!std::isfinite(ms) || std::fabs(ms) > 9.0e17)
        throw EOverflow("Data fora do intervalo válido");
    return static_cast<std::int64_t>(ms);
}

TDateTime systemNow() {
    using namespace std::chrono;
    const auto now = system_clock::now();
    const std::time_t secs = system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&secs, &local);
    // time_t and tm hold whole seconds, so the milliseconds are taken from the time point itself.
    const auto ms = duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000;
    return EncodeDateTime(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour,
                          local.tm_min, local.tm_sec, static_cast<int>(ms < 0 ? 0 : ms));
}

std::mutex clockMutex;
Clock processClock;

}  // namespace

TDateTime::TDateTime(double days) {
    if (days >= 0) {
        ms_ = daysToMs(days);
    } else {
        // Negative values keep the time of day as a positive fraction after the day.
        const double whole = std::trunc(days);
        // -1.25 means day -1 at 06:00: whole is -1 and whole - days is 0.25, giving -86400000 +
        // 21600000 = -64800000 ms.
        ms_ = daysToMs(whole) + daysToMs(whole - days);
    }
}

std::int64_t TDateTime::dayNumber() const {
    return floorDiv(ms_, MSecsPerDay);
}

std::int64_t TDateTime::msOfDay() const {
    return ms_ - dayNumber() * MSecsPerDay;
}

double TDateTime::toDouble() const {
    const auto day = static_cast<double>(dayNumber());
    const double frac = static_cast<double>(msOfDay()) / MSecsPerDay;
    // Mirrors the constructor: -64800000 ms is day -1 with a fraction of 0.25, returned as -1.25.
    return day >= 0 ? day + frac : day - frac;
}

TDateTime TDateTime::datePart() const {
    return fromMilliseconds(dayNumber() * MSecsPerDay);
}

TDateTime TDateTime::timePart() const {
    return fromMilliseconds(msOfDay());
}

TDateTime& TDateTime::operator+=(double days) {
    // days is a plain signed duration here, not the constructor's encoding: -1.25 goes back 30
    // hours.
    ms_ += daysToMs(days);
    return *this;
}

TDateTime& TDateTime::operator-=(double days) {
    ms_ -= daysToMs(days);
    return *this;
}

bool TryEncodeDate(int year, int month, int day, TDateTime& result) {
    // The month is tested before DaysInAMonth is reached, since that throws for a bad month. On
    // failure result is left untouched.
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 ||
        day > DaysInAMonth(year, month))
        return false;
    result =
        TDateTime::fromMilliseconds((daysFromCivil(year, month, day) - EpochOffset) * MSecsPerDay);
    return true;
}

bool TryEncodeTime(int hour, int min, int sec, int msec, TDateTime& result) {
    if (hour < 0 || hour > 23 || min < 0 || min > 59 || sec < 0 || sec > 59 || msec < 0 ||
        msec > 999)
        return false;
    result = TDateTime::fromMilliseconds(((hour * 60LL + min) * 60 + sec) * 1000 + msec);
    return true;
}

TDateTime EncodeDate(int year, int month, int day) {
    TDateTime t;
    if (!TryEncodeDate(year, month, day, t)) throw EConvertError("Data inválida");
    return t;
}

TDateTime EncodeTime(int hour, int min, int sec, int msec) {
    TDateTime t;
    if (!TryEncodeTime(hour, min, sec, msec, t)) throw EConvertError("Hora inválida");
    return t;
}

TDateTime EncodeDateTime(int year, int month, int day, int hour, int min, int sec, int msec) {
    // The time is shorter than one day, so the sum stays within the encoded date.
    return TDateTime::fromMilliseconds(EncodeDate(year, month, day).milliseconds() +
                                       EncodeTime(hour, min, sec, msec).milliseconds());
}

void DecodeDate(TDateTime t, int& year, int& month, int& day) {
    civilFromDays(t.dayNumber() + EpochOffset, year, month, day);
}

void DecodeTime(TDateTime t, int& hour, int& min, int& sec, int& msec) {
    std::int64_t ms = t.msOfDay();
    msec = static_cast<int>(ms % 1000);
    ms /= 1000;
    sec = static_cast<int>(ms % 60);
    ms /= 60;
    min = static_cast<int>(ms % 60);
    hour = static_cast<int>(ms / 60);
}

bool IsLeapYear(int year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int DaysInAMonth(int year, int month) {
    static constexpr int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12) throw EConvertError("Mês inválido");
    return month == 2 && IsLeapYear(year) ? 29 : days[month - 1];
}

int YearOf(TDateTime t) {
    int y, m, d;
    DecodeDate(t, y, m, d);
    return y;
}

int MonthOf(TDateTime t) {
    int y, m, d;
    DecodeDate(t, y, m, d);
    return m;
}

int DayOf(TDateTime t) {
    int y, m, d;
    DecodeDate(t, y, m, d);
    return d;
}

int DayOfWeek(TDateTime t) {
    // Day 0 (1899-12-30) was a Saturday.
    const std::int64_t x = t.dayNumber() + 6;
    // floorDiv keeps the remainder in 0..6 for days before the origin too. Day 0 has x = 6 and
    // returns 7; day 1 has x = 7 and returns 1, a Sunday.
    return static_cast<int>(x - floorDiv(x, 7) * 7) + 1;
}

TDateTime IncDay(TDateTime t, std::int64_t days) {
    return TDateTime::fromMilliseconds(t.milliseconds() + days * MSecsPerDay);
}

TDateTime IncMonth(TDateTime t, int months) {
    int y, m, d;
    DecodeDate(t, y, m, d);
    // A running month count makes the carry over years plain division: 2023-11 plus 3 is 24276 +
    // 10 + 3 = 24289, which is year 2024 and index 1, February.
    std::int64_t total = static_cast<std::int64_t>(y) * 12 + (m - 1) + months;
    const int ny = static_cast<int>(floorDiv(total, 12));
    const int nm = static_cast<int>(total - static_cast<std::int64_t>(ny) * 12) + 1;
    if (ny < 1 || ny > 9999) throw EOverflow("Data fora do intervalo válido");
    // The clamped day is not remembered: 31/01 plus one month and minus one month ends on 28/01 in
    // a common year.
    const int nd = std::min(d, DaysInAMonth(ny, nm));
    return TDateTime::fromMilliseconds(EncodeDate(ny, nm, nd).milliseconds() + t.msOfDay());
}

TDateTime IncYear(TDateTime t, int years) {
    // Shares the clamping of IncMonth, so 29/02 plus one year is 28/02.
    return IncMonth(t, years * 12);
}

TDateTime IncHour(TDateTime t, std::int64_t hours) {
    return TDateTime::fromMilliseconds(t.milliseconds() + hours * 3600000);
}

TDateTime IncMinute(TDateTime t, std::int64_t minutes) {
    return TDateTime::fromMilliseconds(t.milliseconds() + minutes * 60000);
}

TDateTime IncSecond(TDateTime t, std::int64_t seconds) {
    return TDateTime::fromMilliseconds(t.milliseconds() + seconds * 1000);
}

std::int64_t MilliSecondsBetween(TDateTime a, TDateTime b) {
    const std::int64_t d = a.milliseconds() - b.milliseconds();
    return d < 0 ? -d : d;
}

std::int64_t DaysBetween(TDateTime a, TDateTime b) {
    // Counts full 24-hour spans, not calendar days: from 23:00 to 01:00 the next day is 0 days but
    // 2 hours.
    return MilliSecondsBetween(a, b) / MSecsPerDay;
}
std::int64_t HoursBetween(TDateTime a, TDateTime b) {
    return MilliSecondsBetween(a, b) / 3600000;
}
std::int64_t MinutesBetween(TDateTime a, TDateTime b) {
    return MilliSecondsBetween(a, b) / 60000;
}
std::int64_t SecondsBetween(TDateTime a, TDateTime b) {
    return MilliSecondsBetween(a, b) / 1000;
}

TDateTime Now() {
    // The clock is copied under the lock and called after its release, so a clock that itself
    // calls setClock or currentClock does not deadlock on the mutex.
    Clock clock;
    {
        std::lock_guard lock(clockMutex);
        clock = processClock;
    }
    return clock ? clock() : systemNow();
}

// Date and Time each read the clock anew, so a pair of calls around midnight can belong to
// different days; splitting one Now avoids that.
TDateTime Date() {
    return Now().datePart();
}

TDateTime Time() {
    return Now().timePart();
}

void setClock(Clock clock) {
    std::lock_guard lock(clockMutex);
    processClock = std::move(clock);
}

Clock currentClock() {
    std::lock_guard lock(clockMutex);
    return processClock;
}

ScopedClock::ScopedClock(TDateTime fixed) : ScopedClock(Clock([fixed] { return fixed; })) {}

// The old clock is saved before the new one goes in, and an empty one is saved as such. Nested
// scopes must end in reverse order, since the destructor puts back what its own constructor found.
ScopedClock::ScopedClock(Clock clock) : previous_(currentClock()) {
    setClock(std::move(clock));
}

ScopedClock::~ScopedClock() {
    setClock(std::move(previous_));
}

std::string isoDate(TDateTime t) {
    int y, mo, d;
    DecodeDate(t, y, mo, d);
    char buf[16];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", y, mo, d);
    return buf;
}

std::string isoDateTime(TDateTime t, char separator, bool millis) {
    int h, mi, s, ms;
    DecodeTime(t, h, mi, s, ms);
    char buf[24];
    // The separator is the first character of buf, so the date only needs buf appended. n is the
    // length written, and the milliseconds start there, over the terminator.
    int n = std::snprintf(buf, sizeof buf, "%c%02d:%02d:%02d", separator, h, mi, s);
    if (millis && ms != 0) std::snprintf(buf + n, sizeof buf - n, ".%03d", ms);
    return isoDate(t) + buf;
}

}  // namespace zv
