// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Whether measured positions can be the Moon's: each one against the
// computed topocentric Moon at its instant, in units of the stated error;
// the Moon's altitude there; and, where they lie far off, which common slip
// (a clock an hour off, a wrong date or year, swapped or mistyped
// coordinates; or the other equinox) makes them fit.

#include <string>
#include <vector>

#include "study/Parallax.h"

/// The file's lines of the measured positions; 0 where they were not read
/// from a file.
struct PositionLines {
    int Start = 0, Interest = 0, End = 0;
    std::vector<int> Further;  // in the order of the further positions
};

/// A measured position with its instant and how the texts name it.
struct MeasuredPoint {
    std::string Label;  // "die Position am Anfang (Zeile 11)", "die weitere Messung 2"
    long double Jd = 0;  // UT, as the observation gives it
    TPolar Position{};   // radians, in the frame of the study
};

/// The start, the instant of interest, the end, then every further position.
std::vector<MeasuredPoint> MeasuredPoints(const ParallaxResults& p, const PositionLines& lines);

/// The topocentric Moon at jd with the distance 1/q times the series' (in
/// the frame of p; q = 1 is the series' own distance).
TPolar ComputedMoon(const ParallaxResults& p, long double jd, long double q);
/// The computed Moon's altitude at the site (radians, without refraction).
long double MoonAltitudeAt(const ParallaxResults& p, long double jd);

/// Measured minus computed, each coordinate in units of the stated error
/// sigma (radians): right ascension as a coordinate, as the error is stated.
struct ScaledOffset {
    long double Ra = 0, Dec = 0;
};
std::vector<ScaledOffset> OffsetsFromComputed(const ParallaxResults& p,
                                              const std::vector<MeasuredPoint>& points,
                                              long double q, long double sigma);

/// The value that χ² with k degrees of freedom exceeds with probability
/// 0.001 (Wilson and Hilferty's cube-root approximation, within 3 % of the
/// tables for k ≥ 1, on the safe side).
long double ChiSquareBound(int k);

/// Which slip makes positions that lie far from the computed ones fit, as
/// one or more German sentences without ";", or "" when none does. sigma is
/// the stated error (radians).
std::string LikelySlip(const ParallaxResults& p, const std::vector<MeasuredPoint>& points,
                       long double sigma);

/// Whether the positions lie far from the computed ones in the frame of p
/// but fit within the stated error in the other: taken from a chart for
/// J2000 with the frame of date chosen, or the other way round.
bool OtherFrameFitsBetter(const ParallaxResults& p, const std::vector<MeasuredPoint>& points,
                          long double sigma);

/// "Die Position …": the label with a capital first letter.
std::string Capitalised(std::string text);
