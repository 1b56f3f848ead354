// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "study/TimeZones.h"

namespace {

// Offsets are minutes east of UT. Names are read regardless of case and of blanks around them, and
// an offset may be written +hh:mm, +hhmm or +hh.
TEST(TimeZones, NamesAndOffsetsAsUsersAndCamerasWriteThem) {
    struct Case {
        const char* text;
        int32_t minutes;
    };
    // MEZ/MESZ: the German names of CET/CEST; EXIF's OffsetTime is "+hh:mm".
    const Case cases[] = {
        {"MEZ", 60},      {"mesz", 120},  {" UT ", 0},     {"UTC", 0},
        {"+01:00", 60},   {"+02:00", 120}, {"-05:00", -300}, {"+05:30", 330},
        {"+0545", 345},   {"-03", -180},  {"+14:00", 840},  {"-12:00", -720},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const auto zone = ReadZoneText(c.text, "x");
        ASSERT_TRUE(zone.ok) << zone.message;
        EXPECT_EQ(zone.value, c.minutes);
    }
}

TEST(TimeZones, RefusedTextsNameTheTextAndTheRule) {
    // Refused: an empty text, an unknown name, a one-digit hour, 60 minutes, offsets beyond +14:00
    // or -12:00, a missing sign, and text after the offset or minutes missing from it.
    for (const char* text : {"", "MEZZ", "+1", "+01:60", "+15:00", "-12:30", "01:00", "+01:00x", "+01:"}) {
        SCOPED_TRACE(text);
        const auto zone = ReadZoneText(text, "„z“");
        EXPECT_FALSE(zone.ok);
        // Every refusal must name the text by the quoted form passed in and state ZoneRule.
        EXPECT_NE(zone.message.find("„z“"), std::string::npos);
        EXPECT_NE(zone.message.find(ZoneRule), std::string::npos);
    }
}

// ZoneText must write each offset so that ReadZoneText gives the same minutes back. 60 comes out
// as its name, and -300 as a signed offset.
TEST(TimeZones, TextReadsBackToTheSameOffset) {
    for (int32_t minutes : {0, 60, 120, -300, 330, 345, -720, 840}) {
        SCOPED_TRACE(minutes);
        const auto back = ReadZoneText(ZoneText(minutes), "x");
        ASSERT_TRUE(back.ok);
        EXPECT_EQ(back.value, minutes);
    }
    EXPECT_EQ(ZoneText(60), "MEZ");
    EXPECT_EQ(ZoneText(-300), "-05:00");
}

}  // namespace
