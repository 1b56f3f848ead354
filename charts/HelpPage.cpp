// SPDX-License-Identifier: GPL-3.0-or-later
#include "charts/HelpPage.h"

namespace {

constexpr Rgb PageWhite{255, 255, 255};
constexpr Rgb Ink{0, 0, 0};
// The first row stays free: the page begins one line down.
constexpr int32_t FirstRow = 1;

}  // namespace

DrawingList HelpPageList(const std::vector<std::string>& lines, const ChartFrame& frame,
                         int32_t points) {
    DrawingList page;
    page.width = frame.width;
    page.height = frame.height;
    page.cell = frame.cell;
    page.items.push_back(ClearItem{PageWhite});
    const int64_t rowHeight = frame.cell.height;
    if (rowHeight <= 0) return page;  // no rows to set the lines in
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const int64_t top = (int64_t(i) + FirstRow) * rowHeight;
        if (top >= frame.height) break;
        if (lines[i].empty()) continue;
        TextItem text;
        text.at = {frame.cell.width, int32_t(top + rowHeight)};
        text.anchorH = AnchorH::Left;
        text.anchorV = AnchorV::Bottom;
        text.colour = Ink;
        text.text = lines[i];
        text.fontSize = points;
        page.items.push_back(text);
    }
    return page;
}
