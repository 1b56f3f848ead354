// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The page's photos: a file's bytes checked before the browser decodes it,
// the decoded pixels set upright by the photo's own Orientation, measured,
// and shrunk for their view. The browser decodes without turning, so that
// the page and the desktop turn a photo alike, by our reading of EXIF.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "charts/PhotoView.h"
#include "photo/Photo.h"

/// The pixels a JPEG's frame header (SOFn) states, before any decoding.
struct JpegFrameSize {
    int32_t Width = 0, Height = 0;
};
std::optional<JpegFrameSize> JpegFrameSizeOf(std::string_view bytes);

/// A browser decodes a JPEG whole before it can scale it: a photo above
/// this is refused, not decoded (a phone's largest photos have about 50
/// million pixels), and so is one with a side longer than a browser's
/// picture may be.
constexpr int64_t PageDecodePixels = 52'000'000;
constexpr int32_t PageDecodeSide = 16384;

/// The preview a photo's view shows, as large as the desktop's.
constexpr int32_t PagePreviewWidth = 2000, PagePreviewHeight = 1500;

/// What the page does with a file before decoding it: measured photos
/// need when and where first, then a size the page can decode. Decode is
/// false with the reason when the file gives no position whatever its
/// pixels; else the size to decode at (the file's, or scaled to hold at
/// most MaxPhotoPixels) and the orientation to apply after.
struct PagePhotoPlan {
    bool Decode = false;
    std::string Reason;
    std::optional<PhotoCircumstances> When;
    JpegFrameSize File, Decoded;
    int32_t Orientation = 1;
};
PagePhotoPlan PlanPagePhoto(std::string_view bytes, const PhotoSettings& settings);

/// The pixels turned upright by an EXIF Orientation (1..8): 2 mirrored left
/// to right, 3 turned half round, 4 mirrored top to bottom, 5 transposed,
/// 6 turned a quarter clockwise, 7 transposed the other way, 8 a quarter
/// anticlockwise.
PhotoImage UprightImage(const PhotoImage& stored, int32_t orientation);

/// A photo measured as the page measures it: grey is the browser's decode at
/// the plan's size (nothing when it could not decode), as the file stores it.
struct PagePhoto {
    PhotoMeasurement Measurement;
    PhotoPreview Preview;
};
PagePhoto MeasurePagePhoto(std::string_view bytes, const std::string& name,
                           const PhotoSettings& settings, Equinox frame,
                           const PhotoImage* decoded);

/// The tail of both: pixels already upright, measured and shrunk for the view.
PagePhoto MeasureUprightPhoto(const PhotoImage& upright, const PhotoCircumstances& when,
                              const std::string& name, Equinox frame);

/// The stated zone and site as the page's fields hold them: "" leaves it
/// to the photo; else the reason the text is refused.
std::string PhotoZoneProblem(const std::string& text);
/// The site as two fields, latitude and longitude in degrees: both empty or both given.
std::string PhotoSiteProblem(const std::string& lat, const std::string& lon);
/// The settings of the three texts; what does not read is left out.
PhotoSettings PhotoSettingsOf(const std::string& lat, const std::string& lon,
                              const std::string& zone);

/// The largest photo file the page reads.
constexpr int64_t PagePhotoFileBytes = 200LL << 20;
/// Why a file of that many bytes is not read; "" when it is.
std::string PhotoFileSizeProblem(int64_t bytes);

/// {"foto", "datum", "uhrzeit", "breite", "laenge", "rektaszension",
/// "deklination", "unsicherheit", "unsicherheitRektaszension",
/// "unsicherheitDeklination", "sterne", "meldung"}: the photo table's
/// fields, numbers as numbers, null where the table's field is empty.
std::string PhotoMeasurementJson(const PhotoMeasurement& m);
