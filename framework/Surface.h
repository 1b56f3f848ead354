// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The drawing surface: an offscreen image the base window shows, and the
// painting functions the list renderer draws on it with. They keep no pen,
// brush or font between calls: everything is given. Display colours are
// 0x00BBGGRR.

#include <cstdint>
#include <string>
#include <vector>

#include "charts/DrawingList.h"
#include "study/NumberTexts.h"

class QImage;
class QFont;
class QColor;
class QPainter;

extern std::string CaptionStatus;

/// The image every operation draws on and the window shows.
QImage& SurfaceImage();
/// Makes a fresh surface of the given size (window creation; tests, benchmarks).
/// The surface starts white.
/// With a scale of N (1..8; outside counts as the nearer end) the image holds
/// N times the pixels in each direction, and every operation draws the same
/// layout N times larger: positions, pen widths and font sizes. Sizes and
/// coordinates that the program sees (SurfaceMaxX, SurfaceMaxY, ...) stay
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
/// A list colour as the 0x00BBGGRR value the painting functions take.
uint32_t DisplayColour(const Rgb& colour);
/// A font (name, size in points at 96 dpi, bold) as the surface draws it.
QFont PaintFont(const std::string& Font, int32_t Size, bool Bold);
/// Font family that a font name stands for on this system
/// ("Courier" and "System" are mapped to installed fixed-pitch fonts).
std::string ResolvedFontFamily(const std::string& Name);

/// Reads a text file into lines (UTF-8). The file may be UTF-8 (with or without
/// a byte order mark) or Windows-1252, with CR LF, LF or CR line ends; a last
/// line without a line end counts. Only what a page can show is read: the
/// first 64 KiB, at most 500 lines. False when the file cannot be read.
bool ReadTextLines(const std::string& FileName, std::vector<std::string>& Lines);

/// The whole surface in one colour (white unless told); also empties the
/// caption's status, as a new page has none.
void ClearSurface(const Rgb& Colour = Rgb{255, 255, 255});
int32_t SurfaceMaxX();
int32_t SurfaceMaxY();
/// Painting with everything given. Colours are 0x00BBGGRR.
struct PenSetting {
    uint32_t colour;
    int32_t width;
    PenPattern pattern;
};
void PaintPixel(int32_t X, int32_t Y, uint32_t Colour);
/// A line of width 1 leaves its end point alone; wider lines have round caps.
void PaintLine(int32_t X1, int32_t Y1, int32_t X2, int32_t Y2, const PenSetting& pen);
/// One stroke through the points, joins rounded: a dash pattern runs on
/// across the corners instead of starting afresh at each one. Fewer than two
/// points draw nothing.
void PaintPolyline(const std::vector<SurfacePoint>& Points, const PenSetting& pen);
/// Fills X..X+Width-1, Y..Y+Height-1, clipped to the surface.
void PaintFill(int32_t X, int32_t Y, int32_t Width, int32_t Height, uint32_t Colour);
struct TextSetting {
    uint32_t colour = 0;
    bool hasBackground = false;
    uint32_t background = 0;
    uint8_t anchorH = 0;  // 0 left, 1 centre, 2 right
    uint8_t anchorV = 0;  // 0 bottom, 1 middle, 2 top
    std::string font = "Courier";
    int32_t size = 10;  // points
    bool bold = false;
    /// The width the layout gave the text (0: none). A text whose glyphs
    /// reach further is drawn that wide, its letters moved closer.
    int32_t fitWidth = 0;
};
/// Text is UTF-8; control characters are left out.
void PaintText(int32_t X, int32_t Y, const std::string& Text, const TextSetting& setting);
/// Width of a text and the height of a line in a given font, in pixels.
int32_t TextWidthIn(const std::string& Text, const std::string& Font, int32_t Size, bool Bold);
int32_t TextHeightIn(const std::string& Font, int32_t Size, bool Bold);
