// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the charts share while they lay out a page: a list under construction
// with the chart texts' usual style, and where each chart maps its world.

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
    void Line(SurfacePoint a, SurfacePoint b, int32_t width, Rgb colour,
              PenPattern pattern = PenPattern::Solid) {
        items.push_back(LineItem{a, b, width, pattern, colour});
    }
    void Dot(SurfacePoint at, int32_t side, Rgb colour) {
        items.push_back(MarkerItem{MarkerShape::Dot, at, side, colour, colour, 1});
    }
    void Mark(MarkerShape shape, SurfacePoint at, int32_t size, Rgb colour, int32_t outlineWidth) {
        items.push_back(MarkerItem{shape, at, size, colour, colour, outlineWidth});
    }
    TextItem& Text(SurfacePoint at, std::string text, Rgb colour,
                   AnchorH h = AnchorH::Left, AnchorV v = AnchorV::Bottom) {
        TextItem t;
        t.at = at;
        t.anchorH = h;
        t.anchorV = v;
        t.colour = colour;
        t.background = White;
        t.text = std::move(text);
        t.fontSize = list.cell.points;
        items.push_back(std::move(t));
        return std::get<TextItem>(items.back());
    }
    DrawingList Done() { return std::move(list); }
};

/// Where each chart puts its world values (for tests and pointers).
ChartMapping MoonChartMapping(const Study& study, const ChartFrame& frame);
ChartMapping EffectChartMapping(const ChartFrame& frame);
