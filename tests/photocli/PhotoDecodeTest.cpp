// SPDX-License-Identifier: GPL-3.0-or-later
// Decoding photos with Qt: EXIF orientations (the table of EXIF 2.32: where
// the stored first row and column end up), photos larger than the pixel
// budget scaled down before decoding, files that are no JPEG refused with
// their reasons; and the image item painted by the list renderer.

#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "framework/ListRenderer.h"
#include "framework/PhotoDecode.h"
#include "photo/Exif.h"

namespace {

QByteArray Jpeg(const QImage& image, int quality = 95) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    EXPECT_TRUE(image.save(&buffer, "jpeg", quality));
    return bytes;
}

// Mean brightness of a square of the picture.
int MeanAt(const PhotoImage& p, int x0, int y0, int size) {
    long sum = 0;
    for (int y = y0; y < y0 + size; ++y)
        for (int x = x0; x < x0 + size; ++x) sum += p.Grey[std::size_t(y) * p.Width + x];
    return int(sum / (size * size));
}

TEST(PhotoDecodeTest, OrientationTurnsTheStoredCornerWhereExifSays) {
    // 80 x 40 stored, black, with a white 16 x 16 block in its first row and column.
    QImage stored(80, 40, QImage::Format_Grayscale8);
    stored.fill(0);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) stored.scanLine(y)[x] = 255;
    const QByteArray bytes = Jpeg(stored);
    enum Corner { TopLeft, TopRight, BottomRight, BottomLeft };
    struct Case {
        int orientation;
        bool turned;  // width and height swapped
        Corner corner;
    };
    const Case cases[] = {{1, false, TopLeft},    {2, false, TopRight}, {3, false, BottomRight},
                          {4, false, BottomLeft}, {5, true, TopLeft},   {6, true, TopRight},
                          {7, true, BottomRight}, {8, true, BottomLeft}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.orientation);
        const Result<PhotoImage> r = DecodePhoto(bytes, c.orientation);
        ASSERT_TRUE(r.ok) << r.message;
        const PhotoImage& p = r.value;
        EXPECT_EQ(p.Width, c.turned ? 40 : 80);
        EXPECT_EQ(p.Height, c.turned ? 80 : 40);
        EXPECT_EQ(static_cast<double>(p.ScaleFromFile), 1.0);
        const int right = p.Width - 12, bottom = p.Height - 12;
        const int corners[4][2] = {{2, 2}, {right, 2}, {right, bottom}, {2, bottom}};
        for (int k = 0; k < 4; ++k) {
            const int mean = MeanAt(p, corners[k][0], corners[k][1], 10);
            if (k == c.corner)
                EXPECT_GT(mean, 200) << "corner " << k;
            else
                EXPECT_LT(mean, 50) << "corner " << k;
        }
    }
}

TEST(PhotoDecodeTest, LargePhotosAreScaledDownBeforeDecoding) {
    // 20 000 x 3 000 (60 megapixels) and 6 000 x 3 000 (18): both beyond the
    // budget, decoded at a quarter and a half of their pixels.
    for (const QSize size : {QSize(20000, 3000), QSize(6000, 3000)}) {
        SCOPED_TRACE(size.width());
        QImage big(size, QImage::Format_Grayscale8);
        big.fill(100);
        const Result<PhotoImage> r = DecodePhoto(Jpeg(big, 50), 1);
        ASSERT_TRUE(r.ok) << r.message;
        EXPECT_LE(int64_t(r.value.Width) * r.value.Height, MaxPhotoPixels);
        // Scaled alike in both directions, to within a pixel of rounding.
        const long double s = r.value.ScaleFromFile;
        EXPECT_EQ(static_cast<double>(s), 0.5);
        EXPECT_NEAR(static_cast<double>(r.value.Width), static_cast<double>(size.width() * s), 1.0);
        EXPECT_NEAR(static_cast<double>(r.value.Height), static_cast<double>(size.height() * s), 1.0);
        EXPECT_NEAR(MeanAt(r.value, 10, 10, 8), 100, 3);
    }
    // A header that claims 64 000 x 64 000 (an eighth still 64 megapixels):
    // refused from the header alone, nothing decoded.
    const QByteArray claim(
        "\xFF\xD8"
        "\xFF\xC0\x00\x11\x08\xFA\x00\xFA\x00\x03\x01\x11\x00\x02\x11\x00\x03\x11\x00"
        "\xFF\xDA\x00\x0C\x03\x01\x00\x02\x11\x03\x11\x00\x3F\x00"
        "\x00\x00\xFF\xD9",
        39);
    const Result<PhotoImage> refused = DecodePhoto(claim, 1);
    ASSERT_FALSE(refused.ok);
    EXPECT_NE(refused.message.find("64000 x 64000 Bildpunkten zu groß"), std::string::npos)
        << refused.message;
}

TEST(PhotoDecodeTest, FilesThatAreNoJpegAreRefusedWithTheirReason) {
    QImage small(32, 32, QImage::Format_Grayscale8);
    small.fill(50);
    const QByteArray whole = Jpeg(small);
    QByteArray png;
    {
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        small.save(&buffer, "png");
    }
    struct Case {
        const char* name;
        QByteArray bytes;
        std::vector<std::string> reasonHas;
    };
    const Case cases[] = {
        {"HEIC", QByteArray("\0\0\0\x18" "ftypheic\0\0\0\0mif1heic", 24),
         {"HEIC", "JPEG", "„Maximale Kompatibilität“"}},
        {"PNG", png, {"kein Foto im Format JPEG"}},
        {"text", QByteArray("Messwerte zur Mondparallaxe\n"), {"kein Foto im Format JPEG"}},
        {"empty", QByteArray(), {"kein Foto im Format JPEG"}},
        {"cut in half", whole.left(whole.size() / 2), {"unvollständig"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Result<PhotoImage> r = DecodePhoto(c.bytes, 1);
        ASSERT_FALSE(r.ok);
        for (const std::string& part : c.reasonHas)
            EXPECT_NE(r.message.find(part), std::string::npos) << r.message;
    }
}

TEST(PhotoDecodeTest, ImageItemsArePaintedIntoTheirRectangle) {
    // A 2 x 2 picture (dark left, bright right) drawn into 40 x 20 points at (10, 10).
    DrawingList list;
    list.width = 60;
    list.height = 40;
    list.items.push_back(ClearItem{{255, 0, 0}});
    list.items.push_back(ImageItem{10, 10, 40, 20, 2, 2,
                                   std::make_shared<const std::vector<uint8_t>>(
                                       std::vector<uint8_t>{20, 230, 20, 230})});
    QImage target(60, 40, QImage::Format_RGB32);
    QPainter painter(&target);
    RenderWithPainter(list, painter);
    painter.end();
    EXPECT_EQ(target.pixel(5, 5) & 0xFFFFFF, 0xFF0000u) << "outside: the clear colour";
    EXPECT_LT(qGray(target.pixel(14, 20)), 60) << "left half dark";
    EXPECT_GT(qGray(target.pixel(46, 20)), 190) << "right half bright";
    EXPECT_EQ(target.pixel(55, 20) & 0xFFFFFF, 0xFF0000u);
    // Pixels that do not fill the stated size are not drawn.
    list.items.back() = ImageItem{10, 10, 40, 20, 4, 4,
                                  std::make_shared<const std::vector<uint8_t>>(std::vector<uint8_t>(3, 0))};
    target.fill(Qt::white);
    QPainter again(&target);
    RenderWithPainter(list, again);
    again.end();
    EXPECT_EQ(target.pixel(30, 20) & 0xFFFFFF, 0xFF0000u);
}

}  // namespace
