// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Photos on the command line (--fotos): each photo file measured, the table
// on standard output, or with --export the photos' observation exported with
// a page per photo (Fotos.pdf). No window.

#include <optional>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/PhotoFiles.h"
#include "charts/PhotoView.h"
#include "photo/Photo.h"

/// The file the export adds: one page per photo, as the window shows it.
extern const char* const PhotosPdfFileName;  // "Fotos.pdf"

/// The photos' views on A4 landscape pages as a PDF file's bytes; empty
/// when Qt cannot write it.
std::string PhotosPdf(const std::vector<MeasuredPhotoFile>& photos);

/// The program's photo mode: measures line.photoFiles; prints the table and
/// returns 0 when every photo gave a position, else 1; with --export exports
/// the photos' observation (0, or 1 with the reason on the standard error).
int RunPhotos(const CommandLine& line, int argc, char** argv);
