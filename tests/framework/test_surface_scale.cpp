// SPDX-License-Identifier: GPL-3.0-or-later
// A surface made at scale N: the same drawing in blocks of N x N image
// pixels, while sizes and coordinates stay those of scale 1.
#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "framework/Pictures.h"
#include "framework/Shapes.h"
#include "framework/Surface.h"

namespace {

constexpr int32_t W = 100, H = 80;

void Fresh(int32_t scale) {
    CreateSurface(W, H, scale);
    SurfaceCanvas = TCanvas();
    SetLineWidth(1);
    SetTextAnchor(0, 0);
    SetFont("Courier", 10, 0);
    ColourMode = 1;
    InitPalette();
    ClearScreen();
}

// Pixels, boxes and one-pixel lines along the axes: their pixels at scale 1
// are whole by construction, so a scaled surface must repeat them block for block.
void AxisScene() {
    PlotPixel(5, 5, ColRed);
    SetFillColor(255, ColYellow, ColBlue);
    FillBox(10, 10, 20, 15);  // yellow, framed in blue one pixel wide
    SetLineWidth(1);
    DrawLine(40, 20, 70, 20, ColGreen);    // end point left alone
    DrawLine(45, 30, 45, 60, ColMagenta);
    PlotPixel(-1, 3, ColRed);              // outside: nothing
    PlotPixel(W - 1, H - 1, ColBlack);     // the last pixel
}

// Image pixels of the colour in the rectangle.
int Count(const QImage& img, QRect r, QRgb colour) {
    r = r.intersected(img.rect());
    int n = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            if ((img.pixel(x, y) & 0xFFFFFF) == (colour & 0xFFFFFF)) ++n;
    return n;
}

QRect DarkBox(const QImage& img) {
    QRect box;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            const QRgb p = img.pixel(x, y);
            if (qRed(p) < 100 && qGreen(p) < 100 && qBlue(p) < 100) box |= QRect(x, y, 1, 1);
        }
    return box;
}

}  // namespace

TEST(SurfaceScaleTest, SizesStayThoseOfScaleOne) {
    Fresh(1);
    const int32_t cellW = TextCellWidth, cellH = TextCellHeight;
    struct Case { int32_t asked, scale; };
    for (const Case c : {Case{1, 1}, Case{2, 2}, Case{3, 3}, Case{4, 4}, Case{0, 1}, Case{99, 8}}) {
        SCOPED_TRACE(c.asked);
        Fresh(c.asked);
        EXPECT_EQ(SurfaceScale(), c.scale);
        EXPECT_EQ(SurfaceImage().size(), QSize(W * c.scale, H * c.scale));
        EXPECT_EQ(SurfaceMaxX(), W - 1);
        EXPECT_EQ(SurfaceMaxY(), H - 1);
        EXPECT_EQ(ScreenWidth, W);
        EXPECT_EQ(ScreenHeight, H);
        EXPECT_EQ(TextCellWidth, cellW);
        EXPECT_EQ(TextCellHeight, cellH);
        EXPECT_EQ(Count(SurfaceImage(), SurfaceImage().rect(), 0xFFFFFF),
                  W * H * c.scale * c.scale) << "a fresh surface is white";
    }
    Fresh(1);
}

TEST(SurfaceScaleTest, PixelsBoxesAndThinLinesBecomeBlocks) {
    Fresh(1);
    AxisScene();
    const QImage one = SurfaceImage().copy();
    // The one-pixel lines leave their end points: 30 pixels each.
    EXPECT_EQ(Count(one, one.rect(), DisplayColour(ColourTable[ColGreen]).rgb()), 30);
    EXPECT_EQ(Count(one, one.rect(), DisplayColour(ColourTable[ColMagenta]).rgb()), 30);
    // The frame stands on columns 10 to 30 and rows 10 to 25: 19 x 14 stay yellow.
    EXPECT_EQ(Count(one, one.rect(), DisplayColour(ColourTable[ColYellow]).rgb()), 19 * 14);
    for (int32_t s : {2, 3}) {
        SCOPED_TRACE(s);
        Fresh(s);
        AxisScene();
        const QImage& scaled = SurfaceImage();
        int wrongBlocks = 0;
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x)
                if (Count(scaled, QRect(x * s, y * s, s, s), one.pixel(x, y)) != s * s) ++wrongBlocks;
        EXPECT_EQ(wrongBlocks, 0);
    }
    Fresh(1);
}

TEST(SurfaceScaleTest, WideLinesCirclesAndTextGrowWithTheScale) {
    struct Drawn { QRect disc; std::pair<int, int> run; QRect text; };
    Drawn at[3];
    for (int32_t s : {1, 2}) {
        Fresh(s);
        SetLineWidth(3);
        DrawLine(20, 70, 80, 70, ColRed);
        SetLineWidth(1);
        SetFillColor(255, ColLightBlue, ColLightBlue);
        DrawCircle(80, 30, 6, 6);
        SetTextAnchor(0, 0);
        TextAt(5, 50, "Mond", ColBlack);
        const QImage& img = SurfaceImage();
        const QRgb red = DisplayColour(ColourTable[ColRed]).rgb();
        const QRgb blue = DisplayColour(ColourTable[ColLightBlue]).rgb();
        // Rows of the wide line in the column of the middle of x = 50.
        const int x = 50 * s + s / 2;
        int first = -1, rows = 0;
        for (int y = 0; y < img.height(); ++y)
            if ((img.pixel(x, y) & 0xFFFFFF) == (red & 0xFFFFFF)) {
                if (first < 0) first = y;
                ++rows;
            }
        QRect disc;
        for (int y = 0; y < img.height(); ++y)
            for (int xx = 0; xx < img.width(); ++xx)
                if ((img.pixel(xx, y) & 0xFFFFFF) == (blue & 0xFFFFFF)) disc |= QRect(xx, y, 1, 1);
        at[s] = {disc, {first, rows}, DarkBox(img)};
    }
    // Three rows around y = 70, then six from 2 * 69.
    EXPECT_EQ(at[1].run, std::make_pair(69, 3));
    EXPECT_EQ(at[2].run, std::make_pair(138, 6));
    // The disc about the centre of pixel (80, 30): twice as far across.
    for (const QRect& d : {at[1].disc, at[2].disc}) ASSERT_FALSE(d.isEmpty());
    const double centre1x = (at[1].disc.left() + at[1].disc.right() + 1) / 2.0;
    const double centre2x = (at[2].disc.left() + at[2].disc.right() + 1) / 2.0;
    EXPECT_NEAR(centre2x, 2 * centre1x, 1.0);
    EXPECT_NEAR(at[2].disc.width(), 2 * at[1].disc.width(), 2);
    EXPECT_NEAR(at[2].disc.height(), 2 * at[1].disc.height(), 2);
    // The text stands on y = 50 from x = 5 at both scales, twice as large.
    ASSERT_FALSE(at[1].text.isEmpty());
    EXPECT_NEAR(at[2].text.left(), 2 * at[1].text.left(), 2);
    EXPECT_NEAR(at[2].text.right(), 2 * at[1].text.right() + 1, 3);
    EXPECT_NEAR(at[2].text.top(), 2 * at[1].text.top(), 2);
    EXPECT_NEAR(at[2].text.bottom(), 2 * at[1].text.bottom() + 1, 3);
    EXPECT_LE(at[2].text.bottom(), 2 * 50);
    Fresh(1);
}

TEST(SurfaceScaleTest, SavedPictureHasTheScaledPixels) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    Fresh(2);
    AxisScene();
    const std::string name = (dir.path() + "/bild.bmp").toStdString();
    const Outcome saved = SavePicture(name, 5, 5, 34, 29);
    ASSERT_TRUE(saved.ok) << saved.message;
    const QImage picture(QString::fromStdString(name));
    ASSERT_EQ(picture.size(), QSize(2 * 30, 2 * 25));
    int different = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            if ((picture.pixel(x, y) & 0xFFFFFF) != (SurfaceImage().pixel(10 + x, 10 + y) & 0xFFFFFF))
                ++different;
    EXPECT_EQ(different, 0);
    Fresh(1);
}
