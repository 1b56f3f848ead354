// The drawing surface, checked by its pixels.
#include <QFontMetrics>
#include <QImage>
#include <gtest/gtest.h>

#include "framework/FensterGraf.h"
#include "framework/Shapes.h"
#include "framework/Surface.h"

namespace {

// 0x00BBGGRR of a surface pixel.
uint32_t PixelAt(int x, int y) {
    const QRgb p = SurfaceImage().pixel(x, y);
    return uint32_t(qRed(p)) | (uint32_t(qGreen(p)) << 8) | (uint32_t(qBlue(p)) << 16);
}

uint32_t Rgb(uint32_t r, uint32_t g, uint32_t b) { return r | (g << 8) | (b << 16); }

// A fresh surface in the state the program has after its first InitPalette.
class SurfaceTest : public ::testing::Test {
protected:
    void SetUp() override {
        CreateSurface(400, 300);
        SurfaceCanvas = TCanvas();
        SetLineWidth(1);
        SetTextAnchor(0, 0);
        SetFont("Courier", 10, 0);
        InitPalette();
        ClearScreen();
    }
};

TEST_F(SurfaceTest, PaletteHoldsTheBaseColoursTimesFour) {
    // Base rows times 4; entry 15 set apart to pure white.
    EXPECT_EQ(ColourTable[0], Rgb(0, 0, 0));
    EXPECT_EQ(ColourTable[1], Rgb(0, 0, 160));
    EXPECT_EQ(ColourTable[4], Rgb(160, 28, 28));
    EXPECT_EQ(ColourTable[14], Rgb(252, 252, 72));
    EXPECT_EQ(ColourTable[15], Rgb(255, 255, 255));
    EXPECT_EQ(ColourTable[16], ColourTable[0]);
    EXPECT_EQ(ColourTable[31], Rgb(252, 252, 252));
    EXPECT_EQ(ColourTable[255], Rgb(252, 252, 252));
    EXPECT_EQ(ColWhite, 15);
    EXPECT_EQ(ColLightRed, 12);
    EXPECT_EQ(TextBackground, 15);
    EXPECT_EQ(PixelAt(0, 0), Rgb(255, 255, 255)) << "the last palette entry leaves (0,0) white";
}
}  // namespace
