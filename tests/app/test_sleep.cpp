// SPDX-License-Identifier: GPL-3.0-or-later
// The program's ticks in the real base window (offscreen), with the timer
// asleep while a chart or a pause waits for a key: keys reach the step
// routine as before, and nothing runs in between.

#include <QApplication>
#include <QColor>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <filesystem>
#include <functional>
#include <vector>

#include <gtest/gtest.h>

#include "app/Driver.h"
#include "framework/Eingabe.h"
#include "framework/FensterGraf.h"
#include "framework/Surface.h"
#include "charts/ChartColours.h"
#include "tests/app/AppTestSupport.h"
#include "tests/framework/TestLoop.h"

namespace fs = std::filesystem;

namespace {

enum class Drawn { MoonChart, EffectChart };

std::ostream& operator<<(std::ostream& os, Drawn d) {
    return os << (d == Drawn::MoonChart ? "Moon chart" : "effect chart");
}

// What each outermost tick drew, and at which tick since the count was reset.
struct Drawing {
    Drawn chart;
    int tick;
    bool operator==(const Drawing& o) const { return chart == o.chart && tick == o.tick; }
};
std::ostream& operator<<(std::ostream& os, const Drawing& d) {
    return os << d.chart << " at tick " << d.tick;
}

int Ticks = 0;        // outermost ticks since the last reset
int NestedTicks = 0;  // ticks arriving inside a prompt of a tick
int Depth = 0;
std::vector<Drawing> Drawings;
int DialogueRuns = 0;

const QColor Marker(1, 2, 3);

// The driver's step routine as the framework calls it, watched.
void WatchedStep() {
    if (Depth > 0) {
        ++NestedTicks;
        apptest::Desk().StepRoutine(apptest::Shell());
        return;
    }
    ++Depth;
    ++Ticks;
    SurfaceImage(TestSurface).setPixel(1, 1, Marker.rgb());  // every chart paints over it
    apptest::Desk().StepRoutine(apptest::Shell());
    if ((SurfaceImage(TestSurface).pixel(1, 1) & 0xFFFFFF) != (Marker.rgb() & 0xFFFFFF))
        // Each chart leaves the flag pointing at the other one.
        Drawings.push_back({apptest::Desk().session.ShownChart() == SessionChart::Effect ? Drawn::MoonChart : Drawn::EffectChart, Ticks});
    --Depth;
}

// The dialogue, answered at once with the default observation.
void QuickDialogue() {
    ++DialogueRuns;
    // What the real main routine leaves after an accepted observation.
    apptest::LoadDefaultObservation();
    apptest::Desk().WaitForKey = false;
    apptest::Desk().session.ShowChart(SessionChart::Moon);
    TestLoop.MainRoutineDone = true;
    apptest::Desk().Aborting = false;
    apptest::Desk().Paused = false;
}

// The real dialogue counts its runs here.
void RealDialogue() {
    ++DialogueRuns;
    apptest::Desk().MainRoutine(apptest::Shell());
}

/// Clicks OK on every prompt once it is active: the answers offered stand.
class AcceptingUser {
public:
    AcceptingUser() {
        timer_.setInterval(5);
        QObject::connect(&timer_, &QTimer::timeout, [this] { Poll(); });
        timer_.start();
    }
    int prompts = 0;

private:
    void Poll() {
        TEingabeDialog* dlg = TestDialog;
        if (!dlg || !dlg->isVisible()) {
            shown_.invalidate();
            return;
        }
        if (!shown_.isValid()) shown_.start();
        if (!dlg->isActiveWindow() && shown_.elapsed() < 1000) return;
        shown_.invalidate();
        ++prompts;
        dlg->OKBtn->click();
    }
    QElapsedTimer shown_;
    QTimer timer_;
};

void RunFor(int ms) {
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < ms) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);
}

bool RunUntil(const std::function<bool()>& done, int timeoutMs = 5000) {
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < timeoutMs)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);
    return done();
}

/// A character key as the windowing system delivers it to the base window.
void Press(char c) {
    QKeyEvent e(QEvent::KeyPress, c == 27 ? Qt::Key_Escape : Qt::Key_unknown, Qt::NoModifier,
                QString(QChar(c)));
    QApplication::sendEvent(TestWindow, &e);
}

constexpr char Esc = 27;

class SleepingTicksTest : public ::testing::Test {
protected:
    void SetUp() override {
        TestLoop.StepRoutine = EmptyRoutine;
        if (!TestWindow) NewTestWindow();
        TestPromptDialog();
        TestWindow->ShowBaseWindow();
        ASSERT_TRUE(RunUntil([] { return TestWindow->Active(); }, 3000));

        InitGraphics(TestSurface, false, false);
        apptest::Desk() = DesktopDriver{};
        TestLoop.MainRoutineDone = false;
        apptest::Desk().Aborting = false;
        apptest::Desk().Paused = false;
        apptest::Desk().WaitForKey = false;
        apptest::Desk().session.ShowChart(SessionChart::Moon);
        TestLoop.KeyBuffer.clear();
        Ticks = NestedTicks = Depth = DialogueRuns = 0;
        Drawings.clear();
        TestLoop.MainRoutine = QuickDialogue;
        TestLoop.StepRoutine = WatchedStep;
        TestWindow->WakeTicks();  // a sleep left by another test
    }
    void TearDown() override {
        TestLoop.StepRoutine = EmptyRoutine;
        TestLoop.MainRoutine = EmptyRoutine;
        TestLoop.KeyBuffer.clear();
        TestWindow->WakeTicks();
    }

    /// Runs until the ticks sleep after the first chart, then forgets the count.
    static void UntilTheFirstChartWaits() {
        ASSERT_TRUE(RunUntil([] { return TestWindow->TicksAsleep(); }));
        ASSERT_EQ(Drawings.size(), 1u);
        EXPECT_EQ(Drawings[0].chart, Drawn::MoonChart);
        ResetCount();
    }
    static void ResetCount() {
        Ticks = 0;
        Drawings.clear();
    }
    static bool TimerStopped() { return !TestWindow->Timer->isActive(); }
};

TEST_F(SleepingTicksTest, NothingRunsWhileTheChartWaitsForAKey) {
    UntilTheFirstChartWaits();
    EXPECT_TRUE(TimerStopped());
    RunFor(400);
    // At 1 ms a tick a running timer would have called the step routine some
    // hundreds of times here.
    EXPECT_EQ(Ticks, 0);
    EXPECT_TRUE(TimerStopped());
    EXPECT_TRUE(Drawings.empty());
    EXPECT_EQ(DialogueRuns, 1);
}

TEST_F(SleepingTicksTest, AKeyAfterALongIdleIsActedOnAtTheNextTick) {
    UntilTheFirstChartWaits();
    RunFor(1500);
    ASSERT_EQ(Ticks, 0);
    Press(' ');
    EXPECT_FALSE(TimerStopped()) << "the key starts the ticks again";
    ASSERT_TRUE(RunUntil([] { return TestWindow->TicksAsleep(); }));
    EXPECT_EQ(Drawings, (std::vector<Drawing>{{Drawn::EffectChart, 1}}));
    EXPECT_TRUE(TestLoop.KeyBuffer.empty());
    EXPECT_LE(Ticks, 2) << "one tick for the key, one that finds nothing to do";

    // Keys typed in one go: one per tick, in their order, then asleep again.
    ResetCount();
    Press('x');
    Press('y');
    Press('z');
    ASSERT_TRUE(RunUntil([] { return TestWindow->TicksAsleep(); }));
    EXPECT_EQ(Drawings, (std::vector<Drawing>{
                            {Drawn::MoonChart, 1}, {Drawn::EffectChart, 2}, {Drawn::MoonChart, 3}}));
}

TEST_F(SleepingTicksTest, EStartsTheAlternationAgain) {
    UntilTheFirstChartWaits();
    // With the Moon chart shown: the effect chart, then without a key the Moon
    // chart, which turns the waiting on again.
    Press('e');
    ASSERT_TRUE(RunUntil([] { return TestWindow->TicksAsleep(); }));
    EXPECT_EQ(Drawings, (std::vector<Drawing>{{Drawn::EffectChart, 1}, {Drawn::MoonChart, 2}}));
    EXPECT_TRUE(apptest::Desk().WaitForKey);
    ResetCount();
    RunFor(200);
    EXPECT_EQ(Ticks, 0);

    // With the effect chart shown, "e" acts like any other key.
    Press(' ');
    ASSERT_TRUE(RunUntil([] { return TestWindow->TicksAsleep(); }));
    ResetCount();
    Press('e');
    ASSERT_TRUE(RunUntil([] { return TestWindow->TicksAsleep(); }));
    EXPECT_EQ(Drawings, (std::vector<Drawing>{{Drawn::MoonChart, 1}}));
    EXPECT_TRUE(apptest::Desk().WaitForKey);
}

TEST_F(SleepingTicksTest, APauseSleepsAndEndsOnTheNextKey) {
    UntilTheFirstChartWaits();
    Press('p');
    ASSERT_TRUE(RunUntil([] { return TestWindow->TicksAsleep(); }));
    EXPECT_EQ(Drawings, (std::vector<Drawing>{{Drawn::EffectChart, 1}})) << "p draws the other chart";
    EXPECT_TRUE(apptest::Desk().Paused);
    ResetCount();
    RunFor(300);
    EXPECT_EQ(Ticks, 0);
    EXPECT_TRUE(TimerStopped());

    // The Esc only ends the pause: no dialogue, no drawing.
    Press(Esc);
    ASSERT_TRUE(RunUntil([] { return TestWindow->TicksAsleep(); }));
    EXPECT_FALSE(apptest::Desk().Paused);
    EXPECT_TRUE(Drawings.empty());
    EXPECT_EQ(DialogueRuns, 1);
    EXPECT_TRUE(TestLoop.KeyBuffer.empty());
    ResetCount();
    Press(' ');
    ASSERT_TRUE(RunUntil([] { return TestWindow->TicksAsleep(); }));
    EXPECT_EQ(Drawings, (std::vector<Drawing>{{Drawn::MoonChart, 1}}));
}

TEST_F(SleepingTicksTest, EscFromASleepingChartRunsTheDialogue) {
    // The real dialogue, from the shipped file offered by default.
    apptest::ScratchDir dir;
    fs::copy_file(apptest::ShippedFile("MesswerteMondparallaxe.csv"),
                  dir.Path() / "MesswerteMondparallaxe.csv");
    fs::copy_file(apptest::ShippedFile("Mondparallaxe.txt"), dir.Path() / "Mondparallaxe.txt");
    TestLoop.MainRoutine = RealDialogue;
    AcceptingUser user;
    ASSERT_TRUE(RunUntil([] { return TestLoop.MainRoutineDone && TestWindow->TicksAsleep(); }, 20000));
    EXPECT_EQ(user.prompts, 2) << "question and file name";
    ResetCount();
    RunFor(300);
    EXPECT_EQ(Ticks, 0);

    const int nestedBefore = NestedTicks;
    Press(Esc);
    ASSERT_TRUE(RunUntil([] { return !Drawings.empty() && TestWindow->TicksAsleep(); }, 20000));
    EXPECT_EQ(user.prompts, 4) << "the dialogue ran again";
    EXPECT_GT(NestedTicks, nestedBefore) << "ticks go on inside the prompts";
    EXPECT_EQ(Drawings.front(), (Drawing{Drawn::MoonChart, 1}))
        << "dialogue, computation and the Moon chart in the tick of the Esc";
    EXPECT_TRUE(TestLoop.MainRoutineDone);
    EXPECT_FALSE(apptest::Desk().Aborting);
    EXPECT_GT(apptest::CountColour(Blue), 500);

    // Asleep again, and the charts answer keys.
    ResetCount();
    RunFor(300);
    EXPECT_EQ(Ticks, 0);
    Press(' ');
    ASSERT_TRUE(RunUntil([] { return TestWindow->TicksAsleep(); }));
    EXPECT_EQ(Drawings, (std::vector<Drawing>{{Drawn::EffectChart, 1}}));
}

}  // namespace
