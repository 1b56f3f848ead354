// SPDX-License-Identifier: GPL-3.0-or-later
// Where the program finds its shipped files and puts its pictures, on real
// folders in a scratch directory and with a made-up environment.
#include <gtest/gtest.h>

#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/MeasurementSave.h"
#include "app/ProgramStart.h"

namespace {

namespace fs = std::filesystem;

// Every test gets a fresh scratch directory from mkdtemp, with its work/ folder as the working
// directory. Tests that change the working directory, for example to /proc, need no cleanup of
// their own, because TearDown restores the directory the test started in.
class ProgramStartTest : public testing::Test {
protected:
    void SetUp() override {
        previous_ = fs::current_path();
        // mkdtemp replaces the six X's in its argument, so it needs a writable buffer;
        // pattern.data() gives one.
        std::string pattern = (fs::temp_directory_path() / "mondstart-XXXXXX").string();
        root_ = mkdtemp(pattern.data());
        fs::create_directories(root_ / "work");
        // Tests of bare names depend on work/ being the working directory.
        fs::current_path(root_ / "work");
    }
    void TearDown() override {
        // Restored before the removal, so the working directory does not lie inside the tree being
        // deleted.
        fs::current_path(previous_);
        // Errors are ignored so that a failed cleanup does not fail the test.
        std::error_code ignored;
        fs::remove_all(root_, ignored);
    }
    std::string Make(const fs::path& relative, const std::string& content = "x\n") {
        const fs::path p = root_ / relative;
        fs::create_directories(p.parent_path());
        // The temporary ofstream is closed at the end of this statement, so the file is complete
        // before the path is returned.
        std::ofstream(p) << content;
        return p.string();
    }
    std::string At(const fs::path& relative) const { return (root_ / relative).string(); }
    // Turns a map into an EnvLookup. A name not in the map reads as "", so a test's environment
    // holds exactly the listed variables. The map is captured by value, so the lookup stays usable
    // after Env returns.
    EnvLookup Env(std::map<std::string, std::string> values) const {
        return [values](const std::string& name) {
            const auto it = values.find(name);
            return it == values.end() ? std::string() : it->second;
        };
    }

    // previous_ is the working directory to restore; root_ is the scratch directory.
    fs::path previous_, root_;
};

// An installed tree: <prefix>/bin/Mondparallaxe and <prefix>/share/mondparallaxe/.
TEST_F(ProgramStartTest, DataFoldersAreBesideTheProgramThenTheSharedFolderOfItsPrefix) {
    // The program's folder comes first, then share/mondparallaxe under the folder above it.
    const std::vector<std::string> folders = DataFolders(At("prefix/bin"));
    ASSERT_EQ(folders.size(), 2u);
    EXPECT_EQ(folders[0], At("prefix/bin"));
    EXPECT_EQ(folders[1], At("prefix/share/mondparallaxe"));
    // An empty program folder yields no folders at all, not a share folder derived from an empty
    // path.
    EXPECT_TRUE(DataFolders("").empty()) << "an unknown program folder adds none";
}

TEST_F(ProgramStartTest, AFileIsTakenFromTheFirstPlaceThatHasIt) {
    const std::vector<std::string> folders = DataFolders(At("prefix/bin"));
    const std::string name = "Mondparallaxe.txt";
    struct Case {
        const char* name;
        std::vector<const char*> present;  // relative to the scratch root
        std::string expected;
    };
    // The rows add copies one place at a time. The working directory is checked first, then beside
    // the program, then the shared data folder. A file found in the working directory, or found
    // nowhere, comes back as the bare name.
    const Case cases[] = {
        {"nowhere: the bare name, as the dialogue offered it before", {}, name},
        {"only in the data folder", {"prefix/share/mondparallaxe/"}, At("prefix/share/mondparallaxe/" + name)},
        {"beside the program wins over the data folder",
         {"prefix/bin/", "prefix/share/mondparallaxe/"}, At("prefix/bin/" + name)},
        {"the working directory wins over both: the bare name",
         {"work/", "prefix/bin/", "prefix/share/mondparallaxe/"}, name},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each row creates its files and removes them afterwards, so no row sees a file left by
        // the row before.
        for (const char* folder : c.present) Make(fs::path(folder) / name);
        EXPECT_EQ(LocateDataFile(name, folders), c.expected);
        std::error_code ignored;
        for (const char* folder : c.present) fs::remove(root_ / folder / name, ignored);
    }
}

TEST_F(ProgramStartTest, OnlyReadableFilesCountAndANameWithAFolderStaysAsItIs) {
    const std::vector<std::string> folders = {At("data")};
    Make("data/sub/m.csv");
    Make("data/m.csv");
    // A name with its own folder part is returned unchanged, even though data/sub/m.csv exists.
    EXPECT_EQ(LocateDataFile("sub/m.csv", folders), "sub/m.csv") << "a folder of its own";
    EXPECT_EQ(LocateDataFile("", folders), "");
    // A folder named m.csv in the working directory is not a file, so the search goes on and finds
    // data/m.csv.
    fs::create_directories(root_ / "work" / "m.csv");  // a folder of that name is no file
    EXPECT_EQ(LocateDataFile("m.csv", folders), At("data/m.csv"));
}

TEST_F(ProgramStartTest, ProgramFolderIsWhereTheRunningProgramLies) {
    // This test program is the running program; /proc tells its place on Linux.
    const std::string folder = ProgramFolder("irrelevant");
    ASSERT_FALSE(folder.empty());
    EXPECT_TRUE(fs::path(folder).is_absolute());
    // /proc/self/exe links to the running test binary. Its file name must exist in the folder
    // ProgramFolder returned, whatever argument was passed.
    EXPECT_TRUE(fs::exists(fs::path(folder) / fs::read_symlink("/proc/self/exe").filename()));
}

// The order checked: XDG_PICTURES_DIR from the environment, then user-dirs.dirs in XDG_CONFIG_HOME
// or in HOME/.config, with $HOME replaced by the home folder. A value that is the home folder
// itself, or a relative path, gives "", as does a missing HOME.
TEST_F(ProgramStartTest, PicturesFolderFromTheEnvironmentThenUserDirsThenNone) {
    const std::string home = At("home");
    struct Case {
        const char* name;
        std::map<std::string, std::string> env;
        const char* userDirs;  // content of ~/.config/user-dirs.dirs, null for none
        std::string expected;
    };
    const Case cases[] = {
        {"environment", {{"HOME", home}, {"XDG_PICTURES_DIR", "/srv/bilder"}}, nullptr,
         "/srv/bilder"},
        {"environment before the file", {{"HOME", home}, {"XDG_PICTURES_DIR", "/srv/bilder"}},
         "XDG_PICTURES_DIR=\"$HOME/Bilder\"\n", "/srv/bilder"},
        // The form xdg-user-dirs-update writes.
        {"file with $HOME",
         {{"HOME", home}},
         "# This file is written by xdg-user-dirs-update\n"
         "XDG_DESKTOP_DIR=\"$HOME/Schreibtisch\"\nXDG_PICTURES_DIR=\"$HOME/Bilder\"\n",
         home + "/Bilder"},
        {"file with an absolute path", {{"HOME", home}}, "XDG_PICTURES_DIR=\"/data/fotos\"\n",
         "/data/fotos"},
        {"file in XDG_CONFIG_HOME", {{"HOME", home}, {"XDG_CONFIG_HOME", At("cfg")}}, nullptr,
         At("cfg-pictures")},
        {"home itself switches it off", {{"HOME", home}}, "XDG_PICTURES_DIR=\"$HOME/\"\n", ""},
        {"a relative path is no folder to trust", {{"HOME", home}}, "XDG_PICTURES_DIR=\"Bilder\"\n",
         ""},
        {"no file, no variable", {{"HOME", home}}, nullptr, ""},
        {"no home at all", {}, nullptr, ""},
    };
    // Written once for all rows; only the row that sets XDG_CONFIG_HOME reads it.
    Make("cfg/user-dirs.dirs", "XDG_PICTURES_DIR=\"" + At("cfg-pictures") + "\"\n");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::error_code ignored;
        // Removed before every row, so a file written for one row does not reach the next.
        fs::remove(root_ / "home/.config/user-dirs.dirs", ignored);
        if (c.userDirs != nullptr) Make("home/.config/user-dirs.dirs", c.userDirs);
        EXPECT_EQ(PicturesFolder(Env(c.env)), c.expected);
    }
}

// The shot folders are the pictures folder, if one is found, followed by the home folder. Without
// HOME the list is empty.
TEST_F(ProgramStartTest, ShotFoldersArePicturesThenHome) {
    const std::string home = At("home");
    EXPECT_EQ(ShotFolders(Env({{"HOME", home}, {"XDG_PICTURES_DIR", "/srv/bilder"}})),
              (std::vector<std::string>{"/srv/bilder", home}));
    EXPECT_EQ(ShotFolders(Env({{"HOME", home}})), (std::vector<std::string>{home}));
    EXPECT_TRUE(ShotFolders(Env({})).empty());
}

// A display counts as named when DISPLAY or WAYLAND_DISPLAY is set, or when QT_QPA_PLATFORM lists
// a platform that needs none. Text after ':' is ignored, as in "vnc:size=800x600". Entries split
// by ';' are checked one by one, so a single entry that needs no display is enough, while empty
// entries count for nothing.
TEST_F(ProgramStartTest, DisplayNamedUnlessAWindowPlatformHasNoDisplay) {
    struct Case { const char* name; std::map<std::string, std::string> env; bool named; };
    const Case cases[] = {
        {"nothing set", {}, false},
        {"X11", {{"DISPLAY", ":0"}}, true},
        {"Wayland", {{"WAYLAND_DISPLAY", "wayland-0"}}, true},
        {"xcb asked for, no display", {{"QT_QPA_PLATFORM", "xcb"}}, false},
        {"wayland asked for, no display", {{"QT_QPA_PLATFORM", "wayland-egl"}}, false},
        {"offscreen needs none", {{"QT_QPA_PLATFORM", "offscreen"}}, true},
        {"vnc with options needs none", {{"QT_QPA_PLATFORM", "vnc:size=800x600"}}, true},
        {"a fallback that needs none", {{"QT_QPA_PLATFORM", "xcb;offscreen"}}, true},
        {"empty entries only", {{"QT_QPA_PLATFORM", ";"}}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(DisplayNamed(Env(c.env)), c.named);
    }
}

// The saver stands in for SavePicture: it writes a real file, so a folder that
// refuses it fails as it would for the program.
Outcome WriteFile(const std::string& path) {
    // The stream is closed before it is checked, so a failed open and a failed write both show as
    // failure.
    std::ofstream out(path, std::ios::binary);
    out << "BM";
    out.close();
    // The wording must match the message the later test expects when no folder takes the picture.
    if (!out) return Outcome::Fail("„" + path + "“ ließ sich nicht schreiben.");
    return Outcome::Fine();
}

// The working directory is tried first. When it takes the file, the folder list is not used, the
// path stays relative and elsewhere is false.
TEST_F(ProgramStartTest, AScreenshotGoesToTheWorkingDirectoryWhenItCan) {
    fs::create_directories(root_ / "pics");
    const ShotSaved shot = SaveShotWhereWritable("Mondparallaxe01.bmp", {At("pics")}, WriteFile);
    EXPECT_TRUE(shot.outcome.ok);
    EXPECT_FALSE(shot.elsewhere);
    EXPECT_EQ(shot.path, "Mondparallaxe01.bmp");
    EXPECT_TRUE(fs::exists(root_ / "work/Mondparallaxe01.bmp"));
    EXPECT_FALSE(fs::exists(root_ / "pics/Mondparallaxe01.bmp"));
}

TEST_F(ProgramStartTest, AWorkingDirectoryThatRefusesSendsTheScreenshotToTheFirstFolderThatTakesIt) {
    // /proc takes no new file, not even from root: a refusal that permission
    // bits would not predict.
    fs::current_path("/proc");
    // /proc refuses the file and the first folder does not exist, so the picture must land in
    // home, with an absolute path. The notice must quote that path and mention the working
    // directory.
    fs::create_directories(root_ / "home");
    const std::vector<std::string> folders = {At("no-such-pictures"), At("home")};
    const ShotSaved shot = SaveShotWhereWritable("Mondparallaxe07.bmp", folders, WriteFile);
    EXPECT_TRUE(shot.outcome.ok);
    EXPECT_TRUE(shot.elsewhere);
    EXPECT_EQ(shot.path, At("home/Mondparallaxe07.bmp"));
    EXPECT_TRUE(fs::exists(root_ / "home/Mondparallaxe07.bmp"));
    const std::string notice = ShotElsewhereNotice(shot.path);
    EXPECT_NE(notice.find("„" + shot.path + "“"), std::string::npos) << notice;
    EXPECT_NE(notice.find("Arbeitsordner"), std::string::npos) << notice;
}

// Three calls: the working directory, then each of the two folders. When all refuse, the message
// kept is the first one, from the working directory, not the last.
TEST_F(ProgramStartTest, AScreenshotThatNoFolderTakesKeepsTheFirstMessage) {
    fs::current_path("/proc");
    int calls = 0;
    const ShotSaved shot = SaveShotWhereWritable(
        "Mondparallaxe01.bmp", {At("none1"), At("none2")}, [&](const std::string& path) {
            ++calls;
            return WriteFile(path);
        });
    EXPECT_EQ(calls, 3);
    EXPECT_FALSE(shot.outcome.ok);
    EXPECT_FALSE(shot.elsewhere);
    EXPECT_EQ(shot.outcome.message, "„Mondparallaxe01.bmp“ ließ sich nicht schreiben.");
}

// A name with its own folder is tried once, where it says; the shot folders are not tried after it
// fails.
TEST_F(ProgramStartTest, AScreenshotNameWithItsOwnFolderIsNotRedirected) {
    fs::create_directories(root_ / "home");
    int calls = 0;
    const ShotSaved shot = SaveShotWhereWritable(
        "/kein/solches/Verzeichnis/Mondparallaxe01.bmp", {At("home")},
        [&](const std::string& path) {
            ++calls;
            return WriteFile(path);
        });
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(shot.outcome.ok);
    EXPECT_FALSE(fs::exists(root_ / "home/Mondparallaxe01.bmp"));
}

// Each kind of problem gets its own message. A bare name that is missing names the absolute
// working directory, and a path with folders does not.
TEST_F(ProgramStartTest, MissingFileMessageSaysWhatIsWrongWithTheName) {
    fs::create_directories(root_ / "work/ordner.csv");
    // mkfifo makes a named pipe. ASSERT, because the pipe row means nothing if it could not be
    // made.
    ASSERT_EQ(mkfifo(At("work/rohr.csv").c_str(), 0600), 0);
    // weg.csv is never created, so verweis.csv is a link that points at nothing.
    fs::create_symlink(root_ / "work/weg.csv", root_ / "work/verweis.csv");
    struct Case { const char* name; std::string file; std::string message; };
    const Case cases[] = {
        {"missing here", "fehlt.csv",
         "Die Datei „fehlt.csv“ gibt es nicht im Arbeitsordner „" + At("work") + "“."},
        {"missing by path", "/kein/ordner/fehlt.csv", "Die Datei „/kein/ordner/fehlt.csv“ gibt es nicht."},
        {"nothing typed", "", "Es wurde kein Dateiname eingegeben."},
        {"a folder", "ordner.csv", "„ordner.csv“ ist ein Verzeichnis, keine Messdatei."},
        {"a named pipe", "rohr.csv",
         "„rohr.csv“ ist keine gewöhnliche Datei (ein Gerät, eine Pipe oder ein Socket)."},
        {"a device", "/dev/null",
         "„/dev/null“ ist keine gewöhnliche Datei (ein Gerät, eine Pipe oder ein Socket)."},
        {"a link to nothing", "verweis.csv", "„verweis.csv“ verweist auf eine Datei, die es nicht gibt."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(MissingFileMessage(c.file), c.message);
    }
}

TEST_F(ProgramStartTest, MissingFileMessageNamesMissingRights) {
    // This test needs missing permissions to take effect, and as the skip message says they do not
    // for root.
    if (geteuid() == 0) GTEST_SKIP() << "root reads every file and searches every folder";
    const std::string locked = Make("work/gesperrt.csv");
    // With no permissions at all the file exists but cannot be read.
    fs::permissions(locked, fs::perms::none);
    Make("work/zu/drin.csv");
    // Without search rights on zu/, drin.csv cannot be reached at all, which must give a different
    // message from an unreadable file.
    fs::permissions(root_ / "work/zu", fs::perms::none);
    EXPECT_EQ(MissingFileMessage("gesperrt.csv"),
              "Die Datei „gesperrt.csv“ lässt sich nicht lesen; es fehlt die Leseberechtigung.");
    EXPECT_EQ(MissingFileMessage("zu/drin.csv"),
              "Auf „zu/drin.csv“ lässt sich nicht zugreifen; für einen der Ordner davor fehlt "
              "die Berechtigung.");
    fs::permissions(root_ / "work/zu", fs::perms::owner_all);  // so that TearDown can remove it
}

// MakeProgramStart takes the file from the parsed line, the data folders from the program folder
// and the shot folders from the environment. With only HOME set, the shot folders are just the
// home folder.
TEST_F(ProgramStartTest, ProgramStartCollectsTheFileAndTheFolders) {
    const std::string home = At("home");
    const CommandLine line = ParseCommandLine(std::vector<std::string>{"meine.csv"});
    const ProgramStart start = MakeProgramStart(line, At("prefix/bin"), Env({{"HOME", home}}));
    EXPECT_EQ(start.measurementFile, "meine.csv");
    EXPECT_EQ(start.dataFolders, DataFolders(At("prefix/bin")));
    EXPECT_EQ(start.shotFolders, (std::vector<std::string>{home}));
}

}  // namespace

namespace {

// Reuses the scratch-directory fixture and adds helpers to seed earlier pictures and read files
// back.
class ShotNumberTest : public ProgramStartTest {
protected:
    // A picture of an earlier lesson: its text tells whether it survived.
    void Earlier(const std::string& relative) { Make(relative, "earlier"); }
    // Empties the working directory (it stays the same folder).
    void EmptyWork() {
        // Removes each entry rather than the folder itself, so the working directory stays valid.
        for (const auto& entry : fs::directory_iterator(root_ / "work")) fs::remove_all(entry.path());
    }
    // Reads the first line; for a missing file the result is "".
    std::string Content(const std::string& relative) const {
        std::ifstream in(root_ / relative);
        std::string text;
        std::getline(in, text);
        return text;
    }
};

// Only names made of the exact prefix, decimal digits and ".bmp" count. Case, extra characters, a
// minus sign, a space and a missing number all disqualify a name. A number too large for 32 bits
// counts as INT32_MAX, so every number is then taken.
TEST_F(ShotNumberTest, HighestNumberCountsOnlyThePicturesOfThePrefix) {
    struct Case { const char* name; std::vector<std::string> files; int32_t highest; };
    const Case cases[] = {
        {"empty folder", {}, 0},
        {"two of a lesson", {"Mondparallaxe01.bmp", "Mondparallaxe07.bmp"}, 7},
        {"three digits from the hundredth", {"Mondparallaxe99.bmp", "Mondparallaxe100.bmp"}, 100},
        {"other names are no shots",
         {"Mondparallaxe12.png", "Mondparallaxe-3.bmp", "Mondparallaxe.bmp", "mondparallaxe50.bmp",
          "Mondparallaxe9a.bmp", "AndereMondparallaxe80.bmp", "Mondparallaxe 4.bmp"},
         0},
        {"past 32 bits every number is taken", {"Mondparallaxe99999999999.bmp"}, INT32_MAX},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EmptyWork();
        for (const std::string& f : c.files) Earlier("work/" + f);
        EXPECT_EQ(HighestShotNumber("Mondparallaxe"), c.highest);
    }
    Earlier("pics/Mondparallaxe05.bmp");
    // A prefix with a folder part is looked up in that folder; a folder that does not exist gives
    // 0.
    EXPECT_EQ(HighestShotNumber(At("pics/Mondparallaxe")), 5) << "the prefix's own folder";
    EXPECT_EQ(HighestShotNumber(At("none/Mondparallaxe")), 0) << "a folder that is not there";
}

// The next number is one more than the larger of the highest number on disk and this run's
// counter. Gaps are never filled and earlier files keep their contents. For example, a file 03 on
// disk with a counter of 9 gives 10.
TEST_F(ShotNumberTest, TheNextShotFollowsTheHighestNumberAndReplacesNothing) {
    struct Case {
        const char* name;
        std::vector<std::string> earlier;  // in the working directory
        int32_t last;                      // this run's counter of the working directory
        std::string written;
    };
    const Case cases[] = {
        {"a fresh folder starts at 01", {}, 0, "Mondparallaxe01.bmp"},
        {"after a restart the lesson before is kept",
         {"Mondparallaxe01.bmp", "Mondparallaxe02.bmp", "Mondparallaxe03.bmp"}, 0,
         "Mondparallaxe04.bmp"},
        {"after the highest, not into a gap", {"Mondparallaxe01.bmp", "Mondparallaxe05.bmp"}, 0,
         "Mondparallaxe06.bmp"},
        {"this run's count when it is higher", {"Mondparallaxe03.bmp"}, 9, "Mondparallaxe10.bmp"},
        {"the hundredth", {"Mondparallaxe99.bmp"}, 98, "Mondparallaxe100.bmp"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EmptyWork();
        for (const std::string& f : c.earlier) Earlier("work/" + f);
        // ShotCounters maps a folder to its count; the key "" stands for the working directory.
        ShotCounters counters = {{"", c.last}};
        const ShotSaved shot = SaveNextShot("Mondparallaxe", counters, {}, "BM");
        EXPECT_TRUE(shot.outcome.ok) << shot.outcome.message;
        EXPECT_EQ(shot.path, c.written);
        // substr(13) skips the 13 characters of the prefix, and stoi stops at '.', so "...04.bmp"
        // gives 4.
        const int32_t number = std::stoi(c.written.substr(13));
        EXPECT_EQ(shot.number, number);
        // After a save the counter holds the number just used.
        EXPECT_EQ(counters[""], number);
        EXPECT_FALSE(shot.elsewhere);
        EXPECT_EQ(Content("work/" + c.written), "BM");
        for (const std::string& f : c.earlier) EXPECT_EQ(Content("work/" + f), "earlier") << f;
    }
}

TEST_F(ShotNumberTest, InAnotherFolderItsOwnPicturesCount) {
    // The working directory (/proc) takes nothing; the home folder holds a
    // picture of an earlier lesson.
    Earlier("home/Mondparallaxe12.bmp");
    fs::current_path("/proc");
    // The working directory's count of 2 must not be used for home, where the file 12 makes the
    // next number 13.
    ShotCounters counters = {{"", 2}};
    const ShotSaved shot =
        SaveNextShot("Mondparallaxe", counters, {At("no-such-pictures"), At("home")}, "BM");
    EXPECT_TRUE(shot.outcome.ok);
    EXPECT_TRUE(shot.elsewhere);
    EXPECT_EQ(shot.path, At("home") + "/Mondparallaxe13.bmp");
    EXPECT_EQ(shot.number, 13);
    EXPECT_EQ(counters[At("home")], 13);
    // A save made elsewhere updates only that folder's counter.
    EXPECT_EQ(counters[""], 2) << "the working directory keeps its own count";
    EXPECT_EQ(Content("home/Mondparallaxe12.bmp"), "earlier");
}

// A refused save returns number 0 and leaves the counter alone. The message starts with the name
// it tried, 05, which is one more than the counter of 4.
TEST_F(ShotNumberTest, AFailedSaveUsesUpNoNumber) {
    fs::current_path("/proc");
    ShotCounters counters = {{"", 4}};
    const ShotSaved refused = SaveNextShot("Mondparallaxe", counters, {At("none")}, "BM");
    EXPECT_FALSE(refused.outcome.ok);
    EXPECT_EQ(refused.number, 0);
    EXPECT_EQ(counters[""], 4);
    // rfind(prefix, 0) == 0 checks that the message starts with this text; the reason that follows
    // may vary.
    EXPECT_EQ(refused.outcome.message.rfind("„Mondparallaxe05.bmp“ kann nicht angelegt werden: ", 0),
              0u)
        << refused.outcome.message;

    fs::current_path(root_ / "work");
    // A counter at INT32_MAX has no next number, so the save fails before writing anything and the
    // folder stays empty.
    counters = {{"", INT32_MAX}};
    const ShotSaved full = SaveNextShot("Mondparallaxe", counters, {}, "BM");
    EXPECT_FALSE(full.outcome.ok);
    EXPECT_EQ(counters[""], INT32_MAX);
    EXPECT_EQ(full.outcome.message, "Für „Mondparallaxe“ ist keine Nummer mehr frei.");
    EXPECT_TRUE(fs::is_empty(root_ / "work"));
}

// One stray picture with the last 32-bit number used to end screenshots for
// the whole run, in every folder.
TEST_F(ShotNumberTest, AFolderWhoseNumbersAreUsedUpPassesThePictureOnAndCountsOnlyItself) {
    // INT32_MAX − 1 on disk gives the working directory exactly one more number, INT32_MAX. The
    // next shot finds that folder full and goes to home, where the count starts at 01 on its own.
    Earlier("work/Mondparallaxe2147483646.bmp");
    fs::create_directories(root_ / "home");
    ShotCounters counters;
    struct Step { const char* name; std::string path; int32_t number; bool elsewhere; };
    const Step steps[] = {
        {"the last number of the working directory", "Mondparallaxe2147483647.bmp", INT32_MAX, false},
        {"then the home folder from its own start", At("home") + "/Mondparallaxe01.bmp", 1, true},
        {"and on there", At("home") + "/Mondparallaxe02.bmp", 2, true},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        const ShotSaved shot = SaveNextShot("Mondparallaxe", counters, {At("home")}, "BM");
        EXPECT_TRUE(shot.outcome.ok) << shot.outcome.message;
        EXPECT_EQ(shot.path, s.path);
        EXPECT_EQ(shot.number, s.number);
        EXPECT_EQ(shot.elsewhere, s.elsewhere);
    }
    EXPECT_EQ(Content("work/Mondparallaxe2147483646.bmp"), "earlier");
}

// "m" and "s" save by one routine into the same folders, but each kind of
// file counts its own numbers: a measurement file never takes a picture's
// number, nor the reverse, and each folder keeps its own count.
TEST_F(ShotNumberTest, MeasurementFilesAndPicturesCountApartInEachFolder) {
    Earlier("work/Messwerte02.csv");
    Earlier("work/Mondparallaxe07.bmp");
    Earlier("home/Messwerte05.csv");
    // Pictures and measurement files keep separate counter maps, so neither can take the other's
    // number.
    ShotCounters shots, measurements;
    struct Step {
        const char* name;
        bool picture;       // "s", else "m"
        bool workRefuses;   // the working directory is /proc
        std::string path;   // relative to root_ when elsewhere, else to the working directory
        int32_t number;
        std::string notice;  // for "m" only
    };
    const Step steps[] = {
        {"m after the folder's highest file", false, false, "Messwerte03.csv", 3,
         "Messwerte gespeichert als „Messwerte03.csv“."},
        {"s after the highest picture", true, false, "Mondparallaxe08.bmp", 8, ""},
        {"m on from its own count", false, false, "Messwerte04.csv", 4,
         "Messwerte gespeichert als „Messwerte04.csv“."},
        {"m where screenshots go, after the files there", false, true, "home/Messwerte06.csv", 6,
         "Messwerte gespeichert als „" + At("home/Messwerte06.csv") +
             "“, denn in den Arbeitsordner ließ sich nicht schreiben."},
        {"s there starts at 01", true, true, "home/Mondparallaxe01.bmp", 1, ""},
        {"m back in the working directory", false, false, "Messwerte05.csv", 5,
         "Messwerte gespeichert als „Messwerte05.csv“."},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        // Switching to /proc makes the working directory refuse, which sends the save to home.
        fs::current_path(s.workRefuses ? fs::path("/proc") : root_ / "work");
        const ShotSaved saved =
            s.picture ? SaveNextShot("Mondparallaxe", shots, {At("home")}, "BM")
                      : SaveNextMeasurements(measurements, {At("home")}, "Messwerte\n");
        ASSERT_TRUE(saved.outcome.ok) << saved.outcome.message;
        // Files saved elsewhere have absolute paths; those in the working directory stay relative.
        EXPECT_EQ(saved.path, s.workRefuses ? At(s.path) : s.path);
        EXPECT_EQ(saved.number, s.number);
        EXPECT_EQ(saved.elsewhere, s.workRefuses);
        if (!s.picture) { EXPECT_EQ(MeasurementsSavedNotice(saved), s.notice); }
        EXPECT_EQ(Content(s.workRefuses ? s.path : "work/" + s.path),
                  s.picture ? "BM" : "Messwerte");
    }
    fs::current_path(root_ / "work");
    // Final counts: pictures at 8 in the working directory and 1 in home; measurement files at 5
    // in the working directory and 6 in home, where 05 already lay.
    EXPECT_EQ(shots, (ShotCounters{{"", 8}, {At("home"), 1}}));
    EXPECT_EQ(measurements, (ShotCounters{{"", 5}, {At("home"), 6}}));
    for (const char* earlier : {"work/Messwerte02.csv", "work/Mondparallaxe07.bmp", "home/Messwerte05.csv"})
        EXPECT_EQ(Content(earlier), "earlier") << earlier;
}

// A refused measurement file uses up no number. The notice names the file it tried, 03, one more
// than the counter of 2, and gives the reason.
TEST_F(ShotNumberTest, AMeasurementFileNoFolderTakesUsesUpNoNumberAndSaysWhy) {
    fs::current_path("/proc");
    ShotCounters measurements = {{"", 2}};
    const ShotSaved refused = SaveNextMeasurements(measurements, {At("none")}, "Messwerte\n");
    EXPECT_FALSE(refused.outcome.ok);
    EXPECT_EQ(measurements[""], 2);
    // operator[] inserts 0 for a missing key, so this check passes whether or not the failed save
    // added the folder.
    EXPECT_EQ(measurements[At("none")], 0);
    const std::string notice = MeasurementsSavedNotice(refused);
    EXPECT_EQ(notice.rfind("Messwerte nicht gespeichert: „Messwerte03.csv“ kann nicht angelegt werden: ", 0),
              0u)
        << notice;
    // The failed save must not create the missing folder.
    EXPECT_FALSE(fs::exists(root_ / "none"));
}

}  // namespace
