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

constexpr long double KmPerEarthRadius = 6378.14L;  // equatorial radius

struct MoonDistance {
    /// False when these measurements cannot give a distance; Reason says why.
    bool Found = false;
    long double Scale = 0;       // k: the measured distance over the series' distance
    long double EarthRadii = 0;  // k · r at the instant of interest
    long double Km = 0;
    /// The distances that the measured deviations allow within the
    /// measurement error: the parallax (1/k) one standard error either side.
    long double LowerEarthRadii = 0, UpperEarthRadii = 0;
    long double MeasurementErrorDeg = DefaultMeasurementErrorDeg;
    /// The series' distance at the instant of interest.
    long double SeriesEarthRadii = 0, SeriesKm = 0;
    std::string Reason;  // one German sentence without ";"
};

/// The distance of the Moon from the measured positions of an accepted
/// observation: least squares over every measured position that is not an
/// end of the interval (the third and the further ones), right ascension
/// weighted by cos δ so that both coordinates count as arcs on the sky.
MoonDistance MeasureMoonDistance(const ParallaxResults& p, long double measurementErrorDeg);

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
/// "53 bis 65 Erdradien bei 0.1° Messfehler; nach den Reihen: 60.2 Erdradien",
/// or why there is no distance.
std::vector<std::string> DistanceLines(const MoonDistance& d);
/// The same lines joined by blanks.
std::string DistanceText(const MoonDistance& d);
/// A measurement error as the texts give it: "0.1", "0.05", "2".
std::string MeasurementErrorText(long double deg);
