// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Drawing lists as the pages of a PDF document: vectors and text, and the
// photos of the photo pages as pictures.

#include <QByteArray>
#include <string>
#include <vector>

#include "charts/DrawingList.h"

/// The pages (each laid out in points of 1/96 inch on A4 landscape) as one
/// PDF file's bytes; empty when Qt cannot write it.
QByteArray PdfOfPages(const std::vector<DrawingList>& pages, const std::string& title,
                      const std::string& creator);
