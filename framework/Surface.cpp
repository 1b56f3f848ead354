// SPDX-License-Identifier: GPL-3.0-or-later
#include "framework/Surface.h"

#include <QColor>
#include <QFile>
#include <QFont>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QPen>
#include <QPolygonF>
#include <algorithm>
#include <climits>
#include <cmath>
#include <map>

#include "study/TextCodec.h"

namespace {

constexpr uint32_t WindowColour = 0xFFFFFF;
// Font sizes in points map to pixels as on a 96 dpi display: 10 pt = 13 px.
constexpr int DotsPerMeter96 = 3780;

constexpr int32_t MaxSurfaceScale = 8;

QRgb ToRgb(uint32_t c) {
    return qRgb(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF));
}

bool Inside(const QImage& img, int32_t x, int32_t y) {
    return x >= 0 && y >= 0 && x < img.width() && y < img.height();
}

// The image pixels of surface pixel (x, y), clipped to the image; empty outside.
QRect PixelBlock(const QImage& img, int32_t scale, int32_t x, int32_t y) {
    const int64_t s = scale;
    const int64_t left = std::max<int64_t>(int64_t(x) * s, 0);
    const int64_t top = std::max<int64_t>(int64_t(y) * s, 0);
    const int64_t right = std::min<int64_t>(int64_t(x) * s + s, img.width());
    const int64_t bottom = std::min<int64_t>(int64_t(y) * s + s, img.height());
    if (left >= right || top >= bottom) return QRect();
    return QRect(int(left), int(top), int(right - left), int(bottom - top));
}

// One painter per operation keeps the image free for the window between
// operations; pixels and lines stay aliased so colours are exact.
struct SurfacePainter : QPainter {
    explicit SurfacePainter(TSurface& surface, bool atPixelCentres = false)
        : QPainter(&surface.Image) {
        setRenderHint(QPainter::Antialiasing, false);
        ScaleToSurface(surface, *this, atPixelCentres);
    }
};

bool IEquals(const std::string& a, const char* b) {
    return QString::fromStdString(a).compare(QLatin1String(b), Qt::CaseInsensitive) == 0;
}

}  // namespace

bool TFonts::Key::operator<(const Key& o) const {
    if (name != o.name) return name < o.name;
    if (size != o.size) return size < o.size;
    return bold < o.bold;
}

const TFonts::Measured& TFonts::For(const std::string& name, int32_t size, bool bold) {
    Key key{name, size, bold};
    if (last_ && !(key < lastKey_) && !(lastKey_ < key)) return *last_;
    auto it = fonts_.find(key);
    if (it == fonts_.end()) {
        auto family = families_.find(name);
        if (family == families_.end()) family = families_.emplace(name, ResolvedFontFamily(name)).first;
        QFont f(QString::fromStdString(family->second));
        f.setPixelSize(std::max(1, int(std::lround(size * 96.0 / 72.0))));
        f.setBold(bold);
        f.setItalic(false);
        f.setUnderline(false);
        f.setStrikeOut(false);
        it = fonts_.emplace(key, Measured{f, QFontMetrics(f)}).first;
    }
    last_ = &it->second;
    lastKey_ = key;
    return *last_;
}


QImage& SurfaceImage(TSurface& surface) { return surface.Image; }
const QImage& SurfaceImage(const TSurface& surface) { return surface.Image; }

void CreateSurface(TSurface& surface, int32_t width, int32_t height, int32_t scale) {
    const int32_t s = std::clamp<int32_t>(scale, 1, MaxSurfaceScale);
    const int32_t w = std::max(1, width), h = std::max(1, height);
    QImage img(w * s, h * s, QImage::Format_RGB32);
    // The same physical size at any scale: a scaled chart prints as large, only sharper.
    img.setDotsPerMeterX(DotsPerMeter96 * s);
    img.setDotsPerMeterY(DotsPerMeter96 * s);
    img.setDevicePixelRatio(1.0);
    img.fill(ToRgb(WindowColour));
    surface.Image = img;
    surface.Scale = s;
    SurfaceTouched(surface);
}

int32_t SurfaceScale(const TSurface& surface) { return surface.Scale; }

void ScaleToSurface(const TSurface& surface, QPainter& painter, bool atPixelCentres) {
    if (surface.Scale == 1) return;
    painter.scale(surface.Scale, surface.Scale);
    // A surface pixel is a block of scale x scale; its centre is half a
    // surface pixel from its corner.
    if (atPixelCentres) painter.translate(0.5, 0.5);
}

void SetSurfaceRepaint(TSurface& surface, std::function<void()> repaint) {
    surface.RepaintRequest = std::move(repaint);
}

void SurfaceTouched(TSurface& surface) {
    if (surface.RepaintPending || !surface.RepaintRequest) return;
    surface.RepaintPending = true;
    surface.RepaintRequest();
}

// The window has painted: the next drawing asks for a paint again.
void SurfaceShown(TSurface& surface) { surface.RepaintPending = false; }

QColor DisplayColour(uint32_t colour) {
    return QColor(int(colour & 0xFF), int((colour >> 8) & 0xFF), int((colour >> 16) & 0xFF));
}

uint32_t DisplayColour(const Rgb& colour) {
    return uint32_t(colour.r) | (uint32_t(colour.g) << 8) | (uint32_t(colour.b) << 16);
}

std::string ResolvedFontFamily(const std::string& Name) {
    QStringList candidates;
    if (IEquals(Name, "Courier") || IEquals(Name, "Courier New")) {
        candidates = {"Courier", "Courier New", "Nimbus Mono PS", "Nimbus Mono L",
                      "Liberation Mono", "DejaVu Sans Mono", "FreeMono"};
    } else if (IEquals(Name, "System") || IEquals(Name, "Fixedsys")) {
        candidates = {"DejaVu Sans Mono", "Liberation Mono", "Nimbus Mono PS", "FreeMono"};
    } else {
        candidates = {QString::fromStdString(Name)};
    }
    const QStringList families = QFontDatabase::families();
    std::string family;
    for (const QString& c : candidates) {
        for (const QString& f : families) {
            if (f.compare(c, Qt::CaseInsensitive) == 0) {
                family = f.toStdString();
                break;
            }
        }
        if (!family.empty()) break;
    }
    if (family.empty()) {
        // Unknown name: a mapped fixed-pitch name falls back to the system's
        // fixed font; any other name is left to the font matcher.
        if (candidates.size() > 1)
            family = QFontDatabase::systemFont(QFontDatabase::FixedFont).family().toStdString();
        else
            family = Name;
    }
    return family;
}

QFont PaintFont(TFonts& fonts, const std::string& Font, int32_t Size, bool Bold) {
    return fonts.For(Font, Size, Bold).font;
}

// A page shows what fits the tallest screen (2160 pixels of 8-pixel cells
// and a margin); a longer file is read only that far, so a huge one does not
// hold up the start.
constexpr qint64 MaxPageBytes = 64 * 1024;
constexpr std::size_t MaxPageLines = 500;

bool ReadTextLines(const std::string& FileName, std::vector<std::string>& Lines) {
    Lines.clear();
    QFile file(QString::fromStdString(FileName));
    if (!file.open(QIODevice::ReadOnly)) return false;
    std::string bytes = file.read(MaxPageBytes + 1).toStdString();
    if (file.error() != QFileDevice::NoError) return false;
    file.close();
    if (bytes.size() > static_cast<std::size_t>(MaxPageBytes)) {
        // Cut after the last whole line, or at least not inside a UTF-8
        // character, so that the encoding is judged on whole characters.
        bytes.resize(static_cast<std::size_t>(MaxPageBytes));
        const std::size_t end = bytes.find_last_of("\r\n");
        if (end != std::string::npos) {
            bytes.resize(end + 1);
        } else {
            // The last character's first byte, and how many bytes it needs.
            std::size_t lead = bytes.size() - 1;
            while (lead > 0 && bytes.size() - lead < 4 &&
                   (static_cast<unsigned char>(bytes[lead]) & 0xC0) == 0x80)
                --lead;
            const unsigned char c = static_cast<unsigned char>(bytes[lead]);
            const std::size_t needs = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
            if (bytes.size() - lead < needs) bytes.resize(lead);
        }
    }
    std::size_t terminated = 0;
    Lines = SplitLines(TextToUtf8(bytes), MaxPageLines, terminated);
    return true;
}

void ClearSurface(TSurface& surface, const Rgb& Colour) {
    surface.CaptionStatus.clear();
    QImage& img = surface.Image;
    if (img.isNull()) return;
    img.fill(ToRgb(DisplayColour(Colour)));
    SurfaceTouched(surface);
}

// No surface yet: no pixel either.
int32_t SurfaceMaxX(const TSurface& surface) {
    return surface.Image.isNull() ? -1 : surface.Image.width() / surface.Scale - 1;
}
int32_t SurfaceMaxY(const TSurface& surface) {
    return surface.Image.isNull() ? -1 : surface.Image.height() / surface.Scale - 1;
}

void PaintPixel(TSurface& surface, int32_t X, int32_t Y, uint32_t Colour) {
    QImage& img = surface.Image;
    if (surface.Scale == 1) {
        if (!Inside(img, X, Y)) return;
        reinterpret_cast<QRgb*>(img.scanLine(Y))[X] = ToRgb(Colour);
    } else {
        const QRect block = PixelBlock(img, surface.Scale, X, Y);
        if (block.isEmpty()) return;
        const QRgb c = ToRgb(Colour);
        for (int y = block.top(); y <= block.bottom(); ++y) {
            QRgb* line = reinterpret_cast<QRgb*>(img.scanLine(y));
            std::fill(line + block.left(), line + block.right() + 1, c);
        }
    }
    SurfaceTouched(surface);
}

void PaintLine(TSurface& surface, int32_t X1, int32_t Y1, int32_t X2, int32_t Y2,
               const PenSetting& pen) {
    if (pen.pattern != PenPattern::Solid) {
        PaintPolyline(surface, {{X1, Y1}, {X2, Y2}}, pen);
        return;
    }
    QImage& img = surface.Image;
    if (img.isNull()) return;
    const QColor colour = DisplayColour(pen.colour);
    const int32_t width = pen.width;
    if (width <= 1 && surface.Scale == 1) {
        // A one-pixel line leaves its end point alone (the next segment of a
        // path starts there); Qt's cosmetic line paints it, so put it back.
        const bool endInside = Inside(img, X2, Y2);
        const QRgb endPixel = endInside ? img.pixel(X2, Y2) : 0;
        {
            SurfacePainter p(surface);
            p.setPen(QPen(colour, 0));
            p.drawLine(QLineF(X1, Y1, X2, Y2));
        }
        if (endInside) reinterpret_cast<QRgb*>(img.scanLine(Y2))[X2] = endPixel;
    } else if (width <= 1) {
        // The same one-pixel line, a block wide: the square caps cover the
        // blocks of both ends, and the end block is put back as above.
        const QRect endBlock = PixelBlock(img, surface.Scale, X2, Y2);
        const QImage endPixels = endBlock.isEmpty() ? QImage() : img.copy(endBlock);
        {
            SurfacePainter p(surface, true);
            p.setPen(QPen(colour, 1, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
            p.drawLine(QLineF(X1, Y1, X2, Y2));
        }
        if (!endBlock.isEmpty()) {
            QPainter p(&img);
            p.drawImage(endBlock.topLeft(), endPixels);
        }
    } else {
        SurfacePainter p(surface, true);
        p.setPen(QPen(colour, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawLine(QLineF(X1, Y1, X2, Y2));
    }
    SurfaceTouched(surface);
}

void PaintPolyline(TSurface& surface, const std::vector<SurfacePoint>& Points, const PenSetting& pen) {
    QImage& img = surface.Image;
    if (img.isNull() || Points.size() < 2) return;
    QPolygonF path;
    path.reserve(qsizetype(Points.size()));
    for (const SurfacePoint& p : Points) path << QPointF(p.X, p.Y);
    const int32_t width = std::max<int32_t>(1, pen.width);
    QPen qpen(DisplayColour(pen.colour), width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    // Dash and gap in surface pixels; Qt counts them in pen widths.
    constexpr qreal DashOn = 8, DashOff = 5, DotOn = 2, DotOff = 4;
    if (pen.pattern != PenPattern::Solid) {
        const bool dashed = pen.pattern == PenPattern::Dashed;
        qpen.setCapStyle(Qt::FlatCap);
        qpen.setDashPattern({(dashed ? DashOn : DotOn) / width, (dashed ? DashOff : DotOff) / width});
    }
    {
        SurfacePainter p(surface, true);
        p.setPen(qpen);
        p.drawPolyline(path);
    }
    SurfaceTouched(surface);
}

void PaintFill(TSurface& surface, int32_t X, int32_t Y, int32_t Width, int32_t Height,
               uint32_t Colour) {
    QImage& img = surface.Image;
    // 64-bit corners: a box near the end of the pixel range must not wrap.
    const int64_t x2 = int64_t(X) + Width, y2 = int64_t(Y) + Height;
    if (img.isNull() || Width <= 0 || Height <= 0) return;
    const int64_t s = surface.Scale;
    const int64_t left = std::max<int64_t>(X * s, 0), top = std::max<int64_t>(Y * s, 0);
    const int64_t right = std::min<int64_t>(x2 * s, img.width()),
                  bottom = std::min<int64_t>(y2 * s, img.height());
    if (left >= right || top >= bottom) return;
    const QRgb fill = ToRgb(Colour);
    for (int64_t y = top; y < bottom; ++y) {
        QRgb* line = reinterpret_cast<QRgb*>(img.scanLine(int(y)));
        std::fill(line + left, line + right, fill);
    }
    SurfaceTouched(surface);
}

void PaintText(TSurface& surface, int32_t X, int32_t Y, const std::string& Text,
               const TextSetting& setting) {
    const TFonts::Measured& cf = surface.Fonts.For(setting.font, setting.size, setting.bold);
    const QString text = QString::fromStdString(Text);
    int32_t w = cf.metrics.horizontalAdvance(text);
    const int32_t h = cf.metrics.height();
    // A screen font's glyphs advance by their own rounded widths, which at
    // some sizes exceed what the layout counted: such a text keeps to its
    // box, so that it meets no other text and no axis.
    QFont font = cf.font;
    if (setting.fitWidth > 0 && w > setting.fitWidth && text.size() > 1) {
        font.setLetterSpacing(QFont::AbsoluteSpacing,
                              -qreal(w - setting.fitWidth) / qreal(text.size() - 1));
        w = setting.fitWidth;
    }

    // Anchors other than 1 and 2 act as 0. 64-bit: a chart may place a
    // label at the end of the pixel range.
    int64_t left = X;
    if (setting.anchorH == 1) left = int64_t(X) - w / 2;
    else if (setting.anchorH == 2) left = int64_t(X) - w;
    int64_t top = int64_t(Y) - h;
    if (setting.anchorV == 1) top = int64_t(Y) - h / 2;
    else if (setting.anchorV == 2) top = Y;

    // Control characters (the bell of a rejected number) have no picture: the
    // fonts would show them as boxes. A text of nothing else leaves no trace.
    QString shown;
    shown.reserve(text.size());
    for (const QChar c : text)
        if (c.unicode() >= 0x20 && c.unicode() != 0x7F) shown.append(c);
    if (shown.isEmpty() && !text.isEmpty()) return;

    if (surface.Image.isNull()) return;
    if (left >= SurfaceMaxX(surface) + 1 || top >= SurfaceMaxY(surface) + 1 || left + w <= 0 || top + h <= 0)
        return;
    SurfacePainter p(surface);
    const QRect box(int(left), int(top), w, h);
    if (setting.hasBackground) p.fillRect(box, DisplayColour(setting.background));
    if (!shown.isEmpty()) {
        p.setFont(font);
        p.setPen(DisplayColour(setting.colour));
        p.drawText(QPoint(box.left(), box.top() + cf.metrics.ascent()), shown);
    }
    SurfaceTouched(surface);
}

int32_t TextWidthIn(TFonts& fonts, const std::string& Text, const std::string& Font, int32_t Size,
                    bool Bold) {
    return fonts.For(Font, Size, Bold).metrics.horizontalAdvance(QString::fromStdString(Text));
}

int32_t TextHeightIn(TFonts& fonts, const std::string& Font, int32_t Size, bool Bold) {
    return fonts.For(Font, Size, Bold).metrics.height();
}
