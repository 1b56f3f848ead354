// SPDX-License-Identifier: GPL-3.0-or-later
// A class's files studied together without a window (--klasse): the built
// program as a child with good and bad files among the class, its exit
// codes, and the set written whole or not at all.

#include <QImage>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/ChildProgram.h"
#include "app/ClassExport.h"
#include "session/Session.h"
#include "tests/app/AppTestSupport.h"

namespace {

namespace fs = std::filesystem;

using ClassRun = testsupport::ProgramRun;
using testsupport::CommandOutput;
using testsupport::ReadAll;

// The built program in a working directory of its own, without a display.
ClassRun RunProgram(const std::vector<std::string>& args, const fs::path& workDir) {
    return testsupport::RunProgram(MOND_PROGRAM_FILE, args, workDir, {}, std::chrono::seconds(120));
}

// A folder of this test's own with the class's files: the shipped sample,
// the same observation from another site (its line 4 changed), a copy of
// the sample under another name, and a file that is no measurement file.
class ClassFolder {
public:
    ClassFolder() {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        path_ = fs::temp_directory_path() / (std::string("class_") + info->name());
        fs::remove_all(path_);
        fs::create_directories(path_);
        const std::string sample = ReadAll(apptest::ShippedFile("MesswerteMondparallaxe.csv"));
        Write("anna.csv", sample);
        std::string moved = sample;
        const std::size_t at = moved.find("48.93;8.95");
        EXPECT_NE(at, std::string::npos) << "the sample's site line";
        if (at != std::string::npos) moved.replace(at, 10, "52.52;13.40");
        Write("ben.csv", moved);
        Write("anna-kopie.csv", sample);
        Write("kaputt.csv", "Messwerte zur Mondparallaxe\nnichts weiter\n");
    }
    ~ClassFolder() {
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    void Write(const std::string& name, const std::string& bytes) const {
        std::ofstream(path_ / name, std::ios::binary) << bytes;
    }
    const fs::path& Path() const { return path_; }

private:
    fs::path path_;
};

TEST(ClassExport, BadFilesAreNamedAndTheRestIsWritten) {
    const ClassFolder dir;
    const ClassRun run = RunProgram({"--klasse", "Ergebnis", "anna.csv", "kaputt.csv", "ben.csv",
                                     "anna-kopie.csv", "fehlt.csv", "--groesse", "800x600"},
                                    dir.Path());
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const fs::path out = dir.Path() / "Ergebnis";
    EXPECT_EQ(run.out, "Ergebnis/Klasse.csv\nErgebnis/Klasse.png\nErgebnis/Klasse.pdf\n");
    // Each file that does not count is named on the standard error.
    for (const char* name : {"kaputt.csv", "anna-kopie.csv", "fehlt.csv"})
        EXPECT_NE(run.err.find(std::string("\u201E") + name + "\u201C"), std::string::npos) << name;
    EXPECT_EQ(run.err.find("anna.csv\u201C:"), std::string::npos) << run.err;

    const std::string table = ReadAll(out / "Klasse.csv");
    ASSERT_EQ(table.rfind("\xEF\xBB\xBF" "Datei;Ort;Nacht;Entfernung (Erdradien);untere Grenze;"
                          "obere Grenze;nach den Reihen;Verhältnis;Grund\r\n",
                          0),
              0u);
    // The header, five files and one night.
    std::size_t rows = 0;
    for (std::size_t at = table.find("\r\n"); at != std::string::npos; at = table.find("\r\n", at + 2))
        ++rows;
    EXPECT_EQ(rows, 7u);
    EXPECT_NE(table.find("\r\nanna-kopie.csv;;;;;;;;\"Dieselbe Messdatei wie \u201Eanna.csv\u201C"),
              std::string::npos);
    EXPECT_NE(table.find("\r\ngemeinsam;2 Dateien, 6 Positionen;26./27.12.2015;"), std::string::npos)
        << table;

    const QImage png(QString::fromStdString((out / "Klasse.png").string()));
    EXPECT_EQ(png.width(), 800);
    EXPECT_EQ(png.height(), 600);
    if (CommandOutput("command -v pdftotext").empty()) GTEST_SKIP() << "poppler-utils missing";
    const std::string pdf = (out / "Klasse.pdf").string();
    const std::string info = CommandOutput("pdfinfo '" + pdf + "'");
    EXPECT_NE(info.find("Pages:           1\n"), std::string::npos) << info;
    const std::string text = CommandOutput("pdftotext -raw '" + pdf + "' -");
    for (const char* expected : {"Klasse:", "Datum:", "anna.csv", "ben.csv", "Erdradien"})
        EXPECT_NE(text.find(expected), std::string::npos) << expected;
}

// The page hands the session each file's bytes and name; its Klasse.csv is
// the program's byte for byte (the page's test compares the page with the
// session, so this closes the chain to --klasse).
TEST(ClassExport, TheSessionsTableIsTheProgramsByteForByte) {
    const ClassFolder dir;
    const std::vector<std::string> names = {"anna.csv", "kaputt.csv", "ben.csv", "anna-kopie.csv"};
    std::vector<std::string> args = {"--klasse", "Ergebnis"};
    args.insert(args.end(), names.begin(), names.end());
    const ClassRun run = RunProgram(args, dir.Path());
    ASSERT_EQ(run.exitCode, 0) << run.err;

    std::vector<ClassFileBytes> files;
    for (const std::string& name : names) files.push_back({ReadAll(dir.Path() / name), name, std::nullopt});
    const ClassView view = Session().StudyClassFiles(files, ChartFrame{});
    EXPECT_EQ(view.table, ReadAll(dir.Path() / "Ergebnis" / "Klasse.csv"));
}

TEST(ClassExport, ExitCodes) {
    const ClassFolder dir;
    struct Case {
        const char* name;
        std::vector<std::string> args;
        int exitCode;
        const char* message;  // on the standard error
    };
    const Case cases[] = {
        {"no file could be used", {"--klasse", "leer", "kaputt.csv", "fehlt.csv"}, ExitRejected,
         "Keine der Messdateien"},
        {"no file named", {"--klasse", "leer"}, ExitUsage, "gehören die Messdateien"},
        {"with --export", {"--klasse", "leer", "--export", "x", "anna.csv"}, ExitUsage,
         "schließen einander aus"},
        {"two files without --klasse", {"anna.csv", "ben.csv"}, ExitUsage, "--klasse ORDNER"},
        // The reason in words, as for the worksheets, not the system's own text.
        {"folder below a file", {"--klasse", "anna.csv/leer", "anna.csv"}, ExitRejected,
         "l\u00E4sst sich nicht anlegen: ein Teil des Pfades ist eine Datei."},
        {"folder that is a file", {"--klasse", "ben.csv", "anna.csv"}, ExitRejected,
         "ist eine Datei, kein Ordner; die Auswertung der Klasse braucht einen Ordner."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ClassRun run = RunProgram(c.args, dir.Path());
        EXPECT_EQ(run.exitCode, c.exitCode) << run.err;
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
        EXPECT_FALSE(fs::exists(dir.Path() / "leer")) << "nothing written, no folder made";
    }
}

// All or nothing: a name of the set taken by a folder fails the whole set,
// and the table of an earlier run stays as it was.
TEST(ClassExport, ASetFailsWhole) {
    const ClassFolder dir;
    const fs::path out = dir.Path() / "Ergebnis";
    fs::create_directories(out / "Klasse.pdf");
    std::ofstream(out / "Klasse.csv", std::ios::binary) << "vorher";
    const ClassRun run = RunProgram({"--klasse", "Ergebnis", "anna.csv", "ben.csv"}, dir.Path());
    EXPECT_EQ(run.exitCode, ExitRejected);
    EXPECT_NE(run.err.find("Klasse.pdf"), std::string::npos) << run.err;
    EXPECT_EQ(ReadAll(out / "Klasse.csv"), "vorher");
    EXPECT_FALSE(fs::exists(out / "Klasse.png"));
}

}  // namespace
