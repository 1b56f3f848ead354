// Where the program finds its shipped files and puts its pictures, on real
// folders in a scratch directory and with a made-up environment.
#include <gtest/gtest.h>

#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/ProgramStart.h"

namespace {

namespace fs = std::filesystem;

class ProgramStartTest : public testing::Test {
protected:
    void SetUp() override {
        previous_ = fs::current_path();
        std::string pattern = (fs::temp_directory_path() / "mondstart-XXXXXX").string();
        root_ = mkdtemp(pattern.data());
        fs::create_directories(root_ / "work");
        fs::current_path(root_ / "work");
    }
    void TearDown() override {
        fs::current_path(previous_);
        std::error_code ignored;
        fs::remove_all(root_, ignored);
    }
    std::string Make(const fs::path& relative, const std::string& content = "x\n") {
        const fs::path p = root_ / relative;
        fs::create_directories(p.parent_path());
        std::ofstream(p) << content;
        return p.string();
    }
    std::string At(const fs::path& relative) const { return (root_ / relative).string(); }
    EnvLookup Env(std::map<std::string, std::string> values) const {
        return [values](const std::string& name) {
            const auto it = values.find(name);
            return it == values.end() ? std::string() : it->second;
        };
    }

    fs::path previous_, root_;
};

// An installed tree: <prefix>/bin/Mondparallaxe and <prefix>/share/mondparallaxe/.
TEST_F(ProgramStartTest, DataFoldersAreBesideTheProgramThenTheSharedFolderOfItsPrefix) {
    const std::vector<std::string> folders = DataFolders(At("prefix/bin"));
    ASSERT_EQ(folders.size(), 2u);
    EXPECT_EQ(folders[0], At("prefix/bin"));
    EXPECT_EQ(folders[1], At("prefix/share/mondparallaxe"));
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
    EXPECT_EQ(LocateDataFile("sub/m.csv", folders), "sub/m.csv") << "a folder of its own";
    EXPECT_EQ(LocateDataFile("", folders), "");
    fs::create_directories(root_ / "work" / "m.csv");  // a folder of that name is no file
    EXPECT_EQ(LocateDataFile("m.csv", folders), At("data/m.csv"));
}

TEST_F(ProgramStartTest, ProgramFolderIsWhereTheRunningProgramLies) {
    // This test program is the running program; /proc tells its place on Linux.
    const std::string folder = ProgramFolder("irrelevant");
    ASSERT_FALSE(folder.empty());
    EXPECT_TRUE(fs::path(folder).is_absolute());
    EXPECT_TRUE(fs::exists(fs::path(folder) / fs::read_symlink("/proc/self/exe").filename()));
}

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
    Make("cfg/user-dirs.dirs", "XDG_PICTURES_DIR=\"" + At("cfg-pictures") + "\"\n");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::error_code ignored;
        fs::remove(root_ / "home/.config/user-dirs.dirs", ignored);
        if (c.userDirs != nullptr) Make("home/.config/user-dirs.dirs", c.userDirs);
        EXPECT_EQ(PicturesFolder(Env(c.env)), c.expected);
    }
}

TEST_F(ProgramStartTest, ShotFoldersArePicturesThenHome) {
    const std::string home = At("home");
    EXPECT_EQ(ShotFolders(Env({{"HOME", home}, {"XDG_PICTURES_DIR", "/srv/bilder"}})),
              (std::vector<std::string>{"/srv/bilder", home}));
    EXPECT_EQ(ShotFolders(Env({{"HOME", home}})), (std::vector<std::string>{home}));
    EXPECT_TRUE(ShotFolders(Env({})).empty());
}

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
    std::ofstream out(path, std::ios::binary);
    out << "BM";
    out.close();
    if (!out) return Outcome::Fail("„" + path + "“ ließ sich nicht schreiben.");
    return Outcome::Fine();
}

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

TEST_F(ProgramStartTest, MissingFileMessageSaysWhatIsWrongWithTheName) {
    fs::create_directories(root_ / "work/ordner.csv");
    struct Case { const char* name; std::string file; std::vector<std::string> parts; };
    const Case cases[] = {
        {"missing here", "fehlt.csv",
         {"Die Datei „fehlt.csv“ gibt es nicht im Arbeitsordner „" + At("work") + "“."}},
        {"missing by path", "/kein/ordner/fehlt.csv", {"Die Datei „/kein/ordner/fehlt.csv“ gibt es nicht."}},
        {"a folder", "ordner.csv", {"„ordner.csv“ ist ein Ordner"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string message = MissingFileMessage(c.file);
        for (const std::string& part : c.parts)
            EXPECT_NE(message.find(part), std::string::npos) << message;
    }
}

TEST_F(ProgramStartTest, ProgramStartCollectsTheFileAndTheFolders) {
    const std::string home = At("home");
    const CommandLine line = ParseCommandLine(std::vector<std::string>{"meine.csv"});
    const ProgramStart start = MakeProgramStart(line, At("prefix/bin"), Env({{"HOME", home}}));
    EXPECT_EQ(start.measurementFile, "meine.csv");
    EXPECT_EQ(start.dataFolders, DataFolders(At("prefix/bin")));
    EXPECT_EQ(start.shotFolders, (std::vector<std::string>{home}));
}

}  // namespace
