// SPDX-License-Identifier: GPL-3.0-or-later
#include "framework/AstroPrompts.h"

#include <algorithm>
#include <functional>

#include "framework/Charts.h"
#include "framework/Eingabe.h"
#include "study/InputChecks.h"
#include "study/NumberAnswers.h"
#include "study/NumberTexts.h"

const char* const RightAscensionPrompt = "Rektaszension in Grad oder h m s";
const char* const DeclinationPrompt = "Deklination in Grad";

namespace {

constexpr int32_t LastDayOfAnyMonth = 31;
constexpr int32_t MonthsInYear = 12;

// Asks until check(answer) gives a value; a refused answer is named in red
// under the prompt of the next attempt and offered again as typed.
template <class T>
void PromptChecked(const std::string& prompt, std::string& answer, T& value,
                   const std::function<Result<T>(const std::string&)>& check) {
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

// An integer between low and high; what names the rule ("Tag", "1 bis 31").
void PromptIntWithin(const std::string& prompt, std::string& answer, int32_t& value,
                     int32_t low, int32_t high, const char* what) {
    PromptChecked<int32_t>(prompt, answer, value, [=](const std::string& a) {
        int32_t v = 0, code = 0;
        TextToInt(a, v, code);
        if (code != 0) return Result<int32_t>::Fail(IntAnswerProblem(a, code));
        if (v < low || v > high)
            return Result<int32_t>::Fail(GermanQuoted(a) + " ist kein " + what + "; erlaubt sind " +
                                         std::to_string(low) + " bis " + std::to_string(high));
        return Result<int32_t>::Fine(v);
    });
}

// A number as PromptReal takes it (a comma is the decimal point), within range.
void PromptDegrees(const std::string& prompt, std::string& answer, long double& value,
                   DegreeRange range, const char* what) {
    PromptChecked<long double>(prompt, answer, value, [=](const std::string& a) {
        std::string number = a;
        std::replace(number.begin(), number.end(), ',', '.');
        long double v = 0;
        int32_t code = 0;
        TextToReal(number, v, code);
        if (code != 0) return Result<long double>::Fail(RealAnswerProblem(a, code));
        if (!InRange(v, range))
            return Result<long double>::Fail(std::string(what) + " " + GermanQuoted(a) +
                                             " liegt nicht " + RangeText(range));
        return Result<long double>::Fine(v);
    });
}

bool Blank(const std::string& a) { return TrimBlanks(a).empty(); }

}  // namespace

void PromptDateTime(std::string& DayText, std::string& MonthText, std::string& YearText,
                    std::string& ClockText, TCalDate& Date, long double& Clock) {
    for (;;) {
        PromptIntWithin("Tag", DayText, Date.Day, 1, LastDayOfAnyMonth, "Tag");
        PromptIntWithin("Monat", MonthText, Date.Month, 1, MonthsInYear, "Monat");
        PromptInt("Jahr", YearText, Date.Year);
        const std::string reason = MissingDateReason(Date);
        if (reason.empty()) break;
        // The day is what to change, whichever piece made the date impossible.
        RejectionSignal("den " + DateText(Date) + " gibt es nicht (" + reason + ")");
    }
    PromptChecked<long double>("Uhrzeit (MEZ)", ClockText, Clock, [](const std::string& a) {
        if (Blank(a)) return Result<long double>::Fail("Bitte eine Uhrzeit eingeben");
        return ReadClockText(a, GermanQuoted(a), ClockForms::ColonsOrReading);
    });
}

void PromptSite(std::string& LonText, std::string& LatText, long double& LatDeg,
                long double& LonDeg) {
    // Latitude first, although its text is the second argument.
    PromptDegrees(" geogr. Breite in Grad", LatText, LatDeg, LatitudeRange,
                  "die geographische Breite");
    PromptDegrees(" geogr. Länge in Grad", LonText, LonDeg, LongitudeRange,
                  "die geographische Länge");
}

void PromptPosition(std::string& RaText, std::string& DecText, TPolar& positionDeg) {
    PromptChecked<long double>(RightAscensionPrompt, RaText, positionDeg.Lon,
                               [](const std::string& a) {
                                   if (Blank(a))
                                       return Result<long double>::Fail("Bitte eine Zahl eingeben");
                                   return ReadRightAscensionText(a, GermanQuoted(a));
                               });
    PromptDegrees(DeclinationPrompt, DecText, positionDeg.Lat, DeclinationRange, "die Deklination");
}
