// SPDX-License-Identifier: GPL-3.0-or-later
#include "framework/FensterGraf.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScreen>
#include <QTimer>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "framework/Surface.h"
#include "study/ProgramNames.h"

void EmptyRoutine() {}


std::string HandlerProgramName = "Mondparallaxe";

namespace {

constexpr std::size_t KeyBufferLimit = 255;
constexpr int TickMs = 1;

constexpr int32_t MaxWindowScale = 4;
// Below this the charts' texts run into each other.
constexpr int32_t MinSurfaceX = 800, MinSurfaceY = 600;
constexpr double PointsPerInch = 96.0;

// Key-down codes: navigation keys whatever modifier is held, function keys
// alone or with Shift alone.
struct NavigationKey { int key; uint8_t code; };
constexpr NavigationKey NavigationKeys[] = {
    {Qt::Key_Left, 13},   {Qt::Key_Right, 14},  {Qt::Key_Up, 15},     {Qt::Key_Down, 16},
    {Qt::Key_Home, 17},   {Qt::Key_End, 18},    {Qt::Key_PageUp, 19}, {Qt::Key_PageDown, 20},
    {Qt::Key_Insert, 21}, {Qt::Key_Delete, 22},
};
constexpr uint8_t FirstPlainFKeyCode = 1;    // F1 .. F12 -> 1 .. 12
constexpr uint8_t FirstShiftFKeyCode = 28;   // Shift+F1 .. Shift+F12 -> 28 .. 39

bool IsFunctionKey(int key) { return key >= Qt::Key_F1 && key <= Qt::Key_F12; }

bool IsNavigationKey(int key) {
    for (const NavigationKey& n : NavigationKeys)
        if (n.key == key) return true;
    return false;
}


int32_t ButtonsCode(Qt::MouseButtons buttons) {
    const bool left = buttons & Qt::LeftButton;
    const bool right = buttons & Qt::RightButton;
    if (left && right) return 3;
    if (left) return 1;
    if (right) return 2;
    return 0;
}

QScreen* BaseScreen(const QWidget& window) {
    if (window.screen()) return window.screen();
    return QGuiApplication::primaryScreen();
}

}  // namespace

void TGrundfenster::DismissHelp() {
    if (HelpShown) {
        ClearSurface(Surface);
        HelpShown = false;
        // ClearSurface empties the status, and no tick may follow soon.
        ShowCaption();
    }
}

void RunLoop::AppendKey(uint8_t code) {
    if (KeyBuffer.size() < KeyBufferLimit) KeyBuffer.push_back(static_cast<char>(code));
}

int32_t RunLoop::TakeKey() {
    if (KeyBuffer.empty()) return 0;
    const uint8_t code = static_cast<uint8_t>(KeyBuffer.front());
    KeyBuffer.erase(0, 1);
    return code;
}

bool RunLoop::KeyWaiting() const { return !KeyBuffer.empty(); }

TGrundfenster::TGrundfenster(RunLoop& Loop, TSurface& Surface, int32_t Scale, ProgramNames Names,
                             QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint),
      Loop(Loop),
      Surface(Surface),
      Names(std::move(Names)),
      requestedScale_(Scale) {
    SurfaceShown(Surface);  // a request pending for an earlier window is void
    SetSurfaceRepaint(Surface, [this] { update(); });
    Surface.RepaintBy = this;
    setAttribute(Qt::WA_OpaquePaintEvent);  // paintEvent covers every pixel
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
    setCursor(Qt::CrossCursor);
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);

    Timer = new QTimer(this);
    Timer->setInterval(TickMs);
    connect(Timer, &QTimer::timeout, this, &TGrundfenster::OnTimer);
    OnCreate();
    Timer->start();
}

TGrundfenster::~TGrundfenster() {
    // A window made since for the same surface keeps its requests.
    if (Surface.RepaintBy == this) {
        SetSurfaceRepaint(Surface, nullptr);
        Surface.RepaintBy = nullptr;
    }
    SurfaceShown(Surface);
}

// While a prompt's modal loop runs the window counts as inactive even before
// the window system has moved the focus to the dialog: a tick can come first.
bool TGrundfenster::Active() const { return modalDepth_ == 0 && isActiveWindow(); }

void TGrundfenster::OnCreate() {
    QScreen* s = BaseScreen(*this);
    const QRect screenRect = s ? s->geometry() : QRect(0, 0, 640, 480);
    // The surface holds the screen's device pixels; at a scale of N it keeps
    // one point for N x N of them.
    const double dpr = s ? s->devicePixelRatio() : 1.0;
    const int32_t pixelsX = int32_t(std::lround(screenRect.width() * dpr));
    const int32_t pixelsY = int32_t(std::lround(screenRect.height() * dpr));
    const int32_t scale = ChooseWindowScale(requestedScale_, pixelsX, pixelsY, dpr,
                                            s ? s->logicalDotsPerInch() : PointsPerInch);
    CreateSurface(Surface, pixelsX / scale, pixelsY / scale, scale);
    setGeometry(screenRect);

    setWindowTitle(QString::fromStdString(Names.ProgramName));
    shownName_ = Names.ProgramName;
    shownStatus_.clear();
}

void TGrundfenster::ShowCaption() {
    const std::string& ProgramName = Names.ProgramName;
    const std::string& CaptionStatus = Surface.CaptionStatus;
    if (ProgramName == shownName_ && CaptionStatus == shownStatus_) return;
    shownName_ = ProgramName;
    shownStatus_ = CaptionStatus;
    const std::string wanted =
        CaptionStatus.empty() ? ProgramName : ProgramName + ": " + CaptionStatus;
    setWindowTitle(QString::fromStdString(wanted));
}

void TGrundfenster::OnTimer() {
    ShowCaption();
    Loop.StepRoutine();
    // The tick after a wake-up came at once; the following ones keep the
    // usual pace. Not from a prompt's tick: restarting the timer there would
    // let it fire inside the prompt's loop as well.
    if (modalDepth_ == 0 && Timer->isActive() && Timer->interval() != TickMs)
        Timer->setInterval(TickMs);
}

bool TGrundfenster::event(QEvent* e) {
    switch (e->type()) {
    case QEvent::KeyPress:
    case QEvent::FocusIn:
    case QEvent::FocusOut:
    case QEvent::WindowActivate:
    case QEvent::WindowDeactivate:
    case QEvent::Show:
        WakeTicks();
        break;
    default:
        break;
    }
    return QWidget::event(e);
}

void TGrundfenster::OnKeyDown(int qtKey, Qt::KeyboardModifiers mods) {
    const Qt::KeyboardModifiers state =
        mods & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    if (state == Qt::ControlModifier && qtKey == Qt::Key_C) EndProgram();

    for (const NavigationKey& n : NavigationKeys) {
        if (n.key == qtKey) {
            Loop.AppendKey(n.code);
            return;
        }
    }
    if (IsFunctionKey(qtKey)) {
        const int index = qtKey - Qt::Key_F1;
        if (state == Qt::NoModifier)
            Loop.AppendKey(uint8_t(FirstPlainFKeyCode + index));
        else if (state == Qt::ShiftModifier)
            Loop.AppendKey(uint8_t(FirstShiftFKeyCode + index));
    }
}

void TGrundfenster::OnKeyPressed(int ch) {
    if (ch == 13) ch = 23;
    Loop.AppendKey(static_cast<uint8_t>(ch));
    DismissHelp();
}

void TGrundfenster::OnMouseMove(int x, int y, Qt::MouseButtons buttons) {
    MouseX = x;
    MouseY = y;
    MouseButtons = ButtonsCode(buttons);
}

void TGrundfenster::OnMouseDown(int x, int y, Qt::MouseButtons buttons) {
    MouseX = x;
    MouseY = y;
    MouseButtons = ButtonsCode(buttons);
    DismissHelp();
}

void TGrundfenster::paintEvent(QPaintEvent* e) {
    QPainter p(this);
    const QImage& img = SurfaceImage(Surface);
    const QRect r = e->rect();
    const qreal dpr = devicePixelRatioF();
    if (dpr == 1.0) {
        // A covered part is shown again from the surface, not left white.
        p.drawImage(r.topLeft(), img, r);
        const QRegion outside = QRegion(r).subtracted(QRegion(img.rect()));
        for (const QRect& o : outside) p.fillRect(o, Qt::white);
    } else {
        // The window counts in points of dpr device pixels; the image holds
        // device pixels and is shown one to one, not stretched.
        const QRect device = QRectF(QPointF(r.topLeft()) * dpr, QSizeF(r.size()) * dpr).toAlignedRect();
        const QRect shown = device.intersected(img.rect());
        if (!shown.isEmpty())
            p.drawImage(QRectF(QPointF(shown.topLeft()) / dpr, QSizeF(shown.size()) / dpr), img,
                        QRectF(shown));
        const QRectF imageInPoints(0, 0, img.width() / dpr, img.height() / dpr);
        const QRegion outside = QRegion(r).subtracted(QRegion(imageInPoints.toAlignedRect()));
        for (const QRect& o : outside) p.fillRect(o, Qt::white);
    }
    SurfaceShown(Surface);
}

void TGrundfenster::keyPressEvent(QKeyEvent* e) {
    const int key = e->key();
    OnKeyDown(key, e->modifiers());
    // Navigation and function keys come as key-down only (Delete carries a
    // character on some systems); a modifier alone carries no text.
    if (IsNavigationKey(key) || IsFunctionKey(key)) return;
    const QString text = e->text();
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u <= 0xFF) OnKeyPressed(u);  // other characters have no one-byte code
    }
}

// Window points to surface pixels.
static QPoint SurfacePosition(const TGrundfenster* w, const QPointF& windowPos) {
    return (windowPos * w->devicePixelRatioF() / SurfaceScale(w->Surface)).toPoint();
}

void TGrundfenster::mouseMoveEvent(QMouseEvent* e) {
    const QPoint pos = SurfacePosition(this, e->position());
    OnMouseMove(pos.x(), pos.y(), e->buttons());
}

// A press is not reported: the pictures that cover the client area report
// only the release.
void TGrundfenster::mousePressEvent(QMouseEvent*) {}

void TGrundfenster::mouseReleaseEvent(QMouseEvent* e) {
    const QPoint pos = SurfacePosition(this, e->position());
    OnMouseDown(pos.x(), pos.y(), e->buttons());  // the released button is no longer held
}

// Closing through the windowing system ends the program, also from inside a
// prompt's loop.
void TGrundfenster::closeEvent(QCloseEvent* e) {
    e->accept();
    EndProgram();
}

bool TGrundfenster::focusNextPrevChild(bool) { return false; }

// The base class repaints a focused widget to show its focus; the surface
// shows none, and a repaint of the whole screen at every prompt would cost.
void TGrundfenster::focusInEvent(QFocusEvent*) {}
void TGrundfenster::focusOutEvent(QFocusEvent*) {}

void TGrundfenster::SleepUntilInput() {
    if (modalDepth_ > 0 || !Loop.MainRoutineDone) return;
    if (!Timer->isActive()) return;  // stopped by someone else: theirs to start
    // A status set in this tick shows before the timer stops.
    ShowCaption();
    Timer->stop();
    asleep_ = true;
}

void TGrundfenster::WakeTicks() {
    if (!asleep_) return;
    asleep_ = false;
    Timer->start(0);
}

bool TGrundfenster::TicksAsleep() const { return asleep_; }

int32_t ChooseWindowScale(int32_t Request, int32_t PixelsX, int32_t PixelsY, double Dpr,
                          double LogicalDpi) {
    int32_t scale = Request;
    if (Request == WindowScaleDefault) scale = Dpr > 1.0 ? WindowScaleAuto : 1;
    if (scale == WindowScaleAuto) {
        const double perPoint = Dpr * LogicalDpi / PointsPerInch;
        scale = std::isfinite(perPoint) ? int32_t(std::clamp(std::lround(perPoint), 1L, long(MaxWindowScale))) : 1;
    }
    scale = std::clamp(scale, 1, MaxWindowScale);
    while (scale > 1 && (PixelsX / scale < MinSurfaceX || PixelsY / scale < MinSurfaceY)) --scale;
    return scale;
}

void TGrundfenster::ShowBaseWindow() {
    // Without a window manager a maximise request is ignored: cover the
    // screen by its geometry.
    if (QScreen* s = BaseScreen(*this)) setGeometry(s->geometry());
    show();
    ActivateBaseWindow();
}

void TGrundfenster::ActivateBaseWindow() {
    // The offscreen platform has no stacking order and warns about raise().
    if (QGuiApplication::platformName() != QLatin1String("offscreen")) raise();
    activateWindow();
}

ModalTicks::ModalTicks(TGrundfenster* Window) : window_(Window), extra_(new QTimer) {
    if (window_) ++window_->modalDepth_;
    extra_->setInterval(TickMs);
    QObject::connect(extra_, &QTimer::timeout, [w = window_] {
        if (w) w->OnTimer();
    });
    extra_->start();
}

ModalTicks::~ModalTicks() {
    if (window_) --window_->modalDepth_;
    extra_->stop();
    extra_->deleteLater();
}

void EndProgram() {
    std::fflush(stdout);
    std::fflush(stderr);
    std::exit(0);
}
