// SPDX-License-Identifier: GPL-3.0-or-later
// What the user waits for, on an offscreen 1920x1080 surface:
// - an accepted observation until its Moon-motion chart stands on the surface
//   (study and drawing; goal 4 ms for 25 hours, 12 ms for 120 hours);
// - a key until the other chart stands there (drawing only; goal 2 ms, and
//   no call of either series: the counters must stay at 0);
// - one chart's drawing list built from the study (goal 0.2 ms), and a kept
//   list painted on the surface (what a key costs now that the window keeps
//   both lists);
// - both worksheet pages as PDF bytes.
#include <benchmark/benchmark.h>

#include "bench/gui/SeriesCalls.h"
#include "framework/Surface.h"
#include "bench/ObservationSpans.h"
#include "charts/Charts.h"
#include "charts/WorksheetPage.h"
#include "framework/ListRenderer.h"
#include "framework/PdfPages.h"
#include "study/Study.h"
#include "bench/gui/BenchSupport.h"

using benchgui::BenchSurface;

namespace {

// The surface and the frame its charts are laid out for, at the list
// font's own size.
ChartFrame PrepareSurface() {
    CreateSurface(BenchSurface, 1920, 1080);
    return SurfaceFrame(BenchSurface, ListFontPoints);
}

void BM_ObservationToMoonChart(benchmark::State& state) {
    const ChartFrame frame = PrepareSurface();
    const Observation obs = WithSpan(int(state.range(0)));
    for (auto _ : state) {
        const Result<Study> study = StudyObservation(obs);
        if (!study.ok) {
            state.SkipWithError(study.message.c_str());
            return;
        }
        RenderOnSurface(BenchSurface, MoonMotionChart(study.value, ChartLook{}, frame));
    }
}
BENCHMARK(BM_ObservationToMoonChart)->Arg(25)->Arg(120)->Unit(benchmark::kMillisecond);

// A key alternates the charts: half the iterations draw each.
void BM_KeyToOtherChart(benchmark::State& state) {
    const ChartFrame frame = PrepareSurface();
    const Result<Study> study = StudyObservation(DefaultObservation());
    if (!study.ok) {
        state.SkipWithError(study.message.c_str());
        return;
    }
    bool effect = true;
    ResetSeriesCalls();
    for (auto _ : state) {
        if (effect)
            RenderOnSurface(BenchSurface, ParallaxEffectChart(study.value, ChartLook{}, frame));
        else
            RenderOnSurface(BenchSurface, MoonMotionChart(study.value, ChartLook{}, frame));
        effect = !effect;
    }
    state.counters["MoonPosition"] = double(MoonPositionCalls());
    state.counters["SunPosition"] = double(SunPositionCalls());
    if (MoonPositionCalls() > 0 || SunPositionCalls() > 0)
        state.SkipWithError("a chart evaluated a series while drawing");
}
BENCHMARK(BM_KeyToOtherChart)->Unit(benchmark::kMillisecond);

// Arg 0: Moon-motion chart, 1: effect chart; at 1920x1080.
void BM_BuildChartList(benchmark::State& state) {
    const ChartFrame frame = PrepareSurface();
    const Result<Study> study = StudyObservation(DefaultObservation());
    if (!study.ok) {
        state.SkipWithError(study.message.c_str());
        return;
    }
    ResetSeriesCalls();
    std::size_t items = 0;
    for (auto _ : state) {
        const DrawingList list = state.range(0) == 0 ? MoonMotionChart(study.value, ChartLook{}, frame)
                                                     : ParallaxEffectChart(study.value, ChartLook{}, frame);
        items = list.items.size();
        benchmark::DoNotOptimize(items);
    }
    state.counters["items"] = double(items);
    if (MoonPositionCalls() > 0 || SunPositionCalls() > 0)
        state.SkipWithError("a chart evaluated a series while laying out");
}
BENCHMARK(BM_BuildChartList)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// A key with the lists kept: only painting, the charts alternating.
void BM_PaintKeptList(benchmark::State& state) {
    const ChartFrame frame = PrepareSurface();
    const Result<Study> study = StudyObservation(DefaultObservation());
    if (!study.ok) {
        state.SkipWithError(study.message.c_str());
        return;
    }
    const DrawingList lists[2] = {MoonMotionChart(study.value, ChartLook{}, frame),
                                  ParallaxEffectChart(study.value, ChartLook{}, frame)};
    int which = 0;
    for (auto _ : state) {
        RenderOnSurface(BenchSurface, lists[which]);
        which = 1 - which;
    }
}
BENCHMARK(BM_PaintKeptList)->Unit(benchmark::kMillisecond);

// Both A4 pages laid out and written as PDF bytes.
void BM_WorksheetPdf(benchmark::State& state) {
    const Result<Study> study = StudyObservation(DefaultObservation());
    if (!study.ok) {
        state.SkipWithError(study.message.c_str());
        return;
    }
    const ChartFrame page = A4LandscapeFrame(ListFontCell(BenchSurface.Fonts, ListFontPoints));
    qsizetype bytes = 0;
    for (auto _ : state) {
        const std::vector<DrawingList> pages = {
            WorksheetPage(study.value, ChartLook{}, WorksheetChart::MoonMotion, page, "Mondparallaxe", 1, 2),
            WorksheetPage(study.value, ChartLook{}, WorksheetChart::ParallaxEffect, page, "Mondparallaxe", 2, 2)};
        bytes = PdfOfPages(pages, "Mondparallaxe", "Mondparallaxe").size();
    }
    state.counters["pdf_kib"] = double(bytes) / 1024.0;
}
BENCHMARK(BM_WorksheetPdf)->Unit(benchmark::kMillisecond);

}  // namespace
