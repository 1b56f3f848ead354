// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// An observation as twenty typed texts, in the dialogue's order: the page's
// form and the desktop's answers, checked field by field by the same rules.

#include <array>
#include <optional>
#include <string>

#include "study/Observation.h"
#include "study/Outcome.h"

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
/// ranges, clock readings of one day (a zone may follow, "21:17 MESZ", as in
/// the dialogue), and the date of day, month and year together once all
/// three are whole numbers.
std::string FieldProblem(FormField field, const FormTexts& texts);

/// The observation of the form: the first field that cannot stand, or the
/// observation with the texts as typed, its dates and clocks in CET.
Result<Observation> ObservationOfForm(const FormTexts& texts);
