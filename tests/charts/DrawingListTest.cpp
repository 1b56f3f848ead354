// SPDX-License-Identifier: GPL-3.0-or-later
// Drawing lists as values: text boxes by their anchors, and the JSON form.

#include <gtest/gtest.h>

#include "charts/DrawingList.h"

namespace {

TEST(TextBoxTest, AnchorsPlaceTheBoxAroundThePoint) {
    // A cell of 8 x 15 points; "Mond" is 4 cells: 32 x 15. Expected corners
    // worked by hand from the anchor's meaning.
    const TextCell cell{8, 15};
    struct Case { const char* name; AnchorH h; AnchorV v; TextBox box; };
    const Case cases[] = {
        {"left, bottom", AnchorH::Left, AnchorV::Bottom, {100, 185, 132, 200}},
        {"centre, top", AnchorH::Centre, AnchorV::Top, {84, 200, 116, 215}},
        {"right, middle (half of 15 rounds down)", AnchorH::Right, AnchorV::Middle, {68, 193, 100, 208}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TextItem t;
        t.at = {100, 200};
        t.anchorH = c.h;
        t.anchorV = c.v;
        t.text = "Mond";
        const TextBox b = BoxOfText(t, cell);
        EXPECT_EQ(b.left, c.box.left);
        EXPECT_EQ(b.top, c.box.top);
        EXPECT_EQ(b.right, c.box.right);
        EXPECT_EQ(b.bottom, c.box.bottom);
    }
}

TEST(TextBoxTest, CountsCharactersNotBytesAndScalesWithTheFontSize) {
    const TextCell cell{8, 15};
    struct Case { const char* text; int32_t size; int32_t width; };
    const Case cases[] = {
        {"über", ListFontPoints, 32},     // ü is two bytes, one character
        {"12,5°", ListFontPoints, 40},    // ° likewise
        {"Mond", 2 * ListFontPoints, 64},  // twice the size, twice the cell
        {"Mond", 0, 32},                   // 0: the cell's own size
        {"", ListFontPoints, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(TextWidthOf(c.text, cell, c.size), c.width);
    }
}

TEST(TextBoxTest, AnAdvanceNarrowerThanTheCellMeasuresTheText) {
    // A font of 7.8 points per character on a grid of 8: 80 characters reach
    // 624 points, 3 characters 23.4, a started point counts as covered.
    const TextCell cell{8, 15, 10, 7800};
    EXPECT_EQ(TextWidthOf(std::string(80, 'x'), cell), 624);
    EXPECT_EQ(TextWidthOf("abc", cell), 24);
    // At 12 points: 80 x 7.8 x 1.2 = 748.8.
    EXPECT_EQ(TextWidthOf(std::string(80, 'x'), cell, 12), 749);
}

TEST(DrawingListJsonTest, WritesEveryKindOfItem) {
    DrawingList list;
    list.width = 800;
    list.height = 600;
    list.cell = {8, 15};
    list.items.push_back(ClearItem{{255, 255, 255}});
    list.items.push_back(LineItem{{1, 2}, {3, 4}, 3, PenPattern::Dashed, {0, 0, 252}});
    list.items.push_back(PolylineItem{{{0, 0}, {5, 5}}, 2, PenPattern::Dotted, {1, 2, 3}});
    list.items.push_back(BoxItem{10, 20, 30, 40, {255, 0, 0}, std::nullopt});
    list.items.push_back(MarkerItem{MarkerShape::Diamond, {7, 8}, 6, {0, 158, 115}, {0, 0, 0}, 1});
    TextItem t;
    t.at = {9, 10};
    t.anchorH = AnchorH::Centre;
    t.anchorV = AnchorV::Top;
    t.colour = {0, 0, 0};
    t.background = Rgb{255, 255, 255};
    t.text = "\"Grad\" \\ °\n";
    list.items.push_back(t);
    // Written out by hand from the form the page's scene() documents.
    const std::string want =
        "{\"width\":800,\"height\":600,\"cell\":{\"width\":8,\"height\":15,\"points\":10,\"advanceMilli\":0},\"items\":["
        "{\"kind\":\"clear\",\"colour\":\"#ffffff\"},"
        "{\"kind\":\"line\",\"from\":[1,2],\"to\":[3,4],\"width\":3,\"pattern\":\"dashed\",\"colour\":\"#0000fc\"},"
        "{\"kind\":\"polyline\",\"points\":[[0,0],[5,5]],\"width\":2,\"pattern\":\"dotted\",\"colour\":\"#010203\"},"
        "{\"kind\":\"box\",\"x\":10,\"y\":20,\"width\":30,\"height\":40,\"fill\":\"#ff0000\",\"frame\":null},"
        "{\"kind\":\"marker\",\"shape\":\"diamond\",\"at\":[7,8],\"size\":6,\"fill\":\"#009e73\",\"outline\":\"#000000\",\"outlineWidth\":1},"
        "{\"kind\":\"text\",\"at\":[9,10],\"anchor\":[\"centre\",\"top\"],\"colour\":\"#000000\","
        "\"background\":\"#ffffff\",\"text\":\"\\\"Grad\\\" \\\\ °\\u000a\",\"fontSize\":10,\"bold\":false}"
        "]}";
    EXPECT_EQ(DrawingListJson(list), want);
}

}  // namespace
