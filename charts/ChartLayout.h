// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the charts share while they lay out a page: a list under construction
// with the chart texts' usual style, and where each chart maps its world.

#include <algorithm>
#include <string>
#include <utility>

#include "charts/Axes.h"
#include "charts/ChartColours.h"
#include "charts/DrawingList.h"
#include "study/Study.h"

/// A list being filled; chart texts are anchored at the bottom left on a
/// white box unless said otherwise.
struct PageItems {
    explicit PageItems(const ChartFrame& frame) { list.width = frame.width; list.height = frame.height; list.cell = frame.cell; }
    DrawingList list;
    std::vector<DrawItem>& items = list.items;

    void Clear(Rgb colour) { items.push_back(ClearItem{colour}); }
    void Line(SurfacePoint a, SurfacePoint b, int32_t width, Rgb colour, ItemRole role,
              PenPattern pattern = PenPattern::Solid) {
        items.push_back(LineItem{a, b, width, pattern, colour, role});
    }
    void Dot(SurfacePoint at, int32_t side, Rgb colour, ItemRole role) {
        items.push_back(MarkerItem{MarkerShape::Dot, at, side, colour, colour, 1, role});
    }
    void Mark(MarkerShape shape, SurfacePoint at, int32_t size, Rgb colour, int32_t outlineWidth,
              ItemRole role) {
        items.push_back(MarkerItem{shape, at, size, colour, colour, outlineWidth, role});
    }
    TextItem& Text(SurfacePoint at, std::string text, Rgb colour, ItemRole role = ItemRole::Other,
                   AnchorH h = AnchorH::Left, AnchorV v = AnchorV::Bottom) {
        TextItem t;
        t.at = at;
        t.anchorH = h;
        t.anchorV = v;
        t.colour = colour;
        t.background = White;
        t.text = std::move(text);
        t.fontSize = list.cell.points;
        t.role = role;
        items.push_back(std::move(t));
        return std::get<TextItem>(items.back());
    }
    /// Data stays inside the chart's rectangle: lines are cut at its edges,
    /// marks outside it left out, so that nothing reaches the labels.
    void ClipTo(const ChartMapping& m) { plot = m; }
    void DataLine(SurfacePoint a, SurfacePoint b, int32_t width, Rgb colour) {
        if (!plot || ClipSegment(a, b, plot->left, plot->top, plot->right, plot->bottom))
            Line(a, b, width, colour, ItemRole::Data);
    }
    void DataDot(SurfacePoint at, int32_t side, Rgb colour) {
        if (Inside(at)) Dot(at, side, colour, ItemRole::Data);
    }
    void DataMark(MarkerShape shape, SurfacePoint at, int32_t size, Rgb colour, int32_t outlineWidth) {
        if (Inside(at)) Mark(shape, at, size, colour, outlineWidth, ItemRole::Data);
    }
    /// A measured point: its mark inside the chart; outside, a hollow mark on
    /// the edge where it left, with its value beside it on the inner side, so
    /// that nothing measured goes unseen.
    void MeasuredMark(MarkerShape shape, SurfacePoint at, int32_t size, Rgb colour,
                      int32_t outlineWidth, const std::string& value) {
        if (Inside(at)) {
            Mark(shape, at, size, colour, outlineWidth, ItemRole::Data);
            return;
        }
        const SurfacePoint edge{std::clamp(at.X, plot->left, plot->right),
                                std::clamp(at.Y, plot->top, plot->bottom)};
        items.push_back(MarkerItem{shape, edge, size, White, colour, std::max(outlineWidth, 2), ItemRole::Data});
        const int32_t gap = size + 3;
        const bool left = at.X < plot->left, right = at.X > plot->right;
        const bool above = at.Y < plot->top, below = at.Y > plot->bottom;
        const AnchorH h = left ? AnchorH::Left : right ? AnchorH::Right : AnchorH::Centre;
        const AnchorV v = above ? AnchorV::Top : below ? AnchorV::Bottom : AnchorV::Middle;
        SurfacePoint textAt{edge.X + (left ? gap : right ? -gap : 0),
                            edge.Y + (above ? gap : below ? -gap : 0)};
        // Points that leave at the same place: their values one row apart,
        // further into the chart.
        const int32_t step = below ? -list.cell.height : list.cell.height;
        TextItem probe;
        probe.at = textAt;
        probe.anchorH = h;
        probe.anchorV = v;
        probe.text = value;
        probe.fontSize = list.cell.points;
        for (int tries = 0; tries < MaxStackedValues && MeetsEdgeValue(BoxOfText(probe, list.cell)); ++tries)
            probe.at.Y += step;
        edgeValues.push_back(BoxOfText(probe, list.cell));
        Text(probe.at, value, TextInk(colour), ItemRole::Data, h, v);
    }
    /// One stroke through the points, as runs of what lies inside.
    void DataPolyline(const std::vector<SurfacePoint>& points, int32_t width, PenPattern pattern, Rgb colour) {
        PolylineItem run{{}, width, pattern, colour, ItemRole::Data};
        auto flush = [&] {
            if (run.points.size() >= 2) items.push_back(run);
            run.points.clear();
        };
        for (std::size_t i = 1; i < points.size(); ++i) {
            SurfacePoint a = points[i - 1], b = points[i];
            const bool whole = !plot || (Inside(a) && Inside(b));
            if (!whole && !ClipSegment(a, b, plot->left, plot->top, plot->right, plot->bottom)) {
                flush();
                continue;
            }
            if (run.points.empty() || run.points.back().X != a.X || run.points.back().Y != a.Y) {
                flush();
                run.points.push_back(a);
            }
            run.points.push_back(b);
        }
        flush();
    }
    DrawingList Done() { return std::move(list); }

private:
    static constexpr int MaxStackedValues = 20;
    std::optional<ChartMapping> plot;
    std::vector<TextBox> edgeValues;  // the values of marks on the edge, so far
    bool MeetsEdgeValue(const TextBox& b) const {
        for (const TextBox& o : edgeValues)
            if (b.left < o.right && o.left < b.right && b.top < o.bottom && o.top < b.bottom) return true;
        return false;
    }
    bool Inside(SurfacePoint p) const {
        return !plot || (p.X >= plot->left && p.X <= plot->right && p.Y >= plot->top && p.Y <= plot->bottom);
    }
};

/// Where each chart puts its world values (for tests and pointers).
ChartMapping MoonChartMapping(const Study& study, const ChartFrame& frame);
ChartMapping EffectChartMapping(const ChartFrame& frame);
