// SPDX-License-Identifier: GPL-3.0-or-later
#include "framework/Shapes.h"

#include <QImage>
#include <QPainter>
#include <QPen>
#include <QPolygonF>
#include <algorithm>

namespace {

// Outline with a pen of the width (none when the width is negative), filled.
template <typename DrawFn>
void PaintOutlined(TSurface& surface, uint32_t outline, int32_t width, uint32_t fill, DrawFn draw) {
    QImage& img = SurfaceImage(surface);
    if (img.isNull()) return;
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing, false);
    ScaleToSurface(surface, p, true);
    if (width >= 0) {
        // A one-pixel outline on a scaled surface is one surface pixel wide.
        const int thinnest = SurfaceScale(surface) == 1 ? 0 : 1;
        p.setPen(QPen(DisplayColour(outline), width <= 1 ? thinnest : width));
    } else {
        p.setPen(Qt::NoPen);
    }
    p.setBrush(DisplayColour(fill));
    draw(p);
    p.end();
    SurfaceTouched(surface);
}

void Ellipse(QPainter& p, int32_t X, int32_t Y, int32_t RadiusX, int32_t RadiusY) {
    // The box is symmetric about the centre: the outline passes through
    // X - RadiusX and X + RadiusX alike.
    p.drawEllipse(QRectF(double(X) - RadiusX, double(Y) - RadiusY, 2.0 * RadiusX, 2.0 * RadiusY));
}

void Square(QPainter& p, int32_t X, int32_t Y, int32_t Half) {
    const double x = X, y = Y;
    p.drawPolygon(QPolygonF({{x - Half, y - Half}, {x + Half, y - Half}, {x + Half, y + Half},
                             {x - Half, y + Half}}));
}

void Diamond(QPainter& p, int32_t X, int32_t Y, int32_t Reach) {
    const double x = X, y = Y;
    p.drawPolygon(QPolygonF({{x, y - Reach}, {x + Reach, y}, {x, y + Reach}, {x - Reach, y}}));
}

}  // namespace

void PaintMarker(TSurface& surface, MarkerShape Shape, int32_t X, int32_t Y, int32_t Size, uint32_t Fill,
                 uint32_t Outline, int32_t Width) {
    switch (Shape) {
        case MarkerShape::Dot: {
            // Whole surface pixels around the centre, as plotted one by one.
            // Only the part on the surface, in 64 bits: a dot at the end of
            // the pixel range must not wrap round to the other side.
            const int64_t r = int64_t(Size) / 2;
            const int64_t left = std::max<int64_t>(int64_t(X) - r, 0);
            const int64_t right = std::min<int64_t>(int64_t(X) + r, SurfaceMaxX(surface));
            const int64_t top = std::max<int64_t>(int64_t(Y) - r, 0);
            const int64_t bottom = std::min<int64_t>(int64_t(Y) + r, SurfaceMaxY(surface));
            for (int64_t y = top; y <= bottom; ++y)
                for (int64_t x = left; x <= right; ++x) PaintPixel(surface, int32_t(x), int32_t(y), Fill);
            break;
        }
        case MarkerShape::Disc:
            PaintOutlined(surface, Outline, Width, Fill, [&](QPainter& p) { Ellipse(p, X, Y, Size, Size); });
            break;
        case MarkerShape::Square:
            PaintOutlined(surface, Outline, Width, Fill, [&](QPainter& p) { Square(p, X, Y, Size); });
            break;
        case MarkerShape::Diamond:
            PaintOutlined(surface, Outline, Width, Fill, [&](QPainter& p) { Diamond(p, X, Y, Size); });
            break;
    }
}
