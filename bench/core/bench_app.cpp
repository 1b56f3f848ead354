// The application's computations for the default observation: the preparation
// after each dialogue, one Moon-motion chart's sampling (303 Moon and 101 Sun
// positions; goal: under 2 ms) and one parallax-effect chart's tables.

#include <benchmark/benchmark.h>

#include <cmath>

#include "app/AngularSpeed.h"
#include "app/Interpolation.h"
#include "app/Observation.h"
#include "app/Parallax.h"

namespace {

void FillDefaultObservation() {
    SetDefaults();
    Site.Lat = 48.93L * RadPerDeg;
    Site.Lon = 8.95L * RadPerDeg;
    SiteFactors(RhoSinLat, RhoCosLat, Site.Lat);
    SinLat = std::sin(Site.Lat);
    CosLat = std::cos(Site.Lat);
    StartDate = {26, 12, 2015};
    StartClock = 21.172L;
    EndDate = {27, 12, 2015};
    EndClock = 22.119L;
    InterestDate = {27, 12, 2015};
    InterestClock = 7.113L;
    Measured1 = {0, 113.38L, 16.67L};
    Measured2 = {0, 127.67L, 14.57L};
    Measured3 = {0, 117.87L, 15.84L};
}

void BM_ComputeParallax(benchmark::State& state) {
    FillDefaultObservation();
    for (auto _ : state) {
        // the positions are turned into radians by each computation: refill
        Measured1 = {0, 113.38L, 16.67L};
        Measured2 = {0, 127.67L, 14.57L};
        Measured3 = {0, 117.87L, 15.84L};
        benchmark::DoNotOptimize(ComputeParallax());
    }
}

void BM_EvaluateAngularSpeed(benchmark::State& state) {
    FillDefaultObservation();
    if (!ComputeParallax().ok) state.SkipWithError("default observation rejected");
    for (auto _ : state) {
        EvaluateAngularSpeed();
        benchmark::DoNotOptimize(TrackRa[3][100]);
        benchmark::ClobberMemory();
    }
}

void BM_FillEffectTables(benchmark::State& state) {
    FillDefaultObservation();
    if (!ComputeParallax().ok) state.SkipWithError("default observation rejected");
    for (auto _ : state) {
        FillEffectTables();
        benchmark::DoNotOptimize(TrueEffectRa[50]);
        benchmark::ClobberMemory();
    }
}

}  // namespace

BENCHMARK(BM_ComputeParallax)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_EvaluateAngularSpeed)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FillEffectTables)->Unit(benchmark::kMicrosecond);
