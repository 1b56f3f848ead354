// SPDX-License-Identifier: GPL-3.0-or-later
#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "astro/Mathe.h"
#include "charts/ChartLayout.h"
#include "charts/Charts.h"
#include "charts/DistanceBlock.h"
#include "study/InputChecks.h"
#include "study/NumberTexts.h"

namespace {

constexpr int32_t EffectMargin = 50;  // points from each edge to the chart
// Fixed bounds in degrees: every observation is drawn to the same scale.
constexpr long double RaBound = 1.5L, DecBound = 0.5L;
constexpr long double EffectTickStep = 0.1L;
constexpr long double EffectLabelCode = 1.1L;
constexpr int32_t DiscRadius = 5, SquareHalf = 4, DiamondReach = 6;
const char* const DecAxisTitle = "dDekl in Grad";
// The legend's rows end at the tenth; the declination title takes the
// eleventh; the chart starts below.
constexpr int32_t LegendRowsAbove = 12;

// Effects are radians; the chart is in degrees.
SurfacePoint EffectPoint(const ChartMapping& m, long double ra, long double dec) {
    return {m.X(ra / RadPerDeg), m.Y(dec / RadPerDeg)};
}

// A measured deviation as its mark quotes it when it lies off the chart:
// "0.52° / -0.31°" (right ascension / declination).
std::string EffectValue(long double ra, long double dec) {
    auto degrees = [](long double rad) { return TrimBlanks(FormatReal(rad / RadPerDeg, 2.2L)) + DegreeSign; };
    return degrees(ra) + " / " + degrees(dec);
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
        page.DataLine(pen, p, width, colour);
        pen = p;
    }
}

// One stroke through all entries, so that dashes and dots run on along it.
void StrokedCurve(PageItems& page, const ChartMapping& m, const long double (&ra)[EffectEntries],
                  const long double (&dec)[EffectEntries], const Stroke& stroke, Rgb colour) {
    std::vector<SurfacePoint> points;
    points.reserve(EffectEntries);
    for (int i = 0; i < EffectEntries; ++i) points.push_back(EffectPoint(m, ra[i], dec[i]));
    page.DataPolyline(points, stroke.width, stroke.pattern, colour);
}

void AppendContrast(PageItems& page, const Study& study, const ChartMapping& m,
                    const EffectChartPalette& c, const HeadingRows& headings) {
    const EffectTables& e = study.Effects;
    const TextCell cell = page.list.cell;
    const int32_t h = cell.height, w = cell.width;
    const int32_t x = LegendIndentCells * w;
    // The colour is in the samples; black texts read best on paper.
    for (const Heading& hd : headings) page.Text({x, hd.cells * h}, hd.text, Black, ItemRole::Legend);
    auto strokeSample = [&](const Heading& hd, const Stroke& s, Rgb colour) {
        const int32_t mid = hd.cells * h - h / 2;
        page.Line({w, mid}, {6 * w, mid}, s.width, colour, ItemRole::Legend, s.pattern);
    };
    auto markSample = [&](const Heading& hd, MarkerShape shape, int32_t size, Rgb colour) {
        page.Mark(shape, {3 * w + w / 2, hd.cells * h - h / 2}, size, colour, 1, ItemRole::Legend);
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
    page.MeasuredMark(MarkerShape::Square, EffectPoint(m, me.AngleRa, me.AngleDec), SquareHalf, c.MeasuredAngle, 1,
                         EffectValue(me.AngleRa, me.AngleDec));
    page.MeasuredMark(MarkerShape::Diamond, EffectPoint(m, me.LinearRa, me.LinearDec), DiamondReach, c.MeasuredLinear, 1,
                         EffectValue(me.LinearRa, me.LinearDec));
    for (const MeasuredEffect& f : e.MeasuredFurther) {
        page.MeasuredMark(MarkerShape::Square, EffectPoint(m, f.AngleRa, f.AngleDec), SquareHalf, c.MeasuredAngle, 1,
                         EffectValue(f.AngleRa, f.AngleDec));
        page.MeasuredMark(MarkerShape::Diamond, EffectPoint(m, f.LinearRa, f.LinearDec), DiamondReach, c.MeasuredLinear, 1,
                         EffectValue(f.LinearRa, f.LinearDec));
    }
    const ParallaxEffect& at = e.AtInterest;
    page.DataMark(MarkerShape::Disc, EffectPoint(m, at.TrueRa, at.TrueDec), DiscRadius, c.TrueEffect, 1);
    page.DataMark(MarkerShape::Disc, EffectPoint(m, at.AngleRa, at.AngleDec), DiscRadius, c.AngleEffect, 1);
    page.DataMark(MarkerShape::Disc, EffectPoint(m, at.LinearRa, at.LinearDec), DiscRadius, c.LinearEffect, 1);
}

void AppendStandard(PageItems& page, const Study& study, const ChartMapping& m,
                    const EffectChartPalette& c, const HeadingRows& headings) {
    const EffectTables& e = study.Effects;
    const int32_t h = page.list.cell.height;
    page.Text({0, headings[0].cells * h}, headings[0].text, TextInk(c.TrueEffect), ItemRole::Legend);
    PenCurve(page, m, e.TrueEffectRa, e.TrueEffectDec, TrueStroke.width, c.TrueEffect);
    page.Text({0, headings[1].cells * h}, headings[1].text, TextInk(c.AngleEffect), ItemRole::Legend);
    PenCurve(page, m, e.AngleEffectRa, e.AngleEffectDec, 1, c.AngleEffect);
    page.Text({0, headings[2].cells * h}, headings[2].text, TextInk(c.LinearEffect), ItemRole::Legend);
    PenCurve(page, m, e.LinearEffectRa, e.LinearEffectDec, 1, c.LinearEffect);

    const MeasuredEffect& me = e.MeasuredAtInterest;
    page.MeasuredMark(MarkerShape::Disc, EffectPoint(m, me.AngleRa, me.AngleDec), DiscRadius, c.MeasuredAngle, 1,
                         EffectValue(me.AngleRa, me.AngleDec));
    page.Text({0, headings[3].cells * h}, headings[3].text, TextInk(c.MeasuredAngle), ItemRole::Legend);
    page.MeasuredMark(MarkerShape::Disc, EffectPoint(m, me.LinearRa, me.LinearDec), DiscRadius, c.MeasuredLinear, 1,
                         EffectValue(me.LinearRa, me.LinearDec));
    page.Text({0, headings[4].cells * h}, headings[4].text, TextInk(c.MeasuredLinear), ItemRole::Legend);
    // Each further measurement at its own instant, drawn as the one above.
    for (const MeasuredEffect& f : e.MeasuredFurther) {
        page.MeasuredMark(MarkerShape::Disc, EffectPoint(m, f.AngleRa, f.AngleDec), DiscRadius, c.MeasuredAngle, 1,
                         EffectValue(f.AngleRa, f.AngleDec));
        page.MeasuredMark(MarkerShape::Disc, EffectPoint(m, f.LinearRa, f.LinearDec), DiscRadius, c.MeasuredLinear, 1,
                         EffectValue(f.LinearRa, f.LinearDec));
    }

    const ParallaxEffect& at = e.AtInterest;
    page.DataMark(MarkerShape::Disc, EffectPoint(m, at.TrueRa, at.TrueDec), DiscRadius, c.TrueEffect, 1);
    page.DataMark(MarkerShape::Disc, EffectPoint(m, at.AngleRa, at.AngleDec), DiscRadius, c.AngleEffect, 1);
    page.DataMark(MarkerShape::Disc, EffectPoint(m, at.LinearRa, at.LinearDec), DiscRadius, c.LinearEffect, 1);
}

}  // namespace

std::string MeasuredDayText(const TCalDate& date) {
    // The form of the exercise sheet: "27. 12. 2015", no leading zeros.
    return std::to_string(date.Day) + ". " + std::to_string(date.Month) + ". " +
           std::to_string(date.Year);
}

ChartMapping EffectChartMapping(const ChartFrame& frame) {
    // Left: room for the label column; top: below the five legend rows and
    // the declination title; bottom: room for the labels and the title of
    // the right ascension.
    const int32_t tick = TickLength(frame), w = frame.cell.width, h = frame.cell.height;
    const int32_t left = std::max(EffectMargin, 2 * tick + (LabelCells(EffectLabelCode) + 1) * w);
    const int32_t top = std::max(EffectMargin, LegendRowsAbove * h);
    const int32_t bottom = frame.height - 1 - std::max(EffectMargin, 2 * tick + 3 * h);
    return MakeMapping(left, frame.width - 1 - EffectMargin, top, bottom, -RaBound, RaBound,
                       -DecBound, DecBound);
}

DrawingList ParallaxEffectChart(const Study& study, const ChartLook& look, const ChartFrame& frame) {
    const EffectChartPalette colours = EffectChartPaletteOf(look);
    PageItems page(frame);
    page.Clear(White);
    const ChartMapping m = EffectChartMapping(frame);
    AxisPlan ra;
    ra.title = "dRekt in Grad";
    ra.axisColour = ra.labelColour = Black;
    ra.textBackground = White;
    ra.from = -RaBound;
    ra.to = RaBound;
    ra.step = EffectTickStep;
    ra.labelCode = EffectLabelCode;
    // The axes cross at the origin, amid the curves: their labels stand
    // along the chart's lower and left edges instead.
    ra.labelLine = m.bottom;
    AppendAxisX(page.items, m, ra, frame);
    ra.labelLine.reset();

    HeadingRows headings = Headings(MeasuredDayText(study.Obs.InterestDate));
    // The contrast look writes its legend texts after a sample, without the
    // leading blank.
    if (look.Contrast())
        for (Heading& hd : headings) hd.text.erase(0, 1);
    AxisPlan dec = ra;
    dec.title = DecAxisTitle;
    dec.from = -DecBound;
    dec.to = DecBound;
    dec.labelLine = m.left;
    AppendAxisY(page.items, m, dec, frame);

    page.ClipTo(m);
    if (look.Contrast())
        AppendContrast(page, study, m, colours, headings);
    else
        AppendStandard(page, study, m, colours, headings);
    // Last, so that it can keep clear of everything else.
    AppendDistanceBlock(page, study.Distance, m);
    return page.Done();
}
