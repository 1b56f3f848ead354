// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// How far away the Moon is, from the student's own measured positions.
//
// The measured deviation D of a position from the great circle through the
// first two measured positions holds the parallax: the nearer the Moon, the
// larger the share of D that comes from the observer's place on the turning
// Earth. The program computes the same deviation D(k) from its topocentric
// positions with the Moon's distance taken k times the series' distance at
// every instant, and finds the k that makes D(k) fit the measurements best.

#include <string>
#include <vector>

#include "study/Observation.h"
#include "study/Parallax.h"
#include "study/Plausibility.h"

constexpr long double KmPerEarthRadius = 6378.14L;  // equatorial radius
/// The probability that the stated range holds the true distance.
constexpr long double RangeConfidence = 0.95L;

/// The rules every distance fit follows, for one file or for a class's night.
/// The fits run in the parallax factor q = 1/k: the parallactic share of the
/// positions grows almost in proportion to it, so they are nearly a straight
/// line in q and Gauss-Newton steps land on the minimum within a few rounds.
namespace DistanceFitRules {
constexpr long double DerivativeStep = 1e-4L;   // in q, for the central difference
constexpr long double ScaleTolerance = 1e-11L;  // in k; the result is asked to 1e-9
constexpr int MostFitRounds = 40;
/// Nearer than this the topocentric formulas leave their range (the Moon
/// would stand inside or at the Earth); a fit that goes there has no answer.
constexpr long double NearestEarthRadii = 3;
/// A distance is given when the geometry and the stated error fix the
/// parallax to within its own size (with the range's probability): beyond
/// that not even a least distance can be told.
constexpr long double WidestParallaxShare = 1;
/// An upper end beyond ten times the series' distance (the parallax's range
/// reaching below a tenth of the series') tells a student nothing but "far":
/// the range counts as open upwards.
constexpr long double LeastParallaxShare = 0.1L;
/// The two-sided standard normal quantile of the range.
constexpr long double RangeQuantile = 1.959964L;
static_assert(RangeConfidence == 0.95L, "RangeQuantile belongs to a 95 % range");
}  // namespace DistanceFitRules
/// Below this altitude (degrees) refraction lifts the Moon noticeably.
constexpr long double LowestClearAltitudeDeg = 10;

/// A measured position against the computed Moon at the series' distance.
struct PositionCheck {
    std::string Label;              // "die Position am Anfang (Zeile 11)"
    long double OffsetDeg = 0;      // both coordinates' differences, combined
    long double OffsetSigmas = 0;   // the same in units of the stated error
    long double AltitudeDeg = 0;    // of the computed Moon, without refraction
};

struct MoonDistance {
    /// False when these measurements cannot give a distance; Reason says why.
    bool Found = false;
    long double Scale = 0;       // k: the measured distance over the series' distance
    long double EarthRadii = 0;  // k · r at the instant of interest
    long double Km = 0;
    /// The distances that hold the true one with the probability
    /// RangeConfidence: the parallax (1/k) that many standard errors either
    /// side, each end turned into a distance. UpperOpen when the parallax's
    /// range reaches (nearly) zero: no distance however large is ruled out,
    /// UpperEarthRadii is 0, and the texts give the lower bound alone (Scale,
    /// EarthRadii and Km are 0 where the estimate is no distance at all).
    long double LowerEarthRadii = 0, UpperEarthRadii = 0;
    bool UpperOpen = false;
    long double MeasurementErrorDeg = DefaultMeasurementErrorDeg;
    /// The series' distance at the instant of interest.
    long double SeriesEarthRadii = 0, SeriesKm = 0;
    std::string Reason;  // one German sentence without ";"
    /// What casts doubt on a distance that is given, German sentences without
    /// ";", or "".
    std::string Warning;
    /// The standard error of the parallax factor 1/k that the geometry and
    /// the stated error allow, before any estimate; whether a distance is
    /// given is decided from it (times ScatterFactor), never from the estimate.
    long double DesignParallaxError = 0;
    /// The scatter of the positions about the fitted ones over what the
    /// stated error explains, where a χ² test finds it larger; else 1.
    long double ScatterFactor = 1;
    /// Every measured position: start, interest, end, then the further ones.
    std::vector<PositionCheck> Positions;
};

/// The distance of the Moon from the measured positions of an accepted
/// observation: least squares over every measured position that is not an
/// end of the interval (the third and the further ones), right ascension
/// weighted by cos δ so that both coordinates count as arcs on the sky.
/// Before that every position is checked against the sky: a Moon below the
/// horizon, positions far from the computed ones that a slip explains, or a
/// geometry too weak for the stated error give no distance but a reason;
/// positions far off without a known slip, a scatter larger than stated, a
/// distance far from the series' and a low Moon give a warning.
MoonDistance MeasureMoonDistance(const ParallaxResults& p, long double measurementErrorDeg,
                                 const PositionLines& lines = {});

/// A deviation in right ascension and declination, radians.
struct SkyOffset {
    long double Ra = 0, Dec = 0;
};

/// The model's deviation D(k) at the instant jd (UT): the topocentric Moon
/// against the great-circle interpolation of the topocentric Moon at the
/// start and at the end, all with the distance k times the series' distance
/// (in the frame of p). At k = 1 it is ParallaxEffects' AngleRa and AngleDec.
/// False when the two ends span no great circle.
bool ModelDeviation(const ParallaxResults& p, long double jd, long double scale,
                    SkyOffset& deviation);

/// The result as a student reads it, in lines that belong together:
/// "Entfernung des Mondes aus den Messwerten: 58.4 Erdradien (372 000 km),"
/// "50 bis 72 Erdradien (95 %) bei 0.1° Messfehler; nach den Reihen: 60.2 Erdradien",
/// then DistanceNote when there is one; or why there is no distance.
std::vector<std::string> DistanceLines(const MoonDistance& d);
/// What stands beside the figures, the same on the chart, the worksheet and
/// in the table: the reason there is no distance, or that the range is open
/// upwards and the warning; "" when there is nothing to say.
std::string DistanceNote(const MoonDistance& d);
/// The same lines joined by blanks.
std::string DistanceText(const MoonDistance& d);
/// A measurement error as the texts give it: "0.1", "0.05", "2".
std::string MeasurementErrorText(long double deg);
