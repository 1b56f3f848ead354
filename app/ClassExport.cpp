// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/ClassExport.h"

#include <QByteArray>
#include <QGuiApplication>
#include <QImage>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>

#include "app/ExportFolder.h"
#include "app/RuntimeFolder.h"
#include "charts/ClassChart.h"
#include "charts/WorksheetPage.h"
#include "framework/ListRenderer.h"
#include "framework/PdfPages.h"
#include "framework/SafeFiles.h"
#include "framework/Surface.h"
#include "study/TextCodec.h"
#include "study/Worksheet.h"

const char* const ClassTableFileName = "Klasse.csv";
const char* const ClassChartFileName = "Klasse.png";
const char* const ClassPdfFileName = "Klasse.pdf";

namespace {

namespace fs = std::filesystem;

constexpr ExportFolderTexts ClassFolder{
    "Es wurde kein Ordner für die Klasse angegeben.",
    "die Auswertung der Klasse braucht einen Ordner."};

std::string BytesOf(const QByteArray& b) { return std::string(b.constData(), std::size_t(b.size())); }

}  // namespace

// Each path is read twice: once as raw bytes and once by the measurement reader. A file that
// cannot be opened gives empty bytes, and the reader's result says what went wrong. The output
// keeps the order of paths, so a row in the study can be matched to its argument.
std::vector<ClassFileInput> ReadClassFiles(const std::vector<std::string>& paths) {
    std::vector<ClassFileInput> inputs;
    for (const std::string& path : paths) {
        ClassFileInput in;
        in.Name = path;
        std::ifstream file(path, std::ios::binary);
        in.Bytes.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
        in.Read = ReadMeasurementFile(path);
        inputs.push_back(std::move(in));
    }
    return inputs;
}

// Steps run in a fixed order: the folder, then the chart as PNG, then the PDF page, then one write
// of all three files. Any failure after the folder exists goes through failed, so a folder made by
// this call is removed rather than left empty.
Result<std::vector<std::string>> ExportClass(const ClassStudy& study, const std::string& folder,
                                             const ExportOptions& options) {
    using R = Result<std::vector<std::string>>;
    const ExportFolder target = MakeExportFolder(folder, ClassFolder);
    // Nothing has been made yet, so the folder's own message is returned without any cleanup.
    if (!target.made.ok) return R::Fail(target.made);
    // A folder made for a set that then fails is not left behind empty.
    auto failed = [&](const std::string& why) {
        RemoveFreshFolder(target);
        return R::Fail(why);
    };

    TSurface surface;
    CreateSurface(surface, options.Width, options.Height, options.Scale);
    // The chart frame is derived from the surface size and the list font, so the picture follows
    // options.Width, Height and Scale.
    RenderOnSurface(surface, ClassChart(study, options.Look, SurfaceFrame(surface, ListFontPoints)));
    const Result<QByteArray> png = EncodedPicture(SurfaceImage(surface), ClassChartFileName);
    if (!png.ok) return failed(png.message);

    const std::string programLine = "Mondparallaxe " + ProgramVersion();
    const QByteArray pdf = PdfOfPages(
        {ClassPage(study, options.Look, A4LandscapeFrame(ListFontCell(surface.Fonts, ListFontPoints)), programLine)},
        "Mondparallaxe – Klasse", programLine);
    // An empty byte array is the only sign of a PDF failure checked here.
    if (pdf.isEmpty())
        return failed("Die Seite " + QuotedName(ClassPdfFileName) +
                      " lässt sich nicht als PDF erzeugen.");

    // Only the decimal point comes from the options; every other table format field keeps its
    // default.
    WorksheetFormat format;
    format.DecimalPoint = options.DecimalPoint;
    const std::vector<FileBytes> files = {{ClassTableFileName, ClassTable(study, format)},
                                          {ClassChartFileName, BytesOf(png.value)},
                                          {ClassPdfFileName, BytesOf(pdf)}};
    const Outcome w = WriteFileSet(folder, files);
    if (!w.ok) return failed("Die Datei " + w.message);
    std::vector<std::string> written;
    // Paths are rebuilt as folder/name in the same order as files, which is the order the header
    // lists.
    for (const FileBytes& f : files) written.push_back((fs::path(folder) / f.name).string());
    return R::Fine(written);
}

// Without --messfehler a measurement error of 0 is passed, so each file keeps its own. Unusable
// files are reported but do not stop the run. When none is counted, the function returns before Qt
// starts and no folder is made.
int RunClassExport(const CommandLine& line, int argc, char** argv) {
    // --messfehler over each file's own error, as for a single file.
    const ClassStudy study =
        StudyClass(ReadClassFiles(line.classFiles), line.frame, line.frameGiven,
                   line.measurementErrorGiven ? line.measurementErrorDeg : 0);
    for (const ClassFileRow& f : study.Files)
        if (!f.Counted) std::cerr << "Mondparallaxe: " << QuotedName(f.Name) << ": " << f.Reason << "\n";
    if (study.Counted() == 0) {
        std::cerr << "Mondparallaxe: Keine der Messdateien ließ sich auswerten; es wurde nichts "
                     "geschrieben.\n";
        return ExitRejected;
    }

    // No window and no display: the picture is drawn offscreen.
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    const PrivateRuntimeFolder runtime;  // outlives the application
    QGuiApplication app(argc, argv);
    const Result<std::vector<std::string>> written =
        ExportClass(study, line.classFolder, line.exportOptions);
    if (!written.ok) {
        std::cerr << "Mondparallaxe: " << written.message << "\n";
        return ExitRejected;
    }
    // Each written path goes through ShownText, one per line on standard output.
    for (const std::string& path : written.value) std::cout << ShownText(path) << "\n";
    return ExitSuccess;
}
