// SPDX-License-Identifier: GPL-3.0-or-later
#include "framework/Shapes.h"

#include <QImage>
#include <QPainter>
#include <QPen>
#include <QPolygonF>
#include <algorithm>

void SetLineWidth(int32_t Width) { SurfaceCanvas.PenWidth = Width; }

void SetPenStyle(PenPattern Style) { SurfaceCanvas.PenStyle = Style; }

namespace {

// Outline with a pen of the width (none when the width is negative), fill
// with the brush when there is one.
template <typename DrawFn>
void PaintOutlined(uint32_t outline, int32_t width, bool filled, uint32_t fill, DrawFn draw) {
    QImage& img = SurfaceImage();
    if (img.isNull()) return;
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing, false);
    ScaleToSurface(p, true);
    if (width >= 0) {
        // A one-pixel outline on a scaled surface is one surface pixel wide.
        const int thinnest = SurfaceScale() == 1 ? 0 : 1;
        p.setPen(QPen(DisplayColour(outline), width <= 1 ? thinnest : width));
    } else {
        p.setPen(Qt::NoPen);
    }
    if (filled)
        p.setBrush(DisplayColour(fill));
    else
        p.setBrush(Qt::NoBrush);
    draw(p);
    p.end();
    SurfaceTouched();
}

// Outline in FrameColour with the pen, fill with the brush.
template <typename DrawFn>
void OutlinedShape(DrawFn draw) {
    const uint32_t outline = ColourTable[FrameColour < 0 ? 0 : FrameColour > 255 ? 255 : FrameColour];
    PaintOutlined(outline, SurfaceCanvas.PenSolid ? std::max<int32_t>(SurfaceCanvas.PenWidth, 0) : -1,
                  SurfaceCanvas.BrushSolid, SurfaceCanvas.BrushColour, draw);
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

void DrawCircle(int32_t X, int32_t Y, int32_t RadiusX, int32_t RadiusY) {
    OutlinedShape([&](QPainter& p) { Ellipse(p, X, Y, RadiusX, RadiusY); });
}

void DrawSquare(int32_t X, int32_t Y, int32_t Half) {
    OutlinedShape([&](QPainter& p) { Square(p, X, Y, Half); });
}

void DrawDiamond(int32_t X, int32_t Y, int32_t Reach) {
    OutlinedShape([&](QPainter& p) { Diamond(p, X, Y, Reach); });
}

void PaintMarker(MarkerShape Shape, int32_t X, int32_t Y, int32_t Size, uint32_t Fill,
                 uint32_t Outline, int32_t Width) {
    switch (Shape) {
        case MarkerShape::Dot: {
            // Whole surface pixels around the centre, as plotted one by one.
            const int32_t r = Size / 2;
            for (int32_t dy = -r; dy <= r; ++dy)
                for (int32_t dx = -r; dx <= r; ++dx) PaintPixel(X + dx, Y + dy, Fill);
            break;
        }
        case MarkerShape::Disc:
            PaintOutlined(Outline, Width, true, Fill, [&](QPainter& p) { Ellipse(p, X, Y, Size, Size); });
            break;
        case MarkerShape::Square:
            PaintOutlined(Outline, Width, true, Fill, [&](QPainter& p) { Square(p, X, Y, Size); });
            break;
        case MarkerShape::Diamond:
            PaintOutlined(Outline, Width, true, Fill, [&](QPainter& p) { Diamond(p, X, Y, Size); });
            break;
    }
}
