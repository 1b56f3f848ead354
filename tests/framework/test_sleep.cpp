// SPDX-License-Identifier: GPL-3.0-or-later
// The sleeping run loop: a step routine that has nothing to do until the next
// key stops the timer; keys, focus changes and activation start it again.
#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QFile>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <string>

#include "framework/FensterGraf.h"
#include "framework/Pictures.h"
#include "framework/Surface.h"
#include "tests/framework/TestLoop.h"

namespace {

int Steps = 0;
std::string Taken;

// A step routine that waits for keys as the application's charts do.
void WaitingStep() {
    ++Steps;
    if (!TestLoop.KeyWaiting()) {
        TestWindow->SleepUntilInput();
        return;
    }
    Taken.push_back(static_cast<char>(TestLoop.TakeKey()));
}

void RunFor(int ms) {
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < ms) QApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);
}

bool RunUntil(const std::function<bool()>& done, int timeoutMs = 3000) {
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < timeoutMs)
        QApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);
    return done();
}

class SleepTest : public ::testing::Test {
protected:
    std::unique_ptr<TGrundfenster> window;
    void SetUp() override {
        TestLoop.StepRoutine = EmptyRoutine;
        TestLoop.KeyBuffer.clear();
        TestSurface.CaptionStatus.clear();
        window = std::make_unique<TGrundfenster>(TestLoop, TestSurface);
        TestWindow = window.get();
        InitGraphics(TestSurface, false, false);
        TestLoop.MainRoutineDone = true;
        Steps = 0;
        Taken.clear();
        TestLoop.StepRoutine = WaitingStep;
    }
    void TearDown() override {
        TestLoop.StepRoutine = EmptyRoutine;
        window.reset();
        TestLoop.MainRoutineDone = false;
        TestLoop.KeyBuffer.clear();
    }
    bool Asleep() const { return TestWindow->TicksAsleep() && !window->Timer->isActive(); }
    void FallAsleep() {
        ASSERT_TRUE(RunUntil([this] { return Asleep(); }));
        Steps = 0;
    }
    void Send(QEvent& e) { QApplication::sendEvent(window.get(), &e); }
    void Key(char c) {
        QKeyEvent e(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(QChar(c)));
        Send(e);
    }
};

TEST_F(SleepTest, AKeyWakesTheTicksAndIsTakenAtTheNextOne) {
    FallAsleep();
    RunFor(300);
    EXPECT_EQ(Steps, 0);
    Key('a');
    Key('b');
    EXPECT_FALSE(TestWindow->TicksAsleep());
    EXPECT_TRUE(window->Timer->isActive());
    ASSERT_TRUE(RunUntil([this] { return Asleep(); }));
    EXPECT_EQ(Taken, "ab") << "one key per tick, oldest first";
    EXPECT_EQ(Steps, 3) << "two keys, then one tick that finds none";
    EXPECT_EQ(window->Timer->interval(), 1) << "the usual pace after the first tick";
}

TEST_F(SleepTest, FocusActivationAndShowingWakeTheTicks) {
    struct Case { const char* name; std::function<void()> send; };
    const Case cases[] = {
        {"focus in", [this] { QFocusEvent e(QEvent::FocusIn); Send(e); }},
        {"focus out", [this] { QFocusEvent e(QEvent::FocusOut); Send(e); }},
        {"window activated", [this] { QEvent e(QEvent::WindowActivate); Send(e); }},
        {"window deactivated", [this] { QEvent e(QEvent::WindowDeactivate); Send(e); }},
        {"WakeTicks", [] { TestWindow->WakeTicks(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FallAsleep();
        c.send();
        EXPECT_TRUE(window->Timer->isActive());
        ASSERT_TRUE(RunUntil([this] { return Asleep(); }));
        EXPECT_EQ(Steps, 1) << "one tick, which finds nothing to do";
    }
    // Mouse movement gives the step routine nothing to do.
    FallAsleep();
    QMouseEvent move(QEvent::MouseMove, QPointF(5, 5), QPointF(5, 5), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    Send(move);
    RunFor(100);
    EXPECT_EQ(Steps, 0);
}

TEST_F(SleepTest, NoSleepBeforeTheMainRoutineIsDone) {
    TestLoop.MainRoutineDone = false;
    RunFor(200);
    EXPECT_FALSE(TestWindow->TicksAsleep());
    EXPECT_TRUE(window->Timer->isActive());
    EXPECT_GT(Steps, 5);  // 200 at 1 ms a tick; a loaded machine delivers fewer
    TestLoop.MainRoutineDone = true;
    FallAsleep();
}

// Inside a prompt's loop the ticks go on whatever the step routine says.
int NestedSteps = 0;
bool InPrompt = false;
void PromptingStep() {
    if (InPrompt) {
        ++NestedSteps;
        TestWindow->SleepUntilInput();
        return;
    }
    InPrompt = true;
    {
        QDialog dialog;
        ModalTicks ticks(TestWindow);
        QTimer::singleShot(150, &dialog, &QDialog::accept);
        dialog.exec();
    }
    InPrompt = false;
    TestLoop.StepRoutine = WaitingStep;
}

TEST_F(SleepTest, APromptsTicksNeverSleep) {
    NestedSteps = 0;
    TestLoop.StepRoutine = PromptingStep;
    ASSERT_TRUE(RunUntil([] {
        const auto* routine = TestLoop.StepRoutine.target<void (*)()>();
        return routine != nullptr && *routine == WaitingStep;
    }, 5000));
    EXPECT_GE(NestedSteps, 10) << "150 ms at 1 ms a tick; a loaded machine delivers fewer";
    EXPECT_FALSE(TestWindow->TicksAsleep());
    EXPECT_TRUE(window->Timer->isActive()) << "the main timer was not stopped from inside";
    FallAsleep();
}

// A status set in the last tick before the sleep, or emptied while asleep.
void PausingStep() {
    TestSurface.CaptionStatus = "Pause";
    TestWindow->SleepUntilInput();
}

TEST_F(SleepTest, TheCaptionFollowsTheStatusAlsoAcrossASleep) {
    window->Names.ProgramName = "Demo";
    TestLoop.StepRoutine = PausingStep;
    ASSERT_TRUE(RunUntil([this] { return Asleep(); }));
    EXPECT_EQ(window->windowTitle(), "Demo: Pause");

    QTemporaryDir dir;
    const std::string help = dir.filePath("Hilfe.txt").toStdString();
    {
        QFile f(QString::fromStdString(help));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("Hilfe\r\n");
    }
    window->HelpShown = ShowHelpPage(TestSurface, help, 10);
    ASSERT_TRUE(window->HelpShown);
    // A mouse release takes the help page away (and with it the status)
    // without waking the ticks.
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(3, 3), QPointF(3, 3), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    Send(release);
    EXPECT_FALSE(window->HelpShown);
    EXPECT_TRUE(TestWindow->TicksAsleep());
    EXPECT_EQ(window->windowTitle(), "Demo");
}

// Counts the paint events a widget receives.
struct PaintCounter : QObject {
    int paints = 0;
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Paint) ++paints;
        return false;
    }
};

// Each prompt takes the focus and the activation away and gives them back:
// that must not repaint the whole screen (the surface did not change).
TEST_F(SleepTest, FocusAndActivationChangesAskForNoRepaint) {
    TestWindow->ShowBaseWindow();
    PaintCounter counter;
    window->installEventFilter(&counter);
    RunFor(100);
    counter.paints = 0;
    QFocusEvent out(QEvent::FocusOut), in(QEvent::FocusIn);
    QEvent deactivate(QEvent::WindowDeactivate), activate(QEvent::WindowActivate);
    for (QEvent* e : {static_cast<QEvent*>(&out), static_cast<QEvent*>(&deactivate),
                      static_cast<QEvent*>(&activate), static_cast<QEvent*>(&in)})
        Send(*e);
    RunFor(100);
    EXPECT_EQ(counter.paints, 0);
    // A drawing still asks for one.
    SurfaceTouched(TestSurface);
    ASSERT_TRUE(RunUntil([&] { return counter.paints > 0; }));
    window->removeEventFilter(&counter);
    window->hide();
}

TEST_F(SleepTest, ANewWindowStartsAwake) {
    FallAsleep();
    window = std::make_unique<TGrundfenster>(TestLoop, TestSurface);
        TestWindow = window.get();
    EXPECT_FALSE(TestWindow->TicksAsleep());
    EXPECT_TRUE(window->Timer->isActive());
}

}  // namespace
