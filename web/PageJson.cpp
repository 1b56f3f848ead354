// SPDX-License-Identifier: GPL-3.0-or-later
#include "web/PageJson.h"

#include <cstdio>

// The message goes through JsonString, so its quotes and control characters come out escaped,
// while ok is written as a bare JSON literal.
std::string JsonOutcome(const Outcome& outcome) {
    return std::string("{\"ok\":") + (outcome.ok ? "true" : "false") +
           ",\"message\":" + JsonString(outcome.message) + "}";
}

std::string JsonForm(const Observation& o) {
    const FormTexts texts = TextsOf(o);
    std::string out = "{\"felder\":[";
    // Each index from 0 to FormFieldCount - 1 is cast to a FormField, so texts[i] must hold that
    // field's text; a comma goes before every entry but the first.
    for (int i = 0; i < FormFieldCount; ++i) {
        const FormField f = static_cast<FormField>(i);
        if (i > 0) out += ",";
        out += "{\"id\":" + JsonString(FieldName(f)) +
               ",\"ueberschrift\":" + JsonString(FieldHeading(f)) +
               ",\"frage\":" + JsonString(FieldLabel(f)) + ",\"text\":" + JsonString(texts[i]) + "}";
    }
    out += "],\"aequinoktium\":";
    // Any frame other than J2000 is written as "Datum".
    out += o.Frame == Equinox::J2000 ? "\"J2000\"" : "\"Datum\"";
    return out + ",\"datei\":" + JsonString(o.MeasurementFileName) + "}";
}
