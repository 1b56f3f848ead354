#pragma once
#include <cstdint>

#include "framework/Surface.h"

void SetLineWidth(int32_t Width);
/// Ellipse in the bounding box (X-RadiusX, Y-RadiusY)..(X+RadiusX, Y+RadiusY):
/// outlined in FrameColour with the pen, filled with the brush.
void DrawCircle(int32_t X, int32_t Y, int32_t RadiusX, int32_t RadiusY);
