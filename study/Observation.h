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
    /// The file's lines of the positions at start, interest and end; 0 when typed.
    int StartPositionLine = 0, InterestPositionLine = 0, EndPositionLine = 0;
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

/// The measurement file as an observation; its texts are the file's own
/// fields, and MeasurementFileName is name. The file is read as spreadsheets
/// write it: fields separated by ";" (the format's own), tabs or "," (found
/// from the file), in double quotes or not, decimal point or comma, dates and
/// clocks in the forms of study/InputChecks.h, right ascensions in degrees or
/// hours with units. Lines with nothing but blanks and separators are skipped
/// wherever they stand; the others are taken in order: three headings, the
/// site, a heading, the instants of start, interest and end, two headings,
/// the positions at start, interest and end, and optionally
/// "Aequinoktium;J2000" (or ";Datum"), which chooses the frame. Every
/// further line with a digit is a further measured position
/// "Datum;Uhrzeit;Rektaszension;Deklination" (the same field forms), read
/// into Further in file order; further lines without a digit are headings. A line that holds what another line should (a
/// heading too many or too few) is refused, never read one line off. Dates
/// must exist, clocks lie within one day, angles within their ranges, and
/// the positions at start and end must span a great circle. On failure the
/// message names the file's own line number, the field and what was found.
Result<Observation> ReadMeasurementFile(const std::string& name);
/// The same for a file's bytes already read (the page, a session); the
/// messages quote shownName, which becomes the observation's file name.
Result<Observation> ReadMeasurementText(const std::string& bytes, const std::string& shownName);

/// The observation as a measurement file in the program's own form: 13
/// lines (14 for the frame J2000), then a heading and one line for each
/// further measured position, ";" between fields, decimal point,
/// UTF-8, dates TT.MM.JJJJ, clocks hh:mm:ss, angles in degrees. Every number
/// is written with the fewest digits that ReadMeasurementFile turns back into
/// the same bits, so the file gives the same study again.
std::string MeasurementFileText(const Observation& o);

// The pieces of the reader, open to the tests and to readers of further lines.
namespace detail {
/// A line of the file that holds something: its number in the file (from
/// 1), its text, and its fields without quotes, without the blanks around
/// them and without the empty fields at its end.
struct FileLine {
    int number = 0;
    std::string text;
    std::vector<std::string> fields;
};
/// ';', '\t' or ',': the first of them that stands outside quotes in the
/// site's line (the fourth with content), else anywhere; ';' in a file of none.
char FieldSeparator(const std::vector<std::string>& lines);
/// The fields of a line; "a ""b""" in quotes is a "b", and the separator
/// inside quotes belongs to the field.
std::vector<std::string> SplitFields(const std::string& line, char separator);
/// The lines that hold anything but blanks, separators and empty quotes.
std::vector<FileLine> ContentLines(const std::vector<std::string>& lines, char separator);
/// A line of a measured position: right ascension (degrees, or hours with
/// units) and declination (degrees), each within its range. content names
/// what the line should hold, for the message when it holds something else
/// ("Rektaszension;Deklination am Anfang"); the texts are the fields.
Outcome ReadPositionLine(const FileLine& line, char separator, const char* content,
                         TPolar& positionDeg, std::string& raText, std::string& decText);
/// Both fields of "a;b" as numbers (decimal point or comma).
Outcome ParseRealPair(const std::string& line, long double& first, long double& second);
/// A date in any form ReadDateText takes; the texts are its day, month and
/// year as DateText writes them ("06", "01", "2016").
Outcome ParseDateField(const std::string& field, std::string& dayText, std::string& monthText,
                       std::string& yearText, TCalDate& date);
/// h:mm, hh:mm, h:mm:ss, hh:mm:ss (seconds may have a fraction), from 00:00
/// to 24:00; the reading is hours.minutes and the text is that reading with
/// three decimals (FormatReal code 2.3), or more where the reading has more.
Outcome ParseClockField(const std::string& field, std::string& clockText, long double& clock);
}  // namespace detail
