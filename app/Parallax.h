#pragma once
// Julian dates of the three instants, the topocentric Moon at both ends of the
// reference interval and the two interpolation bases (computed and measured).

#include <cstdint>
#include <string>

#include "astro/AstrRout.h"
#include "framework/Outcome.h"

constexpr long double EarthRadiiPerAu = 23454.78L;

extern long double SinEps, CosEps;  // obliquity of the epoch J2000
extern long double JdStart, JdEnd, JdInterest;
extern int32_t SpanHours;
extern std::string SpanHoursText;
extern TPolar TopoStart, TopoEnd;  // Lon RA, Lat Dec (radians), R Earth radii
extern TVector CompU, CompW;
extern long double CompOmega, CompRaRate, CompDecRate;  // radians per hour
extern TVector MeasU, MeasW;
extern long double MeasOmega, MeasRaRate, MeasDecRate;
extern long double RaMin, RaMax;    // hours, met by the sampling
extern long double DecMin, DecMax;  // degrees

/// Checks the observation and prepares the bases. A rejected observation
/// changes nothing and is explained in German.
Outcome ComputeParallax();

/// An ecliptic series (MoonPosition, SunPosition): T in, Lon, Lat, R out.
using EclipticSeries = void (*)(long double T, long double& Lon, long double& Lat, long double& R);
/// The series' position at jd turned to right ascension (Lon) and declination
/// (Lat) with the obliquity given by its sine and cosine; R unchanged.
TPolar EquatorialPosition(EclipticSeries series, long double jd, long double sinEps,
                          long double cosEps);
TPolar MoonEquatorial(long double jd);
void MakeTopocentric(TPolar& p, const TCalDate& date, long double clock, long double lon,
                     long double dist);
/// The site's longitude held back by 15 degrees per hour since JdStart: a site
/// that keeps its sidereal time, from which the sky does not turn.
long double NonTurningLon(long double jd);
