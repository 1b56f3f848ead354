// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What an observation may hold: dates that exist, clock readings of one day,
// angles within their range. The measurement file and the dialogue check the
// same limits and name the same reasons; only the place they name differs.

#include <string>

#include "astro/AstrRout.h"

/// A closed range of degrees.
struct DegreeRange {
    long double low, high;
};
constexpr DegreeRange LatitudeRange{-90, 90};
constexpr DegreeRange LongitudeRange{-180, 360};  // west negative, or east all round
constexpr DegreeRange RightAscensionRange{0, 360};
constexpr DegreeRange DeclinationRange{-90, 90};

bool InRange(long double deg, DegreeRange range);
/// "zwischen -90° und 90°"
std::string RangeText(DegreeRange range);

/// The date as "31.04.2024": day and month with two digits, the year with four.
std::string DateText(const TCalDate& date);
/// "" when the date is a day of the calendar the program computes with
/// (Julian before 15 October 1582, Gregorian from then on), else why not:
/// "der April hat 30 Tage".
std::string MissingDateReason(const TCalDate& date);

/// A clock reading in hours.minutes from 0.00 to 24.00 with minutes under 60.
bool IsClockReading(long double hm);
/// The rule a rejected reading breaks, as the dialogue states it.
constexpr const char* ClockReadingRule = "erlaubt sind 0.00 bis 24.00, Minuten unter 60";

/// A number as a message quotes it: up to ten significant digits, no
/// trailing zeros ("25.3", "-1", "1e+09").
std::string NumberText(long double value);

/// Date and clock in CET ("26.12.2015", "21:17:10") of a Julian date (UT),
/// rounded to the whole second.
struct CetInstant {
    std::string Date, Clock;
};
CetInstant CetDateAndClock(long double jd);

/// The effect chart spans 25 hours from the start of the interval, and the
/// instant of interest is drawn on it: it may lie from the start to 25 hours
/// later, or to the end of a longer interval (judged in whole seconds). ""
/// when it does, else the allowed range: "erlaubt ist der 05.01.2025,
/// 17:12:36 Uhr, bis zum 06.01.2025, 18:12:36 Uhr (MEZ)".
std::string InterestOutsideReason(long double jdStart, long double jdEnd, long double jdInterest);
