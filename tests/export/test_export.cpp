// SPDX-License-Identifier: GPL-3.0-or-later
// Worksheets without a window: the command line, whole exports of the
// shipped sample file run as the program itself, pictures against the
// surface drawn in process, and the layout of a scaled surface.

#include <QDir>
#include <QImage>
#include <QRect>
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "app/Export.h"
#include "app/CommandLine.h"
#include "app/ExportOptions.h"
#include "astro/Mathe.h"
#include "charts/ChartColours.h"
#include "charts/ChartLayout.h"
#include "charts/Charts.h"
#include "framework/ListRenderer.h"
#include "framework/Surface.h"
#include "study/Worksheet.h"
#include "tests/app/AppTestSupport.h"
#include "tests/support/ChildProgram.h"

using apptest::DarkBox;
using apptest::Doubled;

namespace {

namespace fs = std::filesystem;
using apptest::CountColour;

// Absolute: the program runs in a folder of its own, and a compiler cache
// may have made the source path relative to the build folder.
const std::string SampleFile =
    fs::absolute(apptest::ShippedFile("MesswerteMondparallaxe.csv")).string();

using testsupport::EnvChanges;
using testsupport::ProgramRun;
using testsupport::ReadAll;

// The built program with the arguments, in a working directory of its own,
// without a display: the export must not need one, even when the
// environment asks for the X11 platform. `environment` as RunProgram takes it.
ProgramRun RunChild(const std::vector<std::string>& args, const fs::path& workDir,
                    const EnvChanges& environment = {}) {
    EnvChanges env{{"QT_QPA_PLATFORM", "xcb"}};
    env.insert(env.end(), environment.begin(), environment.end());
    return testsupport::RunProgram(MOND_PROGRAM_FILE, args, workDir, env, std::chrono::seconds(60));
}

void WriteLines(const fs::path& path, const std::vector<std::string>& lines) {
    std::ofstream out(path, std::ios::binary);
    for (const std::string& l : lines) out << l << "\r\n";
}

std::vector<std::string> SampleLines() {
    std::vector<std::string> lines;
    std::ifstream in(SampleFile);
    for (std::string l; std::getline(in, l);) {
        if (!l.empty() && l.back() == '\r') l.pop_back();
        lines.push_back(l);
    }
    return lines;
}

// Pixels whose colour differs (alpha aside).
int DifferentPixels(const QImage& a, const QImage& b) {
    if (a.size() != b.size()) return -1;
    int n = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if ((a.pixel(x, y) & 0xFFFFFF) != (b.pixel(x, y) & 0xFFFFFF)) ++n;
    return n;
}


// Vertical run of the colour through (x, y) in the image: first row and length.
std::pair<int, int> VerticalRun(const QImage& image, int x, int y, uint32_t rgb) {
    auto is = [&](int yy) {
        return yy >= 0 && yy < image.height() && (image.pixel(x, yy) & 0xFFFFFF) == rgb;
    };
    if (!is(y)) return {y, 0};
    int top = y, bottom = y;
    while (is(top - 1)) --top;
    while (is(bottom + 1)) ++bottom;
    return {top, bottom - top + 1};
}

class ScratchFolder {
public:
    ScratchFolder() {
        std::string pattern = (fs::temp_directory_path() / "mondexport-XXXXXX").string();
        dir_ = mkdtemp(pattern.data());
    }
    ~ScratchFolder() {
        std::error_code ignored;
        fs::remove_all(dir_, ignored);
    }
    const fs::path& Path() const { return dir_; }

private:
    fs::path dir_;
};

std::set<std::string> Entries(const fs::path& folder) {
    std::set<std::string> names;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(folder, ec)) names.insert(e.path().filename().string());
    return names;
}

const std::set<std::string> AllFiles = {"Mondbewegung.png", "Parallaxe-Effekt.png", "Mondbahn.csv",
                                        "Parallaxe-Effekt.csv", "Messwerte.csv",
                                        "Arbeitsblatt.pdf"};

}  // namespace

// ---------------------------------------------------------------------------
// Command line

TEST(ExportOptionsTest, ReadsTheExportAndItsOptionsInAnyOrder) {
    struct Case {
        const char* name;
        std::vector<std::string> args;
        std::string folder, file;
        int32_t width, height, scale;
        bool point;
    };
    const Case cases[] = {
        {"folder only: the default observation at 1920x1080", {"--export", "aus"}, "aus", "", 1920,
         1080, 1, false},
        {"file before the export", {"werte.csv", "--export", "aus"}, "aus", "werte.csv", 1920, 1080,
         1, false},
        {"every option, values after a blank",
         {"--export", "aus", "werte.csv", "--groesse", "1280x1024", "--skalierung", "3",
          "--dezimalpunkt"},
         "aus", "werte.csv", 1280, 1024, 3, true},
        {"values after =, capital X", {"--groesse=800X600", "--export=a b", "--skalierung=4"}, "a b",
         "", 800, 600, 4, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const CommandLine line = ParseCommandLine(c.args);
        ASSERT_EQ(line.action, CommandLine::Action::Export) << line.message;
        const ExportOptions& o = line.exportOptions;
        EXPECT_EQ(o.Folder, c.folder);
        EXPECT_EQ(o.MeasurementFile, c.file);
        EXPECT_EQ(o.Width, c.width);
        EXPECT_EQ(o.Height, c.height);
        EXPECT_EQ(o.Scale, c.scale);
        EXPECT_EQ(o.DecimalPoint, c.point);
    }
    // Without --export the window opens, or a wrong option is named.
    struct Other { std::vector<std::string> args; CommandLine::Action action; };
    const Other others[] = {
        {{}, CommandLine::Action::Run},
        {{"werte.csv"}, CommandLine::Action::Run},
        {{"--help"}, CommandLine::Action::Help},
        {{"--exportieren"}, CommandLine::Action::Error},
    };
    for (const Other& o : others) EXPECT_EQ(ParseCommandLine(o.args).action, o.action);
}

TEST(ExportOptionsTest, RejectsWhatItCannotUseAndSaysWhy) {
    struct Case { const char* name; std::vector<std::string> args; const char* says; };
    const Case cases[] = {
        {"a flag with a value", {"--export", "a", "--dezimalpunkt=ja"}, "nimmt keinen Wert"},
        {"an option twice", {"--export", "a", "--skalierung", "2", "--skalierung", "3"},
         "mehrfach angegeben"},
        {"scale 0", {"--export", "a", "--skalierung", "0"}, "keine der Stufen 1, 2, 3 oder 4"},
        {"a fractional scale", {"--export", "a", "--skalierung", "1.5"}, "keine der Stufen"},
        {"a size without height", {"--export", "a", "--groesse", "1920x"}, "keine Gr\u00F6\u00DFe"},
        {"a negative size", {"--export", "a", "--groesse", "-800x600"}, "keine Gr\u00F6\u00DFe"},
        {"a size beyond the pictures' limit", {"--export", "a", "--groesse", "10000x5000"},
         "zu gro\u00DF"},
        {"scale 4 of a size too large for it",
         {"--export", "a", "--groesse", "2560x1440", "--skalierung", "4"}, "10240x5760"},
        {"the value is the next option", {"--export", "--dezimalpunkt"},
         "Zur Option \u201E--export\u201C fehlt ORDNER."},
        {"an export option without the export", {"--groesse", "800x600"},
         "gelten nur zusammen mit \u201E--export ORDNER\u201C"},
        {"the decimal point without the export", {"m.csv", "--dezimalpunkt"},
         "\u201E--groesse\u201C und \u201E--dezimalpunkt\u201C gelten nur"},
        {"a scale from the screen, where there is none", {"--export", "a", "--skalierung=auto"},
         "gilt nur f\u00FCr das Fenster"},
        {"colours without a name", {"--export", "a", "--farben=bunt"},
         "Option --farben: \u201Ebunt\u201C gibt es nicht"},
        {"a single dash", {"--export", "a", "-x"}, "Unbekannte Option \u201E-x\u201C"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const CommandLine line = ParseCommandLine(c.args);
        EXPECT_EQ(line.action, CommandLine::Action::Error);
        EXPECT_NE(line.message.find(c.says), std::string::npos) << line.message;
    }
}

// ---------------------------------------------------------------------------
// Whole exports, run as the program

TEST(ExportProgramTest, SampleFileGivesTheWindowsPicturesAtTheRequestedSize) {
    struct Case { const char* name; std::vector<std::string> extra; int32_t width, height; };
    const Case cases[] = {
        {"default size", {}, 1920, 1080},
        {"--groesse 1024x768", {"--groesse", "1024x768"}, 1024, 768},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchFolder scratch;
        const fs::path out = scratch.Path() / "neu" / "Arbeitsbl\u00E4tter";  // made with its parent
        std::vector<std::string> args = {"--export", out.string(), SampleFile};
        args.insert(args.end(), c.extra.begin(), c.extra.end());
        const ProgramRun run = RunChild(args, scratch.Path());
        ASSERT_EQ(run.exitCode, ExitSuccess) << run.err;
        EXPECT_EQ(Entries(out), AllFiles) << "the six files and no temporary ones";
        EXPECT_NE(run.out.find("Mondbahn.csv"), std::string::npos) << "names what it wrote";

        const QImage moon(QString::fromStdString((out / MoonChartFileName).string()));
        const QImage effect(QString::fromStdString((out / EffectChartFileName).string()));
        ASSERT_EQ(moon.size(), QSize(c.width, c.height));
        ASSERT_EQ(effect.size(), QSize(c.width, c.height));

        // The window draws the Moon-motion chart first and the effect chart
        // at the next key, on a surface of the same size.
        apptest::FreshSurface(c.width, c.height);
        const ChartFrame frame = SurfaceFrame(TestSurface, ListFontPoints);
        RenderOnSurface(TestSurface, MoonMotionChart(apptest::DefaultStudy(), ChartLook{}, frame));
        EXPECT_EQ(DifferentPixels(moon, SurfaceImage(TestSurface)), 0);
        RenderOnSurface(TestSurface, ParallaxEffectChart(apptest::DefaultStudy(), ChartLook{}, frame));
        EXPECT_EQ(DifferentPixels(effect, SurfaceImage(TestSurface)), 0);
    }
}

TEST(ExportProgramTest, TablesAreGermanSpreadsheetFilesOrWithDecimalPoints) {
    struct Case { const char* name; bool point; };
    for (const Case c : {Case{"decimal comma", false}, Case{"--dezimalpunkt", true}}) {
        SCOPED_TRACE(c.name);
        ScratchFolder scratch;
        std::vector<std::string> args = {"--export", "aus", "MesswerteMondparallaxe.csv"};
        fs::copy_file(SampleFile, scratch.Path() / "MesswerteMondparallaxe.csv");
        if (c.point) args.push_back("--dezimalpunkt");
        const ProgramRun run = RunChild(args, scratch.Path());  // both names relative
        ASSERT_EQ(run.exitCode, ExitSuccess) << run.err;

        const std::string track = ReadAll(scratch.Path() / "aus" / MoonTrackFileName);
        const std::string effects = ReadAll(scratch.Path() / "aus" / EffectTableFileName);
        struct Table { const char* name; const std::string& text; std::size_t lines; };
        // 4 * 25 + 1 samples of the 25-hour interval; 51 half hours, an
        // empty row, the two rows of the instant of interest, another empty
        // row, the distance's own heading and its two rows.
        for (const Table& t : {Table{"track", track, 1 + 101},
                               Table{"effects", effects, 1 + 51 + 1 + 2 + 1 + 1 + 2}}) {
            SCOPED_TRACE(t.name);
            EXPECT_EQ(t.text.substr(0, 3), "\xEF\xBB\xBF");
            EXPECT_EQ(std::count(t.text.begin(), t.text.end(), '\n'), long(t.lines));
            EXPECT_EQ(std::count(t.text.begin(), t.text.end(), '\r'), long(t.lines)) << "CR LF";
            EXPECT_EQ(t.text.substr(t.text.size() - 2), "\r\n");
        }
        // Row of sample 0: "0;26.12.2015;21:29:48;2457383<mark>…". The
        // clocks in the date and time cells keep their own marks.
        const std::size_t row = track.find("\r\n") + 2;
        const std::string jdStart = track.substr(row, 30);
        EXPECT_EQ(jdStart.substr(0, 30), std::string("0;26.12.2015;21:29:48;2457383") + (c.point ? "." : ","));
        // The whole table as the study gives it, nothing else.
        WorksheetFormat f;
        f.DecimalPoint = c.point;
        EXPECT_EQ(track, MoonTrackWorksheet(apptest::DefaultStudy(), f));
        EXPECT_EQ(effects, EffectWorksheet(apptest::DefaultStudy(), f));
        // The observation itself, read back, is the study of the sample file
        // to the last bit.
        const Result<Observation> kept =
            ReadMeasurementFile((scratch.Path() / "aus" / MeasurementsFileName).string());
        ASSERT_TRUE(kept.ok) << kept.message;
        const Result<Study> again = StudyObservation(kept.value);
        ASSERT_TRUE(again.ok) << again.message;
        const ParallaxResults& a = again.value.Parallax;
        const ParallaxResults& b = apptest::DefaultStudy().Parallax;
        for (const auto& [x, y] : {std::pair{a.JdStart, b.JdStart}, std::pair{a.JdEnd, b.JdEnd},
                                  std::pair{a.JdInterest, b.JdInterest},
                                  std::pair{a.TopoStart.Lon, b.TopoStart.Lon},
                                  std::pair{a.MeasOmega, b.MeasOmega}})
            EXPECT_EQ(std::memcmp(&x, &y, 10), 0) << static_cast<double>(x);
        EXPECT_EQ(MoonTrackWorksheet(again.value, f), track);
        // Every number of the last sample has the mark asked for and not the other.
        const std::string last = track.substr(track.rfind("\r\n", track.size() - 3) + 2);
        std::size_t cell = 0, numbers = 0;
        for (std::size_t at = 0, end; (end = last.find_first_of(";\r", at)) != std::string::npos;
             at = end + 1, ++cell) {
            if (cell < 3) continue;  // number, date, clock
            const std::string text = last.substr(at, end - at);
            EXPECT_NE(text.find(c.point ? '.' : ','), std::string::npos) << text;
            EXPECT_EQ(text.find(c.point ? ',' : '.'), std::string::npos) << text;
            ++numbers;
        }
        EXPECT_EQ(numbers, 9u) << "Julian date, six coordinates, two altitudes";
    }
}

TEST(ExportProgramTest, BadInputsEndWithTheirExitCodeAndAGermanMessage) {
    ScratchFolder scratch;
    const fs::path dir = scratch.Path();
    std::vector<std::string> lines = SampleLines();
    ASSERT_GE(lines.size(), 13u);
    WriteLines(dir / "kurz.csv", {lines.begin(), lines.begin() + 5});
    std::vector<std::string> sameInstant = lines;
    sameInstant[7] = sameInstant[5];  // the end at the start
    WriteLines(dir / "gleich.csv", sameInstant);
    { std::ofstream(dir / "datei.txt") << "kein Ordner\n"; }
    fs::create_directories(dir / "besetzt" / "Mondbahn.csv");  // a folder where a table goes

    // The message of the dialogue for the rejected observation, computed here.
    // The reader refuses it now, naming the interval's lines 6 and 8 (it used
    // to pass it on to the computation, which named no line).
    const Result<Observation> rejected = ReadMeasurementFile((dir / "gleich.csv").string());
    ASSERT_FALSE(rejected.ok);
    EXPECT_EQ(rejected.message.rfind("Zeilen 6 und 8: ", 0), 0u) << rejected.message;

    const std::string out = (dir / "aus").string();
    struct Case { const char* name; std::vector<std::string> args; int code; std::string says; };
    const Case cases[] = {
        {"missing measurement file", {"--export", out, (dir / "fehlt.csv").string()}, ExitRejected,
         "gibt es nicht"},
        {"file of five lines", {"--export", out, (dir / "kurz.csv").string()}, ExitRejected,
         "erwartet werden 13"},
        {"rejected observation", {"--export", out, (dir / "gleich.csv").string()}, ExitRejected,
         rejected.message},
        {"folder below a file", {"--export", (dir / "datei.txt" / "unter").string()}, ExitRejected,
         "l\u00E4sst sich nicht anlegen"},
        {"folder that is a file", {"--export", (dir / "datei.txt").string()}, ExitRejected,
         "ist eine Datei, kein Ordner"},
        {"folder where none can be made", {"--export", "/proc/mondparallaxe-arbeitsblaetter"},
         ExitRejected, "l\u00E4sst sich nicht anlegen"},
        {"a table that cannot be written", {"--export", (dir / "besetzt").string()}, ExitRejected,
         "Die Datei \u201E" + (dir / "besetzt" / "Mondbahn.csv").string() + "\u201C"},
        {"unknown option", {"--export", out, "--farbe", "rot"}, ExitUsage,
         "Unbekannte Option \u201E--farbe\u201C"},
        {"scale 5", {"--export", out, "--skalierung", "5"}, ExitUsage, "keine der Stufen"},
        {"size with a star", {"--export", out, "--groesse", "1920*1080"}, ExitUsage,
         "keine Gr\u00F6\u00DFe"},
        {"size too small", {"--export", out, "--groesse", "640x480"}, ExitUsage, "zu klein"},
        {"no folder", {"--export"}, ExitUsage, "fehlt ORDNER"},
        {"an export option without the export", {"--dezimalpunkt"}, ExitUsage,
         "nur zusammen mit \u201E--export ORDNER\u201C"},
        {"two measurement files", {"--export", out, "a.csv", "b.csv"}, ExitUsage,
         "Nur eine Messdatei"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ProgramRun run = RunChild(c.args, dir);
        EXPECT_EQ(run.exitCode, c.code) << run.err;
        EXPECT_NE(run.err.find(c.says), std::string::npos) << run.err;
        EXPECT_EQ(run.out, "");
        if (c.code == ExitUsage) {
            EXPECT_NE(run.err.find("       Mondparallaxe --export ORDNER"), std::string::npos);
        }
        EXPECT_FALSE(fs::exists(out)) << "nothing written before the failure";
    }
    // A set is written whole or not at all: the blocked table keeps the
    // pictures out too, and no temporary file stays.
    EXPECT_EQ(Entries(dir / "besetzt"), (std::set<std::string>{"Mondbahn.csv"}));
}

// A class folder others can write to: links under the export's names are
// replaced as links, and the files they point to stay as they were.
TEST(ExportProgramTest, LinksInTheFolderAreReplacedNotWrittenThrough) {
    ScratchFolder scratch;
    const fs::path dir = scratch.Path();
    fs::create_directories(dir / "Blatt");
    fs::create_directories(dir / "lehrer");
    { std::ofstream(dir / "lehrer" / "noten.csv") << "Noten der 9b\n"; }
    fs::create_symlink("../lehrer/noten.csv", dir / "Blatt" / MoonTrackFileName);
    fs::create_symlink("../anderswo/x.png", dir / "Blatt" / MoonChartFileName);

    const ProgramRun run = RunChild({"--export", "Blatt"}, dir);
    EXPECT_EQ(run.exitCode, ExitSuccess) << run.err;
    EXPECT_EQ(ReadAll(dir / "lehrer" / "noten.csv"), "Noten der 9b\n");
    EXPECT_FALSE(fs::exists(dir / "anderswo"));
    for (const char* name : {MoonChartFileName, MoonTrackFileName}) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(dir / "Blatt" / name)));
    }
    EXPECT_FALSE(QImage(QString::fromStdString((dir / "Blatt" / MoonChartFileName).string())).isNull());
    EXPECT_EQ(Entries(dir / "Blatt"), AllFiles) << "no temporary file stays";
}

TEST(ExportProgramTest, WithoutARuntimeFolderNoQtWarningAndNothingLeftBehind) {
    // Under root or from a service XDG_RUNTIME_DIR is often unset; Qt then
    // warns in English on stderr. The export brings its own folder and takes
    // it away again; a folder the environment names stays as it is.
    ScratchFolder scratch;
    const fs::path tmp = scratch.Path() / "tmp";
    const fs::path given = scratch.Path() / "run";
    fs::create_directories(tmp);
    fs::create_directories(given);
    fs::permissions(given, fs::perms::owner_all, fs::perm_options::replace);
    struct Case { const char* name; const char* runtimeDir; };
    const std::string givenText = given.string();
    const Case cases[] = {
        {"unset", nullptr},
        {"empty", ""},
        {"named by the environment", givenText.c_str()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path out = scratch.Path() / (std::string("aus-") + c.name);
        const ProgramRun run = RunChild({"--export", out.string(), SampleFile}, scratch.Path(),
                                        {{"XDG_RUNTIME_DIR", c.runtimeDir},
                                         {"TMPDIR", tmp.c_str()}});
        EXPECT_EQ(run.exitCode, ExitSuccess) << run.err;
        EXPECT_EQ(run.err, "") << "nothing on stderr after a successful export";
        EXPECT_EQ(Entries(out), AllFiles);
        EXPECT_EQ(Entries(tmp), std::set<std::string>{}) << "the program's runtime folder stays";
        EXPECT_TRUE(fs::is_directory(given));
    }
}

// ---------------------------------------------------------------------------
// Scaled pictures

TEST(ExportScaleTest, ScaleTwoIsTheLayoutOfScaleOneAtTwiceThePixels) {
    constexpr int32_t W = 1024, H = 768;
    const Study& study = apptest::DefaultStudy();
    ScratchFolder scratch;
    QImage moon[3], effect[3];  // by scale 1 and 2
    for (int scale : {1, 2}) {
        ExportOptions o;
        o.Width = W;
        o.Height = H;
        o.Scale = scale;
        const fs::path dir = scratch.Path() / std::to_string(scale);
        const auto written = ExportWorksheets(apptest::DefaultSession(o.Look), dir.string(), o);
        ASSERT_TRUE(written.ok) << written.message;
        moon[scale] = QImage(QString::fromStdString((dir / MoonChartFileName).string()));
        effect[scale] = QImage(QString::fromStdString((dir / EffectChartFileName).string()));
        ASSERT_EQ(moon[scale].size(), QSize(W * scale, H * scale));
        ASSERT_EQ(effect[scale].size(), QSize(W * scale, H * scale));
    }
    // The export draws on a surface of its own now; that the program sees the
    // surface of scale 1 at any scale is the surface's own test (test_surface_scale).

    // The layout at scale 1: the charts' mappings and the cell of their frame.
    const ChartFrame frame{W, H, ListFontCell(TestSurface.Fonts, ListFontPoints)};
    const ChartMapping moonMap = MoonChartMapping(study, frame);
    const int32_t Y = H - 1, h = frame.cell.height, w = frame.cell.width, half = h / 2;
    const ChartBounds b = MoonChartBounds(study.Track);
    const int32_t axisY = moonMap.Y(b.DecLow);
    const int32_t tickX = moonMap.X(b.RaLow + 5.5L * (b.RaHigh - b.RaLow) * 0.1L);
    const int32_t tick = 10;
    const TPolar& m3 = study.Parallax.Measured3;
    const int32_t m3x = moonMap.X(m3.Lon / RadPerDeg / 15), m3y = moonMap.Y(m3.Lat / RadPerDeg);
    const int32_t raLowX = moonMap.X(b.RaLow);
    const uint32_t black = apptest::RgbOf(Black);

    SCOPED_TRACE("Moon-motion chart");
    // Legend samples: 5x5 surface pixels are 10x10 picture pixels.
    EXPECT_EQ(CountColour(moon[1], Blue, QRect(48, Y - 2 * h - half - 2, 5, 5)), 25);
    EXPECT_EQ(CountColour(moon[2], Blue, QRect(2 * 48, 2 * (Y - 2 * h - half - 2), 10, 10)), 100);
    EXPECT_EQ(CountColour(moon[2], Red, QRect(2 * 68, 2 * (Y - 2 * h - half - 2), 10, 10)), 100);
    // The hour axis: three rows around axisY at scale 1, six from 2 (axisY - 1) at scale 2.
    EXPECT_EQ(VerticalRun(moon[1], tickX, axisY, black), std::make_pair(axisY - 1, 3));
    EXPECT_EQ(VerticalRun(moon[2], 2 * tickX, 2 * axisY, black), std::make_pair(2 * (axisY - 1), 6));
    EXPECT_EQ(VerticalRun(moon[2], 2 * tickX + 1, 2 * axisY + 1, black),
              std::make_pair(2 * (axisY - 1), 6));
    // The third measured disc: its centre block is light red at both scales.
    EXPECT_EQ(CountColour(moon[1], LightRed, QRect(m3x - 1, m3y - 1, 3, 3)), 9);
    EXPECT_EQ(CountColour(moon[2], LightRed, QRect(2 * m3x - 2, 2 * m3y - 2, 6, 6)), 36);
    // Texts anchored left-bottom (title), left-bottom low on the surface
    // (legend) and right-top (hour axis title): the ink of each at scale 2
    // covers twice the box of scale 1, within a pixel or two of smoothing.
    const QRect areas[] = {
        QRect(0, h, W, h),                                      // title row
        QRect(120, Y - 4 * h, 20 * w, h),                       // " geozentrisch"
        QRect(raLowX - 12 * w, axisY + 2 * tick + 2 * h, 12 * w, h),  // "alpha in h"
    };
    for (const QRect& area : areas) {
        SCOPED_TRACE(area.y());
        const QRect one = DarkBox(moon[1], area);
        const QRect two = DarkBox(moon[2], Doubled(area));
        ASSERT_FALSE(one.isEmpty());
        const QRect expected = Doubled(one);
        EXPECT_NEAR(two.left(), expected.left(), 2);
        EXPECT_NEAR(two.top(), expected.top(), 2);
        EXPECT_NEAR(two.right(), expected.right(), 3);
        EXPECT_NEAR(two.bottom(), expected.bottom(), 3);
    }

    SCOPED_TRACE("parallax-effect chart");
    const ChartMapping effectMap = EffectChartMapping(frame);
    // One-pixel axes through the origin become two pixels wide.
    const int32_t x0 = effectMap.X(0), y0 = effectMap.Y(0), xLeft = effectMap.X(-1.45L),
                  yLow = effectMap.Y(-0.45L);
    EXPECT_EQ(VerticalRun(effect[1], xLeft, y0, black), std::make_pair(y0, 1));
    EXPECT_EQ(VerticalRun(effect[2], 2 * xLeft, 2 * y0, black), std::make_pair(2 * y0, 2));
    EXPECT_TRUE((effect[2].pixel(2 * x0, 2 * yLow) & 0xFFFFFF) == black);
    EXPECT_TRUE((effect[2].pixel(2 * x0 + 1, 2 * yLow) & 0xFFFFFF) == black);
    EXPECT_FALSE((effect[2].pixel(2 * x0 + 2, 2 * yLow) & 0xFFFFFF) == black);
    // The legend of the measured values, left-bottom at 8h.
    const QRect legend(0, 7 * h, W, h);
    const QRect one = DarkBox(effect[1], legend);
    EXPECT_EQ(one, QRect()) << "light magenta is not dark";
    const auto tinted = [&](const QImage& image, QRect area) {
        int n = 0;
        area = area.intersected(image.rect());
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                if ((image.pixel(x, y) & 0xFFFFFF) != 0xFFFFFF) ++n;
        return n;
    };
    // Four times the ink, within the smoothing of the larger glyphs.
    const int inkOne = tinted(effect[1], legend), inkTwo = tinted(effect[2], Doubled(legend));
    EXPECT_GT(inkOne, 500);
    EXPECT_GT(inkTwo, 3 * inkOne);
    EXPECT_LT(inkTwo, 5 * inkOne);
}

// --messfehler reaches the study: the distance row of the effect table names
// the error, or, at an error that leaves the distance open, the reason.
TEST(ExportProgramTest, MeasurementErrorReachesTheDistanceRow) {
    struct Case { const char* name; const char* option; const char* row; };
    const Case cases[] = {
        // The error, then the note (the shipped positions belong to J2000).
        {"default 0.1°", nullptr, ";0,100000;Die Messwerte passen zum"},
        {"0.05°", "--messfehler=0.05", ";0,050000;Die Messwerte passen zum"},
        // At 1.1° the geometry fixes the parallax to ±215 % only (DistanceTest).
        {"1.1°", "--messfehler=1,1", ";;;;;1,100000;Bei 1.1° Messfehler bestimmen diese Messwerte "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchFolder scratch;
        std::vector<std::string> args = {"--export", "aus"};
        if (c.option != nullptr) args.push_back(c.option);
        const ProgramRun run = RunChild(args, scratch.Path());
        ASSERT_EQ(run.exitCode, ExitSuccess) << run.err;
        const std::string effects = ReadAll(scratch.Path() / "aus" / EffectTableFileName);
        const std::size_t row = effects.find("Mondentfernung aus den Messwerten;");
        ASSERT_NE(row, std::string::npos);
        const std::string line = effects.substr(row, effects.find("\r\n", row) + 2 - row);
        EXPECT_NE(line.find(c.row), std::string::npos) << line;
    }
}
