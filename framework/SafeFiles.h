// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Files the program writes for its user: each one complete under a temporary
// name in its folder before it gets its own name, never written through a
// symbolic link, never over someone else's numbered file. Plain POSIX, no Qt.
//
// Every message starts with the quoted file (non-printing bytes escaped), so
// the caller can put its own noun in front: "Bilddatei " + message.

#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "study/Outcome.h"
#include "study/ProgramNames.h"  // NumberedName

/// One file of a set: its name inside the folder and its bytes.
struct FileBytes {
    std::string name;
    std::string bytes;
};

/// Writes bytes as folder/name (folder "" is the working directory): first
/// whole under a temporary name in that folder, then renamed over whatever
/// has the name. A name that is a symbolic link is replaced as a link; the
/// file it pointed to stays untouched. A name that is a folder, or a file
/// without write permission, is refused.
Outcome WriteWholeFile(const std::string& folder, const std::string& name,
                       const std::string& bytes);

/// The temporary files of a set while they are on disk, so that a process
/// told to stop (SIGTERM) takes them away before it ends. The writer holds
/// lock while a temporary comes or goes; RemoveAll takes it too, so it never
/// sees a name half made or half renamed.
struct TemporaryFiles {
    std::mutex lock;
    std::vector<std::pair<int, std::string>> names;  // folder descriptor, name in it
    /// Removes every listed temporary (they are complete or not: none is
    /// anyone's file yet).
    void RemoveAll();
};

/// What a set's writer reports to its caller.
struct SetWatch {
    TemporaryFiles* temporaries = nullptr;  // none: nobody needs to know
    /// Called once every temporary is complete and before the first is
    /// renamed, without the lock: a kill test stops the export here.
    std::function<void()> beforeRename;
};

/// Writes a set of files into folder, which must exist: all under temporary
/// names first and renamed only when every one is complete, while holding a
/// lock on the folder so that two sets never mix. Temporaries of the same
/// names that an earlier, killed writer left (".NAME.xxxxxxxxxxxx.tmp") are
/// removed under that lock. On failure the message names the file and says
/// that the folder's earlier files are unchanged.
Outcome WriteFileSet(const std::string& folder, const std::vector<FileBytes>& files,
                     const SetWatch& watch = {});

/// Why the system refused to write, in the words a teacher can act on
/// ("das Dateisystem ist nur zum Lesen eingehängt" for EROFS).
std::string WriteFailureReason(int error);

/// The highest n among the names stem + n + suffix (n plain decimal digits,
/// capped at INT32_MAX) in folder ("" is the working directory); 0 when there
/// is none or the folder cannot be listed.
int32_t HighestNumber(const std::string& folder, const std::string& stem,
                      const std::string& suffix);

struct NumberedFile {
    Outcome outcome;
    std::string path;     // folder/name of the file (name alone for the working directory)
    int32_t number = 0;   // the number it got; 0 when nothing was written
    bool usedUp = false;  // failed because every number up to INT32_MAX is taken
};

/// Writes bytes whole into folder as NumberedName(stem, n, suffix), n the
/// least number above after and above every number already in the folder
/// whose name is free at the instant the complete file takes it: the name is
/// taken by a create that fails when it exists, and then the next number is
/// tried. Two writers never share a number and no file is ever replaced; a
/// failed write leaves no file under a numbered name.
NumberedFile WriteNumberedFile(const std::string& folder, const std::string& stem,
                               const std::string& suffix, int32_t after, const std::string& bytes);
