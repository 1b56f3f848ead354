// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A page as a value: what goes where, in surface points, with its colours.
// Charts make lists and draw nothing; each target (window, PNG, PDF, the
// browser's canvas) has one renderer that paints a list. Plain C++, no toolkit.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

/// 8-bit sRGB.
struct Rgb {
    uint8_t r = 0, g = 0, b = 0;
    friend bool operator==(const Rgb& a, const Rgb& o) { return a.r == o.r && a.g == o.g && a.b == o.b; }
    friend bool operator!=(const Rgb& a, const Rgb& o) { return !(a == o); }
};

/// A point of the surface; (0, 0) is the top left corner, y grows downwards.
struct SurfacePoint { int32_t X, Y; };

/// How a line is stroked: solid, or a pattern of dashes (8 on, 5 off) or
/// dots (2 on, 4 off), in surface points, running on across corners.
enum class PenPattern : uint8_t { Solid, Dashed, Dotted };

/// What an item is on its chart, for checks of the layout; renderers ignore it.
enum class ItemRole : uint8_t { Other, Axis, TickLabel, AxisTitle, Legend, Data };

/// The whole surface in one colour.
struct ClearItem { Rgb colour; };

/// A straight line. A line of width 1 leaves its end point unpainted: in a
/// path of lines the next one starts there. Wider lines have round caps.
struct LineItem {
    SurfacePoint from, to;
    int32_t width = 1;
    PenPattern pattern = PenPattern::Solid;
    Rgb colour;
    ItemRole role = ItemRole::Other;
};

/// One stroke through the points: round joins, a pattern runs on along it.
struct PolylineItem {
    std::vector<SurfacePoint> points;
    int32_t width = 1;
    PenPattern pattern = PenPattern::Solid;
    Rgb colour;
    ItemRole role = ItemRole::Other;
};

/// A filled rectangle from (x, y), width x height points; the frame, when
/// there is one, is a one-point line around it.
struct BoxItem {
    int32_t x = 0, y = 0, width = 0, height = 0;
    Rgb fill;
    std::optional<Rgb> frame;
};

/// Dot: a square of size x size whole points (size odd) centred on the point.
/// Disc: a circle of radius size. Square: half side size. Diamond: a square on
/// its corner, size from the centre to each corner. Disc, square and diamond
/// are filled and outlined with a pen of outlineWidth (1: the thinnest).
enum class MarkerShape : uint8_t { Dot, Disc, Square, Diamond };
struct MarkerItem {
    MarkerShape shape = MarkerShape::Dot;
    SurfacePoint at{0, 0};
    int32_t size = 1;
    Rgb fill;
    Rgb outline;
    int32_t outlineWidth = 1;
    ItemRole role = ItemRole::Other;
};

/// Where the anchor point is on the text's box.
enum class AnchorH : uint8_t { Left, Centre, Right };
enum class AnchorV : uint8_t { Bottom, Middle, Top };

/// The font every list uses: fixed pitch, this many points unless a text says.
constexpr int32_t ListFontPoints = 10;

/// One line of text (UTF-8) in the fixed-pitch font at fontSize points.
struct TextItem {
    SurfacePoint at{0, 0};
    AnchorH anchorH = AnchorH::Left;
    AnchorV anchorV = AnchorV::Bottom;
    Rgb colour;
    std::optional<Rgb> background;  // fills the text's box first
    std::string text;
    int32_t fontSize = ListFontPoints;
    bool bold = false;
    ItemRole role = ItemRole::Other;
};

/// A grey picture (a photo) scaled into the rectangle from (x, y), width x
/// height points; the pixels are shared, so copying a list copies no picture.
/// The JSON carries the rectangle and the pixel size, not the pixels: the page
/// has the photo itself.
struct ImageItem {
    int32_t x = 0, y = 0, width = 0, height = 0;
    int32_t pixelWidth = 0, pixelHeight = 0;
    std::shared_ptr<const std::vector<uint8_t>> grey;  // row by row from the top left
};

using DrawItem =
    std::variant<ClearItem, LineItem, PolylineItem, BoxItem, MarkerItem, TextItem, ImageItem>;

/// One character of the fixed-pitch font at `points`: the cell (width and
/// line height, whole surface points) is the grid texts are placed on; the
/// advance (thousandths of a point, 0: the cell width) is how far the glyphs
/// really reach, what a text's box is measured with. Both scale with size.
struct TextCell {
    int32_t width = 8, height = 15, points = ListFontPoints;
    int32_t advanceMilli = 0;
};

/// Painted in order; later items cover earlier ones.
struct DrawingList {
    int32_t width = 0, height = 0;  // surface size in points
    TextCell cell;
    std::vector<DrawItem> items;
};

/// The colours of both charts.
/// Standard: the colours the charts always had. Contrast: colours that stay
/// apart in greyscale and with each common colour-vision deficiency, the
/// three effect curves also solid, dashed and dotted, the measured values
/// also square and diamond.
enum class ChartColours { Standard, Contrast };

/// The look of both charts, in the window, the export and the page alike.
struct ChartLook {
    ChartColours Colours = ChartColours::Standard;
    constexpr bool Contrast() const { return Colours == ChartColours::Contrast; }
};

/// What a chart is laid out for: the surface size in points and the text
/// cell of the renderer's fixed-pitch font; the chart's texts take the
/// cell's size in points.
struct ChartFrame {
    int32_t width = 1920, height = 1080;
    TextCell cell;
};

/// Width of a text at fontSize points, as the layout counts it: one cell per
/// character, the cell scaled from its own size (rounded down); at the
/// cell's size when fontSize is 0.
int32_t TextWidthOf(const std::string& text, const TextCell& cell, int32_t fontSize = 0);
/// Height of a line at fontSize points, as the text boxes count it: the
/// cell's height scaled as the width is; at the cell's size when fontSize is 0.
int32_t TextHeightOf(const TextCell& cell, int32_t fontSize = 0);
/// Characters (UTF-8 code points) of a text.
int32_t CharacterCount(const std::string& text);

/// A text's box by its anchor, as every renderer places it.
struct TextBox { int32_t left, top, right, bottom; };  // right, bottom exclusive
TextBox BoxOfText(const TextItem& t, const TextCell& cell);

/// The list as JSON: {"width", "height", "cell", "items": [{"kind": ...}]},
/// colours as "#rrggbb", "role" where an item has one; for the page's
/// scene() and for reading tests.
std::string DrawingListJson(const DrawingList& list);
/// A JSON string: "text" with quotes, backslashes and control characters
/// escaped; UTF-8 passes as it is.
std::string JsonString(const std::string& text);
