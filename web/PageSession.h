// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the page holds between two clicks: the observation in the form, the
// study of the last one accepted, and the look of its charts. The page's
// script only passes texts in and shows what comes out; every check, number
// and layout is made here with the desktop's own routines.

#include <array>
#include <optional>
#include <string>

#include "charts/DrawingList.h"
#include "study/Outcome.h"
#include "study/Study.h"

/// The form's fields in the dialogue's order; the names are the page's ids.
enum class FormField {
    Lat, Lon,
    StartDay, StartMonth, StartYear, StartClock, Ra1, Dec1,
    EndDay, EndMonth, EndYear, EndClock, Ra2, Dec2,
    InterestDay, InterestMonth, InterestYear, InterestClock, Ra3, Dec3,
};
constexpr int FormFieldCount = 20;
using FormTexts = std::array<std::string, FormFieldCount>;

/// "breite", "laenge", "tag1" … "dek3": 1 the start, 2 the end, 3 the instant
/// of interest, as the dialogue numbers the measured positions.
const char* FieldName(FormField field);
/// The dialogue's heading over the field ("Anfang des Bezugsintervalls") and
/// its question ("Tag").
const char* FieldHeading(FormField field);
const char* FieldLabel(FormField field);
std::optional<FormField> FieldNamed(const std::string& name);

/// The texts an observation was entered with, field by field.
FormTexts TextsOf(const Observation& o);

/// Why the field's text cannot stand, in German, or "": numbers as the
/// dialogue reads them (a comma counts as a point), angles within their
/// ranges, clock readings of one day, and the date of day, month and year
/// together once all three are whole numbers.
std::string FieldProblem(FormField field, const FormTexts& texts);

/// The observation of the form: the first field that cannot stand, or the
/// observation with the texts as typed.
Result<Observation> ObservationOfForm(const FormTexts& texts);

struct PageOptions {
    bool Contrast = false;  // "Farben: kontrast"
    bool J2000 = false;     // "Äquinoktium J2000"
};

/// The bytes of a chosen file the page passes on: more than the reader ever
/// looks at (a measurement file has 13 lines), so that a huge file is refused
/// by the reader without being read whole into the page.
constexpr int32_t PageFileBytes = 4 << 20;

enum class PageChart { Moon, Effect };

/// The frame a chart is laid out for in a window of width x height points:
/// at least the 800x600 the charts are made for (a smaller window shows the
/// chart scaled down), at most 7680x4320; a text cell of 4x6 to 64x96 points
/// for a font of 6 to 72 points, its advance at most the cell's width.
ChartFrame PageFrame(int32_t width, int32_t height, TextCell cell);

class PageSession {
public:
    /// scratchFolder: where a measurement file's text is put for the reader
    /// (the browser's in-memory file system, a test's temporary folder).
    explicit PageSession(std::string scratchFolder);

    /// Studies the form's observation; on failure the last study stays.
    Outcome StudyForm(const FormTexts& texts, const PageOptions& options);
    /// Studies a measurement file's bytes; shownName is the file's name as
    /// the messages quote it, never a place to write.
    Outcome StudyFile(const std::string& bytes, const std::string& shownName,
                      const PageOptions& options);

    bool HasStudy() const { return study_.has_value(); }
    /// The observation the form offers: the last one studied, else the
    /// shipped one.
    const Observation& CurrentObservation() const { return observation_; }
    /// "Mondbahn" or "Parallaxe-Effekt": the table as the export writes it;
    /// "" without a study or for another name.
    std::string Table(const std::string& name) const;
    /// The chart as a drawing list laid out for the frame.
    std::optional<DrawingList> Chart(PageChart chart, const ChartFrame& frame) const;
    /// The observation as a measurement file.
    std::string MeasurementFile() const;
    /// The chart as a printed worksheet page, as the export's PDF lays it
    /// out: A4 landscape, head with lines to fill in, the observation, the
    /// chart, foot; page pageNumber of two.
    std::optional<DrawingList> Worksheet(PageChart chart, const TextCell& cell, int pageNumber) const;

private:
    Outcome Accept(const Observation& o, const PageOptions& options);

    std::string scratch_;
    Observation observation_;
    std::optional<Study> study_;
    ChartLook look_;
};
