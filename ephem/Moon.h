#pragma once
/// Geocentric ecliptic position of the Moon, mean equinox of date.
/// T: Julian centuries since JD 2451545.0. Lon in [0, 2π), Lat in radians;
/// R in Earth radii. Pure function: no state, no allocation.
void MoonPosition(long double T, long double& Lon, long double& Lat, long double& R);
