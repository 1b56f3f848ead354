#pragma once
// Names derived from the program path. Plain C++, part of the core.

#include <string>

/// Program file name without directory and extension ("Mondparallaxe").
extern std::string ProgramName;
/// Help page and start picture: beside the program file, ".txt" and ".bmp".
extern std::string HelpFileName;
extern std::string StartPictureName;

/// Sets the three names from the full program path; "/" and "\" both separate
/// directories, and a name without extension is kept whole.
void DeriveProgramNames(const std::string& programPath);
