// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The drawing surface: an offscreen image the base window shows, and the
// painting functions the list renderer draws on it with. They keep no pen,
// brush or font between calls: everything is given. Display colours are
// 0x00BBGGRR.

#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "charts/DrawingList.h"
#include "study/NumberTexts.h"

class QColor;
class QPainter;

/// Fonts and their metrics by name, size and bold: measuring is costly and
/// a page asks for the same few fonts again and again. A cache only; what is
/// drawn never depends on what was asked before.
class TFonts {
public:
    struct Measured {
        QFont font;
        QFontMetrics metrics;
    };
    TFonts() = default;
    // Copies start empty: the last font found points into its own cache.
    TFonts(const TFonts&) {}
    TFonts& operator=(const TFonts&) { return *this; }

    const Measured& For(const std::string& name, int32_t size, bool bold);

private:
    struct Key {
        std::string name;
        int32_t size;
        bool bold;
        bool operator<(const Key& o) const;
    };
    std::map<Key, Measured> fonts_;
    std::map<std::string, std::string> families_;  // name asked for -> installed family
    const Measured* last_ = nullptr;
    Key lastKey_{"", -1, false};
};

/// The drawing surface: the image every operation draws on and the window
/// shows, with what belongs to it. Made where the program starts (or by a
/// test, an export) and passed to everything that draws.
struct TSurface {
    TSurface() = default;
    TSurface(const TSurface&) = delete;
    TSurface& operator=(const TSurface&) = delete;

    QImage Image;
    int32_t Scale = 1;  // image pixels per surface pixel, set with the image
    /// How the surface asks its window for a paint (empty: no window), and
    /// whether it has asked since the last paint.
    std::function<void()> RepaintRequest;
    bool RepaintPending = false;
    const void* RepaintBy = nullptr;  // the window whose request it is
    /// What the window's caption says after the program's name ("" nothing).
    std::string CaptionStatus;
    TFonts Fonts;
};

/// The image every operation draws on and the window shows.
QImage& SurfaceImage(TSurface& surface);
const QImage& SurfaceImage(const TSurface& surface);
/// Makes the surface fresh at the given size (window creation; tests, benchmarks).
/// The surface starts white.
/// With a scale of N (1..8; outside counts as the nearer end) the image holds
/// N times the pixels in each direction, and every operation draws the same
/// layout N times larger: positions, pen widths and font sizes. Sizes and
/// coordinates that the program sees (SurfaceMaxX, SurfaceMaxY, ...) stay
/// those of scale 1; only SurfaceImage() has the larger pixels.
void CreateSurface(TSurface& surface, int32_t width, int32_t height, int32_t scale = 1);
/// Image pixels per surface pixel in each direction, as CreateSurface set it.
int32_t SurfaceScale(const TSurface& surface);
/// Prepares a painter on SurfaceImage() for drawing in surface pixels.
/// atPixelCentres: for outlines (lines, circles), whose coordinates name the
/// centres of pixels; fills and text name the corners. A no-op at scale 1.
void ScaleToSurface(const TSurface& surface, QPainter& painter, bool atPixelCentres);
/// How the surface asks its window for a paint (empty: no window).
void SetSurfaceRepaint(TSurface& surface, std::function<void()> repaint);
/// Asks the base window to show the surface again; call after drawing on
/// SurfaceImage() directly. Cheap: the requests are merged until the next paint.
void SurfaceTouched(TSurface& surface);
/// The base window has painted the surface (resets the merged request).
void SurfaceShown(TSurface& surface);

/// 0x00BBGGRR as a colour for painting.
QColor DisplayColour(uint32_t colour);
/// A list colour as the 0x00BBGGRR value the painting functions take.
uint32_t DisplayColour(const Rgb& colour);
/// A font (name, size in points at 96 dpi, bold) as the surface draws it.
QFont PaintFont(TFonts& fonts, const std::string& Font, int32_t Size, bool Bold);
/// Font family that a font name stands for on this system
/// ("Courier" and "System" are mapped to installed fixed-pitch fonts).
/// Asks the font database each time; TFonts keeps the answers.
std::string ResolvedFontFamily(const std::string& Name);

/// Reads a text file into lines (UTF-8). The file may be UTF-8 (with or without
/// a byte order mark) or Windows-1252, with CR LF, LF or CR line ends; a last
/// line without a line end counts. Only what a page can show is read: the
/// first 64 KiB, at most 500 lines. False when the file cannot be read.
bool ReadTextLines(const std::string& FileName, std::vector<std::string>& Lines);

/// The whole surface in one colour (white unless told); also empties the
/// caption's status, as a new page has none.
void ClearSurface(TSurface& surface, const Rgb& Colour = Rgb{255, 255, 255});
int32_t SurfaceMaxX(const TSurface& surface);
int32_t SurfaceMaxY(const TSurface& surface);
/// Painting with everything given. Colours are 0x00BBGGRR.
struct PenSetting {
    uint32_t colour;
    int32_t width;
    PenPattern pattern;
};
void PaintPixel(TSurface& surface, int32_t X, int32_t Y, uint32_t Colour);
/// A line of width 1 leaves its end point alone; wider lines have round caps.
void PaintLine(TSurface& surface, int32_t X1, int32_t Y1, int32_t X2, int32_t Y2, const PenSetting& pen);
/// One stroke through the points, joins rounded: a dash pattern runs on
/// across the corners instead of starting afresh at each one. Fewer than two
/// points draw nothing.
void PaintPolyline(TSurface& surface, const std::vector<SurfacePoint>& Points, const PenSetting& pen);
/// Fills X..X+Width-1, Y..Y+Height-1, clipped to the surface.
void PaintFill(TSurface& surface, int32_t X, int32_t Y, int32_t Width, int32_t Height, uint32_t Colour);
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
void PaintText(TSurface& surface, int32_t X, int32_t Y, const std::string& Text, const TextSetting& setting);
/// Width of a text and the height of a line in a given font, in pixels.
int32_t TextWidthIn(TFonts& fonts, const std::string& Text, const std::string& Font, int32_t Size, bool Bold);
int32_t TextHeightIn(TFonts& fonts, const std::string& Font, int32_t Size, bool Bold);
