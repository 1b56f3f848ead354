// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What was measured on one photo, as a drawing list: the photo scaled to the
// frame, the circle fitted to the Moon's limb, the identified stars with
// their names and residuals, and the position with its uncertainty, or the
// reason why the photo gives none. The window, the page and Fotos.pdf show it.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "charts/DrawingList.h"
#include "photo/Photo.h"

/// A photo's pixels shrunk for showing: a picture that fits a screen or a
/// page, kept when the photo itself is let go.
struct PhotoPreview {
    int32_t Width = 0, Height = 0;
    std::shared_ptr<const std::vector<uint8_t>> Grey;  // row by row from the top left
    /// Preview pixels per pixel of the PhotoImage measured.
    long double FromPhoto = 1;
};

/// The photo shrunk by a whole factor (the mean of each block of pixels) until
/// it fits maxWidth x maxHeight; a photo that fits already is copied as it is.
PhotoPreview PreviewOf(const PhotoImage& image, int32_t maxWidth, int32_t maxHeight);

/// The view of one photo in the frame. preview may be empty (a file that is
/// no photo): then a box says so. foot, when not empty, stands at the bottom
/// right (a page's number).
DrawingList PhotoView(const PhotoMeasurement& m, const PhotoPreview& preview,
                      const ChartFrame& frame, const std::string& foot = "");

/// "113,3800°": degrees with four decimals and a decimal comma, as the photo
/// table writes them.
std::string PhotoDegreesText(long double deg);
