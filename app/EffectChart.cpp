#include "app/EffectChart.h"

#include <cstdint>

#include "app/DriverState.h"
#include "app/Interpolation.h"
#include "app/Parallax.h"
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

void DrawParallaxEffectChart() {
    ClearScreen();
    FillEffectTables();
    SetChartPixels(50, SurfaceMaxX() - 50, 50, SurfaceMaxY() - 50);
    SetChartWorld(-1.5L, 1.5L, -0.5L, 0.5L);  // fixed bounds, degrees
    ChartAxisX("dRekt in Grad", ColBlack, ColBlack, 0, 0, -1.5L, 1.5L, 0.1L, 1.1L);
    ChartAxisY("dDekl in Grad", ColBlack, ColBlack, 0, 0, -0.5L, 0.5L, 0.1L, 1.1L);

    const int32_t h = TextCellHeight;
    TextAt(0, 2 * h, " tatsächlicher parallaktischer Effekt", ColLightRed);
    SetLineWidth(3);
    Curve(TrueEffectRa, TrueEffectDec, ColLightRed);
    SetLineWidth(1);

    TextAt(0, 4 * h, " durch Winkel-Interpolation gewonnener parallaktischer Effekt", ColLightBlue);
    Curve(AngleEffectRa, AngleEffectDec, ColLightBlue);
    TextAt(0, 6 * h,
           " durch lineare Koordinaten-Interpolation gewonnener parallaktischer Effekt",
           ColLightGreen);
    Curve(LinearEffectRa, LinearEffectDec, ColLightGreen);

    long double mAngleRa, mAngleDec, mLinearRa, mLinearDec;
    MeasuredEffects(JdInterest, mAngleRa, mAngleDec, mLinearRa, mLinearDec);
    Disc(mAngleRa, mAngleDec, ColLightMagenta);
    // The date in these two texts is part of the exercise sheet, not the instant.
    TextAt(0, 8 * h,
           " durch lineare Winkel-Interpolation gewonnener Messwert für den 27. 12. 2015",
           ColLightMagenta);
    Disc(mLinearRa, mLinearDec, ColMagenta);
    TextAt(0, 10 * h,
           " durch lineare Koordinaten-Interpolation gewonnener Messwert für den 27. 12. 2015",
           ColMagenta);

    long double trueRa, trueDec, angleRa, angleDec, linearRa, linearDec;
    ParallaxEffects(JdInterest, trueRa, trueDec, angleRa, angleDec, linearRa, linearDec);
    Disc(trueRa, trueDec, ColLightRed);
    Disc(angleRa, angleDec, ColLightBlue);
    Disc(linearRa, linearDec, ColLightGreen);

    ShowEffectChart = false;
}
