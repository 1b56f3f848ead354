// SPDX-License-Identifier: GPL-3.0-or-later
// The real dialogue in the real base window (offscreen), answered by a
// scripted user: the order of the prompts and their defaults, the headings,
// and what happens to a rejected file or observation.

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QColor>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTimer>
#include <sys/stat.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/Driver.h"
#include "app/PhotoDialogue.h"
#include "framework/Eingabe.h"
#include "framework/FensterGraf.h"
#include "framework/Pictures.h"
#include "framework/Surface.h"
#include "charts/ChartColours.h"
#include "tests/app/AppTestSupport.h"
#include "tests/framework/TestLoop.h"

namespace fs = std::filesystem;
using apptest::CountColour;
using apptest::CountTinted;

namespace {

// The question offers photos beside the file ("j") and typing ("n").
const std::string Question = "Soll eine csv-Datei mit Messwerten verwendet werden (j/n, f: Fotos) ?";
const std::string FilePrompt = "name der csv-Datei";

struct Seen {
    std::string prompt, offered;
};

/// Answers the prompt dialog as a user would; "" keeps the offered answer.
/// Past the script it takes the shipped file, so no dialogue can loop for ever.
class ScriptedUser {
public:
    explicit ScriptedUser(std::vector<std::string> answers) : answers_(std::move(answers)) {
        timer_.setInterval(1);
        QObject::connect(&timer_, &QTimer::timeout, [this] { Poll(); });
        timer_.start();
    }
    ~ScriptedUser() { EXPECT_EQ(next_, answers_.size()) << "fewer prompts than answers"; }

    /// Called with the index of each prompt before it is answered.
    std::function<void(std::size_t)> onPrompt;
    std::vector<Seen> seen;

private:
    void Poll() {
        TEingabeDialog* dlg = TestDialog;
        if (!dlg || !dlg->isVisible()) {
            shown_.invalidate();
            return;
        }
        // The activation arrives queued; a person answers once it is there.
        if (!shown_.isValid()) shown_.start();
        if (!dlg->isActiveWindow() && shown_.elapsed() < 1000) return;
        shown_.invalidate();
        seen.push_back({dlg->Label1->text().toStdString(), dlg->Edit->text().toStdString()});
        if (onPrompt) onPrompt(seen.size() - 1);
        std::string answer;
        if (next_ < answers_.size()) {
            answer = answers_[next_++];
        } else {
            ADD_FAILURE() << "unscripted prompt: " << seen.back().prompt;
            if (seen.back().prompt == Question) answer = "j";
            if (seen.back().prompt == FilePrompt)
                answer = apptest::ShippedFile("MesswerteMondparallaxe.csv");
        }
        if (!answer.empty()) dlg->Edit->setText(QString::fromStdString(answer));
        dlg->OKBtn->click();
    }

    std::vector<std::string> answers_;
    std::size_t next_ = 0;
    QElapsedTimer shown_;
    QTimer timer_;
};

std::vector<std::string> Repeat(std::size_t n, const std::string& s) {
    return std::vector<std::string>(n, s);
}
std::vector<std::string> operator+(std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

class DialogueTest : public ::testing::Test {
protected:
    void SetUp() override {
        TestLoop.StepRoutine = EmptyRoutine;  // no dialogue before the script is ready
        if (!TestWindow) NewTestWindow();
        TestPromptDialog();
        TestWindow->ShowBaseWindow();
        ASSERT_TRUE(WaitUntilActive());

        InitGraphics(TestSurface, false, false);
        apptest::Desk() = DesktopDriver{};
        TestLoop.MainRoutineDone = false;
        TestLoop.KeyBuffer.clear();
        TestLoop.MainRoutine = [] { apptest::Desk().MainRoutine(apptest::Shell()); };
        // Ticks of the prompts' own loops reach the step routine as in the program.
        TestLoop.StepRoutine = [] { apptest::Desk().StepRoutine(apptest::Shell()); };
        fs::copy_file(apptest::ShippedFile("Mondparallaxe.txt"), dir_.Path() / "Mondparallaxe.txt");
    }
    void TearDown() override {
        TestLoop.StepRoutine = EmptyRoutine;
        TestLoop.MainRoutine = EmptyRoutine;
        TestLoop.KeyBuffer.clear();
    }

    static bool WaitUntilActive() {
        QElapsedTimer clock;
        clock.start();
        while (!TestWindow->Active() && clock.elapsed() < 3000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        return TestWindow->Active();
    }

    /// A tick from the window's run loop.
    static void Tick() { apptest::Desk().StepRoutine(apptest::Shell()); }

    apptest::ScratchDir dir_;
};

// Headings (their bottom row in text cells) and which of them stand on the
// surface while each prompt of the item-by-item dialogue is open.
constexpr int HeadingRows[] = {2, 4, 6, 8, 10, 12, 14};

// A row of the dialogue's texts and one character of it: the list font's
// cell scaled to the size the title page gave the texts.
struct TextRow {
    int32_t h, w;
};
TextRow DialogueRow() {
    TextItem probe;
    probe.text = "M";
    probe.fontSize = apptest::Desk().TextPoints;
    const TextBox box = BoxOfText(probe, SurfaceFrame(TestSurface, ListFontPoints).cell);
    return {box.bottom - box.top, box.right - box.left};
}

int HeadingsShown() {
    const TextRow r = DialogueRow();
    int mask = 0;
    for (int i = 0; i < 7; ++i) {
        const QRect row(0, (HeadingRows[i] - 1) * r.h, 28 * r.w, r.h);
        if (CountTinted(LightRed, row) > 20) mask |= 1 << i;
    }
    return mask;
}

TEST_F(DialogueTest, PromptsComeInOrderWithTheirDefaultsUnderTheirHeadings) {
    std::vector<int> headings;
    {
        ScriptedUser user(std::vector<std::string>{"n"} + Repeat(20, ""));
        user.onPrompt = [&](std::size_t) {
            headings.push_back(HeadingsShown());
        };
        Tick();
        const std::vector<std::pair<std::string, std::string>> expected = {
            {Question, "j"},
            {" geogr. Breite in Grad", "48.93"}, {" geogr. Länge in Grad", "8.95"},
            {"Tag", "26"}, {"Monat", "12"}, {"Jahr", "2015"}, {"Uhrzeit (MEZ)", "21.172"},
            {"Rektaszension in Grad oder h m s", "113.38"}, {"Deklination in Grad", "16.67"},
            {"Tag", "27"}, {"Monat", "12"}, {"Jahr", "2015"}, {"Uhrzeit (MEZ)", "22.119"},
            {"Rektaszension in Grad oder h m s", "127.67"}, {"Deklination in Grad", "14.57"},
            {"Tag", "27"}, {"Monat", "12"}, {"Jahr", "2015"}, {"Uhrzeit (MEZ)", "7.113"},
            {"Rektaszension in Grad oder h m s", "117.87"}, {"Deklination in Grad", "15.84"},
        };
        ASSERT_EQ(user.seen.size(), expected.size());
        for (std::size_t i = 0; i < expected.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(user.seen[i].prompt, expected[i].first);
            EXPECT_EQ(user.seen[i].offered, expected[i].second);
        }
    }
    // Each block's heading appears before its first prompt and stays.
    const int blockOfPrompt[] = {-1, 0, 0, 1, 1, 1, 1, 2, 2, 3, 3, 3, 3, 4, 4, 5, 5, 5, 5, 6, 6};
    ASSERT_EQ(headings.size(), 21u);
    for (std::size_t i = 0; i < headings.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(headings[i], (1 << (blockOfPrompt[i] + 1)) - 1);
    }
    EXPECT_TRUE(TestLoop.MainRoutineDone);
    EXPECT_TRUE(apptest::Desk().DefaultsDone);
    EXPECT_EQ(apptest::Desk().UseFileAnswer, "n");
    EXPECT_GT(CountColour(Blue), 500) << "the Moon chart follows in the same tick";
}

TEST_F(DialogueTest, OnlyAnAnswerEndingInJOrCapitalJSelectsTheFile) {
    // The question keeps the last character typed; the file needs "j" or "J".
    const std::string shipped = apptest::ShippedFile("MesswerteMondparallaxe.csv");
    struct Case { const char* typed; const char* kept; bool file; };
    const Case cases[] = {
        {"J", "J", true}, {"nj", "j", true}, {"ja", "a", false}, {"N", "N", false}, {"y", "y", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        ASSERT_TRUE(WaitUntilActive());  // the dialogue starts only then
        TestLoop.MainRoutineDone = false;
        ScriptedUser user(std::vector<std::string>{c.typed} +
                          (c.file ? std::vector<std::string>{shipped} : Repeat(20, "")));
        Tick();
        ASSERT_GE(user.seen.size(), 2u);
        EXPECT_EQ(user.seen[1].prompt, c.file ? FilePrompt : " geogr. Breite in Grad");
        EXPECT_EQ(apptest::Desk().UseFileAnswer, c.kept);
        EXPECT_TRUE(TestLoop.MainRoutineDone);
    }
}

TEST_F(DialogueTest, AnIntervalThatEndsAtItsStartIsShownAndTheDialogueRunsAgain) {
    const auto endAtStart = std::vector<std::string>{"26", "12", "2015", "21.172"};
    int redOnRetry = -1, blueOnRetry = -1;
    {
        ScriptedUser user(std::vector<std::string>{"n"} + Repeat(8, "") + endAtStart +
                          Repeat(8, "") + std::vector<std::string>{""} + Repeat(8, "") +
                          std::vector<std::string>{"27", "", "", "22.119"} + Repeat(8, ""));
        user.onPrompt = [&](std::size_t i) {
            if (i != 21) return;
            const int32_t h = DialogueRow().h;
            // Below the headings, however many rows the wrapped title page takes.
            redOnRetry = CountTinted(Red, QRect(0, 16 * h, SurfaceMaxX(TestSurface), SurfaceMaxY(TestSurface) - 16 * h));
            blueOnRetry = CountColour(Blue);
        };
        Tick();
        ASSERT_EQ(user.seen.size(), 42u);
        EXPECT_EQ(user.seen[21].prompt, Question);
        EXPECT_EQ(user.seen[21].offered, "n") << "the answers of the rejected run are offered";
        for (int k = 0; k < 4; ++k) EXPECT_EQ(user.seen[30 + k].offered, endAtStart[k]);
    }
    EXPECT_GT(redOnRetry, 100) << "the reason is shown in red below the headings";
    EXPECT_EQ(blueOnRetry, 0) << "nothing was drawn from the rejected observation";
    EXPECT_TRUE(TestLoop.MainRoutineDone);
    EXPECT_GT(CountColour(Blue), 500);
}

TEST_F(DialogueTest, AMissingFileIsAskedForAgainAndARejectedFileIsShown) {
    {
        std::ifstream in(apptest::ShippedFile("MesswerteMondparallaxe.csv"));
        std::ofstream out("kopfzeile.csv");
        std::string line;
        // a heading too many: the site's line holds a heading
        out << "Klasse 10b\n";
        while (std::getline(in, line)) out << line << "\n";
    }
    int redOnRetry = -1;
    const std::string shipped = apptest::ShippedFile("MesswerteMondparallaxe.csv");
    {
        ScriptedUser user({"", "fehlt.csv", "kopfzeile.csv", "", shipped});
        user.onPrompt = [&](std::size_t i) {
            if (i == 3) redOnRetry = CountTinted(Red, QRect(0, 0, SurfaceMaxX(TestSurface), SurfaceMaxY(TestSurface)));
        };
        Tick();
        ASSERT_EQ(user.seen.size(), 5u);
        EXPECT_EQ(user.seen[0].prompt, Question);
        EXPECT_EQ(user.seen[1].prompt, FilePrompt);
        EXPECT_EQ(user.seen[1].offered, "MesswerteMondparallaxe.csv");
        EXPECT_EQ(user.seen[2].prompt, FilePrompt) << "a missing file is asked for again";
        EXPECT_EQ(user.seen[2].offered, "fehlt.csv");
        EXPECT_EQ(user.seen[3].prompt, Question) << "the rejected file starts the dialogue again";
        EXPECT_EQ(user.seen[3].offered, "j");
        EXPECT_EQ(user.seen[4].offered, "kopfzeile.csv");
    }
    EXPECT_GT(redOnRetry, 100);
    EXPECT_TRUE(TestLoop.MainRoutineDone);
    EXPECT_EQ(apptest::Desk().session.Offered().StartClockText.find("21.172") != std::string::npos, true);
    EXPECT_GT(CountColour(Blue), 500);
}

// The lowest surface row with anything but white on it.
int LowestInkRow() {
    const QImage& image = SurfaceImage(TestSurface);
    const QRgb white = QColor(Qt::white).rgb();
    for (int y = image.height() - 1; y >= 0; --y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != white) return y;
    return -1;
}

TEST_F(DialogueTest, ThePromptLeavesTheTitlePageAndTheMessageUncovered) {
    {
        std::ifstream in(apptest::ShippedFile("MesswerteMondparallaxe.csv"));
        std::ofstream out("kopfzeile.csv");
        std::string line;
        // a heading too many: the site's line holds a heading
        out << "Klasse 10b\n";
        while (std::getline(in, line)) out << line << "\n";
    }
    struct Place { int top, bottom, ink; };
    std::vector<Place> places;
    {
        ScriptedUser user({"", "kopfzeile.csv", "", apptest::ShippedFile("MesswerteMondparallaxe.csv")});
        user.onPrompt = [&](std::size_t) {
            const int top = TestDialog->y() - TestWindow->mapToGlobal(QPoint(0, 0)).y();
            places.push_back({top, top + TestDialog->height(), LowestInkRow()});
        };
        Tick();
    }
    ASSERT_EQ(places.size(), 4u);
    const int windowHeight = TestWindow->height();
    for (std::size_t i = 0; i < places.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_LE(places[i].bottom, windowHeight) << "the whole prompt on the window";
    }
    EXPECT_GT(places[0].top, places[0].ink) << "below the title page";
    // Below the message too, unless the window is too low for both: then
    // as low as it goes.
    EXPECT_TRUE(places[2].top > places[2].ink || places[2].bottom == windowHeight)
        << places[2].top << " " << places[2].ink << " " << windowHeight;
    EXPECT_EQ(TestPromptDialog().ClearAbove, 0) << "nothing kept clear after the dialogue";
}

TEST_F(DialogueTest, EscOnTheChartsRunsTheDialogueAgainWithTheLastAnswers) {
    {
        ScriptedUser user(std::vector<std::string>{"n", "50.5"} + Repeat(19, ""));
        Tick();
    }
    ASSERT_TRUE(TestLoop.MainRoutineDone);
    // Keys reach the base window only while it is active again.
    ASSERT_TRUE(WaitUntilActive());
    TestLoop.KeyBuffer = std::string(1, char(27));
    {
        ScriptedUser user(Repeat(21, ""));
        Tick();
        ASSERT_EQ(user.seen.size(), 21u);
        EXPECT_EQ(user.seen[0].offered, "n");
        EXPECT_EQ(user.seen[1].offered, "50.5");
    }
    EXPECT_TRUE(TestLoop.MainRoutineDone);
    EXPECT_FALSE(apptest::Desk().Aborting);
    EXPECT_TRUE(TestLoop.KeyBuffer.empty());
    EXPECT_GT(CountColour(Blue), 500);
}

// The title page's body size is the charts' text size; a title file that is
// missing or cannot be read draws no title page, and the charts keep the
// list font's size.
TEST_F(DialogueTest, TheTitleFileDecidesTheTextSizeAndAMissingOneDrawsNothing) {
    const std::string shipped = apptest::ShippedFile("MesswerteMondparallaxe.csv");
    const fs::path title = dir_.Path() / "Mondparallaxe.txt";
    struct Case { const char* name; std::function<void()> make; bool drawn; };
    const Case cases[] = {
        {"the shipped title page", [] {}, true},
        {"missing", [&] { fs::remove(title); }, false},
        {"a directory", [&] { fs::create_directory(title); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.make();
        ASSERT_TRUE(WaitUntilActive());
        apptest::Desk().DefaultsDone = false;
        TestLoop.MainRoutineDone = false;
        int titleInk = -1;
        {
            ScriptedUser user({"j", shipped});
            // The title is black; nothing else on the screen of the first question is.
            user.onPrompt = [&](std::size_t i) {
                if (i == 0) titleInk = apptest::CountDark(QRect(0, 0, SurfaceMaxX(TestSurface) + 1, SurfaceMaxY(TestSurface) + 1));
            };
            Tick();
        }
        ASSERT_TRUE(TestLoop.MainRoutineDone);
        EXPECT_EQ(apptest::Desk().Screen.title.has_value(), c.drawn);
        EXPECT_EQ(titleInk > 100, c.drawn) << titleInk << " dark pixels";
        if (c.drawn) {
            // 12 points, or smaller where the window is too small for the page.
            EXPECT_LE(apptest::Desk().TextPoints, 12);
            EXPECT_GE(apptest::Desk().TextPoints, 6);
        } else {
            EXPECT_EQ(titleInk, 0);
            EXPECT_EQ(apptest::Desk().TextPoints, ListFontPoints);
        }
        // The lists the next key shows.
        EXPECT_EQ(apptest::Desk().ChartLists(TestSurface).frame.cell.points, apptest::Desk().TextPoints)
            << "the charts take it";
    }
}

// A file's further positions belong to its instants: answers typed after
// Esc give a study of three positions only.
TEST_F(DialogueTest, TypedAnswersAfterAFileKeepNoneOfItsFurtherPositions) {
    {
        std::ifstream in(apptest::ShippedFile("MesswerteMondparallaxe.csv"));
        std::ofstream out("weitere.csv");
        out << in.rdbuf() << "27.12.2015;12:00:00;120.5;15.4\n";
    }
    {
        ScriptedUser user({"j", "weitere.csv"});
        Tick();
    }
    ASSERT_TRUE(TestLoop.MainRoutineDone);
    ASSERT_TRUE(apptest::Desk().session.HasStudy());
    EXPECT_EQ(apptest::Desk().session.CurrentStudy()->Parallax.MeasuredFurther.size(), 1u);
    ASSERT_TRUE(WaitUntilActive());
    TestLoop.KeyBuffer = std::string(1, char(27));
    {
        ScriptedUser user(std::vector<std::string>{"n"} + Repeat(20, ""));
        Tick();
        ASSERT_EQ(user.seen.size(), 21u);
    }
    ASSERT_TRUE(TestLoop.MainRoutineDone);
    ASSERT_TRUE(apptest::Desk().session.HasStudy());
    EXPECT_TRUE(apptest::Desk().session.CurrentStudy()->Obs.Further.empty());
    EXPECT_TRUE(apptest::Desk().session.CurrentStudy()->Parallax.MeasuredFurther.empty());
}

}  // namespace

// Where the program was started from decides which files the first dialogue
// offers: the one named on the command line, else the shipped one wherever
// it lies. A name that is not there is answered in red before the next try.
class StartedFromElsewhereTest : public DialogueTest {
protected:
    void TearDown() override {
        apptest::Desk().SetProgramStart({});
        DialogueTest::TearDown();
    }
};

TEST_F(StartedFromElsewhereTest, TheOfferedFileIsTheOneNamedOrTheOneFound) {
    // The scratch working directory holds the title page, not the sample.
    const std::string shipped = apptest::ShippedFile("MesswerteMondparallaxe.csv");
    const std::string dataFolder = fs::path(shipped).parent_path().string();
    struct Case { const char* name; ProgramStart start; std::string offered; bool exists; };
    auto started = [](std::vector<std::string> folders, std::string file) {
        ProgramStart s;
        s.dataFolders = std::move(folders);
        s.measurementFile = std::move(file);
        return s;
    };
    const Case cases[] = {
        {"nothing known: the bare default name", {}, "MesswerteMondparallaxe.csv", false},
        {"found in a data folder", started({"/kein/ordner", dataFolder}, ""), shipped, true},
        {"named on the command line wins", started({dataFolder}, "eigene.csv"), "eigene.csv", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(WaitUntilActive());
        apptest::Desk().SetProgramStart(c.start);
        apptest::Desk().DefaultsDone = false;
        TestLoop.MainRoutineDone = false;
        // Enter at both questions; a name that is not there needs a third answer.
        ScriptedUser user(c.exists ? std::vector<std::string>{"", ""}
                                   : std::vector<std::string>{"", "", shipped});
        Tick();
        ASSERT_GE(user.seen.size(), 2u);
        EXPECT_EQ(user.seen[0].offered, "j");
        EXPECT_EQ(user.seen[1].prompt, FilePrompt);
        EXPECT_EQ(user.seen[1].offered, c.offered);
        EXPECT_TRUE(TestLoop.MainRoutineDone);
    }
}

TEST_F(StartedFromElsewhereTest, TheEquinoxOfTheCommandLineHoldsForTheFileAndThePrompts) {
    const std::string shipped = apptest::ShippedFile("MesswerteMondparallaxe.csv");
    ProgramStart start;
    start.frameGiven = true;
    start.frame = Equinox::J2000;
    struct Case { const char* name; std::vector<std::string> answers; };
    const Case cases[] = {
        {"the shipped file, which names no equinox", {"j", shipped}},
        {"the prompts", std::vector<std::string>{"n"} + Repeat(20, "")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(WaitUntilActive());
        apptest::Desk().SetProgramStart(start);
        apptest::Desk().DefaultsDone = false;
        TestLoop.MainRoutineDone = false;
        ScriptedUser user(c.answers);
        Tick();
        ASSERT_TRUE(TestLoop.MainRoutineDone);
        ASSERT_TRUE(apptest::Desk().session.HasStudy());
        EXPECT_EQ(apptest::Desk().session.CurrentStudy()->Parallax.Frame, Equinox::J2000);
    }
}

TEST_F(StartedFromElsewhereTest, TheMeasurementErrorOfTheCommandLineHoldsForTheFileAndThePrompts) {
    const std::string shipped = apptest::ShippedFile("MesswerteMondparallaxe.csv");
    ProgramStart start;
    // As --messfehler sets it: the value and that it was given.
    start.measurementErrorDeg = 0.05L;
    start.measurementErrorGiven = true;
    struct Case { const char* name; std::vector<std::string> answers; };
    const Case cases[] = {
        {"the shipped file", {"j", shipped}},
        {"the prompts", std::vector<std::string>{"n"} + Repeat(20, "")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(WaitUntilActive());
        apptest::Desk().SetProgramStart(start);
        apptest::Desk().DefaultsDone = false;
        TestLoop.MainRoutineDone = false;
        ScriptedUser user(c.answers);
        Tick();
        ASSERT_TRUE(TestLoop.MainRoutineDone);
        ASSERT_TRUE(apptest::Desk().session.HasStudy());
        EXPECT_EQ(apptest::Desk().session.CurrentStudy()->Distance.MeasurementErrorDeg, 0.05L);
        EXPECT_EQ(apptest::Desk().session.CurrentStudy()->Obs.MeasurementErrorDeg, 0.05L);
    }
}

TEST_F(StartedFromElsewhereTest, AMissingFileIsNamedInRedBeforeTheNextTry) {
    const std::string shipped = apptest::ShippedFile("MesswerteMondparallaxe.csv");
    std::vector<int> red;
    {
        ScriptedUser user({"", "fehlt.csv", "auch-nicht.csv", shipped});
        user.onPrompt = [&](std::size_t) {
            const int32_t h = DialogueRow().h;
            red.push_back(CountTinted(Red, QRect(0, 16 * h, SurfaceMaxX(TestSurface), SurfaceMaxY(TestSurface) - 16 * h)));
        };
        Tick();
        ASSERT_EQ(user.seen.size(), 4u);
        EXPECT_EQ(user.seen[2].prompt, FilePrompt);
        EXPECT_EQ(user.seen[3].offered, "auch-nicht.csv");
    }
    ASSERT_EQ(red.size(), 4u);
    EXPECT_EQ(red[1], 0) << "no message before the first name";
    EXPECT_GT(red[2], 100) << "the missing file is named";
    // The second message replaces the first: about as much red, not twice as much.
    EXPECT_GT(red[3], red[2] * 2 / 3);
    EXPECT_LT(red[3], red[2] * 3 / 2);
    EXPECT_TRUE(TestLoop.MainRoutineDone);
}

TEST_F(StartedFromElsewhereTest, AFolderOrAPipeIsNamedInRedToo) {
    // Neither is a file FileThere takes; the pipe must not be opened (that
    // would wait for a writer).
    const std::string shipped = apptest::ShippedFile("MesswerteMondparallaxe.csv");
    fs::create_directory("ordner.csv");
    ASSERT_EQ(mkfifo("rohr.csv", 0600), 0);
    std::vector<int> red;
    {
        ScriptedUser user({"", "ordner.csv", "rohr.csv", shipped});
        user.onPrompt = [&](std::size_t) {
            const int32_t h = DialogueRow().h;
            red.push_back(CountTinted(Red, QRect(0, 16 * h, SurfaceMaxX(TestSurface), SurfaceMaxY(TestSurface) - 16 * h)));
        };
        Tick();
        ASSERT_EQ(user.seen.size(), 4u);
        EXPECT_EQ(user.seen[2].prompt, FilePrompt);
        EXPECT_EQ(user.seen[2].offered, "ordner.csv");
        EXPECT_EQ(user.seen[3].prompt, FilePrompt);
        EXPECT_EQ(user.seen[3].offered, "rohr.csv");
    }
    ASSERT_EQ(red.size(), 4u);
    EXPECT_GT(red[2], 100) << "the folder is named";
    EXPECT_GT(red[3], 100) << "the pipe is named";
    EXPECT_TRUE(TestLoop.MainRoutineDone);
}

// Photos through the dialogue, in the real window (offscreen): the photos
// come from the tool the window's Xvfb test uses too, written at test time
// (a night of 16 February 2024 in Berlin: IMG_1930 complete, IMG_2100
// without a GPS position, IMG_2300 without a zone, IMG_2200 a text file).
class PhotoDialogueTest : public DialogueTest {
protected:
    void SetUp() override {
        DialogueTest::SetUp();
        QProcess tool;
        tool.start(QStringLiteral(MOND_TEST_PHOTOS_TOOL), {QString::fromStdString((dir_.Path() / "fotos").string())});
        ASSERT_TRUE(tool.waitForFinished(600000));
        ASSERT_EQ(tool.exitCode(), 0) << tool.readAllStandardError().toStdString();
    }
    static int LimbPixels() { return CountColour(Rgb{255, 140, 0}); }
};

TEST_F(PhotoDialogueTest, AFolderAsksForTheSiteAndZoneItLacksAndTooFewPhotosLoseNothing) {
    const std::string two = "fotos/nacht/IMG_1930.jpg; fotos/nacht/IMG_2300.jpg";
    int redOnRetry = -1;
    {
        ScriptedUser user({"f", two, "Mez", "", "fotos/fehlt", "fotos/nacht", "52.52", "13.40", "Berlin", "MEZ"});
        user.onPrompt = [&](std::size_t i) {
            if (i == 3) redOnRetry = CountTinted(Red, QRect(0, 0, SurfaceMaxX(TestSurface), SurfaceMaxY(TestSurface)));
        };
        Tick();
        const std::string lat = " geogr. Breite in Grad", lon = " geogr. Länge in Grad";
        const std::vector<std::pair<std::string, std::string>> expected = {
            {"Soll eine csv-Datei mit Messwerten verwendet werden (j/n, f: Fotos) ?", "j"},
            {PhotoFilesPrompt, ""},
            {PhotoZonePrompt, ""},  // IMG_2300 has GPS, only its zone is asked for
            // Two photos give no observation: the dialogue again, every answer offered.
            {"Soll eine csv-Datei mit Messwerten verwendet werden (j/n, f: Fotos) ?", "f"},
            {PhotoFilesPrompt, two},
            {PhotoFilesPrompt, "fotos/fehlt"},  // no such folder: asked again
            {lat, "48.93"}, {lon, "8.95"},     // IMG_2100 has no GPS position
            {PhotoZonePrompt, "Mez"},
            {PhotoZonePrompt, "Berlin"},       // no zone: asked again
        };
        ASSERT_EQ(user.seen.size(), expected.size());
        for (std::size_t i = 0; i < expected.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(user.seen[i].prompt, expected[i].first);
            EXPECT_EQ(user.seen[i].offered, expected[i].second);
        }
    }
    EXPECT_GT(redOnRetry, 100) << "the reason the two photos were refused, in red";
    ASSERT_TRUE(TestLoop.MainRoutineDone);
    const Session& s = apptest::Desk().session;
    // Every photo of the folder is kept for its view, the text file too.
    ASSERT_EQ(s.Photos().size(), 4u);
    EXPECT_FALSE(s.Photos()[2].Measured);
    // The observation: the first photo's GPS site, the three photos' CET clocks.
    const Observation& o = s.CurrentStudy()->Obs;
    EXPECT_EQ(o.LatText, "52.5200");
    EXPECT_EQ(o.LonText, "13.4000");
    EXPECT_EQ(o.StartClockText, "19:30:00");
    EXPECT_EQ(o.InterestClockText, "21:00:00");
    EXPECT_EQ(o.EndClockText, "23:00:00");
    EXPECT_GT(CountColour(Blue), 500) << "the Moon chart in the same tick";
}

TEST_F(PhotoDialogueTest, KeysStepFromTheChartsThroughThePhotosAndEscOffersThemAgain) {
    {
        ScriptedUser user({"f", "fotos/nacht", "52.52", "13.40", "MEZ"});
        Tick();
    }
    ASSERT_TRUE(TestLoop.MainRoutineDone);
    ASSERT_TRUE(WaitUntilActive());
    // After the Moon: the effect chart, the four photos' views, the Moon again.
    struct Shown {
        const char* what;
        bool photo;
    };
    const Shown steps[] = {{"effect chart", false}, {"IMG_1930", true}, {"IMG_2100", true},
                           {"IMG_2200, no photo", false}, {"IMG_2300", true}, {"Moon chart", false},
                           {"effect chart", false}};
    for (const Shown& step : steps) {
        SCOPED_TRACE(step.what);
        TestLoop.KeyBuffer = " ";
        Tick();
        EXPECT_EQ(LimbPixels() > 20, step.photo);
        EXPECT_EQ(CountColour(Blue) > 500, std::string(step.what) == "Moon chart");
        // The photo itself on the surface: a night sky fills most of the view.
        const QRect surface = SurfaceImage(TestSurface).rect();
        EXPECT_EQ(apptest::CountDark(surface) > surface.width() * surface.height() / 2, step.photo);
    }
    // Esc: the photos' answers are offered again and lead to the same study.
    TestLoop.KeyBuffer = std::string(1, char(27));
    {
        ScriptedUser user(Repeat(5, ""));
        Tick();
        ASSERT_EQ(user.seen.size(), 5u);
        EXPECT_EQ(user.seen[0].offered, "f");
        EXPECT_EQ(user.seen[1].offered, "fotos/nacht");
        EXPECT_EQ(user.seen[2].offered, "52.52");
        EXPECT_EQ(user.seen[3].offered, "13.40");
        EXPECT_EQ(user.seen[4].offered, "MEZ");
    }
    EXPECT_EQ(apptest::Desk().session.Photos().size(), 4u);
    // A typed observation: the photos leave the keys' round.
    ASSERT_TRUE(WaitUntilActive());
    TestLoop.KeyBuffer = std::string(1, char(27));
    {
        ScriptedUser user(std::vector<std::string>{"n"} + Repeat(20, ""));
        Tick();
    }
    EXPECT_TRUE(apptest::Desk().session.Photos().empty());
    for (const char* step : {"effect chart", "Moon chart", "effect chart"}) {
        SCOPED_TRACE(step);
        TestLoop.KeyBuffer = " ";
        Tick();
        EXPECT_EQ(LimbPixels(), 0);
        EXPECT_EQ(CountColour(Blue) > 500, std::string(step) == "Moon chart");
    }
}
