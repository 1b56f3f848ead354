// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/MeasurementSave.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <system_error>

const char* const MeasurementsPrefix = "Messwerte";

namespace {

namespace fs = std::filesystem;

constexpr const char* Extension = ".csv";
// Names already taken in a row before a folder counts as full.
constexpr int32_t MaxTakenInARow = 1000;

std::string Quoted(const std::string& text) { return "\u201E" + text + "\u201C"; }

std::string InFolder(const std::string& folder, const std::string& name) {
    return folder.empty() ? name : (fs::path(folder) / name).string();
}

// The highest n of prefix + n + ".csv" in folder ("" the working directory).
int32_t HighestNumber(const std::string& folder, const std::string& prefix) {
    const std::string ext = Extension;
    int32_t highest = 0;
    std::error_code ec;
    fs::directory_iterator it(folder.empty() ? fs::path(".") : fs::path(folder), ec), end;
    for (; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.size() <= prefix.size() + ext.size() || name.compare(0, prefix.size(), prefix) != 0 ||
            name.compare(name.size() - ext.size(), ext.size(), ext) != 0)
            continue;
        const std::string digits = name.substr(prefix.size(), name.size() - prefix.size() - ext.size());
        if (digits.find_first_not_of("0123456789") != std::string::npos) continue;
        int64_t n = 0;
        for (char c : digits) n = std::min<int64_t>(n * 10 + (c - '0'), INT32_MAX);
        highest = std::max(highest, static_cast<int32_t>(n));
    }
    return highest;
}

bool WriteAll(int fd, const std::string& text) {
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<std::size_t>(n);
    }
    return ::fsync(fd) == 0;
}

// The text under a temporary name in folder; "" when it cannot be written.
std::string WriteTemporary(const std::string& folder, const std::string& text) {
    std::string pattern = InFolder(folder, ".Messwerte-XXXXXX");
    const int fd = ::mkstemp(pattern.data());
    if (fd < 0) return "";
    // mkstemp makes the file private; the final one is an ordinary file.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    const bool written = ::fchmod(fd, 0666 & ~mask) == 0 && WriteAll(fd, text);
    const bool closed = ::close(fd) == 0;
    if (written && closed) return pattern;
    ::unlink(pattern.c_str());
    return "";
}

enum class Placed { Done, Taken, Failed };

// Gives the whole temporary file the name path, unless path exists (also as
// a link, which is never followed).
Placed PlaceUnder(const std::string& temporary, const std::string& path, const std::string& text) {
    if (::link(temporary.c_str(), path.c_str()) == 0) return Placed::Done;
    if (errno == EEXIST) return Placed::Taken;
    if (errno != EPERM && errno != ENOTSUP && errno != EOPNOTSUPP) return Placed::Failed;
    // A file system without hard links (a FAT stick): create the name only
    // if it is new, and remove it again unless it was written whole.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) return errno == EEXIST ? Placed::Taken : Placed::Failed;
    const bool written = WriteAll(fd, text);
    if (::close(fd) == 0 && written) return Placed::Done;
    ::unlink(path.c_str());
    return Placed::Failed;
}

// The next free number in folder; path and number of the file written.
Outcome SaveIn(const std::string& folder, const std::string& prefix, int32_t last,
               const std::string& text, std::string& path, int32_t& number) {
    const std::string temporary = WriteTemporary(folder, text);
    const std::string place = folder.empty() ? "den Arbeitsordner" : Quoted(folder);
    if (temporary.empty())
        return Outcome::Fail("In " + place + " lässt sich nicht schreiben (schreibgeschützt oder voll).");
    int32_t n = std::max(last, HighestNumber(folder, prefix));
    Placed placed = Placed::Taken;
    for (int32_t tried = 0; placed == Placed::Taken && tried < MaxTakenInARow && n < INT32_MAX; ++tried) {
        path = InFolder(folder, MeasurementsFileName(prefix, ++n));
        placed = PlaceUnder(temporary, path, text);
    }
    ::unlink(temporary.c_str());
    if (placed == Placed::Done) {
        number = n;
        return Outcome::Fine();
    }
    return Outcome::Fail(placed == Placed::Taken
                             ? "Für " + Quoted(prefix) + " ist in " + place + " keine Nummer mehr frei."
                             : "In " + place + " lässt sich nicht schreiben.");
}

}  // namespace

std::string MeasurementsFileName(const std::string& prefix, int32_t number) {
    std::string digits = std::to_string(number);
    if (number >= 0 && digits.size() < 2) digits.insert(0, 2 - digits.size(), '0');
    return prefix + digits + Extension;
}

ShotSaved SaveNumberedMeasurements(const std::string& prefix, int32_t last, const std::string& text,
                                   const std::vector<std::string>& folders) {
    ShotSaved first;
    first.number = last;
    for (std::size_t i = 0; i <= folders.size(); ++i) {
        const std::string folder = i == 0 ? "" : folders[i - 1];
        std::string path;
        int32_t number = last;
        const Outcome outcome = SaveIn(folder, prefix, last, text, path, number);
        if (outcome.ok) return {outcome, path, i > 0, number};
        if (i == 0) first.outcome = outcome;
    }
    return first;
}

std::string MeasurementsSavedNotice(const ShotSaved& saved) {
    if (!saved.outcome.ok) return "Messwerte nicht gespeichert: " + saved.outcome.message;
    if (saved.elsewhere)
        return "Messwerte gespeichert als " + Quoted(saved.path) +
               ", denn in den Arbeitsordner ließ sich nicht schreiben.";
    return "Messwerte gespeichert als " + Quoted(saved.path) + ".";
}
