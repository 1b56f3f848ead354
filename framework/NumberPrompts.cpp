// SPDX-License-Identifier: GPL-3.0-or-later
#include "framework/NumberPrompts.h"

#include <QApplication>
#include <algorithm>

#include "framework/Eingabe.h"
#include "study/NumberAnswers.h"
#include "study/NumberTexts.h"

// Many desktops keep the beep silent, so the next attempt also says in red
// what was wrong.
void RejectionSignal(const std::string& problem) {
    QApplication::beep();
    SetPromptNotice(problem);
}

void PromptReal(const std::string& Prompt, std::string& Answer, long double& Value) {
    int32_t code = 0;
    do {
        PromptText(Prompt, Answer);
        std::string number = Answer;  // the answer itself keeps its commas
        std::replace(number.begin(), number.end(), ',', '.');
        TextToReal(number, Value, code);
        if (code != 0) RejectionSignal(RealAnswerProblem(Answer, code));
    } while (code != 0);
}

void PromptInt(const std::string& Prompt, std::string& Answer, int32_t& Value) {
    int32_t code = 0;
    do {
        PromptText(Prompt, Answer);
        TextToInt(Answer, Value, code);
        if (code != 0) RejectionSignal(IntAnswerProblem(Answer, code));
    } while (code != 0);
}
