// SPDX-License-Identifier: GPL-3.0-or-later
// From a key to the other chart on the screen, and the memory over many keys.
// Goal: key press to the end of the window's paint at most 3 ms at 1920 x 1080;
// resident memory flat over 10,000 key presses.
#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QObject>
#include <algorithm>
#include <benchmark/benchmark.h>

#include "bench/gui/BenchSupport.h"

namespace {

using namespace benchgui;

// Notes that the base window has begun a paint; the paint and its flush to
// the screen are done when the event processing that delivered it returns.
struct PaintWatch : QObject {
    bool painted = false;
    double paintStart = 0;
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Paint && !painted) {
            painted = true;
            paintStart = WallSeconds();
        }
        return false;
    }
};

// When the tick that took the key began and ended.
double tickStart = 0, tickEnd = 0;
void TimedStep() {
    const double t = WallSeconds();
    Desk().StepRoutine(BenchShell());
    if (tickStart == 0 && !BenchLoop.KeyWaiting()) {
        tickStart = t;
        tickEnd = WallSeconds();
    }
}

struct KeyTimes {
    double total = 0;      // key event to the end of the paint
    double toTick = 0;     // key event to the start of its tick
    double drawing = 0;    // the tick: the chart drawn on the surface
    double toPaint = 0;    // end of the tick to the start of the paint
    double painting = 0;   // the paint, the flush to the screen included
};

/// One key press delivered to the base window, until its chart is painted.
KeyTimes KeyToPaint(PaintWatch& watch) {
    watch.painted = false;
    tickStart = tickEnd = 0;
    const double t0 = WallSeconds();
    QKeyEvent key(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, " ");
    QApplication::sendEvent(BenchWindow, &key);
    while (!watch.painted) QApplication::processEvents(QEventLoop::WaitForMoreEvents);
    const double t1 = WallSeconds();
    KeyTimes k;
    k.total = t1 - t0;
    if (tickStart > 0) {
        k.toTick = tickStart - t0;
        k.drawing = tickEnd - tickStart;
        k.toPaint = watch.paintStart - tickEnd;
        k.painting = t1 - watch.paintStart;
    }
    return k;
}

void SettleAsleep() { RunUntil([] { return BenchWindow->TicksAsleep(); }); }

void BM_KeyToPaintedChart(benchmark::State& state) {
    if (!ProgramOnItsFirstChart(state)) return;
    PaintWatch watch;
    BenchWindow->installEventFilter(&watch);
    BenchLoop.StepRoutine = TimedStep;
    double sum[2] = {0, 0}, worst = 0;
    long n[2] = {0, 0};
    KeyTimes parts;
    for (auto _ : state) {
        const int effect = Desk().session.ShownChart() == SessionChart::Effect ? 1 : 0;  // the chart this key draws
        const KeyTimes k = KeyToPaint(watch);
        const double s = k.total;
        state.SetIterationTime(s);
        sum[effect] += s;
        ++n[effect];
        worst = std::max(worst, s);
        parts.toTick += k.toTick;
        parts.drawing += k.drawing;
        parts.toPaint += k.toPaint;
        parts.painting += k.painting;
        state.PauseTiming();
        SettleAsleep();
        state.ResumeTiming();
    }
    BenchWindow->removeEventFilter(&watch);
    state.counters["to_moon_chart_ms"] = n[0] ? 1e3 * sum[0] / double(n[0]) : 0.0;
    state.counters["to_effect_chart_ms"] = n[1] ? 1e3 * sum[1] / double(n[1]) : 0.0;
    state.counters["worst_ms"] = 1e3 * worst;
    const double each = 1e3 / double(std::max<long>(1, n[0] + n[1]));
    state.counters["part_to_tick_ms"] = each * parts.toTick;
    state.counters["part_draw_ms"] = each * parts.drawing;
    state.counters["part_to_paint_ms"] = each * parts.toPaint;
    state.counters["part_paint_ms"] = each * parts.painting;
    ProgramEnds();
}
BENCHMARK(BM_KeyToPaintedChart)->Iterations(200)->UseManualTime()->Unit(benchmark::kMillisecond);

// Resident memory on the chart before and after 10,000 key presses, each
// drawn and painted before the next.
void BM_ResidentOverKeyPresses(benchmark::State& state) {
    if (!ProgramOnItsFirstChart(state)) return;
    PaintWatch watch;
    BenchWindow->installEventFilter(&watch);
    const int presses = int(state.range(0));
    long before = 0, after = 0, peak = 0;
    for (auto _ : state) {
        // A first round settles caches (fonts, glyphs, the paint buffers).
        for (int i = 0; i < 100; ++i) KeyToPaint(watch);
        SettleAsleep();
        before = ResidentKb();
        for (int i = 0; i < presses; ++i) {
            KeyToPaint(watch);
            if (i % 500 == 0) peak = std::max(peak, ResidentKb());
        }
        SettleAsleep();
        after = ResidentKb();
    }
    BenchWindow->removeEventFilter(&watch);
    state.counters["resident_before_kb"] = double(before);
    state.counters["resident_after_kb"] = double(after);
    state.counters["growth_kb"] = double(after - before);
    state.counters["peak_kb"] = double(std::max(peak, after));
    ProgramEnds();
}
BENCHMARK(BM_ResidentOverKeyPresses)->Arg(10000)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
