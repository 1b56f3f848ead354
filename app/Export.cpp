// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/Export.h"

#include <QBuffer>
#include <QByteArray>
#include <QGuiApplication>
#include <QImage>
#include <QImageWriter>
#include <QSaveFile>
#include <cstdlib>
#include <filesystem>
#include <future>
#include <iostream>
#include <system_error>

#include "app/EffectChart.h"
#include "app/MoonChart.h"
#include "framework/Pictures.h"
#include "framework/Shapes.h"
#include "framework/Surface.h"
#include "study/Worksheet.h"

const char* const MoonChartFileName = "Mondbewegung.png";
const char* const EffectChartFileName = "Parallaxe-Effekt.png";
const char* const MoonTrackFileName = "Mondbahn.csv";
const char* const EffectTableFileName = "Parallaxe-Effekt.csv";
const char* const MeasurementsFileName = "Messwerte.csv";

namespace {

namespace fs = std::filesystem;

std::string Quoted(const std::string& s) { return "\u201E" + s + "\u201C"; }

Outcome MakeFolder(const std::string& folder) {
    if (folder.empty()) return Outcome::Fail("Es wurde kein Ordner für die Arbeitsblätter angegeben.");
    std::error_code ec;
    const fs::path path(folder);
    if (fs::is_directory(path, ec)) return Outcome::Fine();
    if (fs::exists(path, ec))
        return Outcome::Fail(Quoted(folder) + " ist eine Datei, kein Ordner; die Arbeitsblätter "
                             "brauchen einen Ordner.");
    fs::create_directories(path, ec);
    if (ec || !fs::is_directory(path, ec))
        return Outcome::Fail("Der Ordner " + Quoted(folder) +
                             " lässt sich nicht anlegen: ein Teil des Pfades ist eine Datei, fehlt "
                             "oder ist schreibgeschützt.");
    return Outcome::Fine();
}

// A picture as a PNG file's bytes.
Result<QByteArray> EncodedPicture(const QImage& picture, const std::string& name) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "png");
    if (!writer.write(picture))
        return Result<QByteArray>::Fail("Das Bild " + Quoted(name) +
                                        " lässt sich nicht als PNG kodieren.");
    return Result<QByteArray>::Fine(bytes);
}

// Written under a temporary name in the same folder and renamed when whole.
Outcome WriteWhole(const std::string& path, const QByteArray& bytes) {
    QSaveFile file(QString::fromStdString(path));
    if (!file.open(QIODevice::WriteOnly))
        return Outcome::Fail("Die Datei " + Quoted(path) +
                             " lässt sich nicht anlegen: der Ordner ist schreibgeschützt, oder es "
                             "gibt dort einen Ordner dieses Namens.");
    if (file.write(bytes) != bytes.size() || !file.commit())
        return Outcome::Fail("Die Datei " + Quoted(path) +
                             " konnte nicht vollständig geschrieben werden (Datenträger voll?).");
    return Outcome::Fine();
}

// The window's surface before its first chart: Courier 10, the palette of
// the dialogue, anchoring and pen at their start values.
void FreshSurface(const ExportOptions& o) {
    CreateSurface(o.Width, o.Height, o.Scale);
    InitGraphics(false, false, "Courier", 10, 0);
    InitPalette();
    SetTextAnchor(0, 0);
    SetLineWidth(1);
}

}  // namespace

Result<std::vector<std::string>> ExportWorksheets(const Study& study, const std::string& folder,
                                                  const ExportOptions& options) {
    using R = Result<std::vector<std::string>>;
    const Outcome made = MakeFolder(folder);
    if (!made.ok) return R::Fail(made);

    // In the order of the window: the effect chart follows the Moon-motion
    // chart and takes the pen it leaves.
    FreshSurface(options);
    DrawMoonMotionChart(study, options.Look);
    // Encoding a large picture takes longer than drawing it: the first is
    // encoded while the second is drawn. The copy keeps the first chart's
    // pixels; the surface gets its own at the next drawing.
    const QImage moonPicture = SurfaceImage();
    std::future<Result<QByteArray>> moonPngLater = std::async(std::launch::async, [&moonPicture] {
        return EncodedPicture(moonPicture, MoonChartFileName);
    });
    DrawParallaxEffectChart(study, options.Look);
    const Result<QByteArray> effectPng = EncodedPicture(SurfaceImage(), EffectChartFileName);
    const Result<QByteArray> moonPng = moonPngLater.get();
    if (!moonPng.ok) return R::Fail(moonPng.message);
    if (!effectPng.ok) return R::Fail(effectPng.message);

    WorksheetFormat format;
    format.DecimalPoint = options.DecimalPoint;
    auto bytesOf = [](const std::string& s) { return QByteArray(s.data(), qsizetype(s.size())); };
    const std::pair<const char*, QByteArray> files[] = {
        {MoonChartFileName, moonPng.value},
        {EffectChartFileName, effectPng.value},
        {MoonTrackFileName, bytesOf(MoonTrackWorksheet(study, format))},
        {EffectTableFileName, bytesOf(EffectWorksheet(study, format))},
        {MeasurementsFileName, bytesOf(MeasurementFileText(study.Obs))},
    };
    std::vector<std::string> written;
    for (const auto& [name, bytes] : files) {
        const std::string path = (fs::path(folder) / name).string();
        const Outcome w = WriteWhole(path, bytes);
        if (!w.ok) return R::Fail(w);
        written.push_back(path);
    }
    return R::Fine(written);
}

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
    if (line.frameGiven) observation.value.Frame = line.frame;
    const Result<Study> study = StudyObservation(observation.value);
    if (!study.ok) {
        std::cerr << rejected << study.message << "\n";
        return ExitRejected;
    }

    // No window and no display: the pictures are drawn offscreen.
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QGuiApplication app(argc, argv);
    const Result<std::vector<std::string>> written = ExportWorksheets(study.value, o.Folder, o);
    if (!written.ok) {
        std::cerr << "Mondparallaxe: " << written.message << "\n";
        return ExitRejected;
    }
    for (const std::string& path : written.value) std::cout << path << "\n";
    return ExitSuccess;
}
