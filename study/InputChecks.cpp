// SPDX-License-Identifier: GPL-3.0-or-later
#include "study/InputChecks.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

constexpr const char* MonthNames[12] = {"Januar",    "Februar", "März",     "April",
                                        "Mai",       "Juni",    "Juli",     "August",
                                        "September", "Oktober", "November", "Dezember"};
constexpr int DaysInMonth[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

// The calendar routines switch to the Gregorian calendar on 15 October 1582;
// the ten days before it were never counted.
constexpr int ReformYear = 1582, ReformMonth = 10, LastJulianDay = 4, FirstGregorianDay = 15;

// A clock reading's minutes are its decimals times 100: 0.6 comes out a few
// units in the last place either side of 60 and must count as 60.
constexpr long double MinuteSlack = 1e-9L;

bool IsLeapYear(int32_t year) {
    const bool julianLeap = year % 4 == 0;  // also right for negative years
    if (year <= ReformYear) return julianLeap;
    return julianLeap && (year % 100 != 0 || year % 400 == 0);
}

int DaysOf(int32_t month, int32_t year) {
    return month == 2 && IsLeapYear(year) ? 29 : DaysInMonth[month - 1];
}

std::string Degrees(long double deg) { return NumberText(deg) + "°"; }

}  // namespace

bool InRange(long double deg, DegreeRange range) { return deg >= range.low && deg <= range.high; }

std::string RangeText(DegreeRange range) {
    return "zwischen " + Degrees(range.low) + " und " + Degrees(range.high);
}

std::string DateText(const TCalDate& d) {
    char text[48];
    std::snprintf(text, sizeof text, d.Year >= 0 ? "%02d.%02d.%04d" : "%02d.%02d.%d",
                  static_cast<int>(d.Day), static_cast<int>(d.Month), static_cast<int>(d.Year));
    return text;
}

std::string MissingDateReason(const TCalDate& d) {
    if (d.Month < 1 || d.Month > 12) return "es gibt nur die Monate 1 bis 12";
    if (d.Day < 1) return "die Tage eines Monats zählen ab 1";
    const int days = DaysOf(d.Month, d.Year);
    if (d.Day > days) {
        const std::string month = MonthNames[d.Month - 1];
        // February depends on the year, every other month does not.
        return "der " + month + (d.Month == 2 ? " " + std::to_string(d.Year) : "") + " hat " +
               std::to_string(days) + " Tage";
    }
    if (d.Year == ReformYear && d.Month == ReformMonth && d.Day > LastJulianDay &&
        d.Day < FirstGregorianDay)
        return "auf den 4. Oktober 1582 folgte der 15. Oktober 1582";
    return "";
}

bool IsClockReading(long double hm) {
    if (!(hm >= 0 && hm <= 24)) return false;
    const long double hours = std::trunc(hm);
    const long double minutes = (hm - hours) * 100;
    if (hours == 24) return minutes < MinuteSlack;
    return minutes < 60 - MinuteSlack;
}

std::string NumberText(long double value) {
    char text[64];
    std::snprintf(text, sizeof text, "%.10Lg", value);
    return text;
}

namespace {
constexpr long double SecondsPerDay = 86400.0L;
constexpr long double CetOffsetDays = 1.0L / 24;  // CET is UT + 1 h all year
constexpr long double EffectChartSeconds = 25 * 3600.0L;
}  // namespace

CetInstant CetDateAndClock(long double jd) {
    // Days since the CET midnight before Julian day 0; whole days are dates.
    const long double cetDays = jd + 0.5L + CetOffsetDays;
    long double day = std::floor(cetDays);
    long long seconds = std::llround((cetDays - day) * SecondsPerDay);
    if (seconds >= 86400) {  // rounded up to the next midnight
        day = day + 1;
        seconds -= 86400;
    }
    // Noon CET of that day, as a Julian date (UT): safely inside the date.
    TCalDate date{};
    long double clock = 0;
    CalendarDate(date, clock, day - CetOffsetDays);
    char d[48], c[32];
    std::snprintf(d, sizeof d, "%02d.%02d.%04d", static_cast<int>(date.Day),
                  static_cast<int>(date.Month), static_cast<int>(date.Year));
    std::snprintf(c, sizeof c, "%02lld:%02lld:%02lld", seconds / 3600, seconds / 60 % 60,
                  seconds % 60);
    return {d, c};
}

std::string InterestOutsideReason(long double jdStart, long double jdEnd, long double jdInterest) {
    const long double fromStart = std::round((jdInterest - jdStart) * SecondsPerDay);
    const long double span = std::round((jdEnd - jdStart) * SecondsPerDay);
    const long double reach = std::max(EffectChartSeconds, span);
    if (fromStart >= 0 && fromStart <= reach) return "";
    const CetInstant first = CetDateAndClock(jdStart);
    const CetInstant last = CetDateAndClock(jdStart + reach / SecondsPerDay);
    return "erlaubt ist der " + first.Date + ", " + first.Clock + " Uhr, bis zum " + last.Date +
           ", " + last.Clock + " Uhr (MEZ)";
}
