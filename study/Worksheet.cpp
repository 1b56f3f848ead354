// SPDX-License-Identifier: GPL-3.0-or-later
#include "study/Worksheet.h"

#include <cmath>
#include <cstdio>
#include <vector>

#include "astro/Mathe.h"

namespace {

constexpr int WorksheetDecimals = 6;
constexpr const char* ByteOrderMark = "\xEF\xBB\xBF";
constexpr const char* LineEnd = "\r\n";
constexpr long double SecondsPerDay = 86400.0L;
constexpr long double CetOffsetDays = 1.0L / 24;  // CET is UT + 1 h all year

using Row = std::vector<std::string>;

std::string JoinRow(const Row& row) {
    std::string line;
    for (std::size_t i = 0; i < row.size(); ++i) {
        if (i > 0) line += ';';
        line += row[i];
    }
    return line + LineEnd;
}

// The equinox as the header cells name it: the computed positions, and the
// effects as their differences, belong to it.
std::string FrameText(Equinox frame) {
    return frame == Equinox::J2000 ? "Äquinoktium J2000" : "Äquinoktium des Datums";
}

}  // namespace

std::string WorksheetNumber(long double value, const WorksheetFormat& format) {
    if (!std::isfinite(value)) return "";  // an empty cell, never "nan"
    char buffer[64];
    const int n = std::snprintf(buffer, sizeof buffer, "%.*Lf", WorksheetDecimals, value);
    if (n <= WorksheetDecimals || n >= static_cast<int>(sizeof buffer)) return "";
    // printf writes the locale's decimal mark (a program with a German locale
    // gets a comma, and not every C++ library has to_chars for long double):
    // take sign and digits, and set the mark this table asks for.
    const std::string text(buffer, static_cast<std::size_t>(n));
    const std::size_t intEnd = text.find_first_not_of("-0123456789");
    std::string sign, digits = text.substr(0, intEnd);
    if (!digits.empty() && digits[0] == '-') {
        sign = "-";
        digits.erase(0, 1);
    }
    const std::string decimals = text.substr(text.size() - WorksheetDecimals);
    // -0.000000 reads as a sign without a value: a rounding residue of zero.
    if (digits.find_first_not_of('0') == std::string::npos &&
        decimals.find_first_not_of('0') == std::string::npos)
        sign.clear();
    return sign + digits + (format.DecimalPoint ? '.' : ',') + decimals;
}

std::string MoonTrackWorksheet(const Study& study, const WorksheetFormat& format) {
    const MoonTrack& t = study.Track;
    const std::string frame = FrameText(study.Parallax.Frame);
    std::string out = ByteOrderMark;
    out += JoinRow({"Nr.", "Datum (MEZ)", "Uhrzeit (MEZ)", "Julianisches Datum (UT)",
                    "Rektaszension geozentrisch (h, " + frame + ")",
                    "Deklination geozentrisch (°, " + frame + ")",
                    "Rektaszension topozentrisch (h, " + frame + ")",
                    "Deklination topozentrisch (°, " + frame + ")",
                    "Rektaszension nicht drehender Ort (h, " + frame + ")",
                    "Deklination nicht drehender Ort (°, " + frame + ")",
                    "Höhe des Mondes (°)", "Höhe der Sonne (°)"});
    auto number = [&format](long double v) { return WorksheetNumber(v, format); };
    for (int32_t j = 0; j <= t.LastSample; ++j) {
        const CetInstant at = CetDateAndClock(t.SampleJd[j]);
        Row row{std::to_string(j), at.Date, at.Clock, number(t.SampleJd[j])};
        for (int pass = 1; pass <= 3; ++pass) {
            // As the sky reads: the track runs on past 24 h, the table does not.
            row.push_back(number(HoursOnDial(t.TrackRa[pass][j])));
            row.push_back(number(t.TrackDec[pass][j]));
        }
        // The altitudes are held in radians.
        row.push_back(number(static_cast<long double>(t.MoonAltitude[j]) / RadPerDeg));
        row.push_back(number(static_cast<long double>(t.SunAltitude[j]) / RadPerDeg));
        out += JoinRow(row);
    }
    return out;
}

std::string EffectWorksheet(const Study& study, const WorksheetFormat& format) {
    const ParallaxResults& p = study.Parallax;
    const EffectTables& e = study.Effects;
    const std::string unit = " (°, " + FrameText(p.Frame) + ")";
    std::string out = ByteOrderMark;
    out += JoinRow({"Nr.", "Datum (MEZ)", "Uhrzeit (MEZ)", "Julianisches Datum (UT)",
                    "Stunden seit Anfang (h)",
                    "wahrer Effekt Rektaszension" + unit, "wahrer Effekt Deklination" + unit,
                    "Winkel-Interpolation Rektaszension" + unit,
                    "Winkel-Interpolation Deklination" + unit,
                    "Koordinaten-Interpolation Rektaszension" + unit,
                    "Koordinaten-Interpolation Deklination" + unit});
    auto number = [&format](long double v) { return WorksheetNumber(v, format); };
    auto deg = [&number](long double rad) { return number(rad / RadPerDeg); };
    auto instant = [&](long double jd) {
        const CetInstant at = CetDateAndClock(jd);
        return Row{at.Date, at.Clock, number(jd), number((jd - p.JdStart) * 24)};
    };
    auto withInstant = [&](std::string first, long double jd, Row effects) {
        Row row{std::move(first)};
        for (std::string& cell : instant(jd)) row.push_back(std::move(cell));
        for (std::string& cell : effects) row.push_back(std::move(cell));
        return JoinRow(row);
    };

    for (int i = 0; i < EffectEntries; ++i)
        out += withInstant(std::to_string(i), EffectEntryJd(p, i),
                           {deg(e.TrueEffectRa[i]), deg(e.TrueEffectDec[i]),
                            deg(e.AngleEffectRa[i]), deg(e.AngleEffectDec[i]),
                            deg(e.LinearEffectRa[i]), deg(e.LinearEffectDec[i])});

    out += LineEnd;
    const ParallaxEffect& c = e.AtInterest;
    out += withInstant("berechnet am interessierenden Zeitpunkt", p.JdInterest,
                       {deg(c.TrueRa), deg(c.TrueDec), deg(c.AngleRa), deg(c.AngleDec),
                        deg(c.LinearRa), deg(c.LinearDec)});
    // A measurement has no true effect: only the deviations from the two
    // interpolations of the first two measured positions.
    const MeasuredEffect& m = e.MeasuredAtInterest;
    out += withInstant("gemessen am interessierenden Zeitpunkt", p.JdInterest,
                       {"", "", deg(m.AngleRa), deg(m.AngleDec), deg(m.LinearRa),
                        deg(m.LinearDec)});

    // The distance of the Moon under a heading of its own: from the
    // measurements with its range and the error it assumes, then the
    // series'; what stands beside the figures (or instead of them) under
    // "Hinweis", as on the chart.
    const MoonDistance& d = study.Distance;
    out += LineEnd;
    out += JoinRow({"Mondentfernung", "Erdradien", "km", "untere Grenze", "obere Grenze",
                    "Messfehler (°)", "Hinweis"});
    if (d.Found)
        // Open upwards, the estimate may be absurd: only the lower bound stands.
        out += JoinRow({"Mondentfernung aus den Messwerten", d.UpperOpen ? "" : number(d.EarthRadii),
                        d.UpperOpen ? "" : number(d.Km), number(d.LowerEarthRadii),
                        d.UpperOpen ? "" : number(d.UpperEarthRadii),
                        number(d.MeasurementErrorDeg), DistanceNote(d)});
    else
        out += JoinRow({"Mondentfernung aus den Messwerten", "", "", "", "",
                        number(d.MeasurementErrorDeg), DistanceNote(d)});
    out += JoinRow({"Mondentfernung nach den Reihen", number(d.SeriesEarthRadii),
                    number(d.SeriesKm), "", "", "", ""});
    return out;
}
