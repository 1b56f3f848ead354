// SPDX-License-Identifier: GPL-3.0-or-later
// The dialogue steps for one instant and for the observing site.

#include <cmath>

#include <gtest/gtest.h>

#include "astro/AstrRout.h"
#include "framework/AstroPrompts.h"
#include "framework/Surface.h"
#include "test_prompt_user.h"

using namespace prompttest;

namespace {

class AstroPromptTest : public ::testing::Test {
protected:
    void SetUp() override {
        delete EingabeDialog;
        EingabeDialog = new TEingabeDialog;
        CreateSurface(640, 480);
    }
};

TEST_F(AstroPromptTest, DateTimeAsksDayMonthYearClock) {
    ScriptedUser user({Ok("27"), Ok("12"), Ok("2015"), Ok("21,172")});
    std::string day = "26", month = "11", year = "2014", clock = "21.172";
    TCalDate date{0, 0, 0};
    long double c = 0;
    PromptDateTime(day, month, year, clock, date, c);
    EXPECT_EQ(user.Prompts(),
              (std::vector<std::string>{"Tag", "Monat", "Jahr", "Uhrzeit (MEZ)"}));
    EXPECT_EQ(user.Offered(), (std::vector<std::string>{"26", "11", "2014", "21.172"}));
    EXPECT_EQ(date.Day, 27);
    EXPECT_EQ(date.Month, 12);
    EXPECT_EQ(date.Year, 2015);
    EXPECT_EQ(c, 21.172L) << "the comma reads as the decimal point";
    EXPECT_EQ(day, "27");
    EXPECT_EQ(month, "12");
    EXPECT_EQ(year, "2015");
    EXPECT_EQ(clock, "21,172") << "the answer keeps its comma for the next dialogue";
}

TEST_F(AstroPromptTest, DateTimeAsksAgainUntilEachNumberParses) {
    ScriptedUser user({Ok("2,5"), Ok("3"), Ok("13"), Ok("1582"), Ok("x"), Ok("0.30")});
    std::string day = "1", month = "1", year = "2000", clock = "13.00";
    TCalDate date{0, 0, 0};
    long double c = 0;
    PromptDateTime(day, month, year, clock, date, c);
    EXPECT_EQ(user.Prompts(), (std::vector<std::string>{"Tag", "Tag", "Monat", "Jahr",
                                                        "Uhrzeit (MEZ)", "Uhrzeit (MEZ)"}));
    EXPECT_EQ(user.Offered()[1], "2,5");
    EXPECT_EQ(date.Day, 3);
    EXPECT_EQ(date.Month, 13) << "no plausibility check";
    EXPECT_EQ(date.Year, 1582);
    EXPECT_EQ(c, 0.30L);
}

TEST_F(AstroPromptTest, SiteAsksLatitudeFirst) {
    ScriptedUser user({Ok("48.93"), Ok("8,95")});
    std::string lonText = "8.95", latText = "48.93";
    long double latDeg = 0, lonDeg = 0;
    PromptSite(lonText, latText, latDeg, lonDeg);

    EXPECT_EQ(user.Prompts(),
              (std::vector<std::string>{" geogr. Breite in Grad", " geogr. Länge in Grad"}));
    EXPECT_EQ(user.Offered(), (std::vector<std::string>{"48.93", "8.95"}));
    EXPECT_EQ(lonText, "8,95");
    EXPECT_EQ(latText, "48.93");
    // Degrees as typed; the comma counts as the decimal point.
    EXPECT_EQ(latDeg, 48.93L);
    EXPECT_EQ(lonDeg, 8.95L);
}

}  // namespace
