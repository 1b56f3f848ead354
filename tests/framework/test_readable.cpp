// SPDX-License-Identifier: GPL-3.0-or-later
// What makes the charts readable for more people: the scale of the window,
// dashed and dotted strokes, square and diamond marks, and a prompt dialog
// that grows with the window's scale.
#include <QFont>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QPixmap>
#include <QProcess>
#include <QPushButton>
#include <vector>

#include <gtest/gtest.h>

#include "charts/DrawingList.h"
#include "framework/Eingabe.h"
#include "framework/FensterGraf.h"
#include "framework/ListRenderer.h"
#include "framework/Surface.h"
#include "tests/framework/test_prompt_user.h"
#include "tests/framework/ListOnSurface.h"
#include "tests/framework/TestLoop.h"

namespace {

using surfacetest::Draw;

TEST(WindowScaleTest, ChosenFromTheRequestAndTheScreen) {
    struct Case {
        const char* name;
        int32_t request, pixelsX, pixelsY;
        double dpr, dpi;
        int32_t scale;
    };
    const Case cases[] = {
        {"default on an unscaled desktop stays 1, even on a 4K screen", WindowScaleDefault, 3840,
         2160, 1.0, 96, 1},
        {"default where the desktop doubles its points", WindowScaleDefault, 3840, 2160, 2.0, 96,
         2},
        {"default at a desktop ratio of 1.5 rounds to 2", WindowScaleDefault, 2880, 1620, 1.5, 96,
         2},
        {"auto from the dots per inch of an unscaled desktop", WindowScaleAuto, 3840, 2160, 1.0,
         192, 2},
        {"auto at 96 dpi is 1", WindowScaleAuto, 1920, 1080, 1.0, 96, 1},
        {"auto at 120 dpi (1.25) rounds to 1", WindowScaleAuto, 1920, 1080, 1.0, 120, 1},
        {"auto never beyond 4", WindowScaleAuto, 7680, 4320, 3.0, 192, 4},
        {"asked for 3 on a 4K screen: 1280x720 points", 3, 3840, 2160, 1.0, 96, 3},
        {"asked for 4 on 2560x1440: 640x360 and 853x480 points are too few, 2 keeps 1280x720",
         4, 2560, 1440, 1.0, 96, 2},
        {"asked for 2 on a 4K screen", 2, 3840, 2160, 1.0, 96, 2},
        {"asked for 1 where the desktop doubles", 1, 3840, 2160, 2.0, 96, 1},
        {"asked for 4 on 1024x768: the surface keeps its 800x600 points", 4, 1024, 768, 1.0, 96,
         1},
        {"auto on a small screen with a doubling desktop", WindowScaleAuto, 1366, 768, 2.0, 96,
         1},
        {"a ratio the screen cannot have", WindowScaleAuto, 3840, 2160, std::nan(""), 96, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ChooseWindowScale(c.request, c.pixelsX, c.pixelsY, c.dpr, c.dpi), c.scale);
    }
}

constexpr Rgb Blue{0, 0, 160}, Red{160, 28, 28};

void FreshSurface(int32_t scale) { CreateSurface(TestSurface, 200, 100, scale); }

// Runs of the colour along row y of the image, as (start, length) in image pixels.
std::vector<std::pair<int, int>> Runs(int y, Rgb colour) {
    const QImage& img = SurfaceImage(TestSurface);
    const QRgb want = qRgb(colour.r, colour.g, colour.b) & 0xFFFFFF;
    std::vector<std::pair<int, int>> runs;
    for (int x = 0; x < img.width(); ++x) {
        if ((img.pixel(x, y) & 0xFFFFFF) != want) continue;
        if (!runs.empty() && runs.back().first + runs.back().second == x)
            ++runs.back().second;
        else
            runs.push_back({x, 1});
    }
    return runs;
}

TEST(PenStyleTest, DashesAndDotsHaveTheirLengthsAndGrowWithTheScale) {
    // A pattern of 8 on and 5 off for dashes, 2 on and 4 off for dots, in
    // surface pixels, from the start of the line.
    struct Case { const char* name; PenPattern pattern; int on, off; };
    const Case cases[] = {{"dashed", PenPattern::Dashed, 8, 5}, {"dotted", PenPattern::Dotted, 2, 4}};
    for (const Case& c : cases) {
        for (int32_t scale : {1, 2}) {
            SCOPED_TRACE(std::string(c.name) + " at scale " + std::to_string(scale));
            FreshSurface(scale);
            LineItem line;
            line.from = {10, 50};
            line.to = {150, 50};
            line.width = 2;
            line.pattern = c.pattern;
            line.colour = Blue;
            Draw({line});
            const auto runs = Runs(50 * scale + scale / 2, Blue);
            ASSERT_GE(runs.size(), 5u);
            // From the block of the first point (its centre, at a scale above 1).
            EXPECT_GE(runs[0].first, 10 * scale);
            EXPECT_LT(runs[0].first, 11 * scale);
            for (std::size_t i = 0; i + 2 < runs.size(); ++i) {
                EXPECT_EQ(runs[i].second, c.on * scale) << i;
                EXPECT_EQ(runs[i + 1].first - runs[i].first, (c.on + c.off) * scale) << i;
            }
        }
    }
    FreshSurface(1);
}

TEST(PenStyleTest, APolylineKeepsItsDashesAcrossTheCorners) {
    // A straight path through points three pixels apart: drawn as one stroke
    // it gives the dashes of one line; a pattern begun afresh at each point
    // would close every gap shorter than a dash.
    FreshSurface(1);
    LineItem line;
    line.from = {10, 40};
    line.to = {190, 40};
    line.width = 2;
    line.pattern = PenPattern::Dashed;
    line.colour = Red;
    PolylineItem path;
    for (int32_t x = 10; x <= 190; x += 3) path.points.push_back({x, 70});
    path.width = 2;
    path.pattern = PenPattern::Dashed;
    path.colour = Red;
    Draw({line, path});
    auto shifted = Runs(70, Red);
    const auto straight = Runs(40, Red);
    ASSERT_GT(straight.size(), 10u);
    EXPECT_EQ(shifted, straight);
    // Solid, one stroke: no gap at all.
    ClearSurface(TestSurface);
    path.pattern = PenPattern::Solid;
    Draw({path});
    EXPECT_EQ(Runs(70, Red).size(), 1u);
    // Fewer than two points draw nothing.
    ClearSurface(TestSurface);
    PolylineItem one = path, none = path;
    one.points = {{50, 50}};
    none.points.clear();
    Draw({one, none});
    EXPECT_TRUE(Runs(50, Red).empty());
}

// The base window for a prompt; made here, it goes again at the end.
class BaseWindowScope {
public:
    explicit BaseWindowScope(int32_t scale = WindowScaleDefault) : own_(TestWindow == nullptr) {
        if (own_) NewTestWindow(scale);
        TestWindow->ShowBaseWindow();
    }
    ~BaseWindowScope() {
        if (own_) delete TestWindow;
    }
    BaseWindowScope(const BaseWindowScope&) = delete;
    BaseWindowScope& operator=(const BaseWindowScope&) = delete;

private:
    bool own_;
};

TEST(PromptScaleTest, TheDialogGrowsWithTheWindowsScaleAndComesBackAfterwards) {
    using namespace prompttest;
    delete TestDialog;
    TestDialog = new TEingabeDialog(TestWindow);
    BaseWindowScope base;
    ASSERT_NE(TestWindow, nullptr);
    ASSERT_EQ(TestWindow->devicePixelRatioF(), 1.0);
    // The window's surface at scale 2, as on a screen of twice the pixels.
    CreateSurface(TestSurface, TestWindow->width() / 2, TestWindow->height() / 2, 2);
    int labelPx = 0, dialogPx = 0;
    QRect okButton;
    QSize icon;
    ScriptedUser user({Ok("2016")});
    user.waitFor = [&] {
        labelPx = TestDialog->Label1->font().pixelSize();
        dialogPx = TestDialog->font().pixelSize();
        okButton = TestDialog->OKBtn->geometry();
        icon = TestDialog->OKBtn->iconSize();
        return true;
    };
    std::string a = "2015";
    PromptText(TestPromptDialog(), "Jahr", a);
    EXPECT_EQ(a, "2016");
    ASSERT_EQ(user.seen.size(), 1u);
    const Seen& s = user.seen[0];
    // The short prompt's dialog of scale 1 (344 x 167, edit 150 from 97,
    // OK at 58 and 108 high, 81 x 29), twice as large and centred.
    EXPECT_EQ(s.dialogWidth, 2 * 344);
    EXPECT_EQ(s.dialogHeight, 2 * 167);
    EXPECT_EQ(s.editWidth, 2 * 150);
    EXPECT_EQ(s.editLeft, 2 * 97);
    EXPECT_EQ(okButton, QRect(2 * 58, 2 * 108, 2 * 81, 2 * 29));
    EXPECT_EQ(labelPx, 2 * 15);
    EXPECT_EQ(dialogPx, 2 * 11);
    EXPECT_GE(icon.width(), 2 * 16);
    const QPoint origin = TestWindow->mapToGlobal(QPoint(0, 0));
    EXPECT_EQ(s.dialogX, origin.x() + (TestWindow->width() - 2 * 344) / 2);
    EXPECT_EQ(s.dialogY, origin.y() + (TestWindow->height() - 2 * 167) / 2);
    // Afterwards the layout of scale 1 again: the next prompt sizes from it.
    EXPECT_EQ(TestDialog->width(), 344);
    EXPECT_EQ(TestDialog->Edit->width(), 150);
    EXPECT_EQ(TestDialog->Label1->font().pixelSize(), 15);
    EXPECT_EQ(TestDialog->font().pixelSize(), 11);
    CreateSurface(TestSurface, 640, 480);
}

// Runs only in the child of the next test: a 3840x2160 screen whose desktop
// doubles its points.
TEST(WindowAtDesktopScale, DISABLED_InTheChild) {
    BaseWindowScope base(WindowScaleDefault);
    ASSERT_NE(TestWindow, nullptr);
    ASSERT_EQ(TestWindow->devicePixelRatioF(), 2.0);
    // The default on such a desktop: scale 2, one surface point per window point.
    EXPECT_EQ(SurfaceScale(TestSurface), 2);
    EXPECT_EQ(SurfaceMaxX(TestSurface) + 1, TestWindow->width());
    EXPECT_EQ(SurfaceMaxY(TestSurface) + 1, TestWindow->height());
    LineItem thin, wide;
    thin.from = {10, 20};
    thin.to = {300, 20};
    thin.colour = Blue;
    wide.from = {10, 40};
    wide.to = {300, 200};
    wide.width = 3;
    wide.colour = Red;
    TextItem text;
    text.at = {20, 100};
    text.text = "Mondparallaxe";
    Draw({thin, wide, text});
    // The window shows the surface's pixels one to one, not stretched.
    const QImage shown = TestWindow->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QImage& surface = SurfaceImage(TestSurface);
    ASSERT_EQ(shown.size(), surface.size());
    int different = 0;
    for (int y = 0; y < surface.height(); ++y)
        for (int x = 0; x < surface.width(); ++x)
            if ((shown.pixel(x, y) & 0xFFFFFF) != (surface.pixel(x, y) & 0xFFFFFF)) ++different;
    EXPECT_EQ(different, 0);
}

TEST(WindowAtDesktopScale, ShowsTheSurfacePixelForPixelWhereTheDesktopDoublesItsPoints) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString config = dir.filePath("bildschirm.json");
    QFile file(config);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(R"({"screens": [{"name": "4K", "x": 0, "y": 0, "width": 3840, "height": 2160,
                   "logicalDpi": 96}]})");
    file.close();
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_SCALE_FACTOR", "2");
    env.insert("QT_QPA_PLATFORM", "offscreen:configfile=" + config);
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QCoreApplication::applicationFilePath(),
                {"--gtest_also_run_disabled_tests", "--gtest_filter=WindowAtDesktopScale.DISABLED_InTheChild"});
    ASSERT_TRUE(child.waitForFinished(60000));
    const QString out = QString::fromUtf8(child.readAll());
    EXPECT_EQ(child.exitCode(), 0) << out.toStdString();
    EXPECT_TRUE(out.contains("[  PASSED  ] 1 test")) << out.toStdString();
}

}  // namespace
