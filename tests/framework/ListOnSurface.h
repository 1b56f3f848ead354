// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Items painted on the surface as the window paints a drawing list, for the
// tests of the renderer and of the window.

#include <utility>
#include <vector>

#include "charts/DrawingList.h"
#include "framework/ListRenderer.h"
#include "framework/Surface.h"
#include "tests/framework/TestLoop.h"

namespace surfacetest {

inline void Draw(std::vector<DrawItem> items) {
    DrawingList list;
    list.width = SurfaceMaxX(TestSurface) + 1;
    list.height = SurfaceMaxY(TestSurface) + 1;
    list.cell = ListFontCell(TestSurface.Fonts);
    list.items = std::move(items);
    RenderOnSurface(TestSurface, list);
}

inline LineItem Line(int x1, int y1, int x2, int y2, Rgb colour, int32_t width = 1) {
    LineItem l;
    l.from = {x1, y1};
    l.to = {x2, y2};
    l.colour = colour;
    l.width = width;
    return l;
}

}  // namespace surfacetest
