// SPDX-License-Identifier: GPL-3.0-or-later
#include "framework/PhotoDecode.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QTransform>
#include <cmath>
#include <string_view>

#include "photo/Exif.h"
#include "study/TextCodec.h"

namespace {

// The size to decode at: the file's own, or its half, quarter or eighth,
// the first that holds at most MaxPhotoPixels. libjpeg decodes these
// directly from the coefficients, so no picture larger than the result is
// ever made; an empty size when even an eighth is too large.
QSize DecodeSize(const QSize& file) {
    for (const int64_t d : {1, 2, 4, 8}) {
        const int64_t w = (file.width() + d - 1) / d, h = (file.height() + d - 1) / d;
        if (w * h <= MaxPhotoPixels) return QSize(int(w), int(h));
    }
    return {};
}

// EXIF orientations 2..8 as the turn that shows the scene upright.
QImage Upright(const QImage& picture, int32_t orientation) {
    QTransform t;
    switch (orientation) {
        case 2: return picture.mirrored(true, false);
        case 3: return picture.transformed(t.rotate(180));
        case 4: return picture.mirrored(false, true);
        case 5: return picture.transformed(t.rotate(90)).mirrored(true, false);
        case 6: return picture.transformed(t.rotate(90));
        case 7: return picture.transformed(t.rotate(270)).mirrored(true, false);
        case 8: return picture.transformed(t.rotate(270));
        default: return picture;
    }
}

}  // namespace

Result<PhotoImage> DecodePhoto(const QByteArray& bytes, int32_t orientation) {
    using R = Result<PhotoImage>;
    const std::string_view view(bytes.constData(), std::size_t(bytes.size()));
    if (const std::string refused = PhotoFileRefusal(view); !refused.empty()) return R::Fail(refused);

    QByteArray data = bytes;  // shared, not copied
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "jpeg");
    reader.setAutoTransform(false);
    reader.setAllocationLimit(MaxPhotoDecodeMegabytes);
    const QSize fileSize = reader.size();
    if (!fileSize.isValid() || fileSize.isEmpty())
        return R::Fail("Das Foto lässt sich nicht lesen: die JPEG-Datei nennt keine Bildgröße.");
    const QSize decodeSize = DecodeSize(fileSize);
    if (decodeSize.isEmpty())
        return R::Fail("Das Foto ist mit " + std::to_string(fileSize.width()) + " x " +
                       std::to_string(fileSize.height()) +
                       " Bildpunkten zu groß, auch verkleinert; ein Foto des Telefons hat "
                       "höchstens etwa 50 Millionen.");
    if (decodeSize != fileSize) reader.setScaledSize(decodeSize);
    QImage picture;
    if (!reader.read(&picture) || picture.isNull())
        return R::Fail("Das Foto lässt sich nicht lesen (" +
                       ShownText(reader.errorString().toStdString()) +
                       "). Bitte das Foto so, wie die Kamera es gespeichert hat, als JPEG öffnen.");
    picture = Upright(picture.convertToFormat(QImage::Format_Grayscale8), orientation);

    PhotoImage image;
    image.Width = picture.width();
    image.Height = picture.height();
    // Width of the decoded picture over the file's, before turning: both
    // sides shrink alike.
    image.ScaleFromFile = static_cast<long double>(decodeSize.width()) / fileSize.width();
    image.Grey.resize(std::size_t(image.Width) * std::size_t(image.Height));
    for (int32_t y = 0; y < image.Height; ++y) {
        const uchar* row = picture.constScanLine(y);
        std::copy(row, row + image.Width, image.Grey.begin() + std::ptrdiff_t(y) * image.Width);
    }
    return R::Fine(std::move(image));
}

Result<QByteArray> ReadPhotoFile(const std::string& path) {
    using R = Result<QByteArray>;
    const QString name = QString::fromStdString(path);
    const QFileInfo info(name);
    if (!info.exists()) return R::Fail("Die Datei gibt es nicht.");
    if (info.isDir()) return R::Fail("Das ist ein Ordner, kein Foto.");
    if (info.size() > MaxPhotoFileBytes)
        return R::Fail("Die Datei ist mit " + std::to_string(info.size() / (1024 * 1024)) +
                       " MB zu groß für ein Foto (höchstens 200 MB).");
    QFile file(name);
    if (!file.open(QIODevice::ReadOnly)) return R::Fail("Die Datei lässt sich nicht lesen.");
    return R::Fine(file.readAll());
}
