// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The dialogue steps that ask for one instant and for the observing site.

#include <string>

#include "astro/AstrRout.h"

/// "Tag", "Monat", "Jahr", "Uhrzeit (MEZ)" in this order.
void PromptDateTime(std::string& DayText, std::string& MonthText, std::string& YearText,
                    std::string& ClockText, TCalDate& Date, long double& Clock);
/// Latitude first, then longitude, both in degrees as typed.
void PromptSite(std::string& LonText, std::string& LatText, long double& LatDeg,
                long double& LonDeg);
