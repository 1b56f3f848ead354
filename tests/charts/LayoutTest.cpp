// SPDX-License-Identifier: GPL-3.0-or-later
// The charts' layout checked on their lists, over the screens a classroom
// has, an A4 worksheet, both looks and observations that stretch the charts:
// no text on another, none crossed by an axis, tick labels out of reach of
// the data, legends clear of the axes, every text on the surface.

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "astro/AstrRout.h"
#include "charts/Charts.h"
#include "charts/WorksheetPage.h"
#include "study/NumberTexts.h"
#include "study/Study.h"
#include "tests/support/Sampling.h"

namespace {

// The cells of the program's fixed-pitch font on this system (measured with
// Qt: 8 x 15 points with glyphs 7.8 wide at 10 points, 10 x 18 with glyphs
// 9.6 wide at 12 points, the size the window uses after its title page).
constexpr TextCell Cell10{8, 15, 10, 7800};
constexpr TextCell Cell12{10, 18, 12, 9600};

struct Rect {
    long double left, top, right, bottom;
};

bool Overlap(const Rect& a, const Rect& b) {
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

Rect Of(const TextBox& b) { return {(long double)b.left, (long double)b.top, (long double)b.right, (long double)b.bottom}; }

// Does the segment, widened by half its width, reach into the rectangle?
// Sampled at quarter points: enough for boxes of whole points.
bool SegmentMeets(SurfacePoint a, SurfacePoint b, int32_t width, const Rect& r) {
    const long double half = std::max<int32_t>(width, 1) / 2.0L;
    const Rect grown{r.left - half, r.top - half, r.right + half, r.bottom + half};
    const long double dx = b.X - a.X, dy = b.Y - a.Y;
    const long double steps = std::max<long double>(1, 4 * std::max(std::fabs(dx), std::fabs(dy)));
    if (steps > 1e6L) return false;  // off any surface
    for (long double i = 0; i <= steps; ++i) {
        const long double x = a.X + dx * i / steps, y = a.Y + dy * i / steps;
        if (x > grown.left && x < grown.right && y > grown.top && y < grown.bottom) return true;
    }
    return false;
}

// Where a marker's ink reaches.
Rect MarkerRect(const MarkerItem& m) {
    const long double reach = m.shape == MarkerShape::Dot ? m.size / 2 + 0.5L : m.size + m.outlineWidth / 2.0L;
    return {m.at.X - reach, m.at.Y - reach, m.at.X + reach, m.at.Y + reach};
}

// Segments of line items, and which role they have.
struct Segment { SurfacePoint a, b; int32_t width; ItemRole role; };

std::vector<Segment> Segments(const DrawingList& list) {
    std::vector<Segment> out;
    for (const DrawItem& item : list.items) {
        if (const auto* l = std::get_if<LineItem>(&item)) out.push_back({l->from, l->to, l->width, l->role});
        if (const auto* p = std::get_if<PolylineItem>(&item))
            for (std::size_t i = 1; i < p->points.size(); ++i)
                out.push_back({p->points[i - 1], p->points[i], p->width, p->role});
    }
    return out;
}

// Every fault of the list's layout, one line each.
std::vector<std::string> LayoutFaults(const DrawingList& list) {
    std::vector<std::string> faults;
    std::vector<const TextItem*> texts;
    std::vector<const MarkerItem*> markers;
    for (const DrawItem& item : list.items) {
        if (const auto* t = std::get_if<TextItem>(&item)) texts.push_back(t);
        if (const auto* m = std::get_if<MarkerItem>(&item)) markers.push_back(m);
    }
    const std::vector<Segment> segments = Segments(list);
    const Rect surface{0, 0, (long double)list.width, (long double)list.height};
    for (std::size_t i = 0; i < texts.size(); ++i) {
        const TextItem& t = *texts[i];
        if (t.text.find_first_not_of(' ') == std::string::npos) continue;
        const Rect box = Of(BoxOfText(t, list.cell));
        const std::string name = "\"" + t.text + "\"";
        if (box.left < 0 || box.top < 0 || box.right > surface.right || box.bottom > surface.bottom)
            faults.push_back(name + " leaves the surface");
        for (std::size_t j = i + 1; j < texts.size(); ++j)
            if (texts[j]->text.find_first_not_of(' ') != std::string::npos &&
                Overlap(box, Of(BoxOfText(*texts[j], list.cell))))
                faults.push_back(name + " overlaps \"" + texts[j]->text + "\"");
        for (const Segment& s : segments) {
            if (s.role == ItemRole::Axis && SegmentMeets(s.a, s.b, s.width, box))
                faults.push_back(name + " is crossed by an axis");
            if (s.role == ItemRole::Data && t.role == ItemRole::TickLabel && SegmentMeets(s.a, s.b, s.width, box))
                faults.push_back(name + " is crossed by a curve or track");
        }
        if (t.role == ItemRole::TickLabel)
            for (const MarkerItem* m : markers)
                if (m->role == ItemRole::Data && Overlap(MarkerRect(*m), box))
                    faults.push_back(name + " is covered by a marker");
    }
    // Legend lines and samples keep clear of the axes.
    for (const Segment& axis : segments) {
        if (axis.role != ItemRole::Axis) continue;
        for (const MarkerItem* m : markers)
            if (m->role == ItemRole::Legend && SegmentMeets(axis.a, axis.b, axis.width, MarkerRect(*m)))
                faults.push_back("a legend sample meets an axis");
        for (const Segment& s : segments)
            if (s.role == ItemRole::Legend) {
                const Rect r{(long double)std::min(s.a.X, s.b.X), (long double)std::min(s.a.Y, s.b.Y) - s.width / 2.0L,
                             (long double)std::max(s.a.X, s.b.X), (long double)std::max(s.a.Y, s.b.Y) + s.width / 2.0L};
                if (SegmentMeets(axis.a, axis.b, axis.width, r)) faults.push_back("a legend line meets an axis");
            }
    }
    std::sort(faults.begin(), faults.end());
    faults.erase(std::unique(faults.begin(), faults.end()), faults.end());
    return faults;
}

// The default observation moved to another start, length, site or sky.
struct Variant {
    const char* name;
    TCalDate start;
    long double startClock;   // CET, hours.minutes
    long double hours;        // length of the interval
    long double latDeg, lonDeg;
    long double ra1, ra2;     // measured right ascensions, degrees (0: keep the default ones)
};

std::string Two(int32_t v) { return (v < 10 ? "0" : "") + std::to_string(v); }

Observation Make(const Variant& v) {
    Observation o = DefaultObservation();
    o.StartDate = v.start;
    o.StartClock = v.startClock;
    const long double jd0 = JulianDate(v.start, v.startClock);
    CalendarDate(o.EndDate, o.EndClock, jd0 + v.hours / 24.0L);
    CalendarDate(o.InterestDate, o.InterestClock, jd0 + v.hours / 24.0L / 3.0L);
    // Whole minutes: the clock texts are what a pupil types.
    auto round = [](long double hm) { return std::floor(hm * 100.0L + 0.5L) / 100.0L; };
    o.EndClock = std::min(round(o.EndClock), 23.59L);
    o.InterestClock = std::min(round(o.InterestClock), 23.59L);
    auto text = [](const TCalDate& d, std::string& day, std::string& month, std::string& year) {
        day = Two(d.Day);
        month = Two(d.Month);
        year = std::to_string(d.Year);
    };
    text(o.StartDate, o.StartDayText, o.StartMonthText, o.StartYearText);
    text(o.EndDate, o.EndDayText, o.EndMonthText, o.EndYearText);
    text(o.InterestDate, o.InterestDayText, o.InterestMonthText, o.InterestYearText);
    o.StartClockText = FormatReal(o.StartClock, 1.3L);
    o.EndClockText = FormatReal(o.EndClock, 1.2L);
    o.InterestClockText = FormatReal(o.InterestClock, 1.2L);
    o.LatDeg = v.latDeg;
    o.LonDeg = v.lonDeg;
    o.LatText = FormatReal(v.latDeg, 1.2L);
    o.LonText = FormatReal(v.lonDeg, 1.2L);
    if (v.ra1 != 0) {
        o.Measured1.Lon = v.ra1;
        o.Measured2.Lon = v.ra2;
        o.Measured3.Lon = (v.ra1 + v.ra2) / 2;
        o.Ra1Text = FormatReal(v.ra1, 1.2L);
        o.Ra2Text = FormatReal(v.ra2, 1.2L);
    }
    return o;
}

// Sources: the default observation is the program's own; the Moon crossed
// 0 h of right ascension in the night of 17/18 December 2015 (it stood at
// 7.6 h on the 26th and moves about 13° a day).
const Variant Variants[] = {
    {"default, 25 h", {26, 12, 2015}, 21.172L, 24.79L, 48.93L, 8.95L, 0, 0},
    {"1 h", {26, 12, 2015}, 21.17L, 1, 48.93L, 8.95L, 0, 0},
    {"48 h", {26, 12, 2015}, 21.172L, 48, 48.93L, 8.95L, 0, 0},
    {"120 h", {26, 12, 2015}, 21.172L, 120, 48.93L, 8.95L, 0, 0},
    {"southern site", {26, 12, 2015}, 21.172L, 24.79L, -33.87L, 151.21L, 0, 0},
    {"across 0 h", {17, 12, 2015}, 18.00L, 25, 48.93L, 8.95L, 355.0L, 8.0L},
};

struct Screen { int32_t width, height; TextCell cell; };
const Screen Screens[] = {
    {800, 600, Cell10},  {1024, 768, Cell10},  {1280, 800, Cell10},  {1280, 1024, Cell10},
    {1920, 1080, Cell10}, {1920, 1080, Cell12}, {3840, 2160, Cell12}, {7680, 4320, Cell12},
};

// Natively every variant on every screen in both looks. The WebAssembly
// build lays out one screen in eight, a different one for each variant and
// look, so that each screen and each variant is still laid out there.
TEST(ChartLayoutTest, NoTextMeetsAnotherTextAnAxisOrTheDataOnAnyScreen) {
    constexpr std::size_t ScreenStride = 8;
    std::size_t combination = 0;
    for (const Variant& v : Variants) {
        const Result<Study> study = StudyObservation(Make(v));
        ASSERT_TRUE(study.ok) << v.name << ": " << study.message;
        for (const ChartLook look : {ChartLook{ChartColours::Standard}, ChartLook{ChartColours::Contrast}}) {
            ++combination;
            for (std::size_t screen = 0; screen < std::size(Screens); ++screen) {
                if (!testsupport::InSample(combination + screen, ScreenStride)) continue;
                const Screen& s = Screens[screen];
                const ChartFrame frame{s.width, s.height, s.cell};
                const std::string where = std::string(v.name) + (look.Contrast() ? ", kontrast, " : ", standard, ") +
                                          std::to_string(s.width) + "x" + std::to_string(s.height) +
                                          " at " + std::to_string(s.cell.points) + " pt";
                for (const std::string& f : LayoutFaults(MoonMotionChart(study.value, look, frame)))
                    ADD_FAILURE() << where << ", Moon chart: " << f;
                for (const std::string& f : LayoutFaults(ParallaxEffectChart(study.value, look, frame)))
                    ADD_FAILURE() << where << ", effect chart: " << f;
            }
            const ChartFrame page = A4LandscapeFrame(Cell10);
            for (const WorksheetChart c : {WorksheetChart::MoonMotion, WorksheetChart::ParallaxEffect})
                for (const std::string& f : LayoutFaults(WorksheetPage(study.value, look, c, page, "Mondparallaxe 1.0.0", 1, 2)))
                    ADD_FAILURE() << v.name << (look.Contrast() ? ", kontrast" : ", standard") << ", A4 page: " << f;
        }
    }
}

TEST(WorksheetPageTest, EveryTextIsAtLeastEightPointsAndTheHeadAsksForNameClassAndDate) {
    const Result<Study> study = StudyObservation(DefaultObservation());
    ASSERT_TRUE(study.ok) << study.message;
    const ChartFrame page = A4LandscapeFrame(Cell10);
    for (const WorksheetChart c : {WorksheetChart::MoonMotion, WorksheetChart::ParallaxEffect}) {
        const DrawingList list = WorksheetPage(study.value, ChartLook{}, c, page, "Mondparallaxe 1.0.0", 1, 2);
        EXPECT_EQ(list.width, 1122);  // 297 mm at 96 points per inch
        EXPECT_EQ(list.height, 793);  // 210 mm
        int labels = 0;
        for (std::size_t i = 0; i < list.items.size(); ++i) {
            const auto* t = std::get_if<TextItem>(&list.items[i]);
            if (!t) continue;
            EXPECT_GE(t->fontSize, WorksheetMinPoints) << t->text;
            if (t->text == "Name:" || t->text == "Klasse:" || t->text == "Datum:") {
                ++labels;
                // A line to write on follows, on the label's base line, right of it.
                ASSERT_LT(i + 1, list.items.size());
                const auto* line = std::get_if<LineItem>(&list.items[i + 1]);
                ASSERT_NE(line, nullptr) << t->text;
                EXPECT_EQ(line->from.Y, t->at.Y);
                EXPECT_GE(line->from.X, BoxOfText(*t, list.cell).right);
                EXPECT_GT(line->to.X - line->from.X, 100) << "room to write";
            }
        }
        EXPECT_EQ(labels, 3);
    }
}

TEST(WorksheetPageTest, TheLookOfTheCommandLineColoursThePage) {
    const Result<Study> study = StudyObservation(DefaultObservation());
    ASSERT_TRUE(study.ok) << study.message;
    const ChartFrame page = A4LandscapeFrame(Cell10);
    // The measured discs of the Moon chart: light red (252, 40, 40) in the
    // standard look, bluish green (0, 158, 115) in the contrast look.
    struct Case { ChartColours colours; Rgb disc; };
    for (const Case c : {Case{ChartColours::Standard, Rgb{252, 40, 40}},
                         Case{ChartColours::Contrast, Rgb{0, 158, 115}}}) {
        const DrawingList list = WorksheetPage(study.value, ChartLook{c.colours}, WorksheetChart::MoonMotion,
                                               page, "Mondparallaxe 1.0.0", 1, 2);
        int discs = 0;
        for (const DrawItem& item : list.items)
            if (const auto* m = std::get_if<MarkerItem>(&item))
                discs += m->shape == MarkerShape::Disc && m->fill == c.disc;
        EXPECT_EQ(discs, 3);
    }
}

}  // namespace
