// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A scripted user for the prompt dialog: it watches for the dialog, notes what
// the dialog shows and answers the way a person would, without real typing.

#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRect>
#include <QTimer>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "framework/Eingabe.h"
#include "tests/framework/TestLoop.h"
#include "framework/FensterGraf.h"

namespace prompttest {

struct Reply {
    enum Kind { Ok, Enter, Abbruch, EscKey, Close } kind;
    std::string text;  // typed over the offered answer (Ok, Enter, Close)
};
inline Reply Ok(std::string text) { return {Reply::Ok, std::move(text)}; }
inline Reply Enter(std::string text) { return {Reply::Enter, std::move(text)}; }
inline Reply CloseWindow(std::string text) { return {Reply::Close, std::move(text)}; }
inline Reply Abbruch() { return {Reply::Abbruch, {}}; }
inline Reply EscKey() { return {Reply::EscKey, {}}; }

/// What the dialog showed when the user answered.
struct Seen {
    std::string prompt, offered, selected, caption, hint;
    std::string notice;  // the red line, "" when hidden
    QRect noticeRect, labelRect, editRect;
    int dialogWidth = 0, dialogHeight = 0;
    int labelLeft = 0, labelWidth = 0;
    int editLeft = 0, editWidth = 0;
    int okLeft = 0, escLeft = 0;
    int dialogX = 0, dialogY = 0;
    bool editHasFocus = false;
};

class ScriptedUser {
public:
    explicit ScriptedUser(std::vector<Reply> replies) : replies_(std::move(replies)) {
        timer_.setInterval(1);
        QObject::connect(&timer_, &QTimer::timeout, [this] { Poll(); });
        timer_.start();
    }
    ~ScriptedUser() {
        timer_.stop();
        EXPECT_EQ(next_, replies_.size()) << "the program asked fewer questions than scripted";
    }

    /// The user answers only once this holds (checked on every poll).
    std::function<bool()> waitFor;

    std::vector<Seen> seen;

    std::vector<std::string> Prompts() const {
        std::vector<std::string> p;
        for (const auto& s : seen) p.push_back(s.prompt);
        return p;
    }
    std::vector<std::string> Offered() const {
        std::vector<std::string> p;
        for (const auto& s : seen) p.push_back(s.offered);
        return p;
    }

private:
    void Poll() {
        TEingabeDialog* dlg = TestDialog;
        if (!dlg || !dlg->isVisible()) {
            shownFor_.invalidate();
            return;
        }
        // A person answers once the dialog has come up: give the activation a
        // moment to arrive (it comes queued on the offscreen platform).
        if (!shownFor_.isValid()) shownFor_.start();
        if (!dlg->isActiveWindow() && shownFor_.elapsed() < 1000) return;
        if (waitFor && !waitFor()) return;
        Seen s;
        s.prompt = dlg->Label1->text().toStdString();
        s.offered = dlg->Edit->text().toStdString();
        s.selected = dlg->Edit->selectedText().toStdString();
        s.caption = dlg->windowTitle().toStdString();
        s.hint = dlg->toolTip().toStdString();
        s.dialogWidth = dlg->width();
        s.dialogHeight = dlg->height();
        s.labelLeft = dlg->Label1->x();
        s.labelWidth = dlg->Label1->width();
        s.editLeft = dlg->Edit->x();
        s.editWidth = dlg->Edit->width();
        s.okLeft = dlg->OKBtn->x();
        s.escLeft = dlg->EscBtn->x();
        s.dialogX = dlg->x();
        s.dialogY = dlg->y();
        s.editHasFocus = dlg->Edit->hasFocus();
        if (dlg->Notice->isVisibleTo(dlg)) s.notice = dlg->Notice->text().toStdString();
        s.noticeRect = dlg->Notice->geometry();
        s.labelRect = dlg->Label1->geometry();
        s.editRect = dlg->Edit->geometry();
        seen.push_back(s);
        shownFor_.invalidate();

        Reply r{Reply::Ok, "0"};
        if (next_ < replies_.size()) {
            r = replies_[next_++];
        } else if (!overrun_) {
            overrun_ = true;  // answer "0" from now on so that no prompt loops for ever
            ADD_FAILURE() << "unscripted prompt: " << s.prompt;
        }
        switch (r.kind) {
        case Reply::Ok:
            dlg->Edit->setText(QString::fromStdString(r.text));
            dlg->OKBtn->click();
            break;
        case Reply::Enter: {
            dlg->Edit->setText(QString::fromStdString(r.text));
            QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, "\r");
            QCoreApplication::sendEvent(dlg->Edit, &press);
            break;
        }
        case Reply::Close:
            dlg->Edit->setText(QString::fromStdString(r.text));
            dlg->close();
            break;
        case Reply::Abbruch:
            dlg->EscBtn->click();
            break;
        case Reply::EscKey: {
            QKeyEvent press(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
            QCoreApplication::sendEvent(dlg->Edit, &press);
            break;
        }
        }
    }

    std::vector<Reply> replies_;
    std::size_t next_ = 0;
    bool overrun_ = false;
    QElapsedTimer shownFor_;
    QTimer timer_;
};

/// Runs the event loop until done() holds or the time is up; true when done.
inline bool SpinUntil(const std::function<bool()>& done, int timeoutMs) {
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > timeoutMs) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return true;
}

}  // namespace prompttest
