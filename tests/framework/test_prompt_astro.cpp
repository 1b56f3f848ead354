// SPDX-License-Identifier: GPL-3.0-or-later
// The dialogue steps for one instant and for the observing site.

#include <cmath>

#include <gtest/gtest.h>

#include "astro/AstrRout.h"
#include "framework/AstroPrompts.h"
#include "framework/Surface.h"
#include "test_prompt_user.h"
#include "tests/framework/TestLoop.h"

using namespace prompttest;

namespace {

// Fixture shared by every test here. SetUp deletes the previous global TestDialog and makes a new
// one on TestWindow, so each test starts without another test's dialog or its red notice line.
// ScriptedUser polls this same global. The 640x480 surface restores the size that other tests may
// change.
class AstroPromptTest : public ::testing::Test {
protected:
    void SetUp() override {
        delete TestDialog;
        TestDialog = new TEingabeDialog(TestWindow);
        CreateSurface(TestSurface, 640, 480);
    }
};

TEST_F(AstroPromptTest, DateTimeAsksDayMonthYearClock) {
    // Replies are used in order, one per prompt. The clock answer is typed with a comma to check
    // that it is read as a decimal point.
    ScriptedUser user({Ok("27"), Ok("12"), Ok("2015"), Ok("21,172")});
    // Each string is both the answer offered in the edit field and, afterwards, the text the user
    // typed.
    std::string day = "26", month = "11", year = "2014", clock = "21.172";
    TCalDate date{0, 0, 0};
    long double c = 0;
    PromptDateTime(TestPromptDialog(), day, month, year, clock, date, c);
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

// Each refused answer asks only its own field again. "2,5" is not a whole day, "13" is not a month
// and "x" is not a time, so seven prompts are needed for four fields.
TEST_F(AstroPromptTest, DateTimeAsksAgainUntilEachNumberParses) {
    ScriptedUser user({Ok("2,5"), Ok("3"), Ok("13"), Ok("10"), Ok("1582"), Ok("x"), Ok("0.30")});
    std::string day = "1", month = "1", year = "2000", clock = "13.00";
    TCalDate date{0, 0, 0};
    long double c = 0;
    PromptDateTime(TestPromptDialog(), day, month, year, clock, date, c);
    EXPECT_EQ(user.Prompts(), (std::vector<std::string>{"Tag", "Tag", "Monat", "Monat", "Jahr",
                                                        "Uhrzeit (MEZ)", "Uhrzeit (MEZ)"}));
    // The second day prompt offers the refused "2,5" as it was typed, not the earlier "1".
    EXPECT_EQ(user.Offered()[1], "2,5");
    // seen[3] is the second month prompt, which carries the reason the 13 given at seen[2] was
    // refused.
    EXPECT_EQ(user.seen[3].notice, "„13“ ist kein Monat; erlaubt sind 1 bis 12");
    EXPECT_EQ(date.Day, 3);
    EXPECT_EQ(date.Month, 10);
    EXPECT_EQ(date.Year, 1582);
    EXPECT_EQ(c, 0.30L);
}

// Each answer is checked in its own prompt, which names the reason in red
// and asks again; nothing waits for the end of the dialogue.
TEST_F(AstroPromptTest, ImpossibleAnswersAreNamedInTheirPrompt) {
    // notice is compared with the last prompt only. reading is the clock value in hours.minutes
    // form, as a long double.
    struct Case {
        const char* name;
        std::vector<Reply> replies;
        std::vector<std::string> prompts;
        std::string notice;      // shown at the last prompt
        TCalDate date;
        long double reading;
    };
    // Calendar facts: April has 30 days; 2023 is no leap year. The readings
    // are hours.minutes: 21:17:12 is 21 h 17.2 min.
    const Case cases[] = {
        {"21:17:12 as the clock file demands it",
         {Ok("26"), Ok("12"), Ok("2015"), Ok("21:17:12")},
         {"Tag", "Monat", "Jahr", "Uhrzeit (MEZ)"}, "", {26, 12, 2015}, 21.172L},
        {"21:17 without seconds", {Ok("26"), Ok("12"), Ok("2015"), Ok("21:17")},
         {"Tag", "Monat", "Jahr", "Uhrzeit (MEZ)"}, "", {26, 12, 2015}, 21.17L},
        {"75 minutes", {Ok("26"), Ok("12"), Ok("2015"), Ok("21.75"), Ok("21.172")},
         {"Tag", "Monat", "Jahr", "Uhrzeit (MEZ)", "Uhrzeit (MEZ)"},
         "„21.75“ ist keine Uhrzeit; erlaubt sind 0.00 bis 24.00, Minuten unter 60",
         {26, 12, 2015}, 21.172L},
        {"past 24:00", {Ok("26"), Ok("12"), Ok("2015"), Ok("24:01"), Ok("24:00")},
         {"Tag", "Monat", "Jahr", "Uhrzeit (MEZ)", "Uhrzeit (MEZ)"},
         "„24:01“ ist keine Uhrzeit; erlaubt sind 00:00:00 bis 24:00:00, Minuten und Sekunden "
         "unter 60",
         {26, 12, 2015}, 24.0L},
        {"31 April asks again from the day",
         {Ok("31"), Ok("4"), Ok("2015"), Ok("30"), Ok("4"), Ok("2015"), Ok("7.5")},
         {"Tag", "Monat", "Jahr", "Tag", "Monat", "Jahr", "Uhrzeit (MEZ)"}, "",
         {30, 4, 2015}, 7.5L},
        {"29 February of a common year",
         {Ok("29"), Ok("2"), Ok("2023"), Ok("28"), Ok("2"), Ok("2023"), Ok("12:00")},
         {"Tag", "Monat", "Jahr", "Tag", "Monat", "Jahr", "Uhrzeit (MEZ)"}, "",
         {28, 2, 2023}, 12.0L},
        {"day 32", {Ok("32"), Ok("1"), Ok("1"), Ok("2015"), Ok("0:00")},
         {"Tag", "Tag", "Monat", "Jahr", "Uhrzeit (MEZ)"}, "", {1, 1, 2015}, 0.0L},
    };
    // Each case gets its own ScriptedUser. It is destroyed at the end of the iteration, while
    // SCOPED_TRACE is still active, so its check that every reply was used names the case.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedUser user(c.replies);
        std::string day = "1", month = "1", year = "2000", clock = "13.00";
        TCalDate date{0, 0, 0};
        // Starting at -1 shows up any case in which PromptDateTime never writes the reading.
        long double reading = -1;
        PromptDateTime(TestPromptDialog(), day, month, year, clock, date, reading);
        EXPECT_EQ(user.Prompts(), c.prompts);
        // An empty expected notice means the last prompt shows no red line. In the date cases the
        // impossible day is reported at the repeated day prompt, not at the last one.
        EXPECT_EQ(user.seen.back().notice, c.notice);
        EXPECT_EQ(date.Day, c.date.Day);
        EXPECT_EQ(date.Month, c.date.Month);
        EXPECT_EQ(date.Year, c.date.Year);
        // Exact long double comparison: 21:17:12 must give the same value as the literal 21.172L.
        EXPECT_EQ(reading, c.reading) << "the bits of the reading typed";
    }
}

TEST_F(AstroPromptTest, TheImpossibleDateIsNamedAtTheDay) {
    ScriptedUser user({Ok("31"), Ok("4"), Ok("2015"), Ok("30"), Ok("4"), Ok("2015"), Ok("7.5")});
    std::string day = "1", month = "1", year = "2000", clock = "13.00";
    TCalDate date{0, 0, 0};
    long double reading = -1;
    PromptDateTime(TestPromptDialog(), day, month, year, clock, date, reading);
    // Seven prompts: day, month and year, the same three again after the impossible date, then the
    // clock.
    ASSERT_EQ(user.seen.size(), 7u);
    EXPECT_EQ(user.seen[3].prompt, "Tag");
    // The day prompt that asks again offers "31" for editing, not the "30" that follows.
    EXPECT_EQ(user.seen[3].offered, "31") << "the answer as typed, to be changed";
    EXPECT_EQ(user.seen[3].notice, "den 31.04.2015 gibt es nicht (der April hat 30 Tage)");
    EXPECT_EQ(user.seen[4].notice, "") << "the red line belongs to one prompt only";
    EXPECT_EQ(user.seen[0].notice, "");
}

TEST_F(AstroPromptTest, LatitudeAndDeclinationWithinNinetyDegrees) {
    {
        // Latitude is asked first, so "95" is refused as latitude and "-48,93" takes its place.
        // "8.95" then answers longitude.
        ScriptedUser user({Ok("95"), Ok("-48,93"), Ok("8.95")});
        std::string lonText = "8.95", latText = "48.93";
        long double latDeg = 0, lonDeg = 0;
        PromptSite(TestPromptDialog(), lonText, latText, latDeg, lonDeg);
        ASSERT_EQ(user.seen.size(), 3u);
        EXPECT_EQ(user.seen[1].prompt, " geogr. Breite in Grad");
        EXPECT_EQ(user.seen[1].notice,
                  "die geographische Breite „95“ liegt nicht zwischen -90° und 90°");
        EXPECT_EQ(latDeg, -48.93L);
    }

    // Right ascension may be typed in h m s with a comma in the seconds. "-90,5" is refused as
    // declination and "16.67" accepted.
    ScriptedUser position({Ok("7h 33m 31,2s"), Ok("-90,5"), Ok("16.67")});
    std::string raText = "113.38", decText = "16.67";
    TPolar p{0, 0, 0};
    PromptPosition(TestPromptDialog(), raText, decText, p);
    EXPECT_EQ(position.Prompts(), (std::vector<std::string>{"Rektaszension in Grad oder h m s",
                                                            "Deklination in Grad",
                                                            "Deklination in Grad"}));
    EXPECT_EQ(position.seen[2].notice, "die Deklination „-90,5“ liegt nicht zwischen -90° und 90°");
    // 15° to the hour: 7h 33m 31.2s = 7.558666… h = 113.38°
    EXPECT_NEAR(static_cast<double>(p.Lon), 113.38, 1e-12);
    // The text stays as typed rather than being replaced by the computed degrees.
    EXPECT_EQ(raText, "7h 33m 31,2s") << "offered as typed next time";
    EXPECT_EQ(p.Lat, 16.67L);
}

TEST_F(AstroPromptTest, RightAscensionInHoursRefusedWithItsReason) {
    // "7h 75m" fails on its minutes and "25h" on the 0h to 24h range. "7,558h" then gives 7.558 ×
    // 15 = 113.37°.
    ScriptedUser user({Ok("7h 75m"), Ok("25h"), Ok("7,558h"), Ok("16.67")});
    std::string raText = "113.38", decText = "16.67";
    TPolar p{0, 0, 0};
    PromptPosition(TestPromptDialog(), raText, decText, p);
    ASSERT_EQ(user.seen.size(), 4u);
    // seen[1] is the prompt after "7h 75m", so it names that answer's reason.
    EXPECT_EQ(user.seen[1].notice,
              "„7h 75m“ ist keine Rektaszension; Minuten und Sekunden müssen unter 60 liegen");
    EXPECT_EQ(user.seen[2].notice, "die Rektaszension „25h“ liegt nicht zwischen 0h und 24h");
    EXPECT_NEAR(static_cast<double>(p.Lon), 113.37, 1e-12);  // 7.558 h × 15
}

// Latitude is prompted before longitude, even though PromptSite takes the longitude text as its
// first string argument.
TEST_F(AstroPromptTest, SiteAsksLatitudeFirst) {
    ScriptedUser user({Ok("48.93"), Ok("8,95")});
    std::string lonText = "8.95", latText = "48.93";
    long double latDeg = 0, lonDeg = 0;
    PromptSite(TestPromptDialog(), lonText, latText, latDeg, lonDeg);

    EXPECT_EQ(user.Prompts(),
              (std::vector<std::string>{" geogr. Breite in Grad", " geogr. Länge in Grad"}));
    // The stored strings are offered as defaults, in prompt order.
    EXPECT_EQ(user.Offered(), (std::vector<std::string>{"48.93", "8.95"}));
    EXPECT_EQ(lonText, "8,95");
    EXPECT_EQ(latText, "48.93");
    // Degrees as typed; the comma counts as the decimal point.
    EXPECT_EQ(latDeg, 48.93L);
    EXPECT_EQ(lonDeg, 8.95L);
}

}  // namespace
