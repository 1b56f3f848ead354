// SPDX-License-Identifier: GPL-3.0-or-later
#include "charts/DistanceBlock.h"

#include <algorithm>
#include <cmath>
#include <type_traits>

namespace {

// Room between the block and anything else, and inside the chart's edges.
constexpr int32_t BlockPad = 4;
// The block stays within half the chart's width, clear of the vertical axis
// and its label column, which stand in the middle.
constexpr int32_t AxisLabelCells = 7;
constexpr int32_t NarrowestBlockCells = 24;
// When no corner of the chart is clear, places over the whole surface are
// tried on a grid this fine: enough to find a hole between the curves, few
// enough to stay within milliseconds on the largest surface.
constexpr int32_t GridColumns = 24, GridRows = 40;

bool BoxesMeet(const TextBox& a, const TextBox& b) {
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

// The segment from a to b, grown by half its width, against the box: the
// segment is clipped to the grown box (Liang-Barsky); it meets the box when
// some part of it remains.
bool SegmentMeets(const TextBox& box, SurfacePoint a, SurfacePoint b, int32_t width) {
    const double grow = std::max(1, width) / 2.0;
    const double left = box.left - grow, right = box.right + grow;
    const double top = box.top - grow, bottom = box.bottom + grow;
    const double x0 = a.X, y0 = a.Y, dx = double(b.X) - a.X, dy = double(b.Y) - a.Y;
    double t0 = 0, t1 = 1;
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {x0 - left, right - x0, y0 - top, bottom - y0};
    for (int k = 0; k < 4; ++k) {
        if (p[k] == 0) {
            if (q[k] < 0) return false;  // parallel to this edge and outside it
            continue;
        }
        const double t = q[k] / p[k];
        if (p[k] < 0)
            t0 = std::max(t0, t);
        else
            t1 = std::min(t1, t);
        if (t0 > t1) return false;
    }
    return true;
}

bool ItemMeets(const TextBox& box, const DrawItem& item, const TextCell& cell) {
    return std::visit(
        [&](const auto& it) -> bool {
            using T = std::decay_t<decltype(it)>;
            if constexpr (std::is_same_v<T, ClearItem>) {
                return false;
            } else if constexpr (std::is_same_v<T, LineItem>) {
                return SegmentMeets(box, it.from, it.to, it.width);
            } else if constexpr (std::is_same_v<T, PolylineItem>) {
                for (std::size_t k = 1; k < it.points.size(); ++k)
                    if (SegmentMeets(box, it.points[k - 1], it.points[k], it.width)) return true;
                return it.points.size() == 1 && SegmentMeets(box, it.points[0], it.points[0], it.width);
            } else if constexpr (std::is_same_v<T, BoxItem>) {
                return BoxesMeet(box, {it.x, it.y, it.x + it.width, it.y + it.height});
            } else if constexpr (std::is_same_v<T, MarkerItem>) {
                const int32_t reach = it.size + it.outlineWidth;
                return BoxesMeet(box, {it.at.X - reach, it.at.Y - reach, it.at.X + reach + 1,
                                       it.at.Y + reach + 1});
            } else {
                return BoxesMeet(box, BoxOfText(it, cell));
            }
        },
        item);
}

// The phrases of a line: each ends after ": ", ", " or "; " (the mark stays).
std::vector<std::string> Phrases(const std::string& line) {
    std::vector<std::string> phrases;
    std::size_t start = 0;
    for (std::size_t k = 0; k + 1 < line.size(); ++k)
        if ((line[k] == ':' || line[k] == ',' || line[k] == ';') && line[k + 1] == ' ') {
            phrases.push_back(line.substr(start, k + 1 - start));
            start = k + 2;
        }
    phrases.push_back(line.substr(start));
    return phrases;
}

std::vector<std::string> Words(const std::string& text) {
    std::vector<std::string> words;
    std::size_t start = 0;
    for (;;) {
        const std::size_t blank = text.find(' ', start);
        words.push_back(text.substr(start, blank - start));
        if (blank == std::string::npos) return words;
        start = blank + 1;
    }
}

// Adds piece to the lines being filled: on the last line if it fits there
// after a blank, else on a new one.
void Place(std::vector<std::string>& out, bool& fresh, const std::string& piece,
           int32_t maxChars) {
    if (!fresh && CharacterCount(out.back()) + 1 + CharacterCount(piece) <= maxChars) {
        out.back() += " " + piece;
    } else {
        out.push_back(piece);
    }
    fresh = false;
}

}  // namespace

std::vector<std::string> WrapLines(const std::vector<std::string>& lines, int32_t maxChars) {
    std::vector<std::string> out;
    for (const std::string& line : lines) {
        bool fresh = true;  // each given line starts a new one
        for (const std::string& phrase : Phrases(line)) {
            if (CharacterCount(phrase) <= maxChars) {
                Place(out, fresh, phrase, maxChars);
                continue;
            }
            for (const std::string& word : Words(phrase)) Place(out, fresh, word, maxChars);
        }
    }
    return out;
}

bool MeetsAnyItem(const TextBox& box, const std::vector<DrawItem>& items, const TextCell& cell) {
    for (const DrawItem& item : items)
        if (ItemMeets(box, item, cell)) return true;
    return false;
}

namespace {

// The block's lines broken to maxChars and the first clear place for them
// (found false where none is clear: then the lower left corner).
struct Placed {
    std::vector<std::string> lines;
    SurfacePoint at{};
    bool found = false;
};

Placed PlaceBlock(const PageItems& page, const std::vector<std::string>& given, int32_t maxChars,
                  const ChartMapping& m) {
    const TextCell cell = page.list.cell;
    const int32_t h = cell.height;
    Placed placed;
    placed.lines = WrapLines(given, maxChars);
    int32_t width = 0;
    for (const std::string& line : placed.lines) width = std::max(width, TextWidthOf(line, cell));
    const int32_t height = static_cast<int32_t>(placed.lines.size()) * h;

    // Top left corners to try, in order; each in a corner of the chart, then
    // a row at a time towards the middle; then a grid over the whole surface.
    const int32_t leftX = m.left + BlockPad, rightX = m.right - BlockPad - width;
    const int32_t lowY = m.bottom - BlockPad - height, highY = m.top + BlockPad;
    const int32_t rows = std::max(1, (m.bottom - m.top) / (2 * h));
    std::vector<SurfacePoint> tries;
    for (int32_t r = 0; r < rows; ++r) {
        tries.push_back({leftX, lowY - r * h});
        tries.push_back({rightX, lowY - r * h});
        tries.push_back({rightX, highY + r * h});
    }
    const int32_t spanX = page.list.width - width - 2 * BlockPad;
    const int32_t spanY = page.list.height - height - 2 * BlockPad;
    for (int32_t r = GridRows; r >= 0 && spanY >= 0; --r)
        for (int32_t c = 0; c <= GridColumns && spanX >= 0; ++c)
            tries.push_back({BlockPad + spanX * c / GridColumns, BlockPad + spanY * r / GridRows});
    placed.at = tries.front();
    for (const SurfacePoint& t : tries) {
        const TextBox box{t.X - BlockPad, t.Y - BlockPad, t.X + width + BlockPad,
                          t.Y + height + BlockPad};
        if (!MeetsAnyItem(box, page.items, cell)) {
            placed.at = t;
            placed.found = true;
            break;
        }
    }
    return placed;
}

// The first clear place at the chart's width, else wider and flatter blocks
// (up to the surface's width), else narrower and taller ones.
Placed FitBlock(const PageItems& page, const std::vector<std::string>& given, int32_t maxChars,
                const ChartMapping& m) {
    const int32_t widest =
        std::max(maxChars, (page.list.width - 4 * BlockPad) / page.list.cell.width);
    Placed placed = PlaceBlock(page, given, maxChars, m);
    for (int32_t chars : {maxChars * 3 / 2, maxChars * 2, widest, maxChars * 3 / 4, maxChars / 2}) {
        if (placed.found) break;
        if (chars > widest || chars < NarrowestBlockCells / 2) continue;
        Placed next = PlaceBlock(page, given, chars, m);
        if (next.found) placed = std::move(next);
    }
    return placed;
}

void Draw(PageItems& page, const Placed& placed) {
    for (std::size_t k = 0; k < placed.lines.size(); ++k)
        page.Text({placed.at.X, placed.at.Y + static_cast<int32_t>(k + 1) * page.list.cell.height},
                  placed.lines[k], Black);
}

}  // namespace

void AppendDistanceBlock(PageItems& page, const MoonDistance& distance, const ChartMapping& m) {
    const TextCell cell = page.list.cell;
    const int32_t halfWidth = (m.right - m.left) / 2;
    const int32_t maxChars =
        std::max(NarrowestBlockCells, (halfWidth - 2 * BlockPad) / cell.width - AxisLabelCells);
    const std::vector<std::string> given = DistanceLines(distance);
    const Placed whole = FitBlock(page, given, maxChars, m);
    // A long note or reason may find no clear place with the figures: the
    // lines before it and the rest are placed one after the other, in
    // reading order.
    const std::size_t split = distance.Found ? 2 : 1;
    if (whole.found || given.size() <= split) {
        Draw(page, whole);
        return;
    }
    const std::vector<std::string> head(given.begin(), given.begin() + static_cast<long>(split));
    const std::vector<std::string> tail(given.begin() + static_cast<long>(split), given.end());
    const Placed first = FitBlock(page, head, maxChars, m);
    Draw(page, first);
    Draw(page, FitBlock(page, tail, maxChars, m));
}
