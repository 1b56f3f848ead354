// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "ephem/ExtendedPrecision.h"

/// Geocentric ecliptic position of the Sun, mean ecliptic and equinox of date.
/// T: Julian centuries since JD 2451545.0. Lon in radians (negative down to
/// -2π for T < 0, same direction), Lat in radians, R in astronomical units.
void SunPosition(long double T, long double& Lon, long double& Lat, long double& R);
