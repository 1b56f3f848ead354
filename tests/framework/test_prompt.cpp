// SPDX-License-Identifier: GPL-3.0-or-later
// The prompt dialog and the prompts built on it, answered by a scripted user.

#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <cstdlib>

#include <gtest/gtest.h>

#include "charts/DrawingList.h"
#include "framework/NumberPrompts.h"
#include "framework/Eingabe.h"
#include "framework/FensterGraf.h"
#include "framework/ListRenderer.h"
#include "framework/Surface.h"
#include "test_prompt_user.h"
#include "tests/framework/TestLoop.h"

using namespace prompttest;

namespace {

// The program body makes the dialog once; each test starts from a freshly
// made one so that the edit width carried between prompts starts at 121.
class PromptTest : public ::testing::Test {
protected:
    // The old dialog is deleted before a new one is made on TestWindow, so at most one lives at a
    // time. A fresh 640 x 480 surface comes with each test.
    void SetUp() override {
        delete TestDialog;
        TestDialog = new TEingabeDialog(TestWindow);
        CreateSurface(TestSurface, 640, 480);
    }
};

TEST_F(PromptTest, StoredLayoutBeforeTheFirstPrompt) {
    const TEingabeDialog& d = *TestDialog;
    EXPECT_EQ(d.windowTitle().toStdString(), "Eingabe");
    // The stored width is 336, yet a prompt always shows at least 344 (see
    // ShortPromptKeepsTheSmallestDialog). These values describe the dialog only before its first
    // prompt.
    EXPECT_EQ(d.width(), 336);
    EXPECT_EQ(d.height(), 167);
    EXPECT_EQ(d.Label1->text().toStdString(), "String-Eingabe");
    EXPECT_EQ(d.Label1->pos(), QPoint(0, 24));
    EXPECT_EQ(d.Edit->text().toStdString(), "Eingabestring");
    EXPECT_EQ(d.Edit->geometry(), QRect(108, 65, 121, 21));
    EXPECT_EQ(d.OKBtn->geometry(), QRect(56, 108, 81, 29));
    EXPECT_EQ(d.EscBtn->geometry(), QRect(208, 108, 89, 29));
    EXPECT_EQ(d.OKBtn->text().toStdString(), "OK");
    EXPECT_TRUE(d.OKBtn->isDefault());
    EXPECT_EQ(d.EscBtn->text().toStdString(), "Abbruch");
    EXPECT_EQ(d.EscBtn->toolTip().toStdString(), "Abbruch des Programmes");
    EXPECT_FALSE(d.OKBtn->icon().isNull());
    EXPECT_FALSE(d.EscBtn->icon().isNull());
    EXPECT_TRUE(d.font().bold());
    EXPECT_EQ(d.font().pixelSize(), 11);
    EXPECT_TRUE(d.Label1->font().bold());
    EXPECT_EQ(d.Label1->font().pixelSize(), 15);
    EXPECT_EQ(d.palette().color(QPalette::Window), QColor(Qt::white));
}

TEST_F(PromptTest, OffersTheDefaultAndReturnsTheEditedText) {
    // Each reply answers one prompt in turn: three replies for the three prompts below.
    ScriptedUser user({Ok("Mondfinsternis"), Ok(""), Enter("über Nacht")});
    std::string a = "Vorgabe";
    // PromptText offers the current value of its string and overwrites it with the accepted
    // answer.
    PromptText(TestPromptDialog(), "Ein Text", a);
    EXPECT_EQ(a, "Mondfinsternis");
    std::string b = "weg";
    PromptText(TestPromptDialog(), "Leer", b);
    EXPECT_EQ(b, "") << "an empty answer comes back empty";
    std::string c = "ä";
    PromptText(TestPromptDialog(), "Umlaut", c);
    EXPECT_EQ(c, "über Nacht") << "Enter accepts, UTF-8 both ways";

    // user.seen holds one entry for each time the dialog was shown.
    ASSERT_EQ(user.seen.size(), 3u);
    EXPECT_EQ(user.Prompts(), (std::vector<std::string>{"Ein Text", "Leer", "Umlaut"}));
    EXPECT_EQ(user.Offered(), (std::vector<std::string>{"Vorgabe", "weg", "ä"}));
    for (const auto& s : user.seen) {
        SCOPED_TRACE(s.prompt);
        EXPECT_EQ(s.selected, s.offered) << "activation selects the whole default";
        EXPECT_TRUE(s.editHasFocus);
        EXPECT_EQ(s.caption, "Eingabe");
    }
}

TEST_F(PromptTest, CaptionFollowsLanguageButtonsDoNot) {
    ScriptedUser user({Ok("1"), Ok("2")});
    // LanguageGerman 0 gives the caption "Input" and 1 gives "Eingabe". The buttons keep their
    // German text either way.
    TestDialog->LanguageGerman = 0;
    std::string a = "0";
    PromptText(TestPromptDialog(), "Frage", a);
    TestDialog->LanguageGerman = 1;
    PromptText(TestPromptDialog(), "Frage", a);
    ASSERT_EQ(user.seen.size(), 2u);
    EXPECT_EQ(user.seen[0].caption, "Input");
    EXPECT_EQ(user.seen[1].caption, "Eingabe");
    EXPECT_EQ(TestDialog->OKBtn->text().toStdString(), "OK");
    EXPECT_EQ(TestDialog->EscBtn->text().toStdString(), "Abbruch");
}

TEST_F(PromptTest, HintOfTheDialogIsPromptHint) {
    ScriptedUser user({Ok("1"), Ok("2")});
    std::string a = "0";
    // The hint seen in the dialog is whatever Hint holds when the prompt starts. Clearing it gives
    // an empty hint for the next prompt.
    TestDialog->Hint = "Zahl eingeben";
    PromptText(TestPromptDialog(), "Frage", a);
    TestDialog->Hint.clear();
    PromptText(TestPromptDialog(), "Frage", a);
    ASSERT_EQ(user.seen.size(), 2u);
    EXPECT_EQ(user.seen[0].hint, "Zahl eingeben");
    EXPECT_EQ(user.seen[1].hint, "");
}

// Width of the prompt in the label's font, as the dialog measures it.
int LabelWidth(const std::string& text) {
    // Measuring in Label1's own font makes these widths comparable exactly with s.labelWidth.
    return QFontMetrics(TestDialog->Label1->font()).horizontalAdvance(QString::fromStdString(text));
}

// A prompt that measures exactly `px` in the label font, if the font allows one.
std::string PromptOfWidth(int px) {
    // Tries strings of `wide` 'M's followed by a growing run of 'i's and returns the first whose
    // width is exactly px. After 60 x 200 tries without a match it returns an empty string.
    for (int wide = 0; wide < 60; ++wide) {
        std::string s(wide, 'M');
        for (int narrow = 0; narrow < 200; ++narrow) {
            const int w = LabelWidth(s);
            if (w == px) return s;
            // Adding 'i's only makes the string wider, so once past px the search moves on to one
            // more 'M'.
            if (w > px) break;
            s += 'i';
        }
    }
    return {};
}

TEST_F(PromptTest, LongPromptWidensTheDialog) {
    std::string prompt = PromptOfWidth(400);
    if (prompt.empty()) prompt = std::string(40, 'M');  // font without an exact fit
    const int tw = LabelWidth(prompt);
    // The dialog width is the label width plus 70, but never less than 344. This assert makes sure
    // the prompt is wide enough for the label rule to decide the width.
    ASSERT_GT(tw + 70, 344);
    ScriptedUser user({Ok("1")});
    std::string a = "26";
    PromptText(TestPromptDialog(), prompt, a);
    ASSERT_EQ(user.seen.size(), 1u);
    const Seen& s = user.seen[0];
    // Only an exact fit pins the worked number: 400 + 70 = 470.
    if (tw == 400) {
        EXPECT_EQ(s.dialogWidth, 470);
    }
    EXPECT_EQ(s.dialogWidth, tw + 70);
    EXPECT_EQ(s.labelWidth, tw);
    // The label and the 150-wide edit are centred. The buttons, 81 and 89 wide, leave (W - 170) /
    // 3 as each of the three gaps. For W = 470 that puts OK at 100 and Abbruch at 2 * 100 + 81 =
    // 281.
    EXPECT_EQ(s.labelLeft, (s.dialogWidth - tw) / 2);
    EXPECT_EQ(s.editWidth, 150);
    EXPECT_EQ(s.editLeft, (s.dialogWidth - 150) / 2);
    const int okLeft = (s.dialogWidth - 81 - 89) / 3;
    EXPECT_EQ(s.okLeft, okLeft);
    EXPECT_EQ(s.escLeft, 2 * okLeft + 81);
}

TEST_F(PromptTest, ShortPromptKeepsTheSmallestDialog) {
    ScriptedUser user({Ok("2016")});
    std::string a = "2015";
    PromptText(TestPromptDialog(), "Jahr", a);
    ASSERT_EQ(user.seen.size(), 1u);
    const Seen& s = user.seen[0];
    EXPECT_EQ(s.dialogWidth, 344);
    EXPECT_EQ(s.dialogHeight, 167);
    EXPECT_EQ(s.editWidth, 150);
    EXPECT_EQ(s.editLeft, 97);  // (344 - 150) div 2
    EXPECT_EQ(s.okLeft, 58);    // (344 - 81 - 89) div 3
    EXPECT_EQ(s.escLeft, 197);  // 2 * 58 + 81
    EXPECT_EQ(s.labelWidth, LabelWidth("Jahr"));
    EXPECT_EQ(s.labelLeft, (344 - LabelWidth("Jahr")) / 2);
}

TEST_F(PromptTest, EditWidthCarriesIntoTheNextPrompt) {
    // Widths worked by hand from the sizing rule: L = 15 per character of the
    // default; the edit width left by one prompt enters the next one's width.
    struct Step { const char* name; int defaultChars; int dialog, edit; };
    const Step steps[] = {
        {"40 chars after the stored 121: 121 -> 670", 40, 740, 600},
        {"17 chars: 3*255 > 600 keeps 600", 17, 670, 255},
        {"2 chars: 3*30 < 255 shrinks to 90", 2, 344, 150},
        {"1 char: 15+70 <= 150 and 45 < 150: 45", 1, 344, 150},
        {"12 chars: 180+70 > 150 grows", 12, 344, 180},
    };
    // All steps run through one dialog and one scripted user, so each step's expected widths
    // depend on the edit width the previous step left. Reordering the steps changes every
    // expectation.
    std::vector<Reply> replies;
    for (std::size_t i = 0; i < std::size(steps); ++i) replies.push_back(Ok("x"));
    ScriptedUser user(replies);
    for (const auto& st : steps) {
        // The default is defaultChars '7's, so L is 15 per character: 40 gives 600, 17 gives 255,
        // 2 gives 30, 1 gives 15 and 12 gives 180.
        std::string a(st.defaultChars, '7');
        PromptText(TestPromptDialog(), "Zahl", a);
    }
    ASSERT_EQ(user.seen.size(), std::size(steps));
    for (std::size_t i = 0; i < std::size(steps); ++i) {
        SCOPED_TRACE(steps[i].name);
        EXPECT_EQ(user.seen[i].dialogWidth, steps[i].dialog);
        EXPECT_EQ(user.seen[i].editWidth, steps[i].edit);
        EXPECT_EQ(user.seen[i].editLeft, (steps[i].dialog - steps[i].edit) / 2);
    }
}

TEST_F(PromptTest, AnswerLengthCountsCharactersNotBytes) {
    ScriptedUser user({Ok("x")});
    std::string a(12, 'a');
    // Each 'ä' is two bytes in UTF-8. Counting bytes would give 36 * 15 = 540 instead of 24 * 15 =
    // 360.
    for (int i = 0; i < 12; ++i) a += "ä";  // 24 characters, 36 bytes
    PromptText(TestPromptDialog(), "Text", a);
    ASSERT_EQ(user.seen.size(), 1u);
    EXPECT_EQ(user.seen[0].editWidth, 24 * 15);
}

// 200 characters used to push the buttons off the screen, 3000 made the
// dialog 32,767 points wide: past 40 characters (600 points, worked by hand
// from 15 per character) the field scrolls and the dialog keeps its size.
TEST_F(PromptTest, ALongAnswerScrollsInItsFieldAndTheDialogKeepsItsSize) {
    struct Case { const char* name; int chars; };
    const Case cases[] = {{"40 characters", 40}, {"200 characters", 200}, {"3000 characters", 3000}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // 40, 200 and 3000 characters must all end at the same 600-wide field in a 740-wide
        // dialog.
        const std::string offered(static_cast<std::size_t>(c.chars), '7');
        ScriptedUser user({Ok("x")});
        std::string a = offered;
        PromptText(TestPromptDialog(), "Zahl", a);
        ASSERT_EQ(user.seen.size(), 1u);
        const Seen& seen = user.seen[0];
        EXPECT_EQ(seen.offered, offered) << "the whole answer is in the field";
        EXPECT_EQ(seen.editWidth, 600);
        EXPECT_EQ(seen.dialogWidth, 740);
        // Both buttons must lie fully inside the dialog.
        EXPECT_GE(seen.okLeft, 0);
        EXPECT_LE(seen.escLeft + TestDialog->EscBtn->width(), seen.dialogWidth);
    }
}

// The base window for a test that needs one; a window made here goes again
// at the end, so that later tests find the state they expect.
class BaseWindowScope {
public:
    // own_ is true only when no window existed yet. Only then does this scope create the window
    // and later delete it. A window that was already there is left alone.
    BaseWindowScope() : own_(TestWindow == nullptr) {
        if (own_) NewTestWindow();
        TestWindow->ShowBaseWindow();
    }
    ~BaseWindowScope() {
        if (own_) delete TestWindow;
    }
    // Copying is forbidden because two copies would both delete the same window.
    BaseWindowScope(const BaseWindowScope&) = delete;
    BaseWindowScope& operator=(const BaseWindowScope&) = delete;
private:
    bool own_;
};

TEST_F(PromptTest, CentredOnTheBaseWindow) {
    BaseWindowScope base;
    ASSERT_NE(TestWindow, nullptr);
    ScriptedUser user({Ok("1")});
    std::string a = "0";
    PromptText(TestPromptDialog(), "Frage", a);
    ASSERT_EQ(user.seen.size(), 1u);
    // mapToGlobal gives the screen position of the window's origin, from which the 344 x 167
    // dialog is centred.
    const QPoint origin = TestWindow->mapToGlobal(QPoint(0, 0));
    EXPECT_EQ(user.seen[0].dialogX, origin.x() + (TestWindow->width() - 344) / 2);
    EXPECT_EQ(user.seen[0].dialogY, origin.y() + (TestWindow->height() - 167) / 2);
}

// Text the prompt must not cover pushes it down from the centre, as far as
// the base window allows; text above the centred place changes nothing.
TEST_F(PromptTest, StandsBelowTextItMustNotCover) {
    BaseWindowScope base;
    ASSERT_NE(TestWindow, nullptr);
    const int height = TestWindow->height();
    const int centred = (height - 167) / 2;
    struct Case { const char* name; int32_t clearAbove; int top; };
    // Worked for a window 600 high: centred is 216. The third case puts the top at 256, and the
    // fourth clamps it to 600 - 167 = 433, so the dialog's bottom meets the window's bottom.
    const Case cases[] = {
        {"nothing to keep clear", 0, centred},
        {"text ends above the centred place", centred - 1, centred},
        {"text reaches below it", centred + 40, centred + 40},
        {"no further than the window's bottom", height, height - 167},
    };
    std::vector<Reply> replies;
    for (std::size_t i = 0; i < std::size(cases); ++i) replies.push_back(Ok("1"));
    ScriptedUser user(replies);
    for (const Case& c : cases) {
        // ClearAbove is set before each prompt and reset to 0 after the loop, so later tests see a
        // plain centred dialog.
        TestPromptDialog().ClearAbove = c.clearAbove;
        std::string a = "0";
        PromptText(TestPromptDialog(), "Frage", a);
    }
    TestPromptDialog().ClearAbove = 0;
    ASSERT_EQ(user.seen.size(), std::size(cases));
    const QPoint origin = TestWindow->mapToGlobal(QPoint(0, 0));
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].name);
        EXPECT_EQ(user.seen[i].dialogY, origin.y() + cases[i].top);
        EXPECT_EQ(user.seen[i].dialogX, origin.x() + (TestWindow->width() - 344) / 2);
    }
}

// PromptChar keeps the last character of the answer, multi-byte or not, and an empty answer keeps
// the default.
TEST_F(PromptTest, PromptCharTakesTheLastCharacter) {
    struct Case { const char* name; const char* def; const char* typed; const char* result; };
    const Case cases[] = {
        {"one letter", "j", "n", "n"},
        {"ja counts by its last letter", "j", "ja", "a"},
        {"upper case kept", "j", "J", "J"},
        {"empty answer keeps the default", "j", "", "j"},
        {"last character may be multi-byte", "j", "jä", "ä"},
        {"multi-byte default offered whole", "ö", "nö", "ö"},
    };
    std::vector<Reply> replies;
    for (const auto& c : cases) replies.push_back(Ok(c.typed));
    ScriptedUser user(replies);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string ch = c.def;
        PromptChar(TestPromptDialog(), "Soll eine csv-Datei mit Messwerten verwendet werden (j/n) ?", ch);
        EXPECT_EQ(ch, c.result);
    }
    ASSERT_EQ(user.seen.size(), std::size(cases));
    // Each attempt offers the default the case started with.
    for (std::size_t i = 0; i < std::size(cases); ++i) EXPECT_EQ(user.seen[i].offered, cases[i].def);
}

TEST_F(PromptTest, PromptRealRepeatsUntilTheAnswerParses) {
    struct Case {
        const char* name;
        std::vector<Reply> replies;
        std::vector<std::string> offered;  // what each attempt offers
        const char* answer;                // the text left in Answer
        long double value;
    };
    // A rejected answer is offered again as typed in the next attempt, which is why each offered
    // list repeats the previous reply.
    const Case cases[] = {
        {"comma counts as the decimal point", {Ok("3,5")}, {"1"}, "3,5", 3.5L},
        {"point as typed", {Ok("-12.25")}, {"1"}, "-12.25", -12.25L},
        {"exponent", {Ok("2.5e3")}, {"1"}, "2.5e3", 2500.0L},
        {"comma and point: rejected, offered again with its comma",
         {Ok("1,5.2"), Ok("1,52")}, {"1", "1,5.2"}, "1,52", 1.52L},
        {"empty and letters rejected", {Ok(""), Ok("abc"), Ok("7")}, {"1", "", "abc"}, "7", 7.0L},
        {"default accepted unchanged", {Ok("1")}, {"1"}, "1", 1.0L},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedUser user(c.replies);
        std::string answer = "1";
        // A value of -99 would show if PromptReal never stored a result.
        long double value = -99.0L;
        PromptReal(TestPromptDialog(), "Deklination in Grad", answer, value);
        EXPECT_EQ(answer, c.answer);
        EXPECT_EQ(value, c.value);
        EXPECT_EQ(user.Offered(), c.offered);
        for (const auto& p : user.Prompts()) EXPECT_EQ(p, "Deklination in Grad");
    }
}

TEST_F(PromptTest, PromptIntTakesNoComma) {
    struct Case {
        const char* name;
        std::vector<Reply> replies;
        std::vector<std::string> offered;
        const char* answer;
        int32_t value;
    };
    // "2147483648" is one past the largest int32_t and is rejected. "$10" is accepted and read as
    // hexadecimal 16.
    const Case cases[] = {
        {"plain", {Ok("26")}, {"12"}, "26", 26},
        {"12,0 and 12.0 both rejected", {Ok("12,0"), Ok("12.0"), Ok("12")}, {"12", "12,0", "12.0"},
         "12", 12},
        {"empty rejected", {Ok(""), Ok("-3")}, {"12", ""}, "-3", -3},
        {"beyond 32 bits rejected", {Ok("2147483648"), Ok("$10")}, {"12", "2147483648"}, "$10", 16},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedUser user(c.replies);
        std::string answer = "12";
        int32_t value = -99;
        PromptInt(TestPromptDialog(), "Monat", answer, value);
        EXPECT_EQ(answer, c.answer);
        EXPECT_EQ(value, c.value);
        EXPECT_EQ(user.Offered(), c.offered);
    }
}

// A refused answer is named in red in the next attempt of the same prompt:
// what the user typed and why; the answer that is taken ends the line.
TEST_F(PromptTest, NumberPromptsSayWhyTheyAskAgain) {
    struct Case {
        const char* name;
        bool integer;
        std::vector<Reply> replies;
        std::vector<std::string> notices;  // what each attempt shows
    };
    // The first attempt has no notice. Each later attempt names why the previous answer was
    // refused, so there are as many notices as replies.
    const Case cases[] = {
        {"letters", false, {Ok("abc"), Ok("7")}, {"", "„abc“ ist keine Zahl"}},
        {"nothing typed", false, {Ok(""), Ok("  "), Ok("7")},
         {"", "Bitte eine Zahl eingeben", "Bitte eine Zahl eingeben"}},
        // 1e5000 is past the largest long double, about 1.19e4932.
        {"too large, then not a number, then fine", false,
         {Ok("1e5000"), Ok("-1e5000"), Ok("1,5.2"), Ok("1,5")},
         {"", "„1e5000“ ist zu groß", "„-1e5000“ ist dem Betrag nach zu groß",
          "„1,5.2“ ist keine Zahl"}},
        {"whole number asked for", true, {Ok("12,0"), Ok("zwölf"), Ok("2147483648"), Ok("12")},
         {"", "„12,0“ ist keine ganze Zahl", "„zwölf“ ist keine Zahl",
          "„2147483648“ ist zu groß"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedUser user(c.replies);
        std::string answer = "1";
        if (c.integer) {
            int32_t value = 0;
            PromptInt(TestPromptDialog(), "Tag", answer, value);
        } else {
            long double value = 0;
            PromptReal(TestPromptDialog(), "Deklination in Grad", answer, value);
        }
        ASSERT_EQ(user.seen.size(), c.notices.size());
        for (std::size_t i = 0; i < c.notices.size(); ++i) EXPECT_EQ(user.seen[i].notice, c.notices[i]);
    }
}

TEST_F(PromptTest, TheRedLineKeepsTheLayoutAndGoesWithTheNextPrompt) {
    // The first reply is refused, the second ends PromptReal, and the third answers PromptText.
    ScriptedUser user({Ok("abc"), Ok("7"), Ok("x")});
    std::string answer = "2015";
    long double value = 0;
    PromptReal(TestPromptDialog(), "Jahr", answer, value);
    std::string text = "a";
    PromptText(TestPromptDialog(), "Frage", text);
    ASSERT_EQ(user.seen.size(), 3u);
    // seen[1] is the second attempt of PromptReal, the one that carries the notice about "abc".
    const Seen& refused = user.seen[1];
    EXPECT_EQ(refused.notice, "„abc“ ist keine Zahl");
    // The sizes of a short prompt with a short default, as without the line.
    EXPECT_EQ(refused.dialogWidth, 344);
    EXPECT_EQ(refused.dialogHeight, 167);
    EXPECT_EQ(refused.editWidth, 150);
    // Between the prompt and the edit field, centred, inside the dialog.
    EXPECT_GE(refused.noticeRect.top(), refused.labelRect.bottom());
    EXPECT_LE(refused.noticeRect.bottom(), refused.editRect.top());
    EXPECT_GE(refused.noticeRect.left(), 0);
    EXPECT_LE(refused.noticeRect.right(), refused.dialogWidth);
    EXPECT_NEAR(refused.noticeRect.center().x(), refused.dialogWidth / 2, 1);
    // The notice is drawn in the colour 208, 0, 0.
    EXPECT_EQ(TestDialog->Notice->palette().color(QPalette::WindowText), QColor(208, 0, 0));
    EXPECT_EQ(user.seen[2].notice, "") << "the next prompt starts without it";
}

TEST_F(PromptTest, ALongRefusedAnswerIsCutInTheRedLine) {
    // 40 characters typed: the line shows the first 20 and an ellipsis, and
    // the dialog grows just enough to hold it.
    const std::string typed = "abcdefghijklmnopqrstuvwxyzabcdefghijklmn";
    ScriptedUser user({Ok(typed), Ok("1")});
    std::string answer = "0";
    long double value = 0;
    PromptReal(TestPromptDialog(), "Zahl", answer, value);
    ASSERT_EQ(user.seen.size(), 2u);
    // Of the 40 letters only the first 20 are shown, followed by an ellipsis.
    EXPECT_EQ(user.seen[1].notice, "„abcdefghijklmnopqrst…“ ist keine Zahl");
    EXPECT_GE(user.seen[1].noticeRect.left(), 0);
    EXPECT_LE(user.seen[1].noticeRect.right(), user.seen[1].dialogWidth);
}

// A rejected answer draws nothing on the surface: the page under the
// prompt stays as it was.
TEST_F(PromptTest, RejectionLeavesTheSurfaceAlone) {
    CreateSurface(TestSurface, 640, 480);
    DrawingList page;
    page.width = 640;
    page.height = 480;
    page.items.push_back(BoxItem{150, 150, 200, 100, Rgb{252, 252, 72}, std::nullopt});
    RenderOnSurface(TestSurface, page);  // something on the page that must survive
    // copy() takes a deep copy, so later drawing on the surface cannot change `before`.
    const QImage before = SurfaceImage(TestSurface).copy();
    {
        // Each prompt has its own block, so the first scripted user is gone before the second is
        // made.
        ScriptedUser user({Ok("x"), Ok("y"), Ok("5")});
        std::string answer = "1";
        long double value = 0;
        PromptReal(TestPromptDialog(), "Zahl", answer, value);
        EXPECT_EQ(value, 5.0L);
    }
    {
        ScriptedUser user({Ok("x"), Ok("5")});
        std::string answer = "1";
        int32_t value = 0;
        PromptInt(TestPromptDialog(), "Zahl", answer, value);
        EXPECT_EQ(value, 5);
    }
    // The bounding box of every changed pixel is kept for the failure message.
    QRect changed;
    for (int y = 0; y < before.height(); ++y)
        for (int x = 0; x < before.width(); ++x)
            if (SurfaceImage(TestSurface).pixel(x, y) != before.pixel(x, y)) changed |= QRect(x, y, 1, 1);
    EXPECT_TRUE(changed.isEmpty()) << "changed " << changed.x() << "," << changed.y() << " "
                                   << changed.width() << "x" << changed.height();
}

// A step routine like the application's: it prompts from inside a timer tick
// and counts the ticks that arrive while the prompt is open.
struct TickProbe {
    // Step and the test share this static state. The test resets it before every run.
    static inline bool inPrompt = false, done = false;
    static inline int nestedTicks = 0, nestedWhileActive = 0;
    static inline std::string answer;
    static void Step() {
        // Ticks that arrive while the prompt is open are only counted, so no second prompt opens
        // inside the first.
        if (inPrompt) {
            ++nestedTicks;
            if (TestWindow->Active()) ++nestedWhileActive;
            return;
        }
        // The probe prompts once, and only when the base window is active.
        if (done || !TestWindow->Active()) return;
        // inPrompt is set around the call, so ticks during the prompt take the counting branch.
        inPrompt = true;
        PromptText(TestPromptDialog(), "Tick-Probe", answer);
        inPrompt = false;
        done = true;
    }
};

TEST_F(PromptTest, TicksGoOnWhileAPromptIsOpen) {
    BaseWindowScope base;
    ASSERT_NE(TestWindow, nullptr);
    TickProbe::inPrompt = TickProbe::done = false;
    TickProbe::nestedTicks = TickProbe::nestedWhileActive = 0;
    TickProbe::answer = "vorher";

    ScriptedUser user({Ok("nachher")});
    // The scripted reply holds off until five ticks have been counted inside the prompt.
    user.waitFor = [] { return TickProbe::nestedTicks >= 5; };
    // The probe is swapped back for EmptyRoutine before the assertions, so a failing ASSERT never
    // leaves it installed for later tests.
    TestLoop.StepRoutine = &TickProbe::Step;
    const bool finished = SpinUntil([] { return TickProbe::done; }, 20000);
    const bool reactivated = SpinUntil([] { return TestWindow->Active(); }, 2000);
    TestLoop.StepRoutine = &EmptyRoutine;

    ASSERT_TRUE(finished) << "the prompt never opened or never closed; ticks seen: "
                          << TickProbe::nestedTicks;
    EXPECT_GE(TickProbe::nestedTicks, 5);
    EXPECT_EQ(TickProbe::nestedWhileActive, 0) << "the base window must not be active during a prompt";
    EXPECT_TRUE(reactivated) << "the base window must be active again after the prompt";
    EXPECT_EQ(TickProbe::answer, "nachher");
}

// "Abbruch", Esc and the window's close button end the program at once with
// exit code 0.
class PromptDeathTest : public PromptTest {};

TEST_F(PromptDeathTest, AbbruchAndEscEndTheProgram) {
    // In the "threadsafe" style the death-test child runs the test binary again up to this test,
    // instead of continuing from a plain fork.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    struct Case { const char* name; Reply reply; };
    // The window's close button is "Abbruch" too: what was typed is no answer.
    const Case cases[] = {{"Abbruch button", Abbruch()},
                          {"Esc key", EscKey()},
                          {"close button of the window", CloseWindow("halb getippt")}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Only exit code 0 passes. If the prompt returns, std::exit(3) makes the check fail.
        EXPECT_EXIT(
            {
                ScriptedUser user({c.reply});
                std::string a = "x";
                PromptText(TestPromptDialog(), "Frage", a);
                std::exit(3);  // the prompt came back: wrong
            },
            ::testing::ExitedWithCode(0), "");
    }
}

TEST_F(PromptDeathTest, NumberPromptsEndTheProgramToo) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // "nein" is refused as a number, and Abbruch on the retry must end the program as it would on
    // the first attempt.
    EXPECT_EXIT(
        {
            ScriptedUser user({Ok("nein"), Abbruch()});
            std::string a = "1";
            long double v = 0;
            PromptReal(TestPromptDialog(), "Zahl", a, v);
            std::exit(3);
        },
        ::testing::ExitedWithCode(0), "");
}

}  // namespace
