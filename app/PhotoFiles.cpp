// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/PhotoFiles.h"

#include <algorithm>
#include <filesystem>
#include <string_view>
#include <system_error>

#include "app/CommandLine.h"
#include "framework/PhotoDecode.h"
#include "photo/Circumstances.h"
#include "photo/Exif.h"
#include "photo/MeasurePhoto.h"
#include "study/TextCodec.h"

namespace {

// A preview sharp enough for an A4 page at about 170 dpi, small beside the photo.
constexpr int32_t PreviewMaxWidth = 2000, PreviewMaxHeight = 1500;

// Keeps what m already holds (name, frame, perhaps circumstances), marks it unmeasured with the
// reason, and gives no preview.
MeasuredPhotoFile Refused(PhotoMeasurement m, std::string why) {
    m.Measured = false;
    m.Reason = std::move(why);
    return {std::move(m), {}};
}

std::string Quoted(const std::string& name) { return "„" + ShownText(name) + "“"; }

// Trims spaces and tabs only; an all-blank text gives "".
std::string TrimmedBlanks(const std::string& text) {
    const std::size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos) return "";
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

}  // namespace

// Reads, checks, reads metadata, works out the circumstances, decodes and measures; the first step
// that fails ends it with its message as the Reason. The circumstances are stored before decoding,
// so a photo that fails to decode still carries them.
MeasuredPhotoFile MeasurePhotoFile(const std::string& path, const PhotoSettings& settings,
                                   Equinox frame) {
    PhotoMeasurement m;
    m.Name = path;
    m.Frame = frame;
    const Result<QByteArray> bytes = ReadPhotoFile(path);
    if (!bytes.ok) return Refused(m, bytes.message);
    const std::string_view view(bytes.value.constData(), std::size_t(bytes.value.size()));
    if (const std::string refused = PhotoFileRefusal(view); !refused.empty()) return Refused(m, refused);
    const Result<PhotoMetadata> meta = ReadPhotoMetadata(view);
    if (!meta.ok) return Refused(m, meta.message);
    const Result<PhotoCircumstances> when = PhotoCircumstancesOf(meta.value, settings);
    if (!when.ok) return Refused(m, when.message);
    m.When = when.value;
    m.HaveCircumstances = true;
    Result<PhotoImage> image = DecodePhoto(bytes.value, meta.value.Orientation);
    if (!image.ok) return Refused(m, image.message);
    PhotoMeasurement measured = MeasurePhoto(image.value, when.value, frame);
    // Name is set to the path as given, whatever MeasurePhoto put there.
    measured.Name = path;
    if (!measured.HaveCircumstances) {
        measured.When = when.value;
        measured.HaveCircumstances = true;
    }
    // A measurement refused without a reason gets one, so RefusedPhotosText never shows an empty
    // reason.
    if (!measured.Measured && measured.Reason.empty())
        measured.Reason = "Das Foto gibt keine Position her.";
    return {std::move(measured), PreviewOf(image.value, PreviewMaxWidth, PreviewMaxHeight)};
}

std::vector<MeasuredPhotoFile> MeasurePhotoFiles(const std::vector<std::string>& paths,
                                                 const PhotoSettings& settings, Equinox frame) {
    std::vector<MeasuredPhotoFile> photos;
    photos.reserve(paths.size());
    // Gives one result per path in the given order, refused photos included.
    for (const std::string& path : paths) photos.push_back(MeasurePhotoFile(path, settings, frame));
    return photos;
}

std::vector<PhotoMeasurement> MeasurementsOf(const std::vector<MeasuredPhotoFile>& photos) {
    std::vector<PhotoMeasurement> m;
    m.reserve(photos.size());
    for (const MeasuredPhotoFile& p : photos) m.push_back(p.Measurement);
    return m;
}

// Reads each file's metadata again and skips files that cannot be read, are refused, or have
// unreadable metadata. A site is lacking only when neither the photo nor settings give both
// latitude and longitude. A zone is lacking only for a photo with a taken time and no offset, GPS
// time or stated zone.
PhotoGaps MissingPhotoSettings(const std::vector<std::string>& paths, const PhotoSettings& settings) {
    PhotoGaps gaps;
    for (const std::string& path : paths) {
        const Result<QByteArray> bytes = ReadPhotoFile(path);
        if (!bytes.ok) continue;
        const std::string_view view(bytes.value.constData(), std::size_t(bytes.value.size()));
        if (!PhotoFileRefusal(view).empty()) continue;
        const Result<PhotoMetadata> meta = ReadPhotoMetadata(view);
        if (!meta.ok) continue;
        const PhotoMetadata& m = meta.value;
        if (!(m.GpsLatDeg && m.GpsLonDeg) && !(settings.LatDeg && settings.LonDeg))
            gaps.noSite.push_back(path);
        // As PhotoCircumstancesOf takes the instant: the offset, then GPS time, then the zone stated.
        if (m.Taken && !m.OffsetMinutes && !m.GpsUtc && !settings.ZoneMinutes) gaps.noZone.push_back(path);
    }
    return gaps;
}

// Splits at ";", trims blanks and drops empty parts: "a.jpg ; ; b" gives a.jpg and b. The first
// name that fails refuses the whole answer.
Result<std::vector<std::string>> PhotoFilesNamed(const std::string& answer) {
    using R = Result<std::vector<std::string>>;
    namespace fs = std::filesystem;
    std::vector<std::string> names;
    std::size_t from = 0;
    for (;;) {
        const std::size_t end = answer.find(';', from);
        const std::string name = TrimmedBlanks(answer.substr(from, end == std::string::npos ? end : end - from));
        if (!name.empty()) names.push_back(name);
        if (end == std::string::npos) break;
        from = end + 1;
    }
    if (names.empty())
        return R::Fail("Bitte einen Ordner mit Fotos oder die Fotos selbst nennen (mehrere durch „;“ getrennt).");
    std::vector<std::string> files;
    for (const std::string& name : names) {
        std::error_code error;
        if (fs::is_directory(name, error)) {
            std::vector<std::string> inFolder;
            // Stops at the first listing error, which refuses the whole folder. An entry whose
            // kind cannot be read counts as no photo.
            for (fs::directory_iterator it(name, error), end; !error && it != end; it.increment(error)) {
                std::error_code kind;
                if (it->is_regular_file(kind) && PhotoName(it->path().filename().string()))
                    inFolder.push_back(it->path().string());
            }
            if (error)
                return R::Fail("Der Ordner " + Quoted(name) + " lässt sich nicht lesen.");
            if (inFolder.empty())
                return R::Fail("Im Ordner " + Quoted(name) +
                               " liegt kein Foto (JPEG-Dateien mit der Endung .jpg oder .jpeg).");
            // Sorted as byte strings, so "IMG_10.jpg" comes before "IMG_9.jpg".
            std::sort(inFolder.begin(), inFolder.end());
            files.insert(files.end(), inFolder.begin(), inFolder.end());
        } else if (fs::is_regular_file(name, error)) {
            files.push_back(name);
        } else {
            return R::Fail("Die Datei oder den Ordner " + Quoted(name) + " gibt es nicht.");
        }
    }
    return R::Fine(files);
}

// Uses file names only: "/x/a.jpg" appears as „a.jpg“: reason.
std::string RefusedPhotosText(const std::vector<PhotoMeasurement>& photos) {
    std::string refused;
    for (const PhotoMeasurement& p : photos)
        if (!p.Measured)
            refused += (refused.empty() ? "" : "; ") +
                       Quoted(std::filesystem::path(p.Name).filename().string()) + ": " + p.Reason;
    return refused;
}

// Works on a copy of the session's options in which measurementErrorDeg is always replaced, by
// nullopt as well as by a value. On failure the refused photos are added to the message.
PhotosStudied StudyPhotoFiles(Session& session, const std::vector<MeasuredPhotoFile>& photos,
                              std::optional<long double> errorGiven) {
    SessionOptions options = session.Options();
    // The photos' own uncertainties bound the distance unless --messfehler says otherwise.
    options.measurementErrorDeg = errorGiven;
    const std::vector<PhotoMeasurement> measurements = MeasurementsOf(photos);
    PhotosStudied studied{session.StudyPhotos(measurements, options), RefusedPhotosText(measurements)};
    if (!studied.outcome.ok && !studied.refused.empty())
        studied.outcome.message += " " + studied.refused;
    return studied;
}
