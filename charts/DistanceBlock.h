// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The distance of the Moon on the effect chart: a few lines of text placed
// where they meet nothing already on the page.

#include <string>
#include <vector>

#include "charts/ChartLayout.h"
#include "study/Distance.h"

/// The lines broken to at most maxChars characters: first after ": ", ", "
/// and "; ", within a phrase at blanks; a word longer than maxChars stands
/// alone.
std::vector<std::string> WrapLines(const std::vector<std::string>& lines, int32_t maxChars);

/// Whether a box (right and bottom exclusive) meets any item of the list:
/// a text's box, a line or polyline with its width, a marker, a filled box.
bool MeetsAnyItem(const TextBox& box, const std::vector<DrawItem>& items, const TextCell& cell);

/// Appends the distance of the study (DistanceLines) in black on white
/// inside the chart rectangle of m: in its lower left corner if that is
/// clear of everything on the page, else in the first clear place of the
/// lower right corner, the upper right corner and rows further in, else of a
/// grid over the whole surface, from the bottom up; where a long note finds
/// no clear place, the same with the lines broken wider (up to the surface's
/// width), then narrower; then the figures and the note (or reason) as two
/// blocks, each in its own clear place. Where nothing is clear, the lower left corner (the
/// white box keeps it legible).
void AppendDistanceBlock(PageItems& page, const MoonDistance& distance, const ChartMapping& m);
