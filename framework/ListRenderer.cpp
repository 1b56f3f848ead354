// SPDX-License-Identifier: GPL-3.0-or-later
#include "framework/ListRenderer.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <QPolygonF>
#include <algorithm>
#include <cmath>
#include <limits>

#include "framework/Shapes.h"
#include "framework/Surface.h"

// One font name serves the surface's text setting, the cell measured in ListFontCell and the
// family resolved for the painter, so both renderers lay text out in the same font.
const char* const ListFontName = "Courier";

namespace {

// Rgb carries no alpha, so every colour made here is opaque.
QColor Colour(const Rgb& c) { return QColor(c.r, c.g, c.b); }

// Saturates instead of wrapping. For example, x = INT32_MAX - 2 with width 10 sums to INT32_MAX +
// 8 in 64 bits and comes back as INT32_MAX.
int32_t Clamped(int64_t v) {
    return int32_t(std::clamp<int64_t>(v, std::numeric_limits<int32_t>::min(),
                                       std::numeric_limits<int32_t>::max()));
}

// The item's pixels scaled smoothly into its rectangle; nothing for an
// item whose pixels do not fill its size.
void DrawImage(QPainter& p, const ImageItem& i) {
    // A 4 x 3 item needs at least 12 grey bytes. With 11, or with no buffer or a zero side,
    // nothing is drawn.
    if (!i.grey || i.pixelWidth <= 0 || i.pixelHeight <= 0 ||
        i.grey->size() < std::size_t(i.pixelWidth) * std::size_t(i.pixelHeight))
        return;
    // The QImage wraps the item's bytes without copying them, one byte per pixel and pixelWidth
    // bytes per row, so grey must stay alive through the draw below.
    const QImage picture(i.grey->data(), i.pixelWidth, i.pixelHeight, i.pixelWidth,
                         QImage::Format_Grayscale8);
    // Save and restore keep the smooth-scaling hint from reaching the items drawn after this one.
    p.save();
    p.setRenderHint(QPainter::SmoothPixmapTransform, true);
    p.drawImage(QRectF(i.x, i.y, i.width, i.height), picture);
    p.restore();
}

// Paints one item of each kind with the surface's own functions and display colours. The list is
// held only for its text cell.
struct OnSurface {
    TSurface& surface;
    const DrawingList& list;
    void operator()(const ClearItem& c) const {
        // SurfaceMax is the last pixel index, so a maximum of 639 gives a fill 640 pixels wide.
        PaintFill(surface, 0, 0, SurfaceMaxX(surface) + 1, SurfaceMaxY(surface) + 1, DisplayColour(c.colour));
    }
    void operator()(const LineItem& l) const {
        PaintLine(surface, l.from.X, l.from.Y, l.to.X, l.to.Y, {DisplayColour(l.colour), l.width, l.pattern});
    }
    void operator()(const PolylineItem& p) const {
        PaintPolyline(surface, p.points, {DisplayColour(p.colour), p.width, p.pattern});
    }
    // The frame runs along x + width and y + height. Its lines are always one pixel wide and
    // solid, whatever pen the list uses elsewhere.
    void operator()(const BoxItem& b) const {
        PaintFill(surface, b.x, b.y, b.width, b.height, DisplayColour(b.fill));
        if (!b.frame) return;
        const PenSetting pen{DisplayColour(*b.frame), 1, PenPattern::Solid};
        // 64-bit corners: a box at the end of the pixel range must not wrap
        // round to the other side.
        const int32_t r = Clamped(int64_t(b.x) + b.width), d = Clamped(int64_t(b.y) + b.height);
        PaintLine(surface, b.x, b.y, r, b.y, pen);
        PaintLine(surface, r, b.y, r, d, pen);
        PaintLine(surface, r, d, b.x, d, pen);
        PaintLine(surface, b.x, d, b.x, b.y, pen);
    }
    void operator()(const MarkerItem& m) const {
        PaintMarker(surface, m.shape, m.at.X, m.at.Y, m.size, DisplayColour(m.fill), DisplayColour(m.outline), m.outlineWidth);
    }
    // With no background, the colour is set to 0 and hasBackground tells the surface to ignore it.
    void operator()(const TextItem& t) const {
        TextSetting setting;
        setting.colour = DisplayColour(t.colour);
        setting.hasBackground = t.background.has_value();
        setting.background = t.background ? DisplayColour(*t.background) : 0;
        setting.anchorH = static_cast<uint8_t>(t.anchorH);
        setting.anchorV = static_cast<uint8_t>(t.anchorV);
        setting.font = ListFontName;
        setting.size = t.fontSize;
        setting.bold = t.bold;
        const TextBox box = BoxOfText(t, list.cell);
        // The box width comes from the layout cell. At least 1 is passed, so an empty box (left
        // 10, right 10) still gives a positive fit width.
        setting.fitWidth = std::max(1, box.right - box.left);
        PaintText(surface, t.at.X, t.at.Y, t.text, setting);
    }
    void operator()(const ImageItem& i) const {
        // The image gets its own painter on the surface pixels, scaled like the surface's painting
        // functions. SurfaceTouched then reports the change.
        QPainter p(&SurfaceImage(surface));
        ScaleToSurface(surface, p, false);
        DrawImage(p, i);
        SurfaceTouched(surface);
    }
};

// Dash and gap in points, as on the surface.
constexpr qreal DashOn = 8, DashOff = 5, DotOn = 2, DotOff = 4;

// Qt counts a dash pattern in pen widths, so dividing by w keeps the dashes in points. A dashed
// pen of width 2 gets {4, 2.5}, which is 8 and 5 points. Flat caps stop round caps from
// lengthening each dash.
QPen VectorPen(const Rgb& c, int32_t width, PenPattern pattern) {
    const qreal w = std::max<int32_t>(1, width);
    QPen pen(Colour(c), w, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    if (pattern != PenPattern::Solid) {
        const bool dashed = pattern == PenPattern::Dashed;
        pen.setCapStyle(Qt::FlatCap);
        pen.setDashPattern({(dashed ? DashOn : DotOn) / w, (dashed ? DashOff : DotOff) / w});
    }
    return pen;
}

// Draws the same items as OnSurface, but as Qt vectors and text in list coordinates, for any
// device such as a PDF.
struct WithPainter {
    QPainter& p;
    const DrawingList& list;
    QString family;  // of the list font, asked for once per list

    void operator()(const ClearItem& c) const {
        // The clear covers the list's own width and height, not the device, so the caller's
        // transform decides where it lands.
        p.fillRect(QRectF(0, 0, list.width, list.height), Colour(c.colour));
    }
    void operator()(const LineItem& l) const {
        p.setPen(VectorPen(l.colour, l.width, l.pattern));
        p.drawLine(QLineF(l.from.X, l.from.Y, l.to.X, l.to.Y));
    }
    void operator()(const PolylineItem& l) const {
        // A polyline needs at least two points; one point or none draws nothing.
        if (l.points.size() < 2) return;
        QPolygonF path;
        for (const SurfacePoint& q : l.points) path << QPointF(q.X, q.Y);
        p.setPen(VectorPen(l.colour, l.width, l.pattern));
        p.drawPolyline(path);
    }
    void operator()(const BoxItem& b) const {
        const QRectF r(b.x, b.y, b.width, b.height);
        p.fillRect(r, Colour(b.fill));
        if (b.frame) {
            p.setPen(QPen(Colour(*b.frame), 1));
            // NoBrush keeps drawRect from filling the rectangle a second time over the fill just
            // made.
            p.setBrush(Qt::NoBrush);
            p.drawRect(r);
        }
    }
    void operator()(const MarkerItem& m) const {
        const qreal x = m.at.X, y = m.at.Y, s = m.size;
        if (m.shape == MarkerShape::Dot) {
            // The integer halving matches the surface's dot. Size 5 gives 5 / 2 = 2, so half is
            // 2.5 and the dot is a 5 x 5 square centred on the point.
            const qreal half = qreal(m.size / 2) + 0.5;
            p.fillRect(QRectF(x - half, y - half, 2 * half, 2 * half), Colour(m.fill));
            return;
        }
        // Every shape but the dot has an outline at least one unit wide. For these shapes, s is
        // the half extent, so each one spans 2s.
        p.setPen(QPen(Colour(m.outline), std::max<int32_t>(1, m.outlineWidth)));
        p.setBrush(Colour(m.fill));
        switch (m.shape) {
            case MarkerShape::Disc: p.drawEllipse(QPointF(x, y), s, s); break;
            case MarkerShape::Square: p.drawRect(QRectF(x - s, y - s, 2 * s, 2 * s)); break;
            case MarkerShape::Diamond:
                p.drawPolygon(QPolygonF({{x, y - s}, {x + s, y}, {x, y + s}, {x - s, y}}));
                break;
            case MarkerShape::Dot: break;
        }
    }
    void operator()(const TextItem& t) const {
        // The box comes from the cell, as the layout counted it; the glyphs
        // are drawn at the font's own advance, which is no wider.
        const TextBox b = BoxOfText(t, list.cell);
        // Characters below 0x20 and DEL are dropped from what is drawn. The background box is
        // still filled even when nothing is left.
        QString shown;
        for (const QChar c : QString::fromStdString(t.text))
            if (c.unicode() >= 0x20 && c.unicode() != 0x7F) shown.append(c);
        const QRectF box(b.left, b.top, b.right - b.left, b.bottom - b.top);
        if (t.background) p.fillRect(box, Colour(*t.background));
        if (shown.isEmpty()) return;
        QFont font(family);
        // List points are 1/96 inch: the size in points is 96/72 of them.
        font.setPixelSize(std::max(1, int(std::lround(t.fontSize * 96.0 / 72.0))));
        font.setBold(t.bold);
        // Every character exactly one cell wide, whatever the font's own advance.
        const int32_t n = CharacterCount(t.text);
        const qreal cellW = n > 0 ? box.width() / n : 0;
        // The spacing is reset first so that the advance of "M" is measured without any spacing
        // from earlier settings.
        font.setLetterSpacing(QFont::AbsoluteSpacing, 0);
        const QFontMetricsF metrics(font, p.device());
        const qreal natural = metrics.horizontalAdvance(QStringLiteral("M"));
        // The gap between the cell and the natural advance is added to each character. A cell of 8
        // with an "M" of 7.2 adds 0.8.
        if (natural > 0 && cellW > 0) font.setLetterSpacing(QFont::AbsoluteSpacing, cellW - natural);
        p.setFont(font);
        p.setPen(Colour(t.colour));
        // The ascent is measured with the final font. The baseline sits that far below the top but
        // never below the bottom of the box.
        const qreal ascent = QFontMetricsF(font, p.device()).ascent();
        p.drawText(QPointF(box.left(), box.top() + std::min(ascent, box.height())), shown);
    }
    void operator()(const ImageItem& i) const { DrawImage(p, i); }
};

}  // namespace

// The fourth value is the width of 100 x's times 10, which is the advance of 1000 characters. If
// 100 x's measure 720, it holds 7200.
TextCell ListFontCell(TFonts& fonts, int32_t points) {
    // The advance from a long run of characters: one glyph's width is rounded.
    constexpr int32_t Run = 100;
    return {TextWidthIn(fonts, "T", ListFontName, points, false),
            TextHeightIn(fonts, ListFontName, points, false), points,
            TextWidthIn(fonts, std::string(Run, 'x'), ListFontName, points, false) * (1000 / Run)};
}

// One more than the maximum index, as for the clear, so the frame counts pixels, not the last
// index.
ChartFrame SurfaceFrame(TSurface& surface, int32_t textPoints) {
    ChartFrame f;
    f.width = SurfaceMaxX(surface) + 1;
    f.height = SurfaceMaxY(surface) + 1;
    f.cell = ListFontCell(surface.Fonts, textPoints);
    return f;
}

void RenderOnSurface(TSurface& surface, const DrawingList& list) {
    const OnSurface paint{surface, list};
    // Items are painted in list order, so later items cover earlier ones.
    for (const DrawItem& item : list.items) std::visit(paint, item);
}

void RenderWithPainter(const DrawingList& list, QPainter& painter) {
    // Save and restore return the caller's painter free of the antialiasing, pens, brushes and
    // fonts that the items set.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    const WithPainter paint{painter, list, QString::fromStdString(ResolvedFontFamily(ListFontName))};
    for (const DrawItem& item : list.items) std::visit(paint, item);
    painter.restore();
}

// The cached pixels are reused only when every condition below holds. Otherwise the list is
// rendered again, and the cache is refilled or emptied.
void ShowOnSurface(TSurface& surface, const DrawingList& list, PaintedList& painted) {
    QImage& image = SurfaceImage(surface);
    // Only a list that clears the surface first leaves the same pixels
    // whatever was there before.
    const bool covers = !list.items.empty() && std::holds_alternative<ClearItem>(list.items.front());
    // The horizontal resolution also has to match, so pixels kept at another surface scale are
    // never shown.
    if (covers && !painted.image.isNull() && painted.image.size() == image.size() &&
        painted.image.dotsPerMeterX() == image.dotsPerMeterX()) {
        // QImage assignment shares the pixel data, and the first later write to the surface copies
        // it.
        image = painted.image;  // shared until the surface is drawn on
        SurfaceTouched(surface);
        return;
    }
    RenderOnSurface(surface, list);
    // A list without a leading clear depends on what was there before, so its result is not kept.
    painted.image = covers ? image : QImage();
}
