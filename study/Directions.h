// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Directions on the sky and the great circle two of them span; shared by the
// measurement file's checks and the computation.

#include "astro/Mathe.h"

/// A measured position in degrees (Lon right ascension, Lat declination) as a
/// direction in radians, R = 1.
TPolar MeasuredDirection(TPolar deg);

/// w completes the great-circle basis (u, w) through the unit vectors u and
/// v. False when u and v lie on one line: the perpendicular would be noise.
bool GreatCircleW(const TVector& u, const TVector& v, TVector& w);

/// How two measured positions (degrees) lie: distinct, or on one line
/// through the centre, where they span no great circle.
enum class PairDirections { Distinct, Same, Opposite };
PairDirections CompareDirections(const TPolar& deg1, const TPolar& deg2);
