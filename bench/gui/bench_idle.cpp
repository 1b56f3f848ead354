// SPDX-License-Identifier: GPL-3.0-or-later
// Cost of waiting for a key: the program on a chart, and paused. Goal: at most
// 0.1 % of one core and at most 5 wake-ups of the process a second.
#include <QApplication>
#include <QEventLoop>
#include <QKeyEvent>
#include <QTimer>
#include <benchmark/benchmark.h>

#include "bench/gui/BenchSupport.h"

namespace {

using namespace benchgui;

long ticks = 0;

// Each iteration runs the event loop for two seconds; the ticks that reach
// the step routine are counted.
void MeasureIdle(benchmark::State& state) {
    double cpu = 0, wall = 0;
    long tickCount = 0, switches = 0;
    for (auto _ : state) {
        ticks = 0;
        const long s0 = VoluntarySwitches();
        const double c0 = CpuSeconds(), w0 = WallSeconds();
        QEventLoop loop;
        QTimer::singleShot(2000, &loop, &QEventLoop::quit);
        loop.exec();
        const double c1 = CpuSeconds(), w1 = WallSeconds();
        cpu += c1 - c0;
        wall += w1 - w0;
        tickCount += ticks;
        switches += VoluntarySwitches() - s0;
        state.SetIterationTime(w1 - w0);
    }
    state.counters["cpu_percent_of_core"] = 100.0 * cpu / wall;
    state.counters["ticks_per_s"] = double(tickCount) / wall;
    // The timer that ends each iteration wakes the process once.
    state.counters["wakeups_per_s"] = double(switches) / wall;
    state.counters["resident_kb"] = double(ResidentKb());
}

void CountedStep() {
    ++ticks;
    Desk().StepRoutine(BenchShell());
}

// range(0): 0 a chart waits for a key, 1 paused ("p" pressed on the chart).
void BM_IdleOnChart(benchmark::State& state) {
    if (!ProgramOnItsFirstChart(state)) return;
    if (state.range(0) == 1) {
        QKeyEvent p(QEvent::KeyPress, Qt::Key_P, Qt::NoModifier, "p");
        QApplication::sendEvent(BenchWindow, &p);
        if (!RunUntil([] { return Desk().Paused && BenchWindow->TicksAsleep(); })) {
            state.SkipWithError("no pause");
            return;
        }
    }
    BenchLoop.StepRoutine = CountedStep;
    MeasureIdle(state);
    ProgramEnds();
}
BENCHMARK(BM_IdleOnChart)->ArgName("paused")->Arg(0)->Arg(1)->Iterations(3)->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// What the run loop cost before it slept: a bare 1 ms timer with an empty
// slot, which is the least a tick on every millisecond can cost.
void BM_IdleBareTimer(benchmark::State& state) {
    QTimer timer;
    timer.setInterval(1);
    QObject::connect(&timer, &QTimer::timeout, [] { ++ticks; });
    timer.start();
    MeasureIdle(state);
}
BENCHMARK(BM_IdleBareTimer)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
