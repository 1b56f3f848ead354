// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Why a number prompt refuses an answer, in German, for the red line of the
// next attempt. Code is the error position that TextToReal or TextToInt gave
// for the answer (not 0).

#include <cstdint>
#include <string>

#include "study/InputChecks.h"
#include "study/Outcome.h"

/// "Bitte eine Zahl eingeben" (nothing typed), "„1e5000“ ist zu groß" or
/// "„abc“ ist keine Zahl". Answer as typed; its commas count as points.
std::string RealAnswerProblem(const std::string& Answer, int32_t Code);
/// As RealAnswerProblem; a number with a fraction or exponent (12,0 or 1e3)
/// "ist keine ganze Zahl".
std::string IntAnswerProblem(const std::string& Answer, int32_t Code);

// The dialogue's answers one by one, as the window's prompts and the page's
// form both check them: the value, or the reason in the words the student sees.

/// A whole number.
Result<int32_t> WholeNumberAnswer(const std::string& Answer);
/// A whole number from Low to High; What names it in the reason ("Tag").
Result<int32_t> WholeNumberWithin(const std::string& Answer, int32_t Low, int32_t High,
                                  const char* What);
/// A day of a month (1 to 31) and a month (1 to 12); whether the date exists
/// is MissingDateProblem's to say.
Result<int32_t> DayAnswer(const std::string& Answer);
Result<int32_t> MonthAnswer(const std::string& Answer);
/// "" for a date of the calendar, else "den 31.04.2024 gibt es nicht (der
/// April hat 30 Tage)".
std::string MissingDateProblem(const TCalDate& Date);
/// Degrees as the number prompts take them (a comma is the decimal point),
/// within the quantity's range.
Result<long double> LatitudeAnswer(const std::string& Answer);
Result<long double> LongitudeAnswer(const std::string& Answer);
Result<long double> DeclinationAnswer(const std::string& Answer);
/// Degrees or hours with units, as ReadRightAscensionText reads them.
Result<long double> RightAscensionAnswer(const std::string& Answer);
/// 21:17:12, 21:17 or the reading 21.172 (hours.minutes).
Result<long double> ClockAnswer(const std::string& Answer);
/// As ClockAnswer, and a zone may follow ("21:17 MESZ", "21:17:12 UT",
/// "21:17 +02:00"); without one the clock is CET. The reading stays in its
/// zone: ToCet turns it, with its date, into CET.
Result<ZonedClock> ZonedClockAnswer(const std::string& Answer);
