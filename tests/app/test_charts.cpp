// SPDX-License-Identifier: GPL-3.0-or-later
// The two charts drawn into an offscreen surface and checked by their pixels.

#include <QImage>
#include <QRect>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/EffectChart.h"
#include "app/MoonChart.h"
#include "astro/Mathe.h"
#include "framework/Charts.h"
#include "study/NumberTexts.h"
#include "framework/Shapes.h"
#include "framework/Surface.h"
#include "tests/app/AppTestSupport.h"

using apptest::CountColour;
using apptest::CountDark;
using apptest::CountTinted;
using apptest::PixelIs;

namespace {

constexpr int32_t Width = 1280;
constexpr int32_t Height = 1024;

class ChartTest : public ::testing::Test {
protected:
    void SetUp() override { apptest::FreshSurface(Width, Height); }
    void DrawMoonMotionChart() { ::DrawMoonMotionChart(study); }
    void DrawParallaxEffectChart() { ::DrawParallaxEffectChart(study); }

    // The default observation's study, by the names the charts read.
    const Study& study = apptest::DefaultStudy();
    const ParallaxResults& par = study.Parallax;
    const MoonTrack& track = study.Track;
    const TPolar& Measured1 = par.Measured1;
    const TPolar& Measured2 = par.Measured2;
    const TPolar& Measured3 = par.Measured3;
    const int32_t SpanHours = par.SpanHours;
    const double (&TrackRa)[4][MaxSamples] = track.TrackRa;
    const double (&TrackDec)[4][MaxSamples] = track.TrackDec;
    const double (&MoonAltitude)[MaxSamples] = track.MoonAltitude;
    const double (&SunAltitude)[MaxSamples] = track.SunAltitude;
    const long double RaMin = track.RaMin, RaMax = track.RaMax;
    const long double DecMin = track.DecMin, DecMax = track.DecMax;

    // Where the Moon-motion chart puts a position held in radians.
    static int32_t MoonX(const TPolar& p) { return ChartX(p.Lon / RadPerDeg / 15); }
    static int32_t MoonY(const TPolar& p) { return ChartY(p.Lat / RadPerDeg); }
};

// A text as a chart must place it: anchoring, anchor point, characters, colour.
struct PlacedText {
    const char* what;
    uint8_t anchorH, anchorV;
    int32_t x, y;
    std::string text;
    int32_t colour;
};

// Pixels of the text's box on the chart that differ from the text alone drawn
// the same way on a blank surface; pixels inside `skip` are not compared.
// Leaves the surface blank.
int TextBoxDifferences(const QImage& chart, const PlacedText& t,
                       const std::vector<QRect>& skip = {}) {
    ClearScreen();
    const uint8_t savedH = TextAnchorH, savedV = TextAnchorV;
    SetTextAnchor(t.anchorH, t.anchorV);
    TextAt(t.x, t.y, t.text, t.colour);
    SetTextAnchor(savedH, savedV);
    const int32_t tw = TextWidth(t.text), th = TextHeight(t.text);
    const int32_t left = t.anchorH == 0 ? t.x : t.anchorH == 1 ? t.x - tw / 2 : t.x - tw;
    const int32_t top = t.anchorV == 0 ? t.y - th : t.anchorV == 1 ? t.y - th / 2 : t.y;
    const QRect box = QRect(left, top, tw, th).intersected(chart.rect());
    const QImage& alone = SurfaceImage();
    int differences = 0;
    for (int y = box.top(); y <= box.bottom(); ++y)
        for (int x = box.left(); x <= box.right(); ++x) {
            bool skipped = false;
            for (const QRect& r : skip) skipped = skipped || r.contains(x, y);
            if (!skipped && (chart.pixel(x, y) & 0xFFFFFF) != (alone.pixel(x, y) & 0xFFFFFF))
                ++differences;
        }
    return box.isEmpty() ? -1 : differences;
}

// How thick a line of the colour is at (x, y): the shorter of its horizontal
// and vertical runs through the point (0 when the point has another colour).
int LineThickness(int32_t x, int32_t y, int32_t colour) {
    if (!PixelIs(x, y, colour)) return 0;
    auto run = [&](int dx, int dy) {
        int n = 1;
        for (int s : {-1, 1})
            for (int k = 1; k < 20 && PixelIs(x + s * k * dx, y + s * k * dy, colour); ++k) ++n;
        return n;
    };
    return std::min(run(1, 0), run(0, 1));
}

// ---------------------------------------------------------------------------
// Dots

TEST(PlotDotTest, PaintsTheSquareAroundThePointAndNothingElse) {
    apptest::FreshSurface(100, 80);
    struct Case { const char* name; void (*plot)(int32_t, int32_t, int32_t); int r; };
    const Case cases[] = {{"PlotDot3", PlotDot3, 1}, {"PlotDot5", PlotDot5, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ClearScreen();
        c.plot(40, 30, ColRed);
        const int side = 2 * c.r + 1;
        EXPECT_EQ(CountColour(ColRed), side * side);
        EXPECT_EQ(CountColour(ColRed, QRect(40 - c.r, 30 - c.r, side, side)), side * side);
        // Corners inside, the ring around them outside.
        EXPECT_TRUE(PixelIs(40 - c.r, 30 - c.r, ColRed));
        EXPECT_TRUE(PixelIs(40 + c.r, 30 + c.r, ColRed));
        EXPECT_TRUE(PixelIs(40 + c.r + 1, 30, ColWhite));
        EXPECT_TRUE(PixelIs(40, 30 - c.r - 1, ColWhite));

        // At the corner of the surface only the part inside is painted.
        ClearScreen();
        c.plot(0, 0, ColBlue);
        EXPECT_EQ(CountColour(ColBlue), (c.r + 1) * (c.r + 1));
    }
}

// ---------------------------------------------------------------------------
// Moon-motion chart

TEST_F(ChartTest, MoonChartShowsBothPathsDiscsAndTextsInTheirColours) {
    DrawMoonMotionChart();

    EXPECT_GT(CountColour(ColWhite), Width * Height * 9 / 10) << "white background";
    struct Row { const char* what; int32_t colour; int atLeast; };
    const Row rows[] = {
        {"geocentric path and marks", ColBlue, 1000},
        {"topocentric path, Sun below the horizon", ColRed, 500},
        {"topocentric path, Sun above the horizon", ColLightGray, 100},
        {"three measured discs and their line", ColLightRed, 3 * 45},
        {"axes and texts", ColBlack, 2000},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        EXPECT_GE(CountColour(r.colour), r.atLeast);
    }
    // Colours of the other chart only.
    EXPECT_EQ(CountColour(ColLightGreen), 0);
    EXPECT_EQ(CountColour(ColLightBlue), 0);
    EXPECT_EQ(CountColour(ColMagenta), 0);
}

TEST_F(ChartTest, MoonChartPutsTheMeasuredDiscsOnTopAndMarksFullHours) {
    DrawMoonMotionChart();
    // Discs are drawn after the paths.
    for (const TPolar* m : {&Measured1, &Measured2, &Measured3}) {
        EXPECT_TRUE(PixelIs(MoonX(*m), MoonY(*m), ColLightRed));
        EXPECT_TRUE(PixelIs(MoonX(*m) + 3, MoonY(*m), ColLightRed));
    }
    // The geocentric path begins and ends with a full 5x5 blue hour mark.
    const int last = 4 * SpanHours;
    ASSERT_EQ(last, 100);  // 25 hours for the default observation
    for (int j : {0, last}) {
        SCOPED_TRACE(j);
        const int32_t x = ChartX(TrackRa[1][j]);
        const int32_t y = ChartY(TrackDec[1][j]);
        EXPECT_EQ(CountColour(ColBlue, QRect(x - 2, y - 2, 5, 5)), 25);
    }
    // Topocentric hour marks are grey where the Sun is up and red where it is down.
    int wrong = 0;
    for (int j = 0; j <= last; j += 4) {
        const int32_t colour = SunAltitude[j] >= 0 ? ColLightGray : ColRed;
        if (!PixelIs(ChartX(TrackRa[2][j]), ChartY(TrackDec[2][j]), colour)) ++wrong;
    }
    EXPECT_LE(wrong, 1) << "hour marks in the wrong colour (one may lie under the measured line)";
}

TEST_F(ChartTest, MoonChartDotsTheTopocentricPathWhereTheMoonIsDown) {
    DrawMoonMotionChart();
    // A segment ends at every sample with the Moon above the horizon; a sample
    // below it gets a dot and no segment. The midpoint between two samples
    // (about ten pixels apart) tells which.
    int segments = 0, gaps = 0, wrong = 0;
    for (int j = 1; j <= 4 * SpanHours; ++j) {
        const int32_t x = (ChartX(TrackRa[2][j - 1]) + ChartX(TrackRa[2][j])) / 2;
        const int32_t y = (ChartY(TrackDec[2][j - 1]) + ChartY(TrackDec[2][j])) / 2;
        if (MoonAltitude[j] > 0) {
            ++segments;
            const int32_t colour = SunAltitude[j] >= 0 ? ColLightGray : ColRed;
            if (!PixelIs(x, y, colour)) ++wrong;
        } else {
            ++gaps;
            if (!PixelIs(x, y, ColWhite)) ++wrong;
        }
    }
    EXPECT_GT(segments, 10);
    EXPECT_GT(gaps, 10) << "the default observation has the Moon below the horizon for hours";
    EXPECT_LE(wrong, 3) << "the measured line may cross the path at a midpoint or two";
}

TEST_F(ChartTest, MoonChartLegendSamplesStandWhereTheLegendPutsThem) {
    DrawMoonMotionChart();
    const int32_t Y = SurfaceMaxY();
    const int32_t h = TextCellHeight;
    const int32_t w = TextCellWidth;
    const int32_t half = h / 2;
    EXPECT_EQ(CountColour(ColBlue, QRect(48, Y - 2 * h - half - 2, 5, 5)), 25);
    EXPECT_EQ(CountColour(ColRed, QRect(68, Y - 2 * h - half - 2, 5, 5)), 25);
    EXPECT_TRUE(PixelIs(75, Y - 4 * h - half, ColBlue)) << "geocentric legend line";
    EXPECT_TRUE(PixelIs(75, Y - 3 * h - half, ColRed)) << "topocentric legend line";
    for (int k = 0; k <= 12; ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(CountColour(ColRed, QRect(120 + 16 * w + k * w - 1, Y - 3 * h - half - 1, 3, 3)), 9);
    }
    // "über" in light grey and "unter" in red on the hour legend's row.
    EXPECT_GT(CountTinted(ColLightGray, QRect(90 + 23 * w, Y - 3 * h, 4 * w, h)), 10);
    EXPECT_GT(CountTinted(ColRed, QRect(90 + 33 * w, Y - 3 * h, 5 * w, h)), 10);
    EXPECT_EQ(CountTinted(ColRed, QRect(90 + 23 * w, Y - 3 * h, 4 * w, h)), 0);
    EXPECT_EQ(CountTinted(ColLightGray, QRect(90 + 33 * w, Y - 3 * h, 5 * w, h)), 0);
    // Title and the six lines below it are black text at the left.
    for (int row : {2, 4, 5, 7, 8, 9, 10}) {
        SCOPED_TRACE(row);
        EXPECT_GT(CountDark(QRect(0, (row - 1) * h, 400, h)), 50);
    }
    EXPECT_EQ(CountDark(QRect(0, 5 * h + 2, 400, h - 4)), 0) << "row 6 stays empty";
}

TEST_F(ChartTest, MoonChartTextsAreExactlyTheseAtTheirPlaces) {
    DrawMoonMotionChart();
    const QImage chart = SurfaceImage().copy();
    const int32_t Y = SurfaceMaxY();
    const int32_t h = TextCellHeight;
    const int32_t w = TextCellWidth;
    const int32_t half = h / 2;
    const ChartBounds bounds = MoonChartBounds(track);
    const long double raLow = bounds.RaLow;
    const long double decLow = bounds.DecLow, decHigh = bounds.DecHigh;
    const int32_t tick = 10;  // surface 800 or more wide
    const std::string deg = "\u00B0";
    const PlacedText texts[] = {
        // The file's clock text is formatted with code 2.3: a field of 7, one blank ahead.
        {"title", 0, 0, w, 2 * h,
         "Mondbewegung ab 26.12.2015,  21.172, Uhr, in 25 Stunden, geogr. Breite: 48.93" +
             deg + ", geogr. L\u00E4nge: 8.95" + deg,
         ColBlack},
        {"extent in right ascension", 0, 0, 0, 4 * h,
         " delta_alpha=" + FormatReal(std::fabs(RaMin - RaMax) * 15, 2.1L) + deg, ColBlack},
        {"extent in declination", 0, 0, 0, 5 * h,
         " delta_delta=" + FormatReal(std::fabs(DecMin - DecMax), 2.1L) + deg, ColBlack},
        {"least speed", 0, 0, 0, 7 * h, track.MinSpeedText, ColBlack},
        {"greatest speed", 0, 0, 0, 8 * h, track.MaxSpeedText, ColBlack},
        {"mean speed computed", 0, 0, 0, 9 * h, track.MeanComputedText, ColBlack},
        {"mean speed measured", 0, 0, 0, 10 * h, track.MeanMeasuredText, ColBlack},
        {"geocentric legend", 0, 0, 120, Y - 4 * h, " geozentrisch", ColBlack},
        {"topocentric legend", 0, 0, 120, Y - 3 * h,
         "topozentrisch (               Mond unter Horizont)", ColBlack},
        {"hour legend", 0, 0, 90, Y - 2 * h, "(volle Stunden), Sonne ", ColBlack},
        {"above", 0, 0, 90 + 23 * w, Y - 2 * h, "\u00FCber ", ColLightGray},
        {"or", 0, 0, 90 + 28 * w, Y - 2 * h, "bzw. ", ColBlack},
        {"below", 0, 0, 90 + 33 * w, Y - 2 * h, "unter ", ColRed},
        {"the horizon", 0, 0, 90 + 39 * w, Y - 2 * h, "dem Horizont ", ColBlack},
        // Axis titles: below the labels at the right end of the hour axis (RaLow),
        // left of the labels (format 2.2: 2 + 2 + 2 cells) at the top of the degree axis.
        {"hour axis title", 2, 2, ChartX(raLow), ChartY(decLow) + 2 * tick + 2 * h, "alpha in h",
         ColBlack},
        // The degree axis stands at the chart's right edge: its labels right of
        // it, its title above them, out of the track's reach.
        {"degree axis title", 2, 0, ChartX(raLow) + 2 * tick + 6 * w, ChartY(decHigh) - (h + 1) / 2 - 1,
         "delta in Grad", ColBlack},
        // The default observation spans 7.5 h to 8.6 h and 14 to 18 degrees: ticks
        // every 0.11 h and 0.4 degrees from the origin, every second one labelled.
        {"hour label", 1, 2, ChartX(7.72L), ChartY(14) + tick + h, "  7.72", ColBlack},
        {"degree label", 0, 1, ChartX(7.5L) + 2 * tick, ChartY(14.8L), " 14.80", ColBlack},
    };
    // The thirteen dots of the topocentric legend stand in the blanks of its text.
    std::vector<QRect> dots;
    for (int k = 0; k <= 12; ++k) dots.emplace_back(120 + 16 * w + k * w - 1, Y - 3 * h - half - 1, 3, 3);
    for (const PlacedText& t : texts) {
        SCOPED_TRACE(t.what);
        EXPECT_EQ(TextBoxDifferences(chart, t, dots), 0);
    }
}

TEST_F(ChartTest, PenIsThreeWideOnTheMoonChartUpToTheMeasuredLineAndOneWideAfter) {
    DrawMoonMotionChart();
    const int32_t Y = SurfaceMaxY();
    const int32_t h = TextCellHeight;
    const ChartBounds bounds = MoonChartBounds(track);
    const long double raLow = bounds.RaLow, raHigh = bounds.RaHigh;
    const long double decLow = bounds.DecLow, decHigh = bounds.DecHigh;
    const long double step = (raHigh - raLow) * 0.1L;
    const int32_t xm = (MoonX(Measured1) + MoonX(Measured2)) / 2;
    const int32_t ym = (MoonY(Measured1) + MoonY(Measured2)) / 2;
    struct Case { const char* what; int32_t x, y, colour, thickness; };
    const Case cases[] = {
        // Between two ticks of the hour axis, and halfway up the degree axis.
        {"hour axis", ChartX(raLow + 5.5L * step), ChartY(decLow), ColBlack, 3},
        {"degree axis", ChartX(raLow), ChartY(decLow + 0.55L * (decHigh - decLow)), ColBlack, 3},
        {"geocentric legend line", 75, Y - 4 * h - h / 2, ColBlue, 3},
        {"topocentric legend line", 75, Y - 3 * h - h / 2, ColRed, 3},
        {"line between the first two measured positions", xm, ym, ColLightRed, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(LineThickness(c.x, c.y, c.colour), c.thickness);
    }
    EXPECT_EQ(SurfaceCanvas.PenWidth, 1);
    // Segments of the geocentric path: three wide nearly everywhere.
    int thick = 0;
    for (int j = 1; j <= 4 * SpanHours; ++j) {
        const int32_t x = (ChartX(TrackRa[1][j - 1]) + ChartX(TrackRa[1][j])) / 2;
        const int32_t y = (ChartY(TrackDec[1][j - 1]) + ChartY(TrackDec[1][j])) / 2;
        if (LineThickness(x, y, ColBlue) >= 3) ++thick;
    }
    EXPECT_GE(thick, 4 * SpanHours * 9 / 10);

    // The measured discs are outlined with the wide pen: as wide as a disc of
    // radius 4 drawn with a three-pixel pen, wider than one with a one-pixel pen.
    int measured[3];
    for (int i = 0; i < 3; ++i) {
        const TPolar& m = i == 0 ? Measured1 : i == 1 ? Measured2 : Measured3;
        measured[i] = LineThickness(MoonX(m), MoonY(m), ColLightRed);
    }
    int reference[2];
    for (int width : {1, 3}) {
        ClearScreen();
        SetLineWidth(width);
        SetFillColor(255, ColLightRed, ColLightRed);
        DrawCircle(100, 100, 4, 4);
        reference[width / 2] = LineThickness(100, 100, ColLightRed);
    }
    SetLineWidth(1);
    ASSERT_LT(reference[0], reference[1]);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i + 1);
        EXPECT_EQ(measured[i], reference[1]);
    }
}

TEST_F(ChartTest, MoonChartIsTheSameEveryTimeItIsDrawn) {
    DrawMoonMotionChart();
    const QImage first = SurfaceImage().copy();
    DrawParallaxEffectChart();
    DrawMoonMotionChart();
    EXPECT_TRUE(SurfaceImage() == first);
}

TEST_F(ChartTest, MoonChartTitleQuotesTheTextsOfTheDialogue) {
    // The title is built from the texts, not the numbers: a different text
    // gives a different title row and leaves the rest alone.
    DrawMoonMotionChart();
    const QImage first = SurfaceImage().copy();
    Study edited = study;
    edited.Obs.LatText = "48.930";
    ::DrawMoonMotionChart(edited);
    const QImage second = SurfaceImage().copy();
    const int32_t h = TextCellHeight;
    EXPECT_FALSE(first.copy(0, h, Width, h) == second.copy(0, h, Width, h));
    EXPECT_TRUE(first.copy(0, 2 * h + 1, Width, Height - 2 * h - 1) ==
                second.copy(0, 2 * h + 1, Width, Height - 2 * h - 1));
}

TEST_F(ChartTest, MoonChartTitleNamesTheJ2000Frame) {
    Observation obs = study.Obs;
    obs.Frame = Equinox::J2000;
    const Result<Study> j2000 = StudyObservation(obs);
    ASSERT_TRUE(j2000.ok) << j2000.message;
    ::DrawMoonMotionChart(j2000.value);
    const QImage chart = SurfaceImage().copy();
    const std::string deg = "\u00B0";
    const PlacedText title{"title", 0, 0, TextCellWidth, 2 * TextCellHeight,
                           "Mondbewegung ab 26.12.2015,  21.172, Uhr, in 25 Stunden, geogr. "
                           "Breite: 48.93" + deg + ", geogr. L\u00E4nge: 8.95" + deg +
                               ", \u00C4quinoktium J2000",
                           ColBlack};
    EXPECT_EQ(TextBoxDifferences(chart, title), 0);
}

TEST(MoonChartSizeTest, FitsSurfacesOfCommonSizes) {
    struct Size { int32_t w, h; };
    for (const Size s : {Size{800, 600}, Size{1920, 1080}}) {
        SCOPED_TRACE(std::to_string(s.w) + "x" + std::to_string(s.h));
        apptest::FreshSurface(s.w, s.h);
        const Study& study = apptest::DefaultStudy();
        DrawMoonMotionChart(study);
        EXPECT_EQ(ChartLeft, 50);
        EXPECT_EQ(ChartRight, s.w - 1 - 120);
        // Below the ten rows of texts above it, with a row between.
        EXPECT_EQ(ChartTop, 11 * TextCellHeight);
        EXPECT_EQ(ChartBottom, s.h - 1 - 170);
        EXPECT_GT(CountColour(ColBlue), 300);
        EXPECT_GT(CountColour(ColLightRed), 100);
        for (const TPolar* m :
             {&study.Parallax.Measured1, &study.Parallax.Measured2, &study.Parallax.Measured3}) {
            const int32_t x = ChartX(m->Lon / RadPerDeg / 15), y = ChartY(m->Lat / RadPerDeg);
            EXPECT_TRUE(x > ChartLeft && x < ChartRight && y > ChartTop && y < ChartBottom);
        }
    }
}

// ---------------------------------------------------------------------------
// Parallax-effect chart

TEST_F(ChartTest, EffectChartShowsTheThreeCurvesAndTheMeasuredDiscs) {
    DrawMoonMotionChart();  // as in the program: leaves the pen one pixel wide
    DrawParallaxEffectChart();

    EXPECT_GT(CountColour(ColWhite), Width * Height * 9 / 10);
    struct Row { const char* what; int32_t colour; int atLeast; };
    const Row rows[] = {
        {"true effect, three pixels wide", ColLightRed, 1500},
        {"angle interpolation", ColLightBlue, 500},
        {"coordinate interpolation", ColLightGreen, 500},
        {"measured value, angle interpolation", ColLightMagenta, 50},
        {"measured value, coordinate interpolation", ColMagenta, 50},
        {"axes and labels", ColBlack, 1000},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        EXPECT_GE(CountColour(r.colour), r.atLeast);
    }
    EXPECT_EQ(CountColour(ColBlue), 0) << "no geocentric path";
    EXPECT_EQ(CountColour(ColRed), 0) << "no topocentric path";
}

TEST_F(ChartTest, EffectChartUsesFixedBoundsAndStartsTheCurvesAtTheOrigin) {
    DrawMoonMotionChart();
    DrawParallaxEffectChart();
    // Left of the chart the label column (2 ticks, 5 cells), above it the
    // legend's ten rows and the axis title (12 rows), below it the labels
    // and the title (2 ticks, 3 rows).
    const int32_t tick = 10, h = TextCellHeight, w = TextCellWidth;
    EXPECT_EQ(ChartLeft, 2 * tick + 5 * w);
    EXPECT_EQ(ChartRight, Width - 1 - 50);
    EXPECT_EQ(ChartTop, 12 * h);
    EXPECT_EQ(ChartBottom, Height - 1 - (2 * tick + 3 * h));
    EXPECT_EQ(ChartXMin, -1.5L);
    EXPECT_EQ(ChartXMax, 1.5L);
    EXPECT_EQ(ChartYMin, -0.5L);
    EXPECT_EQ(ChartYMax, 0.5L);
    // Entry 0 of every table is the origin; the last curve drawn ends up on top there.
    EXPECT_TRUE(PixelIs(ChartX(0), ChartY(0), ColLightGreen));
    // The true effect is three pixels wide along its whole length: a point
    // halfway through the 25 hours.
    const int32_t x = ChartX(study.Effects.TrueEffectRa[25] / RadPerDeg),
                  y = ChartY(study.Effects.TrueEffectDec[25] / RadPerDeg);
    EXPECT_TRUE(PixelIs(x, y, ColLightRed) || PixelIs(x, y, ColLightBlue) ||
                PixelIs(x, y, ColLightGreen));
}

TEST_F(ChartTest, EffectChartDiscsStandAtTheEffectsOfTheInstantOfInterest) {
    DrawMoonMotionChart();
    DrawParallaxEffectChart();
    // Computed here anew from the results, not read from the study's tables.
    const MeasuredEffect me = MeasuredEffects(par, par.JdInterest);
    const long double mAngleRa = me.AngleRa, mAngleDec = me.AngleDec;
    const long double mLinearRa = me.LinearRa, mLinearDec = me.LinearDec;
    const ParallaxEffect pe = ParallaxEffects(par, par.JdInterest);
    const long double tRa = pe.TrueRa, tDec = pe.TrueDec, aRa = pe.AngleRa, aDec = pe.AngleDec;
    const long double lRa = pe.LinearRa, lDec = pe.LinearDec;
    struct Disc { const char* what; long double ra, dec; int32_t colour; };
    const Disc discs[] = {
        {"measured, angle interpolation", mAngleRa, mAngleDec, ColLightMagenta},
        {"measured, coordinate interpolation", mLinearRa, mLinearDec, ColMagenta},
        {"true effect", tRa, tDec, ColLightRed},
        {"angle interpolation", aRa, aDec, ColLightBlue},
        {"coordinate interpolation", lRa, lDec, ColLightGreen},
    };
    for (const Disc& d : discs) {
        SCOPED_TRACE(d.what);
        const int32_t x = ChartX(d.ra / RadPerDeg), y = ChartY(d.dec / RadPerDeg);
        // With the default observation the five discs lie apart from each other.
        EXPECT_TRUE(PixelIs(x, y, d.colour));
        EXPECT_TRUE(PixelIs(x - 4, y, d.colour));
        EXPECT_TRUE(PixelIs(x, y + 4, d.colour));
    }
}

TEST_F(ChartTest, EffectChartTextsStandInTheColoursOfTheirCurves) {
    DrawMoonMotionChart();
    DrawParallaxEffectChart();
    const int32_t h = TextCellHeight;
    struct Row { int cells; int32_t colour; };
    const Row rows[] = {{2, ColLightRed}, {4, ColLightBlue}, {6, ColLightGreen},
                        {8, ColLightMagenta}, {10, ColMagenta}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.cells);
        EXPECT_GT(CountTinted(r.colour, QRect(0, (r.cells - 1) * h, 600, h)), 50);
    }
}

TEST_F(ChartTest, EffectChartTextsAreExactlyTheseAtTheirPlaces) {
    DrawMoonMotionChart();
    DrawParallaxEffectChart();
    const QImage chart = SurfaceImage().copy();
    const int32_t h = TextCellHeight;
    const int32_t w = TextCellWidth;
    const int32_t tick = 10;
    const PlacedText texts[] = {
        {"true effect", 0, 0, 0, 2 * h, " tats\u00E4chlicher parallaktischer Effekt", ColLightRed},
        {"angle interpolation", 0, 0, 0, 4 * h,
         " durch Winkel-Interpolation gewonnener parallaktischer Effekt", ColLightBlue},
        {"coordinate interpolation", 0, 0, 0, 6 * h,
         " durch lineare Koordinaten-Interpolation gewonnener parallaktischer Effekt",
         ColLightGreen},
        {"measured, angle interpolation", 0, 0, 0, 8 * h,
         " durch lineare Winkel-Interpolation gewonnener Messwert f\u00FCr den 27. 12. 2015",
         ColLightMagenta},
        {"measured, coordinate interpolation", 0, 0, 0, 10 * h,
         " durch lineare Koordinaten-Interpolation gewonnener Messwert f\u00FCr den 27. 12. 2015",
         ColMagenta},
        // Axes through the origin, their labels along the chart's lower and
        // left edges, out of the curves' reach; labels of format 1.1 are
        // 1 + 1 + 2 cells wide.
        {"right-ascension axis title", 2, 2, ChartX(1.5L), ChartBottom + 2 * tick + h,
         "dRekt in Grad", ColBlack},
        {"declination axis title", 0, 0, std::max(0, ChartLeft - 2 * tick - 4 * w),
         ChartTop - (h + 1) / 2 - 1, "dDekl in Grad", ColBlack},
        {"right-ascension label", 1, 2, ChartX(0.2L), ChartBottom + tick + tick / 2, " 0.2", ColBlack},
        {"declination label", 2, 1, ChartLeft - 2 * tick, ChartY(-0.2L), "-0.2", ColBlack},
    };
    for (const PlacedText& t : texts) {
        SCOPED_TRACE(t.what);
        EXPECT_EQ(TextBoxDifferences(chart, t), 0);
    }
}

TEST(EffectChartDateTest, MeasuredLegendNamesTheDayOfTheInstantOfInterest) {
    struct Case { const char* name; TCalDate date; const char* text; };
    const Case cases[] = {
        {"the default observation's day, as the exercise sheet writes it", {27, 12, 2015},
         "27. 12. 2015"},
        {"one-digit day and month without leading zeros", {9, 1, 2030}, "9. 1. 2030"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(MeasuredDayText(c.date), c.text);
    }

    // The default observation moved to 8/9 January 2030, same clocks and
    // measured positions: an observation the program accepts, on another day.
    Observation o = DefaultObservation();
    o.StartDate = {8, 1, 2030};
    o.InterestDate = {9, 1, 2030};
    o.EndDate = {9, 1, 2030};
    const Result<Study> moved = StudyObservation(o);
    ASSERT_TRUE(moved.ok) << moved.message;
    apptest::FreshSurface(Width, Height);
    DrawMoonMotionChart(moved.value);
    DrawParallaxEffectChart(moved.value);
    const QImage chart = SurfaceImage().copy();
    const int32_t h = TextCellHeight;
    struct Legend { const char* what; int32_t y; const char* text; int32_t colour; };
    const Legend legends[] = {
        {"angle interpolation", 8 * h,
         " durch lineare Winkel-Interpolation gewonnener Messwert f\u00FCr den ", ColLightMagenta},
        {"coordinate interpolation", 10 * h,
         " durch lineare Koordinaten-Interpolation gewonnener Messwert f\u00FCr den ", ColMagenta},
    };
    for (const Legend& l : legends) {
        SCOPED_TRACE(l.what);
        EXPECT_EQ(TextBoxDifferences(chart, {l.what, 0, 0, 0, l.y, l.text + std::string("9. 1. 2030"),
                                             l.colour}),
                  0);
        EXPECT_GT(TextBoxDifferences(chart, {l.what, 0, 0, 0, l.y,
                                             l.text + std::string("27. 12. 2015"), l.colour}),
                  20)
            << "the date of the exercise sheet is gone";
    }
}

TEST_F(ChartTest, EffectChartDrawsOnlyTheTrueEffectThreeWide) {
    DrawMoonMotionChart();
    DrawParallaxEffectChart();
    struct Case { const char* what; int32_t x, y, colour, thickness; };
    const Case cases[] = {
        {"right-ascension axis", ChartX(-1.45L), ChartY(0), ColBlack, 1},
        {"declination axis", ChartX(0), ChartY(-0.45L), ColBlack, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(LineThickness(c.x, c.y, c.colour), c.thickness);
    }
    EXPECT_EQ(SurfaceCanvas.PenWidth, 1);
    // Halfway along each segment; the curves cross, so the most common
    // thickness of each tells.
    struct Curve { const char* what; const long double* ra; const long double* dec; int32_t colour; int thickness; };
    const Curve curves[] = {
        {"true effect", study.Effects.TrueEffectRa, study.Effects.TrueEffectDec, ColLightRed, 3},
        {"angle interpolation", study.Effects.AngleEffectRa, study.Effects.AngleEffectDec,
         ColLightBlue, 1},
        {"coordinate interpolation", study.Effects.LinearEffectRa, study.Effects.LinearEffectDec,
         ColLightGreen, 1},
    };
    for (const Curve& c : curves) {
        SCOPED_TRACE(c.what);
        int count[4] = {0, 0, 0, 0};
        for (int i = 1; i < EffectEntries; ++i) {
            const int32_t x = (ChartX(c.ra[i - 1] / RadPerDeg) + ChartX(c.ra[i] / RadPerDeg)) / 2;
            const int32_t y = (ChartY(c.dec[i - 1] / RadPerDeg) + ChartY(c.dec[i] / RadPerDeg)) / 2;
            ++count[std::min(LineThickness(x, y, c.colour), 3)];
        }
        EXPECT_EQ(std::max_element(count + 1, count + 4) - count, c.thickness);
    }
}

TEST_F(ChartTest, EffectChartIsTheSameEveryTimeItIsDrawn) {
    DrawMoonMotionChart();
    DrawParallaxEffectChart();
    const QImage first = SurfaceImage().copy();
    DrawMoonMotionChart();
    DrawParallaxEffectChart();
    EXPECT_TRUE(SurfaceImage() == first);
}

}  // namespace

namespace {

// The headings stand above the chart on every screen: the declination
// title above the chart's left edge, no heading crossed by an axis.
TEST(EffectChartSizeTest, HeadingsAndAxisTitlesStayApartOnCommonScreens) {
    struct Size { int32_t w, h; };
    const Size sizes[] = {{800, 600}, {1024, 768}, {1280, 800}, {1280, 1024}, {1920, 1080}};
    for (const Size s : sizes) {
        SCOPED_TRACE(std::to_string(s.w) + "x" + std::to_string(s.h));
        apptest::FreshSurface(s.w, s.h);
        // The charts draw in the font the title page leaves (12 points, less
        // on a small surface), as in the program.
        DialogueScreen screen;
        screen.title = TitlePage{};
        ASSERT_TRUE(ReadTextLines(apptest::ShippedFile("Mondparallaxe.txt"), screen.title->lines));
        SetFont("Courier", DialogueTextPoints(screen, SurfaceFrame(ListFontPoints)), 0);
        const Study& study = apptest::DefaultStudy();
        DrawMoonMotionChart(study);
        DrawParallaxEffectChart(study);
        const QImage chart = SurfaceImage().copy();
        const int32_t h = TextCellHeight, w = TextCellWidth;
        const int32_t tick = s.w - 1 >= 800 ? 10 : 5;  // SurfaceMaxX decides
        const PlacedText title{"above the chart's left edge", 0, 0,
                               std::max(0, ChartLeft - 2 * tick - 4 * w), ChartTop - (h + 1) / 2 - 1,
                               "dDekl in Grad", ColBlack};
        EXPECT_EQ(TextBoxDifferences(chart, title), 0) << "the title is whole " << title.what;
        const char* const headings[] = {
            " tats\u00E4chlicher parallaktischer Effekt",
            " durch Winkel-Interpolation gewonnener parallaktischer Effekt",
            " durch lineare Koordinaten-Interpolation gewonnener parallaktischer Effekt",
            " durch lineare Winkel-Interpolation gewonnener Messwert f\u00FCr den 27. 12. 2015",
            " durch lineare Koordinaten-Interpolation gewonnener Messwert f\u00FCr den 27. 12. 2015"};
        const int32_t colours[] = {ColLightRed, ColLightBlue, ColLightGreen, ColLightMagenta,
                                   ColMagenta};
        for (int i = 0; i < 5; ++i) {
            SCOPED_TRACE(headings[i]);
            const PlacedText t{"heading", 0, 0, 0, (2 * i + 2) * h, headings[i], colours[i]};
            EXPECT_EQ(TextBoxDifferences(chart, t), 0);
        }
    }
}

}  // namespace
