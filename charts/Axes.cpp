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

// A value without a point (NaN, out of range) draws nothing: a line to the
// overflow value would cross the whole surface.
bool HasPoint(int32_t p) { return p != MappingOverflow; }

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

// A tick closer to an axis end than this share of a step stands on the end:
// where a grid value meets an end exactly on paper, the last bit of a
// quotient must not decide whether it gets a tick (80-bit and 128-bit long
// double then draw the same ticks).
constexpr long double OnTheEnd = 1e-9L;

/// The ticks origin + n·step (n counted from the origin towards `to`) that
/// lie before `to`, and after `from` where the origin lies beyond it; calls
/// tick(t, labelled) for each in order. A step that is not positive, NaN
/// anywhere or a grid out of the limits gives no ticks.
template <typename TickFn>
void WalkTicks(long double origin, long double from, long double to, long double step,
               bool withLabels, TickFn tick) {
    if (!(step > 0.0L)) return;
    const long double dir = to > from ? 1.0L : -1.0L;
    // Both ends in steps from the origin, along the walk.
    const long double stepsToFrom = dir * (from - origin) / step;
    const long double stepsToTo = dir * (to - origin) / step;
    if (std::isnan(stepsToFrom) || std::isnan(stepsToTo)) return;
    // Ticks behind the origin go back to just after `from`.
    const long double firstBack = std::floor(stepsToFrom + OnTheEnd) + 1.0L;
    if (firstBack < -static_cast<long double>(MaxStepsBack)) return;
    const long first = static_cast<long>(std::min(0.0L, firstBack));
    // The last tick stands before `to`.
    const long double last = std::ceil(stepsToTo - OnTheEnd) - 1.0L;
    if (!(last >= first)) return;
    const long count = static_cast<long>(std::min<long double>(last - first + 1.0L, MaxTicks));
    for (long n = first; n < first + count; ++n)
        tick(origin + dir * static_cast<long double>(n) * step, withLabels && n % 2 == 0 && n != 0);
}

TextItem Label(int32_t x, int32_t y, AnchorH h, AnchorV v, const AxisPlan& axis,
               const ChartFrame& frame, std::string text, ItemRole role) {
    return TextItem{{x, y}, h, v, axis.labelColour, axis.textBackground, std::move(text),
                    frame.cell.points, false, role};
}

LineItem Stroke(int32_t x1, int32_t y1, int32_t x2, int32_t y2, const AxisPlan& axis) {
    return LineItem{{x1, y1}, {x2, y2}, axis.lineWidth, PenPattern::Solid, axis.axisColour, ItemRole::Axis};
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

void AppendAxisX(std::vector<DrawItem>& items, const ChartMapping& m, const AxisPlan& axis,
                 const ChartFrame& frame) {
    const int32_t tick = TickLength(frame);
    const int32_t cellH = frame.cell.height;
    const int32_t axisY = m.Y(axis.originY);
    if (!HasPoint(axisY)) return;
    const int32_t labelY = axis.labelLine.value_or(axisY);
    const int32_t fromX = m.X(axis.from), toX = m.X(axis.to);
    if (HasPoint(fromX) && HasPoint(toX)) items.push_back(Stroke(fromX, axisY, toX, axisY, axis));
    WalkTicks(axis.originX, axis.from, axis.to, axis.step, axis.labelCode != 0.0L,
              [&](long double t, bool labelled) {
                  const int32_t x = m.X(t);
                  if (!HasPoint(x)) return;
                  items.push_back(Stroke(x, axisY, x, PixelSum(int64_t{axisY} + tick), axis));
                  if (axis.labelLine && labelled)
                      items.push_back(Stroke(x, labelY, x, PixelSum(int64_t{labelY} + tick), axis));
                  if (labelled)
                      items.push_back(Label(x, PixelSum(int64_t{labelY} + tick + (axis.labelLine ? tick / 2 : cellH)),
                                            AnchorH::Centre, AnchorV::Top, axis, frame,
                                            axis.label(t, axis.labelCode), ItemRole::TickLabel));
              });
    const int64_t titleTop = axis.labelLine ? int64_t{labelY} + 2 * tick + cellH
                                            : int64_t{axisY} + 2 * tick + 2 * int64_t{cellH};
    if (!axis.title.empty() && HasPoint(toX))
        items.push_back(Label(toX, PixelSum(titleTop), AnchorH::Right, AnchorV::Top, axis,
                              frame, axis.title, ItemRole::AxisTitle));
}

void AppendAxisY(std::vector<DrawItem>& items, const ChartMapping& m, const AxisPlan& axis,
                 const ChartFrame& frame) {
    const int32_t tick = TickLength(frame);
    const int32_t axisX = m.X(axis.originX);
    if (!HasPoint(axisX)) return;
    const int32_t labelX = axis.labelLine.value_or(axisX);
    const int32_t side = axis.labelsRight ? 1 : -1;
    const int32_t fromY = m.Y(axis.from), toY = m.Y(axis.to);
    if (HasPoint(fromY) && HasPoint(toY)) items.push_back(Stroke(axisX, fromY, axisX, toY, axis));
    WalkTicks(axis.originY, axis.from, axis.to, axis.step, axis.labelCode != 0.0L,
              [&](long double t, bool labelled) {
                  const int32_t y = m.Y(t);
                  if (!HasPoint(y)) return;
                  items.push_back(Stroke(PixelSum(int64_t{axisX} + side * tick), y, axisX, y, axis));
                  if (axis.labelLine && labelled)
                      items.push_back(Stroke(PixelSum(int64_t{labelX} + side * tick), y, labelX, y, axis));
                  if (labelled)
                      items.push_back(Label(PixelSum(int64_t{labelX} + side * 2 * tick), y,
                                            axis.labelsRight ? AnchorH::Left : AnchorH::Right,
                                            AnchorV::Middle, axis, frame,
                                            axis.label(t, axis.labelCode), ItemRole::TickLabel));
              });
    if (axis.title.empty() || !HasPoint(toY)) return;
    if (axis.labelLine || axis.labelsRight) {
        // Above the top end, over the label column.
        const int64_t column = int64_t{LabelCells(axis.labelCode)} * frame.cell.width;
        const int64_t x = axis.labelsRight ? int64_t{labelX} + 2 * tick + column
                                           : std::max<int64_t>(0, int64_t{labelX} - 2 * tick - column);
        // Clear of a label that stands at the top end itself.
        items.push_back(Label(PixelSum(x), PixelSum(int64_t{toY} - (frame.cell.height + 1) / 2 - 1),
                              axis.labelsRight ? AnchorH::Right : AnchorH::Left, AnchorV::Bottom, axis,
                              frame, axis.title, ItemRole::AxisTitle));
        return;
    }
    items.push_back(Label(PixelSum(int64_t{axisX} - tick - int64_t{LabelCells(axis.labelCode)} * frame.cell.width),
                          toY, AnchorH::Right, AnchorV::Top, axis, frame, axis.title,
                          ItemRole::AxisTitle));
}

bool ClipSegment(SurfacePoint& a, SurfacePoint& b, int32_t left, int32_t top, int32_t right,
                 int32_t bottom) {
    auto inside = [&](const SurfacePoint& p) {
        return p.X >= left && p.X <= right && p.Y >= top && p.Y <= bottom;
    };
    if (inside(a) && inside(b)) return true;  // the common case, untouched
    // Liang-Barsky on the parameter t of a + t (b - a).
    const long double dx = static_cast<long double>(b.X) - a.X, dy = static_cast<long double>(b.Y) - a.Y;
    long double t0 = 0, t1 = 1;
    const long double p[4] = {-dx, dx, -dy, dy};
    const long double q[4] = {static_cast<long double>(a.X) - left, static_cast<long double>(right) - a.X,
                              static_cast<long double>(a.Y) - top, static_cast<long double>(bottom) - a.Y};
    for (int i = 0; i < 4; ++i) {
        if (p[i] == 0) {
            if (q[i] < 0) return false;
            continue;
        }
        const long double r = q[i] / p[i];
        if (p[i] < 0) t0 = std::max(t0, r);
        else t1 = std::min(t1, r);
        if (t0 > t1) return false;
    }
    const SurfacePoint from{static_cast<int32_t>(std::lround(a.X + t0 * dx)),
                            static_cast<int32_t>(std::lround(a.Y + t0 * dy))};
    const SurfacePoint to{static_cast<int32_t>(std::lround(a.X + t1 * dx)),
                          static_cast<int32_t>(std::lround(a.Y + t1 * dy))};
    a = from;
    b = to;
    return true;
}
