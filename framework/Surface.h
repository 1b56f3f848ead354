// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The drawing surface: an offscreen image the base window shows, a table of
// 256 display colours, pen/brush/font state, placed and running text.
// Display colours are 0x00BBGGRR; colour arguments are indices 0..255.

#include <cstdint>
#include <string>
#include <vector>

#include "charts/DrawingList.h"
#include "study/NumberTexts.h"

class QImage;
class QFont;
class QColor;
class QPainter;

/// Pen, brush and font of the surface, as the drawing operations use them.
struct TCanvas {
    uint32_t PenColour = 0x000000;
    bool PenSolid = true;
    int32_t PenWidth = 1;
    PenPattern PenStyle = PenPattern::Solid;
    uint32_t BrushColour = 0xFFFFFF;
    bool BrushSolid = true;  // false: clear (text without a box)
    std::string FontName = "System";
    int32_t FontSize = 10;   // points
    bool FontBold = false;
    uint32_t FontColour = 0x000000;
};

extern TCanvas SurfaceCanvas;
extern uint32_t ColourTable[256];
extern int32_t ColBlack, ColBlue, ColGreen, ColCyan, ColRed, ColMagenta, ColBrown,
    ColLightGray, ColDarkGray, ColLightBlue, ColLightGreen, ColLightCyan, ColLightRed,
    ColLightMagenta, ColYellow, ColWhite;
extern uint8_t ColourMode;  // 1 colour, 0 monochrome
extern int32_t ScreenWidth, ScreenHeight;
extern int32_t TextCellWidth, TextCellHeight;
extern int32_t TextCursorX, TextCursorY;
extern uint8_t TextAnchorH;  // 0 left, 1 centre, 2 right
extern uint8_t TextAnchorV;  // 0 bottom, 1 middle, 2 top
extern int32_t TextBackground;  // colour index, -1 transparent
extern uint32_t FillColour;
extern int32_t FrameColour;
extern bool FrameHidden;
extern std::string CaptionStatus;
extern std::string PromptHint;
extern uint8_t LanguageGerman;

/// The image every operation draws on and the window shows.
QImage& SurfaceImage();
/// Makes a fresh surface of the given size (window creation; tests, benchmarks).
/// Sets ScreenWidth and ScreenHeight to that size; the surface starts white.
/// With a scale of N (1..8; outside counts as the nearer end) the image holds
/// N times the pixels in each direction, and every operation draws the same
/// layout N times larger: positions, pen widths and font sizes. Sizes and
/// coordinates that the program sees (SurfaceMaxX, TextCellWidth, ...) stay
/// those of scale 1; only SurfaceImage() has the larger pixels.
void CreateSurface(int32_t width, int32_t height, int32_t scale = 1);
/// Image pixels per surface pixel in each direction, as CreateSurface set it.
int32_t SurfaceScale();
/// Prepares a painter on SurfaceImage() for drawing in surface pixels.
/// atPixelCentres: for outlines (lines, circles), whose coordinates name the
/// centres of pixels; fills and text name the corners. A no-op at scale 1.
void ScaleToSurface(QPainter& painter, bool atPixelCentres);
/// How the surface asks its window for a paint (nullptr: no window).
void SetSurfaceRepaint(void (*repaint)());
/// Asks the base window to show the surface again; call after drawing on
/// SurfaceImage() directly. Cheap: the requests are merged until the next paint.
void SurfaceTouched();
/// The base window has painted the surface (resets the merged request).
void SurfaceShown();

/// 0x00BBGGRR as a colour for painting.
QColor DisplayColour(uint32_t colour);
/// The canvas font (name, size in points at 96 dpi, bold) as the surface draws it.
QFont SurfaceFont();
/// Font family that a canvas font name stands for on this system
/// ("Courier" and "System" are mapped to installed fixed-pitch fonts).
std::string ResolvedFontFamily(const std::string& Name);

/// Reads a text file into lines (UTF-8). The file may be UTF-8 (with or without
/// a byte order mark) or Windows-1252, with CR LF, LF or CR line ends; a last
/// line without a line end counts. Only what a page can show is read: the
/// first 64 KiB, at most 500 lines. False when the file cannot be read.
bool ReadTextLines(const std::string& FileName, std::vector<std::string>& Lines);

void ClearScreen();
int32_t SurfaceMaxX();
int32_t SurfaceMaxY();
void PlotPixel(int32_t X, int32_t Y, int32_t Colour);
void DrawLine(int32_t X1, int32_t Y1, int32_t X2, int32_t Y2, int32_t Colour);
/// One stroke through the points with the pen (width, pattern), joins
/// rounded: a dash pattern runs on across the corners instead of starting
/// afresh at each one. Fewer than two points draw nothing.
void DrawPolyline(const std::vector<SurfacePoint>& Points, int32_t Colour);
void SetFillColor(int32_t Brightness, int32_t Colour, int32_t Frame);
void FillBox(int32_t X, int32_t Y, int32_t Width, int32_t Height);
void SetTextAnchor(uint8_t H, uint8_t V);
void SetTextBackground(int32_t Colour);
/// Text is UTF-8.
void TextAt(int32_t X, int32_t Y, const std::string& Text, int32_t Colour);
/// Width and height of a text (UTF-8) in the present canvas font, in pixels.
int32_t TextWidth(const std::string& Text);
int32_t TextHeight(const std::string& Text);
void SetFont(const std::string& Name, int32_t Size, int32_t Bold);
void SetTextCursor(int32_t X, int32_t Y);
void WriteText(const std::string& Text);
void WriteLine(const std::string& Text);
/// Painting with everything given: no canvas state is read or written.
/// Colours are 0x00BBGGRR.
struct PenSpec {
    uint32_t colour;
    int32_t width;
    PenPattern pattern;
};
void PaintPixel(int32_t X, int32_t Y, uint32_t Colour);
void PaintLine(int32_t X1, int32_t Y1, int32_t X2, int32_t Y2, const PenSpec& pen);
void PaintPolyline(const std::vector<SurfacePoint>& Points, const PenSpec& pen);
void PaintFill(int32_t X, int32_t Y, int32_t Width, int32_t Height, uint32_t Colour);
struct TextSpec {
    uint32_t colour = 0;
    bool hasBackground = false;
    uint32_t background = 0;
    uint8_t anchorH = 0, anchorV = 0;  // as SetTextAnchor
    std::string font = "Courier";
    int32_t size = 10;  // points
    bool bold = false;
};
void PaintText(int32_t X, int32_t Y, const std::string& Text, const TextSpec& spec);
/// Width of a text and the height of a line in a given font, in pixels.
int32_t TextWidthIn(const std::string& Text, const std::string& Font, int32_t Size, bool Bold);
int32_t TextHeightIn(const std::string& Font, int32_t Size, bool Bold);

void SetPaletteEntry(int32_t Index, int32_t Factor, int32_t R, int32_t G, int32_t B);
void InitPalette();
