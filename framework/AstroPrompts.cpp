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
void PromptChecked(const std::string& prompt, std::string& answer, T& value,
                   Result<T> (*check)(const std::string&)) {
    for (;;) {
        PromptText(prompt, answer);
        const Result<T> r = check(answer);
        if (r.ok) {
            value = r.value;
            return;
        }
        RejectionSignal(r.message);
    }
}

}  // namespace

void PromptDateTime(std::string& DayText, std::string& MonthText, std::string& YearText,
                    std::string& ClockText, TCalDate& Date, long double& Clock) {
    for (;;) {
        PromptChecked("Tag", DayText, Date.Day, DayAnswer);
        PromptChecked("Monat", MonthText, Date.Month, MonthAnswer);
        PromptChecked("Jahr", YearText, Date.Year, WholeNumberAnswer);
        const std::string problem = MissingDateProblem(Date);
        if (problem.empty()) break;
        // The day is what to change, whichever piece made the date impossible.
        RejectionSignal(problem);
    }
    // A zone typed after the clock (21:17 MESZ) is turned into CET here,
    // with the date; the text stays as typed.
    ZonedClock zoned;
    PromptChecked("Uhrzeit (MEZ)", ClockText, zoned, ZonedClockAnswer);
    ToCet(Date, zoned.reading, zoned.offsetMinutes);
    Clock = zoned.reading;
}

void PromptSite(std::string& LonText, std::string& LatText, long double& LatDeg,
                long double& LonDeg) {
    // Latitude first, although its text is the second argument.
    PromptChecked(" geogr. Breite in Grad", LatText, LatDeg, LatitudeAnswer);
    PromptChecked(" geogr. Länge in Grad", LonText, LonDeg, LongitudeAnswer);
}

void PromptPosition(std::string& RaText, std::string& DecText, TPolar& positionDeg) {
    PromptChecked(RightAscensionPrompt, RaText, positionDeg.Lon, RightAscensionAnswer);
    PromptChecked(DeclinationPrompt, DecText, positionDeg.Lat, DeclinationAnswer);
}
