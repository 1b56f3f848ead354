// SPDX-License-Identifier: GPL-3.0-or-later
#include "framework/Pictures.h"

#include <QBuffer>
#include <QImage>
#include <QImageWriter>
#include <QPainter>
#include <algorithm>
#include <vector>

#include "charts/HelpPage.h"
#include "framework/FensterGraf.h"
#include "framework/ListRenderer.h"
#include "framework/SafeFiles.h"
#include "framework/Surface.h"
#include "study/NumberTexts.h"

namespace {

// The size of the help page's text when the program shows it at its start.
constexpr int32_t HelpPagePoints = 10;

}  // namespace

// Returns false without drawing when the file is missing or cannot be read. The surface is not
// cleared here; InitGraphics does that first.
bool ShowHelpPage(TSurface& surface, const std::string& FileName, int32_t Size) {
    if (!FileThere(FileName)) return false;
    std::vector<std::string> lines;
    if (!ReadTextLines(FileName, lines)) return false;  // unreadable: as if missing
    RenderOnSurface(surface, HelpPageList(lines, SurfaceFrame(surface, Size), Size));
    return true;
}

// Returns quietly, drawing nothing, when the file is missing, Qt cannot load it, or the surface
// has no image.
void LoadPicture(TSurface& surface, const std::string& FileName, int32_t X, int32_t Y,
                 const std::string& StartPictureName) {
    if (!FileThere(FileName)) return;
    QImage picture;
    if (!picture.load(QString::fromStdString(FileName))) return;
    if (FileName == StartPictureName) {
        // Centring works from the maximum index. For example, a maximum of 639 and a picture 200
        // wide give X = 219.
        X = (SurfaceMaxX(surface) - picture.width()) / 2;
        Y = (SurfaceMaxY(surface) - picture.height()) / 2;
    }
    QImage& img = SurfaceImage(surface);
    if (img.isNull()) return;
    {
        QPainter p(&img);
        // The painter uses surface coordinates, so X and Y are surface pixels at any surface
        // scale.
        ScaleToSurface(surface, p, false);
        p.drawImage(QPoint(X, Y), picture);
    }
    SurfaceTouched(surface);
}

Result<std::string> PictureBytes(const TSurface& surface, int32_t X1, int32_t Y1, int32_t X2, int32_t Y2) {
    using R = Result<std::string>;
    // The corners are inclusive, so X1 = 10 and X2 = 19 give a width of 10. Reversed corners give
    // a size of 0 or less and are refused.
    const int64_t width = int64_t(X2) - X1 + 1;
    const int64_t height = int64_t(Y2) - Y1 + 1;
    if (width <= 0 || height <= 0 || width > 32767 || height > 32767)
        return R::Fail("das Rechteck von (" + std::to_string(X1) + ", " + std::to_string(Y1) +
                       ") bis (" + std::to_string(X2) + ", " + std::to_string(Y2) +
                       ") enthält kein Bild.");

    const QImage& image = SurfaceImage(surface);
    // Pixels outside the surface come out white, the window colour. A scaled
    // surface gives the picture at its own pixels.
    const int s = SurfaceScale(surface);
    // The picture has the surface's real pixels, s per surface point. For example, a width of 10
    // at scale 2 becomes 20.
    QImage picture(int(width) * s, int(height) * s, QImage::Format_RGB32);
    picture.fill(Qt::white);
    {
        QPainter p(&picture);
        // A corner far outside stays outside: clamp before it can wrap.
        auto at = [s](int32_t v) {
            // Each corner coordinate is scaled by s, then limited to plus or minus 2^30.
            return int(std::clamp<int64_t>(int64_t(v) * s, -(int64_t(1) << 30), int64_t(1) << 30));
        };
        // Any part of the source rectangle outside the surface image leaves the white fill in
        // place.
        p.drawImage(QPoint(0, 0), image, QRect(at(X1), at(Y1), int(width) * s, int(height) * s));
    }
    picture.setDevicePixelRatio(1.0);
    // A null surface image gets the fixed 3780 dots per metre. Otherwise the surface's own
    // resolution is copied, so the file keeps it.
    picture.setDotsPerMeterX(image.isNull() ? 3780 : image.dotsPerMeterX());
    picture.setDotsPerMeterY(image.isNull() ? 3780 : image.dotsPerMeterY());

    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // The BMP is encoded into memory, and the bytes are returned only when the whole image was
    // written.
    QImageWriter writer(&buffer, "bmp");
    if (!writer.write(picture)) return R::Fail("das Bild lässt sich nicht als BMP kodieren.");
    return R::Fine(std::string(bytes.constData(), std::size_t(bytes.size())));
}

Outcome SavePicture(const TSurface& surface, const std::string& FileName, int32_t X1, int32_t Y1, int32_t X2, int32_t Y2) {
    const Result<std::string> bytes = PictureBytes(surface, X1, Y1, X2, Y2);
    if (!bytes.ok) return Outcome::Fail("Bilddatei \u201E" + FileName + "\u201C: " + bytes.message);
    // The name is split at its last '/'. "out/a.bmp" becomes "out/" and "a.bmp", and a name with
    // no slash is written in the working directory.
    const std::size_t slash = FileName.find_last_of('/');
    const std::string folder = slash == std::string::npos ? "" : FileName.substr(0, slash + 1);
    const std::string name = slash == std::string::npos ? FileName : FileName.substr(slash + 1);
    const Outcome written = WriteWholeFile(folder, name, bytes.value);
    if (!written.ok) return Outcome::Fail("Bilddatei " + written.message);
    return written;
}

bool InitGraphics(TSurface& surface, bool HelpPage, bool StartPicture, const ProgramNames& Names) {
    // The clear comes first, so the help page and the picture are drawn on an empty surface. With
    // HelpPage false, no help file is read.
    ClearSurface(surface);
    const bool help = HelpPage && ShowHelpPage(surface, Names.HelpFileName, HelpPagePoints);
    // The start picture is drawn after the help page, over it. LoadPicture centres it because the
    // name passed equals StartPictureName.
    if (StartPicture) LoadPicture(surface, Names.StartPictureName, 0, 0, Names.StartPictureName);
    return help;
}
