// SPDX-License-Identifier: GPL-3.0-or-later
// The charts in the contrast look, and at twice the pixels: their lists
// rendered on the surface, checked by its pixels.

#include <QImage>
#include <QRect>
#include <algorithm>
#include <cstdint>
#include <string>

#include <gtest/gtest.h>

#include "astro/Mathe.h"
#include "charts/ChartColours.h"
#include "charts/ChartLayout.h"
#include "charts/Charts.h"
#include "framework/ListRenderer.h"
#include "framework/Surface.h"
#include "tests/app/AppTestSupport.h"

using apptest::CountColour;
using apptest::CountDark;
using apptest::PixelIs;

using apptest::DarkBox;
using apptest::Doubled;

namespace {

constexpr int32_t Width = 1280, Height = 1024;
const ChartLook Contrast{ChartColours::Contrast};

// A fresh surface at the scale given; each chart's list clears it first.
void FreshSurface(int32_t scale) { CreateSurface(TestSurface, Width, Height, scale); }

// The charts at the list font's own size, rendered on the surface; the
// mapping of the chart last drawn.
ChartFrame Frame() { return SurfaceFrame(TestSurface, ListFontPoints); }
ChartMapping RenderMoonMotionChart(const Study& study, const ChartLook& look = ChartLook{}) {
    RenderOnSurface(TestSurface, MoonMotionChart(study, look, Frame()));
    return MoonChartMapping(study, Frame());
}
ChartMapping RenderParallaxEffectChart(const Study& study, const ChartLook& look = ChartLook{}) {
    RenderOnSurface(TestSurface, ParallaxEffectChart(study, look, Frame()));
    return EffectChartMapping(Frame());
}

// Share of the segment midpoints of a curve that have its colour: about 1
// for a solid stroke, less for dashes, less again for dots.
double InkedShare(const ChartMapping& m, const long double (&ra)[EffectEntries],
                  const long double (&dec)[EffectEntries], const Rgb& colour) {
    int inked = 0;
    for (int i = 1; i < EffectEntries; ++i) {
        const int32_t x = (m.X(ra[i - 1] / RadPerDeg) + m.X(ra[i] / RadPerDeg)) / 2;
        const int32_t y = (m.Y(dec[i - 1] / RadPerDeg) + m.Y(dec[i] / RadPerDeg)) / 2;
        if (PixelIs(x, y, colour)) ++inked;
    }
    return double(inked) / (EffectEntries - 1);
}

TEST(ContrastChartTest, EffectChartTellsTheCurvesApartByStrokeAndTheValuesByShape) {
    FreshSurface(1);
    const Study& study = apptest::DefaultStudy();
    RenderMoonMotionChart(study, Contrast);
    const ChartMapping map = RenderParallaxEffectChart(study, Contrast);
    const EffectChartPalette c = EffectChartPaletteOf(Contrast);
    const EffectTables& e = study.Effects;

    // None of the standard colours is left.
    for (const Rgb& standard : {LightRed, LightBlue, LightGreen, LightMagenta, Magenta}) {
        SCOPED_TRACE(apptest::RgbOf(standard));
        EXPECT_EQ(CountColour(standard), 0);
    }
    // The wide true effect is solid; the dashes (8 of 13 pixels) and dots
    // (2 of 6) leave gaps at a share of the midpoints near their gaps' share.
    const double trueShare = InkedShare(map, e.TrueEffectRa, e.TrueEffectDec, c.TrueEffect);
    const double angleShare = InkedShare(map, e.AngleEffectRa, e.AngleEffectDec, c.AngleEffect);
    const double linearShare = InkedShare(map, e.LinearEffectRa, e.LinearEffectDec, c.LinearEffect);
    EXPECT_GE(trueShare, 0.95);
    EXPECT_NEAR(angleShare, 8.0 / 13, 0.15);
    EXPECT_NEAR(linearShare, 2.0 / 6, 0.15);

    // The measured values: a square (half side 4) and a diamond (6 to each corner).
    const MeasuredEffect& m = e.MeasuredAtInterest;
    const int32_t ax = map.X(m.AngleRa / RadPerDeg), ay = map.Y(m.AngleDec / RadPerDeg);
    const int32_t lx = map.X(m.LinearRa / RadPerDeg), ly = map.Y(m.LinearDec / RadPerDeg);
    EXPECT_TRUE(PixelIs(ax, ay, c.MeasuredAngle));
    EXPECT_TRUE(PixelIs(ax + 3, ay + 3, c.MeasuredAngle)) << "a square fills its corners";
    EXPECT_TRUE(PixelIs(lx, ly, c.MeasuredLinear));
    EXPECT_TRUE(PixelIs(lx, ly + 5, c.MeasuredLinear));
    // The upper corner: in this layout the right-ascension axis runs through the lower one.
    EXPECT_FALSE(PixelIs(lx + 4, ly - 4, c.MeasuredLinear)) << "a diamond leaves its box's corners";
    // The computed effects at the instant stay discs in their curves' colours.
    const ParallaxEffect& at = e.AtInterest;
    EXPECT_TRUE(PixelIs(map.X(at.TrueRa / RadPerDeg), map.Y(at.TrueDec / RadPerDeg), c.TrueEffect));

    // The legend: a sample of stroke or shape in the first six cells, the
    // text in black after it.
    const int32_t h = Frame().cell.height, w = Frame().cell.width, half = h / 2;
    struct Sample { const char* what; int32_t row, x; Rgb colour; };
    const Sample samples[] = {
        {"true effect, solid", 2, 2 * w, c.TrueEffect},
        {"angle interpolation, dashed: start of the first dash", 4, w + 1, c.AngleEffect},
        {"coordinate interpolation, dotted: the first dot", 6, w + 1, c.LinearEffect},
        {"measured, angle: square", 8, 3 * w + w / 2 + 3, c.MeasuredAngle},
        {"measured, coordinates: diamond", 10, 3 * w + w / 2, c.MeasuredLinear},
    };
    for (const Sample& s : samples) {
        SCOPED_TRACE(s.what);
        EXPECT_TRUE(PixelIs(s.x, s.row * h - half, s.colour));
        EXPECT_GT(CountDark(QRect(7 * w, (s.row - 1) * h, 30 * w, h)), 50) << "black text";
        EXPECT_EQ(CountDark(QRect(0, (s.row - 1) * h, w, h)), 0) << "nothing before the sample";
    }
}

TEST(ContrastChartTest, MoonChartDrawsTracksDiscsAndLegendInTheContrastColours) {
    FreshSurface(1);
    const Study& study = apptest::DefaultStudy();
    const ChartMapping map = RenderMoonMotionChart(study, Contrast);
    const MoonChartPalette c = MoonChartPaletteOf(Contrast);
    struct Row { const char* what; Rgb colour; int atLeast; };
    const Row rows[] = {
        {"geocentric path and marks", c.Geocentric, 1000},
        {"topocentric path, Sun below the horizon", c.SunDown, 500},
        {"topocentric path, Sun above the horizon", c.SunUp, 100},
        {"three measured discs and their line", c.Measured, 3 * 45},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        EXPECT_GE(CountColour(r.colour), r.atLeast);
    }
    for (const Rgb& standard : {Blue, Red, LightRed}) EXPECT_EQ(CountColour(standard), 0);
    const int32_t Y = SurfaceMaxY(TestSurface), h = Frame().cell.height, half = h / 2;
    EXPECT_EQ(CountColour(c.Geocentric, QRect(48, Y - 2 * h - half - 2, 5, 5)), 25);
    EXPECT_EQ(CountColour(c.SunDown, QRect(68, Y - 2 * h - half - 2, 5, 5)), 25);
    const TPolar& m = study.Parallax.Measured3;
    EXPECT_TRUE(PixelIs(map.X(m.Lon / RadPerDeg / 15), map.Y(m.Lat / RadPerDeg), c.Measured));
}

TEST(ChartLookTest, TheStandardLookIsTheSameBeforeAndAfterAContrastDrawing) {
    FreshSurface(1);
    const Study& study = apptest::DefaultStudy();
    RenderMoonMotionChart(study);
    const QImage moon = SurfaceImage(TestSurface).copy();
    RenderParallaxEffectChart(study);
    const QImage effect = SurfaceImage(TestSurface).copy();
    RenderMoonMotionChart(study, Contrast);
    EXPECT_FALSE(SurfaceImage(TestSurface) == moon);
    RenderParallaxEffectChart(study, Contrast);
    EXPECT_FALSE(SurfaceImage(TestSurface) == effect);
    RenderMoonMotionChart(study, ChartLook{});
    EXPECT_TRUE(SurfaceImage(TestSurface) == moon);
    RenderParallaxEffectChart(study, ChartLook{});
    EXPECT_TRUE(SurfaceImage(TestSurface) == effect);
}

TEST(ChartScaleTest, AtScaleTwoTextsAndAxesStandAtTwiceTheCoordinates) {
    const Study& study = apptest::DefaultStudy();
    QImage effect[3], moon[3];
    ChartFrame frames[3];
    ChartMapping map;
    for (int32_t s : {1, 2}) {
        FreshSurface(s);
        frames[s] = Frame();
        RenderMoonMotionChart(study, Contrast);
        moon[s] = SurfaceImage(TestSurface).copy();
        map = RenderParallaxEffectChart(study, Contrast);
        effect[s] = SurfaceImage(TestSurface).copy();
        ASSERT_EQ(effect[s].size(), QSize(Width * s, Height * s));
    }
    // The lists see the same surface and cell at both scales; the pictures differ.
    EXPECT_EQ(frames[1].width, frames[2].width);
    EXPECT_EQ(frames[1].height, frames[2].height);
    EXPECT_EQ(frames[1].cell.height, frames[2].cell.height);
    EXPECT_EQ(frames[1].cell.width, frames[2].cell.width);
    const int32_t h = frames[1].cell.height, w = frames[1].cell.width, tick = 10;
    const uint32_t black = apptest::RgbOf(Black);
    const int32_t ChartLeft = map.left, ChartTop = map.top, ChartBottom = map.bottom;

    // Texts anchored left-bottom (legend rows), centre-top (axis label) and
    // right-top (axis title): the ink at scale 2 covers twice the box of
    // scale 1, within the smoothing of the larger glyphs.
    struct Area { const char* what; QRect area; };
    const Area areas[] = {
        {"legend row 2", QRect(7 * w, h, 40 * w, h)},
        {"legend row 10", QRect(7 * w, 9 * h, 80 * w, h)},
        {"label 0.2 under the chart", QRect(map.X(0.2L) - 3 * w, ChartBottom + tick + tick / 2, 6 * w, h)},
        {"declination axis title", QRect(std::max(0, ChartLeft - 2 * tick - 4 * w),
                                         ChartTop - (h + 1) / 2 - 1 - h, 14 * w, h)},
    };
    QRect boxes[3][std::size(areas)];
    for (std::size_t i = 0; i < std::size(areas); ++i) {
        SCOPED_TRACE(areas[i].what);
        const QRect one = DarkBox(effect[1], areas[i].area);
        const QRect two = DarkBox(effect[2], Doubled(areas[i].area));
        ASSERT_FALSE(one.isEmpty());
        const QRect expected = Doubled(one);
        EXPECT_NEAR(two.left(), expected.left(), 2);
        EXPECT_NEAR(two.top(), expected.top(), 2);
        EXPECT_NEAR(two.right(), expected.right(), 3);
        EXPECT_NEAR(two.bottom(), expected.bottom(), 3);
        boxes[1][i] = one;
        boxes[2][i] = two;
    }
    // Eight cells between legend rows 2 and 10: twice as many image pixels.
    EXPECT_EQ(boxes[1][1].bottom() - boxes[1][0].bottom(), 8 * h);
    EXPECT_NEAR(boxes[2][1].bottom() - boxes[2][0].bottom(), 2 * 8 * h, 1);
    // A text cell twice as high in image pixels: the ink of a legend row.
    EXPECT_NEAR(boxes[2][0].height(), 2 * boxes[1][0].height(), 2);

    // The right-ascension axis: one black row at scale 1, two at scale 2.
    const int32_t y0 = map.Y(0), x = map.X(-1.45L);
    EXPECT_EQ(effect[1].pixel(x, y0) & 0xFFFFFF, black);
    for (int dy : {0, 1}) EXPECT_EQ(effect[2].pixel(2 * x, 2 * y0 + dy) & 0xFFFFFF, black) << dy;
    EXPECT_NE(effect[2].pixel(2 * x, 2 * y0 + 2) & 0xFFFFFF, black);
    // The square sample of row 8: its centre block, twice as far out.
    const EffectChartPalette c = EffectChartPaletteOf(Contrast);
    const int32_t sx = 3 * w + w / 2, sy = 8 * h - h / 2;
    EXPECT_EQ(CountColour(effect[1], c.MeasuredAngle, QRect(sx - 2, sy - 2, 5, 5)), 25);
    EXPECT_EQ(CountColour(effect[2], c.MeasuredAngle, QRect(2 * sx - 4, 2 * sy - 4, 10, 10)), 100);
    // The Moon chart's title row at twice the place.
    const QRect title1 = DarkBox(moon[1], QRect(0, h, Width, h));
    const QRect title2 = DarkBox(moon[2], Doubled(QRect(0, h, Width, h)));
    EXPECT_NEAR(title2.left(), 2 * title1.left(), 2);
    EXPECT_NEAR(title2.bottom(), 2 * title1.bottom() + 1, 3);
    FreshSurface(1);
}

}  // namespace
