// SPDX-License-Identifier: GPL-3.0-or-later
// The checks of the Moon's distance over the full count of simulated
// evenings (the tests run a fifth of them): 1,000 evenings with a clock an
// hour off, summer and winter, both ways, and the same evenings with right
// clocks and noise at the stated error. The counters are the figures:
// silent_wrong must be 0, flagged_right_pct at most 1.
#include <benchmark/benchmark.h>

#include "../../tests/study/SimulatedEvenings.h"
#include "study/Study.h"

namespace {

constexpr int Evenings = 1000;
constexpr long double ErrorDeg = 0.1L;

MoonDistance DistanceOf(const Observation& o) {
    const Result<Study> s = StudyObservation(o);
    return s.ok ? s.value.Distance : MoonDistance{};
}

void BM_DistanceChecksOverEvenings(benchmark::State& state) {
    int silentWrong = 0, noNumberWrong = 0, flaggedRight = 0, shownRight = 0, openRight = 0;
    for (auto _ : state) {
        silentWrong = noNumberWrong = flaggedRight = shownRight = openRight = 0;
        simulated::Noise draw(20240716), noise(20240717);
        for (int n = 0; n < Evenings; ++n) {
            // Half summer, half winter; within each, clocks in CEST and in UT.
            const bool summer = n < Evenings / 2;
            const simulated::Evening e = simulated::DrawEvening(draw, summer);
            const simulated::Clock wrong =
                n % 2 == 0 ? simulated::Clock::SummerTime : simulated::Clock::Universal;
            const MoonDistance off = DistanceOf(
                simulated::TypedObservation(e, wrong, ErrorDeg, ErrorDeg, noise));
            if (off.Found && DistanceNote(off).empty()) ++silentWrong;
            if (!off.Found) ++noNumberWrong;
            const MoonDistance fine = DistanceOf(simulated::TypedObservation(
                e, simulated::Clock::Right, ErrorDeg, ErrorDeg, noise));
            if (simulated::Doubted(fine)) ++flaggedRight;
            if (fine.Found) ++shownRight;
            if (fine.Found && fine.UpperOpen) ++openRight;
        }
    }
    state.counters["silent_wrong"] = silentWrong;
    state.counters["no_number_wrong"] = noNumberWrong;
    state.counters["flagged_right"] = flaggedRight;
    state.counters["flagged_right_pct"] = 100.0 * flaggedRight / Evenings;
    state.counters["shown_right"] = shownRight;
    state.counters["open_right"] = openRight;
}
BENCHMARK(BM_DistanceChecksOverEvenings)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
