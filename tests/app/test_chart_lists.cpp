// SPDX-License-Identifier: GPL-3.0-or-later
// The window keeps the lists of the current study and their pixels: a key
// shows a chart again without laying it out or painting it afresh.

#include <QImage>

#include <gtest/gtest.h>

#include "app/Driver.h"
#include "charts/ChartColours.h"
#include "charts/Charts.h"
#include "framework/ListRenderer.h"
#include "framework/Surface.h"
#include "tests/app/AppTestSupport.h"

namespace {

TEST(ChartListsTest, TheDriverLaysOutOncePerStudyLookAndSurface) {
    apptest::FreshSurface(1024, 768);
    apptest::LoadDefaultObservation();
    DesktopDriver& d = apptest::Desk();
    const DrawItem* moonItems = d.ChartLists(TestSurface).moon.items.data();
    const uint64_t layout = d.ChartLists(TestSurface).layout;
    ASSERT_NE(moonItems, nullptr);
    EXPECT_EQ(d.ChartLists(TestSurface).moon.items.data(), moonItems) << "the same list again";
    EXPECT_EQ(d.ChartLists(TestSurface).layout, layout) << "the same list again";

    d.session.SetLook(ChartLook{ChartColours::Contrast});
    const DrawingList& contrast = d.ChartLists(TestSurface).moon;
    ASSERT_FALSE(contrast.items.empty());
    bool contrastColour = false;
    for (const DrawItem& item : contrast.items)
        if (const auto* m = std::get_if<MarkerItem>(&item))
            contrastColour = contrastColour || m->fill == Rgb{0, 158, 115};  // the measured discs
    EXPECT_TRUE(contrastColour) << "a new look, new lists";

    CreateSurface(TestSurface, 800, 600);
    EXPECT_EQ(d.ChartLists(TestSurface).moon.width, 800) << "a new surface, new lists";
    const uint64_t before = d.ChartLists(TestSurface).layout;
    apptest::LoadDefaultObservation();
    EXPECT_NE(d.ChartLists(TestSurface).layout, before) << "a new study, new lists";
    EXPECT_TRUE(d.Painted.moon.image.isNull()) << "and no pixels of the old ones";
}

TEST(ChartListsTest, AKeptPictureShowsTheSamePixelsAndStaysCleanOfLaterDrawing) {
    apptest::FreshSurface(800, 600);
    const DrawingList list =
        MoonMotionChart(apptest::DefaultStudy(), ChartLook{}, SurfaceFrame(TestSurface, ListFontPoints));
    PaintedList painted;
    ShowOnSurface(TestSurface, list, painted);
    const QImage first = SurfaceImage(TestSurface).copy();
    ASSERT_FALSE(painted.image.isNull());

    // Something drawn over the chart (a notice), then the chart again.
    DrawingList notice;
    notice.items = {MarkerItem{MarkerShape::Dot, {400, 300}, 1, Red, Red}};
    RenderOnSurface(TestSurface, notice);
    ASSERT_NE(SurfaceImage(TestSurface).pixel(400, 300), first.pixel(400, 300));
    ShowOnSurface(TestSurface, list, painted);
    EXPECT_EQ(SurfaceImage(TestSurface), first);

    // The kept pixels are those a fresh rendering gives.
    DrawingList black;
    black.items = {ClearItem{Black}};
    RenderOnSurface(TestSurface, black);
    RenderOnSurface(TestSurface, list);
    EXPECT_EQ(SurfaceImage(TestSurface), first);
}

}  // namespace
