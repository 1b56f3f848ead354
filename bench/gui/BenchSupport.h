// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// For the run-loop benchmarks: process clocks and counters from the kernel,
// and the program waiting on its first chart in a shown base window.

#include <QApplication>
#include <QElapsedTimer>
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "app/Driver.h"
#include "framework/Eingabe.h"
#include "framework/Pictures.h"
#include "framework/FensterGraf.h"
#include "framework/Surface.h"

namespace benchgui {

/// The objects the program's start makes: the run loop, the surface, the
/// base window and the prompt dialog, and the driver's view of them.
inline RunLoop BenchLoop;
inline TSurface BenchSurface;
inline TGrundfenster* BenchWindow = nullptr;
inline TEingabeDialog* BenchDialog = nullptr;
inline DesktopShell& BenchShell() {
    if (!BenchWindow) BenchWindow = new TGrundfenster(BenchLoop, BenchSurface);
    if (!BenchDialog) BenchDialog = new TEingabeDialog(BenchWindow);
    static DesktopShell shell{BenchLoop, BenchSurface, BenchWindow, *BenchDialog};
    return shell;
}

inline double CpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

inline double WallSeconds() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

/// Times any thread of the process gave up the processor to wait: each is
/// one wake-up later.
inline long VoluntarySwitches() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_nvcsw;
}

/// Resident set size in KiB (VmRSS of /proc/self/status).
inline long ResidentKb() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
    return -1;
}

inline bool RunUntil(const std::function<bool()>& done, int timeoutMs = 10000) {
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < timeoutMs)
        QApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);
    return done();
}

inline std::string ShippedSample() {
    namespace fs = std::filesystem;
    return (fs::path(__FILE__).parent_path().parent_path().parent_path() / "data" /
            "MesswerteMondparallaxe.csv")
        .string();
}

/// The program's driver, as main makes it.
inline DesktopDriver& Desk() {
    static DesktopDriver driver;
    return driver;
}

inline std::string& SetupProblem() {
    static std::string problem;
    return problem;
}

/// The dialogue answered at once with the shipped observation.
inline void QuickDialogue() {
    const Result<Observation> read = ReadMeasurementFile(ShippedSample());
    const Outcome studied = read.ok ? Desk().session.StudyObservation(read.value, Desk().session.Options())
                                    : Outcome::Fail(read.message);
    if (!studied.ok) SetupProblem() = studied.message;
    Desk().WaitForKey = false;
    Desk().session.ShowChart(SessionChart::Moon);
    BenchLoop.MainRoutineDone = true;
    Desk().Aborting = false;
    Desk().Paused = false;
}

/// The base window shown, at least 1920 x 1080 (a smaller screen of the
/// offscreen platform is overridden), the driver's routines installed and the
/// first chart drawn; returns once the ticks sleep.
inline bool ProgramOnItsFirstChart(benchmark::State& state) {
    BenchShell();
    BenchWindow->ShowBaseWindow();
    if (BenchWindow->width() < 1920 || BenchWindow->height() < 1080) {
        BenchWindow->setGeometry(0, 0, 1920, 1080);
        CreateSurface(BenchSurface, 1920, 1080);
    }
    InitGraphics(BenchSurface, false, false);
    Desk() = DesktopDriver{};
    Desk().SetDefaults();
    BenchLoop.MainRoutineDone = false;
    BenchLoop.KeyBuffer.clear();
    BenchLoop.MainRoutine = QuickDialogue;
    BenchLoop.StepRoutine = [] { Desk().StepRoutine(BenchShell()); };
    BenchWindow->WakeTicks();
    if (!RunUntil([] { return BenchWindow->TicksAsleep(); }) || !SetupProblem().empty()) {
        state.SkipWithError(SetupProblem().empty() ? "the ticks do not sleep on the chart"
                                                   : SetupProblem().c_str());
        return false;
    }
    state.counters["width"] = SurfaceMaxX(BenchSurface) + 1;
    state.counters["height"] = SurfaceMaxY(BenchSurface) + 1;
    return true;
}

inline void ProgramEnds() {
    BenchLoop.StepRoutine = EmptyRoutine;
    BenchLoop.MainRoutine = EmptyRoutine;
    BenchLoop.KeyBuffer.clear();
    BenchWindow->WakeTicks();
}

}  // namespace benchgui
