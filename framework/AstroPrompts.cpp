// SPDX-License-Identifier: GPL-3.0-or-later
#include "framework/AstroPrompts.h"

#include "framework/Charts.h"

void PromptDateTime(std::string& DayText, std::string& MonthText, std::string& YearText,
                    std::string& ClockText, TCalDate& Date, long double& Clock) {
    PromptInt("Tag", DayText, Date.Day);
    PromptInt("Monat", MonthText, Date.Month);
    PromptInt("Jahr", YearText, Date.Year);
    PromptReal("Uhrzeit (MEZ)", ClockText, Clock);
}

void PromptSite(std::string& LonText, std::string& LatText, long double& LatDeg,
                long double& LonDeg) {
    // Latitude first, although its text is the second argument.
    PromptReal(" geogr. Breite in Grad", LatText, LatDeg);
    PromptReal(" geogr. Länge in Grad", LonText, LonDeg);
}
