// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One observation as the student gave it: the site, three instants and the
// Moon measured at each, held as numbers and as the texts the dialogue offers
// (the title of the Moon-motion chart quotes some of them).

#include <string>
#include <vector>

#include "astro/AstrRout.h"
#include "study/Outcome.h"

/// The equinox of the computed right ascensions and declinations: the
/// series' own (mean equinox of date, turned with the obliquity of J2000) or
/// that of today's star charts and planetarium programs.
enum class Equinox { OfDate, J2000 };

/// How exact a measured coordinate is taken to be unless the command line
/// says otherwise, and the span it may say (degrees).
constexpr long double DefaultMeasurementErrorDeg = 0.1L;
constexpr long double LeastMeasurementErrorDeg = 0.01L;
constexpr long double GreatestMeasurementErrorDeg = 2.0L;

/// A measured position beyond the three of the exercise: the file's lines
/// after its 13 (or 14). Only the distance of the Moon and the charts use it.
struct FurtherMeasurement {
    TCalDate Date{};
    long double Clock = 0;  // CET hours.minutes
    TPolar Position{};      // Lon right ascension, Lat declination, degrees; R unused
    int Line = 0;           // the file's line number, 0 when not from a file
};

struct Observation {
    long double LatDeg = 0, LonDeg = 0;  // geographic, east positive
    TCalDate StartDate{}, EndDate{}, InterestDate{};
    long double StartClock = 0, EndClock = 0, InterestClock = 0;  // CET hours.minutes
    /// Lon = right ascension, Lat = declination, in degrees as entered; R unused.
    TPolar Measured1{}, Measured2{}, Measured3{};

    std::string LatText, LonText;
    std::string StartDayText, StartMonthText, StartYearText, StartClockText;
    std::string EndDayText, EndMonthText, EndYearText, EndClockText;
    std::string InterestDayText, InterestMonthText, InterestYearText, InterestClockText;
    std::string Ra1Text, Dec1Text, Ra2Text, Dec2Text, Ra3Text, Dec3Text;
    std::string MeasurementFileName;
    /// Not part of the classic exercise: an optional 14th line of the file or
    /// the command line chooses J2000.
    Equinox Frame = Equinox::OfDate;
    /// Further measured positions, in the file's order.
    std::vector<FurtherMeasurement> Further;
    /// The error of each measured coordinate (degrees), which bounds the
    /// distance of the Moon; from the command line, not from the file.
    long double MeasurementErrorDeg = DefaultMeasurementErrorDeg;
};

/// The observation of 26/27 December 2015 that the program offers first and
/// ships as its sample measurement file.
Observation DefaultObservation();

/// The site as the computations use it, made from degrees.
struct ObservingSite {
    TSite Site{};  // radians
    long double SinLat = 0, CosLat = 0;
    long double RhoSinLat = 0, RhoCosLat = 0;  // ρ·sin φ', ρ·cos φ', Earth radii
};
ObservingSite SiteFromDegrees(long double latDeg, long double lonDeg);

/// The 13-line measurement file as an observation; its texts are the file's
/// own fields, and MeasurementFileName is name. A 14th line
/// "Aequinoktium;J2000" (or ";Datum") chooses the frame; any other 14th line
/// is ignored, as spreadsheets add empty rows. Dates must exist, clocks lie
/// within one day, angles within their ranges (study/InputChecks.h), and the
/// positions of lines 11 and 13 must span a great circle. On failure the
/// message says line, field and what was found.
Result<Observation> ReadMeasurementFile(const std::string& name);

// The field readers of the measurement file, open to the tests. A field may
// carry blanks and tabs around it; the messages name the field, not the line.
namespace detail {
/// Cuts the line at its first ";" and converts both fields (decimal point).
Outcome ParseRealPair(const std::string& line, long double& first, long double& second);
/// Fixed columns: 1-2 day, 4-5 month, 7-10 year, plain decimal digits; 3 and
/// 6 are any separator but a digit. The date must exist.
Outcome ParseDateField(const std::string& field, std::string& dayText, std::string& monthText,
                       std::string& yearText, TCalDate& date);
/// Fixed columns: 1-2 hours, 4-5 minutes, 7-8 seconds (or h:mm:ss with one
/// digit of hours), from 00:00:00 to 24:00:00; the reading is hours.minutes
/// and the text is that reading formatted with code 2.3.
Outcome ParseClockField(const std::string& field, std::string& clockText, long double& clock);
}  // namespace detail
