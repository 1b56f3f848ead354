// SPDX-License-Identifier: GPL-3.0-or-later
// The Moon-motion chart covers the whole surface with its white ground,
// nothing of the screen before it left at the edges.

#include <QColor>
#include <QImage>
#include <QRect>

#include <gtest/gtest.h>

#include "charts/ChartColours.h"
#include "charts/Charts.h"
#include "framework/ListRenderer.h"
#include "framework/Surface.h"
#include "tests/app/AppTestSupport.h"

namespace {

TEST(ChartBackground, MoonChartCoversTheLastColumnAndRow) {
    // sizes of a projector, a common laptop and an odd one
    const QSize sizes[] = {{1024, 768}, {1280, 800}, {1001, 701}};
    for (const QSize& size : sizes) {
        SCOPED_TRACE(size.width());
        apptest::FreshSurface(size.width(), size.height());
        SurfaceImage(TestSurface).fill(QColor(Qt::black));  // the screen before
        const ChartFrame frame = SurfaceFrame(TestSurface, ListFontPoints);
        RenderOnSurface(TestSurface, MoonMotionChart(apptest::DefaultStudy(), ChartLook{}, frame));
        const int right = SurfaceMaxX(TestSurface), bottom = SurfaceMaxY(TestSurface);
        // The top two text rows hold no text at the right edge, the bottom
        // row none at the edge either: all of these pixels are ground.
        EXPECT_EQ(apptest::CountColour(Black, QRect(right, 0, 1, 2 * frame.cell.height)), 0);
        EXPECT_EQ(apptest::CountColour(Black, QRect(0, bottom, 1, 1)), 0);
        EXPECT_EQ(apptest::CountColour(Black, QRect(right, bottom, 1, 1)), 0);
        EXPECT_TRUE(apptest::PixelIs(right, 1, White));
        EXPECT_TRUE(apptest::PixelIs(right, bottom, White));
    }
}

}  // namespace
