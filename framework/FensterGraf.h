// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The base window: a frameless window covering the screen that shows the
// offscreen surface, a 1 ms timer as the run loop (asleep while the
// application waits for a key), the keyboard buffer.

#include <QWidget>
#include <cstdint>
#include <functional>
#include <string>


class QTimer;

/// A routine of the run loop; the program's driver object installs its own.
using TRoutine = std::function<void()>;
void EmptyRoutine();

extern TRoutine MainRoutine;   // held for the application; its step routine runs it
extern TRoutine StepRoutine;   // called on every timer tick
extern bool MainRoutineDone;
extern std::string KeyBuffer;  // pending key codes, oldest first, at most 255 bytes
extern bool HelpShown;
extern int32_t MouseX, MouseY, MouseButtons;

class TGrundfenster : public QWidget {
    Q_OBJECT
public:
    explicit TGrundfenster(QWidget* parent = nullptr);  // runs OnCreate
    ~TGrundfenster() override;

    QTimer* Timer = nullptr;

    /// The application's guard: true while this window is the active window
    /// and no prompt is open.
    bool Active() const;

    void OnCreate();
    void OnTimer();
    /// Sets the caption from ProgramName and CaptionStatus when that text changed.
    void ShowCaption();
    /// Keys without a character: Ctrl+C, navigation and function keys.
    void OnKeyDown(int qtKey, Qt::KeyboardModifiers mods);
    /// One typed character (Latin-1 code), Enter already 13.
    void OnKeyPressed(int ch);
    void OnMouseMove(int x, int y, Qt::MouseButtons buttons);
    void OnMouseDown(int x, int y, Qt::MouseButtons buttons);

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
    std::string shownName_, shownStatus_;  // what the caption was made from
};

extern TGrundfenster* Grundfenster;

/// Program file name without directory and extension ("Mondparallaxe"); the
/// help page and start picture beside the program file.
extern std::string ProgramName;
extern std::string HelpFileName;
extern std::string StartPictureName;
/// Sets the three names from the program's path (argv[0]).
void SetProgramPath(const std::string& programPath);

int32_t TakeKey();
bool KeyWaiting();

/// Image pixels per surface pixel in the window, asked for before the base
/// window is created: 1..4, or one of these two.
constexpr int32_t WindowScaleDefault = -1;  // auto where the desktop scales, else 1
constexpr int32_t WindowScaleAuto = 0;      // from the screen's resolution
void SetWindowScale(int32_t Request);
/// The scale for a screen of PixelsX x PixelsY device pixels whose desktop
/// reports the device pixel ratio Dpr and LogicalDpi dots per inch. Auto
/// rounds Dpr·LogicalDpi/96, the screen's pixels per 96-dpi point. Any
/// scale is lowered as far as needed for the surface to keep 800x600 points.
int32_t ChooseWindowScale(int32_t Request, int32_t PixelsX, int32_t PixelsY, double Dpr,
                          double LogicalDpi);

/// Covers the screen (its geometry, also without a window manager), shows and
/// activates the base window.
void ShowBaseWindow();
/// Makes the base window the active window again (after a prompt).
void ActivateBaseWindow();

/// For the step routine when it has nothing to do until the next key: the
/// timer stops until a key, a focus change, an activation of the base window
/// or WakeTicks starts it again, and the next tick follows at once. Ignored
/// inside a prompt's loop (ModalTicks) and while MainRoutineDone is false.
void SleepUntilInput();
/// Starts the ticks again after SleepUntilInput; for whoever puts work for the
/// step routine in place other than by a key. No effect while they run.
void WakeTicks();
/// True between SleepUntilInput and the wake-up.
bool TicksAsleep();

/// While one of these lives, the timer ticks also arrive inside a nested
/// modal loop (QDialog::exec entered from a tick).
class ModalTicks {
public:
    ModalTicks();
    ~ModalTicks();
    ModalTicks(const ModalTicks&) = delete;
    ModalTicks& operator=(const ModalTicks&) = delete;
private:
    QTimer* extra_;
};

/// Ends the program at once, from any depth of nested loops (exit code 0).
[[noreturn]] void EndProgram();
