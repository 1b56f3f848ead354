// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// True parallactic effect and the two interpolations; all results radians,
// observed minus interpolated.

#include <vector>

#include "study/Parallax.h"

constexpr int EffectEntries = 51;  // half-hour steps over 25 hours

struct ParallaxEffect {
    long double TrueRa = 0, TrueDec = 0;      // turning site minus non-turning site
    long double AngleRa = 0, AngleDec = 0;    // minus the great-circle interpolation
    long double LinearRa = 0, LinearDec = 0;  // minus the linear coordinate interpolation
};
struct MeasuredEffect {
    long double AngleRa = 0, AngleDec = 0;
    long double LinearRa = 0, LinearDec = 0;
};

/// The direction t hours after the start on the great circle of the basis
/// (u, w), turning at omega radians per hour: Lon right ascension in
/// [0, 2π), Lat declination.
TPolar GreatCircleAt(const TVector& u, const TVector& w, long double omega, long double t);

/// The computed topocentric Moon at jd against the three references.
ParallaxEffect ParallaxEffects(const ParallaxResults& p, long double jd);
/// The third measured position against the interpolations of the first two at jd.
MeasuredEffect MeasuredEffects(const ParallaxResults& p, long double jd);
/// A measured position (radians) against the interpolations of the first two at jd.
MeasuredEffect MeasuredDeviation(const ParallaxResults& p, const TPolar& position, long double jd);

/// The instant of entry i (0 .. EffectEntries - 1) of the effect tables: JdStart + i/48.
long double EffectEntryJd(const ParallaxResults& p, int i);

struct EffectTables {
    /// Entry i at JdStart + i/48, whatever the length of the interval.
    long double TrueEffectRa[EffectEntries]{}, TrueEffectDec[EffectEntries]{};
    long double AngleEffectRa[EffectEntries]{}, AngleEffectDec[EffectEntries]{};
    long double LinearEffectRa[EffectEntries]{}, LinearEffectDec[EffectEntries]{};
    /// At the instant of interest: the computed effects and the measured deviations.
    ParallaxEffect AtInterest;
    MeasuredEffect MeasuredAtInterest;
    /// Each further measured position against the interpolations at its instant.
    std::vector<MeasuredEffect> MeasuredFurther;
};
EffectTables FillEffectTables(const ParallaxResults& p);
