// SPDX-License-Identifier: GPL-3.0-or-later
// The study's computations for the default observation: the checks and bases
// after each dialogue, the sampling of the track (303 Moon and 101 Sun
// positions; goal: under 2 ms) and the effect tables, each once per
// accepted observation.

#include <benchmark/benchmark.h>

#include "bench/ObservationSpans.h"
#include "study/Study.h"

namespace {

void BM_ComputeParallax(benchmark::State& state) {
    const Observation obs = DefaultObservation();
    for (auto _ : state) benchmark::DoNotOptimize(ComputeParallax(obs));
}


void BM_EvaluateAngularSpeed(benchmark::State& state) {
    const Result<ParallaxResults> p = ComputeParallax(WithSpan(int(state.range(0))));
    if (!p.ok) {
        state.SkipWithError(p.message.c_str());
        return;
    }
    for (auto _ : state) benchmark::DoNotOptimize(EvaluateAngularSpeed(p.value));
}

void BM_FillEffectTables(benchmark::State& state) {
    const Result<ParallaxResults> p = ComputeParallax(DefaultObservation());
    if (!p.ok) {
        state.SkipWithError(p.message.c_str());
        return;
    }
    for (auto _ : state) benchmark::DoNotOptimize(FillEffectTables(p.value));
}

// Everything one accepted observation costs before drawing.
void BM_StudyObservation(benchmark::State& state) {
    const Observation obs = WithSpan(int(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(StudyObservation(obs));
}

}  // namespace

BENCHMARK(BM_ComputeParallax)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_EvaluateAngularSpeed)->Arg(25)->Arg(120)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FillEffectTables)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StudyObservation)->Arg(25)->Arg(120)->Unit(benchmark::kMicrosecond);
