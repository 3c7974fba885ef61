/*
 * Encodes calendar fields into a TDateTime, steps the result and compares it with a value encoded
 * independently. Day 0 is 1899-12-30 and the time of day is a fraction of a day, so 0.125 is three
 * hours. Stepped values are compared for exact equality, so an implementation that lets rounding
 * drift into them fails here. The last test replaces the clock behind Now, Date and Time with a
 * fixed moment for as long as a ScopedClock object lives.
 */
#include "platform/rtl/datetime.h"

#include <gtest/gtest.h>

#include "platform/rtl/exceptions.h"

namespace zv {
namespace {

TEST(DateTime, DayNumbersMatchTheOriginalEpoch) {
    struct Case {
        int y, m, d;
        std::int64_t day;
    } cases[] = {
        {1899, 12, 30, 0},    {1900, 1, 1, 2},    {1997, 10, 7, 35710}, {2000, 2, 29, 36585},
        {2025, 2, 22, 45710}, {1899, 12, 29, -1}, {1, 1, 1, -693593},   {9999, 12, 31, 2958465},
    };
    for (const auto& c : cases) {
        const TDateTime t = EncodeDate(c.y, c.m, c.d);
        EXPECT_EQ(t.dayNumber(), c.day) << c.y << "-" << c.m << "-" << c.d;
        int y, m, d;
        DecodeDate(t, y, m, d);
        // Packs the three fields into one number, 1997-10-07 becoming 19971007, so a single
        // comparison catches a wrong year, month or day.
        EXPECT_EQ(y * 10000 + m * 100 + d, c.y * 10000 + c.m * 100 + c.d);
    }
}

TEST(DateTime, InvalidDatesAndTimesAreRefused) {
    EXPECT_THROW(EncodeDate(2023, 2, 29), EConvertError);
    EXPECT_THROW(EncodeDate(2024, 13, 1), EConvertError);
    EXPECT_THROW(EncodeDate(0, 1, 1), EConvertError);
    EXPECT_THROW(EncodeTime(24, 0, 0), EConvertError);
    EXPECT_THROW(EncodeTime(0, 60, 0), EConvertError);
    EXPECT_NO_THROW(EncodeDate(2024, 2, 29));
    EXPECT_NO_THROW(EncodeDate(2000, 2, 29));
    // 1900 divides by 100 but not by 400, so it has no February 29, while 2000 above does.
    EXPECT_THROW(EncodeDate(1900, 2, 29), EConvertError);
}

TEST(DateTime, ComparisonsAreExactAtTheBoundary) {
    const TDateTime start = EncodeDateTime(2024, 5, 10, 23, 0, 0);
    const TDateTime threeHours = IncHour(start, 3);
    const TDateTime oneSecondMore = IncSecond(threeHours, 1);
    EXPECT_EQ(threeHours - start, 0.125);
    EXPECT_EQ(EncodeTime(3, 0, 0), TDateTime(0.125));
    EXPECT_TRUE(threeHours <= start + 0.125);
    // One second is about 0.0000116 of a day; a comparison with a tolerance wider than that would
    // wrongly accept it.
    EXPECT_FALSE(oneSecondMore <= start + 0.125);
    EXPECT_GT(oneSecondMore - start, 0.125);
    // Adding 1/86400 day 10,800 times lands exactly on three hours.
    TDateTime walked = start;
    for (int i = 0; i < 10800; ++i) walked = walked + 1.0 / 86400;
    EXPECT_EQ(walked, threeHours);
}

TEST(DateTime, DoubleEncodingIncludingDatesBeforeTheEpoch) {
    EXPECT_DOUBLE_EQ(EncodeDateTime(1900, 1, 1, 18, 0, 0).toDouble(), 2.75);
    // Before the epoch the fraction still counts forward from the start of the day.
    const TDateTime before = EncodeDateTime(1899, 12, 29, 6, 0, 0);
    // Day -1 with a quarter of a day gives -1.25; simply adding the fraction to the day number
    // would give -0.75.
    EXPECT_DOUBLE_EQ(before.toDouble(), -1.25);
    EXPECT_EQ(TDateTime(-1.25), before);
    EXPECT_EQ(TDateTime(45710.5).msOfDay(), 43200000);
}

TEST(DateTime, CalendarSteps) {
    EXPECT_EQ(IncMonth(EncodeDate(2024, 1, 31), 1), EncodeDate(2024, 2, 29));
    EXPECT_EQ(IncMonth(EncodeDate(2023, 1, 31), 1), EncodeDate(2023, 2, 28));
    EXPECT_EQ(IncMonth(EncodeDate(2024, 3, 15), -3), EncodeDate(2023, 12, 15));
    // Month 12 plus 14 is 26, which is February two years on; the time of day must survive the
    // step.
    EXPECT_EQ(IncMonth(EncodeDateTime(2024, 12, 5, 10, 30, 0), 14),
              EncodeDateTime(2026, 2, 5, 10, 30, 0));
    EXPECT_EQ(IncYear(EncodeDate(2024, 2, 29), 1), EncodeDate(2025, 2, 28));
    EXPECT_EQ(IncDay(EncodeDate(2024, 12, 31), 1), EncodeDate(2025, 1, 1));
    EXPECT_EQ(DayOfWeek(EncodeDate(1899, 12, 30)), 7);  // Saturday
    EXPECT_EQ(DayOfWeek(EncodeDate(2024, 6, 2)), 1);    // Sunday
    // This is day number -5, where a plain C++ remainder is negative and would fall outside 1 to
    // 7.
    EXPECT_EQ(DayOfWeek(EncodeDate(1899, 12, 25)), 2);  // Monday, before the epoch
    EXPECT_EQ(DaysBetween(EncodeDateTime(2024, 1, 2, 1, 0, 0), EncodeDate(2024, 1, 1)), 1);
    // Whole elapsed days count, not midnights crossed: these two moments are one hour apart, so
    // the answer is 0.
    EXPECT_EQ(DaysBetween(EncodeDateTime(2024, 1, 1, 23, 0, 0), EncodeDate(2024, 1, 2)), 0);
    EXPECT_EQ(EncodeDateTime(2024, 1, 1, 13, 5, 0).datePart(), EncodeDate(2024, 1, 1));
}

TEST(DateTime, NowAndDateReadTheInjectableClock) {
    const TDateTime fixed = EncodeDateTime(2024, 7, 1, 15, 45, 30, 250);
    {
        ScopedClock clock(fixed);
        EXPECT_EQ(Now(), fixed);
        EXPECT_EQ(Date(), EncodeDate(2024, 7, 1));
        EXPECT_EQ(Time(), EncodeTime(15, 45, 30, 250));
        {
            // A nested clock hides the outer one, and its destruction must bring the outer one
            // back, not the system clock.
            ScopedClock inner(EncodeDate(2030, 1, 1));
            EXPECT_EQ(Date(), EncodeDate(2030, 1, 1));
        }
        EXPECT_EQ(Now(), fixed);
    }
    EXPECT_NE(Now(), fixed);
    EXPECT_GT(YearOf(Now()), 2000);
}

}  // namespace
}  // namespace zv
