// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The help page: the lines of the help file on a white page.

#include <cstdint>
#include <string>
#include <vector>

#include "charts/DrawingList.h"

/// The page over the whole frame: white, then the lines in black in the
/// list font at `points`, one per cell row of frame.cell (the cell at that
/// size) from the second row down, one cell in from the left edge, standing
/// on the bottom of their row. Lines below the frame's last row are left out.
DrawingList HelpPageList(const std::vector<std::string>& lines, const ChartFrame& frame,
                         int32_t points);
