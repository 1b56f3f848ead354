#pragma once
// True parallactic effect and the two interpolations; all results radians,
// observed minus interpolated.

constexpr int EffectEntries = 51;  // half-hour steps over 25 hours

void ParallaxEffects(long double jd, long double& trueRa, long double& trueDec,
                     long double& angleRa, long double& angleDec, long double& linearRa,
                     long double& linearDec);
void MeasuredEffects(long double jd, long double& angleRa, long double& angleDec,
                     long double& linearRa, long double& linearDec);

extern long double TrueEffectRa[EffectEntries], TrueEffectDec[EffectEntries];
extern long double AngleEffectRa[EffectEntries], AngleEffectDec[EffectEntries];
extern long double LinearEffectRa[EffectEntries], LinearEffectDec[EffectEntries];
/// Entry i at JdStart + i/48.
void FillEffectTables();
