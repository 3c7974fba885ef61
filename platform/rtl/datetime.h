#pragma once

#include <compare>
#include <cstdint>
#include <functional>
#include <string>

namespace zv {

// A point in time as days since 1899-12-30, held as whole milliseconds so that comparisons are
// exact (3 hours is exactly 0.125 day; 3 hours and 1 second is reliably more).
class TDateTime {
  public:
    static constexpr std::int64_t MSecsPerDay = 86400000;

    constexpr TDateTime() = default;
    // From the original's double encoding (days in the integral part, time of day in the fraction,
    // also for dates before 1899-12-30); rounded to the nearest millisecond.
    TDateTime(double days);

    static constexpr TDateTime fromMilliseconds(std::int64_t ms) {
        TDateTime t;
        t.ms_ = ms;
        return t;
    }
    constexpr std::int64_t milliseconds() const { return ms_; }

    // The original's double encoding (see the constructor).
    double toDouble() const;
    // Day number (days since 1899-12-30 of the calendar day) and milliseconds into that day.
    std::int64_t dayNumber() const;
    std::int64_t msOfDay() const;
    TDateTime datePart() const;
    TDateTime timePart() const;

    TDateTime& operator+=(double days);
    TDateTime& operator-=(double days);
    friend TDateTime operator+(TDateTime t, double days) { return t += days; }
    friend TDateTime operator-(TDateTime t, double days) { return t -= days; }
    // Difference in days as a double; compare moments directly where exactness matters.
    friend double operator-(TDateTime a, TDateTime b) {
        return static_cast<double>(a.ms_ - b.ms_) / MSecsPerDay;
    }

    friend constexpr bool operator==(TDateTime a, TDateTime b) = default;
    friend constexpr auto operator<=>(TDateTime a, TDateTime b) = default;

  private:
    std::int64_t ms_ = 0;
};

// Throw EConvertError for a date or time that does not exist.
TDateTime EncodeDate(int year, int month, int day);
TDateTime EncodeTime(int hour, int min, int sec, int msec = 0);
TDateTime EncodeDateTime(int year, int month, int day, int hour, int min, int sec, int msec = 0);
bool TryEncodeDate(int year, int month, int day, TDateTime& result);
bool TryEncodeTime(int hour, int min, int sec, int msec, TDateTime& result);
void DecodeDate(TDateTime t, int& year, int& month, int& day);
void DecodeTime(TDateTime t, int& hour, int& min, int& sec, int& msec);

bool IsLeapYear(int year);
int DaysInAMonth(int year, int month);
int YearOf(TDateTime t);
int MonthOf(TDateTime t);
int DayOf(TDateTime t);
// 1 = Sunday .. 7 = Saturday.
int DayOfWeek(TDateTime t);

TDateTime IncDay(TDateTime t, std::int64_t days = 1);
// Keeps the time; a day past the end of the target month becomes its last day (31/01 + 1 = 28/02).
TDateTime IncMonth(TDateTime t, int months = 1);
TDateTime IncYear(TDateTime t, int years = 1);
TDateTime IncHour(TDateTime t, std::int64_t hours = 1);
TDateTime IncMinute(TDateTime t, std::int64_t minutes = 1);
TDateTime IncSecond(TDateTime t, std::int64_t seconds = 1);

// Whole units between two moments, regardless of order.
std::int64_t DaysBetween(TDateTime a, TDateTime b);
std::int64_t HoursBetween(TDateTime a, TDateTime b);
std::int64_t MinutesBetween(TDateTime a, TDateTime b);
std::int64_t SecondsBetween(TDateTime a, TDateTime b);
std::int64_t MilliSecondsBetween(TDateTime a, TDateTime b);

// ISO-8601 text: "yyyy-mm-dd"; with the time "yyyy-mm-dd hh:mm:ss", as the database stores
// it, or with `separator` 'T' as XML and JSON want, and ".zzz" when `millis` is asked for and the
// moment has milliseconds.
std::string isoDate(TDateTime t);
std::string isoDateTime(TDateTime t, char separator = ' ', bool millis = false);

// The current local date-time; read through the process clock, which tests may replace.
TDateTime Now();
TDateTime Date();
TDateTime Time();

using Clock = std::function<TDateTime()>;
// Replaces the process clock; an empty function restores the system clock.
void setClock(Clock clock);
Clock currentClock();

// Holds a fixed (or scripted) clock for the lifetime of a test scope.
class ScopedClock {
  public:
    explicit ScopedClock(TDateTime fixed);
    explicit ScopedClock(Clock clock);
    ~ScopedClock();
    ScopedClock(const ScopedClock&) = delete;
    ScopedClock& operator=(const ScopedClock&) = delete;

  private:
    Clock previous_;
};

}  // namespace zv
