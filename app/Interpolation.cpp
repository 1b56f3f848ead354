/*
 * Computes, for one Julian date, how far the Moon's topocentric position lies from three
 * references, each as observed minus reference in right ascension and declination. The references
 * are the same position with the site held at NonTurningLon, a great-circle interpolation and a
 * linear interpolation. The computed case uses the Comp* and TopoStart values; the measured case
 * uses the Meas* values with Measured1 and Measured3. All of these, plus JdStart and Site, are
 * globals from elsewhere and must be set before any call. FillEffectTables fills the six tables
 * with EffectEntries half-hour samples from JdStart.
 */
#include "app/Interpolation.h"

#include <cmath>

#include "app/Observation.h"
#include "app/Parallax.h"

long double TrueEffectRa[EffectEntries], TrueEffectDec[EffectEntries];
long double AngleEffectRa[EffectEntries], AngleEffectDec[EffectEntries];
long double LinearEffectRa[EffectEntries], LinearEffectDec[EffectEntries];

namespace {

// The direction t hours after the start on the great circle of the basis
// (u, w), turning at omega radians per hour.
TPolar AngleInterpolation(const TVector& u, const TVector& w, long double omega, long double t) {
    // g = u·cos(ωt) + w·sin(ωt), so at t = 0 the direction is u itself.
    TVector a = u, b = w, g{};
    VecScale(a, std::cos(omega * t));
    VecScale(b, std::sin(omega * t));
    VecAdd(a, b, g);
    TPolar p{};
    VecToPolar(g, p);
    return p;
}

}  // namespace

void ParallaxEffects(long double jd, long double& trueRa, long double& trueDec,
                     long double& angleRa, long double& angleDec, long double& linearRa,
                     long double& linearDec) {
    TCalDate d{};
    long double c = 0;
    CalendarDate(d, c, jd);
    // Hours since JdStart: half a day after the start gives t = 12.
    const long double t = (jd - JdStart) * 24;
    TPolar a = MoonEquatorial(jd);
    TPolar b = a;
    MakeTopocentric(a, d, c, Site.Lon, a.R / EarthRadiiPerAu);
    // What remains between a and b is the share of the Earth's turning.
    MakeTopocentric(b, d, c, NonTurningLon(jd), b.R / EarthRadiiPerAu);
    // Differences in the polar angles, in radians.
    trueRa = a.Lon - b.Lon;
    trueDec = a.Lat - b.Lat;

    const TPolar g = AngleInterpolation(CompU, CompW, CompOmega, t);
    angleRa = a.Lon - g.Lon;
    angleDec = a.Lat - g.Lat;

    // Linear in time from the starting topocentric position: at t = 0 the linear reference equals
    // TopoStart.
    const long double la = CompRaRate * t + TopoStart.Lon;
    const long double ld = CompDecRate * t + TopoStart.Lat;
    linearRa = a.Lon - la;
    linearDec = a.Lat - ld;
}

void MeasuredEffects(long double jd, long double& angleRa, long double& angleDec,
                     long double& linearRa, long double& linearDec) {
    const long double t = (jd - JdStart) * 24;
    const TPolar g = AngleInterpolation(MeasU, MeasW, MeasOmega, t);
    // Only the third measured position is compared. jd serves only to place it in time on both
    // interpolations.
    angleRa = Measured3.Lon - g.Lon;
    angleDec = Measured3.Lat - g.Lat;

    // The linear reference starts at Measured1, so Measured1 is the value at t = 0.
    const long double la = MeasRaRate * t + Measured1.Lon;
    const long double ld = MeasDecRate * t + Measured1.Lat;
    linearRa = Measured3.Lon - la;
    linearDec = Measured3.Lat - ld;
}

void FillEffectTables() {
    // Step i/48 of a day is half an hour, so entry 50 lies 25 hours after JdStart.
    for (int i = 0; i < EffectEntries; ++i)
        ParallaxEffects(JdStart + static_cast<long double>(i) / 48, TrueEffectRa[i],
                        TrueEffectDec[i], AngleEffectRa[i], AngleEffectDec[i], LinearEffectRa[i],
                        LinearEffectDec[i]);
}
