// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Julian dates of the three instants, the topocentric Moon at both ends of the
// reference interval and the two interpolation bases (computed and measured).

#include <cstdint>
#include <string>
#include <vector>

#include "astro/AstrRout.h"
#include "study/Directions.h"
#include "study/Observation.h"
#include "study/Outcome.h"

constexpr long double EarthRadiiPerAu = 23454.78L;

/// A further measured position with its instant, ready for the computations.
struct MeasuredInstant {
    long double Jd = 0;  // UT
    TCalDate Date{};     // CET, as entered
    long double Clock = 0;
    TPolar Position{};  // radians, R = 1
};

struct ParallaxResults {
    ObservingSite Site;
    Equinox Frame = Equinox::OfDate;  // of every computed position below and after
    long double JdStart = 0, JdEnd = 0, JdInterest = 0;  // UT
    int32_t SpanHours = 0;  // the interval in whole hours, rounded half to even
    std::string SpanHoursText;
    TPolar TopoStart{}, TopoEnd{};  // Lon RA, Lat Dec (radians), R Earth radii
    TVector CompU{}, CompW{};
    long double CompOmega = 0, CompRaRate = 0, CompDecRate = 0;  // radians per hour
    /// The measured positions in radians, R = 1.
    TPolar Measured1{}, Measured2{}, Measured3{};
    TVector MeasU{}, MeasW{};
    long double MeasOmega = 0, MeasRaRate = 0, MeasDecRate = 0;  // radians per hour
    /// The observation's further measured positions, in its order.
    std::vector<MeasuredInstant> MeasuredFurther;
};

/// Checks the observation and prepares the bases; a rejected observation is
/// explained in German.
Result<ParallaxResults> ComputeParallax(const Observation& obs);

/// An ecliptic series (MoonPosition, SunPosition): T in, Lon, Lat, R out.
using EclipticSeries = void (*)(long double T, long double& Lon, long double& Lat, long double& R);
/// The series' position at jd turned to right ascension (Lon) and declination
/// (Lat) with the obliquity of the epoch J2000; R unchanged.
TPolar EquatorialPosition(EclipticSeries series, long double jd);
TPolar MoonEquatorial(long double jd);
/// Shifts p (Lon RA, Lat Dec) to the site, whose sidereal time is taken for
/// the longitude lon; dist is the distance in Earth radii.
void MakeTopocentric(TPolar& p, const ObservingSite& site, const TCalDate& date,
                     long double clock, long double lon, long double dist);
/// The general precession in longitude from J2000.0 to T (Julian centuries
/// since J2000.0), radians: the IAU 1976 polynomial.
long double GeneralPrecession(long double T);
/// A right ascension and declination (Lon, Lat) of the mean equinox of date
/// carried back to the equinox J2000.0; R unchanged. It turns the ecliptic
/// longitude back by the general precession and neglects the slow turning of
/// the ecliptic itself (below 0.5" a year, about 8" between 2000 and 2016).
TPolar ToJ2000(const TPolar& p, long double jd);
/// p as the frame asks: unchanged of date, carried back for J2000.
TPolar InFrame(const TPolar& p, long double jd, Equinox frame);

/// The site's longitude held back by 15 degrees per hour since JdStart: a site
/// that keeps its sidereal time, from which the sky does not turn.
long double NonTurningLon(const ParallaxResults& p, long double jd);
