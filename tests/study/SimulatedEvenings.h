// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Simulated evenings for the checks of the Moon's distance: the Moon as a
// perfect observer would measure it from the program's own series at the
// true instants, typed with a clock that may be an hour off, with normal
// noise from a fixed seed. Shared by the tests and the benchmark that runs
// the full count of evenings.

#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

#include "study/Distance.h"
#include "study/Parallax.h"
#include "study/Plausibility.h"

namespace simulated {

constexpr long double HourInDays = 1.0L / 24;
constexpr long double DegPerRad = 57.295779513082320876798L;
// 95 % of the normal distribution lie within this many standard deviations.
constexpr long double RangeConfidenceQuantile = 1.959964L;

// Seeded normal deviates by the Box-Muller transform of the generator's own
// uniform integers, so the draws are the same with every standard library.
class Noise {
public:
    explicit Noise(uint64_t seed) : engine_(seed) {}
    long double Next() {
        constexpr long double scale = 1.0L / 18446744073709551616.0L;  // 2^-64
        const long double u1 = (static_cast<long double>(engine_()) + 0.5L) * scale;
        const long double u2 = (static_cast<long double>(engine_()) + 0.5L) * scale;
        return std::sqrt(-2 * std::log(u1)) * std::cos(2 * 3.14159265358979323846L * u2);
    }
    // An integer from 0 to n - 1 (n small against 2^64: the bias is nil).
    int32_t Below(int32_t n) { return static_cast<int32_t>(engine_() % static_cast<uint64_t>(n)); }

private:
    std::mt19937_64 engine_;
};

/// How the student's clock relates to the CET the program takes.
enum class Clock {
    Right,
    SummerTime,  // read in CEST: the typed reading is an hour ahead of CET
    Universal,   // read in UT: the typed reading is an hour behind CET
};

inline long double TypedShiftDays(Clock c) {
    return c == Clock::SummerTime ? HourInDays : c == Clock::Universal ? -HourInDays : 0;
}

/// The topocentric Moon at the true instant jd (UT), at k times the
/// series' distance, in degrees as a student types it, plus noise.
inline TPolar MeasuredMoon(const ObservingSite& site, long double jd, Equinox frame,
                           long double k, Noise& noise, long double sigmaDeg) {
    TCalDate date{};
    long double clock = 0;
    CalendarDate(date, clock, jd);
    TPolar moon = MoonEquatorial(jd);
    MakeTopocentric(moon, site, date, clock, site.Site.Lon, k * moon.R / EarthRadiiPerAu);
    moon = InFrame(moon, jd, frame);
    long double ra = moon.Lon * DegPerRad + sigmaDeg * noise.Next();
    const long double dec = moon.Lat * DegPerRad + sigmaDeg * noise.Next();
    ra = std::fmod(ra, 360.0L);
    if (ra < 0) ra += 360;
    return {0, ra, dec};
}

/// The CET date and clock (hours.minutes) of jd as a student types it, to
/// the whole minute.
inline void TypedInstant(long double jd, TCalDate& date, long double& clock) {
    CalendarDate(date, clock, jd + 0.5L / 1440);  // to the nearest minute
    const long double hours = std::floor(clock);
    const long double minutes = std::floor((clock - hours) * 100 + 1e-6L);
    clock = hours + minutes / 100;
}

/// The instants of an evening (UT) where the student really measured.
struct Evening {
    long double latDeg = 0, lonDeg = 0;
    long double start = 0, interest = 0, end = 0;
    std::vector<long double> further;
};

/// The observation as typed: the instants shifted by the clock, the
/// positions measured at the true instants.
inline Observation TypedObservation(const Evening& e, Clock clock, long double sigmaDeg,
                                    long double noiseDeg, Noise& noise, long double k = 1,
                                    Equinox frame = Equinox::OfDate) {
    Observation o = DefaultObservation();
    o.LatDeg = e.latDeg;
    o.LonDeg = e.lonDeg;
    o.Frame = frame;
    o.MeasurementErrorDeg = sigmaDeg;
    const ObservingSite site = SiteFromDegrees(e.latDeg, e.lonDeg);
    const long double shift = TypedShiftDays(clock);
    TypedInstant(e.start + shift, o.StartDate, o.StartClock);
    TypedInstant(e.interest + shift, o.InterestDate, o.InterestClock);
    TypedInstant(e.end + shift, o.EndDate, o.EndClock);
    o.Measured1 = MeasuredMoon(site, e.start, frame, k, noise, noiseDeg);
    o.Measured3 = MeasuredMoon(site, e.interest, frame, k, noise, noiseDeg);
    o.Measured2 = MeasuredMoon(site, e.end, frame, k, noise, noiseDeg);
    for (long double jd : e.further) {
        FurtherMeasurement m;
        TypedInstant(jd + shift, m.Date, m.Clock);
        m.Position = MeasuredMoon(site, jd, frame, k, noise, noiseDeg);
        o.Further.push_back(m);
    }
    return o;
}

inline bool HighEnough(const ParallaxResults& p, long double jd, long double leastDeg) {
    return MoonAltitudeAt(p, jd) * DegPerRad >= leastDeg;
}

/// An evening as students plan one: a site in Germany, a start between
/// 18 and 23 h CET in the given months, the end a day and up to an hour
/// later, the instant of interest 4 to 10 hours after the start; redrawn
/// until the Moon stands at least 15° high at every instant, the true ones
/// and those an hour either side (so that a clock an hour off meets no
/// horizon and no refraction: only the clock is wrong).
inline Evening DrawEvening(Noise& draw, bool summer) {
    constexpr int32_t SummerMonths[] = {5, 6, 7, 8};
    constexpr int32_t WinterMonths[] = {11, 12, 1, 2};
    for (;;) {
        Evening e;
        const TCalDate date{1 + draw.Below(28),
                            (summer ? SummerMonths : WinterMonths)[draw.Below(4)],
                            2000 + draw.Below(31)};
        e.latDeg = 47 + draw.Below(800) / 100.0L;
        e.lonDeg = 6 + draw.Below(900) / 100.0L;
        const long double clock = 18 + draw.Below(5) + draw.Below(60) / 100.0L;
        e.start = JulianDate(date, clock);
        e.end = e.start + 1 + draw.Below(61) / 1440.0L;
        e.interest = e.start + (4 + draw.Below(6)) * HourInDays + draw.Below(60) / 1440.0L;
        ParallaxResults p;
        p.Site = SiteFromDegrees(e.latDeg, e.lonDeg);
        bool high = true;
        for (long double jd : {e.start, e.interest, e.end})
            for (long double shift : {-HourInDays, 0.0L, HourInDays})
                high = high && HighEnough(p, jd + shift, 15);
        if (high) return e;
    }
}

/// Whether the program doubts a distance: a warning beside it, or none for
/// a reason other than a geometry too weak for the stated error (that is
/// known before measuring, and an open range is no doubt either).
inline bool Doubted(const MoonDistance& d) {
    if (d.Found) return !d.Warning.empty();
    const bool weakGeometry = d.ScatterFactor == 1 && d.DesignParallaxError > 0 &&
                              RangeConfidenceQuantile * d.DesignParallaxError > 1;
    return !weakGeometry;
}

}  // namespace simulated
