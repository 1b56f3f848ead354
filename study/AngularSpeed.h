// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The Moon's track sampled every quarter of an hour in three passes, the
// altitudes of Moon and Sun, and the angular speeds.

#include <cstdint>
#include <string>

#include "study/Parallax.h"

constexpr int MaxSamples = 481;  // 4 * 120 hours + 1

struct MoonTrack {
    /// Index of the last sample of each pass, 4 * SpanHours; -1 when none.
    int32_t LastSample = -1;
    /// Julian date (UT) of sample j, the same in all three passes: a running
    /// sum of quarter hours from JdStart - (1/24)/SpanHours, kept as summed.
    long double SampleJd[MaxSamples]{};
    /// Pass index 1 geocentric, 2 topocentric, 3 topocentric not turning; row 0 unused.
    /// Right ascension continuous along the track: a track that crosses 0 h
    /// runs on past 24 h (or below 0 h); HoursOnDial gives the reading.
    double TrackRa[4][MaxSamples]{};   // hours
    double TrackDec[4][MaxSamples]{};  // degrees
    double MoonAltitude[MaxSamples]{};  // radians, pass 2
    double SunAltitude[MaxSamples]{};   // radians, pass 2
    /// Extent of all three passes, hours and degrees.
    long double RaMin = 1000000, RaMax = -1000000;
    long double DecMin = 1000000, DecMax = -1000000;
    /// Degrees per hour: the least and the greatest hourly step of the
    /// non-turning pass (HourlySteps false when the interval has none: one
    /// hour), and the mean speeds over the interval.
    bool HourlySteps = false;
    long double LeastStep = 0, GreatestStep = 0;
    long double MeanComputed = 0, MeanMeasured = 0;
    std::string MinSpeedText, MaxSpeedText, MeanComputedText, MeanMeasuredText;
};

TPolar SunEquatorial(long double jd);
MoonTrack EvaluateAngularSpeed(const ParallaxResults& p);

/// hours moved by whole days to within 12 h of reference: a measured
/// position drawn beside the track it belongs to.
long double RaHoursNear(long double hours, long double reference);
/// The middle of the track's extent in right ascension, hours.
long double TrackMiddleRa(const MoonTrack& track);
/// Hours as a right ascension reads: in [0, 24).
long double HoursOnDial(long double hours);

/// Frame of the Moon-motion chart: tenths of an hour, whole degrees.
struct ChartBounds {
    long double RaLow = 0, RaHigh = 24, DecLow = -90, DecHigh = 90;
};
ChartBounds MoonChartBounds(const MoonTrack& track);
