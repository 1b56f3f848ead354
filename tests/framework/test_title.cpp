// SPDX-License-Identifier: GPL-3.0-or-later
// The title page: lines, fonts, anchoring and text cursor, and the file
// encodings it reads.

#include <QColor>
#include <QImage>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "framework/Charts.h"
#include "framework/Surface.h"

namespace {

namespace fs = std::filesystem;

const std::string Version = "3. Februar 2016";

class TitlePageTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() /
              ("mond_title_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
               "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir);
        Fresh();
        // Cell heights of the two title fonts, measured the way the page does.
        SetFont("Courier", 16, 1);
        h16 = TextCellHeight;
        SetFont("Courier", 12, 0);
        h12 = TextCellHeight;
        Fresh();
        h10 = TextCellHeight;
        centre = SurfaceMaxX() / 2;
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    // The state the program has when it shows the title page.
    static void Fresh() {
        CreateSurface(1000, 700);
        InitPalette();
        ClearScreen();
        SetFont("Courier", 10, 0);
        SetTextAnchor(2, 2);  // anything the page must (or must not) change
        SetTextCursor(33, 44);
    }
    std::string File(const std::string& name, const std::string& bytes) const {
        const std::string path = (dir / name).string();
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }
    QImage Shown(const std::string& path) {
        Fresh();
        ShowTitlePage(path, "Courier", Version, ColBlue);
        return SurfaceImage().copy();
    }

    fs::path dir;
    int32_t h16 = 0, h12 = 0, h10 = 0, centre = 0;
};

// What the page must look like, drawn with the surface's own primitives:
// two centred bold lines, the version line, then left-aligned plain lines.
QImage Expected(const std::vector<std::string>& lines, int32_t h16, int32_t h12) {
    CreateSurface(1000, 700);
    InitPalette();
    ClearScreen();
    const int32_t cx = SurfaceMaxX() / 2;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i == 0) {
            SetFont("Courier", 16, 1);
            SetTextAnchor(1, 0);
            TextAt(cx, 2 * h16, lines[0], ColBlue);
        } else if (i == 1) {
            TextAt(cx, 3 * h16, lines[1], ColBlue);
            SetFont("Courier", 12, 0);
            TextAt(cx, 3 * h16 + h12, "(Version: " + Version + ")", ColBlue);
            SetTextAnchor(0, 0);
        } else {
            TextAt(0, 3 * h16 + h12 + static_cast<int32_t>(i - 1) * h12, lines[i], ColBlue);
        }
    }
    return SurfaceImage().copy();
}

std::string Joined(const std::vector<std::string>& lines, const std::string& end) {
    std::string s;
    for (const auto& l : lines) s += l + end;
    return s;
}

TEST_F(TitlePageTest, LinesFontsAnchorsAndCursor) {
    const std::vector<std::string> all = {"Mondparallaxe", "Ein Versuch zur Parallaxe des Mondes",
                                          "Zeile drei", "Zeile vier", "Zeile fünf"};
    struct Case {
        const char* name;
        std::size_t lines;
        int32_t cursorY;  // worked from the cell heights
        int32_t fontSize;
        bool bold;
        uint8_t anchorH, anchorV;
    };
    const Case cases[] = {
        {"empty file: only the cursor moves", 0, 2 * h10, 10, false, 2, 2},
        {"one line: bold, centred, no version", 1, 2 * h10, 16, true, 1, 0},
        {"two lines and the version", 2, 3 * h16 + 2 * h12, 12, false, 0, 0},
        {"five lines", 5, 3 * h16 + 5 * h12, 12, false, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<std::string> lines(all.begin(), all.begin() + c.lines);
        const std::string path = File("titel.txt", Joined(lines, "\r\n"));
        const QImage expected = Expected(lines, h16, h12);
        const QImage shown = Shown(path);
        EXPECT_EQ(TextCursorX, 0);
        EXPECT_EQ(TextCursorY, c.cursorY);
        EXPECT_EQ(SurfaceCanvas.FontSize, c.fontSize);
        EXPECT_EQ(SurfaceCanvas.FontBold, c.bold);
        EXPECT_EQ(TextAnchorH, c.anchorH);
        EXPECT_EQ(TextAnchorV, c.anchorV);
        EXPECT_TRUE(shown == expected) << "the page differs from the expected drawing";
    }
}

// Independent of the drawing primitives: where the ink of a lone first line lies.
TEST_F(TitlePageTest, FirstLineStandsCentredOnTwoCells) {
    const QImage shown = Shown(File("eins.txt", "MMMMMMMMMM\r\n"));
    const QRgb white = QColor(Qt::white).rgb();
    QRect box;
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x)
            if (shown.pixel(x, y) != white) box |= QRect(x, y, 1, 1);
    ASSERT_FALSE(box.isEmpty());
    EXPECT_LE(box.bottom(), 2 * h16 - 1);
    EXPECT_GE(box.top(), 2 * h16 - TextHeight("MMMMMMMMMM") - 1);
    EXPECT_NEAR((box.left() + box.right()) / 2.0, centre, 2.0);
}

TEST_F(TitlePageTest, LineEndsAndEncodings) {
    const std::vector<std::string> want = {"Mondparallaxe", "Übung für Schüler", "Grüße",
                                           "ä ö ü ß"};
    const QImage expected = Expected(want, h16, h12);
    struct Case { const char* name; std::string bytes; };
    const Case cases[] = {
        {"UTF-8, CR LF", Joined(want, "\r\n")},
        {"UTF-8, LF, no end on the last line",
         "Mondparallaxe\n\xC3\x9C" "bung f\xC3\xBC" "r Sch\xC3\xBC" "ler\nGr\xC3\xBC\xC3\x9F" "e\n"
         "\xC3\xA4 \xC3\xB6 \xC3\xBC \xC3\x9F"},
        {"Windows-1252, CR LF",
         "Mondparallaxe\r\n\xDC" "bung f\xFC" "r Sch\xFC" "ler\r\nGr\xFC\xDF" "e\r\n"
         "\xE4 \xF6 \xFC \xDF\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QImage shown = Shown(File("kodiert.txt", c.bytes));
        EXPECT_EQ(TextCursorY, 3 * h16 + 4 * h12);
        EXPECT_TRUE(shown == expected);
    }
}

// The box of everything not white on the page.
QRect InkBox(const QImage& page) {
    const QRgb white = QColor(Qt::white).rgb();
    QRect box;
    for (int y = 0; y < page.height(); ++y)
        for (int x = 0; x < page.width(); ++x)
            if (page.pixel(x, y) != white) box |= QRect(x, y, 1, 1);
    return box;
}

// Ink in the rows from top to bottom (both included).
QRect InkBoxOfRows(const QImage& page, int top, int bottom) {
    return InkBox(page.copy(0, top, page.width(), bottom - top + 1)).translated(0, top);
}

// A page wider or taller than the surface is drawn in the largest smaller
// sizes that show every line whole; a page that fits keeps 16 and 12 points.
TEST_F(TitlePageTest, APageTooLargeForTheSurfaceIsDrawnSmallerAndWhole) {
    // 1000 x 700 pixels: 80 bold M at 16 points and 120 M at 12 points are
    // wider (Courier's advance is 0.6 of the size: 12.8 and 9.6 pixels).
    const std::string wideHead(80, 'M'), wideBody(120, 'M');
    std::vector<std::string> tall = {"Mondparallaxe", "Titel"};
    for (int i = 0; i < 60; ++i) tall.push_back("Zeile " + std::to_string(i + 3));
    struct Case { const char* name; std::vector<std::string> lines; bool smallerHead, smallerBody; };
    const Case cases[] = {
        {"fits", {"Mondparallaxe", "Titel", "Zeile drei"}, false, false},
        {"heading too wide", {"Mondparallaxe", wideHead, "Zeile drei"}, true, false},
        {"further line too wide", {"Mondparallaxe", "Titel", wideBody}, false, true},
        {"too many lines", tall, false, true},
    };
    int fullHeadInk = 0;  // "Mondparallaxe" in 16 points, from the first case
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QImage shown = Shown(File("gross.txt", Joined(c.lines, "\r\n")));
        EXPECT_EQ(SurfaceCanvas.FontSize < 12, c.smallerBody);
        // The last line's bottom is one cell above the cursor: on the surface.
        EXPECT_LE(TextCursorY - TextCellHeight, SurfaceMaxY());
        EXPECT_LT(InkBox(shown).right(), SurfaceMaxX()) << "nothing cut at the right";
        // A smaller heading font shows in the width of the first line's ink,
        // taken in rows that only its letters reach in either size.
        const int headInk = InkBoxOfRows(shown, h16, h16 * 3 / 2).width();
        if (fullHeadInk == 0) fullHeadInk = headInk;
        EXPECT_EQ(headInk < fullHeadInk, c.smallerHead) << headInk << " columns of ink";
    }
}

// The blanks that begin every further line leave the left margin free for
// the dialogue's headings; the centred lines keep out of it on one common
// centre when the surface's centre would put one of them there.
TEST_F(TitlePageTest, CentredLinesKeepOutOfTheMarginOfTheFurtherLines) {
    const std::string margin(32, ' ');
    // 45 bold characters, about 576 pixels: centred on 1000 it starts at about 211.
    const std::string wide(45, 'W');
    const std::vector<std::string> lines = {"Mondparallaxe", wide, margin + "Gemessen werden",
                                            margin + "  eingerückt"};
    const QImage shown = Shown(File("rand.txt", Joined(lines, "\r\n")));
    SetFont("Courier", 12, 0);
    const int32_t marginPx = TextWidth(margin);
    const QRect first = InkBoxOfRows(shown, 0, 2 * h16 - 1);
    const QRect second = InkBoxOfRows(shown, 2 * h16, 3 * h16 - 1);
    const QRect version = InkBoxOfRows(shown, 3 * h16, 3 * h16 + h12 - 1);
    EXPECT_GE(second.left(), marginPx);
    EXPECT_LT(second.left(), marginPx + 10) << "no further than needed";
    EXPECT_LT(second.right(), SurfaceMaxX());
    // One centre for the three lines, within the rounding of half widths.
    const double centre = (second.left() + second.right()) / 2.0;
    EXPECT_NEAR((first.left() + first.right()) / 2.0, centre, 3.0);
    EXPECT_NEAR((version.left() + version.right()) / 2.0, centre, 3.0);

    // Without a wide line the page is centred on the surface as ever.
    const std::vector<std::string> narrow = {"Mondparallaxe", "Titel", margin + "Gemessen"};
    const QImage plain = Shown(File("schmal.txt", Joined(narrow, "\r\n")));
    const QRect title = InkBoxOfRows(plain, 0, 2 * h16 - 1);
    EXPECT_NEAR((title.left() + title.right()) / 2.0, SurfaceMaxX() / 2, 3.0);
}

TEST_F(TitlePageTest, MissingOrUnreadableFileDrawsNothing) {
    struct Case { const char* name; std::string path; };
    const Case cases[] = {
        {"missing", (dir / "gibt-es-nicht.txt").string()},
        {"a directory", dir.string()},
        {"empty name", ""},
    };
    Fresh();
    const QImage blank = SurfaceImage().copy();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QImage shown = Shown(c.path);
        EXPECT_TRUE(shown == blank);
        EXPECT_EQ(TextCursorX, 33);
        EXPECT_EQ(TextCursorY, 44);
        EXPECT_EQ(TextAnchorH, 2);
        EXPECT_EQ(TextAnchorV, 2);
        EXPECT_EQ(SurfaceCanvas.FontSize, 10);
    }
}

}  // namespace
