// SPDX-License-Identifier: GPL-3.0-or-later
#include <cmath>
#include <string>

#include "astro/Mathe.h"
#include "charts/Axes.h"
#include "charts/ChartColours.h"
#include "charts/ChartLayout.h"
#include "charts/Charts.h"
#include "study/NumberTexts.h"

namespace {

// The chart's rectangle inside the surface, in points from each edge.
constexpr int32_t MoonChartLeft = 50, MoonChartRightMargin = 120, MoonChartTop = 100,
                  MoonChartBottomMargin = 170;
constexpr int32_t TrackWidth = 3;
constexpr int32_t MeasuredRadius = 4;
constexpr int32_t HourDot = 5, NightDot = 3;
constexpr long double TickStepShare = 0.1L;
constexpr long double MoonLabelCode = 2.2L;

// Measured positions are radians once computed; the chart is in hours and degrees.
SurfacePoint Measured(const ChartMapping& m, const TPolar& p) {
    return {m.X(p.Lon / RadPerDeg / 15), m.Y(p.Lat / RadPerDeg)};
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
            page.Line(pen, p, TrackWidth, colour);
        } else {
            page.Dot(p, NightDot, colour);
        }
        pen = p;
        if (j % 4 == 0) page.Dot(p, HourDot, colour);  // full hour
    }
}

void AppendLegend(PageItems& page, int32_t Y, const TextCell& cell, const MoonChartPalette& c) {
    const int32_t h = cell.height, w = cell.width, half = h / 2;
    page.Dot({50, Y - 2 * h - half}, HourDot, c.Geocentric);
    page.Line({50, Y - 4 * h - half}, {100, Y - 4 * h - half}, TrackWidth, c.Geocentric);
    page.Text({120, Y - 4 * h}, " geozentrisch", Black);
    page.Dot({70, Y - 2 * h - half}, HourDot, c.SunDown);
    page.Line({50, Y - 3 * h - half}, {100, Y - 3 * h - half}, TrackWidth, c.SunDown);
    page.Text({120, Y - 3 * h}, "topozentrisch (               Mond unter Horizont)", Black);
    // The dotted sample sits in the run of blanks of that text.
    for (int32_t k = 0; k <= 12; ++k) page.Dot({120 + 16 * w + k * w, Y - 3 * h - half}, NightDot, c.SunDown);
    page.Text({90, Y - 2 * h}, "(volle Stunden), Sonne ", Black);
    page.Text({90 + 23 * w, Y - 2 * h}, "über ", c.SunUp);
    page.Text({90 + 28 * w, Y - 2 * h}, "bzw. ", Black);
    page.Text({90 + 33 * w, Y - 2 * h}, "unter ", c.SunDown);
    page.Text({90 + 39 * w, Y - 2 * h}, "dem Horizont ", Black);
}

}  // namespace

ChartMapping MoonChartMapping(const Study& study, const ChartFrame& frame) {
    const ChartBounds b = MoonChartBounds(study.Track);
    // Right ascension grows to the left, as on the sky.
    return MakeMapping(MoonChartLeft, frame.width - 1 - MoonChartRightMargin, MoonChartTop,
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
    const int32_t w = frame.cell.width;
    page.Text({w, 2 * h},
              "Mondbewegung ab " + o.StartDayText + "." + o.StartMonthText + "." + o.StartYearText +
                  ", " + o.StartClockText + ", Uhr, in " + p.SpanHoursText +
                  " Stunden, geogr. Breite: " + o.LatText + DegreeSign +
                  ", geogr. Länge: " + o.LonText + DegreeSign +
                  (p.Frame == Equinox::J2000 ? ", Äquinoktium J2000" : ""),
              Black);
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
    AxisSpec ra;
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
    AppendAxisX(page.items, m, ra, frame);
    AxisSpec dec = ra;
    dec.title = "delta in Grad";
    dec.from = b.DecLow;
    dec.to = b.DecHigh;
    dec.step = (b.DecHigh - b.DecLow) * TickStepShare;
    AppendAxisY(page.items, m, dec, frame);

    AppendLegend(page, Y, frame.cell, c);
    AppendTrack(page, t, m, 1, c);
    AppendTrack(page, t, m, 2, c);

    const SurfacePoint m1 = Measured(m, p.Measured1), m2 = Measured(m, p.Measured2),
                       m3 = Measured(m, p.Measured3);
    for (const SurfacePoint& at : {m1, m2, m3})
        page.Mark(MarkerShape::Disc, at, MeasuredRadius, c.Measured, TrackWidth);
    page.Line(m1, m2, 1, c.Measured);
    return page.Done();
}
