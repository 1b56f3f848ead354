// SPDX-License-Identifier: GPL-3.0-or-later
// A class's files as a teacher waits for them: 40 measurement files read,
// each one's distance and the night's joint distance found, and the class
// chart drawn on a 1920x1080 surface. Goal 0.5 s.
// Also the whole --klasse run as a process (reported, not bounded: most of
// it is starting Qt and encoding the picture).
#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>
#include <benchmark/benchmark.h>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/ClassExport.h"
#include "charts/ClassChart.h"
#include "framework/ListRenderer.h"
#include "framework/Surface.h"
#include "study/Parallax.h"
#include "bench/gui/BenchSupport.h"

using benchgui::BenchSurface;

namespace {

namespace fs = std::filesystem;

constexpr int ClassFiles = 40;

// Where the topocentric Moon stands for the site at an instant (degrees):
// a student who measures without error.
TPolar Seen(const Observation& o, const TCalDate& date, long double clock) {
    const ObservingSite site = SiteFromDegrees(o.LatDeg, o.LonDeg);
    const long double jd = JulianDate(date, clock);
    TPolar moon = MoonEquatorial(jd);
    MakeTopocentric(moon, site, date, clock, site.Site.Lon, moon.R / EarthRadiiPerAu);
    long double raDeg = std::fmod(moon.Lon / RadPerDeg, 360.0L);
    if (raDeg < 0) raDeg += 360;
    return {0, raDeg, moon.Lat / RadPerDeg};
}

// The class's files in a folder of their own: the default observation's
// night from 40 sites across Europe, each with four further positions.
std::vector<std::string> WriteClass() {
    const fs::path folder = fs::temp_directory_path() / "mondparallaxe-bench-class";
    fs::create_directories(folder);
    std::vector<std::string> paths;
    for (int i = 0; i < ClassFiles; ++i) {
        Observation o = DefaultObservation();
        o.LatDeg = 40 + (i % 8) * 2.5L;
        o.LonDeg = -5 + (i / 8) * 5.0L;
        o.Measured1 = Seen(o, o.StartDate, o.StartClock);
        o.Measured2 = Seen(o, o.EndDate, o.EndClock);
        o.Measured3 = Seen(o, o.InterestDate, o.InterestClock);
        for (int h = 0; h < 4; ++h) {
            const TCalDate day{27, 12, 2015};
            const long double clock = 1 + 2 * h;
            o.Further.push_back({day, clock, Seen(o, day, clock), 0});
        }
        const fs::path path = folder / ("schueler" + std::to_string(i + 1) + ".csv");
        std::ofstream(path, std::ios::binary) << MeasurementFileText(o);
        paths.push_back(path.string());
    }
    return paths;
}

void BM_ClassToChart(benchmark::State& state) {
    const std::vector<std::string> paths = WriteClass();
    CreateSurface(BenchSurface, 1920, 1080);
    const ChartFrame frame = SurfaceFrame(BenchSurface, ListFontPoints);
    for (auto _ : state) {
        const ClassStudy study =
            StudyClass(ReadClassFiles(paths), Equinox::OfDate, false, DefaultMeasurementErrorDeg);
        if (study.Counted() != ClassFiles || !study.Nights.front().Fit.Found) {
            state.SkipWithError("the class did not give its distances");
            return;
        }
        RenderOnSurface(BenchSurface, ClassChart(study, ChartLook{}, frame));
    }
}
BENCHMARK(BM_ClassToChart)->Unit(benchmark::kMillisecond);

void BM_ClassProcess(benchmark::State& state) {
    const std::vector<std::string> paths = WriteClass();
    QStringList args = {"--klasse", QString::fromStdString(
                                        (fs::temp_directory_path() / "mondparallaxe-bench-klasse")
                                            .string())};
    for (const std::string& p : paths) args << QString::fromStdString(p);
    for (auto _ : state) {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove("DISPLAY");
        p.setProcessEnvironment(env);
        p.start(QStringLiteral(MOND_PROGRAM_FILE), args);
        if (!p.waitForFinished(-1) || p.exitCode() != 0) {
            state.SkipWithError("the class run failed");
            return;
        }
    }
}
BENCHMARK(BM_ClassProcess)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
