// SPDX-License-Identifier: GPL-3.0-or-later
// One session for both editions: the ways in, what a failed study leaves
// alone, the options a study is made with, the charts laid out once, the
// notices shown once, and the files that come out.

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "session/Session.h"
#include "tests/support/ShippedData.h"

namespace {

namespace fs = std::filesystem;

// Reads the shipped measurement file in binary mode, so its bytes reach the reader exactly as
// stored, line endings included; the tests hand these bytes to StudyMeasurementFile as an uploaded
// file would arrive.
std::string ShippedBytes() {
    const fs::path file = testsupport::ShippedData("MesswerteMondparallaxe.csv");
    std::ifstream in(file, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// Compares the numbers a study rests on with exact equality: the site, the three clocks, the three
// measured positions and the frame. A reading that rounds even one of them differently fails.
// Dates and texts are not compared here.
bool SameNumbers(const Observation& a, const Observation& b) {
    return a.LatDeg == b.LatDeg && a.LonDeg == b.LonDeg && a.StartClock == b.StartClock &&
           a.EndClock == b.EndClock && a.InterestClock == b.InterestClock &&
           a.Measured1.Lon == b.Measured1.Lon && a.Measured1.Lat == b.Measured1.Lat &&
           a.Measured2.Lon == b.Measured2.Lon && a.Measured2.Lat == b.Measured2.Lat &&
           a.Measured3.Lon == b.Measured3.Lon && a.Measured3.Lat == b.Measured3.Lat &&
           a.Frame == b.Frame;
}

// One 800 by 600 frame with a default text cell, shared so that repeated Charts calls ask for an
// identical layout.
constexpr ChartFrame Frame800{800, 600, {}};

TEST(SessionTest, TheShippedFileAndTheFormOfTheShippedObservationGiveTheSameStudy) {
    // The shipped file holds the observation the dialogue offers first
    // (26./27. 12. 2015 at 48.93°, 8.95°): two ways in, one study.
    Session typed, read;
    // A fresh session has no study, and a table asked for before any study comes back empty rather
    // than failing.
    EXPECT_FALSE(typed.HasStudy());
    EXPECT_EQ(typed.Table(SessionTable::MoonTrack), "") << "no table before a study";
    // A fresh session's LastAnswers are the dialogue's first offer, which is the observation the
    // shipped file holds.
    ASSERT_TRUE(typed.StudyForm(typed.LastAnswers(), {}).ok);
    const Outcome file = read.StudyMeasurementFile(ShippedBytes(), "Messwerte.csv", {});
    ASSERT_TRUE(file.ok) << file.message;
    // The session keeps the name it was handed, not the path of the shipped file.
    EXPECT_EQ(read.Offered().MeasurementFileName, "Messwerte.csv");
    EXPECT_TRUE(SameNumbers(typed.CurrentStudy()->Obs, read.CurrentStudy()->Obs));
    for (SessionTable t : {SessionTable::MoonTrack, SessionTable::Effect}) {
        EXPECT_FALSE(typed.Table(t).empty());
        EXPECT_EQ(typed.Table(t), read.Table(t));
    }
    // TableNamed maps the German table names to the session's tables; "Messwerte" names none of
    // them, so it gives no value.
    EXPECT_EQ(TableNamed("Mondbahn"), SessionTable::MoonTrack);
    EXPECT_EQ(TableNamed("Parallaxe-Effekt"), SessionTable::Effect);
    EXPECT_FALSE(TableNamed("Messwerte").has_value());
}

TEST(SessionTest, AFailedStudyNamesWhereAndLeavesTheLastStudyAndItsOptions) {
    Session s;
    SessionOptions contrast;
    contrast.look.Colours = ChartColours::Contrast;
    // The contrast look and the Effect chart are set before the failures so the end of the test
    // can show that no failed study resets them.
    ASSERT_TRUE(s.StudyForm(s.LastAnswers(), contrast).ok);
    s.ShowOtherChart();
    const std::string table = s.Table(SessionTable::Effect);

    // Each case's study runs while the array is built, in order and on the same session s, before
    // any check.
    struct Case { const char* name; Outcome outcome; const char* starts; };
    FormTexts badLatitude = s.LastAnswers();
    badLatitude[static_cast<int>(FormField::Lat)] = "91";
    FormTexts april31 = s.LastAnswers();
    // The day 31 is refused only together with month 4, which has 30 days.
    april31[static_cast<int>(FormField::StartDay)] = "31";
    april31[static_cast<int>(FormField::StartMonth)] = "4";
    const Case cases[] = {
        // The form's message: the dialogue's heading and question, then why.
        {"latitude over 90°", s.StudyForm(badLatitude, {}), "Beobachtungsort, geogr. Breite in Grad: "},
        {"31 April", s.StudyForm(april31, {}), "Anfang des Bezugsintervalls, Tag: "},
        // The reader's message quotes the name the student knows, not a scratch file.
        {"three lines", s.StudyMeasurementFile("a\nb\nc\n", "kurz.csv", {}),
         "Zeile 4 fehlt: die Datei \"kurz.csv\" hat nur 3 Zeilen"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(c.outcome.ok);
        // rfind with position 0 only matches at the start, so this checks that the message begins
        // with the expected prefix.
        EXPECT_EQ(c.outcome.message.rfind(c.starts, 0), 0u) << c.outcome.message;
    }
    // After three failures the last good study's table, its look and the shown chart are all still
    // those set above.
    EXPECT_EQ(s.Table(SessionTable::Effect), table);
    EXPECT_EQ(s.Look().Colours, ChartColours::Contrast);
    EXPECT_EQ(s.ShownChart(), SessionChart::Effect);
}

TEST(SessionTest, OptionsChooseTheFrameAndTheErrorOverTheObservationsOwn) {
    Session s;
    SessionOptions options;
    options.frame = Equinox::J2000;
    options.measurementErrorDeg = 0.05L;
    s.SetOptions(options);
    // Offered after SetOptions, the observation already carries the options' frame instead of its
    // own.
    s.Offer(DefaultObservation());
    EXPECT_EQ(s.Offered().Frame, Equinox::J2000) << "offered as it will be studied";
    ASSERT_TRUE(s.StudyMeasurementFile(ShippedBytes(), "m.csv", options).ok);
    EXPECT_EQ(s.CurrentStudy()->Parallax.Frame, Equinox::J2000);
    // The options' 0.05° replaces the error the file states.
    EXPECT_EQ(s.CurrentStudy()->Distance.MeasurementErrorDeg, 0.05L);

    // Without a choice the file's 14th line decides.
    const std::string j2000File = ShippedBytes() + "Aequinoktium;J2000\n";
    // With empty options the appended line decides: J2000 here, then the plain file gives the
    // equinox of date and the default error.
    ASSERT_TRUE(s.StudyMeasurementFile(j2000File, "j.csv", {}).ok);
    EXPECT_EQ(s.CurrentStudy()->Parallax.Frame, Equinox::J2000);
    ASSERT_TRUE(s.StudyMeasurementFile(ShippedBytes(), "d.csv", {}).ok);
    EXPECT_EQ(s.CurrentStudy()->Parallax.Frame, Equinox::OfDate);
    EXPECT_EQ(s.CurrentStudy()->Distance.MeasurementErrorDeg, DefaultMeasurementErrorDeg);
}

TEST(SessionTest, ChartsAreLaidOutOnceAndAgainOnlyForANewStudyLookOrFrame) {
    Session s;
    EXPECT_FALSE(s.Chart(SessionChart::Moon, Frame800).has_value());
    ASSERT_TRUE(s.StudyForm(s.LastAnswers(), {}).ok);
    EXPECT_EQ(s.ShownChart(), SessionChart::Moon) << "a new study shows the moon chart first";
    s.ShowOtherChart();
    EXPECT_EQ(s.ShownChart(), SessionChart::Effect);
    s.ShowOtherChart();
    EXPECT_EQ(s.ShownChart(), SessionChart::Moon);

    // layout identifies one laying out of the lists; an unchanged value on repeated calls means
    // the lists were not built again.
    const uint64_t first = s.Charts(Frame800).layout;
    EXPECT_EQ(s.Charts(Frame800).layout, first) << "the same frame: the same lists";
    EXPECT_EQ(s.Charts(Frame800).moon.width, 800);
    EXPECT_FALSE(s.Charts(Frame800).effect.items.empty());
    const ChartFrame wide{1920, 1080, {}};
    const uint64_t second = s.Charts(wide).layout;
    EXPECT_NE(second, first) << "a new frame";
    EXPECT_EQ(s.Charts(wide).moon.width, 1920);
    s.SetLook(ChartLook{ChartColours::Contrast});
    const uint64_t third = s.Charts(wide).layout;
    EXPECT_NE(third, second) << "a new look";
    // Studying the same answers again still counts as a new study and gives a new layout.
    ASSERT_TRUE(s.StudyForm(s.LastAnswers(), {}).ok);
    EXPECT_NE(s.Charts(wide).layout, third) << "a new study";
}

TEST(SessionTest, NoticesWaitForTheirScreenAndAreShownOnce) {
    Session s;
    // Each screen keeps its own notice, so the chart notice and the dialogue notice do not replace
    // each other.
    s.Note(NextScreen::Chart, "Bild gespeichert");
    s.Note(NextScreen::Dialogue, "Unerwarteter Fehler");
    EXPECT_EQ(s.TakeNotice(NextScreen::Chart), "Bild gespeichert");
    EXPECT_EQ(s.TakeNotice(NextScreen::Chart), "");
    // Notice reads without removing, unlike TakeNotice, so the dialogue notice is still there when
    // the next Note replaces it.
    EXPECT_EQ(s.Notice(NextScreen::Dialogue), "Unerwarteter Fehler");
    s.Note(NextScreen::Dialogue, "neuer");
    EXPECT_EQ(s.TakeNotice(NextScreen::Dialogue), "neuer") << "a later notice replaces one there";
}

TEST(SessionTest, WhatLeavesTheSessionReadsBackToTheSameObservationAndPages) {
    Session s;
    FormTexts texts = s.LastAnswers();
    // The seconds differ from the shipped clock, so the round trip must carry seconds through the
    // written file.
    texts[static_cast<int>(FormField::StartClock)] = "21:17:30";
    ASSERT_TRUE(s.StudyForm(texts, {}).ok);
    const std::string file = s.MeasurementFileText();
    const Result<Observation> back = ReadMeasurementText(file, "zurueck.csv");
    ASSERT_TRUE(back.ok) << back.message;
    EXPECT_TRUE(SameNumbers(back.value, s.CurrentStudy()->Obs));

    // Page 1 of 2 and page 2 of 2, on A4 landscape (297 x 210 mm: wider than high).
    for (int page : {1, 2}) {
        SCOPED_TRACE(page);
        // Page 1 draws the Moon chart and page 2 the Effect chart; both must be landscape and not
        // empty.
        const std::optional<DrawingList> sheet =
            s.WorksheetPage(page == 1 ? SessionChart::Moon : SessionChart::Effect, TextCell{}, page);
        ASSERT_TRUE(sheet.has_value());
        EXPECT_GT(sheet->width, sheet->height);
        EXPECT_FALSE(sheet->items.empty());
    }
}

}  // namespace
