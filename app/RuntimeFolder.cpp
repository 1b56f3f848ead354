// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/RuntimeFolder.h"

#include <stdlib.h>

#include <filesystem>
#include <system_error>
#include <vector>

PrivateRuntimeFolder::PrivateRuntimeFolder() {
    const char* given = getenv("XDG_RUNTIME_DIR");
    if (given != nullptr && *given != '\0') return;
    const char* tmp = getenv("TMPDIR");
    const std::string base = tmp != nullptr && *tmp == '/' ? tmp : "/tmp";
    std::string pattern = base + "/mondparallaxe-runtime-XXXXXX";
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    // mkdtemp makes a new folder, 0700, and never reuses one that is there.
    if (mkdtemp(name.data()) == nullptr) return;  // Qt then falls back with its warning
    made_ = name.data();
    setenv("XDG_RUNTIME_DIR", made_.c_str(), 1);
}

PrivateRuntimeFolder::~PrivateRuntimeFolder() {
    if (made_.empty()) return;
    unsetenv("XDG_RUNTIME_DIR");
    std::error_code ignored;
    std::filesystem::remove_all(made_, ignored);  // links inside are removed, not followed
}
