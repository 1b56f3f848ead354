// SPDX-License-Identifier: GPL-3.0-or-later
// A 12-megapixel phone photo measured: the goal is at most one second on
// the desktop. The photo is rendered once, outside the timing; the counters
// give the measurement's error against the rendered truth, its stated
// uncertainty and the process's peak memory.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <cmath>

#include "photo/MeasurePhoto.h"
#include "tests/photo/support/SyntheticPhoto.h"

namespace {

long double PeakMemoryMb() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024.0L;  // Linux gives kilobytes
}

SyntheticScene TwelveMegapixels(long double focal35mm) {
    SyntheticScene s;
    s.When = SyntheticCircumstances({16, 2, 2024}, 22, 0, 0, 52.52L, 13.40L, focal35mm);
    s.Focal35mm = focal35mm;
    s.Width = 4000;
    s.Height = 3000;
    s.Trail = true;
    return s;
}

void MeasureTwelveMegapixels(benchmark::State& state) {
    const SyntheticScene scene = TwelveMegapixels(static_cast<long double>(state.range(0)));
    const SyntheticPhoto photo = RenderSyntheticPhoto(scene);
    const long double memoryBefore = PeakMemoryMb();
    PhotoMeasurement m;
    for (auto _ : state) {
        m = MeasurePhoto(photo.Image, scene.When, Equinox::OfDate);
        benchmark::DoNotOptimize(m);
    }
    state.counters["measured"] = m.Measured ? 1 : 0;
    state.counters["stars"] = static_cast<double>(m.Stars.size());
    state.counters["err_ra_deg"] = static_cast<double>(std::remainder(m.RaDeg - photo.TrueRaDeg, 360.0L) *
                                                        std::cos(photo.TrueDecDeg * RadPerDeg));
    state.counters["err_dec_deg"] = static_cast<double>(m.DecDeg - photo.TrueDecDeg);
    state.counters["sigma_ra_deg"] = static_cast<double>(m.SigmaRaDeg);
    state.counters["sigma_dec_deg"] = static_cast<double>(m.SigmaDecDeg);
    state.counters["peak_mb_before"] = static_cast<double>(memoryBefore);
    state.counters["peak_mb_after"] = static_cast<double>(PeakMemoryMb());
}
// 1x (26 mm) and 2x (52 mm) lenses.
BENCHMARK(MeasureTwelveMegapixels)->Arg(26)->Arg(52)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
