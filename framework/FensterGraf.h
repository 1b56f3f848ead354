// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The base window: a frameless window covering the screen that shows the
// offscreen surface, a 1 ms timer as the run loop (asleep while the
// application waits for a key), the keyboard buffer.

#include <QPointer>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <string>

#include "framework/Surface.h"
#include "study/ProgramNames.h"

class QTimer;

/// A routine of the run loop; the program's driver object installs its own.
using TRoutine = std::function<void()>;
void EmptyRoutine();

/// The run loop's state: what every tick runs and the keys it has not taken yet.
struct RunLoop {
    TRoutine MainRoutine = EmptyRoutine;  // held for the application; its step routine runs it
    TRoutine StepRoutine = EmptyRoutine;  // called on every timer tick
    bool MainRoutineDone = false;
    std::string KeyBuffer;  // pending key codes, oldest first, at most 255 bytes

    /// The oldest key code, taken out of the buffer; 0 when none waits.
    int32_t TakeKey();
    bool KeyWaiting() const;
    /// A key code at the end of the buffer; dropped when the buffer is full.
    void AppendKey(uint8_t code);
};

/// Image pixels per surface pixel in the window, asked for when the base
/// window is created: 1..4, or one of these two.
constexpr int32_t WindowScaleDefault = -1;  // auto where the desktop scales, else 1
constexpr int32_t WindowScaleAuto = 0;      // from the screen's resolution

class TGrundfenster : public QWidget {
    Q_OBJECT
public:
    /// Loop: whose routines the ticks run and where the keys go. Surface:
    /// what the window shows; OnCreate makes it fresh at the screen's size.
    /// Scale: see WindowScaleDefault. Runs OnCreate.
    TGrundfenster(RunLoop& Loop, TSurface& Surface, int32_t Scale = WindowScaleDefault,
                  ProgramNames Names = {}, QWidget* parent = nullptr);
    ~TGrundfenster() override;

    RunLoop& Loop;
    TSurface& Surface;
    /// The caption's name, the help page and start picture beside the program file.
    ProgramNames Names;

    QTimer* Timer = nullptr;
    /// The help page is on the surface: a key or a click clears it.
    bool HelpShown = false;
    /// The mouse in surface pixels; buttons 1 left, 2 right, 3 both.
    int32_t MouseX = 0, MouseY = 0, MouseButtons = 0;

    /// The application's guard: true while this window is the active window
    /// and no prompt is open.
    bool Active() const;

    void OnCreate();
    void OnTimer();
    /// Sets the caption from Names.ProgramName and the surface's CaptionStatus
    /// when that text changed.
    void ShowCaption();
    /// Keys without a character: Ctrl+C, navigation and function keys.
    void OnKeyDown(int qtKey, Qt::KeyboardModifiers mods);
    /// One typed character (Latin-1 code), Enter already 13.
    void OnKeyPressed(int ch);
    void OnMouseMove(int x, int y, Qt::MouseButtons buttons);
    void OnMouseDown(int x, int y, Qt::MouseButtons buttons);

    /// Covers the screen (its geometry, also without a window manager), shows
    /// and activates the window.
    void ShowBaseWindow();
    /// Makes the window the active window again (after a prompt).
    void ActivateBaseWindow();
    /// For the step routine when it has nothing to do until the next key: the
    /// timer stops until a key, a focus change, an activation of the window or
    /// WakeTicks starts it again, and the next tick follows at once. Ignored
    /// inside a prompt's loop (ModalTicks) and while the loop's
    /// MainRoutineDone is false.
    void SleepUntilInput();
    /// Starts the ticks again after SleepUntilInput; for whoever puts work for
    /// the step routine in place other than by a key. No effect while they run.
    void WakeTicks();
    /// True between SleepUntilInput and the wake-up.
    bool TicksAsleep() const;

protected:
    /// Keys, focus changes, activation and showing wake the sleeping ticks.
    bool event(QEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    /// Tab is a key like any other, not focus movement.
    bool focusNextPrevChild(bool next) override;
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;

private:
    friend class ModalTicks;
    void DismissHelp();

    std::string shownName_, shownStatus_;  // what the caption was made from
    int32_t requestedScale_;
    // The timer was stopped by SleepUntilInput (not by anyone else).
    bool asleep_ = false;
    // Prompt loops open (ModalTicks alive): their ticks never sleep.
    int modalDepth_ = 0;
};

/// The program's name for Qt's message handler, which is called without
/// context (a failed platform start names the program): set from argv[0]
/// before the application object is made.
extern std::string HandlerProgramName;

/// The scale for a screen of PixelsX x PixelsY device pixels whose desktop
/// reports the device pixel ratio Dpr and LogicalDpi dots per inch. Auto
/// rounds Dpr·LogicalDpi/96, the screen's pixels per 96-dpi point. Any
/// scale is lowered as far as needed for the surface to keep 800x600 points.
int32_t ChooseWindowScale(int32_t Request, int32_t PixelsX, int32_t PixelsY, double Dpr,
                          double LogicalDpi);

/// While one of these lives, the timer ticks also arrive inside a nested
/// modal loop (QDialog::exec entered from a tick) of the window's run loop.
class ModalTicks {
public:
    explicit ModalTicks(TGrundfenster* Window);
    ~ModalTicks();
    ModalTicks(const ModalTicks&) = delete;
    ModalTicks& operator=(const ModalTicks&) = delete;
private:
    QPointer<TGrundfenster> window_;
    QTimer* extra_;
};

/// Ends the program at once, from any depth of nested loops (exit code 0).
[[noreturn]] void EndProgram();
