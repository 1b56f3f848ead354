// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The files the program ships (data/), as the tests find them: below the
// source folder the build was configured from. Not through __FILE__: a
// compiler cache may have made that relative to a folder of its own.

#include <filesystem>
#include <string>

namespace testsupport {

inline std::filesystem::path ShippedData(const std::string& name) {
    return std::filesystem::path(MOND_SOURCE_DIR) / "data" / name;
}

}  // namespace testsupport
