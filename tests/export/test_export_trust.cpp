// SPDX-License-Identifier: GPL-3.0-or-later
// What an export must not lose. An export killed while its temporary files
// stand in the folder: SIGTERM takes them away, SIGKILL cannot, and the next
// export into the folder removes what a killed one left. The export stops at a known point (every
// temporary complete, none renamed) through its test variable, so the kill
// always lands there, whatever the machine's load.

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/Export.h"

namespace {

namespace fs = std::filesystem;

struct Child {
    pid_t pid = -1;
    int err = -1;  // the read end of its standard error
};

// The built program exporting into folder "aus" of dir, on the offscreen
// platform; with halt it stops before renaming. extra: more arguments.
Child StartExport(const fs::path& dir, bool halt, const std::vector<std::string>& extra = {}) {
    int pipeFds[2];
    if (::pipe(pipeFds) != 0) return {};
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::dup2(pipeFds[1], STDERR_FILENO);
        const int devNull = ::open("/dev/null", O_WRONLY);
        ::dup2(devNull, STDOUT_FILENO);
        ::close(pipeFds[0]);
        if (::chdir(dir.c_str()) != 0) std::_Exit(127);
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
        ::unsetenv("DISPLAY");
        if (halt)
            ::setenv(ExportHaltVariable, "1", 1);
        else
            ::unsetenv(ExportHaltVariable);
        std::vector<std::string> args = {MOND_PROGRAM_FILE, "--export", "aus"};
        args.insert(args.end(), extra.begin(), extra.end());
        std::vector<char*> argv;
        for (std::string& a : args) argv.push_back(&a[0]);
        argv.push_back(nullptr);
        ::execv(MOND_PROGRAM_FILE, argv.data());
        std::_Exit(127);
    }
    ::close(pipeFds[1]);
    return {pid, pipeFds[0]};
}

// Reads the child's standard error until the line appears or it closes.
bool WaitForLine(int fd, const std::string& line, std::string& seen) {
    char buffer[256];
    for (;;) {
        if (seen.find(line) != std::string::npos) return true;
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        seen.append(buffer, static_cast<std::size_t>(n));
    }
}

int WaitExit(pid_t pid) {
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    return status;
}

std::set<std::string> Entries(const fs::path& dir) {
    std::set<std::string> names;
    for (const auto& e : fs::directory_iterator(dir)) names.insert(e.path().filename().string());
    return names;
}

std::size_t Temporaries(const std::set<std::string>& names) {
    std::size_t n = 0;
    for (const std::string& name : names)
        n += name.size() > 5 && name[0] == '.' && name.compare(name.size() - 4, 4, ".tmp") == 0;
    return n;
}

const std::set<std::string> AllFiles = {MoonChartFileName,   EffectChartFileName,
                                        MoonTrackFileName,   EffectTableFileName,
                                        MeasurementsFileName, WorksheetPdfFileName};

}  // namespace

TEST(ExportKillTest, NoTemporaryOutlivesAKilledExport) {
    struct Case {
        const char* name;
        int signal;
        std::size_t leftByTheKill;  // temporaries the kill itself leaves
    };
    const Case cases[] = {{"SIGTERM", SIGTERM, 0}, {"SIGINT", SIGINT, 0}, {"SIGKILL", SIGKILL, 6}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path dir = fs::temp_directory_path() / ("mond_export_kill_" + std::string(c.name));
        fs::remove_all(dir);
        fs::create_directories(dir);

        const Child halted = StartExport(dir, true);
        ASSERT_GT(halted.pid, 0);
        std::string seen;
        const bool stopped = WaitForLine(halted.err, ExportHaltedLine, seen);
        if (!stopped) ::kill(halted.pid, SIGKILL);
        ASSERT_TRUE(stopped) << seen;
        // Stopped where every temporary is complete and none renamed.
        EXPECT_EQ(Temporaries(Entries(dir / "aus")), AllFiles.size());
        ::kill(halted.pid, c.signal);
        const int status = WaitExit(halted.pid);
        ::close(halted.err);
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == c.signal) << status;
        const std::set<std::string> afterKill = Entries(dir / "aus");
        EXPECT_EQ(Temporaries(afterKill), c.leftByTheKill);
        EXPECT_EQ(afterKill.size(), c.leftByTheKill) << "no file under its own name";

        // The next export into the folder: complete, and nothing hidden left.
        const Child next = StartExport(dir, false);
        ASSERT_GT(next.pid, 0);
        std::string nextErr;
        WaitForLine(next.err, "\x01never", nextErr);  // to its end
        ::close(next.err);
        const int nextStatus = WaitExit(next.pid);
        EXPECT_TRUE(WIFEXITED(nextStatus) && WEXITSTATUS(nextStatus) == 0) << nextErr;
        EXPECT_EQ(Entries(dir / "aus"), AllFiles);
        fs::remove_all(dir);
    }
}

// A read-only file system is named as such: no permission on a file or a
// folder would help there (it used to be called a read-only file or folder).
TEST(ExportKillTest, WriteFailuresNamedForWhatTheyAre) {
    struct Case { int error; const char* reason; };
    const Case cases[] = {
        {EROFS, "das Dateisystem ist nur zum Lesen eingehängt (schreibgeschützter Datenträger)"},
        {EACCES, "der Ordner ist schreibgeschützt"},
        {ENOSPC, "der Datenträger ist voll (oder die Datei zu groß)"},
    };
    for (const Case& c : cases) EXPECT_EQ(WriteFailureReason(c.error), c.reason) << c.error;
}

// A file's "Messfehler" travels through the export into its Messwerte.csv;
// --messfehler on the command line goes over it.
TEST(ExportKillTest, TheFilesMeasurementErrorUnlessTheCommandLineNamesOne) {
    const fs::path dir = fs::temp_directory_path() / "mond_export_error";
    fs::remove_all(dir);
    fs::create_directories(dir);
    {
        std::ofstream file(dir / "fotos.csv");
        file << "Messwerte zur Mondparallaxe\nBeobachtung\nOrt\n48.93;8.95\nZeitpunkte\n"
                "26.12.2015;21:17:12\n27.12.2015;07:11:18\n27.12.2015;22:11:54\nPositionen\n"
                "Rektaszension;Deklination\n113.38;16.67\n117.87;15.84\n127.67;14.57\n"
                "Messfehler;0.05\n";
    }
    struct Case { const char* name; std::vector<std::string> args; const char* line; };
    const Case cases[] = {
        {"the file's", {"fotos.csv"}, "Messfehler (°);0.05\n"},
        {"the command line's", {"--messfehler", "0.2", "fotos.csv"}, "Messfehler (°);0.2\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(dir / "aus");
        const Child run = StartExport(dir, false, c.args);
        ASSERT_GT(run.pid, 0);
        std::string err;
        WaitForLine(run.err, "\x01never", err);
        ::close(run.err);
        const int status = WaitExit(run.pid);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << err;
        std::ifstream in(dir / "aus" / MeasurementsFileName);
        const std::string written((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_NE(written.find(c.line), std::string::npos) << written;
    }
    fs::remove_all(dir);
}
