// SPDX-License-Identifier: GPL-3.0-or-later
#include <algorithm>
#include <cmath>
#include <string>

#include "astro/Mathe.h"
#include "charts/Axes.h"
#include "charts/ChartColours.h"
#include "charts/ChartLayout.h"
#include "charts/Charts.h"
#include "charts/DialogueScreen.h"
#include "study/AngularSpeed.h"
#include "study/InputChecks.h"
#include "study/NumberTexts.h"

namespace {

// The chart's rectangle inside the surface, in points from each edge.
constexpr int32_t MoonChartLeft = 50, MoonChartRightMargin = 120, MoonChartTop = 100,
                  MoonChartBottomMargin = 170;
// The texts above the chart fill ten rows; the chart starts a row below them.
constexpr int32_t RowsAboveTheChart = 11;
constexpr int32_t TrackWidth = 3;
constexpr int32_t MeasuredRadius = 4;
constexpr int32_t HourDot = 5, NightDot = 3;
constexpr long double TickStepShare = 0.1L;
constexpr long double MoonLabelCode = 2.2L;

// Measured positions are radians once computed; the chart is in hours and
// degrees. Beside the track they belong to: 0.07° is 24.005 h on a track
// that runs on past 24 h.
SurfacePoint Measured(const ChartMapping& m, const MoonTrack& t, const TPolar& p) {
    return {m.X(RaHoursNear(p.Lon / RadPerDeg / 15, TrackMiddleRa(t))), m.Y(p.Lat / RadPerDeg)};
}

std::string TrimmedReal(long double value, long double code) {
    return TrimBlanks(FormatReal(value, code));
}

// The first n characters (UTF-8 code points) of a text.
std::string FirstCharacters(const std::string& text, int32_t n) {
    std::size_t i = 0;
    for (int32_t count = 0; i < text.size(); ++i) {
        if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80 && count++ == n) break;
    }
    return text.substr(0, i);
}

// A measured position as its mark quotes it when it lies off the chart:
// "7.56 h / 16.7°", in the chart's units.
std::string MeasuredValue(const TPolar& p) {
    return TrimmedReal(HoursOnDial(p.Lon / RadPerDeg / 15), 2.2L) + " h / " +
           TrimmedReal(p.Lat / RadPerDeg, 2.1L) + DegreeSign;
}

// The heading in rows 2 and 3 (row 3 is free), broken at blanks; what is
// longer still is cut with "…" rather than run off the surface.
void AppendHeading(PageItems& page, const std::string& heading, const ChartFrame& frame) {
    const int32_t w = frame.cell.width, h = frame.cell.height;
    const int32_t width = std::max(w, frame.width - 2 * w);
    // Whole as it is when it fits (wrapping would close up its double blanks).
    const std::vector<std::string> lines =
        TextWidthOf(heading, frame.cell, frame.cell.points) <= width
            ? std::vector<std::string>{heading}
            : WrapToWidth(heading, width, frame.cell, frame.cell.points);
    constexpr std::size_t HeadingRows = 2;
    for (std::size_t k = 0; k < lines.size() && k < HeadingRows; ++k) {
        std::string line = lines[k];
        const bool last = k + 1 == HeadingRows;
        if (last && lines.size() > HeadingRows) line += " …";
        const int32_t cells = std::max(1, width / std::max(1, w));
        if (CharacterCount(line) > cells) line = FirstCharacters(line, cells - 1) + "…";
        page.Text({w, static_cast<int32_t>(2 + k) * h}, line, Black);
    }
}

// A right ascension label reads as on the sky: a track across 0 h has
// 23.50 ... 0.00 ... 0.50 on its axis.
std::string HourLabel(long double hours, long double code) {
    const long double unit = std::pow(10.0L, std::fmod(std::round(code * 10), 10.0L));
    const long double shown = std::round(hours * unit) / unit;
    if (shown >= 0 && shown < 24) return DecimalLabel(hours, code);
    return DecimalLabel(HoursOnDial(shown) + 0.0L, code);  // + 0: no "-0.00"
}

// The track of one pass as the pen draws it: lines from point to point;
// on pass 2 where the Moon is down only a small dot. Full hours get a large dot.
void AppendTrack(PageItems& page, const MoonTrack& t, const ChartMapping& m, int pass,
                 const MoonChartPalette& c) {
    SurfacePoint pen{m.X(t.TrackRa[pass][0]), m.Y(t.TrackDec[pass][0])};
    for (int32_t j = 0; j <= t.LastSample; ++j) {
        const SurfacePoint p{m.X(t.TrackRa[pass][j]), m.Y(t.TrackDec[pass][j])};
        Rgb colour = c.Geocentric;
        if (pass == 2) colour = t.SunAltitude[j] >= 0 ? c.SunUp : c.SunDown;
        if (pass == 1 || t.MoonAltitude[j] > 0) {
            page.DataLine(pen, p, TrackWidth, colour);
        } else {
            page.DataDot(p, NightDot, colour);
        }
        pen = p;
        if (j % 4 == 0) page.DataDot(p, HourDot, colour);  // full hour
    }
}

void AppendLegend(PageItems& page, int32_t Y, const TextCell& cell, const MoonChartPalette& c) {
    const int32_t h = cell.height, w = cell.width, half = h / 2;
    page.Dot({50, Y - 2 * h - half}, HourDot, c.Geocentric, ItemRole::Legend);
    page.Line({50, Y - 4 * h - half}, {100, Y - 4 * h - half}, TrackWidth, c.Geocentric, ItemRole::Legend);
    page.Text({120, Y - 4 * h}, " geozentrisch", Black, ItemRole::Legend);
    page.Dot({70, Y - 2 * h - half}, HourDot, c.SunDown, ItemRole::Legend);
    page.Line({50, Y - 3 * h - half}, {100, Y - 3 * h - half}, TrackWidth, c.SunDown, ItemRole::Legend);
    page.Text({120, Y - 3 * h}, "topozentrisch (               Mond unter Horizont)", Black, ItemRole::Legend);
    // The dotted sample sits in the run of blanks of that text.
    for (int32_t k = 0; k <= 12; ++k) page.Dot({120 + 16 * w + k * w, Y - 3 * h - half}, NightDot, c.SunDown, ItemRole::Legend);
    page.Text({90, Y - 2 * h}, "(volle Stunden), Sonne ", Black, ItemRole::Legend);
    page.Text({90 + 23 * w, Y - 2 * h}, "über ", TextInk(c.SunUp), ItemRole::Legend);
    page.Text({90 + 28 * w, Y - 2 * h}, "bzw. ", Black, ItemRole::Legend);
    page.Text({90 + 33 * w, Y - 2 * h}, "unter ", TextInk(c.SunDown), ItemRole::Legend);
    page.Text({90 + 39 * w, Y - 2 * h}, "dem Horizont ", Black, ItemRole::Legend);
}

}  // namespace

ChartMapping MoonChartMapping(const Study& study, const ChartFrame& frame) {
    const ChartBounds b = MoonChartBounds(study.Track);
    // Right ascension grows to the left, as on the sky.
    const int32_t top = std::max(MoonChartTop, RowsAboveTheChart * frame.cell.height);
    return MakeMapping(MoonChartLeft, frame.width - 1 - MoonChartRightMargin, top,
                       frame.height - 1 - MoonChartBottomMargin, b.RaHigh, b.RaLow, b.DecLow,
                       b.DecHigh);
}

DrawingList MoonMotionChart(const Study& study, const ChartLook& look, const ChartFrame& frame) {
    const MoonChartPalette c = MoonChartPaletteOf(look);
    const Observation& o = study.Obs;
    const ParallaxResults& p = study.Parallax;
    const MoonTrack& t = study.Track;
    PageItems page(frame);
    page.Clear(White);

    const int32_t Y = frame.height - 1;
    const int32_t h = frame.cell.height;
    AppendHeading(page,
                  "Mondbewegung ab " + o.StartDayText + "." + o.StartMonthText + "." + o.StartYearText +
                      ", " + o.StartClockText + ", Uhr, in " + p.SpanHoursText +
                      " Stunden, geogr. Breite: " + o.LatText + DegreeSign +
                      ", geogr. Länge: " + o.LonText + DegreeSign +
                      (p.Frame == Equinox::J2000 ? ", Äquinoktium J2000" : ""),
                  frame);
    page.Text({0, 4 * h},
              " delta_alpha=" + FormatReal(std::fabs(t.RaMin - t.RaMax) * 15, 2.1L) + DegreeSign, Black);
    page.Text({0, 5 * h},
              " delta_delta=" + FormatReal(std::fabs(t.DecMin - t.DecMax), 2.1L) + DegreeSign, Black);
    page.Text({0, 7 * h}, t.MinSpeedText, Black);
    page.Text({0, 8 * h}, t.MaxSpeedText, Black);
    page.Text({0, 9 * h}, t.MeanComputedText, Black);
    page.Text({0, 10 * h}, t.MeanMeasuredText, Black);

    const ChartBounds b = MoonChartBounds(t);
    const ChartMapping m = MoonChartMapping(study, frame);
    AxisPlan ra;
    ra.title = "alpha in h";
    ra.axisColour = ra.labelColour = Black;
    ra.textBackground = White;
    ra.lineWidth = TrackWidth;
    ra.originX = b.RaLow;
    ra.originY = b.DecLow;
    ra.from = b.RaHigh;
    ra.to = b.RaLow;
    ra.step = (b.RaHigh - b.RaLow) * TickStepShare;
    ra.labelCode = MoonLabelCode;
    ra.label = HourLabel;
    AppendAxisX(page.items, m, ra, frame);
    AxisPlan dec = ra;
    dec.label = DecimalLabel;
    // The axis stands at the chart's right edge: its labels go right of it,
    // where the track cannot reach them.
    dec.labelsRight = true;
    dec.title = "delta in Grad";
    dec.from = b.DecLow;
    dec.to = b.DecHigh;
    dec.step = (b.DecHigh - b.DecLow) * TickStepShare;
    AppendAxisY(page.items, m, dec, frame);

    AppendLegend(page, Y, frame.cell, c);
    page.ClipTo(m);
    AppendTrack(page, t, m, 1, c);
    AppendTrack(page, t, m, 2, c);

    const SurfacePoint m1 = Measured(m, t, p.Measured1), m2 = Measured(m, t, p.Measured2),
                       m3 = Measured(m, t, p.Measured3);
    const TPolar* const measured[] = {&p.Measured1, &p.Measured2, &p.Measured3};
    const SurfacePoint ends[] = {m1, m2, m3};
    for (std::size_t k = 0; k < 3; ++k)
        page.MeasuredMark(MarkerShape::Disc, ends[k], MeasuredRadius, c.Measured, TrackWidth,
                          MeasuredValue(*measured[k]));
    for (const MeasuredInstant& f : p.MeasuredFurther)
        page.MeasuredMark(MarkerShape::Disc, Measured(m, t, f.Position), MeasuredRadius, c.Measured,
                          TrackWidth, MeasuredValue(f.Position));
    page.DataLine(m1, m2, 1, c.Measured);
    return page.Done();
}
