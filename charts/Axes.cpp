// SPDX-License-Identifier: GPL-3.0-or-later
#include "charts/Axes.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "study/NumberTexts.h"

namespace {

constexpr long double PixelLimit = 2147483647.0L;
// A tick grid finer than this is no grid on any screen; the limits keep a
// tiny step (or a huge range) from stalling the program.
constexpr long MaxTicks = 10000;
constexpr long MaxStepsBack = 1000000;
constexpr int32_t WideSurface = 801;  // points; narrower surfaces get short ticks
constexpr int32_t LongTick = 10, ShortTick = 5;

int32_t MapToPixel(long double v) {
    // NaN fails the comparison and lands on the overflow value like any
    // other value that has no point.
    if (std::fabs(v) < PixelLimit) return static_cast<int32_t>(std::nearbyint(v));
    return MappingOverflow;
}

// Tick ends and label positions are sums that may start from the overflow
// value; sum in 64 bits and keep the result on the 32-bit scale.
int32_t PixelSum(int64_t v) {
    return static_cast<int32_t>(std::clamp<int64_t>(v, std::numeric_limits<int32_t>::min(),
                                                    std::numeric_limits<int32_t>::max()));
}

long double Scale(int32_t low, int32_t high, long double worldLow, long double worldHigh) {
    const long double width = worldHigh - worldLow;
    if (width == 0.0L) return 0.0L;
    return static_cast<long double>(high - low) / width;
}

/// Walks the tick grid through the origin; calls tick(t, labelled) for every tick.
template <typename TickFn>
void WalkTicks(long double origin, long double from, long double to, long double step,
               bool withLabels, TickFn tick) {
    // A step that is not positive (or NaN) would never end the walk: no ticks.
    if (!(step > 0.0L)) return;
    const long double dir = to > from ? 1.0L : -1.0L;
    long double t = origin;
    long n = 0;
    while (dir * (t - dir * step) > dir * from) {
        t = t - dir * step;
        n = n - 1;
        if (-n > MaxStepsBack) return;
    }
    long drawn = 0;
    while (dir * to > dir * t && drawn < MaxTicks) {
        tick(t, withLabels && n % 2 == 0 && n != 0);
        t = t + dir * step;
        n = n + 1;
        ++drawn;
    }
}

TextItem Label(int32_t x, int32_t y, AnchorH h, AnchorV v, const AxisSpec& axis,
               const ChartFrame& frame, std::string text) {
    TextItem t;
    t.fontSize = frame.cell.points;
    t.at = {x, y};
    t.anchorH = h;
    t.anchorV = v;
    t.colour = axis.labelColour;
    t.background = axis.textBackground;
    t.text = std::move(text);
    return t;
}

LineItem Stroke(int32_t x1, int32_t y1, int32_t x2, int32_t y2, const AxisSpec& axis) {
    return LineItem{{x1, y1}, {x2, y2}, axis.lineWidth, PenPattern::Solid, axis.axisColour};
}

}  // namespace

int32_t ChartMapping::X(long double x) const { return MapToPixel((x - xMin) * scaleX + left); }
int32_t ChartMapping::Y(long double y) const { return MapToPixel((yMax - y) * scaleY + top); }

ChartMapping MakeMapping(int32_t left, int32_t right, int32_t top, int32_t bottom,
                         long double xMin, long double xMax, long double yMin, long double yMax) {
    ChartMapping m;
    m.left = left;
    m.right = right;
    m.top = top;
    m.bottom = bottom;
    m.xMin = xMin;
    m.xMax = xMax;
    m.yMin = yMin;
    m.yMax = yMax;
    m.scaleX = Scale(left, right, xMin, xMax);
    m.scaleY = Scale(top, bottom, yMin, yMax);
    return m;
}

std::string DecimalLabel(long double value, long double code) { return FormatReal(value, code); }

int32_t TickLength(const ChartFrame& frame) { return frame.width >= WideSurface ? LongTick : ShortTick; }

int32_t LabelCells(long double code) {
    const long double w = std::trunc(code);
    const long double d = std::nearbyint((code - w) * 10.0L);
    if (!(std::fabs(w) < 1e9L && std::fabs(d) < 1e9L)) return 2;
    return static_cast<int32_t>(std::clamp<int64_t>(
        static_cast<int64_t>(w) + static_cast<int64_t>(d) + 2, 0, 1000));
}

void AppendAxisX(std::vector<DrawItem>& items, const ChartMapping& m, const AxisSpec& axis,
                 const ChartFrame& frame) {
    const int32_t tick = TickLength(frame);
    const int32_t cellH = frame.cell.height;
    const int32_t axisY = m.Y(axis.originY);
    items.push_back(Stroke(m.X(axis.from), axisY, m.X(axis.to), axisY, axis));
    WalkTicks(axis.originX, axis.from, axis.to, axis.step, axis.labelCode != 0.0L,
              [&](long double t, bool labelled) {
                  const int32_t x = m.X(t);
                  items.push_back(Stroke(x, axisY, x, PixelSum(int64_t{axisY} + tick), axis));
                  if (labelled)
                      items.push_back(Label(x, PixelSum(int64_t{axisY} + tick + cellH), AnchorH::Centre,
                                            AnchorV::Top, axis, frame, axis.label(t, axis.labelCode)));
              });
    if (!axis.title.empty())
        items.push_back(Label(m.X(axis.to), PixelSum(int64_t{axisY} + 2 * tick + 2 * int64_t{cellH}),
                              AnchorH::Right, AnchorV::Top, axis, frame, axis.title));
}

void AppendAxisY(std::vector<DrawItem>& items, const ChartMapping& m, const AxisSpec& axis,
                 const ChartFrame& frame) {
    const int32_t tick = TickLength(frame);
    const int32_t axisX = m.X(axis.originX);
    items.push_back(Stroke(axisX, m.Y(axis.from), axisX, m.Y(axis.to), axis));
    WalkTicks(axis.originY, axis.from, axis.to, axis.step, axis.labelCode != 0.0L,
              [&](long double t, bool labelled) {
                  const int32_t y = m.Y(t);
                  items.push_back(Stroke(PixelSum(int64_t{axisX} - tick), y, axisX, y, axis));
                  if (labelled)
                      items.push_back(Label(PixelSum(int64_t{axisX} - 2 * tick), y, AnchorH::Right,
                                            AnchorV::Middle, axis, frame, axis.label(t, axis.labelCode)));
              });
    if (!axis.title.empty())
        items.push_back(Label(PixelSum(int64_t{axisX} - tick - int64_t{LabelCells(axis.labelCode)} * frame.cell.width),
                              m.Y(axis.to), AnchorH::Right, AnchorV::Top, axis, frame, axis.title));
}
