// SPDX-License-Identifier: GPL-3.0-or-later
// The two charts rendered on an offscreen surface: what stands where in their
// lists, and the pixels the renderer makes of them.

#include <QImage>
#include <QRect>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "astro/Mathe.h"
#include "charts/ChartColours.h"
#include "charts/ChartLayout.h"
#include "charts/Charts.h"
#include "framework/ListRenderer.h"
#include "study/NumberTexts.h"
#include "framework/Surface.h"
#include "tests/app/AppTestSupport.h"

using apptest::CountColour;
using apptest::CountDark;
using apptest::CountTinted;
using apptest::PixelIs;

namespace {

constexpr int32_t Width = 1280;
constexpr int32_t Height = 1024;

// The charts as the window lays them out before its title page: the list
// font at its own size.
ChartFrame Frame() { return SurfaceFrame(TestSurface, ListFontPoints); }

/// The Moon-motion chart rendered on the surface; its list and mapping.
struct Rendered {
    DrawingList list;
    ChartMapping map;
};
Rendered RenderMoonChart(const Study& study, const ChartLook& look = ChartLook{}) {
    Rendered r{MoonMotionChart(study, look, Frame()), MoonChartMapping(study, Frame())};
    RenderOnSurface(TestSurface, r.list);
    return r;
}
Rendered RenderEffectChart(const Study& study, const ChartLook& look = ChartLook{}) {
    Rendered r{ParallaxEffectChart(study, look, Frame()), EffectChartMapping(Frame())};
    RenderOnSurface(TestSurface, r.list);
    return r;
}

class ChartTest : public ::testing::Test {
protected:
    void SetUp() override { apptest::FreshSurface(Width, Height); }
    void RenderMoonMotionChart() { chart = RenderMoonChart(study); }
    void RenderParallaxEffectChart() { chart = RenderEffectChart(study); }
    int32_t ChartX(long double x) const { return chart.map.X(x); }
    int32_t ChartY(long double y) const { return chart.map.Y(y); }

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
    const int32_t CellHeight = Frame().cell.height;
    const int32_t CellWidth = Frame().cell.width;
    Rendered chart;

    // Where the Moon-motion chart puts a position held in radians.
    int32_t MoonX(const TPolar& p) const { return ChartX(p.Lon / RadPerDeg / 15); }
    int32_t MoonY(const TPolar& p) const { return ChartY(p.Lat / RadPerDeg); }
};

// A text as a chart must place it: anchoring, anchor point, characters, colour.
struct PlacedText {
    const char* what;
    uint8_t anchorH, anchorV;  // left, centre, right; bottom, middle, top
    int32_t x, y;
    std::string text;
    Rgb colour;
};

// The texts of the list that read exactly so.
std::vector<const TextItem*> TextsReading(const DrawingList& list, const std::string& text) {
    std::vector<const TextItem*> found;
    for (const DrawItem& item : list.items)
        if (const auto* t = std::get_if<TextItem>(&item); t != nullptr && t->text == text) found.push_back(t);
    return found;
}

// The list holds the text at the point given (a tick label may stand on
// both axes), anchored and coloured as given.
void ExpectPlaced(const DrawingList& list, const PlacedText& want) {
    SCOPED_TRACE(want.what);
    const std::vector<const TextItem*> found = TextsReading(list, want.text);
    ASSERT_FALSE(found.empty()) << "\"" << want.text << "\"";
    const TextItem* at = found[0];
    for (const TextItem* t : found)
        if (t->at.X == want.x && t->at.Y == want.y) at = t;
    const TextItem& t = *at;
    EXPECT_EQ(t.at.X, want.x);
    EXPECT_EQ(t.at.Y, want.y);
    EXPECT_EQ(static_cast<uint8_t>(t.anchorH), want.anchorH);
    EXPECT_EQ(static_cast<uint8_t>(t.anchorV), want.anchorV);
    EXPECT_EQ(t.colour, want.colour);
    EXPECT_EQ(t.fontSize, list.cell.points);
}

// How thick a line of the colour is at (x, y): the shorter of its horizontal
// and vertical runs through the point (0 when the point has another colour).
int LineThickness(int32_t x, int32_t y, const Rgb& colour) {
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

// A dot of n points, as the charts mark full hours (5) and the night track (3).
TEST(DotMarkerTest, PaintsTheSquareAroundThePointAndNothingElse) {
    apptest::FreshSurface(100, 80);
    struct Case { const char* name; int32_t size; int r; };
    const Case cases[] = {{"dot of 3", 3, 1}, {"dot of 5", 5, 2}};
    auto dot = [](int32_t size, SurfacePoint at, Rgb colour) {
        DrawingList list;
        list.items = {ClearItem{White}, MarkerItem{MarkerShape::Dot, at, size, colour, colour}};
        RenderOnSurface(TestSurface, list);
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        dot(c.size, {40, 30}, Red);
        const int side = 2 * c.r + 1;
        EXPECT_EQ(CountColour(Red), side * side);
        EXPECT_EQ(CountColour(Red, QRect(40 - c.r, 30 - c.r, side, side)), side * side);
        // Corners inside, the ring around them outside.
        EXPECT_TRUE(PixelIs(40 - c.r, 30 - c.r, Red));
        EXPECT_TRUE(PixelIs(40 + c.r, 30 + c.r, Red));
        EXPECT_TRUE(PixelIs(40 + c.r + 1, 30, White));
        EXPECT_TRUE(PixelIs(40, 30 - c.r - 1, White));

        // At the corner of the surface only the part inside is painted.
        dot(c.size, {0, 0}, Blue);
        EXPECT_EQ(CountColour(Blue), (c.r + 1) * (c.r + 1));
    }
}

// ---------------------------------------------------------------------------
// Moon-motion chart

TEST_F(ChartTest, MoonChartShowsBothPathsDiscsAndTextsInTheirColours) {
    RenderMoonMotionChart();

    EXPECT_GT(CountColour(White), Width * Height * 9 / 10) << "white background";
    struct Row { const char* what; Rgb colour; int atLeast; };
    const Row rows[] = {
        {"geocentric path and marks", Blue, 1000},
        {"topocentric path, Sun below the horizon", Red, 500},
        {"topocentric path, Sun above the horizon", LightGray, 100},
        {"three measured discs and their line", LightRed, 3 * 45},
        {"axes and texts", Black, 2000},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        EXPECT_GE(CountColour(r.colour), r.atLeast);
    }
    // Colours of the other chart only.
    EXPECT_EQ(CountColour(LightGreen), 0);
    EXPECT_EQ(CountColour(LightBlue), 0);
    EXPECT_EQ(CountColour(Magenta), 0);
}

// Where the list has a marker of the shape, size and colour at the point:
// its index, or -1.
long MarkerAt(const DrawingList& list, MarkerShape shape, int32_t size, SurfacePoint at, const Rgb& colour) {
    for (std::size_t i = 0; i < list.items.size(); ++i)
        if (const auto* m = std::get_if<MarkerItem>(&list.items[i]);
            m != nullptr && m->shape == shape && m->size == size && m->at.X == at.X && m->at.Y == at.Y &&
            m->fill == colour)
            return long(i);
    return -1;
}

// Is there a line of the list from a to b in the colour, `width` wide?
bool LineFromTo(const DrawingList& list, SurfacePoint a, SurfacePoint b, const Rgb& colour, int32_t width) {
    for (const DrawItem& item : list.items)
        if (const auto* l = std::get_if<LineItem>(&item);
            l != nullptr && l->from.X == a.X && l->from.Y == a.Y && l->to.X == b.X && l->to.Y == b.Y &&
            l->colour == colour && l->width == width)
            return true;
    return false;
}

TEST_F(ChartTest, MoonChartPutsTheMeasuredDiscsOnTopAndMarksFullHours) {
    RenderMoonMotionChart();
    const DrawingList& list = chart.list;
    // The last item of the tracks: every line and dot of the data before the discs.
    long lastTrackItem = -1;
    for (std::size_t i = 0; i < list.items.size(); ++i)
        if (const auto* m = std::get_if<MarkerItem>(&list.items[i]);
            (m != nullptr && m->shape == MarkerShape::Dot && m->role == ItemRole::Data) ||
            (std::holds_alternative<LineItem>(list.items[i]) &&
             std::get<LineItem>(list.items[i]).role == ItemRole::Data &&
             std::get<LineItem>(list.items[i]).width == 3))
            lastTrackItem = long(i);
    ASSERT_GT(lastTrackItem, 0);
    // Discs of radius 4 on the measured positions, after the tracks.
    for (const TPolar* m : {&Measured1, &Measured2, &Measured3}) {
        const long disc = MarkerAt(list, MarkerShape::Disc, 4, {MoonX(*m), MoonY(*m)}, LightRed);
        EXPECT_GT(disc, lastTrackItem);
        // and on the surface, on top
        EXPECT_TRUE(PixelIs(MoonX(*m), MoonY(*m), LightRed));
        EXPECT_TRUE(PixelIs(MoonX(*m) + 3, MoonY(*m), LightRed));
    }
    // A dot of 5 on every full hour of both tracks (every fourth sample of a
    // quarter hour), blue on the geocentric one; on the topocentric one light
    // grey where the Sun is up and red where it is down.
    const int last = 4 * SpanHours;
    ASSERT_EQ(last, 100);  // 25 hours for the default observation
    for (int j = 0; j <= last; j += 4) {
        SCOPED_TRACE(j);
        const SurfacePoint geo{ChartX(TrackRa[1][j]), ChartY(TrackDec[1][j])};
        const SurfacePoint topo{ChartX(TrackRa[2][j]), ChartY(TrackDec[2][j])};
        EXPECT_GE(MarkerAt(list, MarkerShape::Dot, 5, geo, Blue), 0);
        EXPECT_GE(MarkerAt(list, MarkerShape::Dot, 5, topo, SunAltitude[j] >= 0 ? LightGray : Red), 0);
    }
    // The geocentric path begins and ends with a full 5x5 blue hour mark on the surface.
    for (int j : {0, last}) {
        SCOPED_TRACE(j);
        const int32_t x = ChartX(TrackRa[1][j]);
        const int32_t y = ChartY(TrackDec[1][j]);
        EXPECT_EQ(CountColour(Blue, QRect(x - 2, y - 2, 5, 5)), 25);
    }
}

TEST_F(ChartTest, MoonChartDotsTheTopocentricPathWhereTheMoonIsDown) {
    RenderMoonMotionChart();
    // A segment three wide ends at every sample with the Moon above the
    // horizon; a sample below it gets a dot of 3 and no segment.
    int segments = 0, gaps = 0;
    for (int j = 1; j <= 4 * SpanHours; ++j) {
        SCOPED_TRACE(j);
        const SurfacePoint from{ChartX(TrackRa[2][j - 1]), ChartY(TrackDec[2][j - 1])};
        const SurfacePoint to{ChartX(TrackRa[2][j]), ChartY(TrackDec[2][j])};
        const Rgb colour = SunAltitude[j] >= 0 ? LightGray : Red;
        const bool up = MoonAltitude[j] > 0;
        (up ? segments : gaps) += 1;
        EXPECT_EQ(LineFromTo(chart.list, from, to, colour, 3), up);
        EXPECT_EQ(MarkerAt(chart.list, MarkerShape::Dot, 3, to, colour) >= 0, !up);
    }
    EXPECT_GT(segments, 10);
    EXPECT_GT(gaps, 10) << "the default observation has the Moon below the horizon for hours";
}

TEST_F(ChartTest, MoonChartLegendSamplesStandWhereTheLegendPutsThem) {
    RenderMoonMotionChart();
    const int32_t Y = SurfaceMaxY(TestSurface);
    const int32_t h = CellHeight;
    const int32_t w = CellWidth;
    const int32_t half = h / 2;
    EXPECT_EQ(CountColour(Blue, QRect(48, Y - 2 * h - half - 2, 5, 5)), 25);
    EXPECT_EQ(CountColour(Red, QRect(68, Y - 2 * h - half - 2, 5, 5)), 25);
    EXPECT_TRUE(PixelIs(75, Y - 4 * h - half, Blue)) << "geocentric legend line";
    EXPECT_TRUE(PixelIs(75, Y - 3 * h - half, Red)) << "topocentric legend line";
    for (int k = 0; k <= 12; ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(CountColour(Red, QRect(120 + 16 * w + k * w - 1, Y - 3 * h - half - 1, 3, 3)), 9);
    }
    // "über" in grey and "unter" in red on the hour legend's row: the
    // light grey of the day's track as a text takes its darker ink, which
    // reads at 4.5:1 on white.
    const Rgb aboveInk = TextInk(LightGray);
    EXPECT_GT(CountTinted(aboveInk, QRect(90 + 23 * w, Y - 3 * h, 4 * w, h)), 10);
    EXPECT_GT(CountTinted(Red, QRect(90 + 33 * w, Y - 3 * h, 5 * w, h)), 10);
    EXPECT_EQ(CountTinted(Red, QRect(90 + 23 * w, Y - 3 * h, 4 * w, h)), 0);
    EXPECT_EQ(CountTinted(aboveInk, QRect(90 + 33 * w, Y - 3 * h, 5 * w, h)), 0);
    // Title and the six lines below it are black text at the left.
    for (int row : {2, 4, 5, 7, 8, 9, 10}) {
        SCOPED_TRACE(row);
        EXPECT_GT(CountDark(QRect(0, (row - 1) * h, 400, h)), 50);
    }
    EXPECT_EQ(CountDark(QRect(0, 5 * h + 2, 400, h - 4)), 0) << "row 6 stays empty";
}

TEST_F(ChartTest, MoonChartTextsAreExactlyTheseAtTheirPlaces) {
    RenderMoonMotionChart();
    const int32_t Y = SurfaceMaxY(TestSurface);
    const int32_t h = CellHeight;
    const int32_t w = CellWidth;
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
         Black},
        {"extent in right ascension", 0, 0, 0, 4 * h,
         " delta_alpha=" + FormatReal(std::fabs(RaMin - RaMax) * 15, 2.1L) + deg, Black},
        {"extent in declination", 0, 0, 0, 5 * h,
         " delta_delta=" + FormatReal(std::fabs(DecMin - DecMax), 2.1L) + deg, Black},
        {"least speed", 0, 0, 0, 7 * h, track.MinSpeedText, Black},
        {"greatest speed", 0, 0, 0, 8 * h, track.MaxSpeedText, Black},
        {"mean speed computed", 0, 0, 0, 9 * h, track.MeanComputedText, Black},
        {"mean speed measured", 0, 0, 0, 10 * h, track.MeanMeasuredText, Black},
        {"geocentric legend", 0, 0, 120, Y - 4 * h, " geozentrisch", Black},
        {"topocentric legend", 0, 0, 120, Y - 3 * h,
         "topozentrisch (               Mond unter Horizont)", Black},
        {"hour legend", 0, 0, 90, Y - 2 * h, "(volle Stunden), Sonne ", Black},
        {"above", 0, 0, 90 + 23 * w, Y - 2 * h, "\u00FCber ", TextInk(LightGray)},
        {"or", 0, 0, 90 + 28 * w, Y - 2 * h, "bzw. ", Black},
        {"below", 0, 0, 90 + 33 * w, Y - 2 * h, "unter ", Red},
        {"the horizon", 0, 0, 90 + 39 * w, Y - 2 * h, "dem Horizont ", Black},
        // Axis titles: below the labels at the right end of the hour axis (RaLow),
        // left of the labels (format 2.2: 2 + 2 + 2 cells) at the top of the degree axis.
        {"hour axis title", 2, 2, ChartX(raLow), ChartY(decLow) + 2 * tick + 2 * h, "alpha in h",
         Black},
        // The degree axis stands at the chart's right edge: its labels right of
        // it, its title above them, out of the track's reach.
        {"degree axis title", 2, 0, ChartX(raLow) + 2 * tick + 6 * w, ChartY(decHigh) - (h + 1) / 2 - 1,
         "delta in Grad", Black},
        // The default observation spans 7.5 h to 8.6 h and 14 to 18 degrees: ticks
        // every 0.11 h and 0.4 degrees from the origin, every second one labelled.
        {"hour label", 1, 2, ChartX(7.72L), ChartY(14) + tick + h, "  7.72", Black},
        {"degree label", 0, 1, ChartX(7.5L) + 2 * tick, ChartY(14.8L), " 14.80", Black},
    };
    for (const PlacedText& t : texts) ExpectPlaced(chart.list, t);
}

TEST_F(ChartTest, MoonChartLinesAreThreeWideButTheMeasuredLine) {
    RenderMoonMotionChart();
    const int32_t Y = SurfaceMaxY(TestSurface);
    const int32_t h = CellHeight;
    const ChartBounds bounds = MoonChartBounds(track);
    const long double raLow = bounds.RaLow, raHigh = bounds.RaHigh;
    const long double decLow = bounds.DecLow, decHigh = bounds.DecHigh;
    const long double step = (raHigh - raLow) * 0.1L;
    const int32_t xm = (MoonX(Measured1) + MoonX(Measured2)) / 2;
    const int32_t ym = (MoonY(Measured1) + MoonY(Measured2)) / 2;
    struct Case { const char* what; int32_t x, y; Rgb colour; int thickness; };
    const Case cases[] = {
        // Between two ticks of the hour axis, and halfway up the degree axis.
        {"hour axis", ChartX(raLow + 5.5L * step), ChartY(decLow), Black, 3},
        {"degree axis", ChartX(raLow), ChartY(decLow + 0.55L * (decHigh - decLow)), Black, 3},
        {"geocentric legend line", 75, Y - 4 * h - h / 2, Blue, 3},
        {"topocentric legend line", 75, Y - 3 * h - h / 2, Red, 3},
        {"line between the first two measured positions", xm, ym, LightRed, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(LineThickness(c.x, c.y, c.colour), c.thickness);
    }
    // Segments of the geocentric path: three wide nearly everywhere.
    int thick = 0;
    for (int j = 1; j <= 4 * SpanHours; ++j) {
        const int32_t x = (ChartX(TrackRa[1][j - 1]) + ChartX(TrackRa[1][j])) / 2;
        const int32_t y = (ChartY(TrackDec[1][j - 1]) + ChartY(TrackDec[1][j])) / 2;
        if (LineThickness(x, y, Blue) >= 3) ++thick;
    }
    EXPECT_GE(thick, 4 * SpanHours * 9 / 10);

    // The measured discs are outlined with the wide pen: as wide as a disc of
    // radius 4 drawn with a three-pixel pen, wider than one with a one-pixel pen.
    int measured[3];
    for (int i = 0; i < 3; ++i) {
        const TPolar& m = i == 0 ? Measured1 : i == 1 ? Measured2 : Measured3;
        measured[i] = LineThickness(MoonX(m), MoonY(m), LightRed);
    }
    int reference[2];
    for (int width : {1, 3}) {
        DrawingList disc;
        disc.items = {ClearItem{White},
                      MarkerItem{MarkerShape::Disc, {100, 100}, 4, LightRed, LightRed, width}};
        RenderOnSurface(TestSurface, disc);
        reference[width / 2] = LineThickness(100, 100, LightRed);
    }
    ASSERT_LT(reference[0], reference[1]);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i + 1);
        EXPECT_EQ(measured[i], reference[1]);
    }
}

TEST_F(ChartTest, MoonChartIsTheSameEveryTimeItIsDrawn) {
    RenderMoonMotionChart();
    const QImage first = SurfaceImage(TestSurface).copy();
    RenderParallaxEffectChart();
    RenderMoonMotionChart();
    EXPECT_TRUE(SurfaceImage(TestSurface) == first);
}

TEST_F(ChartTest, MoonChartTitleQuotesTheTextsOfTheDialogue) {
    // The title is built from the texts, not the numbers: a different text
    // gives a different title row and leaves the rest alone.
    RenderMoonMotionChart();
    const QImage first = SurfaceImage(TestSurface).copy();
    Study edited = study;
    edited.Obs.LatText = "48.930";
    RenderMoonChart(edited);
    const QImage second = SurfaceImage(TestSurface).copy();
    const int32_t h = CellHeight;
    EXPECT_FALSE(first.copy(0, h, Width, h) == second.copy(0, h, Width, h));
    EXPECT_TRUE(first.copy(0, 2 * h + 1, Width, Height - 2 * h - 1) ==
                second.copy(0, 2 * h + 1, Width, Height - 2 * h - 1));
}

TEST_F(ChartTest, MoonChartTitleNamesTheJ2000Frame) {
    Observation obs = study.Obs;
    obs.Frame = Equinox::J2000;
    const Result<Study> j2000 = StudyObservation(obs);
    ASSERT_TRUE(j2000.ok) << j2000.message;
    const Rendered j2000Chart = RenderMoonChart(j2000.value);
    const std::string deg = "\u00B0";
    const PlacedText title{"title", 0, 0, CellWidth, 2 * CellHeight,
                           "Mondbewegung ab 26.12.2015,  21.172, Uhr, in 25 Stunden, geogr. "
                           "Breite: 48.93" + deg + ", geogr. L\u00E4nge: 8.95" + deg +
                               ", \u00C4quinoktium J2000",
                           Black};
    ExpectPlaced(j2000Chart.list, title);
}

TEST(MoonChartSizeTest, FitsSurfacesOfCommonSizes) {
    struct Size { int32_t w, h; };
    for (const Size s : {Size{800, 600}, Size{1920, 1080}}) {
        SCOPED_TRACE(std::to_string(s.w) + "x" + std::to_string(s.h));
        apptest::FreshSurface(s.w, s.h);
        const Study& study = apptest::DefaultStudy();
        const ChartMapping m = RenderMoonChart(study).map;
        EXPECT_EQ(m.left, 50);
        EXPECT_EQ(m.right, s.w - 1 - 120);
        // Below the ten rows of texts above it, with a row between.
        EXPECT_EQ(m.top, 11 * Frame().cell.height);
        EXPECT_EQ(m.bottom, s.h - 1 - 170);
        EXPECT_GT(CountColour(Blue), 300);
        EXPECT_GT(CountColour(LightRed), 100);
        for (const TPolar* p :
             {&study.Parallax.Measured1, &study.Parallax.Measured2, &study.Parallax.Measured3}) {
            const int32_t x = m.X(p->Lon / RadPerDeg / 15), y = m.Y(p->Lat / RadPerDeg);
            EXPECT_TRUE(x > m.left && x < m.right && y > m.top && y < m.bottom);
        }
    }
}

// ---------------------------------------------------------------------------
// Parallax-effect chart

TEST_F(ChartTest, EffectChartShowsTheThreeCurvesAndTheMeasuredDiscs) {
    RenderMoonMotionChart();
    RenderParallaxEffectChart();

    EXPECT_GT(CountColour(White), Width * Height * 9 / 10);
    struct Row { const char* what; Rgb colour; int atLeast; };
    const Row rows[] = {
        {"true effect, three pixels wide", LightRed, 1500},
        {"angle interpolation", LightBlue, 500},
        {"coordinate interpolation", LightGreen, 500},
        {"measured value, angle interpolation", LightMagenta, 50},
        {"measured value, coordinate interpolation", Magenta, 50},
        {"axes and labels", Black, 1000},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        EXPECT_GE(CountColour(r.colour), r.atLeast);
    }
    EXPECT_EQ(CountColour(Blue), 0) << "no geocentric path";
    EXPECT_EQ(CountColour(Red), 0) << "no topocentric path";
}

TEST_F(ChartTest, EffectChartUsesFixedBoundsAndStartsTheCurvesAtTheOrigin) {
    RenderMoonMotionChart();
    RenderParallaxEffectChart();
    // Left of the chart the label column (2 ticks, 5 cells), above it the
    // legend's ten rows and the axis title (12 rows), below it the labels
    // and the title (2 ticks, 3 rows).
    const int32_t tick = 10, h = CellHeight, w = CellWidth;
    const ChartMapping& m = chart.map;
    EXPECT_EQ(m.left, 2 * tick + 5 * w);
    EXPECT_EQ(m.right, Width - 1 - 50);
    EXPECT_EQ(m.top, 12 * h);
    EXPECT_EQ(m.bottom, Height - 1 - (2 * tick + 3 * h));
    EXPECT_EQ(m.xMin, -1.5L);
    EXPECT_EQ(m.xMax, 1.5L);
    EXPECT_EQ(m.yMin, -0.5L);
    EXPECT_EQ(m.yMax, 0.5L);
    // Entry 0 of every table is the origin; the last curve drawn ends up on top there.
    EXPECT_TRUE(PixelIs(ChartX(0), ChartY(0), LightGreen));
    // The true effect is three pixels wide along its whole length: a point
    // halfway through the 25 hours.
    const int32_t x = ChartX(study.Effects.TrueEffectRa[25] / RadPerDeg),
                  y = ChartY(study.Effects.TrueEffectDec[25] / RadPerDeg);
    EXPECT_TRUE(PixelIs(x, y, LightRed) || PixelIs(x, y, LightBlue) ||
                PixelIs(x, y, LightGreen));
}

TEST_F(ChartTest, EffectChartDiscsStandAtTheEffectsOfTheInstantOfInterest) {
    RenderMoonMotionChart();
    RenderParallaxEffectChart();
    // Computed here anew from the results, not read from the study's tables.
    const MeasuredEffect me = MeasuredEffects(par, par.JdInterest);
    const long double mAngleRa = me.AngleRa, mAngleDec = me.AngleDec;
    const long double mLinearRa = me.LinearRa, mLinearDec = me.LinearDec;
    const ParallaxEffect pe = ParallaxEffects(par, par.JdInterest);
    const long double tRa = pe.TrueRa, tDec = pe.TrueDec, aRa = pe.AngleRa, aDec = pe.AngleDec;
    const long double lRa = pe.LinearRa, lDec = pe.LinearDec;
    struct Disc { const char* what; long double ra, dec; Rgb colour; };
    const Disc discs[] = {
        {"measured, angle interpolation", mAngleRa, mAngleDec, LightMagenta},
        {"measured, coordinate interpolation", mLinearRa, mLinearDec, Magenta},
        {"true effect", tRa, tDec, LightRed},
        {"angle interpolation", aRa, aDec, LightBlue},
        {"coordinate interpolation", lRa, lDec, LightGreen},
    };
    for (const Disc& d : discs) {
        SCOPED_TRACE(d.what);
        const int32_t x = ChartX(d.ra / RadPerDeg), y = ChartY(d.dec / RadPerDeg);
        EXPECT_GE(MarkerAt(chart.list, MarkerShape::Disc, 5, {x, y}, d.colour), 0) << "a disc of radius 5";
        // With the default observation the five discs lie apart from each other.
        EXPECT_TRUE(PixelIs(x, y, d.colour));
        EXPECT_TRUE(PixelIs(x - 4, y, d.colour));
        EXPECT_TRUE(PixelIs(x, y + 4, d.colour));
    }
}

TEST_F(ChartTest, EffectChartTextsStandInTheColoursOfTheirCurves) {
    RenderMoonMotionChart();
    RenderParallaxEffectChart();
    const int32_t h = CellHeight;
    // A curve too light for a text (light red, light green) gives its text
    // a darker ink of its hue, at 4.5:1 on white.
    struct Row { int cells; Rgb colour; };
    const Row rows[] = {{2, TextInk(LightRed)}, {4, LightBlue}, {6, TextInk(LightGreen)},
                        {8, LightMagenta}, {10, Magenta}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.cells);
        EXPECT_GT(CountTinted(r.colour, QRect(0, (r.cells - 1) * h, 600, h)), 50);
    }
}

TEST_F(ChartTest, EffectChartTextsAreExactlyTheseAtTheirPlaces) {
    RenderMoonMotionChart();
    RenderParallaxEffectChart();
    const int32_t h = CellHeight;
    const int32_t w = CellWidth;
    const int32_t tick = 10;
    const int32_t ChartLeft = chart.map.left, ChartTop = chart.map.top, ChartBottom = chart.map.bottom;
    const PlacedText texts[] = {
        {"true effect", 0, 0, 0, 2 * h, " tats\u00E4chlicher parallaktischer Effekt",
         TextInk(LightRed)},
        {"angle interpolation", 0, 0, 0, 4 * h,
         " durch Winkel-Interpolation gewonnener parallaktischer Effekt", LightBlue},
        {"coordinate interpolation", 0, 0, 0, 6 * h,
         " durch lineare Koordinaten-Interpolation gewonnener parallaktischer Effekt",
         TextInk(LightGreen)},
        {"measured, angle interpolation", 0, 0, 0, 8 * h,
         " durch lineare Winkel-Interpolation gewonnener Messwert f\u00FCr den 27. 12. 2015",
         LightMagenta},
        {"measured, coordinate interpolation", 0, 0, 0, 10 * h,
         " durch lineare Koordinaten-Interpolation gewonnener Messwert f\u00FCr den 27. 12. 2015",
         Magenta},
        // Axes through the origin, their labels along the chart's lower and
        // left edges, out of the curves' reach; labels of format 1.1 are
        // 1 + 1 + 2 cells wide.
        {"right-ascension axis title", 2, 2, ChartX(1.5L), ChartBottom + 2 * tick + h,
         "dRekt in Grad", Black},
        {"declination axis title", 0, 0, std::max(0, ChartLeft - 2 * tick - 4 * w),
         ChartTop - (h + 1) / 2 - 1, "dDekl in Grad", Black},
        {"right-ascension label", 1, 2, ChartX(0.2L), ChartBottom + tick + tick / 2, " 0.2", Black},
        {"declination label", 2, 1, ChartLeft - 2 * tick, ChartY(-0.2L), "-0.2", Black},
    };
    for (const PlacedText& t : texts) ExpectPlaced(chart.list, t);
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
    const DrawingList chart = ParallaxEffectChart(moved.value, ChartLook{}, Frame());
    const int32_t h = Frame().cell.height;
    struct Legend { const char* what; int32_t y; const char* text; Rgb colour; };
    const Legend legends[] = {
        {"angle interpolation", 8 * h,
         " durch lineare Winkel-Interpolation gewonnener Messwert f\u00FCr den ", LightMagenta},
        {"coordinate interpolation", 10 * h,
         " durch lineare Koordinaten-Interpolation gewonnener Messwert f\u00FCr den ", Magenta},
    };
    for (const Legend& l : legends) {
        SCOPED_TRACE(l.what);
        ExpectPlaced(chart, {l.what, 0, 0, 0, l.y, l.text + std::string("9. 1. 2030"), l.colour});
        EXPECT_TRUE(TextsReading(chart, l.text + std::string("27. 12. 2015")).empty())
            << "the date of the exercise sheet is gone";
    }
}

TEST_F(ChartTest, EffectChartDrawsOnlyTheTrueEffectThreeWide) {
    RenderMoonMotionChart();
    RenderParallaxEffectChart();
    struct Case { const char* what; int32_t x, y; Rgb colour; int thickness; };
    const Case cases[] = {
        {"right-ascension axis", ChartX(-1.45L), ChartY(0), Black, 1},
        {"declination axis", ChartX(0), ChartY(-0.45L), Black, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(LineThickness(c.x, c.y, c.colour), c.thickness);
    }
    // Halfway along each segment; the curves cross, so the most common
    // thickness of each tells.
    struct Curve { const char* what; const long double* ra; const long double* dec; Rgb colour; int thickness; };
    const Curve curves[] = {
        {"true effect", study.Effects.TrueEffectRa, study.Effects.TrueEffectDec, LightRed, 3},
        {"angle interpolation", study.Effects.AngleEffectRa, study.Effects.AngleEffectDec,
         LightBlue, 1},
        {"coordinate interpolation", study.Effects.LinearEffectRa, study.Effects.LinearEffectDec,
         LightGreen, 1},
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
    RenderMoonMotionChart();
    RenderParallaxEffectChart();
    const QImage first = SurfaceImage(TestSurface).copy();
    RenderMoonMotionChart();
    RenderParallaxEffectChart();
    EXPECT_TRUE(SurfaceImage(TestSurface) == first);
}

}  // namespace

namespace {

// The headings stand above the chart on every screen, at the window's text
// size (12 points) and the list font's own: the declination title above the
// chart's left edge, the headings at the left in their curves' colours.
TEST(EffectChartSizeTest, HeadingsAndAxisTitlesStandInPlaceOnCommonScreens) {
    struct Size { int32_t w, h; };
    const Size sizes[] = {{800, 600}, {1024, 768}, {1280, 800}, {1280, 1024}, {1920, 1080}};
    const Study& study = apptest::DefaultStudy();
    for (const Size s : sizes)
        for (const int32_t points : {ListFontPoints, 12}) {
            SCOPED_TRACE(std::to_string(s.w) + "x" + std::to_string(s.h) + ", " + std::to_string(points) +
                         " pt");
            const ChartFrame frame{s.w, s.h, ListFontCell(TestSurface.Fonts, points)};
            const DrawingList chart = ParallaxEffectChart(study, ChartLook{}, frame);
            const ChartMapping m = EffectChartMapping(frame);
            const int32_t h = frame.cell.height, w = frame.cell.width;
            const int32_t tick = s.w >= 801 ? 10 : 5;
            ExpectPlaced(chart, {"above the chart's left edge", 0, 0, std::max(0, m.left - 2 * tick - 4 * w),
                                 m.top - (h + 1) / 2 - 1, "dDekl in Grad", Black});
            const char* const headings[] = {
                " tats\u00E4chlicher parallaktischer Effekt",
                " durch Winkel-Interpolation gewonnener parallaktischer Effekt",
                " durch lineare Koordinaten-Interpolation gewonnener parallaktischer Effekt",
                " durch lineare Winkel-Interpolation gewonnener Messwert f\u00FCr den 27. 12. 2015",
                " durch lineare Koordinaten-Interpolation gewonnener Messwert f\u00FCr den 27. 12. 2015"};
            // Each heading in its curve's colour, as a text in that hue's
            // darker ink where the colour itself reads below 4.5:1 on white.
            const Rgb colours[] = {LightRed, LightBlue, LightGreen, LightMagenta, Magenta};
            for (int i = 0; i < 5; ++i)
                ExpectPlaced(chart, {"heading", 0, 0, 0, (2 * i + 2) * h, headings[i], TextInk(colours[i])});
        }
}

}  // namespace
