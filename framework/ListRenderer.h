// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Drawing lists painted by Qt: on the surface (window, PNG) with the
// surface's painting functions, or with any painter as vectors (PDF).

#include <QImage>

#include "charts/DrawingList.h"
#include "framework/Surface.h"

class QPainter;

/// The fixed-pitch font the lists are drawn in.
extern const char* const ListFontName;
/// The surface's size in points and the cell of the list font at
/// textPoints: what a list for the surface is laid out for.
ChartFrame SurfaceFrame(TSurface& surface, int32_t textPoints);
/// The cell of the list font at a size in points.
TextCell ListFontCell(TFonts& fonts, int32_t points = ListFontPoints);
/// Paints the list's items on the surface in order, at the surface's scale.
void RenderOnSurface(TSurface& surface, const DrawingList& list);
/// Paints the list with the painter in list points (the caller sets the
/// transform): lines and shapes as paths, texts as text.
void RenderWithPainter(const DrawingList& list, QPainter& painter);

/// A list's pixels as RenderOnSurface left them, kept to be shown again.
struct PaintedList {
    QImage image;
};
/// Shows the list on the surface: from painted when it holds this surface's
/// pixels of a list that covers the whole surface, else rendered and kept
/// there. painted must belong to this list; clear it when the list changes.
void ShowOnSurface(TSurface& surface, const DrawingList& list, PaintedList& painted);
