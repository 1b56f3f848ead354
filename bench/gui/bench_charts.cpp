// Drawing each chart into an offscreen 1920x1080 surface, with the sampling
// or the effect tables it computes on every drawing. Goal: 8 ms each.
#include <benchmark/benchmark.h>
#include <filesystem>
#include <string>

#include "app/DriverState.h"
#include "app/EffectChart.h"
#include "app/MoonChart.h"
#include "app/Observation.h"
#include "app/Parallax.h"
#include "framework/Surface.h"

namespace {

std::string ShippedSample() {
    namespace fs = std::filesystem;
    return (fs::path(__FILE__).parent_path().parent_path().parent_path() / "data" /
            "MesswerteMondparallaxe.csv")
        .string();
}

bool PrepareDefaultObservation(benchmark::State& state) {
    CreateSurface(1920, 1080);
    InitGraphics(false, false, "Courier", 10, 0);
    InitPaletteHook = InitPalette;
    SetDefaults();
    const Outcome read = ReadMeasurementFile(ShippedSample());
    if (!read.ok) {
        state.SkipWithError(read.message.c_str());
        return false;
    }
    const Outcome computed = ComputeParallax();
    if (!computed.ok) {
        state.SkipWithError(computed.message.c_str());
        return false;
    }
    return true;
}

void BM_MoonMotionChart(benchmark::State& state) {
    if (!PrepareDefaultObservation(state)) return;
    for (auto _ : state) DrawMoonMotionChart();
}
BENCHMARK(BM_MoonMotionChart)->Unit(benchmark::kMillisecond);

void BM_ParallaxEffectChart(benchmark::State& state) {
    if (!PrepareDefaultObservation(state)) return;
    DrawMoonMotionChart();  // as in the program: the effect chart follows it
    for (auto _ : state) DrawParallaxEffectChart();
}
BENCHMARK(BM_ParallaxEffectChart)->Unit(benchmark::kMillisecond);

}  // namespace
