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
    const DrawItem* moonItems = d.ChartLists().moon.items.data();
    const uint64_t layout = d.ChartLists().layout;
    ASSERT_NE(moonItems, nullptr);
    EXPECT_EQ(d.ChartLists().moon.items.data(), moonItems) << "the same list again";
    EXPECT_EQ(d.ChartLists().layout, layout) << "the same list again";

    d.session.SetLook(ChartLook{ChartColours::Contrast});
    const DrawingList& contrast = d.ChartLists().moon;
    ASSERT_FALSE(contrast.items.empty());
    bool contrastColour = false;
    for (const DrawItem& item : contrast.items)
        if (const auto* m = std::get_if<MarkerItem>(&item))
            contrastColour = contrastColour || m->fill == Rgb{0, 158, 115};  // the measured discs
    EXPECT_TRUE(contrastColour) << "a new look, new lists";

    CreateSurface(800, 600);
    EXPECT_EQ(d.ChartLists().moon.width, 800) << "a new surface, new lists";
    const uint64_t before = d.ChartLists().layout;
    apptest::LoadDefaultObservation();
    EXPECT_NE(d.ChartLists().layout, before) << "a new study, new lists";
    EXPECT_TRUE(d.Painted.moon.image.isNull()) << "and no pixels of the old ones";
}

TEST(ChartListsTest, AKeptPictureShowsTheSamePixelsAndStaysCleanOfLaterDrawing) {
    apptest::FreshSurface(800, 600);
    const DrawingList list =
        MoonMotionChart(apptest::DefaultStudy(), ChartLook{}, SurfaceFrame(ListFontPoints));
    PaintedList painted;
    ShowOnSurface(list, painted);
    const QImage first = SurfaceImage().copy();
    ASSERT_FALSE(painted.image.isNull());

    // Something drawn over the chart (a notice), then the chart again.
    DrawingList notice;
    notice.items = {MarkerItem{MarkerShape::Dot, {400, 300}, 1, Red, Red}};
    RenderOnSurface(notice);
    ASSERT_NE(SurfaceImage().pixel(400, 300), first.pixel(400, 300));
    ShowOnSurface(list, painted);
    EXPECT_EQ(SurfaceImage(), first);

    // The kept pixels are those a fresh rendering gives.
    DrawingList black;
    black.items = {ClearItem{Black}};
    RenderOnSurface(black);
    RenderOnSurface(list);
    EXPECT_EQ(SurfaceImage(), first);
}

}  // namespace
