// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/EffectChart.h"

#include <array>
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

// The texts over the chart, bottom row in text cells, at the left edge.
struct Heading {
    int32_t cells;
    std::string text;
};
using HeadingRows = std::array<Heading, 5>;

// day: the day of the instant of interest, as the exercise sheet writes it.
HeadingRows Headings(const std::string& day) {
    return {{{2, " tatsächlicher parallaktischer Effekt"},
             {4, " durch Winkel-Interpolation gewonnener parallaktischer Effekt"},
             {6, " durch lineare Koordinaten-Interpolation gewonnener parallaktischer Effekt"},
             {8, " durch lineare Winkel-Interpolation gewonnener Messwert für den " + day},
             {10, " durch lineare Koordinaten-Interpolation gewonnener Messwert für den " + day}}};
}
const char* const DecAxisTitle = "dDekl in Grad";

struct Box {
    int32_t left, top, right, bottom;
    bool Meets(const Box& o) const {
        return left < o.right && o.left < right && top < o.bottom && o.top < bottom;
    }
};

bool MeetsAHeading(const Box& b, const HeadingRows& headings, int32_t left) {
    for (const Heading& hd : headings) {
        const int32_t bottom = hd.cells * TextCellHeight;
        if (b.Meets({left, bottom - TextHeight(hd.text), left + TextWidth(hd.text), bottom}))
            return true;
    }
    return false;
}

// Where the declination title goes: at the top of the axis left of its
// labels, as the axis puts it, unless the headings reach into it (a narrow
// surface); then right of the axis in the row of the first heading, the
// shortest, above the axis's top end. True for the second place, with its
// bottom-left corner in x, y.
bool DecTitleAboveTheAxis(const HeadingRows& headings, int32_t left, int32_t& x, int32_t& y) {
    const int32_t tick = ChartTickLength();
    const int32_t w = TextWidth(DecAxisTitle), h = TextHeight(DecAxisTitle);
    const int32_t axisX = ChartX(0), top = ChartY(0.5L);
    // Labels of format 1.1: 1 + 1 + 2 cells.
    const int32_t right = axisX - tick - 4 * TextCellWidth;
    if (!MeetsAHeading({right - w, top, right, top + h}, headings, left)) return false;
    x = axisX + tick;
    y = headings[0].cells * TextCellHeight;
    return !MeetsAHeading({x, y - h, x + w, y}, headings, left);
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

void DrawContrastChart(const Study& study, const EffectChartColours& c,
                       const HeadingRows& headings) {
    const EffectTables& e = study.Effects;
    const int32_t h = TextCellHeight;
    const int32_t x = LegendIndentCells * TextCellWidth;
    // The colour is in the samples; black texts read best on paper.
    for (const Heading& hd : headings) TextAt(x, hd.cells * h, hd.text, ColBlack);
    StrokeSample(headings[0].cells * h, TrueStroke, c.TrueEffect);
    StrokeSample(headings[1].cells * h, AngleStroke, c.AngleEffect);
    StrokeSample(headings[2].cells * h, LinearStroke, c.LinearEffect);
    MarkSample(headings[3].cells * h, Mark::Square, c.MeasuredAngle);
    MarkSample(headings[4].cells * h, Mark::Diamond, c.MeasuredLinear);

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
    // The contrast look writes its legend texts after a sample, without the
    // leading blank: the axis title keeps clear of them just the same.
    const int32_t legendX = look.Contrast() ? LegendIndentCells * TextCellWidth : 0;
    HeadingRows headings = Headings(MeasuredDayText(study.Obs.InterestDate));
    if (look.Contrast())
        for (Heading& hd : headings) hd.text.erase(0, 1);
    int32_t titleX = 0, titleY = 0;
    const bool titleAbove = DecTitleAboveTheAxis(headings, legendX, titleX, titleY);
    ChartAxisY(titleAbove ? "" : DecAxisTitle, ColBlack, ColBlack, 0, 0, -0.5L, 0.5L, 0.1L, 1.1L);
    if (titleAbove) {
        const uint8_t savedH = TextAnchorH, savedV = TextAnchorV;
        SetTextAnchor(0, 0);
        TextAt(titleX, titleY, DecAxisTitle, ColBlack);
        SetTextAnchor(savedH, savedV);
    }
    if (look.Contrast()) {
        DrawContrastChart(study, colours, headings);
        return;
    }

    const int32_t h = TextCellHeight;
    TextAt(0, headings[0].cells * h, headings[0].text, ColLightRed);
    SetLineWidth(3);
    Curve(e.TrueEffectRa, e.TrueEffectDec, ColLightRed);
    SetLineWidth(1);

    TextAt(0, headings[1].cells * h, headings[1].text, ColLightBlue);
    Curve(e.AngleEffectRa, e.AngleEffectDec, ColLightBlue);
    TextAt(0, headings[2].cells * h, headings[2].text, ColLightGreen);
    Curve(e.LinearEffectRa, e.LinearEffectDec, ColLightGreen);

    const MeasuredEffect& m = e.MeasuredAtInterest;
    Disc(m.AngleRa, m.AngleDec, ColLightMagenta);
    TextAt(0, headings[3].cells * h, headings[3].text, ColLightMagenta);
    Disc(m.LinearRa, m.LinearDec, ColMagenta);
    TextAt(0, headings[4].cells * h, headings[4].text, ColMagenta);

    const ParallaxEffect& c = e.AtInterest;
    Disc(c.TrueRa, c.TrueDec, ColLightRed);
    Disc(c.AngleRa, c.AngleDec, ColLightBlue);
    Disc(c.LinearRa, c.LinearDec, ColLightGreen);
}
