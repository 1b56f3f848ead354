// SPDX-License-Identifier: GPL-3.0-or-later
// Bitmap files: saving a rectangle of the surface and loading a picture.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <unistd.h>

#include "charts/DrawingList.h"
#include "framework/FensterGraf.h"
#include "framework/ListRenderer.h"
#include "framework/Pictures.h"
#include "framework/Surface.h"
#include "tests/framework/TestLoop.h"

namespace {

// Bits per pixel from the BMP info header (offset 28, two bytes little-endian).
int BmpBitCount(const QString& path) {
    // The results are -1 when the file cannot be opened and -2 when it is shorter than 30 bytes or
    // lacks the "BM" signature, so a failed read never looks like a bit count.
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return -1;
    const QByteArray head = f.read(30);
    if (head.size() < 30 || !head.startsWith("BM")) return -2;
    // The two bytes are little-endian: bytes 0x18 and 0x00 give 24.
    return uint8_t(head[28]) | (uint8_t(head[29]) << 8);
}

// Each test gets its own temporary folder and a freshly drawn 320 x 200 surface, so files and
// pixels from one test never reach another.
class PictureTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        CreateSurface(TestSurface, 320, 200);
        // A pattern of sixteen colours, with single pixels at the corners
        // of the saved rectangle.
        DrawingList scene;
        scene.width = 320;
        scene.height = 200;
        // Sixteen boxes, each 6 pixels wide, cover columns 0 to 95 and rows 0 to 49. Red rises by
        // 16 per box, green falls by 16, and blue alternates between 200 and 40, so neighbouring
        // boxes always differ.
        for (int i = 0; i < 16; ++i) {
            const Rgb c{uint8_t(i * 16), uint8_t(255 - i * 16), uint8_t(i % 2 ? 200 : 40)};
            scene.items.push_back(BoxItem{i * 6, 0, 6, 50, c, std::nullopt});
        }
        auto dot = [](int x, int y, Rgb c) {
            MarkerItem m;
            m.at = {x, y};
            m.fill = c;
            return m;
        };
        // The dots at (0,0) and (99,49) are the corners of the rectangle that
        // SavedRectangleReadsBackPixelForPixel saves. The dot at (100,50) is the first pixel
        // outside it.
        scene.items.push_back(dot(0, 0, Rgb{160, 28, 28}));
        scene.items.push_back(dot(99, 49, Rgb{0, 0, 160}));
        scene.items.push_back(dot(100, 50, Rgb{0, 160, 0}));  // just outside
        // The boxes look the same in every row, so the sloping line and the corner dots are what
        // make the row order visible. A file stored upside down would fail the comparison.
        LineItem line;
        line.from = {0, 25};
        line.to = {120, 40};
        line.colour = Rgb{252, 252, 72};
        scene.items.push_back(line);
        RenderOnSurface(TestSurface, scene);
    }
    std::string Path(const char* name) const { return dir.filePath(name).toStdString(); }
};

TEST_F(PictureTest, SavedRectangleReadsBackPixelForPixel) {
    const std::string name = Path("Bild01.bmp");
    // The corners are inclusive: 0,0 to 99,49 gives the 100 x 50 picture checked below.
    const Outcome r = SavePicture(TestSurface, name, 0, 0, 99, 49);
    ASSERT_TRUE(r.ok) << r.message;
    // The saved file must use 24 bits per pixel.
    EXPECT_EQ(BmpBitCount(QString::fromStdString(name)), 24);
    QImage back(QString::fromStdString(name));
    ASSERT_FALSE(back.isNull());
    ASSERT_EQ(back.size(), QSize(100, 50));
    // ASSERT stops at the first differing pixel and names its x and y, instead of reporting up to
    // 5000 failures.
    for (int y = 0; y < 50; ++y)
        for (int x = 0; x < 100; ++x)
            ASSERT_EQ(back.pixel(x, y), SurfaceImage(TestSurface).pixel(x, y)) << x << "," << y;
}

TEST_F(PictureTest, InnerRectangleStartsAtItsCorner) {
    const std::string name = Path("Teil.bmp");
    // 10,5 to 29,14 inclusive is 20 x 10, and pixel (0,0) of the file must equal surface pixel
    // (10,5).
    ASSERT_TRUE(SavePicture(TestSurface, name, 10, 5, 29, 14).ok);
    QImage back(QString::fromStdString(name));
    ASSERT_EQ(back.size(), QSize(20, 10));
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 20; ++x)
            ASSERT_EQ(back.pixel(x, y), SurfaceImage(TestSurface).pixel(x + 10, y + 5)) << x << "," << y;
}

TEST_F(PictureTest, ReplacesAnExistingFile) {
    const std::string name = Path("alt.bmp");
    {
        QFile f(QString::fromStdString(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // A 10 x 10 24-bit BMP takes 54 header bytes plus 10 rows of 32 bytes (30 padded to a
        // multiple of 4), which is 374 bytes. A size under 2000 therefore shows that the 200000
        // bytes were replaced, not just written over at the start.
        f.write(QByteArray(200000, 'x'));
    }
    ASSERT_TRUE(SavePicture(TestSurface, name, 0, 0, 9, 9).ok);
    QImage back(QString::fromStdString(name));
    EXPECT_EQ(back.size(), QSize(10, 10));
    EXPECT_LT(QFileInfo(QString::fromStdString(name)).size(), 2000);
}

TEST_F(PictureTest, UnwritableFileIsReportedNotFatal) {
    // A folder named like the target file makes the save hit a directory.
    QDir(dir.path()).mkdir("Ordner.bmp");
    struct Case { const char* name; std::string file; const char* says; };
    // Every case must fail with a message that holds its own phrase and the word "Bilddatei".
    std::vector<Case> cases = {
        {"a folder of that name", Path("Ordner.bmp"), "Ordner"},
        {"a folder that does not exist", Path("fehlt/Bild.bmp"), "angelegt"},
        // A device is never replaced (a full disk midway: tests/start/SafeFilesTest).
        {"a device", "/dev/full", "keine gewöhnliche Datei"},
        {"an empty rectangle", Path("leer.bmp"), "kein Bild"},
    };
    if (geteuid() != 0) {  // root writes into a read-only folder all the same
        QDir(dir.path()).mkdir("nurlesen");
        // With owner read and execute but no write permission, no file can be created inside.
        QFile::setPermissions(dir.filePath("nurlesen"), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
        cases.push_back({"a read-only folder", Path("nurlesen/Bild.bmp"), "schreibgeschützt"});
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The empty case passes x1 = 10 past x2 = 9, so the rectangle has no width. The other
        // cases save a sound 10 x 10 rectangle, so only the file can be at fault.
        const bool empty = std::string(c.says) == "kein Bild";
        const Outcome r = empty ? SavePicture(TestSurface, c.file, 10, 10, 9, 20) : SavePicture(TestSurface, c.file, 0, 0, 9, 9);
        EXPECT_FALSE(r.ok);
        EXPECT_NE(r.message.find(c.says), std::string::npos) << r.message;
        EXPECT_NE(r.message.find("Bilddatei"), std::string::npos) << r.message;
    }
    // Gives the read-only folder its write permission back before the test ends. When the root
    // branch skipped making the folder, there is nothing here to change.
    QFile::setPermissions(dir.filePath("nurlesen"), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                        QFileDevice::ExeOwner);
}

TEST_F(PictureTest, LoadPictureAtItsPlaceOrCentred) {
    // A 10 x 6 picture: red with a blue top-left pixel.
    QImage pic(10, 6, QImage::Format_RGB32);
    pic.fill(qRgb(160, 28, 28));
    // The blue top-left pixel shows where the picture's corner landed.
    pic.setPixel(0, 0, qRgb(0, 0, 160));
    QDir(dir.path()).mkdir("sub");
    const std::string name = Path("sub/Start.bmp");
    ASSERT_TRUE(pic.save(QString::fromStdString(name), "BMP"));
    const QRgb blue = qRgb(0, 0, 160);

    ClearSurface(TestSurface);
    // The start-picture name differs from the file, so the picture is placed at X, Y. Blue is at
    // (30,40), (39,45) is the last column and row of the 10 x 6 picture, and (40,45) is the white
    // pixel just right of it.
    LoadPicture(TestSurface, name, 30, 40, Path("sub/Anders.bmp"));
    EXPECT_EQ(SurfaceImage(TestSurface).pixel(30, 40), blue);
    EXPECT_EQ(SurfaceImage(TestSurface).pixel(39, 45), qRgb(160, 28, 28));
    EXPECT_EQ(SurfaceImage(TestSurface).pixel(40, 45), qRgb(255, 255, 255));

    // Named exactly as the start picture: centred, X and Y ignored.
    ClearSurface(TestSurface);
    LoadPicture(TestSurface, name, 30, 40, name);
    const int x = (SurfaceMaxX(TestSurface) - 10) / 2, y = (SurfaceMaxY(TestSurface) - 6) / 2;  // 154, 96
    EXPECT_EQ(SurfaceImage(TestSurface).pixel(x, y), blue);
    EXPECT_EQ(SurfaceImage(TestSurface).pixel(30, 40), qRgb(255, 255, 255));

    // The same file under another spelling of its path is not the start picture.
    ClearSurface(TestSurface);
    // Only the path text is compared: "sub/./Start.bmp" is not equal to the start name, so the
    // picture goes to (0,0) and the centre stays white.
    LoadPicture(TestSurface, Path("sub/./Start.bmp"), 0, 0, name);
    EXPECT_EQ(SurfaceImage(TestSurface).pixel(0, 0), blue);
    EXPECT_EQ(SurfaceImage(TestSurface).pixel(x, y), qRgb(255, 255, 255));
}

TEST_F(PictureTest, MissingOrBrokenPictureDrawsNothing) {
    ClearSurface(TestSurface);
    // A missing file with an empty start name must leave the surface as it was.
    LoadPicture(TestSurface, Path("fehlt.bmp"), 0, 0, "");
    const std::string broken = Path("kaputt.bmp");
    {
        QFile f(QString::fromStdString(broken));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // The file begins with "BM", so a check of the signature alone would not reject it. Only
        // reading its content can.
        f.write("BM not really a bitmap");
    }
    LoadPicture(TestSurface, broken, 0, 0, "");
    const QImage& img = SurfaceImage(TestSurface);
    // Every pixel must still be the white left by ClearSurface.
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) ASSERT_EQ(img.pixel(x, y), qRgb(255, 255, 255));
}

}  // namespace
