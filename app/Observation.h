#pragma once
// The observation: site, three instants, three measured Moon positions, each
// held as the text the prompts offer and as the number the computation uses.

#include <string>

#include "astro/AstrRout.h"
#include "framework/Outcome.h"

extern TSite Site;  // radians
extern long double SinLat, CosLat, RhoSinLat, RhoCosLat;
extern TCalDate StartDate, EndDate, InterestDate;
extern long double StartClock, EndClock, InterestClock;  // CET hours.minutes
/// Lon = right ascension, Lat = declination: degrees when entered, radians
/// (R = 1) once ComputeParallax has run.
extern TPolar Measured1, Measured2, Measured3;

extern std::string LatText, LonText;
extern std::string StartDayText, StartMonthText, StartYearText, StartClockText;
extern std::string EndDayText, EndMonthText, EndYearText, EndClockText;
extern std::string InterestDayText, InterestMonthText, InterestYearText, InterestClockText;
extern std::string Ra1Text, Dec1Text, Ra2Text, Dec2Text, Ra3Text, Dec3Text;
extern std::string MeasurementFileName;

/// Seam to the drawing surface: the driver sets it to InitPalette.
extern void (*InitPaletteHook)();

void SetDefaults();
/// Fills the whole observation from the 13-line measurement file. On failure
/// nothing of the observation is changed and the message says line, field
/// and what was found.
Outcome ReadMeasurementFile(const std::string& name);

// The field readers of the measurement file, open to the tests. A field may
// carry blanks and tabs around it; the messages name the field, not the line.
namespace detail {
/// Cuts the line at its first ";" and converts both fields (decimal point).
Outcome ParseRealPair(const std::string& line, long double& first, long double& second);
/// Fixed columns: 1-2 day, 4-5 month, 7-10 year; 3 and 6 are any separator.
Outcome ParseDateField(const std::string& field, std::string& dayText, std::string& monthText,
                       std::string& yearText, TCalDate& date);
/// Fixed columns: 1-2 hours, 4-5 minutes, 7-8 seconds; the reading is hours.minutes
/// and the text is that reading formatted with code 2.3.
Outcome ParseClockField(const std::string& field, std::string& clockText, long double& clock);
}  // namespace detail
