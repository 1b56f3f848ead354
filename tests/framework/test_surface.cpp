// SPDX-License-Identifier: GPL-3.0-or-later
// The drawing surface, checked by its pixels: drawing lists painted by the
// list renderer, and the painting functions it draws with.
#include <QFile>
#include <QFontMetrics>
#include <QImage>
#include <QTemporaryDir>
#include <cmath>
#include <gtest/gtest.h>

#include "charts/DrawingList.h"
#include "framework/ListRenderer.h"
#include "framework/Surface.h"
#include "tests/framework/ListOnSurface.h"
#include "tests/framework/TestLoop.h"

namespace {

using surfacetest::Draw;
using surfacetest::Line;

// 0x00BBGGRR of a surface pixel.
uint32_t PixelAt(int x, int y) {
    const QRgb p = SurfaceImage(TestSurface).pixel(x, y);
    // QRgb holds 0xAARRGGBB, so the bytes are repacked with red lowest and alpha dropped. Red
    // (160, 28, 28) reads back as 0x1C1CA0, the same value Shown(Red) gives, so pixels compare
    // directly against Shown colours.
    return uint32_t(qRed(p)) | (uint32_t(qGreen(p)) << 8) | (uint32_t(qBlue(p)) << 16);
}

// All three bytes are FF, so white has the same value in either byte order. ClearSurface without a
// colour leaves every pixel at this value.
constexpr uint32_t White = 0xFFFFFF;
// Colours of the items, and the same as the surface shows them (0x00BBGGRR).
constexpr Rgb Red{160, 28, 28}, Blue{0, 0, 160}, Green{0, 160, 0}, Yellow{252, 252, 72},
    Black{0, 0, 0}, Grey{115, 115, 115}, LightGrey{196, 196, 196};
// Packs an Rgb into the 0x00BBGGRR layout that PixelAt reads and PaintPixel takes. Yellow (252,
// 252, 72) becomes 0x48FCFC.
constexpr uint32_t Shown(Rgb c) { return uint32_t(c.r) | (uint32_t(c.g) << 8) | (uint32_t(c.b) << 16); }

// Smallest rectangle holding every pixel of the given colour; null when none.
QRect BoxOf(uint32_t colour) {
    // A default QRect is null, and uniting a null rect with another yields the other. The box
    // therefore starts at the first match and stays equal to QRect() when nothing matches, which
    // the length-0 line case relies on.
    QRect box;
    // Every call reads the whole image, which is 120000 pixels on the 400 x 300 test surface.
    const QImage& img = SurfaceImage(TestSurface);
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (PixelAt(x, y) == colour) box |= QRect(x, y, 1, 1);
    return box;
}

// After a clear to a known colour, this count is the number of pixels any drawing changed.
int CountNot(uint32_t colour) {
    int n = 0;
    const QImage& img = SurfaceImage(TestSurface);
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (PixelAt(x, y) != colour) ++n;
    return n;
}

// The defaults Left and Bottom put the given point at the bottom-left corner of the text's box, as
// the first anchor case expects.
TextItem Text(int x, int y, const std::string& text, Rgb colour, std::optional<Rgb> background,
              AnchorH h = AnchorH::Left, AnchorV v = AnchorV::Bottom) {
    TextItem t;
    t.at = {x, y};
    t.anchorH = h;
    t.anchorV = v;
    t.colour = colour;
    t.background = background;
    t.text = text;
    return t;
}

MarkerItem Marker(MarkerShape shape, int x, int y, int32_t size, Rgb fill, Rgb outline) {
    MarkerItem m;
    m.shape = shape;
    m.at = {x, y};
    m.size = size;
    m.fill = fill;
    m.outline = outline;
    return m;
}

// A list font's box and ink, as the renderer paints a text.
int32_t ListTextWidth(const std::string& text) { return TextWidthIn(TestSurface.Fonts, text, ListFontName, ListFontPoints, false); }
// Uses the same font name and points as the renderer's list text, not bold, so expected boxes
// match what Draw paints.
int32_t ListTextHeight() { return TextHeightIn(TestSurface.Fonts, ListFontName, ListFontPoints, false); }

class SurfaceTest : public ::testing::Test {
protected:
    // Each test starts on a fresh 400 x 300 surface, so the last column is 399 and the last row is
    // 299.
    void SetUp() override { CreateSurface(TestSurface, 400, 300); }
};

// The window's surface and an export's are two objects: what is drawn on,
// scaled or noted on one leaves the other as it was.
TEST(SurfaceObjectsTest, EachSurfaceKeepsItsPixelsScaleAndStatus) {
    TSurface window, exported;
    CreateSurface(window, 40, 30);
    // The third argument is the scale, so this 20 x 10 surface is backed by a 40 x 20 image, as
    // checked below.
    CreateSurface(exported, 20, 10, 2);
    window.CaptionStatus = "Pause";
    ClearSurface(exported, Yellow);
    // PaintPixel takes the 0x00BBGGRR form, hence Shown rather than a QRgb.
    PaintPixel(exported, 0, 0, Shown(Red));
    EXPECT_EQ(window.CaptionStatus, "Pause");
    // pixel() returns 0xAARRGGBB; masking with 0xFFFFFF drops the alpha so white compares as
    // 0xFFFFFF. The later check at (1, 1) uses this QRgb order, not PixelAt's.
    EXPECT_EQ(SurfaceImage(window).pixel(0, 0) & 0xFFFFFF, 0xFFFFFFu) << "still white";
    EXPECT_EQ(SurfaceMaxX(window), 39);
    EXPECT_EQ(SurfaceScale(window), 1);
    EXPECT_EQ(SurfaceMaxX(exported), 19);
    EXPECT_EQ(SurfaceScale(exported), 2);
    EXPECT_EQ(SurfaceImage(exported).size(), QSize(40, 20));
    // Red (160, 28, 28) as QImage gives it, a block of 2 x 2 at scale 2.
    EXPECT_EQ(SurfaceImage(exported).pixel(1, 1) & 0xFFFFFF, 0xA01C1Cu);
}

TEST_F(SurfaceTest, ClearSurfacePaintsOneColourAndEmptiesTheStatus) {
    // A wide diagonal line gives the clear something to remove.
    Draw({Line(0, 0, 399, 299, Red, 5)});
    TestSurface.CaptionStatus = "Pause";
    ClearSurface(TestSurface);
    EXPECT_EQ(CountNot(White), 0) << "white unless told";
    EXPECT_EQ(TestSurface.CaptionStatus, "");
    ClearSurface(TestSurface, Yellow);
    EXPECT_EQ(CountNot(Shown(Yellow)), 0);
    EXPECT_EQ(SurfaceMaxX(TestSurface), 399);
    EXPECT_EQ(SurfaceMaxY(TestSurface), 299);
}

TEST_F(SurfaceTest, BoxFramedOnePixelBeyondTheFill) {
    // The fields are x, y, width, height, fill and an optional frame. The black frame makes
    // BoxOf(0) find the frame alone, so the framed box spans 31 x 16 pixels and its grey fill the
    // inner 29 x 14.
    BoxItem framed{10, 20, 30, 15, Grey, Black};
    Draw({framed});
    EXPECT_EQ(BoxOf(0), QRect(QPoint(10, 20), QPoint(40, 35))) << "frame: columns X..X+W, rows Y..Y+H";
    EXPECT_EQ(BoxOf(Shown(Grey)), QRect(QPoint(11, 21), QPoint(39, 34)));
    for (QPoint corner : {QPoint(10, 20), QPoint(40, 20), QPoint(40, 35), QPoint(10, 35)})
        EXPECT_EQ(PixelAt(corner.x(), corner.y()), 0u) << corner.x() << "," << corner.y();

    // Without a frame the fill covers X..X+W-1, Y..Y+H-1 only.
    ClearSurface(TestSurface);
    Draw({BoxItem{10, 20, 30, 15, Grey, std::nullopt}});
    EXPECT_EQ(BoxOf(Shown(Grey)), QRect(10, 20, 30, 15));
    // Only the fill is painted, 30 * 15 = 450 pixels, and nothing lies beyond it.
    EXPECT_EQ(CountNot(White), 30 * 15);
}

TEST_F(SurfaceTest, PixelsOutsideTheSurfaceAreClipped) {
    PaintPixel(TestSurface, 10, 20, Shown(Red));
    EXPECT_EQ(PixelAt(10, 20), Shown(Red));
    // These three lie one step outside each edge: column -1, column 400 and row 300. Only the
    // pixel at (10, 20) may change.
    PaintPixel(TestSurface, -1, 5, Shown(Red));
    PaintPixel(TestSurface, 400, 5, Shown(Red));
    PaintPixel(TestSurface, 5, 300, Shown(Red));
    EXPECT_EQ(CountNot(White), 1);
}

TEST_F(SurfaceTest, LineLeavesItsEndPointWithAThinPen) {
    struct Case { const char* name; int x1, y1, x2, y2; QRect box; int pixels; };
    // A thin line paints from its start up to, but not including, its end. Rightwards from 5 to 15
    // covers columns 5..14, ten pixels, and leftwards from 15 covers 15 down to 6. A zero-length
    // line paints nothing, so BoxOf gives the null rect.
    const Case cases[] = {
        {"rightwards", 5, 5, 15, 5, QRect(QPoint(5, 5), QPoint(14, 5)), 10},
        {"leftwards", 15, 5, 5, 5, QRect(QPoint(6, 5), QPoint(15, 5)), 10},
        {"upwards", 30, 30, 30, 20, QRect(QPoint(30, 21), QPoint(30, 30)), 10},
        {"diagonal", 20, 20, 30, 30, QRect(QPoint(20, 20), QPoint(29, 29)), 10},
        {"diagonal back", 30, 30, 20, 20, QRect(QPoint(21, 21), QPoint(30, 30)), 10},
        {"length 0 paints nothing", 50, 50, 50, 50, QRect(), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ClearSurface(TestSurface);
        Draw({Line(c.x1, c.y1, c.x2, c.y2, Red)});
        EXPECT_EQ(BoxOf(Shown(Red)), c.box);
        EXPECT_EQ(CountNot(White), c.pixels);
        EXPECT_EQ(PixelAt(c.x2, c.y2), White);
    }
    // A steep line has one pixel per row.
    ClearSurface(TestSurface);
    // The line climbs 20 rows while moving 3 columns, so it covers rows 40..59 with one pixel
    // each. Row 60 is the omitted end point, which gives 20 pixels in all.
    Draw({Line(40, 40, 43, 60, Blue)});
    for (int y = 40; y < 60; ++y) {
        int n = 0;
        for (int x = 35; x < 50; ++x) n += PixelAt(x, y) != White;
        EXPECT_EQ(n, 1) << "row " << y;
    }
    EXPECT_EQ(CountNot(White), 20);
}

TEST_F(SurfaceTest, PathOfThinLinesIsClosedByItsSegments) {
    // The first segment leaves (20, 10) out, but the second paints it as its start, so a path has
    // no gaps at its joints. The path's own last point (20, 20) stays white.
    Draw({Line(10, 10, 20, 10, Green), Line(20, 10, 20, 20, Green)});
    EXPECT_EQ(PixelAt(20, 10), Shown(Green)) << "the second segment starts on the first's end";
    EXPECT_EQ(PixelAt(20, 20), White);
}

TEST_F(SurfaceTest, WideLineHasRoundEnds) {
    // A 3-pixel pen covers rows 19..21 around y = 20. The round caps may reach a little past each
    // end, hence the bounds 18 and 42 rather than exact columns.
    Draw({Line(20, 20, 40, 20, Red, 3)});
    EXPECT_EQ(PixelAt(40, 20), Shown(Red)) << "a wide pen paints its end point";
    EXPECT_EQ(PixelAt(30, 19), Shown(Red));
    EXPECT_EQ(PixelAt(30, 21), Shown(Red));
    EXPECT_EQ(PixelAt(30, 23), White);
    const QRect box = BoxOf(Shown(Red));
    EXPECT_GE(box.left(), 18);
    EXPECT_LE(box.right(), 42);
    EXPECT_EQ(box.top(), 19);
    EXPECT_EQ(box.bottom(), 21);
}

TEST_F(SurfaceTest, HugeCoordinatesAreClipped) {
    // Values beyond the pixel range arrive as 2147483647.
    Draw({Line(10, 100, 2147483647, 100, Red), Line(-2147483647, 200, 2147483647, 200, Blue)});
    EXPECT_EQ(BoxOf(Shown(Red)), QRect(QPoint(10, 100), QPoint(399, 100)));
    EXPECT_EQ(BoxOf(Shown(Blue)), QRect(QPoint(0, 200), QPoint(399, 200)));
}

TEST_F(SurfaceTest, ShapesAndTextAtTheEndOfThePixelRangeDrawNothing) {
    // Far is the largest int32. Each text is placed at Far or -Far under all nine anchor pairs;
    // each box starts 5 below Far with a size of 100 or 10; markers sit at (Far, Far). None of
    // them may touch the surface.
    constexpr int32_t Far = 2147483647;
    std::vector<DrawItem> items;
    for (AnchorH h : {AnchorH::Left, AnchorH::Centre, AnchorH::Right})
        for (AnchorV v : {AnchorV::Bottom, AnchorV::Middle, AnchorV::Top}) {
            items.push_back(Text(Far, 10, "12.5", Red, Yellow, h, v));
            items.push_back(Text(-Far, 10, "12.5", Red, Yellow, h, v));
            items.push_back(Text(10, Far, "12.5", Red, Yellow, h, v));
        }
    items.push_back(BoxItem{Far - 5, 0, 100, 10, Red, Black});
    items.push_back(BoxItem{0, Far - 5, 10, 100, Red, Black});
    for (MarkerShape shape : {MarkerShape::Dot, MarkerShape::Disc, MarkerShape::Square, MarkerShape::Diamond})
        items.push_back(Marker(shape, Far, Far, 4, Red, Black));
    Draw(items);
    EXPECT_EQ(CountNot(White), 0);
    // A box reaching into the surface from far left is cut at the edge.
    Draw({BoxItem{-1000000, 10, 1000020, 5, Red, std::nullopt}});
    EXPECT_EQ(BoxOf(Shown(Red)), QRect(0, 10, 20, 5));
}

TEST_F(SurfaceTest, DiscWithItsOwnColourIsASolidDisc) {
    // Fill and outline are both red, so the outline cannot be told apart. The size acts as the
    // radius: the red box is 46..54 by 56..64, four pixels each way from (50, 60).
    Draw({Marker(MarkerShape::Disc, 50, 60, 4, Red, Red)});
    int painted = 0;
    for (int y = 50; y <= 70; ++y)
        for (int x = 40; x <= 60; ++x) {
            const double d = std::hypot(x - 50, y - 60);
            const uint32_t p = PixelAt(x, y);
            EXPECT_TRUE(p == Shown(Red) || p == White) << x << "," << y;
            if (d <= 3.5) {
                EXPECT_EQ(p, Shown(Red)) << "inside the disc " << x << "," << y;
            }
            if (d >= 5.0) {
                EXPECT_EQ(p, White) << "outside the disc " << x << "," << y;
            }
            // The disc is symmetric about its centre.
            EXPECT_EQ(p, PixelAt(100 - x, 120 - y)) << x << "," << y;
            painted += (p == Shown(Red));
        }
    EXPECT_EQ(BoxOf(Shown(Red)), QRect(QPoint(46, 56), QPoint(54, 64)));
    // Equality means no red pixel lies outside the 21 x 21 window scanned above.
    EXPECT_EQ(CountNot(White), painted);
}

TEST_F(SurfaceTest, MarkersAreFilledAndFramedInTheirColours) {
    // As with the disc above, each size is the distance from the centre to the shape's outer edge.
    // The disc's outline reaches x = 90 and 110, the square's frame 46 and 54, and the diamond's
    // corners lie 6 away on the axes.
    Draw({Marker(MarkerShape::Disc, 100, 100, 10, Yellow, Blue),
          Marker(MarkerShape::Square, 50, 50, 4, Green, Black),
          Marker(MarkerShape::Diamond, 120, 50, 6, Green, Black)});
    struct Case { const char* name; int x, y; uint32_t colour; };
    const Case cases[] = {
        {"disc: inside filled", 100, 100, Shown(Yellow)},
        {"disc: left end of the outline", 90, 100, Shown(Blue)},
        {"disc: right end of the outline", 110, 100, Shown(Blue)},
        {"disc: top of the outline", 100, 90, Shown(Blue)},
        {"disc: above it", 100, 89, White},
        // Square: framed on x, y = 46 and 54, filled inside, white outside.
        {"square: centre", 50, 50, Shown(Green)},
        {"square: inside", 47, 47, Shown(Green)},
        {"square: left side", 46, 50, 0},
        {"square: corner", 54, 54, 0},
        {"square: beyond", 56, 50, White},
        // Diamond: corners 6 from the centre on the axes; its bounding box's
        // corners stay white.
        {"diamond: centre", 120, 50, Shown(Green)},
        {"diamond: top corner", 120, 44, 0},
        {"diamond: right corner", 126, 50, 0},
        {"diamond: box corner upper left", 115, 46, White},
        {"diamond: box corner lower right", 125, 54, White},
    };
    // A black pixel reads as 0 in PixelAt's packing.
    for (const Case& c : cases) EXPECT_EQ(PixelAt(c.x, c.y), c.colour) << c.name;
}

// The text's background shows exactly where the text was placed.
TEST_F(SurfaceTest, TextAnchorsPlaceTheTextBox) {
    const std::string text = "Anker";
    const int32_t w = ListTextWidth(text), h = ListTextHeight();
    // Plausible measurements guard against a missing font making every expected box degenerate.
    ASSERT_GT(w, 10);
    ASSERT_GT(h, 8);
    struct Case { const char* name; AnchorH hAnchor; AnchorV vAnchor; QRect box; };
    const int X = 200, Y = 150;
    // Centring halves w and h by integer division. With w = 35 the box starts at 200 - 17 = 183.
    const Case cases[] = {
        {"left/bottom: stands on Y", AnchorH::Left, AnchorV::Bottom, QRect(X, Y - h, w, h)},
        {"centre/middle: centred on the point", AnchorH::Centre, AnchorV::Middle,
         QRect(X - w / 2, Y - h / 2, w, h)},
        {"right/top: top-right corner on the point", AnchorH::Right, AnchorV::Top, QRect(X - w, Y, w, h)},
        {"left/top", AnchorH::Left, AnchorV::Top, QRect(X, Y, w, h)},
        {"right/bottom", AnchorH::Right, AnchorV::Bottom, QRect(X - w, Y - h, w, h)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ClearSurface(TestSurface);
        Draw({Text(X, Y, text, Blue, Yellow, c.hAnchor, c.vAnchor)});
        // The box is yellow where no ink covers it; its outer rows and
        // columns are free of ink in a monospaced font at this size.
        EXPECT_EQ(BoxOf(Shown(Yellow)), c.box);
        // Ink of the text lies inside the box.
        int ink = 0;
        for (int y = 0; y < 300; ++y)
            for (int x = 0; x < 400; ++x) {
                const uint32_t p = PixelAt(x, y);
                // Any pixel neither white nor yellow counts as ink, smoothed blends included. Each
                // must lie inside the expected box, and more than 20 show that text was really
                // drawn.
                if (p != White && p != Shown(Yellow)) {
                    ++ink;
                    EXPECT_TRUE(c.box.contains(x, y)) << x << "," << y;
                }
            }
        EXPECT_GT(ink, 20);
    }
}

// The layout measures texts by its cell; where the font's glyphs reach
// further (hinted advances at some sizes), the text is drawn no wider than
// the box the layout counted, whatever its anchor.
TEST_F(SurfaceTest, ATextWhoseGlyphsReachFurtherKeepsToItsBox) {
    const std::string text = "MMMMMMMMMMMM";
    const int32_t natural = ListTextWidth(text);
    DrawingList list;
    // The list takes the surface's pixel counts, one more than its largest coordinates.
    list.width = SurfaceMaxX(TestSurface) + 1;
    list.height = SurfaceMaxY(TestSurface) + 1;
    list.cell = ListFontCell(TestSurface.Fonts);
    // A cell that counts three quarters of the glyphs' real advance.
    list.cell.advanceMilli = natural * 1000 * 3 / 4 / CharacterCount(text);
    const int32_t boxWidth = TextWidthOf(text, list.cell);
    // The squeeze must leave a gap of more than four pixels, so that glyphs drawn at their natural
    // width would fall outside the box.
    ASSERT_LT(boxWidth + 4, natural);
    for (const AnchorH h : {AnchorH::Left, AnchorH::Centre, AnchorH::Right}) {
        SCOPED_TRACE(static_cast<int>(h));
        ClearSurface(TestSurface);
        list.items = {Text(200, 150, text, Black, std::nullopt, h)};
        RenderOnSurface(TestSurface, list);
        // BoxOfText gives the box the layout counted for this item with the squeezed cell. Every
        // inked pixel must lie between one column left of its left edge and its right edge.
        const TextBox box = BoxOfText(std::get<TextItem>(list.items[0]), list.cell);
        int inked = 0;
        for (int y = 0; y < 300; ++y)
            for (int x = 0; x < 400; ++x)
                if (PixelAt(x, y) != White) {
                    ++inked;
                    // One column either side for the smoothing of the first and last glyph.
                    EXPECT_TRUE(x >= box.left - 1 && x <= box.right) << x << "," << y;
                }
        EXPECT_GT(inked, 40);
    }
}

TEST_F(SurfaceTest, TransparentTextHasNoBox) {
    // Without a background only ink is painted. All of it must fall in the w x h box standing on y
    // = 100.
    Draw({Text(100, 100, "Text", Red, std::nullopt)});
    const int w = ListTextWidth("Text"), h = ListTextHeight();
    int ink = 0, outside = 0;
    for (int y = 0; y < 300; ++y)
        for (int x = 0; x < 400; ++x)
            if (PixelAt(x, y) != White) {
                ++ink;
                if (!QRect(100, 100 - h, w, h).contains(x, y)) ++outside;
            }
    EXPECT_GT(ink, 20);
    EXPECT_EQ(outside, 0);
}

// A bell must not leave a box glyph or a text box on a page; inside a text
// a control character is simply left out.
TEST_F(SurfaceTest, ControlCharactersAreNotDrawn) {
    // The surface is light grey and the text background white, so a drawn box would show. The bell
    // alone must leave the surface untouched.
    ClearSurface(TestSurface, LightGrey);
    Draw({Text(100, 100, std::string(1, '\x07'), Black, Rgb{255, 255, 255})});
    EXPECT_EQ(CountNot(Shown(LightGrey)), 0);

    Draw({Text(100, 200, "A\x07" "B", Black, std::nullopt)});
    // The copy keeps the pixels of "A", bell, "B". The surface is then cleared to the same grey
    // before "AB" is drawn, so both images have the same background.
    const QImage withBell = SurfaceImage(TestSurface).copy();
    ClearSurface(TestSurface, LightGrey);
    Draw({Text(100, 200, "AB", Black, std::nullopt)});
    int differing = 0;
    // Rows 150..209 and the width of "AB" cover the text standing on y = 200.
    for (int y = 150; y < 210; ++y)
        for (int x = 100; x < 100 + ListTextWidth("AB"); ++x)
            if (withBell.pixel(x, y) != SurfaceImage(TestSurface).pixel(x, y)) ++differing;
    EXPECT_EQ(differing, 0);
}

TEST_F(SurfaceTest, FontsHaveTheGlyphsOfGermanTexts) {
    // A machine without a fitting font would draw boxes; the glyphs must exist.
    for (const char* name : {ListFontName, "System"}) {
        SCOPED_TRACE(name);
        const QFontMetrics fm(PaintFont(TestSurface.Fonts, name, 10, false));
        EXPECT_TRUE(fm.inFontUcs4(0xE4)) << "ä";
        EXPECT_TRUE(fm.inFontUcs4(0xB0)) << "°";
        EXPECT_TRUE(fm.inFontUcs4(0xDF)) << "ß";
        // Equal advances of a narrow and a wide letter show fixed pitch, which ListTextWidth("ä")
        // == ListTextWidth("a") further down relies on.
        EXPECT_EQ(fm.horizontalAdvance("i"), fm.horizontalAdvance("W")) << "fixed pitch";
    }
}

TEST_F(SurfaceTest, FontSizeInPointsAsAt96Dpi) {
    // 96 / 72 pixels per point, rounded: 10 pt = 13 px.
    struct Case { int32_t points; int pixels; };
    // 10 * 96 / 72 = 13.3 rounds to 13, 12 pt gives exactly 16, and 16 * 96 / 72 = 21.3 rounds to
    // 21.
    const Case cases[] = {{10, 13}, {12, 16}, {16, 21}};
    int32_t lastHeight = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.points);
        const QFont font = PaintFont(TestSurface.Fonts, ListFontName, c.points, true);
        EXPECT_EQ(font.pixelSize(), c.pixels);
        EXPECT_TRUE(font.bold());
        EXPECT_EQ(TextHeightIn(TestSurface.Fonts, ListFontName, c.points, true), QFontMetrics(font).height());
        EXPECT_EQ(TextWidthIn(TestSurface.Fonts, "T", ListFontName, c.points, true), QFontMetrics(font).horizontalAdvance("T"));
        // The list cell must be at least as tall as the font's pixel size and grow with each
        // larger point size.
        const TextCell cell = ListFontCell(TestSurface.Fonts, c.points);
        EXPECT_GE(cell.height, c.pixels);
        EXPECT_GT(cell.height, lastHeight);
        lastHeight = cell.height;
    }
}

TEST_F(SurfaceTest, UmlautTextDrawsRealGlyphs) {
    // "ä" and "a" differ by their dots: the drawn pixels must differ.
    Draw({Text(10, 50, "a", Black, std::nullopt)});
    // The 40 x 60 copy covers the glyph standing on y = 50 at x = 10, including the space above it
    // where the dots would be.
    const QImage plain = SurfaceImage(TestSurface).copy(0, 0, 40, 60);
    ClearSurface(TestSurface);
    Draw({Text(10, 50, "ä", Black, std::nullopt)});
    const QImage umlaut = SurfaceImage(TestSurface).copy(0, 0, 40, 60);
    EXPECT_NE(plain, umlaut);
    EXPECT_EQ(ListTextWidth("ä"), ListTextWidth("a"));
}

class TextFileTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    std::string Write(const char* name, const QByteArray& bytes) {
        const QString path = dir.filePath(name);
        QFile f(path);
        // EXPECT rather than ASSERT, because googletest's ASSERT macros only compile in functions
        // returning void.
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return path.toStdString();
    }
};

TEST_F(TextFileTest, ReadsUtf8AndWindows1252WithAnyLineEnd) {
    struct Case { const char* name; QByteArray bytes; std::vector<std::string> lines; };
    const Case cases[] = {
        {"UTF-8, CR LF", "Gr\xC3\xB6\xC3\x9F" "e\r\n45\xC2\xB0\r\n", {"Größe", "45°"}},
        {"UTF-8 with BOM, LF", "\xEF\xBB\xBF" "M\xC3\xA4rz\nx\n", {"März", "x"}},
        {"Windows-1252, CR LF", "M\xE4rz 45\xB0 \x80\r\nzwei", {"März 45° €", "zwei"}},
        {"last line without line end", "a\r\nb", {"a", "b"}},
        {"empty lines kept", "a\r\n\r\nb\r\n", {"a", "", "b"}},
        {"lone CR", "a\rb\r", {"a", "b"}},
        {"empty file", "", {}},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Seeding the vector with "old" shows that ReadTextLines replaces its contents rather than
        // appending.
        std::vector<std::string> lines{"old"};
        // Each case writes its own file, f0.txt, f1.txt and so on, so no case reads another's
        // bytes.
        const std::string path = Write(("f" + std::to_string(n++) + ".txt").c_str(), c.bytes);
        EXPECT_TRUE(ReadTextLines(path, lines));
        EXPECT_EQ(lines, c.lines);
    }
}

TEST_F(TextFileTest, MissingOrUnreadableIsFalse) {
    std::vector<std::string> lines{"old"};
    EXPECT_FALSE(ReadTextLines(dir.filePath("none.txt").toStdString(), lines));
    // A failed read still empties the vector, so callers never see stale lines.
    EXPECT_TRUE(lines.empty());
    // A directory opens as a path but cannot be read as text, so it also gives false.
    EXPECT_FALSE(ReadTextLines(dir.path().toStdString(), lines)) << "a directory";
}

}  // namespace
