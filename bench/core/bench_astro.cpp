// SPDX-License-Identifier: GPL-3.0-or-later
// The core routines the charts call thousands of times per drawing.
#include <benchmark/benchmark.h>

#include <cmath>

#include "astro/AstrRout.h"
#include "study/NumberTexts.h"

namespace {

void BM_JulianDate(benchmark::State& state)
{
    int i = 0;
    for (auto _ : state) {
        // Day 1 to 28, month 1 to 12 and year 1900 to 2199 each cycle with i, so every date is
        // valid; for example i = 30 gives 3 July 1930. The clock argument stays fixed.
        const TCalDate d{1 + i % 28, 1 + i % 12, 1900 + i % 300};
        benchmark::DoNotOptimize(JulianDate(d, 21.172L));
        ++i;
    }
}
BENCHMARK(BM_JulianDate);

void BM_CalendarDate(benchmark::State& state)
{
    // Starts at the J2000.0 epoch, noon on 1 January 2000, and walks forward one step per
    // iteration so no result is reused.
    long double jd = 2451545.0L;
    TCalDate d{};
    long double c = 0;
    for (auto _ : state) {
        CalendarDate(d, c, jd);
        benchmark::DoNotOptimize(c);
        jd += 0.0104166L;  // a quarter of an hour
    }
}
BENCHMARK(BM_CalendarDate);

void BM_SiderealTime(benchmark::State& state)
{
    const TCalDate d{15, 3, 2024};
    long double clock = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(SiderealTime(d, clock, 0.1562L));
        // Steps the clock by 0.15 h and wraps to 0 once it passes 23, keeping it within one day:
        // after 154 steps it reads 23.1, and the next step resets it.
        clock = clock < 23.0L ? clock + 0.15L : 0;
    }
}
BENCHMARK(BM_SiderealTime);

void BM_TopocentricAndHorizon(benchmark::State& state)
{
    long double rs = 0, rc = 0;
    // The site factors are worked out once, outside the loop, so only the shift and the horizon
    // conversion are timed.
    SiteFactors(rs, rc, 48.93L * RadPerDeg);
    const long double lat = 48.93L * RadPerDeg;
    const long double sinLat = std::sin(lat), cosLat = std::cos(lat);
    long double theta = 0;
    for (auto _ : state) {
        // Both routines overwrite ra and dec, so they are reset every iteration to keep each
        // call's input the same.
        long double ra = 1.0L, dec = 0.3L;
        TopocentricShift(ra, dec, 0.00257L, rs, rc, theta);
        EquToHorizon(ra, dec, sinLat, cosLat, theta);
        benchmark::DoNotOptimize(ra);
        benchmark::DoNotOptimize(dec);
        theta += 0.01L;
    }
}
BENCHMARK(BM_TopocentricAndHorizon);

void BM_FormatReal(benchmark::State& state)
{
    long double v = -12.345L;
    for (auto _ : state) {
        benchmark::DoNotOptimize(FormatReal(v, 5.2L));
        v += 0.37L;
    }
}
BENCHMARK(BM_FormatReal);

void BM_TextToReal(benchmark::State& state)
{
    long double v = 0;
    int32_t code = 0;
    for (auto _ : state) {
        // The same text is parsed every time, and the status code is not checked.
        TextToReal(" 48.93", v, code);
        benchmark::DoNotOptimize(v);
    }
}
BENCHMARK(BM_TextToReal);

}  // namespace
