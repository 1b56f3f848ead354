// SPDX-License-Identifier: GPL-3.0-or-later
// The distance of the Moon on the effect chart: its lines, where the block
// stands, and the further measured positions on both charts.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "charts/ChartColours.h"
#include "charts/Charts.h"
#include "charts/DistanceBlock.h"

namespace {

// The block's first words, on a screen of any width.
const char* const BlockHead = "Entfernung des";

struct Instant {
    TCalDate date;
    long double clock;  // CET hours.minutes
};

// An observation measured as a perfect observer would: the program's own
// topocentric Moon at each instant, in degrees.
Observation Measured(long double latDeg, long double lonDeg, Instant start, Instant end,
                     Instant interest, const std::vector<Instant>& further = {}) {
    // Starting from DefaultObservation means every field not set below, such as
    // MeasurementErrorDeg, keeps its default value.
    Observation o = DefaultObservation();
    o.LatDeg = latDeg;
    o.LonDeg = lonDeg;
    o.StartDate = start.date;
    o.StartClock = start.clock;
    o.EndDate = end.date;
    o.EndClock = end.clock;
    o.InterestDate = interest.date;
    o.InterestClock = interest.clock;
    // The site is built once from the same degrees written into the observation, so all three or
    // more positions are reduced for the observer's own place.
    const ObservingSite site = SiteFromDegrees(latDeg, lonDeg);
    auto at = [&site](const Instant& i) {
        TPolar moon = MoonEquatorial(JulianDate(i.date, i.clock));
        // Turns the geocentric Moon into the topocentric one in place; the Moon's R is scaled by
        // EarthRadiiPerAu before it is passed on, and the site's own longitude goes in as well.
        MakeTopocentric(moon, site, i.date, i.clock, site.Site.Lon, moon.R / EarthRadiiPerAu);
        // std::fmod keeps the sign of its first argument, so a negative right ascension stays
        // negative; the next line lifts it into 0..360, for example -5° becomes 355°, which
        // matters for the "crossing 0 h" case below.
        long double raDeg = std::fmod(moon.Lon / RadPerDeg, 360.0L);
        if (raDeg < 0) raDeg += 360;
        // R is left at zero and Lon/Lat carry right ascension and declination in degrees, so a
        // measurement brings no distance with it; the study must derive the distance.
        return TPolar{0, raDeg, moon.Lat / RadPerDeg};
    };
    o.Measured1 = at(start);
    o.Measured2 = at(end);
    o.Measured3 = at(interest);
    // Further instants are appended in the order given, each with its date, clock and measured
    // position, and zero in the last field.
    for (const Instant& i : further) o.Further.push_back({i.date, i.clock, at(i), 0});
    return o;
}

// EXPECT_TRUE rather than ASSERT: a failed study records its message, and the test goes on with
// whatever value the Result holds.
Study StudyOf(const Observation& o) {
    const Result<Study> s = StudyObservation(o);
    EXPECT_TRUE(s.ok) << s.message;
    return s.value;
}

// Null whenever the item holds any alternative other than TextItem, so callers can test and cast
// in one step.
const TextItem* AsText(const DrawItem& item) { return std::get_if<TextItem>(&item); }

// The block is the run of texts from its first line to the end of the list.
std::size_t BlockStart(const DrawingList& list) {
    // rfind with position 0 can only match at the start, so this is a prefix test; when no text
    // begins with BlockHead, the list's size is returned, which the chart test treats as "no
    // block".
    for (std::size_t k = 0; k < list.items.size(); ++k)
        if (const TextItem* t = AsText(list.items[k]); t && t->text.rfind(BlockHead, 0) == 0)
            return k;
    return list.items.size();
}

}  // namespace

// Worked by hand: phrases end after ": ", ", " and "; " and are kept whole where
// they fit; a phrase too long is broken at blanks.
TEST(DistanceBlock, LinesBreakAfterPhrasesThenAtBlanks) {
    // At 200 and 72 characters both given lines already fit and come back unchanged; at 45 each
    // phrase gets its own line; at 30 the first phrase is too long and breaks at a blank, leaving
    // "Messwerten:" alone, while "Messfehler; nach den Reihen:" shows two short phrases sharing
    // one line.
    const std::vector<std::string> given = {
        "Entfernung des Mondes aus den Messwerten: 58.3 Erdradien (372 000 km),",
        "53 bis 65 Erdradien bei 0.1° Messfehler; nach den Reihen: 60.2 Erdradien"};
    struct Case { int32_t maxChars; std::vector<std::string> lines; };
    const Case cases[] = {
        {200, given},
        {72, given},
        {45,
         {"Entfernung des Mondes aus den Messwerten:", "58.3 Erdradien (372 000 km),",
          "53 bis 65 Erdradien bei 0.1° Messfehler;", "nach den Reihen: 60.2 Erdradien"}},
        {30,
         {"Entfernung des Mondes aus den", "Messwerten:", "58.3 Erdradien (372 000 km),",
          "53 bis 65 Erdradien bei 0.1°", "Messfehler; nach den Reihen:", "60.2 Erdradien"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.maxChars);
        EXPECT_EQ(WrapLines(given, c.maxChars), c.lines);
    }
}

TEST(DistanceBlock, BoxesMeetLinesMarkersAndTexts) {
    // With a cell of 8 by 15, "Mond" at bottom left (190, 170) spans 4 × 8 = 32 wide, giving
    // 190..222, and 155..170 high, below the box's bottom edge at 150.
    const TextCell cell{8, 15};
    const TextBox box{100, 100, 200, 150};
    TextItem text;
    text.at = {190, 170};  // bottom left: box 190..222 x 155..170
    text.text = "Mond";
    TextItem touching = text;
    touching.at = {190, 160};  // box 145..160 overlaps 100..150
    struct Case { const char* name; DrawItem item; bool meets; };
    // The width-9 line at y 96 reaches about 100.5 and grazes the top at 100; the disc at 204 with
    // reach 5 comes to 199, inside the right edge at 200, but from 210 it stops at 205. The first
    // diagonal runs on y = x − 150 and misses the corner (200, 100); the second runs on y = x −
    // 90, at 110 where x is 200. The "around" polyline keeps to y 90 and x 210, outside the box;
    // ClearItem never counts as meeting.
    const Case cases[] = {
        {"line across", LineItem{{50, 120}, {250, 130}, 1, PenPattern::Solid, {}}, true},
        {"line inside", LineItem{{120, 120}, {130, 130}, 1, PenPattern::Solid, {}}, true},
        {"line above", LineItem{{50, 90}, {250, 90}, 1, PenPattern::Solid, {}}, false},
        {"wide line grazing", LineItem{{50, 96}, {250, 96}, 9, PenPattern::Solid, {}}, true},
        {"diagonal past the corner", LineItem{{190, 40}, {260, 110}, 1, PenPattern::Solid, {}}, false},
        {"diagonal through the corner", LineItem{{170, 80}, {230, 140}, 1, PenPattern::Solid, {}}, true},
        {"polyline around", PolylineItem{{{90, 90}, {210, 90}, {210, 160}}, 1, PenPattern::Solid, {}}, false},
        {"polyline into", PolylineItem{{{90, 90}, {210, 90}, {150, 125}}, 1, PenPattern::Solid, {}}, true},
        {"disc beside", MarkerItem{MarkerShape::Disc, {210, 125}, 5, {}, {}, 1}, false},
        {"disc at the edge", MarkerItem{MarkerShape::Disc, {204, 125}, 5, {}, {}, 1}, true},
        {"text below", text, false},
        {"text overlapping", touching, true},
        {"the clear colour", ClearItem{}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case is tested alone as a one-item list.
        EXPECT_EQ(MeetsAnyItem(box, {c.item}, cell), c.meets);
    }
}

// On every screen and for every kind of observation the block says the whole
// result, inside the surface, meeting no curve, marker, axis or text.
TEST(DistanceBlock, KeepsClearOfEverythingOnTheEffectChart) {
    struct Obs { const char* name; Observation o; };
    const Obs observations[] = {
        {"default", DefaultObservation()},
        {"one hour (no distance)",
         Measured(48.93L, 8.95L, {{26, 12, 2015}, 21.172L}, {{26, 12, 2015}, 22.172L},
                  {{26, 12, 2015}, 21.472L})},
        {"48 hours", Measured(48.93L, 8.95L, {{26, 12, 2015}, 21.172L}, {{28, 12, 2015}, 21.172L},
                              {{27, 12, 2015}, 9.0L})},
        {"120 hours", Measured(48.93L, 8.95L, {{26, 12, 2015}, 21.172L},
                               {{31, 12, 2015}, 21.172L}, {{28, 12, 2015}, 12.0L})},
        {"southern site", Measured(-33.93L, 18.42L, {{26, 12, 2015}, 21.172L},
                                   {{27, 12, 2015}, 22.119L}, {{27, 12, 2015}, 7.113L})},
        // The Moon passes 0 h of right ascension on 19 December 2015.
        {"crossing 0 h", Measured(48.93L, 8.95L, {{18, 12, 2015}, 18.0L}, {{19, 12, 2015}, 18.0L},
                                  {{19, 12, 2015}, 6.0L})},
        {"further measurements",
         Measured(48.93L, 8.95L, {{26, 12, 2015}, 21.172L}, {{27, 12, 2015}, 22.119L},
                  {{27, 12, 2015}, 7.113L},
                  {{{27, 12, 2015}, 1.18L}, {{27, 12, 2015}, 12.0L}, {{27, 12, 2015}, 17.45L}})},
        // The reason for no distance, or a warning beside it, is part of the block.
        {"clocks typed in summer time (a reason)",
         [] {
             Observation o = DefaultObservation();
             // All three clocks move by one hour together, so only their relation to the calendar
             // changes; this case is expected to give a reason in place of a distance.
             o.StartClock += 1;
             o.EndClock += 1;
             o.InterestClock += 1;
             return o;
         }()},
        {"0.5° and an open range (a lower bound and a note)",
         [] {
             Observation o = DefaultObservation();
             o.MeasurementErrorDeg = 0.5L;
             // Moving the interest right ascension by 0.3° with a 0.5° error is meant to leave the
             // range open, so the block carries a lower bound and a note.
             o.Measured3.Lon += 0.3L;
             return o;
         }()},
    };
    struct Size { int32_t width, height; };
    // From 800 × 600 up to 7680 × 4320, so the block must both fit small screens and scale to
    // large ones.
    const Size sizes[] = {{800, 600}, {1024, 768}, {1280, 800}, {1920, 1080}, {7680, 4320}};
    for (const Obs& ob : observations) {
        const Study study = StudyOf(ob.o);
        for (const Size& size : sizes)
            for (ChartColours colours : {ChartColours::Standard, ChartColours::Contrast}) {
                SCOPED_TRACE(std::string(ob.name) + ", " + std::to_string(size.width) + "x" +
                             std::to_string(size.height) +
                             (colours == ChartColours::Contrast ? ", contrast" : ""));
                ChartFrame frame;
                frame.width = size.width;
                frame.height = size.height;
                ChartLook look;
                look.Colours = colours;
                const DrawingList list = ParallaxEffectChart(study, look, frame);
                const std::size_t start = BlockStart(list);
                // ASSERT ends the whole test at the first chart without a block, not only this
                // loop pass.
                ASSERT_LT(start, list.items.size()) << "no result block";
                // Only items drawn before the block are obstacles; the block's own lines are not
                // checked against each other.
                const std::vector<DrawItem> before(list.items.begin(),
                                                   list.items.begin() + start);
                std::string said;
                for (std::size_t k = start; k < list.items.size(); ++k) {
                    const TextItem* t = AsText(list.items[k]);
                    ASSERT_NE(t, nullptr) << "the block is texts only";
                    // Lines are joined with one blank each, so this equals DistanceText only when
                    // every break consumed exactly one blank and no words were lost or added.
                    said += (said.empty() ? "" : " ") + t->text;
                    const TextBox b = BoxOfText(*t, list.cell);
                    EXPECT_GE(b.left, 0);
                    EXPECT_GE(b.top, 0);
                    EXPECT_LE(b.right, size.width);
                    EXPECT_LE(b.bottom, size.height);
                    EXPECT_FALSE(MeetsAnyItem(b, before, list.cell)) << t->text;
                }
                // The block must hold the whole distance text, including any reason or warning,
                // and nothing else.
                EXPECT_EQ(said, DistanceText(study.Distance));
            }
    }
}

// Every further measurement appears on both charts as the measured ones do.
TEST(DistanceBlock, FurtherMeasurementsAreDrawnOnBothCharts) {
    const std::vector<Instant> further = {
        {{27, 12, 2015}, 1.18L}, {{27, 12, 2015}, 12.0L}, {{27, 12, 2015}, 17.45L}};
    // Both studies share the same three measurements, so any difference in markers comes only from
    // the three further instants.
    const Study three = StudyOf(Measured(48.93L, 8.95L, {{26, 12, 2015}, 21.172L},
                                         {{27, 12, 2015}, 22.119L}, {{27, 12, 2015}, 7.113L}));
    const Study six = StudyOf(Measured(48.93L, 8.95L, {{26, 12, 2015}, 21.172L},
                                       {{27, 12, 2015}, 22.119L}, {{27, 12, 2015}, 7.113L},
                                       further));
    const ChartFrame frame;
    for (ChartColours colours : {ChartColours::Standard, ChartColours::Contrast}) {
        SCOPED_TRACE(colours == ChartColours::Contrast ? "contrast" : "standard");
        ChartLook look;
        look.Colours = colours;
        const Rgb measured = MoonChartPaletteOf(look).Measured;
        const EffectChartPalette effect = EffectChartPaletteOf(look);
        // Markers are counted by fill colour alone, so the counts compare like with like only
        // because both studies are drawn with the same look and frame.
        auto count = [](const DrawingList& list, Rgb colour) {
            int n = 0;
            for (const DrawItem& item : list.items)
                if (const MarkerItem* mk = std::get_if<MarkerItem>(&item); mk && mk->fill == colour)
                    ++n;
            return n;
        };
        EXPECT_EQ(count(MoonMotionChart(six, look, frame), measured),
                  count(MoonMotionChart(three, look, frame), measured) + 3);
        // On the effect chart each further measurement adds one marker in the angle colour and one
        // in the linear colour.
        for (Rgb c : {effect.MeasuredAngle, effect.MeasuredLinear})
            EXPECT_EQ(count(ParallaxEffectChart(six, look, frame), c),
                      count(ParallaxEffectChart(three, look, frame), c) + 3);
        // Where: the angle deviation of the first further one, in degrees.
        const ChartMapping m = EffectChartMapping(frame);
        const MeasuredEffect& f = six.Effects.MeasuredFurther[0];
        // AngleRa and AngleDec are radians; dividing by RadPerDeg gives degrees, which the chart's
        // own mapping turns into a surface point.
        const SurfacePoint expected{m.X(f.AngleRa / RadPerDeg), m.Y(f.AngleDec / RadPerDeg)};
        bool found = false;
        for (const DrawItem& item : ParallaxEffectChart(six, look, frame).items)
            if (const MarkerItem* mk = std::get_if<MarkerItem>(&item))
                found = found || (mk->fill == effect.MeasuredAngle && mk->at.X == expected.X &&
                                  mk->at.Y == expected.Y);
        EXPECT_TRUE(found);
    }
}
