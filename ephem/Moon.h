// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "ephem/ExtendedPrecision.h"

/// Geocentric ecliptic position of the Moon, mean ecliptic and equinox of date.
/// T: Julian centuries since JD 2451545.0. Lon in [0, 2π), Lat in radians;
/// R in Earth radii. Pure function: no state, no allocation.
void MoonPosition(long double T, long double& Lon, long double& Lat, long double& R);

/// The two small helpers of the lunar series, visible only so that the tests
/// can pin their edge cases. Not meant for other callers.
namespace moon_detail {
/// x - trunc(x), moved into [0, 1) for negative x.
long double Frac01(long double x);
/// sin(2π·x) for x in turns, reduced by Frac01 first (2π as the series' 6.283185308).
long double Sin2Pi(long double x);
}  // namespace moon_detail
