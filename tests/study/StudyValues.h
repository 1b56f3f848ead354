// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Every number an observation or a study holds, by name, for comparisons and
// for the finiteness checks; no test framework needed, so that the fuzz
// target shares it.

#include <cfloat>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "study/Observation.h"
#include "study/Study.h"

namespace study_test {

inline bool SameBits(long double a, long double b) {
    // Only the 80 value bits of the x87 format, whose padding is undefined;
    // every byte of a wider type (the 128-bit quad).
    constexpr std::size_t ValueBytes = LDBL_MANT_DIG == 64 ? 10 : sizeof(long double);
    return std::memcmp(&a, &b, ValueBytes) == 0;
}
inline bool SameDate(const TCalDate& a, const TCalDate& b) {
    return a.Day == b.Day && a.Month == b.Month && a.Year == b.Year;
}

using NamedReals = std::vector<std::pair<std::string, long double>>;
using NamedTexts = std::vector<std::pair<std::string, std::string>>;

inline void AddPolar(NamedReals& v, const std::string& name, const TPolar& p) {
    v.push_back({name + ".R", p.R});
    v.push_back({name + ".Lon", p.Lon});
    v.push_back({name + ".Lat", p.Lat});
}
inline void AddVector(NamedReals& v, const std::string& name, const TVector& p) {
    v.push_back({name + ".X", p.X});
    v.push_back({name + ".Y", p.Y});
    v.push_back({name + ".Z", p.Z});
    v.push_back({name + ".R", p.R});
}
inline void AddDate(NamedReals& v, const std::string& name, const TCalDate& d) {
    v.push_back({name + ".Day", static_cast<long double>(d.Day)});
    v.push_back({name + ".Month", static_cast<long double>(d.Month)});
    v.push_back({name + ".Year", static_cast<long double>(d.Year)});
}

/// The numbers of an observation, the frame as its number; Measured*.R is
/// unused and left out.
inline NamedReals Reals(const Observation& o) {
    NamedReals v = {{"LatDeg", o.LatDeg}, {"LonDeg", o.LonDeg},
                    {"StartClock", o.StartClock}, {"EndClock", o.EndClock},
                    {"InterestClock", o.InterestClock},
                    {"Measured1.Lon", o.Measured1.Lon}, {"Measured1.Lat", o.Measured1.Lat},
                    {"Measured2.Lon", o.Measured2.Lon}, {"Measured2.Lat", o.Measured2.Lat},
                    {"Measured3.Lon", o.Measured3.Lon}, {"Measured3.Lat", o.Measured3.Lat}};
    AddDate(v, "StartDate", o.StartDate);
    AddDate(v, "EndDate", o.EndDate);
    AddDate(v, "InterestDate", o.InterestDate);
    v.push_back({"Frame", static_cast<long double>(o.Frame)});
    return v;
}

inline NamedTexts Texts(const Observation& o) {
    return {{"LatText", o.LatText},
            {"LonText", o.LonText},
            {"StartDayText", o.StartDayText},
            {"StartMonthText", o.StartMonthText},
            {"StartYearText", o.StartYearText},
            {"StartClockText", o.StartClockText},
            {"EndDayText", o.EndDayText},
            {"EndMonthText", o.EndMonthText},
            {"EndYearText", o.EndYearText},
            {"EndClockText", o.EndClockText},
            {"InterestDayText", o.InterestDayText},
            {"InterestMonthText", o.InterestMonthText},
            {"InterestYearText", o.InterestYearText},
            {"InterestClockText", o.InterestClockText},
            {"Ra1Text", o.Ra1Text},
            {"Dec1Text", o.Dec1Text},
            {"Ra2Text", o.Ra2Text},
            {"Dec2Text", o.Dec2Text},
            {"Ra3Text", o.Ra3Text},
            {"Dec3Text", o.Dec3Text},
            {"MeasurementFileName", o.MeasurementFileName}};
}

inline NamedReals Reals(const ParallaxResults& p) {
    NamedReals v = {{"Site.Lat", p.Site.Site.Lat},   {"Site.Lon", p.Site.Site.Lon},
                    {"SinLat", p.Site.SinLat},       {"CosLat", p.Site.CosLat},
                    {"RhoSinLat", p.Site.RhoSinLat}, {"RhoCosLat", p.Site.RhoCosLat},
                    {"JdStart", p.JdStart},          {"JdEnd", p.JdEnd},
                    {"JdInterest", p.JdInterest},
                    {"SpanHours", static_cast<long double>(p.SpanHours)},
                    {"CompOmega", p.CompOmega},      {"CompRaRate", p.CompRaRate},
                    {"CompDecRate", p.CompDecRate},  {"MeasOmega", p.MeasOmega},
                    {"MeasRaRate", p.MeasRaRate},    {"MeasDecRate", p.MeasDecRate},
                    {"Frame", static_cast<long double>(p.Frame)}};
    AddPolar(v, "TopoStart", p.TopoStart);
    AddPolar(v, "TopoEnd", p.TopoEnd);
    AddVector(v, "CompU", p.CompU);
    AddVector(v, "CompW", p.CompW);
    AddPolar(v, "Measured1", p.Measured1);
    AddPolar(v, "Measured2", p.Measured2);
    AddPolar(v, "Measured3", p.Measured3);
    AddVector(v, "MeasU", p.MeasU);
    AddVector(v, "MeasW", p.MeasW);
    return v;
}

inline void AddEffect(NamedReals& v, const std::string& name, const ParallaxEffect& e) {
    v.push_back({name + ".TrueRa", e.TrueRa});
    v.push_back({name + ".TrueDec", e.TrueDec});
    v.push_back({name + ".AngleRa", e.AngleRa});
    v.push_back({name + ".AngleDec", e.AngleDec});
    v.push_back({name + ".LinearRa", e.LinearRa});
    v.push_back({name + ".LinearDec", e.LinearDec});
}
inline void AddEffect(NamedReals& v, const std::string& name, const MeasuredEffect& e) {
    v.push_back({name + ".AngleRa", e.AngleRa});
    v.push_back({name + ".AngleDec", e.AngleDec});
    v.push_back({name + ".LinearRa", e.LinearRa});
    v.push_back({name + ".LinearDec", e.LinearDec});
}

/// Every number of a study: the observation, the parallax results, the
/// samples up to LastSample with the extremes, and the effect tables.
inline NamedReals Reals(const Study& s) {
    NamedReals v = Reals(s.Obs);
    for (const auto& r : Reals(s.Parallax)) v.push_back(r);
    const MoonTrack& t = s.Track;
    for (int pass = 1; pass <= 3; ++pass)
        for (int j = 0; j <= t.LastSample; ++j) {
            const std::string at = "[" + std::to_string(pass) + "][" + std::to_string(j) + "]";
            v.push_back({"TrackRa" + at, t.TrackRa[pass][j]});
            v.push_back({"TrackDec" + at, t.TrackDec[pass][j]});
        }
    for (int j = 0; j <= t.LastSample; ++j) {
        v.push_back({"MoonAltitude[" + std::to_string(j) + "]", t.MoonAltitude[j]});
        v.push_back({"SunAltitude[" + std::to_string(j) + "]", t.SunAltitude[j]});
    }
    if (t.HourlySteps) {
        v.push_back({"LeastStep", t.LeastStep});
        v.push_back({"GreatestStep", t.GreatestStep});
    }
    v.push_back({"MeanComputed", t.MeanComputed});
    v.push_back({"MeanMeasured", t.MeanMeasured});
    v.push_back({"RaMin", t.RaMin});
    v.push_back({"RaMax", t.RaMax});
    v.push_back({"DecMin", t.DecMin});
    v.push_back({"DecMax", t.DecMax});
    const EffectTables& e = s.Effects;
    for (int i = 0; i < EffectEntries; ++i) {
        const std::string at = "[" + std::to_string(i) + "]";
        v.push_back({"TrueEffectRa" + at, e.TrueEffectRa[i]});
        v.push_back({"TrueEffectDec" + at, e.TrueEffectDec[i]});
        v.push_back({"AngleEffectRa" + at, e.AngleEffectRa[i]});
        v.push_back({"AngleEffectDec" + at, e.AngleEffectDec[i]});
        v.push_back({"LinearEffectRa" + at, e.LinearEffectRa[i]});
        v.push_back({"LinearEffectDec" + at, e.LinearEffectDec[i]});
    }
    AddEffect(v, "AtInterest", e.AtInterest);
    AddEffect(v, "MeasuredAtInterest", e.MeasuredAtInterest);
    return v;
}

inline NamedTexts Texts(const Study& s) {
    NamedTexts v = Texts(s.Obs);
    v.push_back({"SpanHoursText", s.Parallax.SpanHoursText});
    v.push_back({"MinSpeedText", s.Track.MinSpeedText});
    v.push_back({"MaxSpeedText", s.Track.MaxSpeedText});
    v.push_back({"MeanComputedText", s.Track.MeanComputedText});
    v.push_back({"MeanMeasuredText", s.Track.MeanMeasuredText});
    return v;
}

/// The name of the first value that is not finite, or "" when all are.
template <class T>
std::string FirstNonFinite(const T& value) {
    for (const auto& r : Reals(value))
        if (!std::isfinite(r.second)) return r.first;
    return "";
}

/// The name of the first speed text that shows no number, or "".
inline std::string FirstTextWithoutNumber(const Study& s) {
    for (const auto& t : Texts(s)) {
        if (t.first.find("Speed") == std::string::npos) continue;
        for (const char* bad : {"nan", "NaN", "inf", "Inf"})
            if (t.second.find(bad) != std::string::npos) return t.first;
    }
    return "";
}

/// What of an accepted study the Moon cannot do, or "": its track spans
/// less than 12 h of right ascension (it moves about 0.55°/h, some 66° in
/// the 120 hours an interval may last) and every computed effect in the
/// tables stays below MaxEffectDeg. The parallax itself is at most 1.03°,
/// but the tables run 25 hours whatever the interval: from a one-hour
/// interval the interpolations reach 25 times as far, and its daily swing of
/// about 0.27°/h grows to some 7° (6.9° the most in 12,800 observations from
/// 1600 to 2400 at every latitude). Measured deviations are the student's
/// numbers and are not judged.
constexpr long double MaxEffectDeg = 10;
inline std::string FirstImplausible(const Study& s) {
    const MoonTrack& t = s.Track;
    if (!(t.RaMax - t.RaMin < 12)) return "the track spans 12 h or more of right ascension";
    const EffectTables& e = s.Effects;
    auto tooLarge = [](long double rad) { return !(std::fabs(rad) / RadPerDeg < MaxEffectDeg); };
    for (int i = 0; i < EffectEntries; ++i)
        for (long double v : {e.TrueEffectRa[i], e.TrueEffectDec[i], e.AngleEffectRa[i],
                              e.AngleEffectDec[i], e.LinearEffectRa[i], e.LinearEffectDec[i]})
            if (tooLarge(v)) return "effect table entry " + std::to_string(i);
    const ParallaxEffect& a = e.AtInterest;
    for (long double v : {a.TrueRa, a.TrueDec, a.AngleRa, a.AngleDec, a.LinearRa, a.LinearDec})
        if (tooLarge(v)) return "computed effect at the instant of interest";
    return "";
}

}  // namespace study_test
