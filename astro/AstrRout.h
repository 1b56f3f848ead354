// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Calendar and time, sky coordinates and the observing site.
// Clock readings are hours.minutes in CET (UT + 1 h all year, no summer time);
// Julian dates are UT. Angles in radians.

#include <cstdint>

#include "astro/Mathe.h"

struct TCalDate {
    int32_t Day, Month, Year;
};

/// Observing site: Lon east positive, Lat north positive, radians.
struct TSite {
    long double Lon, Lat;
};

constexpr long double EarthFlattening = 1.0L / 298.257L;
/// e = sqrt(2f - f²), computed once at start-up; read by SiteFactors only.
extern const long double EarthEccentricity;
/// 8.794 arcseconds in radians: horizontal parallax of a body at 1 AU.
constexpr long double SolarParallax = 8.794L * Pi / 648000.0L;

long double HmToHours(long double c);
long double HoursToHm(long double x);
long double JulianCenturies(long double jd);
long double JulianDate(const TCalDate& date, long double c);
void CalendarDate(TCalDate& date, long double& c, long double jd);

void Obliquity(long double& eps, long double& sinEps, long double& cosEps, long double T);
void RotatePlane(long double& a, long double& b, long double s, long double c);
long double SiderealTime(const TCalDate& date, long double clock, long double lon);
void SiteFactors(long double& rhoSinLat, long double& rhoCosLat, long double lat);
void TopocentricShift(long double& ra, long double& dec, long double distAu,
                      long double rhoSinLat, long double rhoCosLat, long double theta);
/// In: right ascension, declination. Out (same arguments): azimuth from the
/// south, positive towards the west, and altitude. Due north the azimuth is π,
/// in the zenith 0.
void EquToHorizon(long double& raToAz, long double& decToAlt, long double sinLat,
                  long double cosLat, long double theta);
/// Radians in [0, π]; exactly 0 for two identical positions.
long double AngularDistance(long double ra1, long double dec1, long double ra2, long double dec2);
