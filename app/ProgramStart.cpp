// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/ProgramStart.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

#include "app/CommandLine.h"
#include "framework/SafeFiles.h"
#include "study/ProgramNames.h"

#ifndef MONDPARALLAXE_DATA_FROM_BIN
#error "MONDPARALLAXE_DATA_FROM_BIN: the data folder relative to the bin folder, set in CMake"
#endif

namespace fs = std::filesystem;

namespace {

// Puts German quotes around the text as it stands, without ShownText.
std::string Quoted(const std::string& text) { return "„" + text + "“"; }

// A regular file that opens for reading; any filesystem error counts as not readable.
bool ReadableFile(const fs::path& path) {
    std::error_code ec;
    if (!fs::is_regular_file(path, ec)) return false;
    std::ifstream f(path, std::ios::in | std::ios::binary);
    return f.is_open();
}

// Lexically normalised without resolving links: "/opt/p/bin" with "../share/p" gives
// "/opt/p/share/p".
std::string Join(const std::string& folder, const std::string& name) {
    return (fs::path(folder) / name).lexically_normal().string();
}

// Tells whether the name has a folder part: "a.txt" has none, while "./a.txt" and "sub/a.txt" have
// one.
bool HasFolder(const std::string& name) { return fs::path(name).has_parent_path(); }

// Trims \r too, so a line ending in CRLF still matches its key.
std::string Trim(const std::string& s) {
    const std::size_t first = s.find_first_not_of(" \t\r");
    if (first == std::string::npos) return "";
    return s.substr(first, s.find_last_not_of(" \t\r") - first + 1);
}

// One value of user-dirs.dirs: "$HOME/Bilder" or "/absolute/path", quoted.
std::string UserDirValue(std::string value, const std::string& home) {
    // Strips one pair of quotes and expands a leading $HOME: "\"$HOME/Bilder\"" with home /home/u
    // gives /home/u/Bilder. With no home known, the value is dropped.
    value = Trim(value);
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
        value = value.substr(1, value.size() - 2);
    if (value.rfind("$HOME", 0) == 0) {
        if (home.empty()) return "";
        value = home + value.substr(5);
    }
    return value;
}

// Compares lexically after removing trailing slashes, so "/home/u/" and "/home/u/." match
// "/home/u"; a link to home is not recognised.
bool SameFolder(const std::string& a, const std::string& b) {
    auto norm = [](const std::string& s) {
        std::string n = fs::path(s).lexically_normal().string();
        while (n.size() > 1 && n.back() == '/') n.pop_back();
        return n;
    };
    return norm(a) == norm(b);
}

}  // namespace

EnvLookup ProcessEnvironment() {
    // Looks the variable up on each call; an unset variable and an empty one both give "".
    return [](const std::string& name) {
        const char* value = std::getenv(name.c_str());
        return std::string(value != nullptr ? value : "");
    };
}

ProgramStart MakeProgramStart(const CommandLine& line, const std::string& programFolder,
                              const EnvLookup& env) {
    ProgramStart start;
    start.dataFolders = DataFolders(programFolder);
    start.measurementFile = line.measurementFile;
    start.frameGiven = line.frameGiven;
    start.frame = line.frame;
    start.measurementErrorDeg = line.measurementErrorDeg;
    start.measurementErrorGiven = line.measurementErrorGiven;
    start.photoFiles = line.photoFiles;
    start.photoSettings = line.photoSettings;
    start.shotFolders = ShotFolders(env);
    return start;
}

std::string ProgramFolder(const std::string& argv0) {
    std::error_code ec;
    // /proc/self/exe gives the running file even when it was started through a link or from PATH.
    // argv0 is used only when that fails: "./bin/prog" in /home/u gives /home/u/bin.
    const fs::path self = fs::read_symlink("/proc/self/exe", ec);
    if (!ec && self.is_absolute()) return self.parent_path().string();
    // A bare name was found on PATH: its folder is unknown here.
    if (!HasFolder(argv0)) return "";
    const fs::path absolute = fs::absolute(argv0, ec);
    return ec ? "" : absolute.lexically_normal().parent_path().string();
}

std::vector<std::string> DataFolders(const std::string& programFolder) {
    // An unknown program folder gives no folders, so LocateDataFile then takes the name only as it
    // stands.
    if (programFolder.empty()) return {};
    return {fs::path(programFolder).lexically_normal().string(),
            Join(programFolder, MONDPARALLAXE_DATA_FROM_BIN)};
}

std::string LocateDataFile(const std::string& name, const std::vector<std::string>& folders) {
    // A name that is empty, has a folder of its own, or is readable from the working directory is
    // left alone. A name found nowhere also comes back unchanged, so a later message names what
    // the user typed.
    if (name.empty() || HasFolder(name) || ReadableFile(name)) return name;
    for (const std::string& folder : folders) {
        const std::string path = Join(folder, name);
        if (ReadableFile(path)) return path;
    }
    return name;
}

std::string PicturesFolder(const EnvLookup& env) {
    const std::string home = env("HOME");
    std::string folder = env("XDG_PICTURES_DIR");
    // With XDG_PICTURES_DIR unset, user-dirs.dirs is read from XDG_CONFIG_HOME, else from
    // ~/.config; with neither, the loop reads nothing. When the key appears more than once, the
    // last line wins.
    if (folder.empty()) {
        std::string config = env("XDG_CONFIG_HOME");
        if (config.empty() && !home.empty()) config = home + "/.config";
        std::ifstream in(Join(config, "user-dirs.dirs"));
        std::string line;
        while (!config.empty() && std::getline(in, line)) {
            line = Trim(line);
            const std::string key = "XDG_PICTURES_DIR=";
            if (line.rfind(key, 0) == 0) folder = UserDirValue(line.substr(key.size()), home);
        }
    }
    // A pictures folder equal to home is how user-dirs.dirs switches it off.
    if (folder.empty() || !fs::path(folder).is_absolute() ||
        (!home.empty() && SameFolder(folder, home)))
        return "";
    return folder;
}

std::vector<std::string> ShotFolders(const EnvLookup& env) {
    std::vector<std::string> folders;
    const std::string pictures = PicturesFolder(env);
    if (!pictures.empty()) folders.push_back(pictures);
    const std::string home = env("HOME");
    // Home comes after the pictures folder and only when it is absolute.
    if (!home.empty() && fs::path(home).is_absolute()) folders.push_back(home);
    return folders;
}

bool DisplayNamed(const EnvLookup& env) {
    // Either display variable is enough. Otherwise each QT_QPA_PLATFORM entry is taken without its
    // options, and the first that is neither xcb nor wayland… counts: "wayland;offscreen" gives
    // true, while "xcb:foo" and an unset variable give false.
    if (!env("DISPLAY").empty() || !env("WAYLAND_DISPLAY").empty()) return true;
    // QT_QPA_PLATFORM: "name[:options]", several separated by ";" to try in turn.
    std::stringstream platforms(env("QT_QPA_PLATFORM"));
    std::string platform;
    while (std::getline(platforms, platform, ';')) {
        platform = Trim(platform.substr(0, platform.find(':')));
        if (platform.empty()) continue;
        if (platform != "xcb" && platform.rfind("wayland", 0) != 0) return true;
    }
    return false;
}

namespace {

// The name's own place first; for a name without a folder (the working
// directory), then each of folders in turn, until one takes the file.
// fileIn(folder) is the file to write there ("" for the name's own place),
// or "" when there is none to be had; number is its shot number, if any.
ShotSaved SaveInFirstTaker(
    const std::string& name, const std::vector<std::string>& folders,
    const std::function<std::string(const std::string& folder, int32_t& number)>& fileIn,
    const std::function<Outcome(const std::string& path)>& save) {
    // Index 0 is the name's own place, and 1 to folders.size() are the folders, tried only for a
    // name without a folder. The first success wins and reports elsewhere for a folder. When all
    // fail, the first attempt's outcome is returned, so the report is about the working directory,
    // not the last folder.
    ShotSaved first;
    for (std::size_t i = 0; i <= folders.size(); ++i) {
        if (i > 0 && HasFolder(name)) break;
        int32_t number = 0;
        const std::string path = fileIn(i == 0 ? "" : folders[i - 1], number);
        const Outcome outcome =
            path.empty() ? Outcome::Fail("Für " + Quoted(name) + " ist keine Nummer mehr frei.")
                         : save(path);
        if (outcome.ok) return {outcome, path, i > 0, number};
        // An empty path from fileIn means no free number, and the report then names name itself.
        if (i == 0) first = {outcome, path.empty() ? name : path, false, 0};
    }
    return first;
}

}  // namespace

// No numbering: the same name in each place, with number left at 0.
ShotSaved SaveShotWhereWritable(const std::string& name, const std::vector<std::string>& folders,
                                const std::function<Outcome(const std::string& path)>& save) {
    return SaveInFirstTaker(
        name, folders,
        [&](const std::string& folder, int32_t&) { return folder.empty() ? name : Join(folder, name); },
        save);
}

int32_t HighestShotNumber(const std::string& prefix) {
    const fs::path p(prefix);
    // Splits the prefix into folder and stem: "shots/Bild" searches "shots" for Bild<n>.bmp, and
    // "Bild" searches the working directory.
    return HighestNumber(p.has_parent_path() ? p.parent_path().string() : "", p.filename().string(),
                         ".bmp");
}

ShotSaved SaveNextShot(const std::string& prefix, ShotCounters& counters,
                       const std::vector<std::string>& folders, const std::string& bytes) {
    return SaveNextNumbered(prefix, ".bmp", counters, folders, bytes);
}

ShotSaved SaveNextNumbered(const std::string& prefix, const std::string& suffix,
                           ShotCounters& counters, const std::vector<std::string>& folders,
                           const std::string& bytes) {
    const fs::path p(prefix);
    const std::string stem = p.filename().string();
    // The prefix's own folder (the working directory when it names none),
    // then, for the working directory only, each of folders in turn.
    std::vector<std::string> places = {p.has_parent_path() ? p.parent_path().string() : ""};
    // A prefix with a folder is written only there.
    if (!HasFolder(prefix)) places.insert(places.end(), folders.begin(), folders.end());
    ShotSaved first;
    for (std::size_t i = 0; i < places.size(); ++i) {
        // operator[] starts a new place at 0, and the reference into the std::map stays valid.
        // last is set to the number written only on success.
        int32_t& last = counters[places[i]];
        const NumberedFile file = WriteNumberedFile(places[i], stem, suffix, last, bytes);
        if (file.outcome.ok) {
            last = file.number;
            return {file.outcome, file.path, i > 0, file.number};
        }
        // On failure the result keeps the first place's failure, with no path and number 0.
        if (i == 0) first = {file.outcome, "", false, 0};
    }
    return first;
}

std::string ShotElsewhereNotice(const std::string& path) {
    return "Bild gespeichert als " + Quoted(path) +
           ", denn in den Arbeitsordner ließ es sich nicht schreiben.";
}

// Works from what is most certain: the status of the name itself, then the error status gave, then
// a dangling link, and last whether the name is absolute or relative to the working directory.
std::string MissingFileMessage(const std::string& name) {
    if (name.empty()) return "Es wurde kein Dateiname eingegeben.";
    std::error_code ec;
    const fs::path path(name);
    const fs::file_status st = fs::status(path, ec);
    if (fs::is_directory(st)) return Quoted(name) + " ist ein Verzeichnis, keine Messdatei.";
    if (fs::is_regular_file(st))
        return "Die Datei " + Quoted(name) +
               " lässt sich nicht lesen; es fehlt die Leseberechtigung.";
    if (fs::exists(st))
        return Quoted(name) + " ist keine gewöhnliche Datei (ein Gerät, eine Pipe oder ein Socket).";
    // A folder on the way that may not be searched hides what lies behind it.
    if (ec == std::errc::permission_denied)
        return "Auf " + Quoted(name) +
               " lässt sich nicht zugreifen; für einen der Ordner davor fehlt die Berechtigung.";
    if (ec == std::errc::filename_too_long) return "Der Name " + Quoted(name) + " ist zu lang.";
    if (ec == std::errc::too_many_symbolic_link_levels)
        return Quoted(name) + " verweist im Kreis auf sich selbst.";
    // ec is overwritten here and again by current_path, so the errors from status must be checked
    // before this.
    if (fs::is_symlink(fs::symlink_status(path, ec)))
        return Quoted(name) + " verweist auf eine Datei, die es nicht gibt.";
    if (path.is_absolute()) return "Die Datei " + Quoted(name) + " gibt es nicht.";
    const fs::path here = fs::current_path(ec);
    if (ec) return "Die Datei " + Quoted(name) + " gibt es nicht im Arbeitsordner.";
    // Shows the working directory so a relative name can be checked against it.
    return "Die Datei " + Quoted(name) + " gibt es nicht im Arbeitsordner " +
           Quoted(here.string()) + ".";
}
