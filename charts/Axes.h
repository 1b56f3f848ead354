// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// World values to surface points, and axes with ticks, labels and titles,
// appended to a drawing list.

#include <cstdint>
#include <string>
#include <vector>

#include "charts/DrawingList.h"

/// A chart's rectangle in points and the world range it shows. Values
/// without a point (NaN, beyond the 32-bit range) map to MappingOverflow.
struct ChartMapping {
    int32_t left = 0, right = 0, top = 0, bottom = 0;
    long double xMin = 0, xMax = 0, yMin = 0, yMax = 0;
    long double scaleX = 0, scaleY = 0;
    int32_t X(long double x) const;
    int32_t Y(long double y) const;  // y grows upwards in the world
};
constexpr int32_t MappingOverflow = 2147483647;

/// The world range xMin..xMax onto left..right, yMax..yMin onto top..bottom.
/// A range of no width maps every value onto its first point.
ChartMapping MakeMapping(int32_t left, int32_t right, int32_t top, int32_t bottom,
                         long double xMin, long double xMax, long double yMin, long double yMax);

/// The text of a tick label for a value, from the axis's label code (w.d).
using TickLabel = std::string (*)(long double value, long double code);
/// FormatReal(value, code).
std::string DecimalLabel(long double value, long double code);

/// An axis through the origin from `from` to `to`; ticks every step through
/// the origin, every second one but the origin's labelled (code 0: none).
/// What has no point on the surface (NaN, out of range) is left out.
struct AxisPlan {
    std::string title;
    Rgb axisColour, labelColour;
    long double originX = 0, originY = 0, from = 0, to = 0, step = 0, labelCode = 0;
    int32_t lineWidth = 1;
    std::optional<Rgb> textBackground;
    TickLabel label = DecimalLabel;
    /// Labels and title away from the axis, out of the data's reach: along
    /// this line (a y for a horizontal axis, an x for a vertical one), with
    /// ticks of their own there.
    std::optional<int32_t> labelLine;
    /// A vertical axis's labels to its right instead of its left.
    bool labelsRight = false;
};

/// Length of the axis ticks in points: shorter on a surface up to 800 wide.
int32_t TickLength(const ChartFrame& frame);
/// Horizontal axis: labels centred one cell below the ticks, the title under
/// them, ending at the axis's end.
void AppendAxisX(std::vector<DrawItem>& items, const ChartMapping& m, const AxisPlan& axis,
                 const ChartFrame& frame);
/// Vertical axis: labels right-aligned left of the ticks, the title at the
/// top, left of the label column.
void AppendAxisY(std::vector<DrawItem>& items, const ChartMapping& m, const AxisPlan& axis,
                 const ChartFrame& frame);
/// Cuts the segment to the rectangle (edges included); false when no part
/// of it is inside.
bool ClipSegment(SurfacePoint& a, SurfacePoint& b, int32_t left, int32_t top, int32_t right,
                 int32_t bottom);
/// Width of the label column of a label code w.d, in cells (w + d + 2).
int32_t LabelCells(long double code);
