// SPDX-License-Identifier: GPL-3.0-or-later
// FileThere and the names derived from the program path.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "study/NumberTexts.h"
#include "study/ProgramNames.h"

namespace {

namespace fs = std::filesystem;

// Each test gets its own folder in the temp directory, named by the process id, so two test
// programs running at once use different folders; SetUp makes it and TearDown removes it.
class FileThereTest : public testing::Test {
protected:
    void SetUp() override
    {
        dir = fs::temp_directory_path() / ("mond_filethere_" + std::to_string(::getpid()));
        fs::create_directories(dir);
    }
    void TearDown() override
    {
        std::error_code ec;
        // Gives the owner back the rights that UnreadableFile takes away, before the folder is
        // removed; the error_code forms collect failures instead of throwing, as when locked.txt
        // was never made.
        fs::permissions(dir / "locked.txt", fs::perms::owner_all, ec);
        fs::remove_all(dir, ec);
    }
    std::string Make(const std::string& name, const std::string& content)
    {
        const fs::path p = dir / name;
        // The temporary stream is closed at the end of this statement, so the file is complete
        // before FileThere looks at it.
        std::ofstream(p) << content;
        return p.string();
    }
    fs::path dir;
};

// FileThere is true for a regular readable file even when it is empty or has a non-ASCII name with
// a blank; it is false for a missing file, a directory with or without a trailing slash, and the
// empty name.
TEST_F(FileThereTest, ReadableRegularFilesOnly)
{
    EXPECT_TRUE(FileThere(Make("Mondparallaxe.txt", "Titel\n")));
    EXPECT_TRUE(FileThere(Make("empty.csv", "")));            // empty but readable
    EXPECT_TRUE(FileThere(Make("Umlaut Ä ö.txt", "x")));       // UTF-8 name with a blank
    EXPECT_FALSE(FileThere((dir / "missing.txt").string()));
    EXPECT_FALSE(FileThere(dir.string()));                       // a directory
    EXPECT_FALSE(FileThere(dir.string() + "/"));
    EXPECT_FALSE(FileThere(""));
}

TEST_F(FileThereTest, UnreadableFile)
{
    const std::string name = Make("locked.txt", "x");
    // With no rights left, only a process that reads any file can still open it; then a false
    // result cannot be expected, so the test is skipped.
    fs::permissions(name, fs::perms::none);
    std::ifstream probe(name);
    if (probe.is_open())
        GTEST_SKIP() << "running with rights that read any file";
    EXPECT_FALSE(FileThere(name));
}

TEST_F(FileThereTest, RelativeToTheWorkingDirectory)
{
    Make("Rel.txt", "x");
    const fs::path saved = fs::current_path();
    // The working directory belongs to the whole process; EXPECT failures do not leave the test,
    // so the saved path is always restored at the end.
    fs::current_path(dir);
    EXPECT_TRUE(FileThere("Rel.txt"));
    EXPECT_FALSE(FileThere("Other.txt"));
    fs::current_path(saved);
}

// One program path and the three names DeriveProgramNames must derive from it.
struct NameCase {
    const char* path;
    const char* program;
    const char* help;
    const char* picture;
};

TEST(DeriveProgramNames, Table)
{
    // Only the last extension of the last component goes: "a.b" in a folder stays, "Mond.tar.gz"
    // keeps "Mond.tar", a trailing dot goes, ".hidden" stays whole. Both "\\" and "/" separate,
    // and the help and picture names are the folder plus the program name plus ".txt" or ".bmp",
    // so an empty path gives ".txt".
    const NameCase cases[] = {
        {"C:\\Kurs\\Demo.exe", "Demo", "C:\\Kurs\\Demo.txt", "C:\\Kurs\\Demo.bmp"},
        {"/usr/local/bin/Mondparallaxe", "Mondparallaxe", "/usr/local/bin/Mondparallaxe.txt",
         "/usr/local/bin/Mondparallaxe.bmp"},
        {"/home/a.b/Mondparallaxe", "Mondparallaxe", "/home/a.b/Mondparallaxe.txt", "/home/a.b/Mondparallaxe.bmp"},
        {"C:\\a.b\\Mond", "Mond", "C:\\a.b\\Mond.txt", "C:\\a.b\\Mond.bmp"},
        {"/opt/x/Mondparallaxe.bin", "Mondparallaxe", "/opt/x/Mondparallaxe.txt", "/opt/x/Mondparallaxe.bmp"},
        {"/opt/x/Mond.tar.gz", "Mond.tar", "/opt/x/Mond.tar.txt", "/opt/x/Mond.tar.bmp"},
        {"Mondparallaxe", "Mondparallaxe", "Mondparallaxe.txt", "Mondparallaxe.bmp"},
        {"./Mondparallaxe", "Mondparallaxe", "./Mondparallaxe.txt", "./Mondparallaxe.bmp"},
        {"../build/Mondparallaxe", "Mondparallaxe", "../build/Mondparallaxe.txt", "../build/Mondparallaxe.bmp"},
        {"D:/mixed\\sep/Prog.exe", "Prog", "D:/mixed\\sep/Prog.txt", "D:/mixed\\sep/Prog.bmp"},
        {"/x/Demo.", "Demo", "/x/Demo.txt", "/x/Demo.bmp"},
        {"/x/.hidden", ".hidden", "/x/.hidden.txt", "/x/.hidden.bmp"},
        {"", "", ".txt", ".bmp"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        const ProgramNames names = DeriveProgramNames(c.path);
        EXPECT_EQ(names.ProgramName, c.program);
        EXPECT_EQ(names.HelpFileName, c.help);
        EXPECT_EQ(names.StartPictureName, c.picture);
    }
}

}  // namespace
