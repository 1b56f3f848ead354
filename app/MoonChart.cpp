// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/MoonChart.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "app/ChartColours.h"
#include "astro/Mathe.h"
#include "framework/Charts.h"
#include "framework/Shapes.h"
#include "framework/Surface.h"
#include "study/NumberTexts.h"

void PlotDot3(int32_t x, int32_t y, int32_t colour) {
    for (int32_t dy = -1; dy <= 1; ++dy)
        for (int32_t dx = -1; dx <= 1; ++dx) PlotPixel(x + dx, y + dy, colour);
}

void PlotDot5(int32_t x, int32_t y, int32_t colour) {
    for (int32_t dy = -2; dy <= 2; ++dy)
        for (int32_t dx = -2; dx <= 2; ++dx) PlotPixel(x + dx, y + dy, colour);
}

namespace {

// Measured positions are radians once computed; the chart is in hours and degrees.
int32_t MeasuredX(const TPolar& p) { return ChartX(p.Lon / RadPerDeg / 15); }
int32_t MeasuredY(const TPolar& p) { return ChartY(p.Lat / RadPerDeg); }

void DrawLegend(int pass, int32_t Y, int32_t h, int32_t w, const MoonChartColours& c) {
    const int32_t half = h / 2;
    if (pass == 1) {
        PlotDot5(50, Y - 2 * h - half, c.Geocentric);
        DrawLine(50, Y - 4 * h - half, 100, Y - 4 * h - half, c.Geocentric);
        TextAt(120, Y - 4 * h, " geozentrisch", ColBlack);
    } else {
        PlotDot5(70, Y - 2 * h - half, c.SunDown);
        DrawLine(50, Y - 3 * h - half, 100, Y - 3 * h - half, c.SunDown);
        TextAt(120, Y - 3 * h, "topozentrisch (               Mond unter Horizont)", ColBlack);
        // The dotted sample sits in the run of blanks of that text.
        for (int32_t k = 0; k <= 12; ++k) PlotDot3(120 + 16 * w + k * w, Y - 3 * h - half, c.SunDown);
    }
    TextAt(90, Y - 2 * h, "(volle Stunden), Sonne ", ColBlack);
    TextAt(90 + 23 * w, Y - 2 * h, "über ", c.SunUp);
    TextAt(90 + 28 * w, Y - 2 * h, "bzw. ", ColBlack);
    TextAt(90 + 33 * w, Y - 2 * h, "unter ", c.SunDown);
    TextAt(90 + 39 * w, Y - 2 * h, "dem Horizont ", ColBlack);
}

}  // namespace

void DrawMoonMotionChart(const Study& study, const ChartLook& look) {
    const MoonChartColours c = UseMoonChartColours(look);
    const Observation& o = study.Obs;
    const ParallaxResults& p = study.Parallax;
    const MoonTrack& t = study.Track;
    SetLineWidth(3);
    SetFillColor(255, ColWhite, ColWhite);
    FillBox(0, 0, SurfaceMaxX() + 1, SurfaceMaxY() + 1);  // width and height, not corners
    SetTextBackground(ColWhite);

    const int32_t Y = SurfaceMaxY();
    const int32_t h = TextCellHeight;
    const int32_t w = TextCellWidth;
    SetChartPixels(50, SurfaceMaxX() - 120, 100, Y - 170);

    TextAt(w, 2 * h,
           "Mondbewegung ab " + o.StartDayText + "." + o.StartMonthText + "." + o.StartYearText +
               ", " + o.StartClockText + ", Uhr, in " + p.SpanHoursText +
               " Stunden, geogr. Breite: " + o.LatText + DegreeSign +
               ", geogr. Länge: " + o.LonText + DegreeSign +
               (p.Frame == Equinox::J2000 ? ", Äquinoktium J2000" : ""),
           ColBlack);
    TextAt(0, 4 * h,
           " delta_alpha=" + FormatReal(std::fabs(t.RaMin - t.RaMax) * 15, 2.1L) + DegreeSign,
           ColBlack);
    TextAt(0, 5 * h, " delta_delta=" + FormatReal(std::fabs(t.DecMin - t.DecMax), 2.1L) + DegreeSign,
           ColBlack);
    TextAt(0, 7 * h, t.MinSpeedText, ColBlack);
    TextAt(0, 8 * h, t.MaxSpeedText, ColBlack);
    TextAt(0, 9 * h, t.MeanComputedText, ColBlack);
    TextAt(0, 10 * h, t.MeanMeasuredText, ColBlack);

    const ChartBounds b = MoonChartBounds(t);
    // Right ascension grows to the left, as on the sky.
    SetChartWorld(b.RaHigh, b.RaLow, b.DecLow, b.DecHigh);
    ChartAxisX("alpha in h", ColBlack, ColBlack, b.RaLow, b.DecLow, b.RaHigh, b.RaLow,
               (b.RaHigh - b.RaLow) * 0.1L, 2.2L);
    ChartAxisY("delta in Grad", ColBlack, ColBlack, b.RaLow, b.DecLow, b.DecLow, b.DecHigh,
               (b.DecHigh - b.DecLow) * 0.1L, 2.2L);

    for (int pass = 1; pass <= 2; ++pass) {
        int32_t colour = pass == 1 ? c.Geocentric : c.SunDown;
        DrawLegend(pass, Y, h, w, c);
        PenMove(ChartX(t.TrackRa[pass][0]), ChartY(t.TrackDec[pass][0]));
        for (int32_t j = 0; j <= t.LastSample; ++j) {
            const int32_t x = ChartX(t.TrackRa[pass][j]);
            const int32_t y = ChartY(t.TrackDec[pass][j]);
            if (pass == 2) colour = t.SunAltitude[j] >= 0 ? c.SunUp : c.SunDown;
            if (pass == 1 || t.MoonAltitude[j] > 0) {
                PenLine(x, y, colour);
            } else {
                PenMove(x, y);
                PlotDot3(x, y, colour);
            }
            if (j % 4 == 0) PlotDot5(x, y, colour);  // full hour
        }
    }

    SetFillColor(255, c.Measured, c.Measured);
    DrawCircle(MeasuredX(p.Measured1), MeasuredY(p.Measured1), 4, 4);
    DrawCircle(MeasuredX(p.Measured2), MeasuredY(p.Measured2), 4, 4);
    DrawCircle(MeasuredX(p.Measured3), MeasuredY(p.Measured3), 4, 4);
    SetLineWidth(1);
    DrawLine(MeasuredX(p.Measured1), MeasuredY(p.Measured1), MeasuredX(p.Measured2),
             MeasuredY(p.Measured2), c.Measured);
}
