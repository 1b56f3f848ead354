// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The dialogue screen as a value: the title page, the headings of the
// questions answered so far and a message, laid out for the surface. The
// driver changes the value and paints its list; nothing is drawn here.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "charts/DrawingList.h"

/// The title page as read from its file, and the program's version.
struct TitlePage {
    std::vector<std::string> lines;
    std::string version;  // shown as "(Version: …)" under the first two lines
};

/// The title page's sizes and places for one frame.
struct TitleLayout {
    int32_t headPoints = 16;  // the first two lines, bold
    int32_t bodyPoints = 12;  // the version line and the further lines
    int32_t centre = 0;       // of the centred lines
    int32_t margin = 0;       // width of the blanks that begin every further line
    int32_t textEnd = 0;      // bottom of the last line (0: no line)
};

/// The first two lines at 16 points, the rest at 12; on a surface too small,
/// the largest smaller sizes down to 6 points at which every line is whole
/// and the centred lines keep out of the further lines' margin. A further
/// line wider than the surface at 12 points is broken at blanks first (its
/// indent kept): it takes rows, not the size of the whole page.
TitleLayout LayOutTitlePage(const TitlePage& page, const ChartFrame& frame);

/// The headings of the item-by-item dialogue, each on its own row.
constexpr std::size_t DialogueHeadingCount = 7;
extern const std::array<const char*, DialogueHeadingCount> DialogueHeadings;
/// The text row (counted in cells of the dialogue's text) of each heading's bottom.
constexpr std::array<int32_t, DialogueHeadingCount> DialogueHeadingRows = {2, 4, 6, 8, 10, 12, 14};

/// What stands under the headings.
enum class DialogueMessage : uint8_t {
    None,
    Rejection,    // the answers were not taken: text is the reason
    MissingFile,  // the named file is not there: text says so
    Note,         // what the next question is for: text alone
};

/// What the dialogue screen shows now.
struct DialogueScreen {
    std::optional<TitlePage> title;  // none: no title file, or it cannot be read
    std::size_t headings = 0;        // the first this many headings stand
    DialogueMessage message = DialogueMessage::None;
    std::string messageText;
};

/// The size of the dialogue's texts, which the charts take too: the title
/// page's body size, ListFontPoints without a title page.
int32_t DialogueTextPoints(const DialogueScreen& screen, const ChartFrame& frame);
/// The whole screen, from a white surface up.
DrawingList DialogueScreenList(const DialogueScreen& screen, const ChartFrame& frame);
/// Where the prompt's top must stand at least: half a row below the title
/// page and the headings' rows, or below the message when there is one.
int32_t PromptClearLine(const DialogueScreen& screen, const ChartFrame& frame);

/// The notice at a chart's foot, drawn over the chart: red lines wrapped to
/// the surface, the last one on the bottom row, at the size of the frame's
/// cell (the chart's). Empty notice: no items.
DrawingList ChartNoticeList(const std::string& notice, const ChartFrame& frame);

/// Breaks a text at blanks (and at line ends) into lines no wider than
/// width at points; a word wider than that stands alone on its line.
std::vector<std::string> WrapToWidth(const std::string& text, int32_t width, const TextCell& cell,
                                     int32_t points);
