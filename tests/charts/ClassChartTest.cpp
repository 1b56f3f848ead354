// SPDX-License-Identifier: GPL-3.0-or-later
// The class chart checked on its list: for classes of a few to forty files,
// on the screens a classroom has and on an A4 page, in both looks: no text
// on another, labels clear of the bars, bands and lines, every text on the
// surface and at least the smallest size; bars where their values are.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <iterator>
#include <string>
#include <vector>

#include "charts/ClassChart.h"
#include "charts/WorksheetPage.h"
#include "tests/support/Sampling.h"

namespace {

// The cells of the program's fixed-pitch font on this system (measured with
// Qt: 8 x 15 points with glyphs 7.8 wide at 10 points, 10 x 18 with glyphs
// 9.6 wide at 12 points).
constexpr TextCell Cell10{8, 15, 10, 7800};
constexpr TextCell Cell12{10, 18, 12, 9600};

// A file's distance; a range of half width 0.3 is open upwards, one of 0.5
// gives no distance.
MoonDistance FileDistance(long double k, long double halfRange) {
    MoonDistance d;
    d.SeriesEarthRadii = 60.2L;
    d.Scale = k;
    d.EarthRadii = k * d.SeriesEarthRadii;
    d.LowerEarthRadii = d.EarthRadii * (1 - halfRange);
    d.UpperEarthRadii = d.EarthRadii * (1 + halfRange);
    d.UpperOpen = halfRange > 0.25L;
    if (d.UpperOpen) d.UpperEarthRadii = 0;
    d.Found = halfRange < 0.4L;
    if (!d.Found) d.Reason = "Der Bereich ist zu weit.";
    return d;
}

// A class of `files` files over two nights; every fifth file gives no
// distance, and one file was not read. Names grow long now and then.
ClassStudy MadeClass(int files) {
    ClassStudy c;
    for (int n = 0; n < 2; ++n) {
        ClassNight night;
        night.Label = n == 0 ? "26./27.12.2015" : "27./28.12.2015";
        night.Fit.Found = n == 0;
        night.Fit.Files = 0;
        night.Fit.SeriesEarthRadii = 60.2L - n;
        night.Fit.Scale = 1.01L;
        night.Fit.EarthRadii = night.Fit.Scale * night.Fit.SeriesEarthRadii;
        night.Fit.LowerEarthRadii = night.Fit.EarthRadii - 1.5L;
        night.Fit.UpperEarthRadii = night.Fit.EarthRadii + 1.6L;
        if (!night.Fit.Found) night.Fit.Reason = "Zu wenig Parallaxe.";
        c.Nights.push_back(night);
    }
    for (int i = 0; i < files; ++i) {
        ClassFileRow f;
        f.Name = "Schueler" + std::to_string(i + 1) + (i % 7 == 3 ? "-mit-einem-sehr-langen-Namen-der-nicht-aufhoert.csv" : ".csv");
        f.SiteText = "48.93° N, 8.95° O";
        f.Counted = true;
        f.Night = i < files * 2 / 3 ? 0 : 1;
        const long double halfRange =
            i % 5 == 4 ? 0.3L : i % 7 == 6 ? 0.5L : 0.05L + 0.01L * (i % 3);
        f.Distance = FileDistance(0.9L + 0.2L * (i % 5) / 4, halfRange);
        c.Nights[std::size_t(f.Night)].Files.push_back(c.Files.size());
        ++c.Nights[std::size_t(f.Night)].Fit.Files;
        c.Files.push_back(f);
    }
    ClassFileRow bad;
    bad.Name = "kaputt.csv";
    bad.Reason = "Zeile 4 sollte Breite;Länge enthalten.";
    c.Files.push_back(bad);
    return c;
}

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
    for (long double i = 0; i <= steps; ++i) {
        const long double x = a.X + dx * i / steps, y = a.Y + dy * i / steps;
        if (x > grown.left && x < grown.right && y > grown.top && y < grown.bottom) return true;
    }
    return false;
}

// Whether a drawn item other than a text reaches into the rectangle.
bool InkMeets(const DrawItem& item, const Rect& r) {
    if (const auto* l = std::get_if<LineItem>(&item)) return SegmentMeets(l->from, l->to, l->width, r);
    if (const auto* b = std::get_if<BoxItem>(&item))
        return Overlap({(long double)b->x, (long double)b->y, (long double)b->x + b->width,
                        (long double)b->y + b->height},
                       r);
    if (const auto* m = std::get_if<MarkerItem>(&item)) {
        const long double reach = m->size + m->outlineWidth / 2.0L;
        return Overlap({m->at.X - reach, m->at.Y - reach, m->at.X + reach, m->at.Y + reach}, r);
    }
    return false;
}

void ExpectClearLayout(const DrawingList& list) {
    std::vector<std::pair<std::string, Rect>> texts;
    for (const DrawItem& item : list.items)
        if (const auto* t = std::get_if<TextItem>(&item)) {
            const Rect r = Of(BoxOfText(*t, list.cell));
            texts.push_back({t->text, r});
            EXPECT_GE(t->fontSize, ClassChartMinPoints) << t->text;
            EXPECT_TRUE(r.left >= 0 && r.top >= 0 && r.right <= list.width && r.bottom <= list.height)
                << "off the surface: " << t->text;
        }
    for (std::size_t i = 0; i < texts.size(); ++i)
        for (std::size_t j = i + 1; j < texts.size(); ++j)
            EXPECT_FALSE(Overlap(texts[i].second, texts[j].second))
                << "\"" << texts[i].first << "\" on \"" << texts[j].first << "\"";
    for (const auto& [text, box] : texts)
        for (const DrawItem& item : list.items)
            EXPECT_FALSE(InkMeets(item, box)) << "ink on \"" << text << "\"";
}

TEST(ClassChart, NothingOverlapsFromSmallScreensToA4) {
    struct Frame {
        const char* name;
        int32_t width, height;
        TextCell cell;
    };
    const Frame frames[] = {{"800x600", 800, 600, Cell10},
                            {"1024x768", 1024, 768, Cell10},
                            {"1920x1080 at 12 points", 1920, 1080, Cell12},
                            {"3840x2160", 3840, 2160, Cell12}};
    // Natively every frame for every class in both looks; the WebAssembly
    // build one frame in four and the A4 page every other time, turning, so
    // that each frame, each class size and each look is still laid out there.
    constexpr std::size_t FrameStride = 4;
    const int classSizes[] = {1, 3, 12, 40};
    const ChartLook looks[] = {ChartLook{ChartColours::Standard}, ChartLook{ChartColours::Contrast}};
    for (std::size_t size = 0; size < std::size(classSizes); ++size) {
        const int files = classSizes[size];
        const ClassStudy c = MadeClass(files);
        for (std::size_t lookIndex = 0; lookIndex < std::size(looks); ++lookIndex) {
            const ChartLook look = looks[lookIndex];
            const std::size_t combination = 2 * size + lookIndex;
            for (std::size_t frame = 0; frame < std::size(frames); ++frame) {
                if (!testsupport::InSample(combination + frame, FrameStride)) continue;
                const Frame& f = frames[frame];
                SCOPED_TRACE(std::string(f.name) + ", files " + std::to_string(files));
                ExpectClearLayout(ClassChart(c, look, {f.width, f.height, f.cell}));
            }
            if (!testsupport::InSample(size + lookIndex, 2)) continue;
            SCOPED_TRACE("A4, files " + std::to_string(files));
            ExpectClearLayout(ClassPage(c, look, A4LandscapeFrame(Cell10), "Mondparallaxe 1.0.0"));
        }
    }
}

// Every file named, and a class that outgrows the surface says how many
// rows the table holds beyond it.
TEST(ClassChart, EveryFileNamedOrCounted) {
    for (int files : {3, 12, 40}) {
        SCOPED_TRACE(files);
        const ClassStudy c = MadeClass(files);
        const DrawingList list = ClassChart(c, ChartLook{}, {800, 600, Cell10});
        int named = 0;
        bool more = false, skipped = false;
        for (const DrawItem& item : list.items)
            if (const auto* t = std::get_if<TextItem>(&item)) {
                if (t->text.rfind("Schueler", 0) == 0) ++named;
                more = more || t->text.find("weitere Zeilen") != std::string::npos;
                skipped = skipped || t->text.find("nicht ausgewertet (siehe Tabelle): kaputt.csv") !=
                                         std::string::npos;
            }
        EXPECT_TRUE(skipped);
        if (more)
            EXPECT_GT(files, 30);
        else
            EXPECT_EQ(named, files);
    }
}

// The bars stand where their values are: the longer a distance, the
// further right; the ends of each bar in the order of its range; the band
// of the night that has a joint distance and none for the other.
TEST(ClassChart, BarsAndBandsWhereTheirValuesAre) {
    const ClassStudy c = MadeClass(5);
    const DrawingList list = ClassChart(c, ChartLook{}, {1920, 1080, Cell12});
    std::vector<const MarkerItem*> discs;
    int bands = 0;
    for (const DrawItem& item : list.items) {
        if (const auto* m = std::get_if<MarkerItem>(&item); m && m->role == ItemRole::Data)
            discs.push_back(m);
        if (std::holds_alternative<BoxItem>(item)) ++bands;
    }
    // Legend samples aside: the band of night 1 only.
    EXPECT_EQ(bands, 2);
    // Files 1 to 4 of the class give distances (the fifth's range is open
    // upwards: a bar without a disc): k = 0.9, 0.95, 1.0 and 1.05, in rows
    // top to bottom.
    ASSERT_EQ(discs.size(), 4u);
    for (std::size_t i = 1; i < discs.size(); ++i) {
        EXPECT_GT(discs[i]->at.X, discs[i - 1]->at.X);
        EXPECT_GT(discs[i]->at.Y, discs[i - 1]->at.Y);
    }
}

}  // namespace
