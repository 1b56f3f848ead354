// SPDX-License-Identifier: GPL-3.0-or-later
// The drawing surface, checked by its pixels.
#include <QFile>
#include <cmath>
#include <QFontMetrics>
#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "framework/NumberPrompts.h"
#include "framework/FensterGraf.h"
#include "framework/ListRenderer.h"
#include "framework/Shapes.h"
#include "framework/Surface.h"

namespace {

// 0x00BBGGRR of a surface pixel.
uint32_t PixelAt(int x, int y) {
    const QRgb p = SurfaceImage().pixel(x, y);
    return uint32_t(qRed(p)) | (uint32_t(qGreen(p)) << 8) | (uint32_t(qBlue(p)) << 16);
}

uint32_t Rgb(uint32_t r, uint32_t g, uint32_t b) { return r | (g << 8) | (b << 16); }

constexpr uint32_t White = 0xFFFFFF;

// Smallest rectangle holding every pixel of the given colour; null when none.
QRect BoxOf(uint32_t colour) {
    QRect box;
    const QImage& img = SurfaceImage();
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (PixelAt(x, y) == colour) box |= QRect(x, y, 1, 1);
    return box;
}

int CountNot(uint32_t colour) {
    int n = 0;
    const QImage& img = SurfaceImage();
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (PixelAt(x, y) != colour) ++n;
    return n;
}

// A fresh surface in the state the program has after its first InitPalette.
class SurfaceTest : public ::testing::Test {
protected:
    void SetUp() override {
        CreateSurface(400, 300);
        SurfaceCanvas = TCanvas();
        SetLineWidth(1);
        SetTextAnchor(0, 0);
        SetFont("Courier", 10, 0);
        ColourMode = 1;
        InitPalette();
        SetFillColor(255, ColWhite, ColWhite);
        SurfaceCanvas.BrushColour = White;
        ClearScreen();
    }
};

TEST_F(SurfaceTest, PaletteHoldsTheBaseColoursTimesFour) {
    // The 6-bit base colours of the sixteen rows, times 4; entry 15 alone is
    // set apart to pure white, its repeats keep 252, 252, 252.
    struct Row { const char* name; const int32_t* var; uint32_t r, g, b; };
    const Row rows[16] = {
        {"black", &ColBlack, 0, 0, 0},          {"blue", &ColBlue, 0, 0, 160},
        {"green", &ColGreen, 0, 160, 0},        {"cyan", &ColCyan, 0, 160, 160},
        {"red", &ColRed, 160, 28, 28},          {"magenta", &ColMagenta, 160, 0, 160},
        {"brown", &ColBrown, 160, 120, 0},      {"light grey", &ColLightGray, 196, 196, 196},
        {"dark grey", &ColDarkGray, 104, 104, 104}, {"light blue", &ColLightBlue, 0, 0, 252},
        {"light green", &ColLightGreen, 36, 252, 36}, {"light cyan", &ColLightCyan, 0, 252, 252},
        {"light red", &ColLightRed, 252, 40, 40}, {"light magenta", &ColLightMagenta, 176, 0, 252},
        {"yellow", &ColYellow, 252, 252, 72},   {"white", &ColWhite, 252, 252, 252},
    };
    for (int i = 0; i < 16; ++i) {
        SCOPED_TRACE(rows[i].name);
        EXPECT_EQ(*rows[i].var, i);
        const uint32_t base = Rgb(rows[i].r, rows[i].g, rows[i].b);
        EXPECT_EQ(ColourTable[i], i == 15 ? Rgb(255, 255, 255) : base);
        for (int k = i + 16; k < 256; k += 16) EXPECT_EQ(ColourTable[k], base) << k;
    }
    EXPECT_EQ(ColWhite, 15);
    EXPECT_EQ(ColLightRed, 12);
    EXPECT_EQ(ColYellow, 14);
    EXPECT_EQ(TextBackground, 15);
    InitPalette();
    EXPECT_EQ(PixelAt(0, 0), White) << "the last palette entry leaves (0,0) white";
}

TEST_F(SurfaceTest, PaletteEntryIsWhatTheSurfaceShows) {
    SetPaletteEntry(40, 1, 12, 34, 56);
    EXPECT_EQ(ColourTable[40], Rgb(12, 34, 56));
    EXPECT_EQ(PixelAt(0, 0), Rgb(12, 34, 56));
}

TEST_F(SurfaceTest, StandardColoursInColourMode) {
    ColourMode = 1;
    SetStandardColours();
    // The standard colour table: $00BBGGRR values, one per colour variable.
    struct Standard { const char* name; const int32_t* var; uint32_t colour; };
    const Standard standards[] = {
        {"black", &ColBlack, 0x000000},         {"blue", &ColBlue, 0xFF0000},
        {"green", &ColGreen, 0x008000},         {"cyan", &ColCyan, 0x800000},
        {"red", &ColRed, 0x0000FF},             {"magenta", &ColMagenta, 0x800080},
        {"brown", &ColBrown, 0x000080},         {"light grey", &ColLightGray, 0xC0C0C0},
        {"dark grey", &ColDarkGray, 0x808080},  {"light blue", &ColLightBlue, 0xFFFF00},
        {"light green", &ColLightGreen, 0x00FF00}, {"light cyan", &ColLightCyan, 0x008080},
        {"light red", &ColLightRed, 0x808000},  {"light magenta", &ColLightMagenta, 0xFF00FF},
        {"yellow", &ColYellow, 0x00FFFF},       {"white", &ColWhite, 0xFFFFFF},
    };
    for (const Standard& s : standards) {
        SCOPED_TRACE(s.name);
        EXPECT_EQ(ColourTable[*s.var], s.colour);
    }
    EXPECT_EQ(ColourTable[16], Rgb(0, 0, 0)) << "entries above 15 keep the palette";
}

TEST_F(SurfaceTest, StandardColoursInMonochromeLeaveUpperEntries) {
    ColourMode = 0;
    ColourTable[200] = 0x123456;
    SetStandardColours();
    for (int i = 0; i <= 14; ++i) EXPECT_EQ(ColourTable[i], 0u) << i;
    EXPECT_EQ(ColourTable[15], White);
    EXPECT_EQ(ColourTable[200], 0x123456u);
    EXPECT_EQ(ColourTable[31], Rgb(252, 252, 252));
    ColourMode = 1;
}

TEST_F(SurfaceTest, PlotPixelClampsTheIndex) {
    struct Case { const char* name; int32_t index; uint32_t shown; };
    const Case cases[] = {
        {"300 becomes 255", 300, Rgb(252, 252, 252)},
        {"-5 becomes 0", -5, Rgb(0, 0, 0)},
        {"4 is red", 4, Rgb(160, 28, 28)},
    };
    int x = 10;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlotPixel(x, 20, c.index);
        EXPECT_EQ(PixelAt(x, 20), c.shown);
        EXPECT_EQ(PixelAt(x + 1, 20), White);
        x += 5;
    }
    // Outside the surface: clipped, no crash.
    PlotPixel(-1, 5, 4);
    PlotPixel(400, 5, 4);
    PlotPixel(5, 300, 4);
    EXPECT_EQ(CountNot(White), 3);
}

TEST_F(SurfaceTest, FillColourFromBrightness) {
    struct Case {
        const char* name;
        int32_t brightness, colour, frame;
        uint32_t fill;
        bool hidden;
    };
    // b = round(1.15 * brightness), channel = round(c / 255 * b).
    const Case cases[] = {
        {"100 on white: 115 grey, black frame", 100, 15, 0, Rgb(115, 115, 115), false},
        {"255 on white, same frame: pure white, no frame", 255, 15, 15, White, true},
        {"222 reaches the full colour", 222, 4, 0, Rgb(160, 28, 28), false},
        {"100 on red", 100, 4, 0, Rgb(72, 13, 13), false},
        {"0 is black", 0, 15, 0, 0, false},
        {"negative is black", -40, 15, 0, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetFillColor(c.brightness, c.colour, c.frame);
        EXPECT_EQ(FillColour, c.fill);
        EXPECT_EQ(SurfaceCanvas.BrushColour, c.fill);
        EXPECT_EQ(FrameHidden, c.hidden);
        EXPECT_EQ(FrameColour, c.frame);
    }
}

TEST_F(SurfaceTest, FillBoxFramesOnePixelBeyondTheFill) {
    SetFillColor(100, ColWhite, ColBlack);
    FillBox(10, 20, 30, 15);
    const uint32_t grey = Rgb(115, 115, 115);
    EXPECT_EQ(BoxOf(0), QRect(QPoint(10, 20), QPoint(40, 35))) << "frame: columns X..X+W, rows Y..Y+H";
    EXPECT_EQ(BoxOf(grey), QRect(QPoint(11, 21), QPoint(39, 34)));
    for (QPoint corner : {QPoint(10, 20), QPoint(40, 20), QPoint(40, 35), QPoint(10, 35)})
        EXPECT_EQ(PixelAt(corner.x(), corner.y()), 0u) << corner.x() << "," << corner.y();
    EXPECT_EQ(SurfaceCanvas.PenColour, ColourTable[ColBlack]);
    EXPECT_EQ(SurfaceCanvas.BrushColour, grey);

    // Without a frame the fill covers X..X+W-1, Y..Y+H-1 only.
    ClearScreen();
    SetFillColor(100, ColWhite, ColWhite);
    FillBox(10, 20, 30, 15);
    EXPECT_EQ(BoxOf(grey), QRect(10, 20, 30, 15));
    EXPECT_EQ(CountNot(White), 30 * 15);
}

TEST_F(SurfaceTest, LineLeavesItsEndPointWithAThinPen) {
    struct Case { const char* name; int x1, y1, x2, y2; QRect box; int pixels; };
    const Case cases[] = {
        {"rightwards", 5, 5, 15, 5, QRect(QPoint(5, 5), QPoint(14, 5)), 10},
        {"leftwards", 15, 5, 5, 5, QRect(QPoint(6, 5), QPoint(15, 5)), 10},
        {"upwards", 30, 30, 30, 20, QRect(QPoint(30, 21), QPoint(30, 30)), 10},
        {"diagonal", 20, 20, 30, 30, QRect(QPoint(20, 20), QPoint(29, 29)), 10},
        {"diagonal back", 30, 30, 20, 20, QRect(QPoint(21, 21), QPoint(30, 30)), 10},
        {"length 0 paints nothing", 50, 50, 50, 50, QRect(), 0},
    };
    const uint32_t red = ColourTable[ColRed];
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ClearScreen();
        DrawLine(c.x1, c.y1, c.x2, c.y2, ColRed);
        EXPECT_EQ(BoxOf(red), c.box);
        EXPECT_EQ(CountNot(White), c.pixels);
        EXPECT_EQ(PixelAt(c.x2, c.y2), White);
        EXPECT_EQ(SurfaceCanvas.PenColour, red) << "the pen keeps the line colour";
    }
    // A steep line has one pixel per row.
    ClearScreen();
    DrawLine(40, 40, 43, 60, ColBlue);
    for (int y = 40; y < 60; ++y) {
        int n = 0;
        for (int x = 35; x < 50; ++x) n += PixelAt(x, y) != White;
        EXPECT_EQ(n, 1) << "row " << y;
    }
    EXPECT_EQ(CountNot(White), 20);
}

TEST_F(SurfaceTest, PathOfThinLinesIsClosedByItsSegments) {
    constexpr struct Rgb green{36, 252, 36};  // the colour type, not the helper above
    DrawingList path;
    path.items = {LineItem{{10, 10}, {20, 10}, 1, PenPattern::Solid, green},
                  LineItem{{20, 10}, {20, 20}, 1, PenPattern::Solid, green}};
    RenderOnSurface(path);
    EXPECT_EQ(PixelAt(20, 10), Rgb(36, 252, 36)) << "the second segment starts on the first's end";
    EXPECT_EQ(PixelAt(20, 20), White);
}

TEST_F(SurfaceTest, WideLineHasRoundEnds) {
    SetLineWidth(3);
    DrawLine(20, 20, 40, 20, ColRed);
    const uint32_t red = ColourTable[ColRed];
    EXPECT_EQ(PixelAt(40, 20), red) << "a wide pen paints its end point";
    EXPECT_EQ(PixelAt(30, 19), red);
    EXPECT_EQ(PixelAt(30, 21), red);
    EXPECT_EQ(PixelAt(30, 23), White);
    const QRect box = BoxOf(red);
    EXPECT_GE(box.left(), 18);
    EXPECT_LE(box.right(), 42);
    EXPECT_EQ(box.top(), 19);
    EXPECT_EQ(box.bottom(), 21);
}

TEST_F(SurfaceTest, HugeCoordinatesAreClipped) {
    // Axis values beyond the pixel range arrive as 2147483647.
    DrawLine(10, 100, 2147483647, 100, ColRed);
    DrawLine(-2147483647, 200, 2147483647, 200, ColBlue);
    EXPECT_EQ(BoxOf(ColourTable[ColRed]), QRect(QPoint(10, 100), QPoint(399, 100)));
    EXPECT_EQ(BoxOf(ColourTable[ColBlue]), QRect(QPoint(0, 200), QPoint(399, 200)));
}

TEST_F(SurfaceTest, ShapesAndTextAtTheEndOfThePixelRangeDrawNothing) {
    constexpr int32_t Far = 2147483647;
    SetTextBackground(ColYellow);
    for (uint8_t a = 0; a <= 2; ++a) {
        SetTextAnchor(a, a);
        TextAt(Far, 10, "12.5", ColRed);
        TextAt(-Far, 10, "12.5", ColRed);
        TextAt(10, Far, "12.5", ColRed);
    }
    SetFillColor(100, ColRed, ColBlack);
    FillBox(Far - 5, 0, 100, 10);
    FillBox(0, Far - 5, 10, 100);
    DrawCircle(Far, Far, 4, 4);
    EXPECT_EQ(CountNot(White), 0);
    // A box reaching into the surface from far left is cut at the edge.
    SetFillColor(100, ColRed, ColRed);
    FillBox(-1000000, 10, 1000020, 5);
    EXPECT_EQ(BoxOf(Rgb(72, 13, 13)), QRect(0, 10, 20, 5));
}

TEST_F(SurfaceTest, CircleWithItsOwnColourIsASolidDisc) {
    SetFillColor(255, ColRed, ColRed);
    DrawCircle(50, 60, 4, 4);
    const uint32_t red = ColourTable[ColRed];
    int painted = 0;
    for (int y = 50; y <= 70; ++y)
        for (int x = 40; x <= 60; ++x) {
            const double d = std::hypot(x - 50, y - 60);
            const uint32_t p = PixelAt(x, y);
            EXPECT_TRUE(p == red || p == White) << x << "," << y;
            if (d <= 3.5) {
                EXPECT_EQ(p, red) << "inside the disc " << x << "," << y;
            }
            if (d >= 5.0) {
                EXPECT_EQ(p, White) << "outside the disc " << x << "," << y;
            }
            // The disc is symmetric about its centre.
            EXPECT_EQ(p, PixelAt(100 - x, 120 - y)) << x << "," << y;
            painted += (p == red);
        }
    EXPECT_EQ(BoxOf(red), QRect(QPoint(46, 56), QPoint(54, 64)));
    EXPECT_EQ(CountNot(White), painted);
}

TEST_F(SurfaceTest, CircleOutlineInFrameColourFilledWithTheBrush) {
    SetFillColor(255, ColYellow, ColBlue);
    const uint32_t before = SurfaceCanvas.PenColour;
    DrawCircle(100, 100, 20, 10);
    EXPECT_EQ(PixelAt(100, 100), ColourTable[ColYellow]);
    EXPECT_EQ(PixelAt(80, 100), ColourTable[ColBlue]) << "left end of the outline";
    EXPECT_EQ(PixelAt(120, 100), ColourTable[ColBlue]);
    EXPECT_EQ(PixelAt(100, 90), ColourTable[ColBlue]);
    EXPECT_EQ(PixelAt(100, 89), White);
    EXPECT_EQ(SurfaceCanvas.PenColour, before) << "the pen colour is restored";
}

// The text box (TextBackground) shows exactly where the text was placed.
TEST_F(SurfaceTest, TextAnchorsPlaceTheTextBox) {
    SetTextBackground(ColYellow);
    const std::string text = "Anker";
    const int32_t w = TextWidth(text), h = TextHeight(text);
    ASSERT_GT(w, 10);
    ASSERT_GT(h, 8);
    struct Case { const char* name; uint8_t hAnchor, vAnchor; QRect box; };
    const int X = 200, Y = 150;
    const Case cases[] = {
        {"left/bottom: stands on Y", 0, 0, QRect(X, Y - h, w, h)},
        {"centre/middle: centred on the point", 1, 1, QRect(X - w / 2, Y - h / 2, w, h)},
        {"right/top: top-right corner on the point", 2, 2, QRect(X - w, Y, w, h)},
        {"left/top", 0, 2, QRect(X, Y, w, h)},
        {"right/bottom", 2, 0, QRect(X - w, Y - h, w, h)},
    };
    const uint32_t yellow = ColourTable[ColYellow];
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ClearScreen();
        SetTextAnchor(c.hAnchor, c.vAnchor);
        TextAt(X, Y, text, ColBlue);
        // The box is yellow where no ink covers it; its outer rows and
        // columns are free of ink in a monospaced font at this size.
        const QRect box = BoxOf(yellow);
        EXPECT_EQ(box, c.box);
        // Ink of the text lies inside the box.
        int ink = 0;
        for (int y = 0; y < 300; ++y)
            for (int x = 0; x < 400; ++x) {
                const uint32_t p = PixelAt(x, y);
                if (p != White && p != yellow) {
                    ++ink;
                    EXPECT_TRUE(c.box.contains(x, y)) << x << "," << y;
                }
            }
        EXPECT_GT(ink, 20);
        EXPECT_EQ(SurfaceCanvas.FontColour, ColourTable[ColBlue]);
    }
}

TEST_F(SurfaceTest, TransparentTextHasNoBox) {
    SetTextBackground(-1);
    const uint32_t brushBefore = SurfaceCanvas.BrushColour;
    TextAt(100, 100, "Text", ColRed);
    const int w = TextWidth("Text"), h = TextHeight("Text");
    int ink = 0, outside = 0;
    for (int y = 0; y < 300; ++y)
        for (int x = 0; x < 400; ++x)
            if (PixelAt(x, y) != White) {
                ++ink;
                if (!QRect(100, 100 - h, w, h).contains(x, y)) ++outside;
            }
    EXPECT_GT(ink, 20);
    EXPECT_EQ(outside, 0);
    EXPECT_EQ(SurfaceCanvas.BrushColour, brushBefore);
    EXPECT_TRUE(SurfaceCanvas.BrushSolid);
}

// The bell of a rejected number must not leave a box glyph or a text box
// on the title page; inside a text a control character is simply left out.
TEST_F(SurfaceTest, ControlCharactersAreNotDrawn) {
    FillBox(0, 0, 400, 300);
    SetFillColor(255, ColLightGray, ColLightGray);
    FillBox(0, 0, 400, 300);
    SetTextBackground(ColWhite);
    TextAt(100, 100, std::string(1, '\x07'), ColBlack);
    EXPECT_EQ(CountNot(ColourTable[ColLightGray]), 0);

    TextAt(100, 200, "A\x07" "B", ColBlack);
    const QImage withBell = SurfaceImage().copy();
    FillBox(0, 0, 400, 300);
    TextAt(100, 200, "AB", ColBlack);
    int differing = 0;
    for (int y = 150; y < 210; ++y)
        for (int x = 100; x < 100 + TextWidth("AB"); ++x)
            if (withBell.pixel(x, y) != SurfaceImage().pixel(x, y)) ++differing;
    EXPECT_EQ(differing, 0);
}

TEST_F(SurfaceTest, FontsHaveTheGlyphsOfGermanTexts) {
    // A machine without a fitting font would draw boxes; the glyphs must exist.
    for (const char* name : {"Courier", "System"}) {
        SCOPED_TRACE(name);
        SetFont(name, 10, 0);
        const QFontMetrics fm(SurfaceFont());
        EXPECT_TRUE(fm.inFontUcs4(0xE4)) << "ä";
        EXPECT_TRUE(fm.inFontUcs4(0xB0)) << "°";
        EXPECT_TRUE(fm.inFontUcs4(0xDF)) << "ß";
        EXPECT_EQ(fm.horizontalAdvance("i"), fm.horizontalAdvance("W")) << "fixed pitch";
    }
}

TEST_F(SurfaceTest, FontSizeInPointsAsAt96Dpi) {
    struct Case { int32_t points; int pixels; };
    const Case cases[] = {{10, 13}, {12, 16}, {16, 21}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.points);
        SetFont("Courier", c.points, 1);
        EXPECT_EQ(SurfaceFont().pixelSize(), c.pixels);
        EXPECT_TRUE(SurfaceFont().bold());
        EXPECT_EQ(TextCellHeight, QFontMetrics(SurfaceFont()).height());
        EXPECT_EQ(TextCellWidth, QFontMetrics(SurfaceFont()).horizontalAdvance("T"));
        EXPECT_GE(TextCellHeight, c.pixels);
    }
    SetFont("Courier", 10, 0);
    const int32_t small = TextCellHeight;
    SetFontSize(16);
    EXPECT_GT(TextCellHeight, small);
    EXPECT_EQ(SurfaceCanvas.FontName, "Courier");
    EXPECT_FALSE(SurfaceCanvas.FontBold);
}

TEST_F(SurfaceTest, UmlautTextDrawsRealGlyphs) {
    // "ä" and "a" differ by their dots: the drawn pixels must differ.
    SetTextBackground(-1);
    TextAt(10, 50, "a", ColBlack);
    QImage plain = SurfaceImage().copy(0, 0, 40, 60);
    ClearScreen();
    TextAt(10, 50, "ä", ColBlack);
    QImage umlaut = SurfaceImage().copy(0, 0, 40, 60);
    EXPECT_NE(plain, umlaut);
    EXPECT_EQ(TextWidth("ä"), TextWidth("a"));
}

TEST_F(SurfaceTest, WriteTextWrapsBeforeTheRightEdge) {
    SetTextBackground(ColYellow);
    std::string text = "x";
    while (100 + TextWidth(text) <= SurfaceMaxX()) text += 'x';  // just too long behind x = 100
    const int32_t w = TextWidth(text), h = TextHeight(text);
    ASSERT_GT(100 + w, SurfaceMaxX()) << "the text must not fit behind x = 100";
    ASSERT_LE(TextCellWidth + w, SurfaceMaxX());

    SetTextCursor(100, 40);
    WriteText(text);
    EXPECT_EQ(TextCursorX, TextCellWidth + w);
    EXPECT_EQ(TextCursorY, 40 + TextCellHeight);
    // Drawn on the new row: bottom at the new cursor row + one cell.
    EXPECT_EQ(BoxOf(ColourTable[ColYellow]),
              QRect(TextCellWidth, 40 + 2 * TextCellHeight - h, w, h));

    // A short text stays on the row and moves the cursor by its width.
    ClearScreen();
    SetTextCursor(100, 40);
    WriteText("ab");
    EXPECT_EQ(TextCursorX, 100 + TextWidth("ab"));
    EXPECT_EQ(TextCursorY, 40);
    EXPECT_EQ(BoxOf(ColourTable[ColYellow]), QRect(100, 40 + TextCellHeight - h, TextWidth("ab"), h));
}

TEST_F(SurfaceTest, WriteLineStopsAdvancingAtTheScreenBottom) {
    struct Case { const char* name; int32_t y; int32_t yAfter; };
    const Case cases[] = {
        {"inside", 100, 100 + TextCellHeight},
        {"just above the bottom", ScreenHeight - 1, ScreenHeight - 1 + TextCellHeight},
        {"at the bottom", ScreenHeight, ScreenHeight},
        {"below", ScreenHeight + 50, ScreenHeight + 50},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetTextCursor(77, c.y);
        WriteLine("Zeile");
        EXPECT_EQ(TextCursorX, TextCellWidth);
        EXPECT_EQ(TextCursorY, c.yAfter);
    }
    // The text stands on the cursor row.
    ClearScreen();
    SetTextBackground(ColYellow);
    SetTextCursor(30, 100);
    WriteLine("Zeile");
    EXPECT_EQ(BoxOf(ColourTable[ColYellow]),
              QRect(30, 100 - TextHeight("Zeile"), TextWidth("Zeile"), TextHeight("Zeile")));
}

TEST_F(SurfaceTest, ClearScreenPaintsWhiteAndEmptiesTheStatus) {
    SetFillColor(255, ColRed, ColBlue);
    FillBox(0, 0, 399, 299);
    CaptionStatus = "Pause";
    SurfaceCanvas.PenSolid = false;
    ClearScreen();
    EXPECT_EQ(CountNot(White), 0);
    EXPECT_EQ(CaptionStatus, "");
    EXPECT_FALSE(SurfaceCanvas.PenSolid) << "the pen style is restored";
    EXPECT_EQ(SurfaceCanvas.BrushColour, ColourTable[ColRed]) << "the brush is restored";
    SurfaceCanvas.PenSolid = true;
    EXPECT_EQ(SurfaceMaxX(), 399);
    EXPECT_EQ(SurfaceMaxY(), 299);
}

class TextFileTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    std::string Write(const char* name, const QByteArray& bytes) {
        const QString path = dir.filePath(name);
        QFile f(path);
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
        std::vector<std::string> lines{"old"};
        const std::string path = Write(("f" + std::to_string(n++) + ".txt").c_str(), c.bytes);
        EXPECT_TRUE(ReadTextLines(path, lines));
        EXPECT_EQ(lines, c.lines);
    }
}

TEST_F(TextFileTest, MissingOrUnreadableIsFalse) {
    std::vector<std::string> lines{"old"};
    EXPECT_FALSE(ReadTextLines(dir.filePath("none.txt").toStdString(), lines));
    EXPECT_TRUE(lines.empty());
    EXPECT_FALSE(ReadTextLines(dir.path().toStdString(), lines)) << "a directory";
}

}  // namespace
