// SPDX-License-Identifier: GPL-3.0-or-later
// What students type reaches the charts as typed: long values stay on the
// page (wrapped, never cut off), a right ascension typed in hours is quoted
// in hours, and a measured point off the chart is marked on its edge with its
// value instead of disappearing.

#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "astro/Mathe.h"
#include "charts/ChartColours.h"
#include "charts/ChartLayout.h"
#include "charts/Charts.h"
#include "charts/DialogueScreen.h"
#include "charts/WorksheetPage.h"
#include "study/Study.h"

namespace {

// The list font's cell at 10 points (8 x 15 points, glyphs 7.8 wide).
constexpr TextCell Cell10{8, 15, 10, 7800};

std::vector<TextItem> Texts(const DrawingList& list) {
    std::vector<TextItem> out;
    for (const DrawItem& item : list.items)
        if (const auto* t = std::get_if<TextItem>(&item)) out.push_back(*t);
    return out;
}

void ExpectEveryTextOnTheSurface(const DrawingList& list, const std::string& where) {
    for (const TextItem& t : Texts(list)) {
        const TextBox b = BoxOfText(t, list.cell);
        EXPECT_GE(b.left, 0) << where << ": " << t.text;
        EXPECT_LE(b.right, list.width) << where << ": " << t.text;
    }
}

std::string AllText(const DrawingList& list) {
    std::string all;
    for (const TextItem& t : Texts(list)) all += t.text + "\n";
    return all;
}

// The sample observation with texts as long as a file's fields may be; the
// numbers stay those of the sample.
Observation LongTexts() {
    Observation o = DefaultObservation();
    o.LatText = "48.930000000000000000000000001";
    o.LonText = "8.9500000000000000000000000001";
    o.StartClockText = " 22.172 MESZ";
    o.Ra1Text = "7h 33m 31.2000000000000000000s";
    o.Ra2Text = "8h 30m 40.8s";
    return o;
}

}  // namespace

TEST(TypedValuesLayout, LongValuesStayOnTheChartAndThePage) {
    const Result<Study> study = StudyObservation(LongTexts());
    ASSERT_TRUE(study.ok) << study.message;
    // The heading at 800x600 (it used to run past 800 points even for the
    // sample), wrapped into its two rows and whole.
    const DrawingList moon = MoonMotionChart(study.value, ChartLook{}, ChartFrame{800, 600, Cell10});
    ExpectEveryTextOnTheSurface(moon, "800x600");
    const std::string all = AllText(moon);
    EXPECT_NE(all.find("48.930000000000000000000000001"), std::string::npos) << all;
    EXPECT_NE(all.find("8.9500000000000000000000000001"), std::string::npos) << all;
    EXPECT_EQ(all.find("…"), std::string::npos) << "nothing cut: " << all;

    const ChartFrame page = A4LandscapeFrame(Cell10);
    for (const WorksheetChart c : {WorksheetChart::MoonMotion, WorksheetChart::ParallaxEffect}) {
        const DrawingList sheet = WorksheetPage(study.value, ChartLook{}, c, page, "Mondparallaxe 1.0.0", 1, 2);
        ExpectEveryTextOnTheSurface(sheet, "A4");
        for (const TextItem& t : Texts(sheet)) EXPECT_GE(t.fontSize, WorksheetMinPoints) << t.text;
        EXPECT_NE(AllText(sheet).find("31.2000000000000000000s"), std::string::npos);
    }
}

// Each measured coordinate in the unit it was typed in: hours keep their
// "h", degrees get "°" (the line used to say "in Grad" for all of them).
TEST(TypedValuesLayout, RightAscensionQuotedInItsUnit) {
    const std::vector<std::string> lines = ObservationLines(LongTexts());
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[1].find("in Grad"), std::string::npos) << lines[1];
    EXPECT_NE(lines[1].find("7h 33m 31.2000000000000000000s; 16.67°"), std::string::npos) << lines[1];
    EXPECT_NE(lines[1].find("| 117.87°; 15.84°"), std::string::npos) << lines[1];
}

// The position at the instant of interest 3° off: its deviation lies far
// outside the effect chart's ±0.5° of declination. It is marked hollow on the
// chart's edge, with its value beside it.
TEST(TypedValuesLayout, MeasuredPointsOffTheChartAreMarkedOnItsEdge) {
    Observation o = DefaultObservation();
    o.Measured3.Lat += 3;
    const Result<Study> study = StudyObservation(o);
    ASSERT_TRUE(study.ok) << study.message;
    const ChartFrame frame{1024, 768, Cell10};
    const DrawingList effect = ParallaxEffectChart(study.value, ChartLook{}, frame);
    const ChartMapping m = EffectChartMapping(frame);
    int onEdge = 0;
    for (const DrawItem& item : effect.items) {
        const auto* mark = std::get_if<MarkerItem>(&item);
        if (mark == nullptr || !(mark->fill == White) || mark->role != ItemRole::Data) continue;
        ++onEdge;
        EXPECT_TRUE(mark->at.Y == m.top || mark->at.Y == m.bottom) << mark->at.Y;
    }
    EXPECT_EQ(onEdge, 2) << "both interpolations' deviations";
    int values = 0;
    for (const TextItem& t : Texts(effect))
        if (t.role == ItemRole::Data && t.text.find("° / ") != std::string::npos) ++values;
    EXPECT_EQ(values, 2);
    ExpectEveryTextOnTheSurface(effect, "1024x768");
}

// A title file with a line of 323 characters: it is wrapped at blanks and the
// page keeps its sizes (the whole page used to shrink to 7-point text).
TEST(TypedValuesLayout, ALongTitleLineIsWrappedNotThePageShrunk) {
    std::string longLine = "  ";
    while (longLine.size() < 323) longLine += "Parallaxe ";
    longLine.resize(323);
    TitlePage title;
    title.lines = {"Mondparallaxe", "Ein Versuch", "", longLine, "  Ende"};
    title.version = "3. Februar 2016";
    const ChartFrame frame{1024, 768, Cell10};
    const TitleLayout layout = LayOutTitlePage(title, frame);
    EXPECT_EQ(layout.bodyPoints, 12);
    EXPECT_EQ(layout.headPoints, 16);
    DialogueScreen screen;
    screen.title = title;
    const DrawingList list = DialogueScreenList(screen, frame);
    ExpectEveryTextOnTheSurface(list, "title page");
    // All of the long line is there, in pieces that begin at its indent.
    std::string joined;
    int pieces = 0;
    for (const TextItem& t : Texts(list))
        if (t.text.rfind("Parallaxe", 0) == 0) {
            joined += t.text + " ";
            ++pieces;
        }
    EXPECT_GE(pieces, 3);
    auto withoutBlanks = [](std::string text) {
        text.erase(std::remove(text.begin(), text.end(), ' '), text.end());
        return text;
    };
    EXPECT_EQ(withoutBlanks(joined), withoutBlanks(longLine));
}
