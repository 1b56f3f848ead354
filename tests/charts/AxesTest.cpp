// SPDX-License-Identifier: GPL-3.0-or-later
// World values to surface points, and the axes as items of a list: the
// line, the ticks origin + n·step, labels and titles by position and anchor.

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "charts/Axes.h"
#include "charts/ChartColours.h"

namespace {

constexpr int32_t NoPoint = 2147483647;
constexpr long double Nan = std::numeric_limits<long double>::quiet_NaN();
constexpr long double Inf = std::numeric_limits<long double>::infinity();

// ---------------------------------------------------------------------------
// Mapping

TEST(ChartMappingTest, WorldToPoints) {
    const ChartMapping m = MakeMapping(50, 950, 100, 600, 0, 10, 0, 5);
    EXPECT_EQ(m.scaleX, 90.0L);   // 900 points for 10 units
    EXPECT_EQ(m.scaleY, 100.0L);  // 500 points for 5 units
    struct Case { const char* name; long double v; bool isX; int32_t point; };
    const Case cases[] = {
        {"x min", 0, true, 50},       {"x max", 10, true, 950},     {"y max", 5, false, 100},
        {"y min", 0, false, 600},     {"y middle", 2.5L, false, 350},
        {"x left of range", -1, true, -40},
        {"y below range", -1, false, 700},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.isX ? m.X(c.v) : m.Y(c.v), c.point);
    }
}

TEST(ChartMappingTest, RoundsHalvesToEvenAndHasNoPointBeyondThe32BitRange) {
    // One point per world unit from 0: X(x) is x rounded, Y(y) is 1 - y rounded.
    const ChartMapping m = MakeMapping(0, 1, 0, 1, 0, 1, 0, 1);
    struct Case { const char* name; long double x; int32_t point; };
    const Case cases[] = {
        {"2.5 to even", 2.5L, 2},
        {"3.5 to even", 3.5L, 4},
        {"-2.5 to even", -2.5L, -2},
        {"2.5000001 up", 2.5000001L, 3},
        {"just inside the top", 2147483646.5L, 2147483646},
        {"just inside the bottom", -2147483646.6L, -2147483647},
        {"the largest value itself", 2147483647.0L, NoPoint},
        {"large positive", 1e12L, NoPoint},
        {"large negative", -1e12L, NoPoint},
        {"negative limit", -2147483647.0L, NoPoint},
        {"infinity", Inf, NoPoint},
        {"minus infinity", -Inf, NoPoint},
        {"NaN has no point either", Nan, NoPoint},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(m.X(c.x), c.point);
    }
    EXPECT_EQ(m.Y(-1e12L), NoPoint);
    EXPECT_EQ(m.Y(1e12L), NoPoint);
    EXPECT_EQ(m.Y(-0.5L), 2);  // 1.5 rounds to 2
    EXPECT_EQ(m.Y(-1.5L), 2);  // 2.5 rounds to 2
}

TEST(ChartMappingTest, DegenerateWorldRanges) {
    const ChartMapping flat = MakeMapping(50, 950, 100, 600, 3, 3, 2, 2);
    EXPECT_EQ(flat.scaleX, 0.0L);
    EXPECT_EQ(flat.scaleY, 0.0L);
    EXPECT_EQ(flat.X(3), 50);
    EXPECT_EQ(flat.X(1000), 50);
    EXPECT_EQ(flat.Y(-7), 100);
    // A NaN bound gives no point at all rather than an undefined conversion.
    const ChartMapping nan = MakeMapping(50, 950, 100, 600, Nan, 10, 0, Nan);
    EXPECT_EQ(nan.X(5), NoPoint);
    EXPECT_EQ(nan.Y(5), NoPoint);
}

// ---------------------------------------------------------------------------
// Axes

// A surface of 1000 x 700 points with 8 x 15 cells; x and y both run over
// -1.5..1.5 on 100..900 and 100..600: 800 / 3 and 500 / 3 points per unit.
constexpr TextCell Cell{8, 15, 10, 0};
ChartFrame Frame(int32_t width = 1000) { return ChartFrame{width, 700, Cell}; }
const ChartMapping Square = MakeMapping(100, 900, 100, 600, -1.5L, 1.5L, -1.5L, 1.5L);
// Where the grid -1, -0.5, 0, 0.5, 1 lands, worked by hand from the mapping.
const std::vector<int32_t> GridX = {233, 367, 500, 633, 767};
const std::vector<int32_t> GridYDown = {517, 433, 350, 267, 183};

AxisPlan Plan(long double from, long double to, long double step = 0.5L, long double code = 1.1L,
              std::string title = "Titel") {
    AxisPlan a;
    a.title = std::move(title);
    a.axisColour = Red;
    a.labelColour = Blue;
    a.from = from;
    a.to = to;
    a.step = step;
    a.labelCode = code;
    return a;
}

struct AxisItems {
    std::vector<LineItem> lines;  // the axis first, then the ticks
    std::vector<TextItem> labels, titles;
};

AxisItems Split(const std::vector<DrawItem>& items) {
    AxisItems out;
    for (const DrawItem& item : items) {
        if (const auto* l = std::get_if<LineItem>(&item)) out.lines.push_back(*l);
        if (const auto* t = std::get_if<TextItem>(&item))
            (t->role == ItemRole::AxisTitle ? out.titles : out.labels).push_back(*t);
    }
    return out;
}

AxisItems AxisX(const AxisPlan& plan, const ChartMapping& m = Square, const ChartFrame& frame = Frame()) {
    std::vector<DrawItem> items;
    AppendAxisX(items, m, plan, frame);
    return Split(items);
}

AxisItems AxisY(const AxisPlan& plan, const ChartMapping& m = Square, const ChartFrame& frame = Frame()) {
    std::vector<DrawItem> items;
    AppendAxisY(items, m, plan, frame);
    return Split(items);
}

// The varying coordinate of the ticks (x of a horizontal axis's ticks, y of a vertical one's).
std::vector<int32_t> TickPlaces(const AxisItems& a, bool horizontal) {
    std::vector<int32_t> out;
    for (std::size_t i = 1; i < a.lines.size(); ++i)
        out.push_back(horizontal ? a.lines[i].from.X : a.lines[i].from.Y);
    return out;
}

TEST(AxisTest, HorizontalAxisTicksLabelsAndTitle) {
    struct Case { const char* name; long double from, to; std::vector<int32_t> ticks; };
    const std::vector<int32_t> backwards(GridX.rbegin(), GridX.rend());
    const Case cases[] = {{"left to right", -1.5L, 1.5L, GridX}, {"right to left", 1.5L, -1.5L, backwards}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const AxisItems a = AxisX(Plan(c.from, c.to));
        const int32_t axisY = 350, tick = 10, cellH = 15;  // width 1000: long ticks
        ASSERT_FALSE(a.lines.empty());
        // The line from From to To, in the axis colour.
        EXPECT_EQ(a.lines[0].from.X, c.from < 0 ? 100 : 900);
        EXPECT_EQ(a.lines[0].to.X, c.from < 0 ? 900 : 100);
        EXPECT_EQ(a.lines[0].from.Y, axisY);
        EXPECT_EQ(a.lines[0].to.Y, axisY);
        EXPECT_EQ(a.lines[0].role, ItemRole::Axis);
        // Ticks hang from the axis at the five inner grid values, not at ±1.5.
        EXPECT_EQ(TickPlaces(a, true), c.ticks);
        for (std::size_t i = 1; i < a.lines.size(); ++i) {
            EXPECT_EQ(a.lines[i].from.Y, axisY);
            EXPECT_EQ(a.lines[i].to.Y, axisY + tick);
            EXPECT_EQ(a.lines[i].to.X, a.lines[i].from.X);
            EXPECT_EQ(a.lines[i].colour, Red);
        }
        // Labels only on the second tick either side of the origin, centred
        // one cell below the tick's end, in the label colour.
        ASSERT_EQ(a.labels.size(), 2u);
        for (const TextItem& t : a.labels) {
            SCOPED_TRACE(t.text);
            EXPECT_TRUE((t.at.X == 233 && t.text == "-1.0") || (t.at.X == 767 && t.text == " 1.0"));
            EXPECT_EQ(t.at.Y, axisY + tick + cellH);
            EXPECT_EQ(t.anchorH, AnchorH::Centre);
            EXPECT_EQ(t.anchorV, AnchorV::Top);
            EXPECT_EQ(t.colour, Blue);
            EXPECT_EQ(t.role, ItemRole::TickLabel);
        }
        // The title ends at the axis's end, below the labels.
        ASSERT_EQ(a.titles.size(), 1u);
        EXPECT_EQ(a.titles[0].text, "Titel");
        EXPECT_EQ(a.titles[0].at.X, c.to > 0 ? 900 : 100);
        EXPECT_EQ(a.titles[0].at.Y, axisY + 2 * tick + 2 * cellH);
        EXPECT_EQ(a.titles[0].anchorH, AnchorH::Right);
        EXPECT_EQ(a.titles[0].anchorV, AnchorV::Top);
    }
}

TEST(AxisTest, VerticalAxisTicksLabelsAndTitle) {
    struct Case { const char* name; long double from, to; };
    const Case cases[] = {{"upwards", -1.5L, 1.5L}, {"downwards", 1.5L, -1.5L}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const AxisItems a = AxisY(Plan(c.from, c.to));
        const int32_t axisX = 500, tick = 10;
        ASSERT_FALSE(a.lines.empty());
        EXPECT_EQ(a.lines[0].from.X, axisX);
        EXPECT_EQ(a.lines[0].from.Y, c.from < 0 ? 600 : 100);
        EXPECT_EQ(a.lines[0].to.Y, c.from < 0 ? 100 : 600);
        std::vector<int32_t> ticks = TickPlaces(a, false);
        if (c.from > 0) std::reverse(ticks.begin(), ticks.end());
        EXPECT_EQ(ticks, GridYDown);
        for (std::size_t i = 1; i < a.lines.size(); ++i) {
            EXPECT_EQ(a.lines[i].from.X, axisX - tick) << "ticks left of the axis";
            EXPECT_EQ(a.lines[i].to.X, axisX);
        }
        // Labels right-aligned one tick length left of the ticks, centred on them.
        ASSERT_EQ(a.labels.size(), 2u);
        for (const TextItem& t : a.labels) {
            SCOPED_TRACE(t.text);
            EXPECT_TRUE((t.at.Y == 517 && t.text == "-1.0") || (t.at.Y == 183 && t.text == " 1.0"));
            EXPECT_EQ(t.at.X, axisX - 2 * tick);
            EXPECT_EQ(t.anchorH, AnchorH::Right);
            EXPECT_EQ(t.anchorV, AnchorV::Middle);
        }
        // Title: right edge left of a label column of w + d + 2 = 4 cells, top
        // at the row of the axis's end.
        ASSERT_EQ(a.titles.size(), 1u);
        EXPECT_EQ(a.titles[0].at.X, axisX - tick - 4 * 8);
        EXPECT_EQ(a.titles[0].at.Y, c.to > 0 ? 100 : 600);
        EXPECT_EQ(a.titles[0].anchorH, AnchorH::Right);
        EXPECT_EQ(a.titles[0].anchorV, AnchorV::Top);
    }
}

TEST(AxisTest, OriginBeforeFromStartsTheTicksAtTheOrigin) {
    // Origin 0 before From 1: ticks 0, 0.5, ..., 2.5; labels at n = 2 and 4.
    const ChartMapping m = MakeMapping(100, 900, 100, 600, -1.0L, 3.0L, -1.5L, 1.5L);  // 200 points a unit
    const AxisItems a = AxisX(Plan(1.0L, 3.0L), m);
    EXPECT_EQ(TickPlaces(a, true), (std::vector<int32_t>{300, 400, 500, 600, 700, 800}));
    ASSERT_EQ(a.labels.size(), 2u);
    EXPECT_EQ(a.labels[0].at.X, 500);
    EXPECT_EQ(a.labels[0].text, " 1.0");
    EXPECT_EQ(a.labels[1].at.X, 700);
    EXPECT_EQ(a.labels[1].text, " 2.0");
    EXPECT_EQ(a.lines[0].from.X, 500) << "the line itself starts at From";
}

TEST(AxisTest, LabelCodeZeroGivesTicksWithoutLabels) {
    for (const bool horizontal : {true, false}) {
        SCOPED_TRACE(horizontal ? "horizontal" : "vertical");
        const AxisPlan plan = Plan(-1.5L, 1.5L, 0.5L, 0, "");
        const AxisItems a = horizontal ? AxisX(plan) : AxisY(plan);
        EXPECT_EQ(a.lines.size(), 1u + 5u);
        EXPECT_TRUE(a.labels.empty());
        EXPECT_TRUE(a.titles.empty()) << "an empty title is no item";
    }
}

TEST(AxisTest, TickLengthFollowsTheSurfaceWidth) {
    struct Case { const char* name; int32_t width, tick; };
    const Case cases[] = {{"800 wide", 800, 5}, {"801 wide", 801, 10}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(TickLength(Frame(c.width)), c.tick);
        const AxisPlan plan = Plan(-1.5L, 1.5L, 0.5L, 0, "");
        const AxisItems x = AxisX(plan, Square, Frame(c.width));
        const AxisItems y = AxisY(plan, Square, Frame(c.width));
        ASSERT_EQ(x.lines.size(), 6u);
        ASSERT_EQ(y.lines.size(), 6u);
        for (std::size_t i = 1; i < 6; ++i) {
            EXPECT_EQ(x.lines[i].to.Y - x.lines[i].from.Y, c.tick);
            EXPECT_EQ(y.lines[i].to.X - y.lines[i].from.X, c.tick);
        }
    }
}

// No item of an axis stands at the overflow value of a point without one.
bool AllPointsReal(const AxisItems& a) {
    for (const LineItem& l : a.lines)
        for (int32_t v : {l.from.X, l.from.Y, l.to.X, l.to.Y})
            if (v == NoPoint) return false;
    for (const std::vector<TextItem>* texts : {&a.labels, &a.titles})
        for (const TextItem& t : *texts)
            if (t.at.X == NoPoint || t.at.Y == NoPoint) return false;
    return true;
}

// An axis without a usable grid still gets its line and title: a step that
// is not positive (the walk would never end), NaN, or an axis of no length.
// An end without a point gives no line, and no title where the title hangs
// from that end: a line to the overflow value would cross the surface.
TEST(AxisTest, DegenerateAxesGetLineAndTitleWithoutTicks) {
    struct Case { const char* name; long double from, to, step; bool line, title; };
    const Case cases[] = {
        {"step 0", -1.5L, 1.5L, 0, true, true},
        {"negative step", -1.5L, 1.5L, -0.5L, true, true},
        {"NaN step", -1.5L, 1.5L, Nan, true, true},
        {"NaN From", Nan, 1.5L, 0.5L, false, true},
        {"NaN To", -1.5L, Nan, 0.5L, false, false},
        {"From equals To", 1.0L, 1.0L, 0.5L, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (const bool horizontal : {true, false}) {
            SCOPED_TRACE(horizontal ? "horizontal" : "vertical");
            const AxisPlan plan = Plan(c.from, c.to, c.step);
            const AxisItems a = horizontal ? AxisX(plan) : AxisY(plan);
            EXPECT_EQ(a.lines.size(), c.line ? 1u : 0u) << "no ticks";
            EXPECT_TRUE(a.labels.empty());
            EXPECT_EQ(a.titles.size(), c.title ? 1u : 0u);
            EXPECT_TRUE(AllPointsReal(a));
        }
    }
}

TEST(AxisTest, GridsTooFineOrTooFarAreCappedAndReturn) {
    struct Case { const char* name; long double origin, from, to, step; std::size_t most; };
    const Case cases[] = {
        {"tiny step from the origin at From", -1.5L, -1.5L, 1.5L, 1e-15L, 10000},
        {"tiny step walking back", 1.5L, -1.5L, 1.5L, 1e-15L, 10000},
        {"step lost in the origin", 1e30L, -1.5L, 1.5L, 1.0L, 0},
        {"infinite From", 0, -Inf, 1.5L, 0.5L, 0},
        {"infinite To", 0, -1.5L, Inf, 0.5L, 10000},
        {"huge range", 0, -1e300L, 1e300L, 1.0L, 0},
        {"NaN origin", Nan, -1.5L, 1.5L, 0.5L, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        AxisPlan plan = Plan(c.from, c.to, c.step);
        plan.originX = plan.originY = c.origin;
        for (const bool horizontal : {true, false}) {
            SCOPED_TRACE(horizontal ? "horizontal" : "vertical");
            const AxisItems a = horizontal ? AxisX(plan) : AxisY(plan);
            const std::size_t ticks = a.lines.empty() ? 0 : a.lines.size() - 1;
            EXPECT_LE(ticks, c.most);
            EXPECT_TRUE(AllPointsReal(a));
            for (const TextItem& t : a.labels) EXPECT_EQ(t.text.find("nan"), std::string::npos) << t.text;
        }
    }
}

// A grid value that falls on an axis end on paper is no tick there, however
// the last bit of the end, the step or the origin comes out: the same
// ticks for every neighbour of the values (one unit in the last place up or
// down). The Moon chart's axes run from a tenth of an hour or a whole
// degree to the next, in ten steps: nine ticks inside.
TEST(AxisTest, AGridValueOnAnEndIsNoTickWhateverItsLastBit) {
    struct Case { const char* name; long double origin, from, to, step; std::size_t ticks; };
    const Case cases[] = {
        {"right ascension 7.5 h to 8.6 h, leftwards", 7.5L, 8.6L, 7.5L, (8.6L - 7.5L) * 0.1L, 9},
        {"right ascension 23.3 h to 24.0 h, leftwards", 23.3L, 24.0L, 23.3L, (24.0L - 23.3L) * 0.1L, 9},
        {"right ascension 0.1 h to 0.4 h, leftwards", 0.1L, 0.4L, 0.1L, (0.4L - 0.1L) * 0.1L, 9},
        {"declination 14° to 18°", 14, 14, 18, 0.4L, 10},
        {"declination -29° to -17°", -29, -29, -17, 1.2L, 10},
        {"effect chart, right ascension: 0.1° from -1.5° to 1.5°", 0, -1.5L, 1.5L, 0.1L, 29},
        {"effect chart, declination: 0.1° from -0.5° to 0.5°", 0, -0.5L, 0.5L, 0.1L, 9},
        {"tenths from 0.7 back to 0.3", 0.7L, 0.3L, 0.7L, 0.1L, 3},
    };
    auto ticks = [](long double origin, long double from, long double to, long double step) {
        AxisPlan plan = Plan(from, to, step, 0, "");
        plan.originX = origin;
        const long double low = std::min(from, to), high = std::max(from, to);
        const ChartMapping m = MakeMapping(100, 900, 100, 600, low, high, -1, 1);
        return TickPlaces(AxisX(plan, m), true);
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<int32_t> reference = ticks(c.origin, c.from, c.to, c.step);
        EXPECT_EQ(reference.size(), c.ticks);
        for (const long double dir : {-Inf, Inf}) {
            SCOPED_TRACE(dir > 0 ? "one up" : "one down");
            EXPECT_EQ(ticks(c.origin, std::nextafter(c.from, dir), c.to, c.step), reference) << "From";
            EXPECT_EQ(ticks(c.origin, c.from, std::nextafter(c.to, dir), c.step), reference) << "To";
            EXPECT_EQ(ticks(c.origin, c.from, c.to, std::nextafter(c.step, dir)), reference) << "step";
            EXPECT_EQ(ticks(std::nextafter(c.origin, dir), c.from, c.to, c.step), reference) << "origin";
        }
    }
}

// A long grid: every tick where its grid value maps, the end's excluded.
TEST(AxisTest, ALongGridStandsOnItsValues) {
    // A thousand ticks of 1e-4 each over 0..0.1, ten points apart; the grid
    // value n·1e-4 maps to 100 + 10 n (worked from the mapping).
    AxisPlan plan = Plan(0, 0.1L, 1e-4L, 0, "");
    const ChartMapping m = MakeMapping(100, 10100, 100, 600, 0, 0.1L, -1, 1);
    const std::vector<int32_t> got = TickPlaces(AxisX(plan, m, Frame()), true);
    ASSERT_EQ(got.size(), 1000u);
    for (std::size_t n = 0; n < got.size(); ++n) ASSERT_EQ(got[n], 100 + 10 * int32_t(n)) << n;
}

}  // namespace
