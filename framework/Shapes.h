// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <cstdint>

#include "framework/Surface.h"

void SetLineWidth(int32_t Width);
/// Solid, dashed or dotted, for DrawLine and DrawPolyline until set again.
void SetPenStyle(PenPattern Style);
/// Ellipse in the bounding box (X-RadiusX, Y-RadiusY)..(X+RadiusX, Y+RadiusY):
/// outlined in FrameColour with the pen, filled with the brush.
void DrawCircle(int32_t X, int32_t Y, int32_t RadiusX, int32_t RadiusY);
/// Marks drawn like DrawCircle (outline in FrameColour, filled with the brush),
/// for telling marks apart without their colour: an upright square of side
/// 2·Half, and a square standing on a corner, Reach from centre to each corner.
void DrawSquare(int32_t X, int32_t Y, int32_t Half);
void DrawDiamond(int32_t X, int32_t Y, int32_t Reach);
/// A marker with everything given (colours 0x00BBGGRR, outline width 1: the
/// thinnest); a dot is a square of Size x Size whole surface pixels.
void PaintMarker(MarkerShape Shape, int32_t X, int32_t Y, int32_t Size, uint32_t Fill,
                 uint32_t Outline, int32_t Width);
