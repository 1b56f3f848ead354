// SPDX-License-Identifier: GPL-3.0-or-later
#include "framework/AstroPrompts.h"

#include "framework/NumberPrompts.h"
#include "framework/Eingabe.h"
#include "study/NumberAnswers.h"

const char* const RightAscensionPrompt = "Rektaszension in Grad oder h m s";
const char* const DeclinationPrompt = "Deklination in Grad";

namespace {

// Asks until check(answer) gives a value; a refused answer is named in red
// under the prompt of the next attempt and offered again as typed.
template <class T>
void PromptChecked(TEingabeDialog& dialog, const std::string& prompt, std::string& answer, T& value,
                   Result<T> (*check)(const std::string&)) {
    for (;;) {
        PromptText(dialog, prompt, answer);
        const Result<T> r = check(answer);
        if (r.ok) {
            value = r.value;
            return;
        }
        RejectionSignal(dialog, r.message);
    }
}

}  // namespace

void PromptDateTime(TEingabeDialog& Dialog, std::string& DayText, std::string& MonthText, std::string& YearText,
                    std::string& ClockText, TCalDate& Date, long double& Clock) {
    for (;;) {
        PromptChecked(Dialog, "Tag", DayText, Date.Day, DayAnswer);
        PromptChecked(Dialog, "Monat", MonthText, Date.Month, MonthAnswer);
        PromptChecked(Dialog, "Jahr", YearText, Date.Year, WholeNumberAnswer);
        const std::string problem = MissingDateProblem(Date);
        if (problem.empty()) break;
        // The day is what to change, whichever piece made the date impossible.
        RejectionSignal(Dialog, problem);
    }
    // A zone typed after the clock (21:17 MESZ) is turned into CET here,
    // with the date; the text stays as typed.
    ZonedClock zoned;
    PromptChecked(Dialog, "Uhrzeit (MEZ)", ClockText, zoned, ZonedClockAnswer);
    ToCet(Date, zoned.reading, zoned.offsetMinutes);
    Clock = zoned.reading;
}

void PromptSite(TEingabeDialog& Dialog, std::string& LonText, std::string& LatText, long double& LatDeg,
                long double& LonDeg) {
    // Latitude first, although its text is the second argument.
    PromptChecked(Dialog, " geogr. Breite in Grad", LatText, LatDeg, LatitudeAnswer);
    PromptChecked(Dialog, " geogr. Länge in Grad", LonText, LonDeg, LongitudeAnswer);
}

void PromptPosition(TEingabeDialog& Dialog, std::string& RaText, std::string& DecText, TPolar& positionDeg) {
    PromptChecked(Dialog, RightAscensionPrompt, RaText, positionDeg.Lon, RightAscensionAnswer);
    PromptChecked(Dialog, DeclinationPrompt, DecText, positionDeg.Lat, DeclinationAnswer);
}
