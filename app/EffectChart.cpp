#include "app/EffectChart.h"

#include <cstdint>
#include <string>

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

}  // namespace

std::string MeasuredDayText(const TCalDate& date) {
    // The form of the exercise sheet: "27. 12. 2015", no leading zeros.
    return std::to_string(date.Day) + ". " + std::to_string(date.Month) + ". " +
           std::to_string(date.Year);
}

void DrawParallaxEffectChart(const Study& study) {
    const EffectTables& e = study.Effects;
    ClearScreen();
    SetChartPixels(50, SurfaceMaxX() - 50, 50, SurfaceMaxY() - 50);
    SetChartWorld(-1.5L, 1.5L, -0.5L, 0.5L);  // fixed bounds, degrees
    ChartAxisX("dRekt in Grad", ColBlack, ColBlack, 0, 0, -1.5L, 1.5L, 0.1L, 1.1L);
    ChartAxisY("dDekl in Grad", ColBlack, ColBlack, 0, 0, -0.5L, 0.5L, 0.1L, 1.1L);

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
