// SPDX-License-Identifier: GPL-3.0-or-later
#include "charts/DialogueScreen.h"

#include <algorithm>

#include "charts/ChartColours.h"

// Only the first screen.headings of these are drawn, at x 0, each with its bottom at its
// DialogueHeadingRows entry times the height of one dialogue text row.
const std::array<const char*, DialogueHeadingCount> DialogueHeadings = {
    " Beobachtungsort:",
    " Anfang des Bezugsintervalls:",
    "gemessene Mondposition 1:",
    " Ende des Bezugsintervalls:",
    "gemessene Mondposition 2:",
    " interessierender Zeitpunkt:",
    "gemessene Mondposition 3:",
};

namespace {

constexpr int32_t TitleHeadPoints = 16;
// WrappedTitle measures at this size, so a line is broken only where it is wider than the surface
// at the body's own size, even if the layout later draws the body smaller.
constexpr int32_t TitleBodyPoints = 12;
// The floor of each size search in LayOutTitlePage, and the size used to count how many rows could
// ever be seen on the surface.
constexpr int32_t TitleSmallestPoints = 6;
// Below the last heading's row a blank row, then the message.
constexpr int32_t MessageTopRows = 16;
// PromptClearLine uses this row as the end of the dialogue when no message is shown.
constexpr int32_t LastHeadingRow = 14;
// Blanks before a message's lines, and the room they take off the width.
constexpr int32_t MessageIndent = 3;
// Two blanks' width is taken off the notice's wrap width.
constexpr int32_t NoticeIndent = 2;

constexpr Rgb TitleColour = Black;
constexpr Rgb HeadingColour = LightRed;
constexpr Rgb MessageColour = Red;

int32_t Width(const std::string& text, const ChartFrame& frame, int32_t points) {
    return TextWidthOf(text, frame.cell, points);
}

// Whole on the surface when drawn from its left edge.
bool AllFit(const std::vector<std::string>& lines, const ChartFrame& frame, int32_t points) {
    // frame.width - 1 is the last x on the surface, so a line counts as fitting if its width is at
    // most that.
    for (const std::string& line : lines)
        if (Width(line, frame, points) > frame.width - 1) return false;
    return true;
}

std::string VersionText(const TitlePage& page) { return "(Version: " + page.version + ")"; }

// Anchored at the bottom, so at.y is the bottom of the text row; white behind the text.
TextItem Text(SurfacePoint at, std::string text, Rgb colour, int32_t points,
              AnchorH h = AnchorH::Left, bool bold = false) {
    return TextItem{at, h, AnchorV::Bottom, colour, White, std::move(text), points, bold, ItemRole::Other};
}

// The message's lines with the bottom of each, in the dialogue's text size.
struct PlacedLine {
    // y of the row's bottom, in surface units.
    int32_t bottom;
    std::string text;
};

// Without a title page this is 0, and the message and prompt positions depend only on the row
// constants.
int32_t TitleEnd(const DialogueScreen& screen, const ChartFrame& frame) {
    return screen.title ? LayOutTitlePage(*screen.title, frame).textEnd : 0;
}

// With row height h = 20 and no title, top = max(16 * 20, 0 + 20) = 320 and the first line stands
// at 340, leaving a blank row below the last heading. A rejection has a lead line, the wrapped
// text indented three blanks one row each, and a closing line two rows below the last. Other
// messages have their text indented one blank, and a missing file adds its closing line two rows
// down. The wrap width leaves room for the three-blank indent.
std::vector<PlacedLine> MessageLines(const DialogueScreen& screen, const ChartFrame& frame) {
    std::vector<PlacedLine> out;
    if (screen.message == DialogueMessage::None) return out;
    const int32_t points = DialogueTextPoints(screen, frame);
    const int32_t h = TextHeightOf(frame.cell, points);
    // Below the last heading and below the title page.
    const int32_t top = std::max(MessageTopRows * h, TitleEnd(screen, frame) + h);
    const int32_t width =
        frame.width - 1 - Width(std::string(MessageIndent, ' '), frame, points);
    int32_t y = top + h;
    if (screen.message == DialogueMessage::Rejection) {
        out.push_back({y, " Die Eingaben wurden nicht übernommen:"});
        for (const std::string& line : WrapToWidth(screen.messageText, width, frame.cell, points)) {
            y += h;
            out.push_back({y, "   " + line});
        }
        out.push_back({y + 2 * h, " Bitte die Angaben berichtigen; die Eingabe beginnt von vorn."});
    } else {
        for (const std::string& line : WrapToWidth(screen.messageText, width, frame.cell, points)) {
            y += h;
            out.push_back({y, " " + line});
        }
        if (screen.message == DialogueMessage::MissingFile)
            out.push_back({y + 2 * h, " Bitte den Namen einer vorhandenen, lesbaren csv-Datei eingeben."});
    }
    return out;
}

// The title page with every further line that is wider than the surface at
// the body's own size broken at blanks, its indent kept on each piece: a
// long line costs rows, never the size of the whole page.
TitlePage WrappedTitle(const TitlePage& page, const ChartFrame& frame) {
    // The first two lines are the headings and are kept whole; LayOutTitlePage shrinks them
    // instead.
    TitlePage wrapped = page;
    if (page.lines.size() <= 2) return wrapped;
    wrapped.lines.assign(page.lines.begin(), page.lines.begin() + 2);
    const int32_t maxX = frame.width - 1;
    // Lines below the surface even at the smallest size are never seen.
    const std::size_t seen = static_cast<std::size_t>(
        std::max(1, frame.height / std::max(1, TextHeightOf(frame.cell, TitleSmallestPoints))));
    for (std::size_t i = 2; i < page.lines.size(); ++i) {
        const std::string& line = page.lines[i];
        if (wrapped.lines.size() > seen || Width(line, frame, TitleBodyPoints) <= maxX) {
            wrapped.lines.push_back(line);
            continue;
        }
        const std::size_t first = line.find_first_not_of(' ');
        const std::string indent(first, ' ');
        // Each piece gets the width that remains after its indent, so the indented piece still
        // fits within maxX.
        const int32_t width = maxX - Width(indent, frame, TitleBodyPoints);
        for (const std::string& piece : WrapToWidth(line.substr(first), width, frame.cell, TitleBodyPoints))
            wrapped.lines.push_back(indent + piece);
    }
    return wrapped;
}

void AddTitlePage(std::vector<DrawItem>& items, const TitlePage& original, const ChartFrame& frame) {
    // The layout is computed from the original, which wraps it the same way, so sizes and rows
    // match the lines drawn here.
    const TitlePage page = WrappedTitle(original, frame);
    const std::vector<std::string>& lines = page.lines;
    if (lines.empty()) return;
    const TitleLayout l = LayOutTitlePage(original, frame);
    const int32_t head = TextHeightOf(frame.cell, l.headPoints);
    const int32_t body = TextHeightOf(frame.cell, l.bodyPoints);
    items.push_back(Text({l.centre, 2 * head}, lines[0], TitleColour, l.headPoints, AnchorH::Centre, true));
    if (lines.size() < 2) return;
    items.push_back(Text({l.centre, 3 * head}, lines[1], TitleColour, l.headPoints, AnchorH::Centre, true));
    items.push_back(Text({l.centre, 3 * head + body}, VersionText(page), TitleColour, l.bodyPoints,
                         AnchorH::Centre));
    for (std::size_t i = 2; i < lines.size(); ++i) {
        const int64_t bottom = 3 * int64_t{head} + int64_t(i) * body;
        if (bottom - body >= frame.height) break;  // never seen
        // The blanks at the start are the headings' room: the text begins after them.
        const std::size_t first = lines[i].find_first_not_of(' ');
        // A blank line draws nothing but keeps its row.
        if (first == std::string::npos) continue;
        const int32_t x = Width(std::string(first, ' '), frame, l.bodyPoints);
        items.push_back(Text({x, static_cast<int32_t>(bottom)}, lines[i].substr(first), TitleColour,
                             l.bodyPoints));
    }
}

}  // namespace

// Sizes are chosen in a fixed order. The head shrinks until both heading lines fit. The body
// shrinks until its lines and the version fit, and then further until the page is no taller than
// the surface. A margin comes from the body's leading blanks, the head shrinks again if it cannot
// stand beside that margin, and last one centre is set for all centred lines.
TitleLayout LayOutTitlePage(const TitlePage& original, const ChartFrame& frame) {
    const TitlePage page = WrappedTitle(original, frame);
    TitleLayout l;
    const int32_t maxX = frame.width - 1, maxY = frame.height - 1;
    l.centre = maxX / 2;
    const std::vector<std::string>& lines = page.lines;
    if (lines.empty()) return l;
    const std::vector<std::string> head(lines.begin(), lines.begin() + std::min<std::size_t>(2, lines.size()));
    for (; l.headPoints > TitleSmallestPoints; --l.headPoints)
        if (AllFit(head, frame, l.headPoints)) break;
    if (lines.size() < 2) {
        l.textEnd = 2 * TextHeightOf(frame.cell, l.headPoints);
        return l;
    }
    int32_t headCell = TextHeightOf(frame.cell, l.headPoints);
    // Lines below the surface even in the smallest size are never seen: they
    // neither make the page smaller nor cost time here.
    const int64_t seen = std::max<int64_t>(
        0, (maxY - 3 * int64_t{headCell}) /
                   std::max<int32_t>(1, TextHeightOf(frame.cell, TitleSmallestPoints)) + 1);
    std::vector<std::string> body(lines.begin() + 2,
                                  lines.begin() + 2 + std::min<int64_t>(seen, int64_t(lines.size()) - 2));
    const std::string version = VersionText(page);
    // Stops at the first size where all body lines and the version fit, otherwise ends at
    // TitleSmallestPoints.
    for (; l.bodyPoints > TitleSmallestPoints; --l.bodyPoints) {
        if (!AllFit(body, frame, l.bodyPoints)) continue;
        if (Width(version, frame, l.bodyPoints) <= maxX) break;
    }
    // Smaller still while the page is too tall, if that makes it fit:
    // two heading cells, then one body cell per further line.
    const auto bottom = [&](int32_t points) {
        return 3 * int64_t{headCell} + int64_t{TextHeightOf(frame.cell, points)} * int64_t(lines.size() - 1);
    };
    // If no size makes the page short enough, bodyPoints keeps the width-based size.
    for (int32_t points = l.bodyPoints; points >= TitleSmallestPoints; --points) {
        if (bottom(points) <= maxY) {
            l.bodyPoints = points;
            break;
        }
    }
    std::size_t blanks = std::string::npos;
    for (const std::string& line : body) {
        const std::size_t first = line.find_first_not_of(' ');
        if (first != std::string::npos) blanks = std::min(blanks, first);
    }
    // The smallest indent of any non-blank body line, measured at the final body size.
    l.margin = blanks == std::string::npos ? 0 : Width(std::string(blanks, ' '), frame, l.bodyPoints);
    // The margin is the dialogue's headings' room: where the centred lines
    // cannot stand beside it, they get smaller.
    const auto widestHead = [&] {
        int32_t w = 0;
        for (const std::string& line : head) w = std::max(w, Width(line, frame, l.headPoints));
        return w;
    };
    while (l.margin > 0 && l.headPoints > TitleSmallestPoints && l.margin + widestHead() > maxX)
        --l.headPoints;
    // The bottom lambda reads headCell by reference, so textEnd below uses the shrunken head size.
    headCell = TextHeightOf(frame.cell, l.headPoints);
    // One common centre, as far right of the margin as the surface allows.
    const int32_t versionWidth = Width(version, frame, l.bodyPoints);
    int32_t needed = l.margin + versionWidth / 2, widest = versionWidth;
    for (const std::string& line : head) {
        const int32_t w = Width(line, frame, l.headPoints);
        needed = std::max(needed, l.margin + w / 2);
        widest = std::max(widest, w);
    }
    // The centre never goes left of the surface's middle. It moves right until each centred line's
    // left half clears the margin, but not so far that the widest line passes maxX. Example with
    // maxX 799, margin 300 and a widest head of 400: needed = 500, the cap is 799 - 200 = 599, and
    // the centre becomes 500.
    l.centre = std::max(l.centre, std::min(needed, maxX - (widest - widest / 2)));
    l.textEnd = static_cast<int32_t>(bottom(l.bodyPoints));
    return l;
}

int32_t DialogueTextPoints(const DialogueScreen& screen, const ChartFrame& frame) {
    // Without a title, or with a title that has no lines, the list font size is used; otherwise
    // the title body's size, so headings and messages match the title text.
    if (!screen.title || screen.title->lines.empty()) return ListFontPoints;
    return LayOutTitlePage(*screen.title, frame).bodyPoints;
}

// Items are drawn in order: clear, title page, headings, message. Later items paint over earlier
// ones where they overlap.
DrawingList DialogueScreenList(const DialogueScreen& screen, const ChartFrame& frame) {
    DrawingList list;
    list.width = frame.width;
    list.height = frame.height;
    list.cell = frame.cell;
    list.items.push_back(ClearItem{White});
    if (screen.title) AddTitlePage(list.items, *screen.title, frame);
    const int32_t points = DialogueTextPoints(screen, frame);
    const int32_t h = TextHeightOf(frame.cell, points);
    for (std::size_t k = 0; k < std::min(screen.headings, DialogueHeadingCount); ++k)
        list.items.push_back(Text({0, DialogueHeadingRows[k] * h}, DialogueHeadings[k], HeadingColour, points));
    for (const PlacedLine& line : MessageLines(screen, frame))
        list.items.push_back(Text({0, line.bottom}, line.text, MessageColour, points));
    return list;
}

// Half a row below the dialogue's last text. That is the last message line if there is one,
// otherwise the larger of the last heading row's bottom and the title's end.
int32_t PromptClearLine(const DialogueScreen& screen, const ChartFrame& frame) {
    const int32_t h = TextHeightOf(frame.cell, DialogueTextPoints(screen, frame));
    const std::vector<PlacedLine> message = MessageLines(screen, frame);
    const int32_t end = message.empty() ? std::max(LastHeadingRow * h, TitleEnd(screen, frame))
                                        : message.back().bottom;
    return end + h / 2;
}

// The notice has no clear item, so it is drawn over the chart. Its lines are stacked upward from
// the bottom edge. With 3 lines, h = 20 and height 600, their bottoms are at 559, 579 and 599.
DrawingList ChartNoticeList(const std::string& notice, const ChartFrame& frame) {
    DrawingList list;
    list.width = frame.width;
    list.height = frame.height;
    list.cell = frame.cell;
    if (notice.empty()) return list;
    const int32_t points = frame.cell.points;
    const int32_t h = TextHeightOf(frame.cell, points);
    const int32_t width = frame.width - 1 - Width(std::string(NoticeIndent, ' '), frame, points);
    const std::vector<std::string> lines = WrapToWidth(notice, width, frame.cell, points);
    if (lines.empty()) return list;
    // The foot rows are free on both charts.
    int32_t y = frame.height - 1 - static_cast<int32_t>(lines.size() - 1) * h;
    for (const std::string& line : lines) {
        list.items.push_back(Text({0, y}, " " + line, MessageColour, points));
        y += h;
    }
    return list;
}

// Words are split at blanks and newlines, and runs of blanks collapse. A word joins the current
// line unless the joined line would be wider than width. A word wider than width still stands
// alone on its own line, unbroken. A newline always ends the line, so "a\n\nb" gives "a", "", "b".
// An empty final line is dropped.
std::vector<std::string> WrapToWidth(const std::string& text, int32_t width, const TextCell& cell,
                                     int32_t points) {
    std::vector<std::string> lines;
    std::string line, word;
    const auto flushWord = [&] {
        if (word.empty()) return;
        const std::string joined = line.empty() ? word : line + " " + word;
        if (!line.empty() && TextWidthOf(joined, cell, points) > width) {
            lines.push_back(line);
            line = word;
        } else {
            line = joined;
        }
        word.clear();
    };
    for (const char c : text) {
        if (c == ' ' || c == '\n') {
            flushWord();
            if (c == '\n') {
                lines.push_back(line);
                line.clear();
            }
        } else {
            word += c;
        }
    }
    flushWord();
    if (!line.empty()) lines.push_back(line);
    return lines;
}
