// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/ViewOptions.h"

#include "study/TextCodec.h"

namespace {

// Wraps the text in German low and high quotation marks, „…“, after passing it through ShownText.
std::string Quoted(const std::string& s) { return "\u201E" + ShownText(s) + "\u201C"; }

}  // namespace

// Matches the exact, case-sensitive words only; on failure look keeps its earlier colours.
Outcome ParseChartColours(const std::string& text, ChartLook& look) {
    if (text == "standard") {
        look.Colours = ChartColours::Standard;
    } else if (text == "kontrast") {
        look.Colours = ChartColours::Contrast;
    } else {
        return Outcome::Fail("Option --farben: " + Quoted(text) +
                             " gibt es nicht; es gibt standard (die Vorgabe) und kontrast "
                             "(für Graudruck und Farbsehschwäche).");
    }
    return Outcome::Fine();
}

Outcome ParseScaleChoice(const std::string& text, ScaleChoice& choice) {
    if (text == "auto") {
        // Given and Auto are set; the Scale of 1 is not used while Auto holds.
        choice = {true, true, 1};
        return Outcome::Fine();
    }
    // Accepts exactly one digit from '1' to '0' + MaxViewScale: "3" gives Scale 3, while "0", "5"
    // and "10" fail.
    if (text.size() == 1 && text[0] >= '1' && text[0] <= '0' + MaxViewScale) {
        choice = {true, false, text[0] - '0'};
        return Outcome::Fine();
    }
    return Outcome::Fail("Option --skalierung: " + Quoted(text) +
                         " ist keine der Stufen 1, 2, 3 oder 4 und nicht auto.");
}
