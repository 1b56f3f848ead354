// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The page's side of a session: how the page's controls and sizes become
// the session's options and frames. The page's script only passes texts in
// and shows what comes out; every check, number and layout is the session's.

#include <cstdint>

#include "charts/DrawingList.h"
#include "session/Session.h"

/// The page's two check boxes.
struct PageOptions {
    bool Contrast = false;  // "Farben: kontrast"
    bool J2000 = false;     // "Äquinoktium J2000"
};

/// A typed observation takes the box's equinox, J2000 or of date.
SessionOptions FormOptions(const PageOptions& options);
/// A file keeps its own equinox unless the box chooses J2000.
SessionOptions FileOptions(const PageOptions& options);

/// The bytes of a chosen file the page passes on: more than the reader ever
/// looks at (a measurement file has 13 lines), so that a huge file is refused
/// by the reader without being read whole into the page.
constexpr int32_t PageFileBytes = 4 << 20;

/// The frame a chart is laid out for in a window of width x height points:
/// at least the 800x600 the charts are made for (a smaller window shows the
/// chart scaled down), at most 7680x4320; a text cell of 4x6 to 64x96 points
/// for a font of 6 to 72 points, its advance at most the cell's width.
ChartFrame PageFrame(int32_t width, int32_t height, TextCell cell);

/// "mond" or "effekt", the page's names of the charts.
std::optional<SessionChart> PageChartNamed(const std::string& name);
