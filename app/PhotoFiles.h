// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Photo files from their names to the session's study: one way for the
// command line (--fotos), the photos named at the start and the dialogue's
// photos, so that a photo measures the same wherever it was named.

#include <optional>
#include <string>
#include <vector>

#include "charts/PhotoView.h"
#include "photo/Photo.h"
#include "session/Session.h"

/// One photo file: what it measured (Name is the path as given) and, when
/// it could be decoded, a preview for its view. Needs a Qt application.
struct MeasuredPhotoFile {
    PhotoMeasurement Measurement;
    PhotoPreview Preview;
};
MeasuredPhotoFile MeasurePhotoFile(const std::string& path, const PhotoSettings& settings,
                                   Equinox frame);
/// Each file in turn, in the order given.
std::vector<MeasuredPhotoFile> MeasurePhotoFiles(const std::vector<std::string>& paths,
                                                 const PhotoSettings& settings, Equinox frame);
std::vector<PhotoMeasurement> MeasurementsOf(const std::vector<MeasuredPhotoFile>& photos);

/// What photos lack that the user has to state: a site (no GPS position and
/// none stated) or a zone (a camera clock without its offset or a GPS time,
/// and none stated), with the names of the photos that lack it. A file
/// whose metadata cannot be read lacks nothing here: its measurement says why.
struct PhotoGaps {
    std::vector<std::string> noSite, noZone;
};
PhotoGaps MissingPhotoSettings(const std::vector<std::string>& paths, const PhotoSettings& settings);

/// The photo files an answer names: a folder (its photos, JPEG or HEIC, in
/// the order of their names) or one or more files apart by ";". Refused
/// with a reason when a name is no file or folder, or a folder holds no photo.
Result<std::vector<std::string>> PhotoFilesNamed(const std::string& answer);

/// "„a.jpg“: reason; „b.jpg“: reason" for the photos that gave no position;
/// "" when every one did.
std::string RefusedPhotosText(const std::vector<PhotoMeasurement>& photos);

/// The photos studied by the session (Session::StudyPhotos) with the
/// photos' own measurement error unless errorGiven names one. On failure the
/// problem names the refused photos with their reasons as well.
struct PhotosStudied {
    Outcome outcome;
    std::string refused;  // RefusedPhotosText
};
PhotosStudied StudyPhotoFiles(Session& session, const std::vector<MeasuredPhotoFile>& photos,
                              std::optional<long double> errorGiven);
