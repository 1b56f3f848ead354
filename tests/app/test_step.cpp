// SPDX-License-Identifier: GPL-3.0-or-later
// The step routine's state machine: keys put into TestLoop.KeyBuffer, one tick at a
// time, with the dialogue replaced by a stand-in that fills in the default
// observation (or fails the way the real one can).

#include <sys/stat.h>

#include <QColor>
#include <QImage>
#include <filesystem>
#include <cstring>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>

#include <gtest/gtest.h>

#include "app/Driver.h"
#include "study/Observation.h"
#include "framework/FensterGraf.h"
#include "framework/Surface.h"
#include "charts/ChartColours.h"
#include "tests/app/AppTestSupport.h"
#include "tests/framework/TestLoop.h"

namespace fs = std::filesystem;
using apptest::CountColour;
using apptest::CountTinted;

namespace {

enum class Dialogue {
    Completes,       // the user answered, the observation was computed
    DoesNotStart,    // the base window was not active: returns at once
    Throws,          // an error escapes
    TickInsideIt,    // a timer tick arrives while a prompt waits, then completes
};

Dialogue StandIn = Dialogue::Completes;
int DialogueRuns = 0;
bool NestedTickChangedSomething = false;

const QColor Marker(1, 2, 3);

bool SurfaceUntouched() { return (SurfaceImage(TestSurface).pixel(1, 1) & 0xFFFFFF) == (Marker.rgb() & 0xFFFFFF); }

void StandInDialogue() {
    ++DialogueRuns;
    switch (StandIn) {
    case Dialogue::DoesNotStart:
        return;
    case Dialogue::Throws:
        throw std::runtime_error("Lesefehler");
    case Dialogue::TickInsideIt: {
        const std::string keys = TestLoop.KeyBuffer;
        const int runs = DialogueRuns;
        SurfaceImage(TestSurface).setPixel(1, 1, Marker.rgb());  // every chart paints over it
        apptest::Desk().StepRoutine(apptest::Shell());
        NestedTickChangedSomething =
            TestLoop.KeyBuffer != keys || DialogueRuns != runs || !SurfaceUntouched();
        break;
    }
    case Dialogue::Completes:
        break;
    }
    // What the real main routine leaves after an accepted observation.
    apptest::LoadDefaultObservation();
    apptest::Desk().WaitForKey = false;
    apptest::Desk().session.ShowChart(SessionChart::Moon);
    TestLoop.MainRoutineDone = true;
    apptest::Desk().Aborting = false;
    apptest::Desk().Paused = false;
}

enum class Drawn { Nothing, MoonChart, EffectChart };

std::ostream& operator<<(std::ostream& os, Drawn d) {
    return os << (d == Drawn::Nothing ? "nothing" : d == Drawn::MoonChart ? "Moon chart" : "effect chart");
}

constexpr char Esc = 27;

class StepTest : public ::testing::Test {
protected:
    void SetUp() override {
        apptest::FreshSurface(640, 480);
        TestLoop.KeyBuffer.clear();
        TestLoop.MainRoutineDone = false;
        apptest::Desk().Aborting = false;
        apptest::Desk().Paused = false;
        apptest::Desk().WaitForKey = false;
        apptest::Desk().session.ShowChart(SessionChart::Moon);
        TestLoop.MainRoutine = StandInDialogue;
        TestLoop.StepRoutine = EmptyRoutine;  // ticks come from the test alone
        StandIn = Dialogue::Completes;
        DialogueRuns = 0;
        NestedTickChangedSomething = false;
    }
    void TearDown() override {
        TestLoop.MainRoutine = EmptyRoutine;
        TestLoop.KeyBuffer.clear();
    }

    /// One timer tick; tells which chart it drew, if any.
    static Drawn Tick() {
        SurfaceImage(TestSurface).setPixel(1, 1, Marker.rgb());  // every chart paints over it
        apptest::Desk().StepRoutine(apptest::Shell());
        if (SurfaceUntouched()) return Drawn::Nothing;
        // Each chart leaves the flag pointing at the other one.
        return apptest::Desk().session.ShownChart() == SessionChart::Effect ? Drawn::MoonChart : Drawn::EffectChart;
    }
    static Drawn Press(const std::string& keys) {
        TestLoop.KeyBuffer += keys;
        return Tick();
    }
    static bool Exists(const char* name) { return fs::exists(name); }
};

TEST_F(StepTest, FirstTickRunsTheDialogueAndDrawsTheMoonChartWithoutAKey) {
    EXPECT_EQ(Tick(), Drawn::MoonChart);
    EXPECT_EQ(DialogueRuns, 1);
    EXPECT_TRUE(apptest::Desk().WaitForKey);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(Tick(), Drawn::Nothing);
    EXPECT_EQ(DialogueRuns, 1) << "the dialogue runs once, not on every tick";
}

TEST_F(StepTest, EveryOtherKeyDrawsTheOtherChart) {
    apptest::ScratchDir dir;
    ASSERT_EQ(Tick(), Drawn::MoonChart);
    // Upper-case letters are no commands; neither are Enter (23) and the Left arrow (13).
    struct Case { const char* name; char key; Drawn expected; };
    const Case cases[] = {
        {"blank", ' ', Drawn::EffectChart}, {"E", 'E', Drawn::MoonChart},
        {"P", 'P', Drawn::EffectChart},     {"S", 'S', Drawn::MoonChart},
        {"Enter", 23, Drawn::EffectChart},  {"Left arrow", 13, Drawn::MoonChart},
        {"x", 'x', Drawn::EffectChart},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Press(std::string(1, c.key)), c.expected);
        EXPECT_TRUE(TestLoop.KeyBuffer.empty());
        EXPECT_FALSE(apptest::Desk().Paused);
        EXPECT_TRUE(apptest::Desk().WaitForKey);
        EXPECT_EQ(Tick(), Drawn::Nothing);
    }
    EXPECT_TRUE(fs::is_empty(dir.Path())) << "no screenshot without s";
    EXPECT_EQ(apptest::Desk().ShotCounter, 0);
    EXPECT_EQ(DialogueRuns, 1);
}

TEST_F(StepTest, PauseThenEscOnlyEndsThePause) {
    ASSERT_EQ(Tick(), Drawn::MoonChart);
    EXPECT_EQ(Press("p"), Drawn::EffectChart) << "the p itself draws the other chart";
    EXPECT_TRUE(apptest::Desk().Paused);
    EXPECT_EQ(Tick(), Drawn::Nothing);
    EXPECT_EQ(Press(std::string(1, Esc)), Drawn::Nothing);
    EXPECT_FALSE(apptest::Desk().Paused);
    EXPECT_FALSE(apptest::Desk().Aborting);
    EXPECT_TRUE(TestLoop.KeyBuffer.empty());
    EXPECT_EQ(DialogueRuns, 1) << "the Esc was swallowed by the pause";
    EXPECT_EQ(Press(" "), Drawn::MoonChart);
}

TEST_F(StepTest, AKeyAlreadyWaitingBehindThePauseEndingKeyActsAtOnce) {
    ASSERT_EQ(Tick(), Drawn::MoonChart);
    ASSERT_EQ(Press("p"), Drawn::EffectChart);
    EXPECT_EQ(Press("x "), Drawn::MoonChart);
    EXPECT_FALSE(apptest::Desk().Paused);
    EXPECT_TRUE(TestLoop.KeyBuffer.empty());
}

TEST_F(StepTest, ESwitchesTheWaitingForAKey) {
    ASSERT_EQ(Tick(), Drawn::MoonChart);
    // With the Moon chart shown: the effect chart, then the Moon chart at the
    // very next tick without a key, which turns the waiting on again.
    EXPECT_EQ(Press("e"), Drawn::EffectChart);
    EXPECT_FALSE(apptest::Desk().WaitForKey);
    EXPECT_EQ(Tick(), Drawn::MoonChart);
    EXPECT_TRUE(apptest::Desk().WaitForKey);
    EXPECT_EQ(Tick(), Drawn::Nothing);
    // With the effect chart shown it acts like any other key.
    ASSERT_EQ(Press(" "), Drawn::EffectChart);
    EXPECT_EQ(Press("e"), Drawn::MoonChart);
    EXPECT_TRUE(apptest::Desk().WaitForKey);
    EXPECT_EQ(Tick(), Drawn::Nothing);
}

TEST_F(StepTest, SSavesTheChartOnTheSurfaceUnderTheNextNumber) {
    apptest::ScratchDir dir;
    ASSERT_EQ(Tick(), Drawn::MoonChart);
    TestLoop.KeyBuffer += "sss";
    EXPECT_EQ(Tick(), Drawn::EffectChart);
    EXPECT_EQ(Tick(), Drawn::MoonChart);
    EXPECT_EQ(Tick(), Drawn::EffectChart);
    EXPECT_EQ(apptest::Desk().ShotCounter, 3);

    struct Shot { const char* name; bool moonChart; };
    for (const Shot s : {Shot{"Mondparallaxe01.bmp", true}, Shot{"Mondparallaxe02.bmp", false},
                         Shot{"Mondparallaxe03.bmp", true}}) {
        SCOPED_TRACE(s.name);
        const QImage shot(s.name);
        ASSERT_FALSE(shot.isNull());
        EXPECT_EQ(shot.width(), 640);
        EXPECT_EQ(shot.height(), 480);
        EXPECT_EQ(CountColour(shot, Blue) > 0, s.moonChart);
        EXPECT_EQ(CountColour(shot, LightGreen) > 0, !s.moonChart);
    }
    EXPECT_FALSE(Exists("Mondparallaxe04.bmp"));
}

TEST_F(StepTest, ShotNumbersGetThreeDigitsFromTheHundredthAndKeepOldFiles) {
    apptest::ScratchDir dir;
    ASSERT_EQ(Tick(), Drawn::MoonChart);
    apptest::Desk().ShotCounter = 98;
    std::ofstream("Mondparallaxe99.bmp") << "a file of the same name from an earlier run";
    EXPECT_EQ(Press("s"), Drawn::EffectChart);
    EXPECT_EQ(apptest::Desk().ShotCounter, 100) << "99 is taken: the next is the one after it";
    EXPECT_EQ(Press("s"), Drawn::MoonChart);
    EXPECT_EQ(apptest::Desk().ShotCounter, 101);
    EXPECT_TRUE(QImage("Mondparallaxe99.bmp").isNull()) << "the earlier file is left as it was";
    const QImage hundredth("Mondparallaxe100.bmp");
    ASSERT_FALSE(hundredth.isNull());
    EXPECT_GT(CountColour(hundredth, Blue), 0);
    const QImage next("Mondparallaxe101.bmp");
    ASSERT_FALSE(next.isNull());
    EXPECT_GT(CountColour(next, LightGreen), 0);
    EXPECT_FALSE(Exists("Mondparallaxe:0.bmp"));
}

TEST_F(StepTest, AfterARestartTheNumberingGoesOnFromTheLastLesson) {
    apptest::ScratchDir dir;
    for (const char* name : {"Mondparallaxe01.bmp", "Mondparallaxe02.bmp"})
        std::ofstream(name) << "from the last lesson";
    // A new program run: counting starts again at 0.
    ASSERT_EQ(apptest::Desk().ShotCounter, 0);
    ASSERT_EQ(Tick(), Drawn::MoonChart);
    EXPECT_EQ(Press("s"), Drawn::EffectChart);
    EXPECT_EQ(apptest::Desk().ShotCounter, 3);
    EXPECT_FALSE(QImage("Mondparallaxe03.bmp").isNull());
    for (const char* name : {"Mondparallaxe01.bmp", "Mondparallaxe02.bmp"}) {
        std::ifstream in(name);
        std::string text;
        std::getline(in, text);
        EXPECT_EQ(text, "from the last lesson") << name;
    }
}

TEST_F(StepTest, EscRunsTheDialogueAgainAndTheNumberingGoesOn) {
    apptest::ScratchDir dir;
    ASSERT_EQ(Tick(), Drawn::MoonChart);
    ASSERT_EQ(Press("s"), Drawn::EffectChart);
    // Esc with the effect chart shown: dialogue, computation and the Moon
    // chart, all in this tick.
    EXPECT_EQ(Press(std::string(1, Esc)), Drawn::MoonChart);
    EXPECT_EQ(DialogueRuns, 2);
    EXPECT_FALSE(apptest::Desk().Aborting);
    EXPECT_TRUE(TestLoop.MainRoutineDone);
    EXPECT_EQ(Press("s"), Drawn::EffectChart);
    EXPECT_TRUE(Exists("Mondparallaxe02.bmp"));
    EXPECT_EQ(apptest::Desk().ShotCounter, 2);
}

TEST_F(StepTest, EscWhoseDialogueDoesNotStartRunsItAtALaterTick) {
    ASSERT_EQ(Tick(), Drawn::MoonChart);
    StandIn = Dialogue::DoesNotStart;
    EXPECT_EQ(Press(std::string(1, Esc)), Drawn::Nothing);
    // Not stuck with Aborting set: the dialogue is due again.
    EXPECT_FALSE(apptest::Desk().Aborting);
    EXPECT_FALSE(TestLoop.MainRoutineDone);
    EXPECT_EQ(DialogueRuns, 2);
    // While it cannot start, ticks try again and keep the keys for later.
    EXPECT_EQ(Press(" "), Drawn::Nothing);
    EXPECT_EQ(DialogueRuns, 3);
    EXPECT_EQ(TestLoop.KeyBuffer, " ");
    StandIn = Dialogue::Completes;
    EXPECT_EQ(Tick(), Drawn::MoonChart);
    EXPECT_EQ(DialogueRuns, 4);
    EXPECT_EQ(Tick(), Drawn::Nothing);
    EXPECT_EQ(Press(" "), Drawn::EffectChart) << "the charts react to keys again";
}

TEST_F(StepTest, TheRealDialogueDoesNotStartWhileTheWindowIsNotActive) {
    TGrundfenster* const window = TestWindow;
    TestWindow = nullptr;  // no base window, so certainly not the active one
    apptest::Desk().DefaultsDone = false;
    TestLoop.MainRoutine = [] { apptest::Desk().MainRoutine(apptest::Shell()); };
    EXPECT_EQ(Tick(), Drawn::Nothing);
    EXPECT_FALSE(TestLoop.MainRoutineDone);
    EXPECT_FALSE(apptest::Desk().DefaultsDone) << "returned before anything else";
    TestWindow = window;
}

TEST_F(StepTest, AnErrorEscapingTheDialogueLeavesTheProgramResponsive) {
    StandIn = Dialogue::Throws;
    EXPECT_EQ(Tick(), Drawn::Nothing);
    EXPECT_FALSE(TestLoop.MainRoutineDone);
    StandIn = Dialogue::Completes;
    EXPECT_EQ(Tick(), Drawn::MoonChart) << "the first dialogue starts again";

    StandIn = Dialogue::Throws;
    EXPECT_EQ(Press(std::string(1, Esc)), Drawn::Nothing);
    EXPECT_FALSE(apptest::Desk().Aborting);
    EXPECT_FALSE(TestLoop.MainRoutineDone);
    StandIn = Dialogue::Completes;
    EXPECT_EQ(Tick(), Drawn::MoonChart);
    EXPECT_EQ(Press(" "), Drawn::EffectChart);
}

TEST_F(StepTest, AScreenshotThatCannotBeWrittenIsShownAndTheChartsGoOn) {
    ASSERT_EQ(Tick(), Drawn::MoonChart);
    apptest::Desk().ShotPrefix = "/kein/solches/Verzeichnis/Mondparallaxe";
    EXPECT_EQ(Press("s"), Drawn::EffectChart);
    EXPECT_EQ(apptest::Desk().ShotCounter, 0) << "a failed save uses up no number";
    const int32_t h = SurfaceFrame(TestSurface, apptest::Desk().TextPoints).cell.height;
    // The effect chart has no red of its own: the message at its foot is.
    EXPECT_GT(CountTinted(Red, QRect(0, SurfaceMaxY(TestSurface) - 3 * h, 640, 3 * h + 1)), 20);
    EXPECT_EQ(Press(" "), Drawn::MoonChart);
    EXPECT_EQ(Press(" "), Drawn::EffectChart);
    EXPECT_EQ(CountTinted(Red, QRect(0, SurfaceMaxY(TestSurface) - 3 * h, 640, 3 * h + 1)), 0)
        << "the message goes with the next drawing";
}

TEST_F(StepTest, ATickArrivingInsideTheFirstDialogueDoesNothing) {
    apptest::ScratchDir dir;
    StandIn = Dialogue::TickInsideIt;
    TestLoop.KeyBuffer = "s";
    EXPECT_EQ(Tick(), Drawn::MoonChart);
    EXPECT_FALSE(NestedTickChangedSomething);
    EXPECT_EQ(DialogueRuns, 1);
}

TEST_F(StepTest, ATickArrivingInsideTheDialogueOfEscDoesNothing) {
    apptest::ScratchDir dir;
    ASSERT_EQ(Tick(), Drawn::MoonChart);
    StandIn = Dialogue::TickInsideIt;
    TestLoop.KeyBuffer = std::string(1, Esc) + "s";
    EXPECT_EQ(Tick(), Drawn::MoonChart);
    EXPECT_FALSE(NestedTickChangedSomething);
    EXPECT_EQ(DialogueRuns, 2);
    EXPECT_EQ(TestLoop.KeyBuffer, "s");
    EXPECT_FALSE(Exists("Mondparallaxe01.bmp"));
    EXPECT_EQ(Tick(), Drawn::EffectChart);
    EXPECT_TRUE(Exists("Mondparallaxe01.bmp"));
}

}  // namespace

namespace {

// A working directory that takes no file, not even from root (/proc), sends
// the screenshot to the first folder that takes it, and the foot names it.
TEST_F(StepTest, AScreenshotTheWorkingDirectoryRefusesGoesToThePicturesFolder) {
    apptest::ScratchDir dir;
    fs::create_directories(dir.Path() / "Bilder");
    ProgramStart start;
    start.shotFolders = {(dir.Path() / "fehlt").string(), (dir.Path() / "Bilder").string()};
    apptest::Desk().SetProgramStart(start);
    const int32_t h = SurfaceFrame(TestSurface, apptest::Desk().TextPoints).cell.height;
    // The effect chart has no red of its own: a notice at its foot is.
    auto footRed = [h] { return CountTinted(Red, QRect(0, SurfaceMaxY(TestSurface) - 3 * h, 640, 3 * h + 1)); };

    ASSERT_EQ(Tick(), Drawn::MoonChart);
    EXPECT_EQ(Press("s"), Drawn::EffectChart);
    EXPECT_TRUE(fs::exists(dir.Path() / "Mondparallaxe01.bmp")) << "the working directory first";
    EXPECT_EQ(footRed(), 0) << "nothing to tell";

    EXPECT_EQ(Press(" "), Drawn::MoonChart);
    fs::current_path("/proc");
    const Drawn drawn = Press("s");
    fs::current_path(dir.Path());  // before ScratchDir goes back and cleans up
    apptest::Desk().SetProgramStart({});
    EXPECT_EQ(drawn, Drawn::EffectChart);
    // Each folder counts its own pictures: the pictures folder has none yet.
    EXPECT_TRUE(fs::exists(dir.Path() / "Bilder" / "Mondparallaxe01.bmp"));
    EXPECT_GT(footRed(), 20);
}

}  // namespace

namespace {

std::string FileText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The numbers of an observation, to the last bit (ten bytes of the 80-bit type).
bool SameNumbers(const Observation& a, const Observation& b) {
    const long double x[] = {a.LatDeg, a.LonDeg, a.StartClock, a.EndClock, a.InterestClock,
                             a.Measured1.Lon, a.Measured1.Lat, a.Measured2.Lon, a.Measured2.Lat,
                             a.Measured3.Lon, a.Measured3.Lat};
    const long double y[] = {b.LatDeg, b.LonDeg, b.StartClock, b.EndClock, b.InterestClock,
                             b.Measured1.Lon, b.Measured1.Lat, b.Measured2.Lon, b.Measured2.Lat,
                             b.Measured3.Lon, b.Measured3.Lat};
    for (std::size_t k = 0; k < std::size(x); ++k)
        if (std::memcmp(&x[k], &y[k], 10) != 0) return false;
    const TCalDate da[] = {a.StartDate, a.EndDate, a.InterestDate};
    const TCalDate db[] = {b.StartDate, b.EndDate, b.InterestDate};
    for (std::size_t k = 0; k < 3; ++k)
        if (da[k].Day != db[k].Day || da[k].Month != db[k].Month || da[k].Year != db[k].Year)
            return false;
    return a.Frame == b.Frame;
}

// "m" keeps what was typed: the observation on the chart as the next
// numbered measurement file, which reads back to the same numbers.
TEST_F(StepTest, MSavesTheObservationAsTheNextNumberedMeasurementFile) {
    apptest::ScratchDir dir;
    std::ofstream("Messwerte01.csv") << "von der letzten Stunde";
    // A link of the next name is no free name, and nothing goes through it.
    fs::create_symlink(dir.Path() / "ziel.csv", "Messwerte02.csv");
    const int32_t h = SurfaceFrame(TestSurface, apptest::Desk().TextPoints).cell.height;
    auto footRed = [h] { return CountTinted(Red, QRect(0, SurfaceMaxY(TestSurface) - 3 * h, 640, 3 * h + 1)); };

    ASSERT_EQ(Tick(), Drawn::MoonChart);
    EXPECT_EQ(Press("m"), Drawn::EffectChart);
    EXPECT_GT(footRed(), 20) << "the foot names the file";
    EXPECT_EQ(Press("m"), Drawn::MoonChart);

    EXPECT_EQ(FileText("Messwerte01.csv"), "von der letzten Stunde");
    EXPECT_FALSE(fs::exists(dir.Path() / "ziel.csv")) << "nothing written through the link";
    const std::string expected = MeasurementFileText(apptest::Desk().session.CurrentStudy()->Obs);
    for (const char* name : {"Messwerte03.csv", "Messwerte04.csv"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(FileText(name), expected);
        const Result<Observation> back = ReadMeasurementFile(name);
        ASSERT_TRUE(back.ok) << back.message;
        EXPECT_TRUE(SameNumbers(back.value, apptest::Desk().session.CurrentStudy()->Obs));
    }
    EXPECT_FALSE(Exists("Messwerte05.csv"));
    // An ordinary file, as any program of the user makes it (umask of the test run).
    const mode_t mask = ::umask(0);
    ::umask(mask);
    EXPECT_EQ(static_cast<mode_t>(fs::status("Messwerte03.csv").permissions()) & 0777, 0666 & ~mask);
    std::size_t files = 0;
    for (const auto& e : fs::directory_iterator(dir.Path())) files += e.path().extension() == ".csv";
    EXPECT_EQ(files, 4u) << "no temporary file left behind";
}

TEST_F(StepTest, MeasurementsTheWorkingDirectoryRefusesGoWhereScreenshotsGo) {
    apptest::ScratchDir dir;
    fs::create_directories(dir.Path() / "Bilder");
    ProgramStart start;
    start.shotFolders = {(dir.Path() / "Bilder").string()};
    apptest::Desk().SetProgramStart(start);
    ASSERT_EQ(Tick(), Drawn::MoonChart);
    fs::current_path("/proc");
    const Drawn drawn = Press("m");
    fs::current_path(dir.Path());
    apptest::Desk().SetProgramStart({});
    EXPECT_EQ(drawn, Drawn::EffectChart);
    const Result<Observation> back = ReadMeasurementFile((dir.Path() / "Bilder" / "Messwerte01.csv").string());
    ASSERT_TRUE(back.ok) << back.message;
    EXPECT_TRUE(SameNumbers(back.value, apptest::Desk().session.CurrentStudy()->Obs));
}

}  // namespace
