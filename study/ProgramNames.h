// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Names derived from the program path.

#include <cstdint>
#include <string>

struct ProgramNames {
    /// Program file name without directory and extension ("Mondparallaxe").
    std::string ProgramName;
    /// Help page and start picture: beside the program file, ".txt" and ".bmp".
    std::string HelpFileName;
    std::string StartPictureName;
};

/// "/" and "\" both separate directories, and a name without extension is kept whole.
ProgramNames DeriveProgramNames(const std::string& programPath);

/// stem + n in at least two decimal digits + suffix: "Mondparallaxe07.bmp",
/// "Messwerte100.csv".
std::string NumberedName(const std::string& stem, int32_t n, const std::string& suffix);
/// prefix + the number with at least two digits + ".bmp".
std::string ShotFileName(const std::string& prefix, int32_t counter);
