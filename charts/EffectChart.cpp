// SPDX-License-Identifier: GPL-3.0-or-later
#include <array>
#include <string>
#include <vector>

#include "astro/Mathe.h"
#include "charts/ChartLayout.h"
#include "charts/Charts.h"

namespace {

constexpr int32_t EffectMargin = 50;  // points from each edge to the chart
// Fixed bounds in degrees: every observation is drawn to the same scale.
constexpr long double RaBound = 1.5L, DecBound = 0.5L;
constexpr long double EffectTickStep = 0.1L;
constexpr long double EffectLabelCode = 1.1L;
constexpr int32_t DiscRadius = 5, SquareHalf = 4, DiamondReach = 6;
const char* const DecAxisTitle = "dDekl in Grad";

// Effects are radians; the chart is in degrees.
SurfacePoint EffectPoint(const ChartMapping& m, long double ra, long double dec) {
    return {m.X(ra / RadPerDeg), m.Y(dec / RadPerDeg)};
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

bool Meets(const TextBox& a, const TextBox& b) {
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

bool MeetsAHeading(const TextBox& b, const HeadingRows& headings, int32_t left, const TextCell& cell) {
    for (const Heading& hd : headings) {
        const int32_t bottom = hd.cells * cell.height;
        if (Meets(b, {left, bottom - cell.height, left + TextWidthOf(hd.text, cell), bottom}))
            return true;
    }
    return false;
}

// Where the declination title goes: at the top of the axis left of its
// labels, as the axis puts it, unless the headings reach into it (a narrow
// surface); then right of the axis in the row of the first heading, the
// shortest, above the axis's top end. True for the second place, with its
// bottom-left corner in at.
bool DecTitleAboveTheAxis(const HeadingRows& headings, int32_t left, const ChartMapping& m,
                          const ChartFrame& frame, SurfacePoint& at) {
    const int32_t tick = TickLength(frame);
    const int32_t w = TextWidthOf(DecAxisTitle, frame.cell), h = frame.cell.height;
    const int32_t axisX = m.X(0), top = m.Y(DecBound);
    const int32_t right = axisX - tick - LabelCells(EffectLabelCode) * frame.cell.width;
    if (!MeetsAHeading({right - w, top, right, top + h}, headings, left, frame.cell)) return false;
    at = {axisX + tick, headings[0].cells * h};
    return !MeetsAHeading({at.X, at.Y - h, at.X + w, at.Y}, headings, left, frame.cell);
}

// The contrast look: each curve also by its stroke, each measured value
// also by its shape, and a sample of each before its legend text.
struct Stroke { int32_t width; PenPattern pattern; };
constexpr Stroke TrueStroke = {3, PenPattern::Solid};
constexpr Stroke AngleStroke = {2, PenPattern::Dashed};
constexpr Stroke LinearStroke = {2, PenPattern::Dotted};
// Legend texts start after the sample, in cells.
constexpr int32_t LegendIndentCells = 7;

// The standard look draws a curve as a path of lines, point to point.
void PenCurve(PageItems& page, const ChartMapping& m, const long double (&ra)[EffectEntries],
              const long double (&dec)[EffectEntries], int32_t width, Rgb colour) {
    SurfacePoint pen = EffectPoint(m, ra[0], dec[0]);
    for (int i = 1; i < EffectEntries; ++i) {
        const SurfacePoint p = EffectPoint(m, ra[i], dec[i]);
        page.Line(pen, p, width, colour);
        pen = p;
    }
}

// One stroke through all entries, so that dashes and dots run on along it.
void StrokedCurve(PageItems& page, const ChartMapping& m, const long double (&ra)[EffectEntries],
                  const long double (&dec)[EffectEntries], const Stroke& stroke, Rgb colour) {
    PolylineItem line;
    line.points.reserve(EffectEntries);
    for (int i = 0; i < EffectEntries; ++i) line.points.push_back(EffectPoint(m, ra[i], dec[i]));
    line.width = stroke.width;
    line.pattern = stroke.pattern;
    line.colour = colour;
    page.items.push_back(std::move(line));
}

void AppendContrast(PageItems& page, const Study& study, const ChartMapping& m,
                    const EffectChartPalette& c, const HeadingRows& headings) {
    const EffectTables& e = study.Effects;
    const TextCell cell = page.list.cell;
    const int32_t h = cell.height, w = cell.width;
    const int32_t x = LegendIndentCells * w;
    // The colour is in the samples; black texts read best on paper.
    for (const Heading& hd : headings) page.Text({x, hd.cells * h}, hd.text, Black);
    auto strokeSample = [&](const Heading& hd, const Stroke& s, Rgb colour) {
        const int32_t mid = hd.cells * h - h / 2;
        page.Line({w, mid}, {6 * w, mid}, s.width, colour, s.pattern);
    };
    auto markSample = [&](const Heading& hd, MarkerShape shape, int32_t size, Rgb colour) {
        page.Mark(shape, {3 * w + w / 2, hd.cells * h - h / 2}, size, colour, 1);
    };
    strokeSample(headings[0], TrueStroke, c.TrueEffect);
    strokeSample(headings[1], AngleStroke, c.AngleEffect);
    strokeSample(headings[2], LinearStroke, c.LinearEffect);
    markSample(headings[3], MarkerShape::Square, SquareHalf, c.MeasuredAngle);
    markSample(headings[4], MarkerShape::Diamond, DiamondReach, c.MeasuredLinear);

    StrokedCurve(page, m, e.TrueEffectRa, e.TrueEffectDec, TrueStroke, c.TrueEffect);
    StrokedCurve(page, m, e.AngleEffectRa, e.AngleEffectDec, AngleStroke, c.AngleEffect);
    StrokedCurve(page, m, e.LinearEffectRa, e.LinearEffectDec, LinearStroke, c.LinearEffect);

    const MeasuredEffect& me = e.MeasuredAtInterest;
    page.Mark(MarkerShape::Square, EffectPoint(m, me.AngleRa, me.AngleDec), SquareHalf, c.MeasuredAngle, 1);
    page.Mark(MarkerShape::Diamond, EffectPoint(m, me.LinearRa, me.LinearDec), DiamondReach, c.MeasuredLinear, 1);
    const ParallaxEffect& at = e.AtInterest;
    page.Mark(MarkerShape::Disc, EffectPoint(m, at.TrueRa, at.TrueDec), DiscRadius, c.TrueEffect, 1);
    page.Mark(MarkerShape::Disc, EffectPoint(m, at.AngleRa, at.AngleDec), DiscRadius, c.AngleEffect, 1);
    page.Mark(MarkerShape::Disc, EffectPoint(m, at.LinearRa, at.LinearDec), DiscRadius, c.LinearEffect, 1);
}

void AppendStandard(PageItems& page, const Study& study, const ChartMapping& m,
                    const EffectChartPalette& c, const HeadingRows& headings) {
    const EffectTables& e = study.Effects;
    const int32_t h = page.list.cell.height;
    page.Text({0, headings[0].cells * h}, headings[0].text, c.TrueEffect);
    PenCurve(page, m, e.TrueEffectRa, e.TrueEffectDec, TrueStroke.width, c.TrueEffect);
    page.Text({0, headings[1].cells * h}, headings[1].text, c.AngleEffect);
    PenCurve(page, m, e.AngleEffectRa, e.AngleEffectDec, 1, c.AngleEffect);
    page.Text({0, headings[2].cells * h}, headings[2].text, c.LinearEffect);
    PenCurve(page, m, e.LinearEffectRa, e.LinearEffectDec, 1, c.LinearEffect);

    const MeasuredEffect& me = e.MeasuredAtInterest;
    page.Mark(MarkerShape::Disc, EffectPoint(m, me.AngleRa, me.AngleDec), DiscRadius, c.MeasuredAngle, 1);
    page.Text({0, headings[3].cells * h}, headings[3].text, c.MeasuredAngle);
    page.Mark(MarkerShape::Disc, EffectPoint(m, me.LinearRa, me.LinearDec), DiscRadius, c.MeasuredLinear, 1);
    page.Text({0, headings[4].cells * h}, headings[4].text, c.MeasuredLinear);

    const ParallaxEffect& at = e.AtInterest;
    page.Mark(MarkerShape::Disc, EffectPoint(m, at.TrueRa, at.TrueDec), DiscRadius, c.TrueEffect, 1);
    page.Mark(MarkerShape::Disc, EffectPoint(m, at.AngleRa, at.AngleDec), DiscRadius, c.AngleEffect, 1);
    page.Mark(MarkerShape::Disc, EffectPoint(m, at.LinearRa, at.LinearDec), DiscRadius, c.LinearEffect, 1);
}

}  // namespace

std::string MeasuredDayText(const TCalDate& date) {
    // The form of the exercise sheet: "27. 12. 2015", no leading zeros.
    return std::to_string(date.Day) + ". " + std::to_string(date.Month) + ". " +
           std::to_string(date.Year);
}

ChartMapping EffectChartMapping(const ChartFrame& frame) {
    return MakeMapping(EffectMargin, frame.width - 1 - EffectMargin, EffectMargin,
                       frame.height - 1 - EffectMargin, -RaBound, RaBound, -DecBound, DecBound);
}

DrawingList ParallaxEffectChart(const Study& study, const ChartLook& look, const ChartFrame& frame) {
    const EffectChartPalette colours = EffectChartPaletteOf(look);
    PageItems page(frame);
    page.Clear(White);
    const ChartMapping m = EffectChartMapping(frame);
    AxisSpec ra;
    ra.title = "dRekt in Grad";
    ra.axisColour = ra.labelColour = Black;
    ra.textBackground = White;
    ra.from = -RaBound;
    ra.to = RaBound;
    ra.step = EffectTickStep;
    ra.labelCode = EffectLabelCode;
    AppendAxisX(page.items, m, ra, frame);

    // The contrast look writes its legend texts after a sample, without the
    // leading blank: the axis title keeps clear of them just the same.
    const int32_t legendX = look.Contrast() ? LegendIndentCells * frame.cell.width : 0;
    HeadingRows headings = Headings(MeasuredDayText(study.Obs.InterestDate));
    if (look.Contrast())
        for (Heading& hd : headings) hd.text.erase(0, 1);
    SurfacePoint titleAt{0, 0};
    const bool titleAbove = DecTitleAboveTheAxis(headings, legendX, m, frame, titleAt);
    AxisSpec dec = ra;
    dec.title = titleAbove ? "" : DecAxisTitle;
    dec.from = -DecBound;
    dec.to = DecBound;
    AppendAxisY(page.items, m, dec, frame);
    if (titleAbove) page.Text(titleAt, DecAxisTitle, Black);

    if (look.Contrast())
        AppendContrast(page, study, m, colours, headings);
    else
        AppendStandard(page, study, m, colours, headings);
    return page.Done();
}
