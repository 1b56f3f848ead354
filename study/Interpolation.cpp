// SPDX-License-Identifier: GPL-3.0-or-later
#include "study/Interpolation.h"

#include <cmath>

// Position after t hours: g = u·cos(ωt) + w·sin(ωt), so at t = 0 the direction is u, and at ωt =
// π/2 it is w.
TPolar GreatCircleAt(const TVector& u, const TVector& w, long double omega, long double t) {
    TVector a = u, b = w, g{};
    VecScale(a, std::cos(omega * t));
    VecScale(b, std::sin(omega * t));
    VecAdd(a, b, g);
    TPolar p{};
    VecToPolar(g, p);
    return p;
}

ParallaxEffect ParallaxEffects(const ParallaxResults& p, long double jd) {
    TCalDate d{};
    long double c = 0;
    CalendarDate(d, c, jd);
    // Hours since the interval's start: the Julian-date difference in days times 24, so JdStart +
    // 0.5 gives t = 12.
    const long double t = (jd - p.JdStart) * 24;
    TPolar a = MoonEquatorial(jd);
    TPolar b = a;
    MakeTopocentric(a, p.Site, d, c, p.Site.Site.Lon, a.R / EarthRadiiPerAu);
    // What remains between a and b is the share of the Earth's turning.
    MakeTopocentric(b, p.Site, d, c, NonTurningLon(p, jd), b.R / EarthRadiiPerAu);
    // Both positions go into the same frame before they are subtracted, so the differences hold no
    // change of frame.
    a = InFrame(a, jd, p.Frame);
    b = InFrame(b, jd, p.Frame);

    // Right ascensions compared the short way round, so that 0 h between
    // the two is no jump of a whole turn.
    ParallaxEffect e;
    e.TrueRa = HalfTurnDifference(a.Lon - b.Lon);
    e.TrueDec = a.Lat - b.Lat;

    const TPolar g = GreatCircleAt(p.CompU, p.CompW, p.CompOmega, t);
    e.AngleRa = HalfTurnDifference(a.Lon - g.Lon);
    e.AngleDec = a.Lat - g.Lat;

    // The linear reference runs from the topocentric start position at constant rates. For large t
    // it can leave one turn; the short-way differences below absorb that.
    const long double la = p.CompRaRate * t + p.TopoStart.Lon;
    const long double ld = p.CompDecRate * t + p.TopoStart.Lat;
    e.LinearRa = HalfTurnDifference(a.Lon - la);
    e.LinearDec = a.Lat - ld;
    return e;
}

MeasuredEffect MeasuredEffects(const ParallaxResults& p, long double jd) {
    return MeasuredDeviation(p, p.Measured3, jd);
}

// Same references as ParallaxEffects, but built from the measurements: the great circle from
// MeasU/MeasW, the linear one from Measured1.
MeasuredEffect MeasuredDeviation(const ParallaxResults& p, const TPolar& position, long double jd) {
    const long double t = (jd - p.JdStart) * 24;
    MeasuredEffect e;
    const TPolar g = GreatCircleAt(p.MeasU, p.MeasW, p.MeasOmega, t);
    e.AngleRa = HalfTurnDifference(position.Lon - g.Lon);
    e.AngleDec = position.Lat - g.Lat;

    const long double la = p.MeasRaRate * t + p.Measured1.Lon;
    const long double ld = p.MeasDecRate * t + p.Measured1.Lat;
    e.LinearRa = HalfTurnDifference(position.Lon - la);
    e.LinearDec = position.Lat - ld;
    return e;
}

// A 48th of a day is half an hour, so entry 50 lies 25 h after the start.
long double EffectEntryJd(const ParallaxResults& p, int i) {
    return p.JdStart + static_cast<long double>(i) / 48;
}

// Every entry is filled even when the interval is shorter than 25 h. The further measurements keep
// the order of p.MeasuredFurther.
EffectTables FillEffectTables(const ParallaxResults& p) {
    EffectTables t;
    for (int i = 0; i < EffectEntries; ++i) {
        const ParallaxEffect e = ParallaxEffects(p, EffectEntryJd(p, i));
        t.TrueEffectRa[i] = e.TrueRa;
        t.TrueEffectDec[i] = e.TrueDec;
        t.AngleEffectRa[i] = e.AngleRa;
        t.AngleEffectDec[i] = e.AngleDec;
        t.LinearEffectRa[i] = e.LinearRa;
        t.LinearEffectDec[i] = e.LinearDec;
    }
    t.MeasuredAtInterest = MeasuredEffects(p, p.JdInterest);
    t.AtInterest = ParallaxEffects(p, p.JdInterest);
    for (const MeasuredInstant& m : p.MeasuredFurther)
        t.MeasuredFurther.push_back(MeasuredDeviation(p, m.Position, m.Jd));
    return t;
}
