// Cost of waiting for a key: the 1 ms timer runs the step routine, which finds
// no key. Reported as the share of one core the process uses (goal: 2 %).
#include <QEventLoop>
#include <QTimer>
#include <benchmark/benchmark.h>
#include <ctime>

#include "framework/FensterGraf.h"
#include "framework/Surface.h"

namespace {

double ProcessCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

double WallSeconds() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

long ticks = 0;

// What the application's step routine does while a chart waits for a key.
void WaitingStep() {
    ++ticks;
    if (!KeyWaiting()) return;
    TakeKey();
}

// Each iteration runs the event loop for one second and counts the ticks.
void MeasureIdleSeconds(benchmark::State& state) {
    double cpu = 0, wall = 0;
    long tickCount = 0;
    for (auto _ : state) {
        ticks = 0;
        const double c0 = ProcessCpuSeconds(), w0 = WallSeconds();
        QEventLoop loop;
        QTimer::singleShot(1000, &loop, &QEventLoop::quit);
        loop.exec();
        const double c1 = ProcessCpuSeconds(), w1 = WallSeconds();
        cpu += c1 - c0;
        wall += w1 - w0;
        tickCount += ticks;
        state.SetIterationTime(w1 - w0);
    }
    state.counters["cpu_percent_of_core"] = 100.0 * cpu / wall;
    state.counters["ticks_per_s"] = double(tickCount) / wall;
    state.counters["us_cpu_per_tick"] = tickCount ? 1e6 * cpu / double(tickCount) : 0.0;
}

// range(0): 0 coarse timer (Qt's default), 1 precise timer.
void BM_IdleWaitingForKey(benchmark::State& state) {
    TGrundfenster window;
    window.Timer->setTimerType(state.range(0) ? Qt::PreciseTimer : Qt::CoarseTimer);
    window.Timer->start();
    ShowBaseWindow();
    StepRoutine = WaitingStep;
    MeasureIdleSeconds(state);
    StepRoutine = EmptyRoutine;
}

// The floor: a bare 1 ms timer with an empty slot and no window.
void BM_IdleBareTimer(benchmark::State& state) {
    QTimer timer;
    timer.setInterval(1);
    QObject::connect(&timer, &QTimer::timeout, [] { ++ticks; });
    timer.start();
    MeasureIdleSeconds(state);
}
BENCHMARK(BM_IdleBareTimer)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);

BENCHMARK(BM_IdleWaitingForKey)->Arg(0)->Arg(1)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
