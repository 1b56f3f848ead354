// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The prompt dialog: a prompt, an edit field with the default answer, OK and
// "Abbruch" (which ends the program).

#include <QDialog>
#include <QPointer>
#include <cstdint>
#include <string>

class QCloseEvent;
class QLabel;
class QLineEdit;
class QPushButton;
class TGrundfenster;

class TEingabeDialog : public QDialog {
    Q_OBJECT
public:
    /// Window: the base window the prompts stand on and hand the activation
    /// back to (none: the dialog stands where the platform puts it).
    explicit TEingabeDialog(TGrundfenster* Window = nullptr, QWidget* parent = nullptr);
    ~TEingabeDialog() override;

    QPointer<TGrundfenster> BaseWindow;
    QLabel* Label1 = nullptr;
    QLineEdit* Edit = nullptr;
    QPushButton* OKBtn = nullptr;
    QPushButton* EscBtn = nullptr;
    /// Red line under the prompt: why the previous answer was refused.
    /// Hidden unless SetPromptNotice came before this prompt.
    QLabel* Notice = nullptr;
    /// Surface rows above this y hold text the prompt must not cover (a title
    /// page, a message): the dialog, centred on the base window otherwise, then
    /// stands below them as far as the window allows. 0: always centred.
    int32_t ClearAbove = 0;
    /// The refusal the next prompt shows (SetPromptNotice), then forgets.
    std::string PendingNotice;
    /// The dialog's tool tip ("" none).
    std::string Hint;
    /// 1: the caption is German ("Eingabe"), else English ("Input").
    uint8_t LanguageGerman = 1;

    void Naechster();    // on activation: focus the edit, select all
    void EscBtnClick();  // ends the program

protected:
    bool event(QEvent* e) override;
    void reject() override;  // Esc
    void closeEvent(QCloseEvent* e) override;  // the window's close button: "Abbruch"
};

/// Asks in the dialog. Answer: default on entry, edited text (UTF-8) on return.
void PromptText(TEingabeDialog& Dialog, const std::string& Prompt, std::string& Answer);
/// Shown in red under the prompt of the dialog's next PromptText only (the
/// number prompts say there why they ask again); "" shows nothing.
void SetPromptNotice(TEingabeDialog& Dialog, const std::string& Text);
/// Ch: one character (UTF-8), default on entry; the last character of the answer
/// on return; an empty answer keeps the default.
void PromptChar(TEingabeDialog& Dialog, const std::string& Prompt, std::string& Ch);
