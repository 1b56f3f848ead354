// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Markers on the surface, everything given: nothing is kept between calls.
#include <cstdint>

#include "framework/Surface.h"

/// A marker (colours 0x00BBGGRR, outline width 1: the thinnest). A dot is a
/// square of Size x Size whole surface pixels; a disc has the radius Size, a
/// square the half side Size, a diamond (a square on its corner) Size from
/// the centre to each corner. Disc, square and diamond are filled and
/// outlined with a pen of Width.
void PaintMarker(TSurface& surface, MarkerShape Shape, int32_t X, int32_t Y, int32_t Size, uint32_t Fill,
                 uint32_t Outline, int32_t Width);
