// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The dialogue steps that ask for one instant, the observing site and a
// measured position. Each answer is checked as it is given: a refused one is
// named in red in the same prompt, which asks again.

#include <string>

#include "astro/AstrRout.h"

class TEingabeDialog;

/// "Tag", "Monat", "Jahr", "Uhrzeit (MEZ)" in this order. A day past 31 or a
/// month past 12 is refused in its prompt; a date that does not exist (31
/// April) starts the three again at "Tag", naming it. The clock takes
/// 21:17:12, 21:17 and the reading 21.172 (hours.minutes), each optionally
/// with its zone after it (21:17 MESZ, 21:17 UT, 21:17 +02:00); Date and
/// Clock are the instant in CET, the texts as typed.
void PromptDateTime(TEingabeDialog& Dialog, std::string& DayText, std::string& MonthText, std::string& YearText,
                    std::string& ClockText, TCalDate& Date, long double& Clock);
/// Latitude first, then longitude, both in degrees as typed, each within its
/// range (study/InputChecks.h).
void PromptSite(TEingabeDialog& Dialog, std::string& LonText, std::string& LatText, long double& LatDeg,
                long double& LonDeg);
/// Right ascension in degrees or in hours with units (7h 33m 31s), then the
/// declination in degrees; positionDeg.Lon and .Lat in degrees.
void PromptPosition(TEingabeDialog& Dialog, std::string& RaText, std::string& DecText, TPolar& positionDeg);

/// The prompts' texts for right ascension and declination.
extern const char* const RightAscensionPrompt;  // "Rektaszension in Grad oder h m s"
extern const char* const DeclinationPrompt;     // "Deklination in Grad"
