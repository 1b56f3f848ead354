// SPDX-License-Identifier: GPL-3.0-or-later
// Clock readings, Julian dates and calendar dates (CET = UT + 1 h).
#include <gtest/gtest.h>

#include "NearL.h"

#include <cmath>
#include <cstddef>

#include "astro/AstrRout.h"
#include "tests/support/Sampling.h"

namespace {

struct RealCase {
    const char* name;
    long double in, out;
};

TEST(HmToHours, MinutesAreHundredths)
{
    const RealCase cases[] = {
        {"half past twelve", 12.30L, 12.5L},
        {"negative reading", -1.30L, -1.5L},
        {"75 minutes are not checked", 12.75L, 13.25L},
        {"21 h 17.2 min", 21.172L, 21.0L + 17.2L / 60},
        {"midnight", 0.0L, 0.0L},
        {"24.00", 24.0L, 24.0L},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_NEAR_L(HmToHours(c.in), c.out, 1e-17L);
    }
}

TEST(HoursToHm, NoRoundingToWholeMinutes)
{
    const RealCase cases[] = {
        {"half past twelve", 12.5L, 12.30L},
        {"negative", -1.5L, -1.30L},
        {"23.999 h is 23 h 59.94 min", 23.999L, 23.5994L},
        {"zero", 0.0L, 0.0L},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_NEAR_L(HoursToHm(c.in), c.out, 1e-17L);
    }
    // A hair below a full hour gives a minute part a hair below .60.
    const long double hm = HoursToHm(std::nextafter(13.0L, 0.0L));
    EXPECT_LT(hm, 12.60L + 1e-17L);
    EXPECT_GT(hm, 12.59L);
}

TEST(HmHours, RoundTrip)
{
    for (int h = -30; h <= 30; ++h)
        for (int min = 0; min < 60; min += 7) {
            const long double reading = h + (h < 0 ? -1 : 1) * min / 100.0L;
            SCOPED_TRACE(static_cast<double>(reading));
            EXPECT_NEAR_L(HoursToHm(HmToHours(reading)), reading, 1e-16L);
        }
}

TEST(JulianCenturies, SinceJ2000)
{
    EXPECT_EQ(JulianCenturies(2451545.0L), 0.0L);
    EXPECT_EQ(JulianCenturies(2451545.0L + 36525.0L), 1.0L);
    EXPECT_EQ(JulianCenturies(2451545.0L - 36525.0L / 2), -0.5L);
}

struct JdCase {
    const char* name;
    TCalDate date;
    long double clock;
    long double jd;
};

TEST(JulianDate, KnownDates)
{
    const JdCase cases[] = {
        {"J2000 noon, CET 13.00", {1, 1, 2000}, 13.00L, 2451545.0L},
        {"2000-01-01 0.00 CET is UT 23:00 of the day before", {1, 1, 2000}, 0.00L, 2451544.5L - 1.0L / 24},
        {"first Gregorian day", {15, 10, 1582}, 0.00L, 2299160.5L - 1.0L / 24},
        {"last Julian day", {4, 10, 1582}, 0.00L, 2299159.5L - 1.0L / 24},
        {"skipped day, Julian calendar", {14, 10, 1582}, 0.00L, 2299169.5L - 1.0L / 24},
        // MJD 0 (a known calendar fact): 1858-11-17 0 h UT.
        {"MJD epoch, 1.00 CET", {17, 11, 1858}, 1.00L, 2400000.5L},
        {"1600-01-01 0 h UT", {1, 1, 1600}, 1.00L, 2305447.5L},
        {"Julian-calendar epoch of 1 AD", {1, 1, 1}, 1.00L, 1721423.5L},
        {"21.172 CET", {1, 1, 2000}, 21.172L, 2451544.5L + (21.0L + 17.2L / 60 - 1) / 24},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_NEAR_L(JulianDate(c.date, c.clock), c.jd, 1e-9L);
    }
}

TEST(JulianDate, GregorianSwitchFollowsTheDayWithItsFraction)
{
    // At 24.00 on the 14th the yyyymmdd number reaches 15821015.0 exactly.
    EXPECT_EQ(JulianDate({14, 10, 1582}, 24.00L), JulianDate({15, 10, 1582}, 0.00L));
    // The reform skipped ten days: Oct 4 (Julian) is followed by Oct 15 (Gregorian).
    EXPECT_NEAR_L(JulianDate({15, 10, 1582}, 12.0L) - JulianDate({4, 10, 1582}, 12.0L), 1.0L, 1e-9L);
}

TEST(JulianDate, LeapDays)
{
    EXPECT_NEAR_L(JulianDate({1, 3, 2000}, 7.0L) - JulianDate({29, 2, 2000}, 7.0L), 1.0L, 1e-9L);
    // Gregorian rule from 1583 on: every 4th year, not centuries unless divisible by 400.
    for (int32_t y = 1583; y <= 2400; ++y) {
        SCOPED_TRACE(y);
        const bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
        const long double feb = JulianDate({1, 3, y}, 13.0L) - JulianDate({1, 2, y}, 13.0L);
        EXPECT_NEAR_L(feb, leap ? 29.0L : 28.0L, 1e-9L);
        const long double year = JulianDate({1, 1, y + 1}, 13.0L) - JulianDate({1, 1, y}, 13.0L);
        EXPECT_NEAR_L(year, leap ? 366.0L : 365.0L, 1e-9L);
    }
}

struct CalCase {
    const char* name;
    long double jd;
    TCalDate date;
    long double clock;
};

// Julian day 0 began at noon UT of 1 January 4713 BC (the year -4712), a
// Julian leap year; -4713 was a common year. Counted by hand from there:
// January has 31 days, February 29. 13.00 CET is noon UT.
TEST(JulianDate, BeforeMarchOfTheYearMinus4712DaysCountBack)
{
    struct Case { const char* name; TCalDate date; long double jd; };
    const Case cases[] = {
        {"1 January -4712, Julian day 0", {1, 1, -4712}, 0.0L},
        {"31 January -4712", {31, 1, -4712}, 30.0L},
        {"29 February -4712", {29, 2, -4712}, 59.0L},
        {"1 March -4712, as before", {1, 3, -4712}, 60.0L},
        {"31 December -4713, the day before", {31, 12, -4713}, -1.0L},
        {"1 January -4713, a common year earlier", {1, 1, -4713}, -365.0L},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_NEAR_L(JulianDate(c.date, 13.00L), c.jd, 1e-9L);
        if (c.jd < 0) continue;  // the inverse serves the days from Julian day 0 on
        TCalDate back{};
        long double clock = 0;
        CalendarDate(back, clock, c.jd);
        EXPECT_EQ(back.Day, c.date.Day);
        EXPECT_EQ(back.Month, c.date.Month);
        EXPECT_EQ(back.Year, c.date.Year);
        EXPECT_NEAR_L(clock, 13.00L, 1e-9L);
    }
}

TEST(CalendarDate, KnownJulianDates)
{
    const CalCase cases[] = {
        {"J2000", 2451545.0L, {1, 1, 2000}, 13.00L},
        {"first Gregorian day, 0 h UT", 2299160.5L, {15, 10, 1582}, 1.00L},
        {"last Julian day, 0 h UT", 2299159.5L, {4, 10, 1582}, 1.00L},
        {"UT 23:30 is 0.30 CET of the next day", 2451545.5L - 1.0L / 48, {2, 1, 2000}, 0.30L},
        {"UT 23:30 on the last day of a year", 2451544.5L - 1.0L / 48, {1, 1, 2000}, 0.30L},
        {"UT 23:30 on Feb 29 is 0.30 CET on March 1", 2451604.5L - 1.0L / 48, {1, 3, 2000}, 0.30L},
        {"UT 22:45 stays on the day, 23.45 CET", 2451545.5L - 1.25L / 24, {1, 1, 2000}, 23.45L},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TCalDate d{};
        long double clock = 0;
        CalendarDate(d, clock, c.jd);
        EXPECT_EQ(d.Day, c.date.Day);
        EXPECT_EQ(d.Month, c.date.Month);
        EXPECT_EQ(d.Year, c.date.Year);
        EXPECT_NEAR_L(clock, c.clock, 1e-9L);
    }
}

TEST(CalendarDate, ReadingOfExactly24IsNotCarried)
{
    // Around UT 23:00 the reading is 23.5999..., exactly 24 (kept on the 1st)
    // or 24.0000...1 (carried to 0.0000...1 on the 2nd). Only near the epoch,
    // -4712 January 1, is the day fraction fine enough to hit 24 exactly.
    long double jd = 23.0L / 24 - 0.5L;
    for (int i = 0; i < 40; ++i)
        jd = std::nextafter(jd, 0.0L);
    int exactly24 = 0;
    for (int i = 0; i < 80; ++i, jd = std::nextafter(jd, 1.0L)) {
        TCalDate d{};
        long double clock = 0;
        CalendarDate(d, clock, jd);
        SCOPED_TRACE(testing::Message() << "ulp step " << i << " clock " << clock);
        EXPECT_LE(clock, 24.0L);
        if (clock == 24.0L) {
            ++exactly24;
            EXPECT_EQ(d.Day, 1);
        }
        if (clock < 1.0L) {
            EXPECT_EQ(d.Day, 2);
        }
        if (clock > 23.0L) {
            EXPECT_EQ(d.Day, 1);
        }
        EXPECT_EQ(d.Month, 1);
        EXPECT_EQ(d.Year, -4712);
    }
    EXPECT_GT(exactly24, 0) << "no Julian date near UT 23:00 gave the reading 24 exactly";
}

// Every day from 1600 to 2400 at several readings: the instant comes back.
// At 0.00 the extended Julian date may land ~1e-13 day early and come back as
// 23.5999... (or 24.00) of the day before: the same instant, so instants are compared.
// The WebAssembly build walks every day too but takes the readings' round trip
// on every 16th day only; the native build on every day.
TEST(CalendarDate, RoundTripEveryDay1600To2400)
{
    constexpr std::size_t ReadingsDayStride = 16;
    std::size_t day = 0;
    const long double clocks[] = {0.00L, 0.30L, 1.00L, 12.00L, 21.172L, 23.59L};
    const long double first = JulianDate({1, 1, 1600}, 13.00L);
    const long double last = JulianDate({31, 12, 2400}, 13.00L);
    int failures = 0;
    TCalDate prev{0, 0, 0};
    for (long double noon = first; noon <= last + 0.5L && failures < 10; noon += 1.0L) {
        TCalDate date{};
        long double c = 0;
        CalendarDate(date, c, noon);
        if (std::fabs(c - 13.0L) > 1e-9L) {
            ADD_FAILURE() << "noon clock " << static_cast<double>(c);
            ++failures;
        }
        // Consecutive days: the next day of the month, or the 1st of the next month.
        if (prev.Year != 0) {
            const bool nextDay = date.Day == prev.Day + 1 && date.Month == prev.Month && date.Year == prev.Year;
            const bool nextMonth = date.Day == 1 && ((date.Month == prev.Month + 1 && date.Year == prev.Year) ||
                                                     (date.Month == 1 && prev.Month == 12 && date.Year == prev.Year + 1));
            if (!nextDay && !nextMonth) {
                ADD_FAILURE() << prev.Year << "-" << prev.Month << "-" << prev.Day << " then " << date.Year << "-"
                              << date.Month << "-" << date.Day;
                ++failures;
            }
        }
        prev = date;
        if (!testsupport::InSample(day++, ReadingsDayStride)) continue;
        for (long double clock : clocks) {
            const long double jd = JulianDate(date, clock);
            TCalDate back{};
            long double backClock = 0;
            CalendarDate(back, backClock, jd);
            const long double again = JulianDate(back, backClock);
            // Same instant; the reading may differ in its last digits
            // (12.00 as 11.5999...), and midnight may come back as 23.5999...
            // or 24.00 of the day before.
            const bool sameInstant = std::fabs(again - jd) < 1e-9L;
            const bool readingInDay = backClock >= 0.0L && backClock <= 24.0L &&
                                      backClock - std::trunc(backClock) < 0.60L + 1e-9L;
            if (!sameInstant || !readingInDay) {
                ADD_FAILURE() << date.Year << "-" << date.Month << "-" << date.Day << " "
                              << static_cast<double>(clock) << " came back as " << back.Year << "-" << back.Month
                              << "-" << back.Day << " " << static_cast<double>(backClock);
                ++failures;
            }
        }
    }
    EXPECT_EQ(prev.Year, 2400);
    EXPECT_EQ(prev.Month, 12);
    EXPECT_EQ(prev.Day, 31);
}

TEST(CalendarDate, CarryPastMidnightAtEveryMinuteOfTheLastHour)
{
    // UT 23:00 .. 23:59 on 2000-02-28 are CET 0.00 .. 0.59 on 2000-02-29.
    for (int minute = 1; minute < 60; ++minute) {
        SCOPED_TRACE(minute);
        const long double clock = minute / 100.0L;
        const long double jd = JulianDate({29, 2, 2000}, clock);
        TCalDate d{};
        long double c = 0;
        CalendarDate(d, c, jd);
        EXPECT_EQ(d.Day, 29);
        EXPECT_EQ(d.Month, 2);
        EXPECT_EQ(d.Year, 2000);
        EXPECT_NEAR_L(c, clock, 1e-9L);
    }
}

TEST(CalendarDate, ImpossibleDatesGoThroughTheFormulas)
{
    // No check: 31 February is 2 March, day 0 is the last day of the month before.
    EXPECT_NEAR_L(JulianDate({31, 2, 2001}, 13.0L), JulianDate({3, 3, 2001}, 13.0L), 1e-9L);
    EXPECT_NEAR_L(JulianDate({0, 3, 2001}, 13.0L), JulianDate({28, 2, 2001}, 13.0L), 1e-9L);
    EXPECT_TRUE(std::isfinite(JulianDate({1, 13, 2001}, 13.0L)));
}

}  // namespace
