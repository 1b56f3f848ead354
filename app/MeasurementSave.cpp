// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/MeasurementSave.h"

const char* const MeasurementsPrefix = "Messwerte";

namespace {

constexpr const char* Extension = ".csv";

std::string Quoted(const std::string& text) { return "\u201E" + text + "\u201C"; }

}  // namespace

ShotSaved SaveNextMeasurements(ShotCounters& counters, const std::vector<std::string>& folders,
                               const std::string& text) {
    return SaveNextNumbered(MeasurementsPrefix, Extension, counters, folders, text);
}

std::string MeasurementsSavedNotice(const ShotSaved& saved) {
    if (!saved.outcome.ok) return "Messwerte nicht gespeichert: " + saved.outcome.message;
    if (saved.elsewhere)
        return "Messwerte gespeichert als " + Quoted(saved.path) +
               ", denn in den Arbeitsordner ließ sich nicht schreiben.";
    return "Messwerte gespeichert als " + Quoted(saved.path) + ".";
}
