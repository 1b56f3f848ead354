// SPDX-License-Identifier: GPL-3.0-or-later
#include "framework/Eingabe.h"

#include <algorithm>
#include <cmath>

#include <QCloseEvent>
#include <QEvent>
#include <QFont>
#include <QFontMetrics>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPalette>
#include <QPixmap>
#include <QPushButton>

#include "framework/FensterGraf.h"
#include "framework/Surface.h"

namespace {

// The dialog's size before it fits its texts, in client pixels.
constexpr int DialogStoredWidth = 336;
constexpr int DialogHeight = 167;
constexpr int DialogMinWidth = 344;
constexpr int DialogMargin = 70;      // room beside the prompt and beside the edit field
constexpr int EditMinWidth = 150;
constexpr int PixelsPerAnswerChar = 15;
// A longer answer scrolls in its field: the dialog, and its buttons, stay on
// the screen whatever is typed or offered.
constexpr int MaxAnswerCharsShown = 40;
constexpr int ButtonPicturePx = 18;
// The refusal line stands in the free band between the prompt and the edit
// field, so the dialog keeps its height.
constexpr int NoticeTop = 44;

// "MS Sans Serif" is rarely installed outside Windows; asking for it by name
// with a sans hint lets fontconfig give the nearest sans font.
QFont DialogFont(int pixelSize) {
    QFont f(QStringLiteral("MS Sans Serif"));
    f.setStyleHint(QFont::SansSerif);
    f.setPixelSize(pixelSize);
    f.setBold(true);
    return f;
}

// scale: the picture drawn that many times as large, for a scaled dialog.
QIcon CheckMarkPicture(double scale = 1.0) {
    const int px = int(std::lround(ButtonPicturePx * scale));
    QPixmap pm(px, px);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    if (scale != 1.0) p.scale(scale, scale);
    QPen pen(QColor(0, 160, 0), 3.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    p.setPen(pen);
    QPainterPath tick;
    tick.moveTo(3.0, 9.5);
    tick.lineTo(7.5, 14.0);
    tick.lineTo(15.0, 4.0);
    p.drawPath(tick);
    p.end();
    return QIcon(pm);
}

QIcon WarningRingPicture(double scale = 1.0) {
    const int px = int(std::lround(ButtonPicturePx * scale));
    QPixmap pm(px, px);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    if (scale != 1.0) p.scale(scale, scale);
    const QColor red(208, 0, 0);
    p.setPen(QPen(red, 2.0));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QRectF(1.5, 1.5, 15.0, 15.0));
    p.setPen(QPen(red, 2.2, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(9.0, 5.0), QPointF(9.0, 10.0));
    p.setPen(Qt::NoPen);
    p.setBrush(red);
    p.drawEllipse(QPointF(9.0, 13.0), 1.3, 1.3);
    p.end();
    return QIcon(pm);
}

int CharCount(const std::string& utf8) {
    return static_cast<int>(QString::fromStdString(utf8).toUcs4().size());
}

// The dialog follows the scale of the base window's surface: the window's
// own device pixel ratio already enlarges it by that much.
double PromptScale(const TEingabeDialog& dlg) {
    const TGrundfenster* window = dlg.BaseWindow;
    if (!window) return 1.0;
    const double dpr = window->devicePixelRatioF();
    return dpr > 0 ? SurfaceScale(window->Surface) / dpr : 1.0;
}

// While it lives, the dialog as PromptText laid it out is shown `scale` times
// as large (fonts, controls, pictures) and centred on the base window again;
// then the layout is put back, so the next prompt sizes from the same numbers.
class ScaledLayout {
public:
    explicit ScaledLayout(TEingabeDialog& dlg) : dlg_(dlg), scale_(PromptScale(dlg)) {
        if (scale_ == 1.0) return;
        saved_ = {dlg.size(), dlg.font(), dlg.Label1->font(), dlg.OKBtn->iconSize(),
                  {dlg.Label1->geometry(), dlg.Edit->geometry(), dlg.OKBtn->geometry(),
                   dlg.EscBtn->geometry()}};
        auto px = [this](int v) { return int(std::lround(v * scale_)); };
        auto grown = [&px](const QRect& r) { return QRect(px(r.x()), px(r.y()), px(r.width()), px(r.height())); };
        QFont font = saved_.dialogFont;
        font.setPixelSize(std::max(1, px(saved_.dialogFont.pixelSize())));
        dlg.setFont(font);
        QFont label = saved_.labelFont;
        label.setPixelSize(std::max(1, px(saved_.labelFont.pixelSize())));
        dlg.Label1->setFont(label);
        QWidget* const parts[] = {dlg.Label1, dlg.Edit, dlg.OKBtn, dlg.EscBtn};
        for (int i = 0; i < 4; ++i) parts[i]->setGeometry(grown(saved_.parts[i]));
        const QSize icon(px(saved_.iconSize.width()), px(saved_.iconSize.height()));
        dlg.OKBtn->setIcon(CheckMarkPicture(scale_));
        dlg.EscBtn->setIcon(WarningRingPicture(scale_));
        dlg.OKBtn->setIconSize(icon);
        dlg.EscBtn->setIconSize(icon);
        const QSize size(px(saved_.size.width()), px(saved_.size.height()));
        dlg.setFixedSize(size);
        if (const TGrundfenster* window = dlg.BaseWindow) {
            const QPoint origin = window->mapToGlobal(QPoint(0, 0));
            dlg.move(origin.x() + (window->width() - size.width()) / 2,
                     origin.y() + (window->height() - size.height()) / 2);
        }
    }
    ~ScaledLayout() {
        if (scale_ == 1.0) return;
        dlg_.setFont(saved_.dialogFont);
        dlg_.Label1->setFont(saved_.labelFont);
        QWidget* const parts[] = {dlg_.Label1, dlg_.Edit, dlg_.OKBtn, dlg_.EscBtn};
        for (int i = 0; i < 4; ++i) parts[i]->setGeometry(saved_.parts[i]);
        dlg_.OKBtn->setIcon(CheckMarkPicture());
        dlg_.EscBtn->setIcon(WarningRingPicture());
        dlg_.OKBtn->setIconSize(saved_.iconSize);
        dlg_.EscBtn->setIconSize(saved_.iconSize);
        dlg_.setFixedSize(saved_.size);
    }
    ScaledLayout(const ScaledLayout&) = delete;
    ScaledLayout& operator=(const ScaledLayout&) = delete;

private:
    struct Saved {
        QSize size;
        QFont dialogFont, labelFont;
        QSize iconSize;
        QRect parts[4];  // label, edit, OK, Abbruch
    };
    TEingabeDialog& dlg_;
    double scale_;
    Saved saved_;
};

}  // namespace

TEingabeDialog::TEingabeDialog(TGrundfenster* Window, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      BaseWindow(Window) {
    setWindowTitle(QStringLiteral("Eingabe"));
    setModal(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    pal.setColor(QPalette::WindowText, Qt::black);
    setPalette(pal);
    setAutoFillBackground(true);
    setFont(DialogFont(11));
    setFixedSize(DialogStoredWidth, DialogHeight);

    Label1 = new QLabel(QStringLiteral("String-Eingabe"), this);
    Label1->setFont(DialogFont(15));
    Label1->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    // Tall enough for the descenders of the substituted font.
    Label1->setGeometry(0, 24, 104, std::max(16, QFontMetrics(Label1->font()).height()));

    Notice = new QLabel(this);
    Notice->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    {
        QPalette red = Notice->palette();
        red.setColor(QPalette::WindowText, QColor(208, 0, 0));
        Notice->setPalette(red);
    }
    Notice->setGeometry(0, NoticeTop, 0, QFontMetrics(font()).height());
    Notice->hide();

    Edit = new QLineEdit(QStringLiteral("Eingabestring"), this);
    Edit->setGeometry(108, 65, 121, 21);

    OKBtn = new QPushButton(CheckMarkPicture(), QStringLiteral("OK"), this);
    OKBtn->setGeometry(56, 108, 81, 29);
    OKBtn->setDefault(true);
    connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);

    EscBtn = new QPushButton(WarningRingPicture(), QStringLiteral("Abbruch"), this);
    EscBtn->setGeometry(208, 108, 89, 29);
    EscBtn->setAutoDefault(false);
    EscBtn->setToolTip(QStringLiteral("Abbruch des Programmes"));
    connect(EscBtn, &QPushButton::clicked, this, &TEingabeDialog::EscBtnClick);

    setTabOrder(Edit, OKBtn);
    setTabOrder(OKBtn, EscBtn);
    Edit->setFocus();
}

TEingabeDialog::~TEingabeDialog() = default;

void TEingabeDialog::Naechster() {
    Edit->setFocus(Qt::ActiveWindowFocusReason);
    Edit->selectAll();
}

void TEingabeDialog::EscBtnClick() { EndProgram(); }

bool TEingabeDialog::event(QEvent* e) {
    const bool handled = QDialog::event(e);
    // Without a window manager a dialog may be shown without ever being
    // activated, so the show counts as an activation too.
    if (e->type() == QEvent::WindowActivate || e->type() == QEvent::Show) Naechster();
    return handled;
}

// Esc, like "Abbruch", ends the program.
void TEingabeDialog::reject() { EscBtnClick(); }

// The window's close button is "Abbruch": it never passes an answer on as OK.
void TEingabeDialog::closeEvent(QCloseEvent* e) {
    e->ignore();
    EscBtnClick();
}

void SetPromptNotice(TEingabeDialog& Dialog, const std::string& Text) { Dialog.PendingNotice = Text; }

void PromptText(TEingabeDialog& Dialog, const std::string& Prompt, std::string& Answer) {
    TEingabeDialog& dlg = Dialog;
    TGrundfenster* const window = dlg.BaseWindow;
    const QString notice = QString::fromStdString(dlg.PendingNotice);
    dlg.PendingNotice.clear();

    dlg.setToolTip(QString::fromStdString(dlg.Hint));

    int dialogWidth = DialogMinWidth;
    const QString prompt = QString::fromStdString(Prompt);
    const int tw = QFontMetrics(dlg.Label1->font()).horizontalAdvance(prompt);
    const int L = PixelsPerAnswerChar * std::min<int>(CharCount(Answer), MaxAnswerCharsShown);
    if (dialogWidth - DialogMargin < tw) dialogWidth = tw + DialogMargin;

    // The edit width left by the previous prompt takes part in this one's size.
    int editWidth = dlg.Edit->width();
    if (L + DialogMargin > editWidth)
        editWidth = L + DialogMargin;
    else if (3 * L < editWidth)
        editWidth = 3 * L;
    if (editWidth + DialogMargin > dialogWidth) dialogWidth = editWidth + DialogMargin;
    // Only a refusal may widen the dialog beyond the rules above.
    const int nw = notice.isEmpty() ? 0 : QFontMetrics(dlg.Notice->font()).horizontalAdvance(notice);
    if (nw + DialogMargin > dialogWidth) dialogWidth = nw + DialogMargin;

    const int okLeft = (dialogWidth - dlg.OKBtn->width() - dlg.EscBtn->width()) / 3;
    dlg.OKBtn->move(okLeft, dlg.OKBtn->y());
    dlg.EscBtn->move(2 * okLeft + dlg.OKBtn->width(), dlg.EscBtn->y());

    editWidth = L;
    if (editWidth < EditMinWidth) editWidth = EditMinWidth;
    dlg.Edit->setGeometry((dialogWidth - editWidth) / 2, dlg.Edit->y(), editWidth,
                          dlg.Edit->height());

    dlg.Edit->setText(QString::fromStdString(Answer));
    dlg.Label1->setText(prompt);
    dlg.Label1->setGeometry((dialogWidth - tw) / 2, dlg.Label1->y(), tw, dlg.Label1->height());
    dlg.Notice->setText(notice);
    dlg.Notice->setGeometry((dialogWidth - nw) / 2, dlg.Notice->y(), nw, dlg.Notice->height());
    dlg.Notice->setVisible(!notice.isEmpty());

    dlg.setFixedSize(dialogWidth, DialogHeight);
    if (window) {
        const QPoint origin = window->mapToGlobal(QPoint(0, 0));
        int top = (window->height() - DialogHeight) / 2;
        if (top < dlg.ClearAbove)
            top = std::max(top, std::min(dlg.ClearAbove, window->height() - DialogHeight));
        dlg.move(origin.x() + (window->width() - dialogWidth) / 2, origin.y() + top);
    }
    dlg.setWindowTitle(dlg.LanguageGerman == 1 ? QStringLiteral("Eingabe")
                                           : QStringLiteral("Input"));

    {
        ModalTicks keepTicking(window);
        ScaledLayout scaled(dlg);
        dlg.exec();
    }
    // Without a window manager nothing hands the activation back, and the
    // application starts its dialogue only while the base window is active.
    if (dlg.BaseWindow) dlg.BaseWindow->ActivateBaseWindow();
    Answer = dlg.Edit->text().toStdString();
}

void PromptChar(TEingabeDialog& Dialog, const std::string& Prompt, std::string& Ch) {
    std::string answer = Ch;
    PromptText(Dialog, Prompt, answer);
    if (answer.empty()) return;  // nothing typed: the default stands
    std::size_t start = answer.size() - 1;
    while (start > 0 && (static_cast<unsigned char>(answer[start]) & 0xC0) == 0x80) --start;
    Ch = answer.substr(start);
}
