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
