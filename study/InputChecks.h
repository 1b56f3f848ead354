// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What an observation may hold: dates that exist, clock readings of one day,
// angles within their range. The measurement file and the dialogue check the
// same limits and name the same reasons; only the place they name differs.

#include <string>

#include "astro/AstrRout.h"
#include "study/Outcome.h"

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

/// The date as "31.04.2024": day and month with two digits, the year with
/// four ("01.01.-0001" before the common era), as ReadDateText reads it back.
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

// Texts as students type them and spreadsheets write them. Each reader gives
// the value or a German reason that quotes the text as `shown` (the caller's
// quotes: the file's "…", the dialogue's „…“).

/// The text without the blanks around it: spaces, tabs and no-break spaces
/// (U+00A0, which spreadsheets put after numbers).
std::string TrimBlanks(const std::string& text);

/// "„text“": the text in German quotes, as the dialogue and the page show it.
std::string GermanQuoted(const std::string& text);

/// A number with a decimal point or a decimal comma ("48.93", "48,93").
Result<long double> ReadNumberText(const std::string& text, const std::string& shown);

/// The first of the years a two-digit year stands for (1930 to 2029, as the
/// common spreadsheets read them).
constexpr int32_t TwoDigitYearFirst = 1930;
/// "26.12.2015", "26.12.15", "6.1.15", "6.1.2015" or "2015-12-26"; a year
/// before the common era behind its separator with one to four digits
/// ("15.03.-44", "01.01.-0001"). The date must exist in the calendar the
/// program computes with.
Result<TCalDate> ReadDateText(const std::string& text, const std::string& shown);

/// Which forms a clock text may take.
enum class ClockForms {
    Colons,         // h:mm, hh:mm, h:mm:ss, hh:mm:ss, seconds with a fraction
    ColonsOrReading // also the reading hours.minutes, 21.172 for 21 h 17.2 min
};
/// The clock reading (hours.minutes, CET) of a clock text, from 0:00 to
/// 24:00. A reading with finitely many decimals is the number nearest to
/// them, exactly as when it is typed: 21:17:12 gives the same bits as 21.172.
Result<long double> ReadClockText(const std::string& text, const std::string& shown,
                                  ClockForms forms);
/// A clock text with the zone it was read in after it ("21:17 MESZ",
/// "21:17:12 UT", "21:17 +02:00", "21.172 MESZ"; see study/TimeZones.h), or
/// without one (CET). reading is hours.minutes in that zone.
struct ZonedClock {
    long double reading = 0;
    int32_t offsetMinutes = 60;  // CetOffsetMinutes
    bool zoneGiven = false;
};
Result<ZonedClock> ReadZonedClockText(const std::string& text, const std::string& shown,
                                      ClockForms forms);
/// The date one day later (days = 1) or earlier (-1), across the calendar
/// reform of October 1582 as the calendar routines count.
TCalDate NeighbourDate(const TCalDate& date, int days);
/// A date and clock reading in a zone turned into CET, exactly: the reading
/// is the one the same instant typed in CET gives ("00:30 MESZ" on the 27th
/// is 23:30 on the 26th).
void ToCet(TCalDate& date, long double& reading, int32_t offsetMinutes);

/// The reading as the file writes it, hh:mm:ss with as many decimals of the
/// seconds as it takes for ReadClockText to give the same bits back.
std::string ClockFileText(long double reading);

/// A right ascension in degrees ("113.38", "113,38") or in hours with units
/// ("7h 33m 31s", "7h33,5m", "7,558h"); the value is degrees, 0 to 360.
Result<long double> ReadRightAscensionText(const std::string& text, const std::string& shown);

/// A number of degrees within range; what names the quantity in the reason
/// ("die geographische Breite").
Result<long double> ReadDegreesText(const std::string& text, const std::string& shown,
                                    DegreeRange range, const char* what);

/// The shortest decimal text (no exponent, point as decimal mark) that
/// TextToReal reads back to the same bits.
std::string RoundTripText(long double value);

/// Date and clock in CET ("26.12.2015", "21:17:10") of a Julian date (UT),
/// rounded to the whole second.
struct CetInstant {
    std::string Date, Clock;
};
CetInstant CetDateAndClock(long double jd);

/// The interval's length as the computation takes it: one to 120 hours,
/// judged in whole seconds.
constexpr long double ShortestIntervalSeconds = 3600;
constexpr long double LongestIntervalSeconds = 120 * 3600;
/// "" when the interval from jdStart to jdEnd (UT) runs forwards and its
/// length is allowed, else why not, quoting both instants in CET: "das Ende
/// des Bezugsintervalls (…) liegt vor seinem Anfang (…); sind Anfang und
/// Ende vertauscht?".
std::string IntervalReason(long double jdStart, long double jdEnd);
/// "120 Stunden 30 Minuten", "59 Minuten 59 Sekunden": a length in whole seconds.
std::string DurationText(long double seconds);

/// The effect chart spans 25 hours from the start of the interval, and the
/// instant of interest is drawn on it: it may lie from the start to 25 hours
/// later, or to the end of a longer interval (judged in whole seconds). ""
/// when it does, else the allowed range: "erlaubt ist der 05.01.2025,
/// 17:12:36 Uhr, bis zum 06.01.2025, 18:12:36 Uhr (MEZ)".
std::string InterestOutsideReason(long double jdStart, long double jdEnd, long double jdInterest);
