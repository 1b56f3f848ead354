// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Shared set-up for the program's tests: a fresh offscreen surface, the
// default observation from the shipped measurement file, pixel counting by
// colour and a scratch working directory.

#include <QImage>
#include <QRect>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "app/Driver.h"
#include "charts/DrawingList.h"
#include "framework/Pictures.h"
#include "framework/Surface.h"
#include "study/Study.h"
#include "tests/framework/TestLoop.h"
#include "tests/support/ShippedData.h"

namespace apptest {

namespace fs = std::filesystem;

/// A file of the repository's data folder (the shipped title page and sample).
inline std::string ShippedFile(const std::string& name) {
    return testsupport::ShippedData(name).string();
}

/// The program's driver for the tests, as main makes it.
inline DesktopDriver& Desk() {
    static DesktopDriver driver;
    return driver;
}

/// The driver's view of the test's objects: its loop and surface, the newest
/// base window (none: never active) and the prompt dialog standing on it.
inline DesktopShell& Shell() {
    static DesktopShell shell{TestLoop, TestSurface, nullptr, TestPromptDialog()};
    shell.window = TestWindow;
    shell.dialog.BaseWindow = TestWindow;
    return shell;
}

/// A surface of the given size as the program sets it up: cleared, with the
/// dialogue's defaults.
inline void FreshSurface(int32_t width, int32_t height) {
    CreateSurface(TestSurface, width, height);
    InitGraphics(TestSurface, false, false);
    Desk() = DesktopDriver{};
    Desk().SetDefaults();
}

/// The study of the default observation, read from the shipped file; computed once.
inline const Study& DefaultStudy() {
    static const Study study = [] {
        const Result<Observation> read =
            ReadMeasurementFile(ShippedFile("MesswerteMondparallaxe.csv"));
        EXPECT_TRUE(read.ok) << read.message;
        const Result<Study> s = StudyObservation(read.value);
        EXPECT_TRUE(s.ok) << s.message;
        return s.value;
    }();
    return study;
}

/// A session holding the default study, its charts and pages in the look.
inline Session DefaultSession(const ChartLook& look = {}) {
    Session session;
    SessionOptions options;
    options.look = look;
    const Outcome studied = session.StudyObservation(DefaultStudy().Obs, options);
    EXPECT_TRUE(studied.ok) << studied.message;
    return session;
}

/// The driver as after a dialogue that accepted the default observation.
inline void LoadDefaultObservation() {
    const Outcome studied = Desk().session.StudyObservation(DefaultStudy().Obs, Desk().session.Options());
    EXPECT_TRUE(studied.ok) << studied.message;
}

inline uint32_t PixelRgb(int32_t x, int32_t y) { return SurfaceImage(TestSurface).pixel(x, y) & 0xFFFFFF; }

/// The colour a drawing list gives as QImage gives it (0xRRGGBB).
inline uint32_t RgbOf(const ::Rgb& c) { return (uint32_t(c.r) << 16) | (uint32_t(c.g) << 8) | c.b; }

inline bool PixelIs(int32_t x, int32_t y, const ::Rgb& colour) { return PixelRgb(x, y) == RgbOf(colour); }

inline int CountColour(const QImage& image, const ::Rgb& colour, QRect area = QRect()) {
    if (area.isNull()) area = image.rect();
    area = area.intersected(image.rect());
    int n = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if ((image.pixel(x, y) & 0xFFFFFF) == RgbOf(colour)) ++n;
    return n;
}
inline int CountColour(const ::Rgb& colour, QRect area = QRect()) {
    return CountColour(SurfaceImage(TestSurface), colour, area);
}

/// Darker than mid-grey in every channel: text, whatever its smoothing.
inline bool IsDark(QRgb p) { return qRed(p) < 100 && qGreen(p) < 100 && qBlue(p) < 100; }

inline int CountDark(QRect area) {
    const QImage& image = SurfaceImage(TestSurface);
    area = area.intersected(image.rect());
    int n = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (IsDark(image.pixel(x, y))) ++n;
    return n;
}

/// The smallest rectangle around the dark pixels in area: where text stands.
inline QRect DarkBox(const QImage& image, QRect area) {
    area = area.intersected(image.rect());
    QRect box;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (IsDark(image.pixel(x, y))) box |= QRect(x, y, 1, 1);
    return box;
}

/// The rectangle at scale 2: every coordinate and size doubled.
inline QRect Doubled(const QRect& r) {
    return QRect(2 * r.x(), 2 * r.y(), 2 * r.width(), 2 * r.height());
}

/// Pixels of the colour of the index blended with the white background to at
/// least the given share: smoothed text in that colour.
inline int CountTintedRgb(uint32_t c, QRect area, double minShare = 0.4) {
    const QImage& image = SurfaceImage(TestSurface);
    area = area.intersected(image.rect());
    const int want[3] = {int(c >> 16) & 0xFF, int(c >> 8) & 0xFF, int(c) & 0xFF};
    int key = 0;  // the channel farthest from white decides the share
    for (int i = 1; i < 3; ++i)
        if (want[i] < want[key]) key = i;
    if (want[key] == 255) return 0;
    int n = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            const QRgb p = image.pixel(x, y);
            const int got[3] = {qRed(p), qGreen(p), qBlue(p)};
            const double share = double(255 - got[key]) / (255 - want[key]);
            if (share < minShare || share > 1.05) continue;
            bool match = true;
            for (int i = 0; i < 3; ++i)
                if (std::abs(255 - got[i] - share * (255 - want[i])) > 14) match = false;
            if (match) ++n;
        }
    return n;
}
inline int CountTinted(const ::Rgb& colour, QRect area, double minShare = 0.4) {
    return CountTintedRgb(RgbOf(colour), area, minShare);
}

/// Makes a fresh directory the working directory for the lifetime of the object.
class ScratchDir {
public:
    ScratchDir() : previous_(fs::current_path()) {
        std::string pattern = (fs::temp_directory_path() / "mondapp-XXXXXX").string();
        dir_ = mkdtemp(pattern.data());
        fs::current_path(dir_);
    }
    ~ScratchDir() {
        fs::current_path(previous_);
        std::error_code ignored;
        fs::remove_all(dir_, ignored);
    }
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;
    const fs::path& Path() const { return dir_; }

private:
    fs::path previous_;
    fs::path dir_;
};

}  // namespace apptest
