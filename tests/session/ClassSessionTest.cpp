// SPDX-License-Identifier: GPL-3.0-or-later
// A class's files studied in a session, as the window and the page hand
// them in: bytes and names in, the class's rows, chart and table out; the
// session's options apply and its own study stays as it was.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "session/Session.h"

namespace {

TEST(ClassSessionTest, FilesInClassOut) {
    Session session;
    SessionOptions options;
    options.measurementErrorDeg = 0.05L;
    session.SetOptions(options);

    Observation moved = DefaultObservation();
    moved.LatDeg = 52.52L;  // the same positions from Berlin
    moved.LonDeg = 13.40L;
    const std::string sample = MeasurementFileText(DefaultObservation());
    const std::vector<ClassFileBytes> files = {{sample, "anna.csv"},
                                               {MeasurementFileText(moved), "ben.csv"},
                                               {sample, "anna-kopie.csv"},
                                               {"nur eine Zeile\n", "kaputt.csv"}};
    const ChartFrame frame{1024, 768, TextCell{8, 15, 10, 7800}};
    const ClassView view = session.StudyClassFiles(files, frame);

    ASSERT_EQ(view.study.Files.size(), 4u);
    EXPECT_EQ(view.study.Counted(), 2);
    EXPECT_NE(view.study.Files[2].Reason.find("anna.csv"), std::string::npos);
    EXPECT_NE(view.study.Files[3].Reason.find("kaputt.csv"), std::string::npos)
        << view.study.Files[3].Reason;
    EXPECT_EQ(view.study.Files[0].Distance.MeasurementErrorDeg, 0.05L);
    ASSERT_EQ(view.study.Nights.size(), 1u);
    EXPECT_EQ(view.study.Nights[0].Fit.Files, 2);

    EXPECT_EQ(view.chart.width, 1024);
    int named = 0;
    for (const DrawItem& item : view.chart.items)
        if (const auto* t = std::get_if<TextItem>(&item))
            named += t->text == "anna.csv" || t->text == "ben.csv";
    EXPECT_EQ(named, 2);
    EXPECT_EQ(view.table.rfind("\xEF\xBB\xBF" "Datei;Ort;Nacht;", 0), 0u);
    EXPECT_FALSE(session.HasStudy()) << "the class leaves the session's own study alone";
}

}  // namespace
