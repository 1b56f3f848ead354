// SPDX-License-Identifier: GPL-3.0-or-later
// Chart mapping and axes, checked on the pixels of the surface.

#include <QColor>
#include <QImage>
#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include <gtest/gtest.h>

#include "framework/Charts.h"
#include "framework/Surface.h"

namespace {

constexpr int32_t NoPixel = 2147483647;

TEST(ChartMapping, WorldToPixels) {
    SetChartPixels(50, 950, 100, 600);
    SetChartWorld(0, 10, 0, 5);
    EXPECT_EQ(ChartScaleX, 90.0L);
    EXPECT_EQ(ChartScaleY, 100.0L);
    struct Case { const char* name; long double v; bool isX; int32_t px; };
    const Case cases[] = {
        {"x min", 0, true, 50},       {"x max", 10, true, 950},     {"y max", 5, false, 100},
        {"y min", 0, false, 600},     {"y middle", 2.5L, false, 350},
        {"x left of range", -1, true, -40},
        {"y below range", -1, false, 700},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.isX ? ChartX(c.v) : ChartY(c.v), c.px);
    }
}

TEST(ChartMapping, RoundsHalvesToEvenAndCapsAtTheLargestPixel) {
    // One pixel per world unit from 0: ChartX(x) is x rounded.
    SetChartPixels(0, 1, 0, 1);
    SetChartWorld(0, 1, 0, 1);
    const long double inf = std::numeric_limits<long double>::infinity();
    const long double nan = std::numeric_limits<long double>::quiet_NaN();
    struct Case { const char* name; long double x; int32_t px; };
    const Case cases[] = {
        {"2.5 to even", 2.5L, 2},
        {"3.5 to even", 3.5L, 4},
        {"-2.5 to even", -2.5L, -2},
        {"2.5000001 up", 2.5000001L, 3},
        {"just inside the top", 2147483646.5L, 2147483646},
        {"just inside the bottom", -2147483646.6L, -2147483647},
        {"the largest value itself", 2147483647.0L, NoPixel},
        {"large positive", 1e12L, NoPixel},
        {"large negative", -1e12L, NoPixel},
        {"negative limit", -2147483647.0L, NoPixel},
        {"infinity", inf, NoPixel},
        {"minus infinity", -inf, NoPixel},
        {"NaN has no pixel either", nan, NoPixel},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ChartX(c.x), c.px);
    }
    // y grows downwards: ChartY(y) = 1 - y rounded.
    EXPECT_EQ(ChartY(-1e12L), NoPixel);
    EXPECT_EQ(ChartY(1e12L), NoPixel);
    EXPECT_EQ(ChartY(-0.5L), 2);  // 1.5 rounds to 2
    EXPECT_EQ(ChartY(-1.5L), 2);  // 2.5 rounds to 2
}

TEST(ChartMapping, DegenerateWorldRanges) {
    SetChartPixels(50, 950, 100, 600);
    SetChartWorld(3, 3, 2, 2);
    EXPECT_EQ(ChartScaleX, 0.0L);
    EXPECT_EQ(ChartScaleY, 0.0L);
    EXPECT_EQ(ChartX(3), 50);
    EXPECT_EQ(ChartX(1000), 50);
    EXPECT_EQ(ChartY(-7), 100);
    // A NaN bound gives no pixel at all rather than an undefined conversion.
    const long double nan = std::numeric_limits<long double>::quiet_NaN();
    SetChartWorld(nan, 10, 0, nan);
    EXPECT_EQ(ChartX(5), NoPixel);
    EXPECT_EQ(ChartY(5), NoPixel);
    // A later sound world mapping works again.
    SetChartWorld(0, 10, 0, 5);
    EXPECT_EQ(ChartX(10), 950);
    EXPECT_EQ(ChartY(0), 600);
}

TEST(PenPath, LineFromThePenAndMove) {
    CreateSurface(200, 100);
    InitPalette();
    PenMove(10, 20);
    EXPECT_EQ(PenX, 10);
    EXPECT_EQ(PenY, 20);
    PenLine(60, 20, ColRed);
    EXPECT_EQ(PenX, 60);
    EXPECT_EQ(PenY, 20);
    PenLine(60, 70, ColBlue);
    const QImage& img = SurfaceImage();
    const QRgb red = DisplayColour(ColourTable[ColRed]).rgb();
    const QRgb blue = DisplayColour(ColourTable[ColBlue]).rgb();
    EXPECT_EQ(img.pixel(10, 20), red);
    EXPECT_EQ(img.pixel(59, 20), red);
    EXPECT_EQ(img.pixel(60, 21), blue);
    EXPECT_EQ(img.pixel(60, 69), blue);
    EXPECT_EQ(img.pixel(9, 20), QColor(Qt::white).rgb());
}

// A surface with the palette set and a fixed mapping: x and y both run over
// -1.5..1.5, that is 800 / 3 and 500 / 3 pixels per unit.
class AxisTest : public ::testing::Test {
protected:
    void Start(int width = 1000, int height = 700) {
        CreateSurface(width, height);
        InitPalette();
        ClearScreen();
        SetFont("Courier", 10, 0);
        SetTextBackground(-1);
        SetTextAnchor(0, 0);
        SetChartPixels(100, 900, 100, 600);
        SetChartWorld(-1.5L, 1.5L, -1.5L, 1.5L);
        axis = DisplayColour(ColourTable[ColRed]).rgb();
    }
    QRgb Pixel(int x, int y) const { return SurfaceImage().pixel(x, y); }
    bool Ink(int x, int y) const { return Pixel(x, y) != QColor(Qt::white).rgb(); }
    /// Non-white pixels in the rectangle, edges included.
    bool InkIn(int x1, int y1, int x2, int y2) const {
        for (int y = std::max(0, y1); y <= std::min(SurfaceMaxY(), y2); ++y)
            for (int x = std::max(0, x1); x <= std::min(SurfaceMaxX(), x2); ++x)
                if (Ink(x, y)) return true;
        return false;
    }
    /// Columns of the row that hold the axis colour.
    std::vector<int> AxisColumns(int row) const {
        std::vector<int> cols;
        for (int x = 0; x <= SurfaceMaxX(); ++x)
            if (Pixel(x, row) == axis) cols.push_back(x);
        return cols;
    }
    std::vector<int> AxisRows(int column) const {
        std::vector<int> rows;
        for (int y = 0; y <= SurfaceMaxY(); ++y)
            if (Pixel(column, y) == axis) rows.push_back(y);
        return rows;
    }
    /// Bounding box of all ink in the rectangle; empty when there is none.
    QRect InkBox(int x1, int y1, int x2, int y2) const {
        QRect box;
        for (int y = std::max(0, y1); y <= std::min(SurfaceMaxY(), y2); ++y)
            for (int x = std::max(0, x1); x <= std::min(SurfaceMaxX(), x2); ++x)
                if (Ink(x, y)) box |= QRect(x, y, 1, 1);
        return box;
    }
    static std::vector<int> Columns(const std::vector<long double>& ts) {
        std::vector<int> v;
        for (auto t : ts) v.push_back(ChartX(t));
        return v;
    }
    static std::vector<int> Rows(const std::vector<long double>& ts) {
        std::vector<int> v;
        for (auto t : ts) v.push_back(ChartY(t));
        std::sort(v.begin(), v.end());
        return v;
    }
    QRgb axis = 0;
};

TEST_F(AxisTest, HorizontalTicksLabelsAndTitle) {
    struct Case { const char* name; long double from, to; };
    const Case cases[] = {{"left to right", -1.5L, 1.5L}, {"right to left", 1.5L, -1.5L}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Start();
        ChartAxisX("Stunden", ColRed, ColBlue, 0, 0, c.from, c.to, 0.5L, 1.1L);
        const int axisY = ChartY(0);
        const int tick = 10;  // SurfaceMaxX() is 999
        // The axis line runs from From to To on its row (end point excluded).
        EXPECT_EQ(Pixel(ChartX(c.from), axisY), axis);
        EXPECT_EQ(Pixel((ChartX(c.from) + ChartX(c.to)) / 2, axisY), axis);
        EXPECT_NE(Pixel(ChartX(c.to), axisY), axis);
        // Ticks hang from the axis: not at ±1.5, at the five inner grid values.
        EXPECT_EQ(AxisColumns(axisY + 1), Columns({-1, -0.5L, 0, 0.5L, 1}));
        EXPECT_EQ(AxisColumns(axisY + tick - 1), Columns({-1, -0.5L, 0, 0.5L, 1}));
        EXPECT_TRUE(AxisColumns(axisY + tick).empty()) << "ticks are 10 pixels long";
        // Labels: one cell below the tick end, centred on ticks -1 and 1 only.
        const int labelTop = axisY + tick + TextCellHeight;
        const int titleTop = axisY + 2 * tick + 2 * TextCellHeight;
        for (long double t : {-1.0L, -0.5L, 0.0L, 0.5L, 1.0L}) {
            SCOPED_TRACE(static_cast<double>(t));
            const bool labelled = t == -1.0L || t == 1.0L;
            const QRect box = InkBox(ChartX(t) - 60, axisY + tick, ChartX(t) + 60, titleTop - 1);
            EXPECT_EQ(!box.isEmpty(), labelled);
            if (labelled) {
                EXPECT_GE(box.top(), labelTop);
                // The label text is centred on the tick, its padding blanks included.
                const QRect want(ChartX(t) - TextWidth(FormatReal(t, 1.1L)) / 2, labelTop,
                                 TextWidth(FormatReal(t, 1.1L)), TextHeight(FormatReal(t, 1.1L)));
                EXPECT_TRUE(want.adjusted(-1, -1, 1, 1).contains(box));
            }
        }
        // The title ends at the axis end, hanging below the labels.
        const QRect title = InkBox(0, titleTop, SurfaceMaxX(), SurfaceMaxY());
        ASSERT_FALSE(title.isEmpty());
        EXPECT_GE(title.top(), titleTop);
        EXPECT_LE(title.right(), ChartX(c.to));
        EXPECT_GE(title.right(), ChartX(c.to) - 3);
        EXPECT_GE(title.left(), ChartX(c.to) - TextWidth("Stunden") - 1);
    }
}

TEST_F(AxisTest, VerticalTicksLabelsAndTitle) {
    struct Case { const char* name; long double from, to; };
    const Case cases[] = {{"upwards", -1.5L, 1.5L}, {"downwards", 1.5L, -1.5L}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Start();
        ChartAxisY("Grad", ColRed, ColBlue, 0, 0, c.from, c.to, 0.5L, 1.1L);
        const int axisX = ChartX(0);
        const int tick = 10;
        EXPECT_EQ(AxisRows(axisX - 1), Rows({-1, -0.5L, 0, 0.5L, 1}));
        EXPECT_EQ(AxisRows(axisX - tick), Rows({-1, -0.5L, 0, 0.5L, 1}));
        EXPECT_TRUE(AxisRows(axisX - tick - 1).empty());
        // Labels right-aligned one tick length left of the tick, centred on it.
        for (long double t : {-1.0L, -0.5L, 0.0L, 0.5L, 1.0L}) {
            SCOPED_TRACE(static_cast<double>(t));
            const bool labelled = t == -1.0L || t == 1.0L;
            const QRect box = InkBox(axisX - 2 * tick - 80, ChartY(t) - 25, axisX - tick - 1,
                                     ChartY(t) + 25);
            EXPECT_EQ(!box.isEmpty(), labelled);
            if (labelled) {
                const std::string label = FormatReal(t, 1.1L);
                EXPECT_LE(box.right(), axisX - 2 * tick);
                EXPECT_GE(box.left(), axisX - 2 * tick - TextWidth(label) - 1);
                EXPECT_NEAR((box.top() + box.bottom()) / 2.0, ChartY(t), TextHeight(label) / 2.0);
            }
        }
        // Title: right edge left of a label column of w + d + 2 = 4 cells,
        // top at the row of the axis end.
        const int titleRight = axisX - tick - 4 * TextCellWidth;
        const QRect title = InkBox(0, ChartY(c.to), titleRight, ChartY(c.to) + TextCellHeight);
        ASSERT_FALSE(title.isEmpty());
        EXPECT_LE(title.right(), titleRight);
        EXPECT_GE(title.right(), titleRight - 3);
        EXPECT_GE(title.top(), ChartY(c.to));
        EXPECT_LE(title.top(), ChartY(c.to) + TextCellHeight);
    }
}

TEST_F(AxisTest, OriginBelowFromStartsTheTicksAtTheOrigin) {
    Start();
    // dir +1, origin 0 below From 1: ticks 0, 0.5, ..., 2.5, labels at n = 2 and 4.
    SetChartWorld(-1.0L, 3.0L, -1.5L, 1.5L);
    ChartAxisX("", ColRed, ColBlue, 0, 0, 1.0L, 3.0L, 0.5L, 1.1L);
    const int axisY = ChartY(0);
    EXPECT_EQ(AxisColumns(axisY + 1), Columns({0, 0.5L, 1, 1.5L, 2, 2.5L}));
    const int labelTop = axisY + 10 + TextCellHeight;
    for (long double t : {0.0L, 0.5L, 1.0L, 1.5L, 2.0L, 2.5L}) {
        SCOPED_TRACE(static_cast<double>(t));
        const bool labelled = t == 1.0L || t == 2.0L;
        EXPECT_EQ(InkIn(ChartX(t) - 30, labelTop, ChartX(t) + 30, labelTop + TextCellHeight),
                  labelled);
    }
    // The axis line itself starts at From.
    EXPECT_NE(Pixel(ChartX(1.0L) - 1, axisY), axis);
    EXPECT_EQ(Pixel(ChartX(1.0L), axisY), axis);
}

TEST_F(AxisTest, LabelCodeZeroDrawsNoLabels) {
    Start();
    ChartAxisX("", ColRed, ColBlue, 0, 0, -1.5L, 1.5L, 0.5L, 0);
    ChartAxisY("", ColRed, ColBlue, 0, 0, -1.5L, 1.5L, 0.5L, 0);
    const int axisY = ChartY(0), axisX = ChartX(0);
    EXPECT_EQ(AxisColumns(axisY + 1).size(), 5u);
    EXPECT_EQ(AxisRows(axisX - 1).size(), 5u);
    // Nothing but axis colour anywhere.
    for (int y = 0; y <= SurfaceMaxY(); ++y)
        for (int x = 0; x <= SurfaceMaxX(); ++x)
            if (Ink(x, y) && Pixel(x, y) != axis) FAIL() << "ink at " << x << ", " << y;
}

TEST_F(AxisTest, TickLengthFollowsTheSurfaceWidth) {
    struct Case { const char* name; int width; int tick; };
    const Case cases[] = {{"SurfaceMaxX 799", 800, 5}, {"SurfaceMaxX 800", 801, 10}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Start(c.width, 700);
        ASSERT_EQ(SurfaceMaxX(), c.width - 1);
        ChartAxisX("", ColRed, ColBlue, 0, 0, -1.5L, 1.5L, 0.5L, 0);
        ChartAxisY("", ColRed, ColBlue, 0, 0, -1.5L, 1.5L, 0.5L, 0);
        const int axisY = ChartY(0), axisX = ChartX(0);
        const int xTick = ChartX(1);
        // Rows of the tick column below the axis: axisY .. axisY + tick - 1.
        std::vector<int> want;
        for (int y = axisY; y < axisY + c.tick; ++y) want.push_back(y);
        EXPECT_EQ(AxisRows(xTick), want);
        const int yTick = ChartY(1);
        std::vector<int> wantCols;
        for (int x = axisX - c.tick; x <= axisX; ++x) wantCols.push_back(x);
        std::vector<int> cols = AxisColumns(yTick);
        EXPECT_EQ(cols, wantCols) << "tick left of the axis, axis column included";
    }
}

TEST_F(AxisTest, AnchoringIsRestored) {
    struct Anchor { uint8_t h, v; };
    const Anchor anchors[] = {{0, 0}, {2, 1}, {1, 2}};
    for (const auto& a : anchors) {
        SCOPED_TRACE(testing::Message() << int(a.h) << "/" << int(a.v));
        Start();
        SetTextAnchor(a.h, a.v);
        ChartAxisX("Titel", ColRed, ColBlue, 0, 0, -1.5L, 1.5L, 0.5L, 1.1L);
        EXPECT_EQ(TextAnchorH, a.h);
        EXPECT_EQ(TextAnchorV, a.v);
        ChartAxisY("Titel", ColRed, ColBlue, 0, 0, -1.5L, 1.5L, 0.5L, 1.1L);
        EXPECT_EQ(TextAnchorH, a.h);
        EXPECT_EQ(TextAnchorV, a.v);
        ChartAxisX("Titel", ColRed, ColBlue, 0, 0, 1, 1, 0.5L, 1.1L);  // degenerate too
        EXPECT_EQ(TextAnchorH, a.h);
        EXPECT_EQ(TextAnchorV, a.v);
    }
}

// An axis without a usable tick walk still gets its line and its title: a
// step that is not positive is taken as no ticks (the walk would never end);
// NaN ends or an axis of no length end the walk by themselves, without ticks
// here since the origin is not beyond the ends.
TEST_F(AxisTest, DegenerateAxesDrawLineAndTitleWithoutTicks) {
    const long double nan = std::numeric_limits<long double>::quiet_NaN();
    const long double inf = std::numeric_limits<long double>::infinity();
    struct Case { const char* name; long double from, to, step; bool titles; };
    const Case cases[] = {
        {"step 0", -1.5L, 1.5L, 0, true},
        {"negative step", -1.5L, 1.5L, -0.5L, true},
        {"NaN step", -1.5L, 1.5L, nan, true},
        {"NaN From", nan, 1.5L, 0.5L, true},
        {"NaN To: the titles stand at the overflow pixel", -1.5L, nan, 0.5L, false},
        {"From equals To", 1.0L, 1.0L, 0.5L, true},
    };
    // Text ink: anything on the surface but white and the axis colour.
    auto labelBox = [&](int x1, int y1, int x2, int y2) {
        QRect box;
        for (int y = std::max(0, y1); y <= std::min(SurfaceMaxY(), y2); ++y)
            for (int x = std::max(0, x1); x <= std::min(SurfaceMaxX(), x2); ++x)
                if (Ink(x, y) && Pixel(x, y) != axis) box |= QRect(x, y, 1, 1);
        return box;
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Start();
        ChartAxisX("Titel", ColRed, ColBlue, 0, 0, c.from, c.to, c.step, 1.1L);
        ChartAxisY("Titel", ColRed, ColBlue, 0, 0, c.from, c.to, c.step, 1.1L);
        const int axisY = ChartY(0), axisX = ChartX(0), tick = 10;
        for (int col : AxisColumns(axisY + 1)) EXPECT_EQ(col, axisX) << "no tick below the axis";
        for (int row : AxisRows(axisX - 1)) EXPECT_EQ(row, axisY) << "no tick left of the axis";
        // Below the horizontal axis only its title; above it only the other title.
        const QRect below = labelBox(0, axisY + 1, SurfaceMaxX(), SurfaceMaxY());
        const QRect above = labelBox(0, 0, SurfaceMaxX(), axisY - 1);
        EXPECT_EQ(!below.isEmpty(), c.titles);
        EXPECT_EQ(!above.isEmpty(), c.titles);
        if (!c.titles) continue;
        const int titleTop = axisY + 2 * tick + 2 * TextCellHeight;
        EXPECT_TRUE(QRect(QPoint(ChartX(c.to) - TextWidth("Titel") - 1, titleTop),
                          QPoint(ChartX(c.to), titleTop + TextCellHeight))
                        .contains(below));
        const int titleRight = axisX - tick - 4 * TextCellWidth;
        EXPECT_TRUE(QRect(QPoint(titleRight - TextWidth("Titel") - 1, ChartY(c.to)),
                          QPoint(titleRight, ChartY(c.to) + TextCellHeight))
                        .contains(above));
    }
    // Grids far too fine or too long to draw: the call returns, ticks are capped.
    struct Slow { const char* name; long double origin, from, to, step; };
    const Slow slow[] = {
        {"tiny step from the origin at From", -1.5L, -1.5L, 1.5L, 1e-15L},
        {"tiny step walking back", 1.5L, -1.5L, 1.5L, 1e-15L},
        {"step lost in the origin", 1e30L, -1.5L, 1.5L, 1.0L},
        {"infinite From", 0, -inf, 1.5L, 0.5L},
        {"infinite To", 0, -1.5L, inf, 0.5L},
    };
    for (const auto& s : slow) {
        SCOPED_TRACE(s.name);
        Start();
        ChartAxisX("", ColRed, ColBlue, s.origin, 0, s.from, s.to, s.step, 1.1L);
        ChartAxisY("", ColRed, ColBlue, 0, s.origin, s.from, s.to, s.step, 1.1L);
        SUCCEED();
    }
}

}  // namespace
