// SPDX-License-Identifier: GPL-3.0-or-later
// The functions the page's script calls for photos, beside PageExports.cpp:
// each photo's bytes and the pixels the browser decoded go in, its
// measurement, its view and the study of the photos come back. Exported by
// EMSCRIPTEN_KEEPALIVE, as the page's other functions.

#include <emscripten.h>

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "charts/ChartText.h"
#include "charts/WorksheetPage.h"
#include "photo/Circumstances.h"
#include "web/PageHandle.h"
#include "web/PageJson.h"
#include "web/PageSession.h"

namespace {

// The photo fields arrive joined by the unit separator, as the form's texts do.
constexpr char FieldSeparator = '\x1F';
constexpr std::size_t PhotoFieldCount = 4;

std::array<std::string, PhotoFieldCount> SplitFields(const char* joined) {
    std::array<std::string, PhotoFieldCount> parts;
    const std::string all = joined != nullptr ? joined : "";
    std::size_t from = 0;
    for (std::size_t i = 0; i < PhotoFieldCount; ++i) {
        const std::size_t to = all.find(FieldSeparator, from);
        parts[i] = all.substr(from, to == std::string::npos ? std::string::npos : to - from);
        if (to == std::string::npos) break;
        from = to + 1;
    }
    return parts;
}

SessionOptions StudyOptions(int contrast, int j2000) {
    PageOptions o;
    o.Contrast = contrast != 0;
    o.J2000 = j2000 != 0;
    return FormOptions(o);
}

std::string Text(const char* t) { return t != nullptr ? t : ""; }

std::string_view Bytes(const uint8_t* bytes, int32_t size) {
    return {reinterpret_cast<const char*>(bytes), bytes != nullptr && size > 0 ? std::size_t(size) : 0};
}

// The photo's fields: latitude, longitude, zone and a site as one text
// ("48.93,8.95", as --ort takes it), joined by the unit separator.
PhotoSettings SettingsOf(const char* joined) {
    const auto parts = SplitFields(joined);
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
    const Outcome studied = h->session.StudyPhotos(measured, StudyOptions(contrast, j2000));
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
    const auto parts = SplitFields(settings);
    const std::string f = Text(field);
    if (f == "zeitzone") return h->Reply(PhotoZoneProblem(parts[2]));
    if (f == "ort") return h->Reply(PhotoSiteProblem(parts[0], parts[1]));
    return h->Reply("");
}

}  // extern "C"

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
