// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A photo file's metadata: the EXIF block of a JPEG (APP1 "Exif") read by our
// own small reader, big and little endian, IFD0, the Exif IFD and the GPS
// IFD. Only the tags the measurement needs are read. The bytes come from
// outside: every offset and count is checked against the block before it is
// used, so a hostile block gives a German reason, never a crash or a hang.

#include <cstdint>
#include <string>
#include <string_view>

#include "photo/Photo.h"

/// What a file is, from its first bytes.
enum class PhotoFileKind { Jpeg, Png, Heif, Other };
PhotoFileKind PhotoFileKindOf(std::string_view bytes);

/// Why a HEIC photo is refused, and how to get a JPEG instead.
extern const char* const HeifRefusal;
/// Why a file that is no photo is refused.
extern const char* const NotAPhotoRefusal;

/// "" when the JPEG's bytes run to their end marker, else why not: a photo
/// cut short while copying decodes as a grey remainder, which must never be
/// measured.
std::string JpegIncompleteReason(std::string_view bytes);

/// "" for a complete JPEG; else why the file is no photo the program
/// measures (HEIC with how to get a JPEG, no photo at all, cut short).
std::string PhotoFileRefusal(std::string_view bytes);

/// The metadata of a photo file: a JPEG's first APP1 segment that holds
/// EXIF. A file without EXIF gives empty metadata (Orientation 1); a block
/// whose structure is broken gives the reason. Tags whose values are
/// malformed (an unset clock "0000:00:00 00:00:00", a GPS position without
/// its hemisphere) are left empty: never a guess.
Result<PhotoMetadata> ReadPhotoMetadata(std::string_view fileBytes);

/// The EXIF block itself, from its TIFF header ("II*\0" or "MM\0*") on.
Result<PhotoMetadata> ReadExifBlock(std::string_view block);

/// The largest EXIF block a JPEG can carry (one APP1 segment).
constexpr std::size_t MaxExifBlockBytes = 65533;
