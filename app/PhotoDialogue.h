// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Photos in the window: what the dialogue keeps of its way in through
// photos (a folder or files; the site and the zone they lack asked for),
// and the photos' views, which the keys show after the two charts.

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "app/PhotoFiles.h"
#include "charts/DrawingList.h"
#include "framework/ListRenderer.h"
#include "session/Session.h"

/// The first question's answers that choose photos.
bool ChoosesPhotos(const std::string& answer);  // "f" or "F"

/// The prompts of the photos' way in, as the dialogue shows them.
extern const char* const PhotoFilesPrompt;  // "Fotos: Ordner oder Dateien (mehrere durch ; getrennt)"
extern const char* const PhotoZonePrompt;   // "Zeitzone der Kamerauhr (MEZ, MESZ, UT oder +hh:mm)"

/// The note above the site's or the zone's question: which photos lack it.
std::string NoSiteNote(const std::vector<std::string>& paths);
std::string NoZoneNote(const std::vector<std::string>& paths);

/// The window's photos: the answers to offer again, the photos of the
/// current study with their previews, and which view the keys show next.
struct DesktopPhotos {
    std::string filesAnswer;  // the folder or files last named
    std::string zoneAnswer;   // the zone last typed
    std::vector<MeasuredPhotoFile> files;
    /// The photo whose view the next drawing shows; none: a chart.
    std::optional<std::size_t> next;
    /// The dialogue has just studied its photos; the main routine takes it.
    bool studied = false;
    /// The views laid out for one frame, and their pixels once shown.
    std::optional<ChartFrame> frame;
    std::vector<DrawingList> views;
    std::vector<PaintedList> painted;
};

/// Whether the photos kept are those of the session's study.
bool PhotosOfStudy(const DesktopPhotos& photos, const Session& session);
/// The photos' views for the frame ("Foto k von n" at the foot), laid out
/// again when the frame or the photos changed.
const std::vector<DrawingList>& PhotoViewLists(DesktopPhotos& photos, const ChartFrame& frame);
