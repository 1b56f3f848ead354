// SPDX-License-Identifier: GPL-3.0-or-later
// Worksheets of the sample file, as a teacher waits for them:
// - the whole program run as "Mondparallaxe --export ORDNER DATEI.csv":
//   goal 0.5 s at scale 1 (most of it is starting Qt); the time at scales 2
//   to 4 is reported, not bounded (encoding the larger PNG files dominates);
// - the export itself with the study in hand (two charts drawn and encoded,
//   two tables, four files written), by scale.
#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>
#include <benchmark/benchmark.h>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/Export.h"
#include "study/Study.h"

namespace {

namespace fs = std::filesystem;

const fs::path SampleFile = fs::path(__FILE__).parent_path().parent_path().parent_path() / "data" /
                            "MesswerteMondparallaxe.csv";

fs::path OutputFolder(const char* what) {
    return fs::temp_directory_path() / ("mondparallaxe-bench-" + std::string(what));
}

void BM_ExportProcess(benchmark::State& state) {
    const fs::path out = OutputFolder("process");
    const QStringList args = {"--export", QString::fromStdString(out.string()),
                              QString::fromStdString(SampleFile.string()), "--skalierung",
                              QString::number(state.range(0))};
    for (auto _ : state) {
        QProcess p;
        // No display: the export must do without one.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove("DISPLAY");
        p.setProcessEnvironment(env);
        p.start(QStringLiteral(MOND_PROGRAM_FILE), args);
        if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit ||
            p.exitCode() != 0) {
            state.SkipWithError(p.readAllStandardError().toStdString().c_str());
            break;
        }
    }
    std::error_code ignored;
    fs::remove_all(out, ignored);
}
BENCHMARK(BM_ExportProcess)->DenseRange(1, 4)->Iterations(5)->UseRealTime()->Unit(benchmark::kMillisecond);

void BM_ExportWorksheets(benchmark::State& state) {
    Session session;
    const Outcome studied = session.StudyObservation(DefaultObservation(), {});
    if (!studied.ok) {
        state.SkipWithError(studied.message.c_str());
        return;
    }
    ExportOptions o;
    o.Scale = int32_t(state.range(0));
    const fs::path out = OutputFolder("inprocess");
    for (auto _ : state) {
        const auto written = ExportWorksheets(session, out.string(), o);
        if (!written.ok) {
            state.SkipWithError(written.message.c_str());
            break;
        }
    }
    std::error_code ignored;
    fs::remove_all(out, ignored);
}
BENCHMARK(BM_ExportWorksheets)->DenseRange(1, 4)->Iterations(3)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace
