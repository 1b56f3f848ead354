// SPDX-License-Identifier: GPL-3.0-or-later
#include "study/ProgramNames.h"

ProgramNames DeriveProgramNames(const std::string& programPath) {
    const size_t sep = programPath.find_last_of("/\\");
    const size_t nameStart = sep == std::string::npos ? 0 : sep + 1;
    // Only a dot inside the file name starts an extension, and not a leading
    // one (".hidden"): a dot in a directory name (/home/a.b/Mondparallaxe) is none.
    size_t dot = programPath.find_last_of('.');
    if (dot == std::string::npos || dot <= nameStart) dot = programPath.size();
    const std::string stem = programPath.substr(0, dot);
    return {programPath.substr(nameStart, dot - nameStart), stem + ".txt", stem + ".bmp"};
}

std::string NumberedName(const std::string& stem, int32_t n, const std::string& suffix) {
    // Plain decimal digits, at least two: the hundredth is "...100", never a
    // character past '9' such as ':'.
    std::string digits = std::to_string(n);
    if (n >= 0 && digits.size() < 2) digits.insert(0, 2 - digits.size(), '0');
    return stem + digits + suffix;
}

std::string ShotFileName(const std::string& prefix, int32_t counter) {
    return NumberedName(prefix, counter, ".bmp");
}
