// SPDX-License-Identifier: GPL-3.0-or-later
// The functions the page's script calls. Texts go in as UTF-8; what comes
// back lives in the page's handle until its next call.

#include <emscripten.h>

#include <cstdint>
#include <string>

#include "web/PageJson.h"
#include "web/PageHandle.h"
#include "web/PageSession.h"

namespace {

// The form's texts arrive in field order, joined by the unit separator.
constexpr char FieldSeparator = '\x1F';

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
