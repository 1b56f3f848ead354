// SPDX-License-Identifier: GPL-3.0-or-later
// The Moon-motion chart of a track that crosses 0 h: one axis running across
// 0 h with labels as the sky reads them, the measured positions beside the
// track, and the track's real extent in the text above.

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "charts/Axes.h"
#include "charts/ChartLayout.h"
#include "charts/Charts.h"
#include "study/Study.h"

namespace {

// The observation of 5/6 January 2025 at 48.93° N, 8.95° E from the report
// that found the fault; the default one of 26/27 December 2015 does not
// cross 0 h.
Observation January2025() {
    Observation o = DefaultObservation();
    o.StartDate = {5, 1, 2025};
    o.StartClock = 17.1236L;
    o.InterestDate = {5, 1, 2025};
    o.InterestClock = 21.1236L;
    o.EndDate = {6, 1, 2025};
    o.EndClock = 18.1236L;
    o.Measured1 = {1, 358.57L, -1.58L};
    o.Measured3 = {1, 0.07L, -0.45L};
    o.Measured2 = {1, 11.48L, 5.46L};
    return o;
}

// The right ascension labels, left to right, as numbers.
std::vector<double> RaLabels(const DrawingList& list, const ChartMapping& m) {
    std::vector<std::pair<int32_t, double>> labels;
    for (const DrawItem& item : list.items) {
        const TextItem* t = std::get_if<TextItem>(&item);
        if (t == nullptr || t->role != ItemRole::TickLabel) continue;
        if (t->at.Y <= m.bottom || t->at.X < m.left || t->at.X > m.right) continue;
        labels.push_back({t->at.X, std::stod(t->text)});
    }
    std::sort(labels.begin(), labels.end());
    std::vector<double> values;
    for (const auto& l : labels) values.push_back(l.second);
    return values;
}

bool HasText(const DrawingList& list, const std::string& text) {
    for (const DrawItem& item : list.items)
        if (const TextItem* t = std::get_if<TextItem>(&item); t != nullptr && t->text == text)
            return true;
    return false;
}

TEST(MoonChartAcrossZeroHours, TheAxisRunsAcross0hAndTheMeasuredPositionsSitOnTheTrack) {
    struct Case {
        const char* name;
        Observation obs;
        bool crosses;
        const char* extent;  // the text above the chart
    };
    // Extents: the January track runs from 23.91 h to 24.78 h, 13.1°
    // (about 0.55°/h over 25 h, the Moon's mean motion); the default one
    // from 7.55 h to 8.53 h.
    const Case cases[] = {
        {"5/6 January 2025", January2025(), true, " delta_alpha= 13.1°"},
        {"26/27 December 2015", DefaultObservation(), false, " delta_alpha= 14.8°"},
    };
    const ChartFrame frame;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Result<Study> s = StudyObservation(c.obs);
        ASSERT_TRUE(s.ok) << s.message;
        const DrawingList list = MoonMotionChart(s.value, ChartLook{}, frame);
        const ChartMapping m = MoonChartMapping(s.value, frame);
        EXPECT_TRUE(HasText(list, c.extent));

        const std::vector<double> labels = RaLabels(list, m);
        ASSERT_GE(labels.size(), 3u);
        int wraps = 0;
        for (std::size_t k = 0; k < labels.size(); ++k) {
            EXPECT_GE(labels[k], 0) << k;
            EXPECT_LT(labels[k], 24) << k;
            // Right ascension grows to the left; past 0 h it starts again at 24.
            if (k > 0 && labels[k] > labels[k - 1]) ++wraps;
        }
        EXPECT_LE(wraps, c.crosses ? 1 : 0);
        if (c.crosses) {
            // The frame runs from 23.9 h at the right (the unlabelled origin)
            // on past 0 h to the left edge.
            EXPECT_GT(m.xMin, 24) << "the left edge";
            EXPECT_LT(m.xMax, 24) << "the right edge";
            EXPECT_LT(labels.front(), 1) << "0.xx at the left";
        }

        // The measured positions (0.07° is 0.0047 h) inside the chart, by the track.
        int discs = 0;
        for (const DrawItem& item : list.items) {
            const MarkerItem* d = std::get_if<MarkerItem>(&item);
            if (d == nullptr || d->shape != MarkerShape::Disc || d->role != ItemRole::Data) continue;
            ++discs;
            EXPECT_GE(d->at.X, m.left);
            EXPECT_LE(d->at.X, m.right);
        }
        EXPECT_EQ(discs, 3);
    }
}

}  // namespace
