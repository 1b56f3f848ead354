// SPDX-License-Identifier: GPL-3.0-or-later
#include "study/TimeZones.h"

#include <cctype>
#include <cstdio>

#include "study/InputChecks.h"

namespace {

// Pairs an upper-case zone name with its offset in minutes east of Greenwich.
struct NamedZone {
    const char* name;
    int32_t offsetMinutes;
};
// Upper case; the German names first, as ZoneText gives them.
constexpr NamedZone NamedZones[] = {
    {"MEZ", CetOffsetMinutes},  {"MESZ", CestOffsetMinutes}, {"UT", UtOffsetMinutes},
    {"UTC", UtOffsetMinutes},   {"GMT", UtOffsetMinutes},    {"WEZ", UtOffsetMinutes},
    {"CET", CetOffsetMinutes},  {"CEST", CestOffsetMinutes},
};

std::string Upper(const std::string& text) {
    std::string up = text;
    for (char& c : up) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return up;
}

// Reads the two decimal digits at text[at] and text[at+1] into value. It returns false, leaving
// value untouched, when fewer than two characters remain or either one is not a digit.
bool TwoDigits(const std::string& text, size_t at, int32_t& value) {
    if (at + 2 > text.size() || !std::isdigit(static_cast<unsigned char>(text[at])) ||
        !std::isdigit(static_cast<unsigned char>(text[at + 1])))
        return false;
    value = (text[at] - '0') * 10 + (text[at + 1] - '0');
    return true;
}

/// "+hh:mm", "+hhmm" or "+hh" (also with "-"); false for anything else.
bool ReadSignedOffset(const std::string& text, int32_t& minutes) {
    if (text.empty() || (text[0] != '+' && text[0] != '-')) return false;
    int32_t hours = 0, mins = 0;
    if (!TwoDigits(text, 1, hours)) return false;
    // After the sign and hour digits comes an optional colon, then either exactly two minute
    // digits that end the text, or nothing. For example, "+0530" and "+05:30" give 330, and "+05"
    // gives 300.
    size_t at = 3;
    if (at < text.size() && text[at] == ':') ++at;
    if (at < text.size()) {
        if (!TwoDigits(text, at, mins) || at + 2 != text.size()) return false;
    } else if (at != 3) {
        return false;  // "+01:" without minutes
    }
    // Hours are not bounded here; the caller checks the whole offset against its range.
    if (mins >= 60) return false;
    minutes = (text[0] == '-' ? -1 : 1) * (hours * 60 + mins);
    return true;
}

}  // namespace

Result<int32_t> ReadZoneText(const std::string& text, const std::string& shown) {
    const std::string trimmed = TrimBlanks(text);
    const std::string up = Upper(trimmed);
    // Names match without regard to case, since the trimmed text has been upper-cased.
    for (const NamedZone& zone : NamedZones)
        if (up == zone.name) return Result<int32_t>::Fine(zone.offsetMinutes);
    int32_t minutes = 0;
    // "+14:30" parses to 870 but lies outside -720..840, so it falls through to the failure.
    if (ReadSignedOffset(trimmed, minutes) && minutes >= LeastOffsetMinutes &&
        minutes <= GreatestOffsetMinutes)
        return Result<int32_t>::Fine(minutes);
    return Result<int32_t>::Fail("Zeitzone " + shown + " unbekannt: " + ZoneRule);
}

std::string ZoneText(int32_t offsetMinutes) {
    if (offsetMinutes == CetOffsetMinutes) return "MEZ";
    if (offsetMinutes == CestOffsetMinutes) return "MESZ";
    if (offsetMinutes == UtOffsetMinutes) return "UT";
    // Sign and magnitude are written apart so that -90 becomes "-01:30" rather than "+-1:-30".
    const int32_t magnitude = offsetMinutes < 0 ? -offsetMinutes : offsetMinutes;
    char text[16];
    std::snprintf(text, sizeof text, "%c%02d:%02d", offsetMinutes < 0 ? '-' : '+',
                  static_cast<int>(magnitude / 60), static_cast<int>(magnitude % 60));
    return text;
}
