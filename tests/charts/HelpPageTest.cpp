// SPDX-License-Identifier: GPL-3.0-or-later
// The help page as a list: a white page, the file's lines from the second
// cell row down, one cell in, as many as the page has rows for.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "charts/HelpPage.h"

namespace {

// The cells of the program's fixed-pitch font on this system (measured with
// Qt: 8 x 15 points at 10 points, 10 x 18 at 12 points).
constexpr TextCell Cell10{8, 15, 10, 7800};
constexpr TextCell Cell12{10, 18, 12, 9600};
constexpr Rgb White{255, 255, 255}, Black{0, 0, 0};

ChartFrame Frame(int32_t width, int32_t height, TextCell cell) {
    ChartFrame f;
    f.width = width;
    f.height = height;
    f.cell = cell;
    return f;
}

std::vector<TextItem> Texts(const DrawingList& list) {
    std::vector<TextItem> texts;
    for (const DrawItem& item : list.items)
        if (const TextItem* t = std::get_if<TextItem>(&item)) texts.push_back(*t);
    return texts;
}

std::vector<std::string> Numbered(int n) {
    std::vector<std::string> lines;
    for (int i = 0; i < n; ++i) lines.push_back("Zeile " + std::to_string(i));
    return lines;
}

TEST(HelpPageTest, APageOfLinesFromTheSecondRowDown) {
    const std::vector<std::string> lines = {"Hilfe", "Tasten: p Pause, Esc neu", "Größe 45°"};
    const DrawingList page = HelpPageList(lines, Frame(800, 600, Cell10), 10);
    EXPECT_EQ(page.width, 800);
    EXPECT_EQ(page.height, 600);
    EXPECT_EQ(page.cell.height, Cell10.height);
    ASSERT_FALSE(page.items.empty());
    const ClearItem* clear = std::get_if<ClearItem>(&page.items.front());
    ASSERT_NE(clear, nullptr) << "the page first covers whatever was there";
    EXPECT_EQ(clear->colour, White);
    const std::vector<TextItem> texts = Texts(page);
    ASSERT_EQ(texts.size(), lines.size());
    EXPECT_EQ(page.items.size(), lines.size() + 1) << "a clear and the lines, nothing else";
    for (std::size_t i = 0; i < texts.size(); ++i) {
        SCOPED_TRACE(i);
        const TextItem& t = texts[i];
        EXPECT_EQ(t.text, lines[i]);
        EXPECT_EQ(t.colour, Black);
        EXPECT_FALSE(t.background.has_value()) << "no box: the page is white already";
        EXPECT_EQ(t.fontSize, 10);
        EXPECT_FALSE(t.bold);
        // Row i + 1 of 15-point rows, from 8 points (one 8-point cell) in.
        const TextBox box = BoxOfText(t, page.cell);
        EXPECT_EQ(box.left, 8);
        EXPECT_EQ(box.top, int32_t(15 * (i + 1)));
        EXPECT_EQ(box.bottom, int32_t(15 * (i + 2)));
    }
}

TEST(HelpPageTest, RowsFollowTheCellOfTheSizeAsked) {
    // At 12 points the cell is 10 x 18: the lines stand on 36 and 54.
    const std::vector<TextItem> texts = Texts(HelpPageList({"a", "b"}, Frame(800, 600, Cell12), 12));
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0].at.X, 10);
    EXPECT_EQ(texts[0].at.Y, 36);
    EXPECT_EQ(texts[1].at.Y, 54);
    EXPECT_EQ(texts[0].fontSize, 12);
    EXPECT_EQ(texts[0].anchorH, AnchorH::Left);
    EXPECT_EQ(texts[0].anchorV, AnchorV::Bottom);
}

TEST(HelpPageTest, LinesStopWhereThePageEnds) {
    struct Case {
        const char* name;
        int32_t height;
        int lines;
        std::size_t shown;
        std::vector<int32_t> bottoms;  // of the texts shown, in 15-point rows
    };
    const Case cases[] = {
        {"empty file: a white page", 600, 0, 0, {}},
        {"all fit", 600, 3, 3, {30, 45, 60}},
        // Rows start at 15, 30, 45: the row starting at 60 is off a page 60 high.
        {"rows up to the last whole one", 60, 10, 3, {30, 45, 60}},
        // The last row begins on the page and is cut by its edge, as on a screen.
        {"a row cut by the edge is shown", 50, 10, 3, {30, 45, 60}},
        {"a page of one row holds none", 15, 10, 0, {}},
        // 2160 points: rows from 15 to 2145, 143 of the 500 lines a page reads.
        {"the tallest screen", 2160, 500, 143, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<TextItem> texts = Texts(HelpPageList(Numbered(c.lines), Frame(800, c.height, Cell10), 10));
        ASSERT_EQ(texts.size(), c.shown);
        for (std::size_t i = 0; i < c.bottoms.size(); ++i) EXPECT_EQ(texts[i].at.Y, c.bottoms[i]) << i;
        for (std::size_t i = 0; i < texts.size(); ++i)
            EXPECT_EQ(texts[i].text, "Zeile " + std::to_string(i)) << "in the file's order";
    }
}

TEST(HelpPageTest, EmptyLinesLeaveTheirRowFree) {
    const std::vector<TextItem> texts = Texts(HelpPageList({"a", "", "", "b"}, Frame(800, 600, Cell10), 10));
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0].at.Y, 30);
    EXPECT_EQ(texts[1].at.Y, 75) << "row 4 of 15 points";
}

TEST(HelpPageTest, ACellWithoutHeightGivesAWhitePageOnly) {
    TextCell flat = Cell10;
    flat.height = 0;
    const DrawingList page = HelpPageList(Numbered(5), Frame(800, 600, flat), 10);
    ASSERT_EQ(page.items.size(), 1u);
    EXPECT_TRUE(std::holds_alternative<ClearItem>(page.items.front()));
}

}  // namespace
