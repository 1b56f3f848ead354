// SPDX-License-Identifier: GPL-3.0-or-later
#include "web/PageSession.h"

namespace {

struct Extent { int32_t width, height; };
constexpr Extent MinFrame{800, 600}, MaxFrame{7680, 4320};
constexpr Extent MinCell{4, 6}, MaxCell{64, 96};
constexpr int32_t MinCellPoints = 6, MaxCellPoints = 72;

ChartLook LookOf(const PageOptions& options) {
    return {options.Contrast ? ChartColours::Contrast : ChartColours::Standard};
}

}  // namespace

SessionOptions FormOptions(const PageOptions& options) {
    SessionOptions o;
    o.look = LookOf(options);
    // A typed observation always gets an explicit equinox, J2000 or of date.
    o.frame = options.J2000 ? Equinox::J2000 : Equinox::OfDate;
    return o;
}

SessionOptions FileOptions(const PageOptions& options) {
    SessionOptions o;
    o.look = LookOf(options);
    // When the box is unchecked, the frame keeps the SessionOptions default.
    if (options.J2000) o.frame = Equinox::J2000;
    return o;
}

ChartFrame PageFrame(int32_t width, int32_t height, TextCell cell) {
    // Clamps v into [low, high]: a window 640 wide becomes 800, one 9000 wide becomes 7680.
    auto within = [](int32_t v, int32_t low, int32_t high) { return v < low ? low : v > high ? high : v; };
    ChartFrame frame;
    frame.width = within(width, MinFrame.width, MaxFrame.width);
    frame.height = within(height, MinFrame.height, MaxFrame.height);
    frame.cell.width = within(cell.width, MinCell.width, MaxCell.width);
    frame.cell.height = within(cell.height, MinCell.height, MaxCell.height);
    frame.cell.points = within(cell.points, MinCellPoints, MaxCellPoints);
    // The advance is in thousandths and is capped by the already clamped cell width. A cell 100
    // wide becomes 64, so the cap is 64000.
    frame.cell.advanceMilli = within(cell.advanceMilli, 0, frame.cell.width * 1000);
    return frame;
}


std::optional<SessionChart> PageChartNamed(const std::string& name) {
    // Matches are exact and case-sensitive; any other name gives nullopt.
    if (name == "mond") return SessionChart::Moon;
    if (name == "effekt") return SessionChart::Effect;
    return std::nullopt;
}
