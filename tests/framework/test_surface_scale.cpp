// SPDX-License-Identifier: GPL-3.0-or-later
// A surface made at scale N: the same drawing in blocks of N x N image
// pixels, while sizes and coordinates stay those of scale 1.
#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "charts/DrawingList.h"
#include "framework/ListRenderer.h"
#include "framework/Pictures.h"
#include "framework/Surface.h"
#include "tests/framework/ListOnSurface.h"
#include "tests/framework/TestLoop.h"

namespace {

using surfacetest::Draw;
using surfacetest::Line;

constexpr int32_t W = 100, H = 80;
constexpr Rgb Red{160, 28, 28}, Yellow{252, 252, 72}, Blue{0, 0, 160}, Green{0, 160, 0},
    Magenta{160, 0, 160}, Black{0, 0, 0}, LightBlue{0, 0, 252};

QRgb Shown(Rgb c) { return qRgb(c.r, c.g, c.b); }

void Fresh(int32_t scale) { CreateSurface(TestSurface, W, H, scale); }

MarkerItem Dot(int x, int y, Rgb colour) {
    MarkerItem m;
    m.at = {x, y};
    m.fill = colour;
    return m;
}

// Pixels, boxes and one-pixel lines along the axes: their pixels at scale 1
// are whole by construction, so a scaled surface must repeat them block for block.
void AxisScene() {
    Draw({Dot(5, 5, Red),
          BoxItem{10, 10, 20, 15, Yellow, Blue},  // yellow, framed in blue one pixel wide
          Line(40, 20, 70, 20, Green),             // end point left alone
          Line(45, 30, 45, 60, Magenta),
          Dot(-1, 3, Red),                         // outside: nothing
          Dot(W - 1, H - 1, Black)});              // the last pixel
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
    const TextCell cell = ListFontCell(TestSurface.Fonts);
    struct Case { int32_t asked, scale; };
    for (const Case c : {Case{1, 1}, Case{2, 2}, Case{3, 3}, Case{4, 4}, Case{0, 1}, Case{99, 8}}) {
        SCOPED_TRACE(c.asked);
        Fresh(c.asked);
        EXPECT_EQ(SurfaceScale(TestSurface), c.scale);
        EXPECT_EQ(SurfaceImage(TestSurface).size(), QSize(W * c.scale, H * c.scale));
        EXPECT_EQ(SurfaceMaxX(TestSurface), W - 1);
        EXPECT_EQ(SurfaceMaxY(TestSurface), H - 1);
        EXPECT_EQ(ListFontCell(TestSurface.Fonts).width, cell.width);
        EXPECT_EQ(ListFontCell(TestSurface.Fonts).height, cell.height);
        EXPECT_EQ(Count(SurfaceImage(TestSurface), SurfaceImage(TestSurface).rect(), 0xFFFFFF),
                  W * H * c.scale * c.scale) << "a fresh surface is white";
    }
    Fresh(1);
}

TEST(SurfaceScaleTest, PixelsBoxesAndThinLinesBecomeBlocks) {
    Fresh(1);
    AxisScene();
    const QImage one = SurfaceImage(TestSurface).copy();
    // The one-pixel lines leave their end points: 30 pixels each.
    EXPECT_EQ(Count(one, one.rect(), Shown(Green)), 30);
    EXPECT_EQ(Count(one, one.rect(), Shown(Magenta)), 30);
    // The frame stands on columns 10 to 30 and rows 10 to 25: 19 x 14 stay yellow.
    EXPECT_EQ(Count(one, one.rect(), Shown(Yellow)), 19 * 14);
    EXPECT_EQ(Count(one, one.rect(), Shown(Red)), 1) << "the dot outside draws nothing";
    for (int32_t s : {2, 3}) {
        SCOPED_TRACE(s);
        Fresh(s);
        AxisScene();
        const QImage& scaled = SurfaceImage(TestSurface);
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
        MarkerItem circle;
        circle.shape = MarkerShape::Disc;
        circle.at = {80, 30};
        circle.size = 6;
        circle.fill = circle.outline = LightBlue;
        TextItem text;
        text.at = {5, 50};
        text.text = "Mond";
        text.colour = Black;
        Draw({Line(20, 70, 80, 70, Red, 3), circle, text});
        const QImage& img = SurfaceImage(TestSurface);
        const QRgb red = Shown(Red);
        const QRgb blue = Shown(LightBlue);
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
    const Outcome saved = SavePicture(TestSurface, name, 5, 5, 34, 29);
    ASSERT_TRUE(saved.ok) << saved.message;
    const QImage picture(QString::fromStdString(name));
    ASSERT_EQ(picture.size(), QSize(2 * 30, 2 * 25));
    int different = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            if ((picture.pixel(x, y) & 0xFFFFFF) != (SurfaceImage(TestSurface).pixel(10 + x, 10 + y) & 0xFFFFFF))
                ++different;
    EXPECT_EQ(different, 0);
    Fresh(1);
}
