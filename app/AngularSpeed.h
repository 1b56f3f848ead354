#pragma once
// The Moon's track sampled every quarter of an hour in three passes, the
// altitudes of Moon and Sun, and the angular speeds.

#include <string>

#include "astro/Mathe.h"

constexpr int MaxSamples = 481;  // 4 * 120 hours + 1
/// Pass index 1 geocentric, 2 topocentric, 3 topocentric not turning; row 0 unused.
extern double TrackRa[4][MaxSamples];   // hours
extern double TrackDec[4][MaxSamples];  // degrees
extern double MoonAltitude[MaxSamples];  // radians, pass 2
extern double SunAltitude[MaxSamples];   // radians, pass 2
extern std::string MinSpeedText, MaxSpeedText, MeanComputedText, MeanMeasuredText;

TPolar SunEquatorial(long double jd);
void EvaluateAngularSpeed();

/// Bounds of the Moon-motion chart from RaMin...DecMax.
void MoonChartBounds(long double& RaLow, long double& RaHigh, long double& DecLow,
                     long double& DecHigh);
