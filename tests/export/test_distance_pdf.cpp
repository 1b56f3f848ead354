// SPDX-License-Identifier: GPL-3.0-or-later
// The distance of the Moon on the effect chart's worksheet page, as text.

#include <cstdio>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "app/Export.h"
#include "tests/app/AppTestSupport.h"
#include "tests/support/ChildProgram.h"

namespace {

namespace fs = std::filesystem;
using testsupport::CommandOutput;

TEST(DistanceOnTheWorksheet, TheEffectPageSaysTheDistanceAsText) {
    if (CommandOutput("command -v pdftotext").empty()) GTEST_SKIP() << "poppler-utils missing";
    apptest::ScratchDir dir;
    ExportOptions o;
    o.Width = 800;
    o.Height = 600;
    const auto written = ExportWorksheets(apptest::DefaultSession(o.Look), dir.Path().string(), o);
    ASSERT_TRUE(written.ok) << written.message;
    const fs::path pdf = dir.Path() / WorksheetPdfFileName;
    // Page 2 is the effect chart; -raw keeps the block's lines in their order.
    const std::string text =
        CommandOutput("pdftotext -raw -f 2 -l 2 '" + pdf.string() + "' -");
    // The shipped observation's figures (tests/study/DistanceTest.cpp): the
    // range is now the 95 % one.
    for (const char* part : {"Entfernung des Mondes aus den Messwerten:",
                             "58.3 Erdradien (372 000 km),",
                             "49 bis 72 Erdradien",
                             "nach den Reihen: 60.2 Erdradien"})
        EXPECT_NE(text.find(part), std::string::npos) << part << "\n" << text;
    const std::string first = CommandOutput("pdftotext -raw -f 1 -l 1 '" + pdf.string() + "' -");
    EXPECT_EQ(first.find("Erdradien"), std::string::npos) << "only on the effect chart's page";
}

}  // namespace
