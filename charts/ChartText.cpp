// SPDX-License-Identifier: GPL-3.0-or-later
#include "charts/ChartText.h"

#include <cstdio>

#include "astro/Mathe.h"

namespace {

// Two decimals of a degree, as the chart's axes can be read.
std::string Degrees(long double radians) {
    // The 64-character buffer holds the text that snprintf writes; a longer text would be cut off
    // at the buffer's end, not written past it.
    char text[64];
    // Radians are turned into degrees by dividing by RadPerDeg and printed with two decimals, so
    // 0.01 rad gives "0.57".
    std::snprintf(text, sizeof text, "%.2Lf", radians / RadPerDeg);
    // "-0.00" says nothing a reader needs.
    return std::string(text) == "-0.00" ? "0.00" : text;
}

// Both values are given in degrees, each with its German name.
std::string Pair(long double ra, long double dec) {
    return "Rektaszension " + Degrees(ra) + "°, Deklination " + Degrees(dec) + "°";
}

// The parts are joined exactly as given, with dots between day, month and year; no padding or
// check is added here.
std::string Instant(const std::string& day, const std::string& month, const std::string& year,
                    const std::string& clock) {
    return "am " + day + "." + month + "." + year + " um " + clock + " Uhr (MEZ)";
}

// The three lines always come in the same order: the first, the second and then the third
// measurement, which is the instant of interest.
std::vector<std::string> MoonFacts(const Observation& o) {
    const auto line = [](const char* which, const std::string& when, const std::string& ra,
                         const std::string& dec) {
        return std::string(which) + " " + when + ": Rektaszension " + ra + ", Deklination " + dec + "°.";
    };
    return {
        line("Erste Messung", Instant(o.StartDayText, o.StartMonthText, o.StartYearText, o.StartClockText),
             o.Ra1Text, o.Dec1Text),
        line("Zweite Messung", Instant(o.EndDayText, o.EndMonthText, o.EndYearText, o.EndClockText),
             o.Ra2Text, o.Dec2Text),
        line("Dritte Messung (Zeitpunkt des Interesses)",
             Instant(o.InterestDayText, o.InterestMonthText, o.InterestYearText, o.InterestClockText),
             o.Ra3Text, o.Dec3Text),
    };
}

// There are six lines: the instant, then five entries that end in ";", the last in ".", so that
// they read as one sentence.
std::vector<std::string> EffectFacts(const Study& s) {
    const Observation& o = s.Obs;
    const ParallaxEffect& at = s.Effects.AtInterest;
    const MeasuredEffect& me = s.Effects.MeasuredAtInterest;
    return {
        "Zum Zeitpunkt des Interesses, " +
            Instant(o.InterestDayText, o.InterestMonthText, o.InterestYearText, o.InterestClockText) + ":",
        "tatsächlicher parallaktischer Effekt: " + Pair(at.TrueRa, at.TrueDec) + ";",
        "durch Winkel-Interpolation gewonnener Effekt: " + Pair(at.AngleRa, at.AngleDec) + ";",
        "durch lineare Koordinaten-Interpolation gewonnener Effekt: " + Pair(at.LinearRa, at.LinearDec) + ";",
        "Messwert aus der Winkel-Interpolation: " + Pair(me.AngleRa, me.AngleDec) + ";",
        "Messwert aus der linearen Koordinaten-Interpolation: " + Pair(me.LinearRa, me.LinearDec) + ".",
    };
}

}  // namespace

// Any chart other than MoonMotion gets the effect facts.
std::vector<std::string> ChartFacts(const Study& study, ChartOfStudy chart) {
    return chart == ChartOfStudy::MoonMotion ? MoonFacts(study.Obs) : EffectFacts(study);
}

// ----- a photo's view -----
#include <cmath>

#include "photo/Photo.h"

namespace {

// The German decimal comma replaces every point that printf wrote, so Decimals(12.34567, 4) gives
// "12,3457".
std::string Decimals(long double value, int decimals) {
    char text[64];
    std::snprintf(text, sizeof text, "%.*Lf", decimals, value);
    std::string t = text;
    for (char& c : t)
        if (c == '.') c = ',';
    return t;
}

}  // namespace

std::vector<std::string> PhotoFacts(const PhotoMeasurement& photo) {
    // A measurement that is flagged as measured but holds a non-finite position still gives only
    // the one line of refusal; an empty Reason is replaced by a fixed text.
    if (!photo.Measured || !std::isfinite(photo.RaDeg) || !std::isfinite(photo.DecDeg))
        return {"Das Foto gibt keine Position: " +
                (photo.Reason.empty() ? std::string("die Rechnung gab keinen endlichen Wert.") : photo.Reason)};
    // The position and the star count come first, then one line for each star in the order of
    // Stars.
    std::vector<std::string> facts = {
        "Gemessene Mitte des Mondes: Rektaszension " + Decimals(photo.RaDeg, 4) + "°, Deklination " +
            Decimals(photo.DecDeg, 4) + "°, Unsicherheit " + Decimals(photo.SigmaRaDeg, 4) +
            "° bzw. " + Decimals(photo.SigmaDecDeg, 4) + "°.",
        "Erkannte Sterne: " + std::to_string(photo.Stars.size()) + "."};
    for (const PhotoStar& s : photo.Stars)
        facts.push_back(s.Name + ", Helligkeit " + Decimals(s.Mag, 1) + " mag, Restfehler " +
                        Decimals(s.ResidualArcsec, 1) + " Bogensekunden.");
    return facts;
}
