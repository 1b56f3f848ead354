// SPDX-License-Identifier: GPL-3.0-or-later
// The A4 worksheets of the export, read back with poppler's tools: page
// size and count, the texts as text, no pictures.

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "app/CommandLine.h"
#include "app/Export.h"
#include "tests/app/AppTestSupport.h"
#include "tests/support/ChildProgram.h"

namespace {

namespace fs = std::filesystem;
using testsupport::CommandOutput;

std::string Quoted(const fs::path& p) { return "'" + p.string() + "'"; }

// The worksheet PDF of the default observation in the look, in a fresh folder.
fs::path ExportPdf(const apptest::ScratchDir& dir, const char* look) {
    ExportOptions o;
    o.Width = 800;
    o.Height = 600;
    EXPECT_TRUE(ParseChartColours(look, o.Look).ok);
    const fs::path folder = dir.Path() / look;
    const auto written = ExportWorksheets(apptest::DefaultSession(o.Look), folder.string(), o);
    EXPECT_TRUE(written.ok) << written.message;
    return folder / WorksheetPdfFileName;
}

class WorksheetPdfTest : public ::testing::TestWithParam<const char*> {};

TEST_P(WorksheetPdfTest, TwoA4LandscapePagesWithTheHeadTheChartTitlesAndNoPicture) {
    if (CommandOutput("command -v pdfinfo").empty()) GTEST_SKIP() << "poppler-utils missing";
    apptest::ScratchDir dir;
    const fs::path pdf = ExportPdf(dir, GetParam());
    ASSERT_TRUE(fs::exists(pdf));
    EXPECT_LE(fs::file_size(pdf), 200u * 1024u) << "small enough to mail to a class";

    // A4 is 210 x 297 mm = 595.3 x 841.9 PostScript points; landscape puts
    // the long side across.
    const std::string info = CommandOutput("pdfinfo " + Quoted(pdf));
    int pages = 0;
    double across = 0, down = 0;
    const std::size_t p = info.find("Pages:"), s = info.find("Page size:");
    ASSERT_NE(p, std::string::npos) << info;
    ASSERT_NE(s, std::string::npos) << info;
    ASSERT_EQ(std::sscanf(info.c_str() + p, "Pages: %d", &pages), 1);
    ASSERT_EQ(std::sscanf(info.c_str() + s, "Page size: %lf x %lf", &across, &down), 2);
    EXPECT_EQ(pages, 2);
    EXPECT_NEAR(across, 841.9, 1.0);
    EXPECT_NEAR(down, 595.3, 1.0);
    EXPECT_NE(info.find("(A4)", s), std::string::npos) << info;

    const std::string text = CommandOutput("pdftotext -layout " + Quoted(pdf) + " -");
    const char* const wanted[] = {
        "Arbeitsblatt: Mondbewegung", "Arbeitsblatt: Parallaxe-Effekt", "Name:", "Klasse:", "Datum:",
        "Beobachtungsort: geogr. Breite", "(MEZ)", "Interessierender Zeitpunkt",
        // the last measured position, the end of the second line; each
        // value now carries its unit, as typed (degrees here)
        "117.87°; 15.84°",
        // chart texts stay text
        "alpha in h", "delta in Grad", "dRekt in Grad", "tatsächlicher parallaktischer Effekt",
    };
    for (const char* w : wanted) EXPECT_NE(text.find(w), std::string::npos) << w << "\n" << text;
    EXPECT_NE(text.find("Mondparallaxe " + ProgramVersion()), std::string::npos) << "the foot";

    // pdfimages lists a header of two lines and one line per picture.
    const std::string images = CommandOutput("pdfimages -list " + Quoted(pdf));
    int lines = 0;
    for (const char c : images) lines += c == '\n';
    EXPECT_EQ(lines, 2) << images;
}

INSTANTIATE_TEST_SUITE_P(Looks, WorksheetPdfTest, ::testing::Values("standard", "kontrast"));

}  // namespace
