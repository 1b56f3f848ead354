// SPDX-License-Identifier: GPL-3.0-or-later
// The base window: key codes, mouse state, caption, help page, nested ticks,
// ending the program.
#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QProcess>
#include <QScreen>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <gtest/gtest.h>
#include <memory>

#include "charts/DrawingList.h"
#include "framework/FensterGraf.h"
#include "framework/ListRenderer.h"
#include "framework/Pictures.h"
#include "framework/Surface.h"
#include "tests/framework/ListOnSurface.h"
#include "tests/framework/TestLoop.h"

namespace {

using surfacetest::Draw;

// Packs a surface pixel as red in the low byte, green in the next and blue in the third, so
// Red{160, 28, 28} reads as 0x1C1CA0 and white as 0xFFFFFF.
uint32_t PixelAt(int x, int y) {
    const QRgb p = SurfaceImage(TestSurface).pixel(x, y);
    return uint32_t(qRed(p)) | (uint32_t(qGreen(p)) << 8) | (uint32_t(qBlue(p)) << 16);
}

// Counts every surface pixel that is not pure white; the tests use it to tell a blank surface from
// one that has been drawn on.
int CountNotWhite() {
    int n = 0;
    const QImage& img = SurfaceImage(TestSurface);
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (PixelAt(x, y) != 0xFFFFFF) ++n;
    return n;
}

constexpr Rgb Red{160, 28, 28}, Blue{0, 0, 160};

// QApplication::sendEvent delivers the press straight to TestWindow and returns after it is
// handled, so KeyBuffer can be checked on the very next line without running an event loop.
void Key(int key, Qt::KeyboardModifiers mods = Qt::NoModifier, const QString& text = {}) {
    QKeyEvent e(QEvent::KeyPress, key, mods, text);
    QApplication::sendEvent(TestWindow, &e);
}

// Sends the event synchronously as well; the local and window positions are the same point, so
// MouseX and MouseY can be compared with pos directly.
void Mouse(QEvent::Type type, QPoint pos, Qt::MouseButton button, Qt::MouseButtons held) {
    QMouseEvent e(type, QPointF(pos), QPointF(pos), button, held, Qt::NoModifier);
    QApplication::sendEvent(TestWindow, &e);
}

// One base window per test, with the framework's routines reset.
class WindowTest : public ::testing::Test {
protected:
    std::unique_ptr<TGrundfenster> window;
    // TestLoop and TestSurface are shared by every test, so the routines, the key buffer and the
    // caption status are reset before a window is built on them.
    void SetUp() override {
        TestLoop.StepRoutine = EmptyRoutine;
        TestLoop.MainRoutine = EmptyRoutine;
        TestLoop.KeyBuffer.clear();
        TestSurface.CaptionStatus.clear();
        window = std::make_unique<TGrundfenster>(TestLoop, TestSurface);
        // Key and Mouse send to TestWindow, so it must point at this test's window before any
        // event is sent.
        TestWindow = window.get();
        InitGraphics(TestSurface, false, false);
    }
    // The window goes first; StepRoutine is reset after it because a test may have left a routine
    // that reaches into that test's own locals.
    void TearDown() override {
        window.reset();
        TestLoop.StepRoutine = EmptyRoutine;
        TestLoop.KeyBuffer.clear();
    }
};

// Builds the expected buffer contents byte by byte; codes above 127, such as 228 for ä, still
// compare equal because std::string compares the stored bytes.
std::string Codes(std::initializer_list<int> codes) {
    std::string s;
    for (int c : codes) s.push_back(static_cast<char>(c));
    return s;
}

// The table pins the mapping: F1 to F12 give 1 to 12 and Shift adds 27 (28 to 39), while Ctrl or
// Alt on a function key gives nothing; navigation keys give 13 to 22 whatever modifiers are held;
// Return and keypad Enter both give 23; a typed character gives its one-byte code (ä 228, ° 176);
// bare modifiers and € give nothing.
TEST_F(WindowTest, KeyCodes) {
    struct Case {
        const char* name;
        int key;
        Qt::KeyboardModifiers mods;
        QString text;
        std::string codes;
    };
    const auto Shift = Qt::ShiftModifier, Ctrl = Qt::ControlModifier, Alt = Qt::AltModifier;
    const Qt::KeyboardModifiers None = Qt::NoModifier;
    const Case cases[] = {
        {"F1", Qt::Key_F1, None, "", Codes({1})},
        {"F12", Qt::Key_F12, None, "", Codes({12})},
        {"Shift+F1", Qt::Key_F1, Shift, "", Codes({28})},
        {"Shift+F12", Qt::Key_F12, Shift, "", Codes({39})},
        {"Ctrl+F1", Qt::Key_F1, Ctrl, "", ""},
        {"Alt+F1", Qt::Key_F1, Alt, "", ""},
        {"Ctrl+Shift+F1", Qt::Key_F1, Ctrl | Shift, "", ""},
        {"Left", Qt::Key_Left, None, "", Codes({13})},
        {"Ctrl+Alt+Left", Qt::Key_Left, Ctrl | Alt, "", Codes({13})},
        {"Shift+Right", Qt::Key_Right, Shift, "", Codes({14})},
        {"keypad Up", Qt::Key_Up, Qt::KeypadModifier, "", Codes({15})},
        {"Alt+Down", Qt::Key_Down, Alt, "", Codes({16})},
        {"Home", Qt::Key_Home, Ctrl, "", Codes({17})},
        {"End", Qt::Key_End, Shift, "", Codes({18})},
        {"Page Up", Qt::Key_PageUp, None, "", Codes({19})},
        {"Page Down", Qt::Key_PageDown, Ctrl | Shift, "", Codes({20})},
        {"Insert", Qt::Key_Insert, None, "", Codes({21})},
        {"Delete carrying DEL", Qt::Key_Delete, None, QString(QChar(0x7F)), Codes({22})},
        {"Return", Qt::Key_Return, None, "\r", Codes({23})},
        {"keypad Enter", Qt::Key_Enter, Qt::KeypadModifier, "\r", Codes({23})},
        {"Esc", Qt::Key_Escape, None, "\x1b", Codes({27})},
        {"p", Qt::Key_P, None, "p", Codes({112})},
        {"Shift+P", Qt::Key_P, Shift, "P", Codes({80})},
        {"ä", Qt::Key_Adiaeresis, None, QString::fromUtf8("ä"), Codes({228})},
        {"° (Shift+^ on a German keyboard)", Qt::Key_degree, Shift, QString::fromUtf8("°"), Codes({176})},
        {"€ has no one-byte code", Qt::Key_unknown, Alt, QString::fromUtf8("€"), ""},
        {"Shift alone", Qt::Key_Shift, Shift, "", ""},
        {"Ctrl alone", Qt::Key_Control, Ctrl, "", ""},
        {"Alt alone", Qt::Key_Alt, Alt, "", ""},
        {"Ctrl+Shift+C", Qt::Key_C, Ctrl | Shift, "\x03", Codes({3})},
        {"Ctrl+A", Qt::Key_A, Ctrl, "\x01", Codes({1})},
        {"Tab", Qt::Key_Tab, None, "\t", Codes({9})},
        {"Backspace", Qt::Key_Backspace, None, "\b", Codes({8})},
    };
    // Clearing before each case means each comparison sees only the codes of that one key.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestLoop.KeyBuffer.clear();
        Key(c.key, c.mods, c.text);
        EXPECT_EQ(TestLoop.KeyBuffer, c.codes);
    }
}

// Presses 1 to 255 type 'a' and 256 to 300 type 'b', so finding no 'b' proves that keys reaching a
// full buffer are dropped rather than pushing old ones out.
TEST_F(WindowTest, KeyBufferHoldsAtMost255Codes) {
    EXPECT_EQ(TestLoop.TakeKey(), 0) << "empty buffer";
    EXPECT_FALSE(TestLoop.KeyWaiting());
    for (int i = 0; i < 300; ++i) Key(Qt::Key_A, Qt::NoModifier, i < 255 ? "a" : "b");
    EXPECT_EQ(TestLoop.KeyBuffer.size(), 255u);
    EXPECT_EQ(TestLoop.KeyBuffer.find('b'), std::string::npos) << "the later keys were dropped";
    // Taking one key frees exactly one place: F2 (code 2) fills it and F3 is dropped again.
    EXPECT_EQ(TestLoop.TakeKey(), 'a');
    Key(Qt::Key_F2);
    EXPECT_EQ(TestLoop.KeyBuffer.size(), 255u);
    EXPECT_EQ(static_cast<uint8_t>(TestLoop.KeyBuffer.back()), 2) << "one free place takes one key";
    Key(Qt::Key_F3);
    EXPECT_EQ(static_cast<uint8_t>(TestLoop.KeyBuffer.back()), 2);
}

// Keys come out in the order they were pressed: 'e' (101), Left (13), then the NUL typed by
// Ctrl+Space.
TEST_F(WindowTest, KeysComeOutOldestFirstAndCodeZeroIsStored) {
    Key(Qt::Key_E, Qt::NoModifier, "e");
    Key(Qt::Key_Left);
    Key(Qt::Key_Space, Qt::ControlModifier, QString(QChar(0)));  // Ctrl+Space types NUL
    ASSERT_EQ(TestLoop.KeyBuffer.size(), 3u);
    EXPECT_TRUE(TestLoop.KeyWaiting());
    EXPECT_EQ(TestLoop.TakeKey(), 101);
    EXPECT_EQ(TestLoop.TakeKey(), 13);
    EXPECT_TRUE(TestLoop.KeyWaiting());
    // TakeKey returns 0 both for a stored NUL and for an empty buffer, so only KeyWaiting
    // distinguishes the two cases.
    EXPECT_EQ(TestLoop.TakeKey(), 0) << "the typed NUL";
    EXPECT_FALSE(TestLoop.KeyWaiting());
}

TEST_F(WindowTest, CaptionShowsTheStatusBehindTheName) {
    window->Names.ProgramName = "Demo";
    int steps = 0;
    // The lambda captures nothing, so it reaches this test's step count through a static pointer.
    static int* counter;
    counter = &steps;
    TestLoop.StepRoutine = [] { ++*counter; };
    // Each OnTimer call runs the step routine once, which is why steps ends at 3; the caption is
    // the program name, followed by ": " and the status when the status is not empty.
    window->OnTimer();
    EXPECT_EQ(window->windowTitle(), "Demo");
    TestSurface.CaptionStatus = "Pause";
    window->OnTimer();
    EXPECT_EQ(window->windowTitle(), "Demo: Pause");
    // ClearSurface also empties the caption status, so the next tick shows the bare name again.
    ClearSurface(TestSurface);
    window->OnTimer();
    EXPECT_EQ(window->windowTitle(), "Demo");
    EXPECT_EQ(steps, 3);
}

// A window that has only been created already sizes the surface to the primary screen and runs a 1
// ms timer.
TEST_F(WindowTest, CreationTakesTheScreen) {
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    EXPECT_EQ(SurfaceMaxX(TestSurface), screen.width() - 1);
    EXPECT_EQ(SurfaceMaxY(TestSurface), screen.height() - 1);
    EXPECT_TRUE(window->windowFlags() & Qt::FramelessWindowHint);
    EXPECT_EQ(window->cursor().shape(), Qt::CrossCursor);
    EXPECT_TRUE(window->Timer->isActive());
    EXPECT_EQ(window->Timer->interval(), 1);
}

TEST_F(WindowTest, AFreshWindowShowsAWhiteSurface) {
    // Whatever the surface held before, a new window starts on white.
    Draw({BoxItem{0, 0, 200, 100, Red, Blue}});
    ASSERT_GT(CountNotWhite(), 0);
    // The box drawn above must vanish, both on the surface and in the widget's own rendering, as
    // soon as a new window is built on the same surface.
    window.reset();
    window = std::make_unique<TGrundfenster>(TestLoop, TestSurface);
        TestWindow = window.get();
    EXPECT_EQ(CountNotWhite(), 0);
    // The grab is converted to RGB32 so that masking with 0xFFFFFF compares only the colour bits.
    const QImage shown = window->grab(QRect(0, 0, 200, 100)).toImage().convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(shown.size(), QSize(200, 100));
    int notWhite = 0;
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x) notWhite += (shown.pixel(x, y) & 0xFFFFFF) != 0xFFFFFF;
    EXPECT_EQ(notWhite, 0);
}

TEST_F(WindowTest, ShownWindowCoversTheScreenAndIsActive) {
    TestWindow->ShowBaseWindow();
    QElapsedTimer t;
    t.start();
    while (!window->Active() && t.elapsed() < 2000) QApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_TRUE(window->Active());
    EXPECT_EQ(window->geometry(), QGuiApplication::primaryScreen()->geometry());
    window->hide();
}

TEST_F(WindowTest, RepaintShowsTheSurface) {
    // A covered part of the window comes back from the surface.
    Draw({BoxItem{10, 10, 30, 20, Red, Blue}});
    // Grabbing the widget renders its paint handler without showing it, and each pixel must equal
    // the surface pixel at the same place.
    const QImage shown = window->grab(QRect(0, 0, 60, 40)).toImage().convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(shown.size(), QSize(60, 40));
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 60; ++x)
            ASSERT_EQ(shown.pixel(x, y), SurfaceImage(TestSurface).pixel(x, y)) << x << "," << y;
}

// Counts the paint events a widget receives.
struct PaintCounter : QObject {
    int paints = 0;
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Paint) ++paints;
        return false;
    }
};

TEST_F(WindowTest, DrawingAsksForOneMergedRepaint) {
    TestWindow->ShowBaseWindow();
    QApplication::processEvents();
    PaintCounter counter;
    window->installEventFilter(&counter);
    QApplication::processEvents();
    // Paints caused by showing the window are forgotten, so only the paints caused by the drawing
    // below are counted.
    counter.paints = 0;
    // 2000 single pixels over rows 0 to 6, plus a line and a text, must still lead to only one
    // paint, and none before events are processed.
    for (int i = 0; i < 2000; ++i) PaintPixel(TestSurface, i % 300, i / 300, 0x1C1CA0);
    TextItem text;
    text.at = {10, 150};
    text.text = "Text";
    LineItem line;
    line.from = {0, 100};
    line.to = {300, 120};
    line.colour = Blue;
    Draw({line, text});
    EXPECT_EQ(counter.paints, 0) << "nothing is painted while drawing";
    QElapsedTimer t;
    t.start();
    while (counter.paints == 0 && t.elapsed() < 2000) QApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_EQ(counter.paints, 1);
    // The next drawing asks again.
    PaintPixel(TestSurface, 5, 5, 0x00A000);
    t.restart();
    while (counter.paints == 1 && t.elapsed() < 2000) QApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_EQ(counter.paints, 2);
    window->removeEventFilter(&counter);
    window->hide();
}

TEST_F(WindowTest, MouseButtonsAndPosition) {
    struct Case {
        const char* name;
        QEvent::Type type;
        Qt::MouseButton button;
        Qt::MouseButtons held;
        int32_t buttons;
    };
    const Case cases[] = {
        {"move, nothing held", QEvent::MouseMove, Qt::NoButton, Qt::NoButton, 0},
        {"move, left held", QEvent::MouseMove, Qt::NoButton, Qt::LeftButton, 1},
        {"move, right held", QEvent::MouseMove, Qt::NoButton, Qt::RightButton, 2},
        {"move, both held", QEvent::MouseMove, Qt::NoButton, Qt::LeftButton | Qt::RightButton, 3},
        {"move, middle ignored", QEvent::MouseMove, Qt::NoButton, Qt::MiddleButton | Qt::LeftButton, 1},
        {"release of left, right still held", QEvent::MouseButtonRelease, Qt::LeftButton, Qt::RightButton, 2},
        {"release, nothing held", QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, 0},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Setting -1 before each case, and moving the position by n, means a value left over from
        // the previous case cannot pass.
        window->MouseButtons = -1;
        // In the reported button value, left is 1 and right is 2; the middle button is ignored,
        // and a release reports the buttons still held after it.
        const QPoint pos(10 + n, 20 + 2 * n);
        Mouse(c.type, pos, c.button, c.held);
        EXPECT_EQ(window->MouseX, pos.x());
        EXPECT_EQ(window->MouseY, pos.y());
        EXPECT_EQ(window->MouseButtons, c.buttons);
        ++n;
    }
    // A press alone is not reported.
    window->MouseX = -7;
    Mouse(QEvent::MouseButtonPress, QPoint(5, 5), Qt::LeftButton, Qt::LeftButton);
    EXPECT_EQ(window->MouseX, -7);
}

class HelpPageTest : public WindowTest {
protected:
    QTemporaryDir dir;
    std::string helpFile;
    // The help file holds two CR LF lines, and the second is longer; ShowsTheLinesFromOneLineDown
    // relies on that.
    void SetUp() override {
        WindowTest::SetUp();
        helpFile = dir.filePath("Hilfe.txt").toStdString();
        QFile f(QString::fromStdString(helpFile));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("Hilfe\r\nTasten: p Pause, Esc neu\r\n");
    }
    void ShowHelp() {
        // The 10 is the font size the page is drawn in; more than 50 dark pixels shows that text
        // was actually drawn.
        window->HelpShown = ShowHelpPage(TestSurface, helpFile, 10);
        ASSERT_TRUE(window->HelpShown);
        ASSERT_GT(CountNotWhite(), 50);
    }
};

TEST_F(HelpPageTest, ShowsTheLinesFromOneLineDown) {
    Draw({BoxItem{0, 0, 300, 200, Red, std::nullopt}});
    ShowHelp();
    // A free first row, then the two lines of the file in the next two cell
    // rows of the list font at 10 points, one cell in from the left.
    const TextCell cell = ListFontCell(TestSurface.Fonts, 10);
    // Counts dark pixels in each of the first four cell rows of the 10-point list font, and tracks
    // the leftmost dark column.
    int rows[4] = {0, 0, 0, 0};
    int left = 300;
    for (int r = 0; r < 4; ++r)
        for (int y = 0; y < cell.height; ++y)
            for (int x = 0; x < 300; ++x)
                if (PixelAt(x, r * cell.height + y) != 0xFFFFFF) {
                    ++rows[r];
                    left = std::min(left, x);
                }
    EXPECT_EQ(rows[0], 0) << "the page is white: what was drawn before is gone";
    EXPECT_GT(rows[1], 20);
    EXPECT_GT(rows[2], rows[1]) << "the second line is longer";
    EXPECT_EQ(rows[3], 0);
    EXPECT_GE(left, cell.width);
    EXPECT_LT(left, 2 * cell.width);
}

TEST_F(HelpPageTest, MissingFileLeavesTheSurface) {
    Draw({BoxItem{5, 5, 10, 10, Red, std::nullopt}});
    EXPECT_FALSE(ShowHelpPage(TestSurface, dir.filePath("fehlt.txt").toStdString(), 10));
    // A failed call leaves the earlier drawing untouched, with the 100 non-white pixels of the box
    // still in place.
    EXPECT_EQ(CountNotWhite(), 100);
}

TEST_F(HelpPageTest, CharacterKeyDismissesButArrowDoesNot) {
    ShowHelp();
    // Neither the arrow key nor F5 closes the page, yet their codes 13 and 5 still enter the
    // buffer.
    Key(Qt::Key_Left);
    Key(Qt::Key_F5);
    EXPECT_TRUE(window->HelpShown) << "navigation and function keys leave the help page";
    EXPECT_GT(CountNotWhite(), 50);
    TestSurface.CaptionStatus = "x";
    // A typed character closes the page, clears the surface to white and empties the caption
    // status.
    Key(Qt::Key_X, Qt::NoModifier, "x");
    EXPECT_FALSE(window->HelpShown);
    EXPECT_EQ(CountNotWhite(), 0);
    EXPECT_EQ(TestSurface.CaptionStatus, "");
    EXPECT_EQ(TestLoop.KeyBuffer, Codes({13, 5, 'x'})) << "the character still enters the buffer";
}

TEST_F(HelpPageTest, MouseReleaseDismissesButMoveDoesNot) {
    ShowHelp();
    Mouse(QEvent::MouseMove, QPoint(3, 3), Qt::NoButton, Qt::LeftButton);
    Mouse(QEvent::MouseButtonPress, QPoint(3, 3), Qt::LeftButton, Qt::LeftButton);
    EXPECT_TRUE(window->HelpShown);
    // Only the release closes the help page; the move and the press before it leave it open.
    Mouse(QEvent::MouseButtonRelease, QPoint(3, 3), Qt::LeftButton, Qt::NoButton);
    EXPECT_FALSE(window->HelpShown);
    EXPECT_EQ(CountNotWhite(), 0);
}

TEST_F(HelpPageTest, InitGraphicsShowsTheHelpPageOnRequest) {
    window->Names.HelpFileName = helpFile;
    // With its second argument true, InitGraphics shows the help page named in the window's Names.
    EXPECT_TRUE(InitGraphics(TestSurface, true, false, window->Names));
    EXPECT_GT(CountNotWhite(), 50);
}

// Ticks must also arrive inside a modal loop entered from a tick.
struct NestedProbe {
    int outer = 0;
    int nested = 0;
    bool inDialog = false;
    bool done = false;
};
NestedProbe* probe = nullptr;

// The first tick opens a modal dialog that closes itself after 150 ms; while it is open, ticks can
// only arrive through ModalTicks, and each one is counted as nested.
void NestedStep() {
    if (probe->inDialog) {
        ++probe->nested;
        return;
    }
    // done stops later outer ticks from opening a second dialog, so outer stays at 1.
    if (probe->done) return;
    ++probe->outer;
    probe->inDialog = true;
    {
        QDialog dialog;
        ModalTicks ticks(TestWindow);
        // The timer is parented to the dialog, so the accept cannot fire after the dialog has been
        // destroyed.
        QTimer::singleShot(150, &dialog, &QDialog::accept);
        dialog.exec();
    }
    probe->inDialog = false;
    probe->done = true;
}

TEST_F(WindowTest, TicksArriveInsideAModalLoop) {
    NestedProbe p;
    probe = &p;
    TestLoop.StepRoutine = NestedStep;
    QElapsedTimer t;
    t.start();
    while (!p.done && t.elapsed() < 5000) QApplication::processEvents(QEventLoop::AllEvents, 10);
    TestLoop.StepRoutine = EmptyRoutine;
    probe = nullptr;
    ASSERT_TRUE(p.done);
    EXPECT_EQ(p.outer, 1);
    // 150 ms at 1 ms per tick; a loaded machine delivers far fewer.
    EXPECT_GE(p.nested, 10);
}

// A window made since for the same surface (a test, a second start) keeps
// its paints when an older one goes.
TEST(WindowSurfaceTest, AnOlderWindowGoneLeavesTheNewerOnesPaints) {
    TSurface surface;
    auto older = std::make_unique<TGrundfenster>(TestLoop, surface);
    TGrundfenster newer(TestLoop, surface);
    older.reset();
    SurfaceShown(surface);
    ClearSurface(surface, Red);
    // The drawing must still mark a repaint as pending after the older window is destroyed, which
    // shows the surface is still tied to the newer window.
    EXPECT_TRUE(surface.RepaintPending) << "drawing asks the newer window for a paint";
}

// Ending the program: run this test binary again with one child test and a
// variable that tells it which keys to send.
TEST(EndProgramChild, SendsTheKey) {
    const char* which = std::getenv("MOND_END_CHILD");
    // Without the variable set by RunChild, this test is skipped in a normal run.
    if (!which) GTEST_SKIP() << "runs only as a child of EndProgram tests";
    TGrundfenster window(TestLoop, TestSurface);
    TestWindow = &window;
    TestLoop.KeyBuffer.clear();
    // The text is written without a newline and left unflushed; std::_Exit below does not flush
    // stdio, so the parent sees it only if the program ended through its own exit path.
    std::printf("vor dem Ende");  // no line end: stays in the buffer of a pipe
    const std::string w = which;
    if (w == "ctrl-c") Key(Qt::Key_C, Qt::ControlModifier, "\x03");
    if (w == "ctrl-shift-c") Key(Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier, "\x03");
    if (w == "close") window.close();
    // Still running: tell the parent what the buffer holds.
    std::_Exit(TestLoop.KeyBuffer == "\x03" ? 7 : 8);
}

// Runs this same binary with only the child test selected and the offscreen platform; -1 means no
// end within 60 s, and -2 means an abnormal end such as a crash.
int RunChild(const char* which, QByteArray* output = nullptr) {
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("MOND_END_CHILD", which);
    env.insert("QT_QPA_PLATFORM", "offscreen");
    child.setProcessEnvironment(env);
    child.start(QCoreApplication::applicationFilePath(), {"--gtest_filter=EndProgramChild.SendsTheKey"});
    if (!child.waitForFinished(60000)) return -1;
    if (child.exitStatus() != QProcess::NormalExit) return -2;
    if (output) *output = child.readAllStandardOutput();
    return child.exitCode();
}

TEST(EndProgram, CtrlCEndsTheProgramWithCodeZero) {
    QByteArray output;
    // Exit code 0 with the unflushed text present shows that Ctrl+C ended the program and wrote
    // pending output on the way out.
    EXPECT_EQ(RunChild("ctrl-c", &output), 0);
    EXPECT_TRUE(output.contains("vor dem Ende")) << "pending output is written before the end";
}

TEST(EndProgram, CtrlShiftCIsAKeyLikeOthers) {
    // With Shift added, Ctrl+C is stored as code 3 like any other key, and the child exits with 7.
    EXPECT_EQ(RunChild("ctrl-shift-c"), 7);
}

TEST(EndProgram, ClosingTheWindowEndsTheProgram) {
    // Closing the window ends the child with code 0 before it reaches std::_Exit.
    EXPECT_EQ(RunChild("close"), 0);
}

}  // namespace
