// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/PhotoCommand.h"

#include <algorithm>
#include <optional>

#include <QGuiApplication>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string_view>

#include "app/Export.h"
#include "app/RuntimeFolder.h"
#include "charts/WorksheetPage.h"
#include "framework/ListRenderer.h"
#include "framework/PdfPages.h"
#include "framework/PhotoDecode.h"
#include "photo/Circumstances.h"
#include "photo/Exif.h"
#include "photo/MeasurePhoto.h"
#include "photo/PhotoObservation.h"
#include "study/TextCodec.h"

const char* const PhotosPdfFileName = "Fotos.pdf";

// Builds one landscape A4 page per photo, shows only the file name, and labels the pages "Seite k
// von n". It returns the PDF bytes as a string; an empty string is taken as failure by RunPhotos.
std::string PhotosPdf(const std::vector<MeasuredPhotoFile>& photos) {
    TFonts fonts;
    const ChartFrame page = A4LandscapeFrame(ListFontCell(fonts, ListFontPoints));
    const std::string programLine = "Mondparallaxe " + ProgramVersion();
    std::vector<DrawingList> pages;
    const std::string count = std::to_string(photos.size());
    for (std::size_t k = 0; k < photos.size(); ++k) {
        PhotoMeasurement shown = photos[k].Measurement;
        shown.Name = std::filesystem::path(shown.Name).filename().string();
        pages.push_back(PhotoView(shown, photos[k].Preview, page,
                                  programLine + " – Seite " + std::to_string(k + 1) + " von " + count));
    }
    const QByteArray pdf = PdfOfPages(pages, "Mondparallaxe – Fotos", programLine);
    return std::string(pdf.constData(), std::size_t(pdf.size()));
}

// Without export, prints one table line per photo and succeeds only if every photo was measured.
// With export, builds an observation from the measured photos, studies it, and writes the
// worksheets together with the photo PDF.
int RunPhotos(const CommandLine& line, int argc, char** argv) {
    // No window and no display: decoding and the pages need Qt, not a screen.
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    // Killed or stopped, an export leaves no temporary file behind.
    std::optional<ExportGuard> guard;
    // guard is set only when exporting; guard->Watch() below is reached only on that path, because
    // the non-export branch has already returned.
    if (line.exportGiven) guard.emplace();
    const PrivateRuntimeFolder runtime;  // outlives the application
    QGuiApplication app(argc, argv);
    // Positions are taken in the equinox of date unless the command line names a frame.
    const Equinox frame = line.frameGiven ? line.frame : Equinox::OfDate;
    const std::vector<MeasuredPhotoFile> photos = MeasurePhotoFiles(line.photoFiles, line.photoSettings, frame);
    const std::vector<PhotoMeasurement> measurements = MeasurementsOf(photos);
    const bool all = std::all_of(measurements.begin(), measurements.end(),
                                 [](const PhotoMeasurement& m) { return m.Measured; });
    if (!line.exportGiven) {
        std::cout << PhotoTableHeader << "\n";
        for (const PhotoMeasurement& m : measurements) std::cout << PhotoTableLine(m) << "\n";
        return all ? ExitSuccess : ExitRejected;
    }

    const char* const rejected = "Mondparallaxe: Die Eingaben wurden nicht übernommen: ";
    // Photos that could not be measured are left to ObservationFromPhotos; their reasons are
    // printed only if it fails.
    Result<Observation> observation = ObservationFromPhotos(measurements);
    if (!observation.ok) {
        std::cerr << rejected << observation.message << "\n";
        for (const PhotoMeasurement& m : measurements)
            if (!m.Measured) std::cerr << "  " << ShownText(m.Name) << ": " << m.Reason << "\n";
        return ExitRejected;
    }
    const ExportOptions& o = line.exportOptions;
    SessionOptions options;
    options.look = o.Look;
    // The photos' own uncertainties bound the distance, unless the user says otherwise.
    if (line.measurementErrorGiven) options.measurementErrorDeg = line.measurementErrorDeg;
    Session session;
    const Outcome studied = session.StudyObservation(observation.value, options);
    if (!studied.ok) {
        std::cerr << rejected << studied.message << "\n";
        return ExitRejected;
    }
    const std::string pdf = PhotosPdf(photos);
    if (pdf.empty()) {
        std::cerr << "Mondparallaxe: Die Seiten " << PhotosPdfFileName
                  << " lassen sich nicht als PDF erzeugen.\n";
        return ExitRejected;
    }
    const Result<std::vector<std::string>> written =
        ExportWorksheets(session, o.Folder, o, {{PhotosPdfFileName, pdf}}, guard->Watch());
    if (!written.ok) {
        std::cerr << "Mondparallaxe: " << written.message << "\n";
        return ExitRejected;
    }
    // An export that succeeds despite unmeasured photos still names each skipped photo and its
    // reason on stderr.
    for (const PhotoMeasurement& m : measurements)
        if (!m.Measured)
            std::cerr << "Mondparallaxe: ohne das Foto „" << ShownText(m.Name) << "“: " << m.Reason << "\n";
    // Only the written paths go to stdout, one per line, so a caller can collect them.
    for (const std::string& path : written.value) std::cout << ShownText(path) << "\n";
    return ExitSuccess;
}
