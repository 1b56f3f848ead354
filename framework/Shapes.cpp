// SPDX-License-Identifier: GPL-3.0-or-later
#include "framework/Shapes.h"

#include <QImage>
#include <QPainter>
#include <QPen>
#include <QPolygonF>

void SetLineWidth(int32_t Width) { SurfaceCanvas.PenWidth = Width; }

void SetPenStyle(PenPattern Style) { SurfaceCanvas.PenStyle = Style; }

namespace {

// Outline in FrameColour with the pen, fill with the brush, then the pen
// colour as it was.
template <typename DrawFn>
void OutlinedShape(DrawFn draw) {
    const uint32_t savedPen = SurfaceCanvas.PenColour;
    SurfaceCanvas.PenColour = ColourTable[FrameColour < 0 ? 0 : FrameColour > 255 ? 255 : FrameColour];
    QImage& img = SurfaceImage();
    if (!img.isNull()) {
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing, false);
        ScaleToSurface(p, true);
        if (SurfaceCanvas.PenSolid) {
            // A one-pixel outline on a scaled surface is one surface pixel wide.
            const int thinnest = SurfaceScale() == 1 ? 0 : 1;
            const int w = SurfaceCanvas.PenWidth <= 1 ? thinnest : SurfaceCanvas.PenWidth;
            p.setPen(QPen(DisplayColour(SurfaceCanvas.PenColour), w));
        } else {
            p.setPen(Qt::NoPen);
        }
        if (SurfaceCanvas.BrushSolid)
            p.setBrush(DisplayColour(SurfaceCanvas.BrushColour));
        else
            p.setBrush(Qt::NoBrush);
        draw(p);
        p.end();
        SurfaceTouched();
    }
    SurfaceCanvas.PenColour = savedPen;
}

}  // namespace

void DrawCircle(int32_t X, int32_t Y, int32_t RadiusX, int32_t RadiusY) {
    OutlinedShape([&](QPainter& p) {
        // The box is symmetric about the centre: the outline passes through
        // X - RadiusX and X + RadiusX alike.
        p.drawEllipse(QRectF(double(X) - RadiusX, double(Y) - RadiusY, 2.0 * RadiusX, 2.0 * RadiusY));
    });
}

void DrawSquare(int32_t X, int32_t Y, int32_t Half) {
    OutlinedShape([&](QPainter& p) {
        const double x = X, y = Y;
        p.drawPolygon(QPolygonF({{x - Half, y - Half}, {x + Half, y - Half}, {x + Half, y + Half},
                                 {x - Half, y + Half}}));
    });
}

void DrawDiamond(int32_t X, int32_t Y, int32_t Reach) {
    OutlinedShape([&](QPainter& p) {
        const double x = X, y = Y;
        p.drawPolygon(
            QPolygonF({{x, y - Reach}, {x + Reach, y}, {x, y + Reach}, {x - Reach, y}}));
    });
}
