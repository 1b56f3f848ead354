// SPDX-License-Identifier: GPL-3.0-or-later
// The functions the page's script calls. Texts go in as UTF-8; what comes
// back lives in the page's handle until its next call.

#include <emscripten.h>

#include <cstdint>
#include <string>

#include "web/PageJson.h"
#include "web/PagePhoto.h"
#include "web/PageSession.h"

namespace {

// The form's texts arrive in field order, joined by the unit separator.
constexpr char FieldSeparator = '\x1F';

struct PageHandle {
    Session session;
    std::string reply;
    std::vector<PagePhoto> photos;   // the photos opened last, with their previews
    std::vector<PagePhoto> studied;  // those of the study from photos, for their views
    const char* Reply(std::string text) {
        reply = std::move(text);
        return reply.c_str();
    }
};

FormTexts SplitTexts(const char* joined) {
    FormTexts texts;
    const std::string all = joined != nullptr ? joined : "";
    std::size_t from = 0;
    for (int i = 0; i < FormFieldCount; ++i) {
        const std::size_t to = all.find(FieldSeparator, from);
        texts[i] = all.substr(from, to == std::string::npos ? std::string::npos : to - from);
        if (to == std::string::npos) break;
        from = to + 1;
    }
    return texts;
}

PageOptions Options(int contrast, int j2000) {
    PageOptions o;
    o.Contrast = contrast != 0;
    o.J2000 = j2000 != 0;
    return o;
}

}  // namespace

extern "C" {

EMSCRIPTEN_KEEPALIVE PageHandle* mond_page_new() { return new PageHandle; }

EMSCRIPTEN_KEEPALIVE const char* mond_form(PageHandle* h) {
    return h->Reply(JsonForm(h->session.Offered()));
}

EMSCRIPTEN_KEEPALIVE const char* mond_field_problem(PageHandle* h, const char* field,
                                                    const char* texts) {
    const std::optional<FormField> f = FieldNamed(field != nullptr ? field : "");
    if (!f) return h->Reply("");
    return h->Reply(FieldProblem(*f, SplitTexts(texts)));
}

EMSCRIPTEN_KEEPALIVE const char* mond_study_form(PageHandle* h, const char* texts, int contrast,
                                                 int j2000) {
    return h->Reply(JsonOutcome(h->session.StudyForm(SplitTexts(texts), FormOptions(Options(contrast, j2000)))));
}

EMSCRIPTEN_KEEPALIVE const char* mond_study_file(PageHandle* h, const uint8_t* bytes,
                                                 int32_t size, const char* name, int contrast,
                                                 int j2000) {
    const int32_t n = size < 0 ? 0 : size > PageFileBytes ? PageFileBytes : size;
    const std::string data(reinterpret_cast<const char*>(bytes), static_cast<std::size_t>(n));
    return h->Reply(JsonOutcome(
        h->session.StudyMeasurementFile(data, name != nullptr ? name : "",
                                        FileOptions(Options(contrast, j2000)))));
}

EMSCRIPTEN_KEEPALIVE int32_t mond_file_limit() { return PageFileBytes; }

EMSCRIPTEN_KEEPALIVE const char* mond_table(PageHandle* h, const char* name) {
    const std::optional<SessionTable> table = TableNamed(name != nullptr ? name : "");
    return h->Reply(table ? h->session.Table(*table) : "");
}

EMSCRIPTEN_KEEPALIVE const char* mond_scene(PageHandle* h, const char* which, int32_t width,
                                            int32_t height, int32_t cellWidth, int32_t cellHeight,
                                            int32_t cellPoints, int32_t advanceMilli) {
    const std::optional<SessionChart> chart = PageChartNamed(which != nullptr ? which : "");
    if (!chart) return h->Reply("");
    const ChartFrame frame = PageFrame(width, height, {cellWidth, cellHeight, cellPoints, advanceMilli});
    const std::optional<DrawingList> list = h->session.Chart(*chart, frame);
    return h->Reply(list ? DrawingListJson(*list) : "");
}

EMSCRIPTEN_KEEPALIVE const char* mond_measurement_file(PageHandle* h) {
    return h->Reply(h->session.MeasurementFileText());
}

EMSCRIPTEN_KEEPALIVE const char* mond_worksheet(PageHandle* h, const char* which, int32_t cellWidth,
                                                int32_t cellHeight, int32_t cellPoints,
                                                int32_t advanceMilli, int32_t pageNumber) {
    const std::optional<SessionChart> chart = PageChartNamed(which != nullptr ? which : "");
    if (!chart) return h->Reply("");
    const std::optional<DrawingList> list = h->session.WorksheetPage(
        *chart, {cellWidth, cellHeight, cellPoints, advanceMilli}, pageNumber);
    return h->Reply(list ? DrawingListJson(*list) : "");
}

}  // extern "C"

// ----- the page's own additions: file names -----
#include "study/FileNames.h"

extern "C" {

// The measurement file's download name, from the observation it holds.
EMSCRIPTEN_KEEPALIVE const char* mond_measurement_file_name(PageHandle* h) {
    const Study* study = h->session.CurrentStudy();
    return h->Reply(study != nullptr ? MeasurementDownloadName(study->Obs) : "");
}

}  // extern "C"

// ----- the page's own additions: the chart as text -----
#include "charts/ChartText.h"

extern "C" {

// The chart's content as sentences, a line each, for the screen reader
// beside the canvas.
EMSCRIPTEN_KEEPALIVE const char* mond_chart_text(PageHandle* h, const char* which) {
    const std::string w = which != nullptr ? which : "";
    const Study* study = h->session.CurrentStudy();
    if (study == nullptr || (w != "mond" && w != "effekt")) return h->Reply("");
    std::string text;
    for (const std::string& line :
         ChartFacts(*study, w == "mond" ? ChartOfStudy::MoonMotion : ChartOfStudy::ParallaxEffect))
        text += (text.empty() ? "" : "\n") + line;
    return h->Reply(text);
}

}  // extern "C"

// ----- the page's own additions: photos -----
#include "charts/ChartText.h"
#include "photo/Circumstances.h"

namespace {

std::string Text(const char* t) { return t != nullptr ? t : ""; }

std::string_view Bytes(const uint8_t* bytes, int32_t size) {
    return {reinterpret_cast<const char*>(bytes), bytes != nullptr && size > 0 ? std::size_t(size) : 0};
}

// The photo's fields: latitude, longitude, zone and a site as one text
// ("48.93,8.95", as --ort takes it), joined by the unit separator.
PhotoSettings SettingsOf(const char* joined) {
    const FormTexts parts = SplitTexts(joined);
    PhotoSettings s = PhotoSettingsOf(parts[0], parts[1], parts[2]);
    if (parts[3].find_first_not_of(" \t") != std::string::npos) {
        const Result<SiteDeg> site = ReadSiteText(parts[3]);
        if (site.ok) s.LatDeg = site.value.LatDeg, s.LonDeg = site.value.LonDeg;
    }
    return s;
}

const std::vector<PagePhoto>& Viewed(const PageHandle* h) {
    static const std::vector<PagePhoto> none;
    return h->session.Photos().empty() ? none : h->studied;
}

PagePhoto Measured(const uint8_t* bytes, int32_t size, double fileBytes, const char* name,
                   const char* settings, int j2000, uint8_t* grey, int32_t width, int32_t height) {
    const std::string shown = Text(name);
    if (const std::string big = PhotoFileSizeProblem(int64_t(fileBytes)); !big.empty()) {
        PagePhoto refused;
        refused.Measurement.Name = shown;
        refused.Measurement.Reason = big;
        return refused;
    }
    std::optional<PhotoImage> image;
    if (grey != nullptr && width > 0 && height > 0) {
        image.emplace();
        image->Width = width;
        image->Height = height;
        image->Grey.assign(grey, grey + std::size_t(width) * std::size_t(height));
    }
    return MeasurePagePhoto(Bytes(bytes, size), shown, SettingsOf(settings),
                            j2000 != 0 ? Equinox::J2000 : Equinox::OfDate, image ? &*image : nullptr);
}

}  // namespace

extern "C" {

/// Whether and at what size the browser is to decode the file:
/// {"decode": true, "width", "height"} or {"decode": false}.
EMSCRIPTEN_KEEPALIVE const char* mond_photo_plan(PageHandle* h, const uint8_t* bytes, int32_t size,
                                                 const char* settings) {
    const PagePhotoPlan plan = PlanPagePhoto(Bytes(bytes, size), SettingsOf(settings));
    if (!plan.Decode) return h->Reply("{\"decode\":false}");
    return h->Reply("{\"decode\":true,\"width\":" + std::to_string(plan.Decoded.Width) +
                    ",\"height\":" + std::to_string(plan.Decoded.Height) + "}");
}

/// A photo measured and kept with the ones opened since mond_photo_forget;
/// grey is the browser's decode at the plan's size, or null.
EMSCRIPTEN_KEEPALIVE const char* mond_photo_add(PageHandle* h, const uint8_t* bytes, int32_t size,
                                                double fileBytes, const char* name,
                                                const char* settings, int j2000, uint8_t* grey,
                                                int32_t width, int32_t height) {
    h->photos.push_back(Measured(bytes, size, fileBytes, name, settings, j2000, grey, width, height));
    return h->Reply(PhotoMeasurementJson(h->photos.back().Measurement));
}

/// A photo measured and let go, for window.Mondparallaxe.photo.
EMSCRIPTEN_KEEPALIVE const char* mond_photo_measure(PageHandle* h, const uint8_t* bytes, int32_t size,
                                                    double fileBytes, const char* name,
                                                    const char* settings, int j2000, uint8_t* grey,
                                                    int32_t width, int32_t height) {
    return h->Reply(PhotoMeasurementJson(
        Measured(bytes, size, fileBytes, name, settings, j2000, grey, width, height).Measurement));
}

EMSCRIPTEN_KEEPALIVE void mond_photo_forget(PageHandle* h) { h->photos.clear(); }

/// The photos opened as an observation, each with its own uncertainty.
EMSCRIPTEN_KEEPALIVE const char* mond_photo_study(PageHandle* h, int contrast, int j2000) {
    std::vector<PhotoMeasurement> measured;
    for (const PagePhoto& p : h->photos) measured.push_back(p.Measurement);
    const Outcome studied = h->session.StudyPhotos(measured, FormOptions(Options(contrast, j2000)));
    if (studied.ok) h->studied = h->photos;
    return h->Reply(JsonOutcome(studied));
}

/// How many photo views the current study has: 0 unless it came from photos.
EMSCRIPTEN_KEEPALIVE int32_t mond_photo_views(PageHandle* h) { return int32_t(Viewed(h).size()); }

/// The view of photo `index` (from 0) of those opened.
EMSCRIPTEN_KEEPALIVE const char* mond_photo_scene(PageHandle* h, int32_t index, int32_t width,
                                                  int32_t height, int32_t cellWidth, int32_t cellHeight,
                                                  int32_t cellPoints, int32_t advanceMilli) {
    const std::vector<PagePhoto>& photos = Viewed(h);
    if (index < 0 || std::size_t(index) >= photos.size()) return h->Reply("");
    const ChartFrame frame = PageFrame(width, height, {cellWidth, cellHeight, cellPoints, advanceMilli});
    const PagePhoto& p = photos[std::size_t(index)];
    return h->Reply(DrawingListJson(PhotoView(p.Measurement, p.Preview, frame)));
}

/// The grey pixels of photo `index`'s view (its image item's), row by row.
EMSCRIPTEN_KEEPALIVE const uint8_t* mond_photo_pixels(PageHandle* h, int32_t index) {
    const std::vector<PagePhoto>& photos = Viewed(h);
    if (index < 0 || std::size_t(index) >= photos.size()) return nullptr;
    const PhotoPreview& p = photos[std::size_t(index)].Preview;
    return p.Grey ? p.Grey->data() : nullptr;
}

/// What photo `index` measured as sentences, a line each, for the screen reader.
EMSCRIPTEN_KEEPALIVE const char* mond_photo_text(PageHandle* h, int32_t index) {
    const std::vector<PagePhoto>& photos = Viewed(h);
    if (index < 0 || std::size_t(index) >= photos.size()) return h->Reply("");
    std::string text;
    for (const std::string& line : PhotoFacts(photos[std::size_t(index)].Measurement))
        text += (text.empty() ? "" : "\n") + line;
    return h->Reply(text);
}

/// The message under a photo field: "zeitzone" or "ort" (latitude and longitude together).
EMSCRIPTEN_KEEPALIVE const char* mond_photo_field_problem(PageHandle* h, const char* field,
                                                          const char* settings) {
    const FormTexts parts = SplitTexts(settings);
    const std::string f = Text(field);
    if (f == "zeitzone") return h->Reply(PhotoZoneProblem(parts[2]));
    if (f == "ort") return h->Reply(PhotoSiteProblem(parts[0], parts[1]));
    return h->Reply("");
}

}  // extern "C"

// ----- the page's own additions: photos in print -----
#include "charts/WorksheetPage.h"

extern "C" {

/// Photo `index`'s view as a printed page after the worksheets: A4
/// landscape, as the desktop's Fotos.pdf lays it out, numbered in its foot.
EMSCRIPTEN_KEEPALIVE const char* mond_photo_sheet(PageHandle* h, int32_t index, int32_t cellWidth,
                                                  int32_t cellHeight, int32_t cellPoints,
                                                  int32_t advanceMilli) {
    const std::vector<PagePhoto>& photos = Viewed(h);
    if (index < 0 || std::size_t(index) >= photos.size()) return h->Reply("");
    const ChartFrame page = A4LandscapeFrame({cellWidth, cellHeight, cellPoints, advanceMilli});
    const PagePhoto& p = photos[std::size_t(index)];
    const std::string foot =
        "Foto " + std::to_string(index + 1) + " von " + std::to_string(photos.size());
    return h->Reply(DrawingListJson(PhotoView(p.Measurement, p.Preview, page, foot)));
}

}  // extern "C"
