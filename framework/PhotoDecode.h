// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A photo file's bytes as the grey pixels the photo layer measures: decoded
// by Qt, at a half, a quarter or an eighth of its size when the photo is
// larger than MaxPhotoPixels (memory stays bounded whatever a file claims),
// the EXIF Orientation applied. HEIC and files that are no photo are refused with a
// German reason that says how to get a JPEG.

#include <QByteArray>
#include <string>

#include "photo/Photo.h"

/// The most megabytes allocated for one decoded picture before it is turned
/// grey: MaxPhotoPixels at four bytes each, with room to spare.
constexpr int MaxPhotoDecodeMegabytes = 80;

/// The picture of a photo file. orientation is EXIF's 1..8 as the metadata
/// reader read it (Qt's own reading of it is not used, so both editions turn
/// a photo the same way).
Result<PhotoImage> DecodePhoto(const QByteArray& bytes, int32_t orientation);

/// The file's bytes, or why it cannot be read; files larger than
/// MaxPhotoFileBytes are refused before they are read.
Result<QByteArray> ReadPhotoFile(const std::string& path);
constexpr qint64 MaxPhotoFileBytes = qint64{200} * 1024 * 1024;
