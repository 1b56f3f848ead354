// SPDX-License-Identifier: GPL-3.0-or-later
#include "study/Study.h"

#include <cmath>
#include <initializer_list>
#include <utility>

namespace {

// Each overload is finite only when every component is. A TVector counts its R as well as X, Y and
// Z, so a NaN length fails even with finite coordinates.
bool Finite(long double x) { return std::isfinite(x); }
bool Finite(const TPolar& p) { return Finite(p.R) && Finite(p.Lon) && Finite(p.Lat); }
bool Finite(const TVector& v) { return Finite(v.R) && Finite(v.X) && Finite(v.Y) && Finite(v.Z); }

// The values are checked at indices 0 to count−1. A count of zero or less checks nothing and gives
// true.
template <class T>
bool AllFinite(const T* values, int count) {
    for (int k = 0; k < count; ++k)
        if (!Finite(values[k])) return false;
    return true;
}
bool AllFinite(std::initializer_list<long double> values) {
    for (long double v : values)
        if (!Finite(v)) return false;
    return true;
}

// Checks both lists of further measurements, the instants with their positions and their effects.
// Empty lists pass.
bool FurtherFinite(const ParallaxResults& p, const EffectTables& e) {
    for (const MeasuredInstant& m : p.MeasuredFurther)
        if (!Finite(m.Jd) || !Finite(m.Position)) return false;
    for (const MeasuredEffect& m : e.MeasuredFurther)
        if (!AllFinite({m.AngleRa, m.AngleDec, m.LinearRa, m.LinearDec})) return false;
    return true;
}

}  // namespace

// Track and Effects are derived from the parallax alone. The distance also needs the stated error
// and the file lines of the positions.
Study MakeStudy(const Observation& obs, const ParallaxResults& parallax) {
    Study s;
    s.Obs = obs;
    s.Parallax = parallax;
    s.Track = EvaluateAngularSpeed(parallax);
    s.Effects = FillEffectTables(parallax);
    // The further lines are pushed in the order of obs.Further, so the k-th line belongs to the
    // k-th further measurement.
    PositionLines lines{obs.StartPositionLine, obs.InterestPositionLine, obs.EndPositionLine, {}};
    for (const FurtherMeasurement& m : obs.Further) lines.Further.push_back(m.Line);
    s.Distance = MeasureMoonDistance(parallax, obs.MeasurementErrorDeg, lines);
    return s;
}

std::string NonFiniteQuantity(const Study& s) {
    const ParallaxResults& p = s.Parallax;
    const MoonTrack& t = s.Track;
    const EffectTables& e = s.Effects;
    // LastSample is an index, so the arrays are checked from 0 through LastSample. For LastSample
    // 47 that is 48 values.
    const int samples = t.LastSample + 1;
    // The order of the list decides which quantity the message names: the first one that is not
    // finite wins. LeastStep and GreatestStep count only when HourlySteps is set. The distance
    // values beyond SeriesEarthRadii count only when Found is set.
    struct Quantity { bool finite; const char* what; };
    const Quantity quantities[] = {
        {AllFinite({p.JdStart, p.JdEnd, p.JdInterest}), "die Julianischen Daten"},
        {Finite(p.TopoStart) && Finite(p.TopoEnd) && Finite(p.CompU) && Finite(p.CompW) &&
             AllFinite({p.CompOmega, p.CompRaRate, p.CompDecRate}),
         "die berechneten Mondpositionen"},
        {Finite(p.Measured1) && Finite(p.Measured2) && Finite(p.Measured3) && Finite(p.MeasU) &&
             Finite(p.MeasW) && AllFinite({p.MeasOmega, p.MeasRaRate, p.MeasDecRate}),
         "die gemessenen Mondpositionen"},
        {AllFinite(t.TrackRa[1], samples) && AllFinite(t.TrackRa[2], samples) &&
             AllFinite(t.TrackRa[3], samples) && AllFinite(t.TrackDec[1], samples) &&
             AllFinite(t.TrackDec[2], samples) && AllFinite(t.TrackDec[3], samples) &&
             AllFinite({t.RaMin, t.RaMax, t.DecMin, t.DecMax}),
         "die Mondbahn"},
        {AllFinite(t.MoonAltitude, samples) && AllFinite(t.SunAltitude, samples),
         "die Höhen von Mond und Sonne"},
        {AllFinite({t.MeanComputed, t.MeanMeasured}) &&
             (!t.HourlySteps || AllFinite({t.LeastStep, t.GreatestStep})),
         "die Winkelgeschwindigkeit"},
        {AllFinite(e.TrueEffectRa, EffectEntries) && AllFinite(e.TrueEffectDec, EffectEntries) &&
             AllFinite({e.AtInterest.TrueRa, e.AtInterest.TrueDec}),
         "der wahre parallaktische Effekt"},
        {AllFinite(e.AngleEffectRa, EffectEntries) && AllFinite(e.AngleEffectDec, EffectEntries) &&
             AllFinite({e.AtInterest.AngleRa, e.AtInterest.AngleDec}),
         "der Effekt gegen die Winkelinterpolation"},
        {AllFinite(e.LinearEffectRa, EffectEntries) &&
             AllFinite(e.LinearEffectDec, EffectEntries) &&
             AllFinite({e.AtInterest.LinearRa, e.AtInterest.LinearDec}),
         "der Effekt gegen die lineare Interpolation"},
        {AllFinite({e.MeasuredAtInterest.AngleRa, e.MeasuredAtInterest.AngleDec,
                    e.MeasuredAtInterest.LinearRa, e.MeasuredAtInterest.LinearDec}),
         "die gemessene Abweichung zum interessierenden Zeitpunkt"},
        {FurtherFinite(p, e), "die weiteren Messungen"},
        {AllFinite({s.Distance.SeriesEarthRadii}) &&
             (!s.Distance.Found ||
              AllFinite({s.Distance.EarthRadii, s.Distance.Km, s.Distance.LowerEarthRadii,
                         s.Distance.UpperEarthRadii})),
         "die Entfernung des Mondes"},
    };
    // Stops at the first quantity that is not finite and returns its German name.
    for (const Quantity& q : quantities)
        if (!q.finite) return q.what;
    return "";
}

// A failure of ComputeParallax passes its own message through unchanged. Otherwise the finished
// study is rejected when a value is not finite, and the message names that quantity, for example
// "(die Mondbahn)".
Result<Study> StudyObservation(const Observation& obs) {
    const Result<ParallaxResults> parallax = ComputeParallax(obs);
    if (!parallax.ok) return Result<Study>::Fail(parallax.message);
    Study study = MakeStudy(obs, parallax.value);
    const std::string what = NonFiniteQuantity(study);
    if (!what.empty())
        return Result<Study>::Fail("Aus dieser Beobachtung ergibt sich kein endliches Ergebnis (" +
                                   what + "); bitte Ort, Zeitpunkte und Positionen prüfen.");
    return Result<Study>::Fine(std::move(study));
}
