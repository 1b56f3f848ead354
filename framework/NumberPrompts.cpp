// SPDX-License-Identifier: GPL-3.0-or-later
#include "framework/NumberPrompts.h"

#include <QApplication>
#include <algorithm>

#include "framework/Eingabe.h"
#include "study/NumberAnswers.h"
#include "study/NumberTexts.h"

// Many desktops keep the beep silent, so the next attempt also says in red
// what was wrong.
void RejectionSignal(TEingabeDialog& Dialog, const std::string& problem) {
    QApplication::beep();
    SetPromptNotice(Dialog, problem);
}

void PromptReal(TEingabeDialog& Dialog, const std::string& Prompt, std::string& Answer, long double& Value) {
    int32_t code = 0;
    do {
        PromptText(Dialog, Prompt, Answer);
        std::string number = Answer;  // the answer itself keeps its commas
        std::replace(number.begin(), number.end(), ',', '.');
        TextToReal(number, Value, code);
        if (code != 0) RejectionSignal(Dialog, RealAnswerProblem(Answer, code));
    } while (code != 0);
}

void PromptInt(TEingabeDialog& Dialog, const std::string& Prompt, std::string& Answer, int32_t& Value) {
    int32_t code = 0;
    do {
        PromptText(Dialog, Prompt, Answer);
        TextToInt(Answer, Value, code);
        if (code != 0) RejectionSignal(Dialog, IntAnswerProblem(Answer, code));
    } while (code != 0);
}
