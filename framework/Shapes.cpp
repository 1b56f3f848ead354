#include "framework/Shapes.h"

#include <QImage>
#include <QPainter>
#include <QPen>

void SetLineWidth(int32_t Width) { SurfaceCanvas.PenWidth = Width; }

void DrawCircle(int32_t X, int32_t Y, int32_t RadiusX, int32_t RadiusY) {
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
        // The box is symmetric about the centre: the outline passes through
        // X - RadiusX and X + RadiusX alike.
        p.drawEllipse(QRectF(double(X) - RadiusX, double(Y) - RadiusY, 2.0 * RadiusX, 2.0 * RadiusY));
        p.end();
        SurfaceTouched();
    }
    SurfaceCanvas.PenColour = savedPen;
}
