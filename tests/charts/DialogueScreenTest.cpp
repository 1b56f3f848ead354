// SPDX-License-Identifier: GPL-3.0-or-later
// The dialogue screen as a list: the title page (lines, sizes, anchors, where
// its text ends, smaller on a small surface, centred lines out of the
// further lines' margin), the headings, the messages, the notice at a
// chart's foot, where the prompt may stand, and no text on another from
// 800x600 to 7680x4320.

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "charts/ChartColours.h"
#include "charts/DialogueScreen.h"
#include "tests/support/ShippedData.h"

namespace {

// The list font's cell on this system at 10 points (measured with Qt: 8 x 15
// points, glyphs 7.8 wide). Scaled by the list's rule (rounded down): lines
// 24 high at 16 points, 18 at 12, 9 at 6; glyphs 12.48, 9.36 and 4.68 wide.
constexpr TextCell Cell10{8, 15, 10, 7800};
constexpr int32_t H16 = 24, H12 = 18, H10 = 15;

ChartFrame Frame(int32_t width, int32_t height) { return ChartFrame{width, height, Cell10}; }

const std::string Version = "3. Februar 2016";
const std::string VersionText = "(Version: 3. Februar 2016)";

std::vector<TextItem> Texts(const DrawingList& list) {
    std::vector<TextItem> out;
    for (const DrawItem& item : list.items)
        if (const auto* t = std::get_if<TextItem>(&item)) out.push_back(*t);
    return out;
}

const TextItem* Find(const std::vector<TextItem>& texts, const std::string& text) {
    for (const TextItem& t : texts)
        if (t.text == text) return &t;
    return nullptr;
}

DialogueScreen WithTitle(std::vector<std::string> lines) {
    DialogueScreen s;
    s.title = TitlePage{std::move(lines), Version};
    return s;
}

// The shipped title page, read as the program reads it (UTF-8, LF).
std::vector<std::string> ShippedTitle() {
    const std::filesystem::path file = testsupport::ShippedData("Mondparallaxe.txt");
    std::ifstream in(file);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
    }
    EXPECT_GT(lines.size(), 10u) << file;
    return lines;
}

TEST(TitlePageTest, LinesSizesAnchorsAndWhereTheTextEnds) {
    const std::vector<std::string> all = {"Mondparallaxe", "Ein Versuch zur Parallaxe des Mondes",
                                          "Zeile drei", "Zeile vier", "Zeile fünf"};
    const ChartFrame frame = Frame(1000, 700);
    const int32_t centre = 499;  // SurfaceMaxX / 2
    struct Case {
        const char* name;
        std::size_t lines;
        int32_t textEnd;     // worked from the line heights
        int32_t textPoints;  // the size the charts take
    };
    const Case cases[] = {
        {"empty file: nothing drawn, the list font's size", 0, 0, 10},
        {"one line: bold, centred, no version", 1, 2 * H16, 12},
        {"two lines and the version", 2, 3 * H16 + H12, 12},
        {"five lines", 5, 3 * H16 + 4 * H12, 12},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const DialogueScreen screen =
            WithTitle(std::vector<std::string>(all.begin(), all.begin() + c.lines));
        const DrawingList list = DialogueScreenList(screen, frame);
        ASSERT_FALSE(list.items.empty());
        ASSERT_TRUE(std::holds_alternative<ClearItem>(list.items.front()));
        EXPECT_EQ(std::get<ClearItem>(list.items.front()).colour, White);
        EXPECT_EQ(LayOutTitlePage(*screen.title, frame).textEnd, c.textEnd);
        EXPECT_EQ(DialogueTextPoints(screen, frame), c.textPoints);

        // What each line should be: text, bottom left or bottom centre, size.
        struct Want { std::string text; SurfacePoint at; AnchorH h; int32_t points; bool bold; };
        std::vector<Want> want;
        if (c.lines >= 1) want.push_back({all[0], {centre, 2 * H16}, AnchorH::Centre, 16, true});
        if (c.lines >= 2) {
            want.push_back({all[1], {centre, 3 * H16}, AnchorH::Centre, 16, true});
            want.push_back({VersionText, {centre, 3 * H16 + H12}, AnchorH::Centre, 12, false});
        }
        for (std::size_t i = 2; i < c.lines; ++i)
            want.push_back({all[i], {0, 3 * H16 + int32_t(i) * H12}, AnchorH::Left, 12, false});
        const std::vector<TextItem> texts = Texts(list);
        ASSERT_EQ(texts.size(), want.size());
        for (std::size_t i = 0; i < want.size(); ++i) {
            SCOPED_TRACE(want[i].text);
            EXPECT_EQ(texts[i].text, want[i].text);
            EXPECT_EQ(texts[i].at.X, want[i].at.X);
            EXPECT_EQ(texts[i].at.Y, want[i].at.Y);
            EXPECT_EQ(texts[i].anchorH, want[i].h);
            EXPECT_EQ(texts[i].anchorV, AnchorV::Bottom);
            EXPECT_EQ(texts[i].fontSize, want[i].points);
            EXPECT_EQ(texts[i].bold, want[i].bold);
            EXPECT_EQ(texts[i].colour, Black);
            EXPECT_EQ(texts[i].background, White);
        }
    }
}

// Independent of the list's own anchors: the box of a lone first line.
TEST(TitlePageTest, FirstLineStandsCentredOnTwoLines) {
    const ChartFrame frame = Frame(1000, 700);
    const std::vector<TextItem> texts = Texts(DialogueScreenList(WithTitle({"MMMMMMMMMM"}), frame));
    ASSERT_EQ(texts.size(), 1u);
    const TextBox box = BoxOfText(texts[0], frame.cell);
    EXPECT_EQ(box.bottom, 2 * H16);
    EXPECT_EQ(box.top, H16);
    // Ten glyphs of 12.48 points: 125 points wide, centred on 499.5.
    EXPECT_EQ(box.right - box.left, 125);
    EXPECT_NEAR((box.left + box.right) / 2.0, 999 / 2.0, 1.0);
}

// Blanks that begin a further line are room, not text: the line's box
// begins after them, where the blanks would have ended.
TEST(TitlePageTest, FurtherLinesBeginAfterTheirBlanks) {
    const ChartFrame frame = Frame(1000, 700);
    const std::vector<TextItem> texts = Texts(DialogueScreenList(
        WithTitle({"Titel", "Untertitel", "    vier Blanks", "", "  zwei", "   "}), frame));
    ASSERT_EQ(texts.size(), 5u) << "blank lines give no text";
    // Four blanks at 12 points: 4 x 9.36 = 37.44, a part of a point counts.
    EXPECT_EQ(texts[3].text, "vier Blanks");
    EXPECT_EQ(texts[3].at.X, 38);
    EXPECT_EQ(texts[3].at.Y, 3 * H16 + 2 * H12);
    EXPECT_EQ(texts[4].text, "zwei");
    EXPECT_EQ(texts[4].at.X, 19);
    EXPECT_EQ(texts[4].at.Y, 3 * H16 + 4 * H12) << "the empty line keeps its row";
}

// A page wider or taller than the surface is drawn in the largest smaller
// sizes that show every line whole; a page that fits keeps 16 and 12 points.
TEST(TitlePageTest, APageTooLargeForTheSurfaceIsDrawnSmallerAndWhole) {
    const ChartFrame frame = Frame(1000, 700);
    // 80 M at 16 points are 998.4 wide, over 999 with the rounding up: no;
    // 81 are 1011. 107 M at 12 points are 1001.5 wide.
    const std::string wideHead(81, 'M'), wideBody(107, 'M');
    std::vector<std::string> tall = {"Mondparallaxe", "Titel"};
    for (int i = 0; i < 60; ++i) tall.push_back("Zeile " + std::to_string(i + 3));
    struct Case {
        const char* name;
        std::vector<std::string> lines;
        int32_t head, body;  // sizes worked from the glyph widths and line heights
    };
    const Case cases[] = {
        {"fits", {"Mondparallaxe", "Titel", "Zeile drei"}, 16, 12},
        // 81 glyphs of 12.48 x 15/16: 947.8 at 15 points.
        {"heading too wide", {"Mondparallaxe", wideHead, "Zeile drei"}, 15, 12},
        // 107 glyphs of 9.36 x 11/12: 918.1 at 11 points.
        {"further line too wide", {"Mondparallaxe", "Titel", wideBody}, 16, 11},
        // 72 + 61 x 10 = 682 fits 699 at 7 points (lines 10 high); 8 points
        // (12 high) would end at 804.
        {"too many lines", tall, 16, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const DialogueScreen screen = WithTitle(c.lines);
        const TitleLayout l = LayOutTitlePage(*screen.title, frame);
        EXPECT_EQ(l.headPoints, c.head);
        EXPECT_EQ(l.bodyPoints, c.body);
        EXPECT_EQ(DialogueTextPoints(screen, frame), c.body);
        EXPECT_LE(l.textEnd, 699) << "the last line's bottom on the surface";
        for (const TextItem& t : Texts(DialogueScreenList(screen, frame))) {
            SCOPED_TRACE(t.text);
            const TextBox box = BoxOfText(t, frame.cell);
            EXPECT_GE(box.left, 0);
            EXPECT_LE(box.right, 999) << "nothing cut at the right";
            EXPECT_GE(box.top, 0);
            EXPECT_LE(box.bottom, 699);
        }
    }
}

// Lines that would lie below the surface even at 6 points are never seen:
// they neither make the page smaller nor stand in the list.
TEST(TitlePageTest, LinesFarBelowTheSurfaceAreLeftOut) {
    const ChartFrame frame = Frame(800, 600);
    std::vector<std::string> lines = {"Mondparallaxe", "Titel"};
    for (int i = 0; i < 400; ++i) lines.push_back("Zeile " + std::to_string(i + 3));
    lines.push_back(std::string(500, 'M'));  // far below: no reason to shrink
    const DialogueScreen screen = WithTitle(lines);
    const TitleLayout l = LayOutTitlePage(*screen.title, frame);
    // Even at 6 points the 403 lines would not fit: the page keeps the size
    // its seen lines' widths allow, and the wide line far below is not one.
    EXPECT_EQ(l.bodyPoints, 12);
    const std::vector<TextItem> texts = Texts(DialogueScreenList(screen, frame));
    EXPECT_LT(texts.size(), 100u);
    for (const TextItem& t : texts) EXPECT_LT(BoxOfText(t, frame.cell).top, 600) << t.text;
}

// The blanks that begin every further line leave the left margin free for
// the dialogue's headings; the centred lines keep out of it on one common
// centre when the surface's centre would put one of them there.
TEST(TitlePageTest, CentredLinesKeepOutOfTheMarginOfTheFurtherLines) {
    const ChartFrame frame = Frame(1000, 700);
    const std::string margin(32, ' ');
    const int32_t marginWidth = 300;  // 32 blanks of 9.36 points: 299.5
    // 45 bold glyphs, 561.6 wide: centred on 499 it would start at 218.
    const std::string wide(45, 'W');
    const DialogueScreen screen =
        WithTitle({"Mondparallaxe", wide, margin + "Gemessen werden", margin + "  eingerückt"});
    EXPECT_EQ(LayOutTitlePage(*screen.title, frame).margin, marginWidth);
    const std::vector<TextItem> texts = Texts(DialogueScreenList(screen, frame));
    ASSERT_EQ(texts.size(), 5u);
    const TextBox first = BoxOfText(texts[0], frame.cell), second = BoxOfText(texts[1], frame.cell),
                  version = BoxOfText(texts[2], frame.cell);
    EXPECT_GE(second.left, marginWidth);
    EXPECT_LT(second.left, marginWidth + 2) << "no further than needed";
    EXPECT_LE(second.right, 999);
    EXPECT_EQ(texts[0].at.X, texts[1].at.X) << "one centre";
    EXPECT_EQ(texts[2].at.X, texts[1].at.X);
    EXPECT_GE(first.left, marginWidth);
    EXPECT_GE(version.left, marginWidth);
    EXPECT_EQ(texts[3].at.X, marginWidth);
    EXPECT_EQ(texts[4].at.X, 319) << "34 blanks: 318.2";

    // Without a wide line the page is centred on the surface as ever.
    const std::vector<TextItem> plain =
        Texts(DialogueScreenList(WithTitle({"Mondparallaxe", "Titel", margin + "Gemessen"}), frame));
    ASSERT_FALSE(plain.empty());
    EXPECT_EQ(plain[0].at.X, 499);

    // Where the wide line cannot stand beside the margin at 16 points, it
    // gets smaller: at 800 points 300 + 561.6 is too wide, 300 + 491.4 (14
    // points) is not.
    const TitleLayout narrow = LayOutTitlePage(*screen.title, Frame(800, 600));
    EXPECT_EQ(narrow.headPoints, 14);
    for (const TextItem& t : Texts(DialogueScreenList(screen, Frame(800, 600)))) {
        const TextBox box = BoxOfText(t, frame.cell);
        EXPECT_GE(box.left, marginWidth) << t.text;
        EXPECT_LE(box.right, 799) << t.text;
    }
}

TEST(DialogueScreenTest, NoTitlePageDrawsOnlyTheHeadingsInTheListFont) {
    const ChartFrame frame = Frame(1000, 700);
    DialogueScreen screen;  // the file was missing or unreadable
    screen.headings = 2;
    EXPECT_EQ(DialogueTextPoints(screen, frame), ListFontPoints);
    const std::vector<TextItem> texts = Texts(DialogueScreenList(screen, frame));
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0].text, " Beobachtungsort:");
    EXPECT_EQ(texts[0].at.Y, 2 * H10);
    EXPECT_EQ(texts[0].fontSize, 10);
    // Below the last heading's row (14 x 15), half a row further.
    EXPECT_EQ(PromptClearLine(screen, frame), 14 * H10 + 7);
}

TEST(DialogueScreenTest, HeadingsStandOnTheirRowsInTheTitlePagesBodySize) {
    const ChartFrame frame = Frame(1000, 700);
    const char* const expected[] = {
        " Beobachtungsort:",         " Anfang des Bezugsintervalls:", "gemessene Mondposition 1:",
        " Ende des Bezugsintervalls:", "gemessene Mondposition 2:",   " interessierender Zeitpunkt:",
        "gemessene Mondposition 3:"};
    for (std::size_t shown = 0; shown <= 7; ++shown) {
        SCOPED_TRACE(shown);
        DialogueScreen screen = WithTitle(ShippedTitle());
        screen.headings = shown;
        std::vector<TextItem> headings;
        for (const TextItem& t : Texts(DialogueScreenList(screen, frame)))
            if (t.colour == LightRed) headings.push_back(t);
        ASSERT_EQ(headings.size(), shown);
        for (std::size_t k = 0; k < shown; ++k) {
            EXPECT_EQ(headings[k].text, expected[k]);
            EXPECT_EQ(headings[k].at.X, 0);
            EXPECT_EQ(headings[k].at.Y, int32_t(2 * k + 2) * H12);
            EXPECT_EQ(headings[k].anchorH, AnchorH::Left);
            EXPECT_EQ(headings[k].anchorV, AnchorV::Bottom);
            EXPECT_EQ(headings[k].fontSize, 12);
            EXPECT_EQ(headings[k].background, White);
        }
    }
}

// The message stands below the headings' rows and below the title page,
// wrapped to the surface, and the prompt below it.
TEST(DialogueScreenTest, MessagesStandBelowTheHeadingsAndTheTitle) {
    const std::string reason =
        "Das Ende des Bezugsintervalls liegt nicht nach seinem Anfang: bitte die Uhrzeiten und die "
        "Tage der beiden Messungen prüfen, die Eingabe beginnt dann von vorn mit allen Angaben.";
    const std::string rejected = " Die Eingaben wurden nicht übernommen:";
    struct Case {
        const char* name;
        DialogueMessage kind;
        int32_t width;
        int32_t h;  // the row: at 800 points the shipped title's widest line
                    // (88 glyphs) needs 11 points, lines 16 high
        std::string last;  // "": the reason's lines alone
        bool wrapped;  // the reason (173 glyphs) on more than one line
    };
    const Case cases[] = {
        {"rejection, wide", DialogueMessage::Rejection, 1920, H12,
         " Bitte die Angaben berichtigen; die Eingabe beginnt von vorn.", false},
        // At 800 points the title's widest line is now wrapped at 12 points
        // instead of shrinking the whole page to 11 (rows 16 high).
        {"rejection, narrow", DialogueMessage::Rejection, 800, H12,
         " Bitte die Angaben berichtigen; die Eingabe beginnt von vorn.", true},
        {"missing file", DialogueMessage::MissingFile, 800, H12,
         " Bitte den Namen einer vorhandenen, lesbaren csv-Datei eingeben.", true},
        // What a photo's next question is for: no line about csv files after it.
        {"note", DialogueMessage::Note, 800, H12, "", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ChartFrame frame = Frame(c.width, 1000);
        DialogueScreen screen = WithTitle(ShippedTitle());
        screen.headings = 7;
        screen.message = c.kind;
        screen.messageText = reason;
        const bool rejection = c.kind == DialogueMessage::Rejection;
        const int32_t titleEnd = LayOutTitlePage(*screen.title, frame).textEnd;
        std::vector<TextItem> message;
        for (const TextItem& t : Texts(DialogueScreenList(screen, frame)))
            if (t.colour == Red) message.push_back(t);
        ASSERT_GE(message.size(), 2u);
        if (rejection) {
            EXPECT_EQ(message.front().text, rejected);
        }
        if (!c.last.empty()) { EXPECT_EQ(message.back().text, c.last); }
        // A blank row under the title's last line (or the headings' rows),
        // then the message; the missing file's after one more.
        const int32_t top = std::max(16 * c.h, titleEnd + c.h);
        EXPECT_EQ(message.front().at.Y, top + c.h + (rejection ? 0 : c.h));
        // The reason's words all there, in order, each line on the surface.
        std::string words;
        for (const TextItem& t : message) {
            EXPECT_EQ(t.fontSize, DialogueTextPoints(screen, frame));
            EXPECT_LE(BoxOfText(t, frame.cell).right, c.width - 1) << t.text;
            if (t.text != rejected && t.text != c.last) {
                const std::size_t from = t.text.find_first_not_of(' ');
                words += (words.empty() ? "" : " ") + t.text.substr(from);
            }
        }
        EXPECT_EQ(words, reason);
        const std::size_t reasonLines = message.size() - (rejection ? 2 : c.last.empty() ? 0 : 1);
        EXPECT_EQ(reasonLines > 1, c.wrapped);
        // The last line two rows under the reason; the prompt half a row under it.
        if (!c.last.empty()) { EXPECT_EQ(message.back().at.Y, message[message.size() - 2].at.Y + 2 * c.h); }
        EXPECT_EQ(PromptClearLine(screen, frame), message.back().at.Y + c.h / 2);
    }
}

// One message at a time: the missing file's replaces the rejection.
TEST(DialogueScreenTest, TheMissingFileReplacesTheRejection) {
    const ChartFrame frame = Frame(1024, 768);
    DialogueScreen screen = WithTitle(ShippedTitle());
    screen.message = DialogueMessage::Rejection;
    screen.messageText = "Grund";
    screen.message = DialogueMessage::MissingFile;
    screen.messageText = "Die Datei \u201Efehlt.csv\u201C ist nicht da.";
    const std::vector<TextItem> texts = Texts(DialogueScreenList(screen, frame));
    EXPECT_EQ(Find(texts, " Die Eingaben wurden nicht übernommen:"), nullptr);
    EXPECT_NE(Find(texts, " Die Datei \u201Efehlt.csv\u201C ist nicht da."), nullptr);
}

TEST(DialogueScreenTest, ThePromptKeepsBelowTheTitleAndTheHeadings) {
    // A title ending above the headings' last row: the row decides; one
    // ending below it: the title does.
    const ChartFrame frame = Frame(1000, 700);
    DialogueScreen shortTitle = WithTitle({"Mondparallaxe", "Titel", "eine Zeile"});
    EXPECT_EQ(PromptClearLine(shortTitle, frame), 14 * H12 + H12 / 2);
    std::vector<std::string> lines = {"Mondparallaxe", "Titel"};
    for (int i = 0; i < 20; ++i) lines.push_back("Zeile");
    const DialogueScreen longTitle = WithTitle(lines);
    EXPECT_EQ(PromptClearLine(longTitle, frame), 3 * H16 + 21 * H12 + H12 / 2);
}

TEST(ChartNoticeTest, RedLinesAtTheFootTheLastOnTheBottomRow) {
    // The chart's frame: its cell is at the size of the chart's texts.
    constexpr TextCell Cell12{10, 18, 12, 9600};
    const ChartFrame frame{640, 480, Cell12};
    EXPECT_TRUE(ChartNoticeList("", frame).items.empty());
    const DrawingList one = ChartNoticeList("Bild nicht gespeichert", frame);
    ASSERT_EQ(one.items.size(), 1u);
    const TextItem& t = std::get<TextItem>(one.items[0]);
    EXPECT_EQ(t.text, " Bild nicht gespeichert");
    EXPECT_EQ(t.at.X, 0);
    EXPECT_EQ(t.at.Y, 479);
    EXPECT_EQ(t.colour, Red);
    EXPECT_EQ(t.background, White);
    EXPECT_EQ(t.fontSize, 12);

    // 100 words of 5 glyphs at 9.6 points; a line takes 619 at most (two blanks off).
    std::string many;
    for (int i = 0; i < 100; ++i) many += (i ? " " : "") + std::string("Wort") + char('a' + i % 26);
    const std::vector<TextItem> lines = Texts(ChartNoticeList(many, frame));
    ASSERT_GT(lines.size(), 5u);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        EXPECT_EQ(lines[i].at.Y, 479 - int32_t(lines.size() - 1 - i) * 18);
        EXPECT_LE(BoxOfText(lines[i], frame.cell).right, 639);
    }
    // A part of a notice that is all blanks adds nothing.
    EXPECT_TRUE(ChartNoticeList("   ", frame).items.empty());
}

TEST(WrapTest, BreaksAtBlanksAndLineEnds) {
    struct Case { const char* name; std::string text; int32_t width; std::vector<std::string> lines; };
    // Cell10: 7.8 per glyph, rounded up on the whole line.
    const Case cases[] = {
        {"fits", "ein Satz", 63, {"ein Satz"}},
        {"one glyph too wide", "ein Satz", 62, {"ein", "Satz"}},
        {"a long word alone", "a Donaudampfschiff b", 40, {"a", "Donaudampfschiff", "b"}},
        {"line ends kept", "eins\nzwei drei", 200, {"eins", "zwei drei"}},
        {"empty", "", 200, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(WrapToWidth(c.text, c.width, Cell10, 10), c.lines);
    }
}

bool Overlap(const TextBox& a, const TextBox& b) {
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

// The shipped title page, every heading and a message: no text on another,
// every text whole on the surface, on every classroom screen.
TEST(DialogueScreenLayoutTest, NoTextOnAnotherFromSmallToLargeScreens) {
    struct Size { int32_t w, h; };
    const Size sizes[] = {{800, 600},   {1024, 768},  {1280, 800},  {1366, 768},
                          {1920, 1080}, {2560, 1440}, {3840, 2160}, {7680, 4320}};
    struct Screen { const char* name; DialogueMessage message; bool title; };
    const Screen screens[] = {
        {"title and headings", DialogueMessage::None, true},
        {"with the rejection", DialogueMessage::Rejection, true},
        {"with the missing file", DialogueMessage::MissingFile, true},
        {"no title page", DialogueMessage::Rejection, false},
    };
    const std::vector<std::string> title = ShippedTitle();
    for (const Size s : sizes) {
        for (const Screen& kind : screens) {
            SCOPED_TRACE(std::to_string(s.w) + "x" + std::to_string(s.h) + " " + kind.name);
            const ChartFrame frame = Frame(s.w, s.h);
            DialogueScreen screen;
            if (kind.title) screen.title = TitlePage{title, Version};
            screen.headings = DialogueHeadingCount;
            screen.message = kind.message;
            screen.messageText =
                "Die Rektaszension 400 liegt nicht zwischen 0 und 360 Grad (Zeile 3 der Datei).";
            const std::vector<TextItem> texts = Texts(DialogueScreenList(screen, frame));
            ASSERT_GT(texts.size(), 8u);
            for (std::size_t i = 0; i < texts.size(); ++i) {
                const TextBox a = BoxOfText(texts[i], frame.cell);
                EXPECT_TRUE(a.left >= 0 && a.right <= s.w && a.top >= 0 && a.bottom <= s.h)
                    << "off the surface: " << texts[i].text;
                for (std::size_t j = i + 1; j < texts.size(); ++j)
                    EXPECT_FALSE(Overlap(a, BoxOfText(texts[j], frame.cell)))
                        << texts[i].text << " | " << texts[j].text;
            }
            // The prompt stands below all of it.
            int32_t lowest = 0;
            for (const TextItem& t : texts) lowest = std::max(lowest, BoxOfText(t, frame.cell).bottom);
            EXPECT_GE(PromptClearLine(screen, frame), lowest);
        }
    }
}

}  // namespace
