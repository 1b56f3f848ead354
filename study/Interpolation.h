// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// True parallactic effect and the two interpolations; all results radians,
// observed minus interpolated.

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

/// The computed topocentric Moon at jd against the three references.
ParallaxEffect ParallaxEffects(const ParallaxResults& p, long double jd);
/// The third measured position against the interpolations of the first two at jd.
MeasuredEffect MeasuredEffects(const ParallaxResults& p, long double jd);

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
};
EffectTables FillEffectTables(const ParallaxResults& p);
