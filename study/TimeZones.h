// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The zone a clock was read in. The program computes and shows CET (UT + 1 h
// all year); a clock read in summer time or in UT is turned into CET once,
// where it enters.

#include <cstdint>
#include <string>

#include "study/Outcome.h"

/// Minutes east of Greenwich.
constexpr int32_t CetOffsetMinutes = 60;
constexpr int32_t CestOffsetMinutes = 120;
constexpr int32_t UtOffsetMinutes = 0;
/// The widest offsets the world's clocks use, -12:00 to +14:00.
constexpr int32_t LeastOffsetMinutes = -12 * 60;
constexpr int32_t GreatestOffsetMinutes = 14 * 60;

/// "MEZ", "MESZ", "UT" (also "UTC", "GMT", "WEZ" +0, "CET", "CEST"), or
/// "+hh:mm" / "-hh:mm" / "+hh" as a photo's EXIF writes it; blanks around
/// are ignored, letters in either case. The value is minutes east of
/// Greenwich; the reason quotes the text as shown.
Result<int32_t> ReadZoneText(const std::string& text, const std::string& shown);

/// "MEZ", "MESZ", "UT" for those offsets, else "+hh:mm" / "-hh:mm".
std::string ZoneText(int32_t offsetMinutes);

/// The rule a rejected zone breaks, as messages state it.
constexpr const char* ZoneRule = "erlaubt sind MEZ, MESZ, UT oder +hh:mm";
