// SPDX-License-Identifier: GPL-3.0-or-later
// What the user waits for, on an offscreen 1920x1080 surface:
// - an accepted observation until its Moon-motion chart stands on the surface
//   (study and drawing; goal 4 ms for 25 hours, 12 ms for 120 hours);
// - a key until the other chart stands there (drawing only; goal 2 ms, and
//   no call of either series: the counters must stay at 0).
#include <benchmark/benchmark.h>

#include "app/EffectChart.h"
#include "app/MoonChart.h"
#include "bench/gui/SeriesCalls.h"
#include "framework/Pictures.h"
#include "framework/Surface.h"
#include "bench/ObservationSpans.h"
#include "study/Study.h"

namespace {

void PrepareSurface() {
    CreateSurface(1920, 1080);
    InitGraphics(false, false, "Courier", 10, 0);
    InitPalette();
}


void BM_ObservationToMoonChart(benchmark::State& state) {
    PrepareSurface();
    const Observation obs = WithSpan(int(state.range(0)));
    for (auto _ : state) {
        const Result<Study> study = StudyObservation(obs);
        if (!study.ok) {
            state.SkipWithError(study.message.c_str());
            return;
        }
        DrawMoonMotionChart(study.value);
    }
}
BENCHMARK(BM_ObservationToMoonChart)->Arg(25)->Arg(120)->Unit(benchmark::kMillisecond);

// A key alternates the charts: half the iterations draw each.
void BM_KeyToOtherChart(benchmark::State& state) {
    PrepareSurface();
    const Result<Study> study = StudyObservation(DefaultObservation());
    if (!study.ok) {
        state.SkipWithError(study.message.c_str());
        return;
    }
    bool effect = true;
    ResetSeriesCalls();
    for (auto _ : state) {
        if (effect)
            DrawParallaxEffectChart(study.value);
        else
            DrawMoonMotionChart(study.value);
        effect = !effect;
    }
    state.counters["MoonPosition"] = double(MoonPositionCalls());
    state.counters["SunPosition"] = double(SunPositionCalls());
    if (MoonPositionCalls() > 0 || SunPositionCalls() > 0)
        state.SkipWithError("a chart evaluated a series while drawing");
}
BENCHMARK(BM_KeyToOtherChart)->Unit(benchmark::kMillisecond);

}  // namespace
