// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/Export.h"

#include <QByteArray>
#include <QGuiApplication>
#include <QImage>
#include <pthread.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <future>
#include <optional>
#include <iostream>
#include <thread>

#include "app/ExportFolder.h"
#include "app/RuntimeFolder.h"
#include "framework/ListRenderer.h"
#include "framework/PdfPages.h"
#include "framework/SafeFiles.h"
#include "framework/Surface.h"
#include "study/TextCodec.h"
#include "study/Worksheet.h"

const char* const MoonChartFileName = "Mondbewegung.png";
const char* const EffectChartFileName = "Parallaxe-Effekt.png";
const char* const MoonTrackFileName = "Mondbahn.csv";
const char* const EffectTableFileName = "Parallaxe-Effekt.csv";
const char* const MeasurementsFileName = "Messwerte.csv";
const char* const WorksheetPdfFileName = "Arbeitsblatt.pdf";

namespace {

namespace fs = std::filesystem;

constexpr ExportFolderTexts WorksheetFolder{
    "Es wurde kein Ordner für die Arbeitsblätter angegeben.",
    "die Arbeitsblätter brauchen einen Ordner."};

// The charts at the window's text size before its title page: the list font
// at its own size.
ChartFrame FreshSurface(TSurface& surface, const ExportOptions& o) {
    CreateSurface(surface, o.Width, o.Height, o.Scale);
    return SurfaceFrame(surface, ListFontPoints);
}

// Both charts on A4 landscape pages, as vectors and text.
Result<QByteArray> WorksheetPdf(TFonts& fonts, const Session& session) {
    const TextCell cell = ListFontCell(fonts, ListFontPoints);
    std::vector<DrawingList> pages;
    for (const auto& [chart, number] : {std::pair{SessionChart::Moon, 1}, {SessionChart::Effect, 2}})
        if (std::optional<DrawingList> page = session.WorksheetPage(chart, cell, number))
            pages.push_back(std::move(*page));
    const QByteArray pdf =
        PdfOfPages(pages, "Mondparallaxe – Arbeitsblatt", "Mondparallaxe " + ProgramVersion());
    if (pdf.isEmpty())
        return Result<QByteArray>::Fail("Das Arbeitsblatt " + QuotedName(WorksheetPdfFileName) +
                                        " lässt sich nicht als PDF erzeugen.");
    return Result<QByteArray>::Fine(pdf);
}

}  // namespace

Result<std::vector<std::string>> ExportWorksheets(const Session& session, const std::string& folder,
                                                  const ExportOptions& options,
                                                  const std::vector<FileBytes>& extraFiles,
                                                  const SetWatch& watch) {
    using R = Result<std::vector<std::string>>;
    if (!session.HasStudy()) return R::Fail("Es gibt noch keine Beobachtung für die Arbeitsblätter.");
    const ExportFolder target = MakeExportFolder(folder, WorksheetFolder);
    if (!target.made.ok) return R::Fail(target.made);
    // A folder made for a set that then fails is not left behind empty.
    auto failed = [&](const std::string& why) {
        RemoveFreshFolder(target);
        return R::Fail(why);
    };

    TSurface surface;
    const ChartFrame frame = FreshSurface(surface, options);
    RenderOnSurface(surface, *session.Chart(SessionChart::Moon, frame));
    // Encoding a large picture takes longer than drawing it: the first is
    // encoded while the second is drawn. The copy keeps the first chart's
    // pixels; the surface gets its own at the next drawing.
    const QImage moonPicture = SurfaceImage(surface);
    std::future<Result<QByteArray>> moonPngLater = std::async(std::launch::async, [&moonPicture] {
        return EncodedPicture(moonPicture, MoonChartFileName);
    });
    RenderOnSurface(surface, *session.Chart(SessionChart::Effect, frame));
    const Result<QByteArray> effectPng = EncodedPicture(SurfaceImage(surface), EffectChartFileName);
    const Result<QByteArray> moonPng = moonPngLater.get();
    if (!moonPng.ok) return failed(moonPng.message);
    if (!effectPng.ok) return failed(effectPng.message);
    const Result<QByteArray> pdf = WorksheetPdf(surface.Fonts, session);
    if (!pdf.ok) return failed(pdf.message);

    WorksheetFormat format;
    format.DecimalPoint = options.DecimalPoint;
    auto bytesOf = [](const QByteArray& b) { return std::string(b.constData(), std::size_t(b.size())); };
    std::vector<FileBytes> files = {
        {MoonChartFileName, bytesOf(moonPng.value)},
        {EffectChartFileName, bytesOf(effectPng.value)},
        {MoonTrackFileName, session.Table(SessionTable::MoonTrack, format)},
        {EffectTableFileName, session.Table(SessionTable::Effect, format)},
        {MeasurementsFileName, session.MeasurementFileText()},
        {WorksheetPdfFileName, bytesOf(pdf.value)},
    };
    files.insert(files.end(), extraFiles.begin(), extraFiles.end());
    // One set: a failure or a second export at the same time leaves the
    // folder's earlier set as it was.
    const Outcome w = WriteFileSet(folder, files, watch);
    if (!w.ok) return failed("Die Datei " + w.message);
    std::vector<std::string> written;
    for (const FileBytes& f : files) written.push_back((fs::path(folder) / f.name).string());
    return R::Fine(written);
}

// The signals that ask a program to stop. While an export runs they are
// taken by a thread of their own, which removes the set's temporaries and
// then ends the program as the signal would have; SIGUSR1 sent to that
// thread by the export itself only ends the watch.
sigset_t StopSignals() {
    sigset_t s;
    sigemptyset(&s);
    for (int sig : {SIGTERM, SIGINT, SIGHUP, SIGQUIT, SIGUSR1}) sigaddset(&s, sig);
    return s;
}

class StopWatch {
public:
    explicit StopWatch(TemporaryFiles& temporaries) : signals_(StopSignals()) {
        // Before any other thread exists, so that Qt's threads block them too.
        pthread_sigmask(SIG_BLOCK, &signals_, nullptr);
        thread_ = std::thread([this, &temporaries] {
            int sig = 0;
            while (sigwait(&signals_, &sig) != 0) {
            }
            if (sig == SIGUSR1) return;
            temporaries.RemoveAll();
            std::signal(sig, SIG_DFL);
            sigset_t one;
            sigemptyset(&one);
            sigaddset(&one, sig);
            pthread_sigmask(SIG_UNBLOCK, &one, nullptr);
            raise(sig);
            std::_Exit(128 + sig);
        });
    }
    StopWatch(const StopWatch&) = delete;
    StopWatch& operator=(const StopWatch&) = delete;
    ~StopWatch() {
        pthread_kill(thread_.native_handle(), SIGUSR1);
        thread_.join();
    }

private:
    sigset_t signals_;
    std::thread thread_;
};


ExportGuard::ExportGuard() : stopWatch_(std::make_unique<StopWatch>(temporaries_)) {
    watch_.temporaries = &temporaries_;
    const char* halt = std::getenv(ExportHaltVariable);
    if (halt != nullptr && *halt != '\0')
        watch_.beforeRename = [] {
            std::cerr << ExportHaltedLine << std::endl;
            for (;;) ::pause();  // until a signal ends the program
        };
}

ExportGuard::~ExportGuard() = default;

int RunExport(const CommandLine& line, int argc, char** argv) {
    const ExportOptions& o = line.exportOptions;

    // The dialogue's words for a rejected file or observation.
    const char* const rejected = "Mondparallaxe: Die Eingaben wurden nicht übernommen: ";
    Result<Observation> observation = Result<Observation>::Fine(DefaultObservation());
    if (!o.MeasurementFile.empty()) observation = ReadMeasurementFile(o.MeasurementFile);
    if (!observation.ok) {
        std::cerr << rejected << observation.message << "\n";
        return ExitRejected;
    }
    SessionOptions options;
    options.look = o.Look;
    if (line.frameGiven) options.frame = line.frame;
    // A file's own "Messfehler" stands unless the command line names one.
    if (line.measurementErrorGiven || o.MeasurementFile.empty())
        options.measurementErrorDeg = line.measurementErrorDeg;
    Session session;
    const Outcome studied = session.StudyObservation(observation.value, options);
    if (!studied.ok) {
        std::cerr << rejected << studied.message << "\n";
        return ExitRejected;
    }

    // Killed or stopped, the export leaves no temporary file behind.
    const ExportGuard guard;

    // No window and no display: the pictures are drawn offscreen.
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    const PrivateRuntimeFolder runtime;  // outlives the application
    QGuiApplication app(argc, argv);
    const Result<std::vector<std::string>> written =
        ExportWorksheets(session, o.Folder, o, {}, guard.Watch());
    if (!written.ok) {
        std::cerr << "Mondparallaxe: " << written.message << "\n";
        return ExitRejected;
    }
    for (const std::string& path : written.value) std::cout << ShownText(path) << "\n";
    return ExitSuccess;
}
