// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/PhotoDialogue.h"

#include <filesystem>

#include "app/Driver.h"
#include "framework/AstroPrompts.h"
#include "framework/Eingabe.h"
#include "framework/NumberPrompts.h"
#include "study/TextCodec.h"
#include "study/TimeZones.h"

const char* const PhotoFilesPrompt = "Fotos: Ordner oder Dateien (mehrere durch ; getrennt)";
const char* const PhotoZonePrompt = "Zeitzone der Kamerauhr (MEZ, MESZ, UT oder +hh:mm)";

namespace {

// More names than this make the note long without telling more.
constexpr std::size_t MostNamesInNote = 4;

// Only the last part of the path, passed through ShownText and set in German quotes:
// "/home/u/Bilder/a.jpg" gives „a.jpg“.
std::string ShownName(const std::string& path) {
    return "„" + ShownText(std::filesystem::path(path).filename().string()) + "“";
}

// Lists at most MostNamesInNote names. " und " joins the last two only when every name is shown;
// otherwise the rest are counted. Three paths give „a“, „b“ und „c“, and six give „a“, „b“, „c“,
// „d“ und 2 weitere.
std::string NamesOf(const std::vector<std::string>& paths) {
    std::string names;
    const std::size_t shown = std::min(paths.size(), MostNamesInNote);
    for (std::size_t k = 0; k < shown; ++k)
        names += (k == 0 ? "" : k + 1 == shown && shown == paths.size() ? " und " : ", ") + ShownName(paths[k]);
    if (shown < paths.size()) names += " und " + std::to_string(paths.size() - shown) + " weitere";
    return names;
}

// Singular or plural subject and verb, so the notes read "Das Foto „a.jpg“ nennt …" or "Die Fotos
// … nennen …".
std::string Subject(const std::vector<std::string>& paths) {
    return (paths.size() == 1 ? "Das Foto " : "Die Fotos ") + NamesOf(paths) +
           (paths.size() == 1 ? " nennt " : " nennen ");
}

// Frames count as one when their size and the cell's size, points and advance agree;
// PhotoViewLists keeps its laid-out views only while this holds.
bool SameFrame(const ChartFrame& a, const ChartFrame& b) {
    return a.width == b.width && a.height == b.height && a.cell.width == b.cell.width &&
           a.cell.height == b.cell.height && a.cell.points == b.cell.points &&
           a.cell.advanceMilli == b.cell.advanceMilli;
}

// The zone, asked until the answer is one.
int32_t PromptZone(TEingabeDialog& dialog, std::string& answer) {
    // Asks until ReadZoneText accepts the answer. A refused answer is signalled with
    // ReadZoneText's message, and the text typed stays in answer for the next try.
    for (;;) {
        PromptText(dialog, PhotoZonePrompt, answer);
        const Result<int32_t> zone = ReadZoneText(answer, "„" + ShownText(answer) + "“");
        if (zone.ok) return zone.value;
        RejectionSignal(dialog, zone.message);
    }
}

}  // namespace

// Exactly one letter with no blanks trimmed, so "f " or "fotos" does not choose photos.
bool ChoosesPhotos(const std::string& answer) { return answer == "f" || answer == "F"; }

std::string NoSiteNote(const std::vector<std::string>& paths) {
    return Subject(paths) + "keinen Aufnahmeort (keine GPS-Angaben): bitte Breite und Länge des Ortes angeben, "
                            "an dem fotografiert wurde.";
}

std::string NoZoneNote(const std::vector<std::string>& paths) {
    return Subject(paths) + "die Uhrzeit der Kamera ohne ihre Zeitzone: bitte die Zeitzone angeben, "
                            "auf die die Kamerauhr gestellt war (MEZ, MESZ, UT oder +hh:mm).";
}

// True only for a non-empty study with as many photos as files, whose Names agree in order. Names
// are compared as strings, so the same file reached by another path does not match.
bool PhotosOfStudy(const DesktopPhotos& photos, const Session& session) {
    const std::vector<PhotoMeasurement>& studied = session.Photos();
    if (studied.empty() || studied.size() != photos.files.size()) return false;
    for (std::size_t k = 0; k < studied.size(); ++k)
        if (studied[k].Name != photos.files[k].Measurement.Name) return false;
    return true;
}

// Reuses the cached views when the frame is the same and there is one view per file. Otherwise it
// lays out every view again and resets painted to one empty entry per view, so no pixels of an old
// layout are shown.
const std::vector<DrawingList>& PhotoViewLists(DesktopPhotos& photos, const ChartFrame& frame) {
    if (photos.frame && SameFrame(*photos.frame, frame) && photos.views.size() == photos.files.size())
        return photos.views;
    photos.frame = frame;
    photos.views.clear();
    const std::string count = std::to_string(photos.files.size());
    for (std::size_t k = 0; k < photos.files.size(); ++k) {
        // A copy: the view shows only the file name, while Photos.files keeps the full path that
        // PhotosOfStudy compares with the session.
        PhotoMeasurement shown = photos.files[k].Measurement;
        shown.Name = std::filesystem::path(shown.Name).filename().string();
        photos.views.push_back(PhotoView(shown, photos.files[k].Preview, frame,
                                         "Foto " + std::to_string(k + 1) + " von " + count));
    }
    photos.painted.assign(photos.views.size(), PaintedList{});
    return photos.views;
}

// Measures in the session's frame (of date when none is set) and studies the photos. The kept
// photos are replaced, and their views and next photo dropped, only on success, so a failed study
// leaves the earlier photos as they were.
bool DesktopDriver::StudyPhotoFileList(const std::vector<std::string>& paths,
                                       const PhotoSettings& settings, std::string& problem) {
    const Equinox frame = session.Options().frame.value_or(Equinox::OfDate);
    std::vector<MeasuredPhotoFile> files = MeasurePhotoFiles(paths, settings, frame);
    const PhotosStudied studied = StudyPhotoFiles(
        session, files,
        Start.measurementErrorGiven ? std::optional<long double>(Start.measurementErrorDeg) : std::nullopt);
    if (!studied.outcome.ok) {
        problem = studied.outcome.message;
        return false;
    }
    Photos.files = std::move(files);
    Photos.next.reset();
    Photos.frame.reset();
    Photos.views.clear();
    Photos.painted.clear();
    if (!studied.refused.empty()) session.Note(NextScreen::Chart, "Ohne Position: " + studied.refused);
    return true;
}

// Runs at most once per driver. PhotosTried is set before the study, so a failing start is not
// tried again. The named files become the answer "a.jpg; b.jpg", and "f" is an answer
// ChoosesPhotos accepts.
bool DesktopDriver::StudyStartPhotos(std::string& problem) {
    if (PhotosTried || Start.photoFiles.empty()) return false;
    PhotosTried = true;
    // Offered again by the dialogue when they give no observation.
    for (const std::string& path : Start.photoFiles)
        Photos.filesAnswer += (Photos.filesAnswer.empty() ? "" : "; ") + path;
    UseFileAnswer = "f";
    return StudyPhotoFileList(Start.photoFiles, Start.photoSettings, problem);
}

// Asks for files until PhotoFilesNamed accepts the answer. It asks for a site and a zone only when
// some photo lacks them, each once for all photos, and the site typed is also kept in o. On
// success Photos.studied marks the result for TakePhotosStudied.
Result<Observation> DesktopDriver::AskPhotos(DesktopShell& shell, Observation& o) {
    std::vector<std::string> paths;
    for (;;) {
        PromptText(shell.dialog, PhotoFilesPrompt, Photos.filesAnswer);
        const Result<std::vector<std::string>> named = PhotoFilesNamed(Photos.filesAnswer);
        if (named.ok) {
            paths = named.value;
            break;
        }
        ShowNote(shell, named.message);
    }
    // What the photos do not say is asked once for all of them, checked as
    // every answer of the dialogue.
    PhotoSettings settings = Start.photoSettings;
    const PhotoGaps gaps = MissingPhotoSettings(paths, settings);
    if (!gaps.noSite.empty()) {
        Screen.headings = 1;
        ShowNote(shell, NoSiteNote(gaps.noSite));
        PromptSite(shell.dialog, o.LonText, o.LatText, o.LatDeg, o.LonDeg);
        settings.LatDeg = o.LatDeg;
        settings.LonDeg = o.LonDeg;
    }
    if (!gaps.noZone.empty()) {
        ShowNote(shell, NoZoneNote(gaps.noZone));
        settings.ZoneMinutes = PromptZone(shell.dialog, Photos.zoneAnswer);
    }
    std::string problem;
    if (!StudyPhotoFileList(paths, settings, problem)) return Result<Observation>::Fail(problem);
    Photos.studied = true;
    return Result<Observation>::Fine(session.CurrentStudy()->Obs);
}

// Reads and clears the flag, so each study made in the dialogue is reported once.
bool DesktopDriver::TakePhotosStudied() {
    const bool studied = Photos.studied;
    Photos.studied = false;
    return studied;
}

void DesktopDriver::ShowNote(DesktopShell& shell, const std::string& text) {
    Screen.message = DialogueMessage::Note;
    Screen.messageText = text;
    ShowDialogueScreen(shell);
}

// Draws the pending photo's view and moves on. When no photo is pending, or the kept photos are no
// longer the study's, next is cleared and false is returned, so the caller draws a chart.
bool DesktopDriver::DrawPhotoView(TSurface& surface) {
    if (!Photos.next || !PhotosOfStudy(Photos, session)) {
        Photos.next.reset();
        return false;
    }
    const std::vector<DrawingList>& views = PhotoViewLists(Photos, SurfaceFrame(surface, TextPoints));
    const std::size_t k = *Photos.next;
    if (k >= views.size()) {
        Photos.next.reset();
        return false;
    }
    ShowOnSurface(surface, views[k], Photos.painted[k]);
    // What a key just did ("m", "s") is told on whatever comes next.
    const std::string notice = session.TakeNotice(NextScreen::Chart);
    if (!notice.empty()) RenderOnSurface(surface, ChartNoticeList(notice, SurfaceFrame(surface, TextPoints)));
    // After the last photo the charts come again, the Moon's first.
    Photos.next = k + 1 < views.size() ? std::optional<std::size_t>(k + 1) : std::nullopt;
    return true;
}

void DesktopDriver::PhotoViewsNext() {
    // The walk through the views starts only when the kept photos are the study's.
    if (PhotosOfStudy(Photos, session)) Photos.next = 0;
}
