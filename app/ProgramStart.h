// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Where the program finds its shipped files and where its pictures go, worked
// out once at start from the program's own place and the environment, so that
// a copy started from the desktop menu behaves like one started in its folder.
// Plain C++.

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "photo/Photo.h"
#include "study/Observation.h"
#include "study/Outcome.h"

struct CommandLine;

/// Reads one environment variable; "" when it is not set.
using EnvLookup = std::function<std::string(const std::string& name)>;
EnvLookup ProcessEnvironment();

struct ProgramStart {
    /// Searched, after the working directory, for the title page and the sample file.
    std::vector<std::string> dataFolders;
    /// The measurement file named on the command line; "" when none.
    std::string measurementFile;
    /// Tried in order for a screenshot that the working directory refuses.
    std::vector<std::string> shotFolders;
    /// The frame chosen on the command line, over the default and a file's.
    bool frameGiven = false;
    Equinox frame = Equinox::OfDate;
    /// The error of each measured coordinate (degrees) that --messfehler names.
    long double measurementErrorDeg = DefaultMeasurementErrorDeg;
    bool measurementErrorGiven = false;  // --messfehler, over a file's "Messfehler"
    /// The photos named on the command line, whose observation the window
    /// shows first, and the zone and site stated for them.
    std::vector<std::string> photoFiles;
    PhotoSettings photoSettings;

};

ProgramStart MakeProgramStart(const CommandLine& line, const std::string& programFolder,
                              const EnvLookup& env);

/// Folder of the running program file (/proc/self/exe, else argv[0] made
/// absolute when it names a folder); "" when unknown.
std::string ProgramFolder(const std::string& argv0);

/// Beside the program, then the installed data folder found relative to it
/// (share/mondparallaxe beside the bin folder); none for an unknown folder.
std::vector<std::string> DataFolders(const std::string& programFolder);

/// name itself when it names a readable file from the working directory, or
/// when it carries a folder of its own; otherwise the first of folders that
/// holds it; name unchanged when none does.
std::string LocateDataFile(const std::string& name, const std::vector<std::string>& folders);

/// XDG_PICTURES_DIR from the environment, else from user-dirs.dirs in the
/// configuration folder; "" when neither names a folder other than home.
std::string PicturesFolder(const EnvLookup& env);
/// The pictures folder, when there is one, then the home folder.
std::vector<std::string> ShotFolders(const EnvLookup& env);

/// False when the environment names no display for a platform that needs one
/// (X11 or Wayland); an offscreen or other platform is left to Qt to try.
bool DisplayNamed(const EnvLookup& env);

/// Where a screenshot went.
struct ShotSaved {
    Outcome outcome;    // of the working directory when no folder took it
    std::string path;   // the file written
    bool elsewhere = false;
    int32_t number = 0;  // SaveNextShot: the number used; 0 when nothing was saved
};

/// Saves under name. When that fails and name has no folder of its own (it
/// means the working directory), the first of folders that takes the file
/// gets it under the same name. Decided by trying: permission bits do not
/// tell whether a write succeeds (root, read-only mounts, full discs).
ShotSaved SaveShotWhereWritable(const std::string& name, const std::vector<std::string>& folders,
                                const std::function<Outcome(const std::string& path)>& save);

/// The highest n of the files prefix + n + ".bmp" (n in decimal digits) in
/// the folder of prefix, the working directory when prefix names none; 0 when
/// there is none or the folder cannot be listed.
int32_t HighestShotNumber(const std::string& prefix);

/// The last screenshot number of this run in each folder ("" the working
/// directory): each folder counts its own.
using ShotCounters = std::map<std::string, int32_t>;

/// Saves the next screenshot, prefix + n + ".bmp" (ShotFileName), in the
/// folder of prefix; when that fails and prefix names no folder (the working
/// directory), in the first of folders that takes it. n is one more than the
/// folder's counter and than the highest number already there, and is taken
/// only by the complete file with a create that fails when the name exists
/// (then the next number): no picture is ever replaced, no partial file ever
/// carries a number. A failed save uses up no number; a folder whose numbers
/// are all taken passes the picture on to the next folder.
ShotSaved SaveNextShot(const std::string& prefix, ShotCounters& counters,
                       const std::vector<std::string>& folders, const std::string& bytes);

/// The same for any numbered file prefix + n + suffix: SaveNextShot is this
/// with ".bmp". Each kind of file keeps counters of its own.
ShotSaved SaveNextNumbered(const std::string& prefix, const std::string& suffix,
                           ShotCounters& counters, const std::vector<std::string>& folders,
                           const std::string& bytes);

/// For the foot of the next chart: where the picture went and why.
std::string ShotElsewhereNotice(const std::string& path);

/// Why a measurement file name that FileThere refused cannot be read.
std::string MissingFileMessage(const std::string& name);
