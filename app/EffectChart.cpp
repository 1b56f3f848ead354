#include "app/EffectChart.h"

#include <cstdint>
#include <string>
#include <vector>

#include "app/ChartColours.h"
#include "astro/Mathe.h"
#include "framework/Charts.h"
#include "framework/Shapes.h"
#include "framework/Surface.h"

namespace {

// Effects are radians; the chart is in degrees.
int32_t EffectX(long double ra) { return ChartX(ra / RadPerDeg); }
int32_t EffectY(long double dec) { return ChartY(dec / RadPerDeg); }

void Curve(const long double (&ra)[EffectEntries], const long double (&dec)[EffectEntries],
           int32_t colour) {
    PenMove(EffectX(ra[0]), EffectY(dec[0]));
    for (int i = 1; i < EffectEntries; ++i) PenLine(EffectX(ra[i]), EffectY(dec[i]), colour);
}

void Disc(long double ra, long double dec, int32_t colour) {
    SetFillColor(255, colour, colour);
    DrawCircle(EffectX(ra), EffectY(dec), 5, 5);
}

// The contrast look: each curve also by its stroke, each measured value
// also by its shape, and a sample of each before its legend text.
enum class Mark { Disc, Square, Diamond };

struct Stroke { int32_t width; PenPattern pattern; };
constexpr Stroke TrueStroke = {3, PenPattern::Solid};
constexpr Stroke AngleStroke = {2, PenPattern::Dashed};
constexpr Stroke LinearStroke = {2, PenPattern::Dotted};
// Legend texts start after the sample, in cells.
constexpr int32_t LegendIndentCells = 7;

void DrawMark(Mark mark, int32_t x, int32_t y, int32_t colour) {
    SetFillColor(255, colour, colour);
    switch (mark) {
        case Mark::Disc: DrawCircle(x, y, 5, 5); break;
        case Mark::Square: DrawSquare(x, y, 4); break;
        case Mark::Diamond: DrawDiamond(x, y, 6); break;
    }
}

// One stroke through all entries, so that dashes and dots run on along it.
void StrokedCurve(const long double (&ra)[EffectEntries], const long double (&dec)[EffectEntries],
                  const Stroke& stroke, int32_t colour) {
    std::vector<SurfacePoint> points;
    points.reserve(EffectEntries);
    for (int i = 0; i < EffectEntries; ++i) points.push_back({EffectX(ra[i]), EffectY(dec[i])});
    SetLineWidth(stroke.width);
    SetPenStyle(stroke.pattern);
    DrawPolyline(points, colour);
    SetPenStyle(PenPattern::Solid);
    SetLineWidth(1);
}

// The legend row whose text stands on y: a line sample from the first to
// the sixth cell.
void StrokeSample(int32_t y, const Stroke& stroke, int32_t colour) {
    const int32_t w = TextCellWidth, mid = y - TextCellHeight / 2;
    SetLineWidth(stroke.width);
    SetPenStyle(stroke.pattern);
    DrawLine(w, mid, 6 * w, mid, colour);
    SetPenStyle(PenPattern::Solid);
    SetLineWidth(1);
}

void MarkSample(int32_t y, Mark mark, int32_t colour) {
    DrawMark(mark, 3 * TextCellWidth + TextCellWidth / 2, y - TextCellHeight / 2, colour);
}

void DrawContrastChart(const Study& study, const EffectChartColours& c) {
    const EffectTables& e = study.Effects;
    const int32_t h = TextCellHeight;
    const int32_t x = LegendIndentCells * TextCellWidth;
    const std::string day = MeasuredDayText(study.Obs.InterestDate);
    // The colour is in the samples; black texts read best on paper.
    TextAt(x, 2 * h, "tatsächlicher parallaktischer Effekt", ColBlack);
    StrokeSample(2 * h, TrueStroke, c.TrueEffect);
    TextAt(x, 4 * h, "durch Winkel-Interpolation gewonnener parallaktischer Effekt", ColBlack);
    StrokeSample(4 * h, AngleStroke, c.AngleEffect);
    TextAt(x, 6 * h, "durch lineare Koordinaten-Interpolation gewonnener parallaktischer Effekt",
           ColBlack);
    StrokeSample(6 * h, LinearStroke, c.LinearEffect);
    TextAt(x, 8 * h, "durch lineare Winkel-Interpolation gewonnener Messwert für den " + day,
           ColBlack);
    MarkSample(8 * h, Mark::Square, c.MeasuredAngle);
    TextAt(x, 10 * h, "durch lineare Koordinaten-Interpolation gewonnener Messwert für den " + day,
           ColBlack);
    MarkSample(10 * h, Mark::Diamond, c.MeasuredLinear);

    StrokedCurve(e.TrueEffectRa, e.TrueEffectDec, TrueStroke, c.TrueEffect);
    StrokedCurve(e.AngleEffectRa, e.AngleEffectDec, AngleStroke, c.AngleEffect);
    StrokedCurve(e.LinearEffectRa, e.LinearEffectDec, LinearStroke, c.LinearEffect);

    const MeasuredEffect& m = e.MeasuredAtInterest;
    DrawMark(Mark::Square, EffectX(m.AngleRa), EffectY(m.AngleDec), c.MeasuredAngle);
    DrawMark(Mark::Diamond, EffectX(m.LinearRa), EffectY(m.LinearDec), c.MeasuredLinear);
    const ParallaxEffect& at = e.AtInterest;
    DrawMark(Mark::Disc, EffectX(at.TrueRa), EffectY(at.TrueDec), c.TrueEffect);
    DrawMark(Mark::Disc, EffectX(at.AngleRa), EffectY(at.AngleDec), c.AngleEffect);
    DrawMark(Mark::Disc, EffectX(at.LinearRa), EffectY(at.LinearDec), c.LinearEffect);
}

}  // namespace

std::string MeasuredDayText(const TCalDate& date) {
    // The form of the exercise sheet: "27. 12. 2015", no leading zeros.
    return std::to_string(date.Day) + ". " + std::to_string(date.Month) + ". " +
           std::to_string(date.Year);
}

void DrawParallaxEffectChart(const Study& study, const ChartLook& look) {
    const EffectTables& e = study.Effects;
    // Contrast colours take their table entries before the surface is cleared.
    const EffectChartColours colours = UseEffectChartColours(look);
    ClearScreen();
    SetChartPixels(50, SurfaceMaxX() - 50, 50, SurfaceMaxY() - 50);
    SetChartWorld(-1.5L, 1.5L, -0.5L, 0.5L);  // fixed bounds, degrees
    ChartAxisX("dRekt in Grad", ColBlack, ColBlack, 0, 0, -1.5L, 1.5L, 0.1L, 1.1L);
    ChartAxisY("dDekl in Grad", ColBlack, ColBlack, 0, 0, -0.5L, 0.5L, 0.1L, 1.1L);
    if (look.Contrast()) {
        DrawContrastChart(study, colours);
        return;
    }

    const int32_t h = TextCellHeight;
    TextAt(0, 2 * h, " tatsächlicher parallaktischer Effekt", ColLightRed);
    SetLineWidth(3);
    Curve(e.TrueEffectRa, e.TrueEffectDec, ColLightRed);
    SetLineWidth(1);

    TextAt(0, 4 * h, " durch Winkel-Interpolation gewonnener parallaktischer Effekt", ColLightBlue);
    Curve(e.AngleEffectRa, e.AngleEffectDec, ColLightBlue);
    TextAt(0, 6 * h,
           " durch lineare Koordinaten-Interpolation gewonnener parallaktischer Effekt",
           ColLightGreen);
    Curve(e.LinearEffectRa, e.LinearEffectDec, ColLightGreen);

    const MeasuredEffect& m = e.MeasuredAtInterest;
    const std::string day = MeasuredDayText(study.Obs.InterestDate);
    Disc(m.AngleRa, m.AngleDec, ColLightMagenta);
    TextAt(0, 8 * h, " durch lineare Winkel-Interpolation gewonnener Messwert für den " + day,
           ColLightMagenta);
    Disc(m.LinearRa, m.LinearDec, ColMagenta);
    TextAt(0, 10 * h,
           " durch lineare Koordinaten-Interpolation gewonnener Messwert für den " + day,
           ColMagenta);

    const ParallaxEffect& c = e.AtInterest;
    Disc(c.TrueRa, c.TrueDec, ColLightRed);
    Disc(c.AngleRa, c.AngleDec, ColLightBlue);
    Disc(c.LinearRa, c.LinearDec, ColLightGreen);
}
