// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The built program run as a child by the tests of whole runs (exports, a
// class's files, photos on the command line): its exit status and what it
// printed; a shell command's output (poppler's tools reading a worksheet
// back); a file's bytes.

#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

namespace testsupport {

/// Exit code -1: it did not finish; -2: it crashed.
struct ProgramRun {
    int exitCode = -1;
    std::string out, err;
};

/// Variables to set (an empty value sets it empty) and, with a null value,
/// to remove.
using EnvChanges = std::vector<std::pair<std::string, const char*>>;

/// `program` with `args` in `workDir`, without a display (DISPLAY and
/// WAYLAND_DISPLAY removed, then `environment` applied). `hangGuard` only
/// stops a hang; a run that needs it is a failure.
inline ProgramRun RunProgram(const std::string& program, const std::vector<std::string>& args,
                             const std::filesystem::path& workDir, const EnvChanges& environment,
                             std::chrono::seconds hangGuard)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove("DISPLAY");
    env.remove("WAYLAND_DISPLAY");
    for (const auto& [name, value] : environment) {
        if (value == nullptr) env.remove(QString::fromStdString(name));
        else env.insert(QString::fromStdString(name), QString::fromUtf8(value));
    }
    p.setProcessEnvironment(env);
    p.setWorkingDirectory(QString::fromStdString(workDir.string()));
    QStringList list;
    for (const std::string& a : args) list << QString::fromStdString(a);
    p.start(QString::fromStdString(program), list);
    ProgramRun r;
    const auto guardMs = std::chrono::duration_cast<std::chrono::milliseconds>(hangGuard).count();
    if (!p.waitForFinished(static_cast<int>(guardMs))) {
        p.kill();
        p.waitForFinished();
        ADD_FAILURE() << "the program did not finish within " << hangGuard.count() << " s";
        return r;
    }
    r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -2;
    r.out = p.readAllStandardOutput().toStdString();
    r.err = p.readAllStandardError().toStdString();
    return r;
}

/// The standard output of a shell command; empty when it cannot start.
inline std::string CommandOutput(const std::string& command)
{
    std::string out;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return out;
    char buffer[4096];
    std::size_t n = 0;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
    pclose(pipe);
    return out;
}

/// A file's bytes; empty when it cannot be read.
inline std::string ReadAll(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

}  // namespace testsupport
