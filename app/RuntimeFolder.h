// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

/// Qt wants a private runtime folder named by XDG_RUNTIME_DIR and prints an
/// English warning on stderr when there is none, as under root, from a
/// service or over a bare ssh session. Where XDG_RUNTIME_DIR is unset or
/// empty, this makes a new folder of the process's own (mode 0700, under
/// TMPDIR or /tmp), names it in XDG_RUNTIME_DIR and removes it again when it
/// goes out of scope. A folder given by the environment is left alone.
class PrivateRuntimeFolder {
public:
    PrivateRuntimeFolder();
    ~PrivateRuntimeFolder();
    PrivateRuntimeFolder(const PrivateRuntimeFolder&) = delete;
    PrivateRuntimeFolder& operator=(const PrivateRuntimeFolder&) = delete;

    /// The folder made here; empty when the environment named one or none could be made.
    const std::string& Made() const { return made_; }

private:
    std::string made_;
};
