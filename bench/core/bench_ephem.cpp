// SPDX-License-Identifier: GPL-3.0-or-later
#include "ephem/Moon.h"
#include "ephem/Planets1.h"

#include <benchmark/benchmark.h>

// One call per iteration; T moves a little each time so no result is reused.
// Goal on the 2.1 GHz reference machine: MoonPosition at most 4 µs and
// SunPosition at most 2 µs per call. A study samples both every 15 minutes of
// an observation, a few hundred calls, so it stays near a millisecond.

static void BM_MoonPosition(benchmark::State& state)
{
    long double T = 0.1L;
    long double lon, lat, r;
    for (auto _ : state) {
        MoonPosition(T, lon, lat, r);
        benchmark::DoNotOptimize(lon);
        benchmark::DoNotOptimize(lat);
        benchmark::DoNotOptimize(r);
        T = T + 1e-7L;
    }
}
BENCHMARK(BM_MoonPosition);

static void BM_SunPosition(benchmark::State& state)
{
    long double T = 0.1L;
    long double lon, lat, r;
    for (auto _ : state) {
        SunPosition(T, lon, lat, r);
        benchmark::DoNotOptimize(lon);
        benchmark::DoNotOptimize(lat);
        benchmark::DoNotOptimize(r);
        T = T + 1e-7L;
    }
}
BENCHMARK(BM_SunPosition);
