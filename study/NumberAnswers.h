// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Why a number prompt refuses an answer, in German, for the red line of the
// next attempt. Code is the error position that TextToReal or TextToInt gave
// for the answer (not 0).

#include <cstdint>
#include <string>

/// "Bitte eine Zahl eingeben" (nothing typed), "„1e5000“ ist zu groß" or
/// "„abc“ ist keine Zahl". Answer as typed; its commas count as points.
std::string RealAnswerProblem(const std::string& Answer, int32_t Code);
/// As RealAnswerProblem; a number with a fraction or exponent (12,0 or 1e3)
/// "ist keine ganze Zahl".
std::string IntAnswerProblem(const std::string& Answer, int32_t Code);
