// SPDX-License-Identifier: GPL-3.0-or-later
// Photo sets as members of a class: each student's synthetic photos of one
// night measured as the page and the window measure them, then studied
// together with a measurement file. The photos are drawn where the series
// put the topocentric Moon, so the true scale k is 1.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "photo/MeasurePhoto.h"
#include "session/Session.h"
#include "tests/photo/support/SyntheticPhoto.h"

namespace {

struct Clock {
    TCalDate dateCet;
    int32_t hour;
};
// A waxing gibbous Moon near the Pleiades, 13/14 December 2024: 40° to 60°
// high from central Europe from 21:00 to 01:00 CET (the photo tests' scene).
constexpr Clock NightClocks[] = {{{13, 12, 2024}, 21}, {{13, 12, 2024}, 23}, {{14, 12, 2024}, 1}};

struct Site {
    const char* name;
    long double latDeg, lonDeg;
};

std::vector<PhotoMeasurement> PhotosAt(const Site& site, std::size_t count) {
    std::vector<PhotoMeasurement> photos;
    for (std::size_t i = 0; i < count; ++i) {
        SyntheticScene scene;
        scene.When = SyntheticCircumstances(NightClocks[i].dateCet, NightClocks[i].hour, 0, 0,
                                            site.latDeg, site.lonDeg, 52.0L);
        scene.Focal35mm = 52;  // the 2x lens
        scene.Width = 2000, scene.Height = 1500;  // a quarter of a phone's pixels: quicker, still measured
        scene.MoonEastDeg = scene.MoonNorthDeg = 0;
        scene.Seed = static_cast<uint32_t>(11 + i);
        const SyntheticPhoto photo = RenderSyntheticPhoto(scene);
        PhotoMeasurement m = MeasurePhoto(photo.Image, scene.When, Equinox::OfDate);
        m.Name = std::string(site.name) + "-" + std::to_string(i + 1) + ".jpg";
        photos.push_back(m);
    }
    return photos;
}

// The quadratic mean of every coordinate's standard deviation, from the
// measurements themselves, within the errors a file may state (0.01° to
// 2°, as the measurement file's own line): the weight the photos give their set.
long double PhotosErrorDeg(const std::vector<PhotoMeasurement>& photos) {
    long double sum = 0;
    for (const PhotoMeasurement& m : photos)
        sum += m.SigmaRaDeg * m.SigmaRaDeg + m.SigmaDecDeg * m.SigmaDecDeg;
    return std::clamp(std::sqrt(sum / (2 * photos.size())), 0.01L, 2.0L);
}

TEST(ClassPhotoSetTest, TwoStudentsPhotosGiveTheMoonsDistanceAndAShortSetKeepsItsReason) {
#ifdef __EMSCRIPTEN__
    // The browser build's open fault with quad-precision square roots just
    // below 1 (see PhotoSky's camera test): there the stars of one of these
    // photos are not matched ("Sterne ... nicht sicher zuordnen"); the
    // desktop build holds the test.
    GTEST_SKIP() << "photo measurement differs in the WebAssembly build";
#endif
    const Site berlin{"berlin", 52.52L, 13.40L}, munich{"muenchen", 48.14L, 11.58L};
    const std::vector<PhotoMeasurement> a = PhotosAt(berlin, 3), b = PhotosAt(munich, 3);
    for (const PhotoMeasurement& m : a) ASSERT_TRUE(m.Measured) << m.Name << ": " << m.Reason;
    for (const PhotoMeasurement& m : b) ASSERT_TRUE(m.Measured) << m.Name << ": " << m.Reason;
    const std::vector<PhotoMeasurement> two(a.begin(), a.begin() + 2);

    const std::vector<ClassFileBytes> members = {
        {"", "Berlin", a}, {"", "München", b}, {"", "nur zwei", two}, {"", "Berlin noch einmal", a}};
    const ClassView view = Session().StudyClassFiles(members, ChartFrame{});
    ASSERT_EQ(view.study.Files.size(), 4u);
    const ClassFileRow &rowA = view.study.Files[0], &rowB = view.study.Files[1];
    ASSERT_TRUE(rowA.Counted) << rowA.Reason;
    ASSERT_TRUE(rowB.Counted) << rowB.Reason;
    EXPECT_EQ(rowA.SiteText, "52.52° N, 13.40° O");
    // Weighted by the photos' own uncertainty.
    EXPECT_NEAR(static_cast<double>(rowA.Distance.MeasurementErrorDeg),
                static_cast<double>(PhotosErrorDeg(a)), 1e-12);
    EXPECT_NEAR(static_cast<double>(rowB.Distance.MeasurementErrorDeg),
                static_cast<double>(PhotosErrorDeg(b)), 1e-12);
    // Too few positions: the set keeps the reason, the others count on.
    EXPECT_FALSE(view.study.Files[2].Counted);
    EXPECT_NE(view.study.Files[2].Reason.find("mindestens drei Fotos"), std::string::npos)
        << view.study.Files[2].Reason;
    EXPECT_NE(view.study.Files[3].Reason.find("Berlin"), std::string::npos)
        << "the same photos twice count once: " << view.study.Files[3].Reason;

    ASSERT_EQ(view.study.Nights.size(), 1u);
    const NightDistance& night = view.study.Nights[0].Fit;
    EXPECT_EQ(night.Files, 2);
    EXPECT_EQ(night.Positions, 6);
    ASSERT_TRUE(night.Found) << night.Reason;
    // The truth is k = 1. The photos measure each coordinate to 0.02° or
    // better (the photo tests' tolerance for the 2x lens); over four hours
    // from two sites that holds k to a few per cent: the series' distance
    // lies within the night's 95 % range, and k within 3 % of 1.
    EXPECT_NEAR(static_cast<double>(night.Scale), 1.0, 0.03);
    EXPECT_LE(night.LowerEarthRadii, night.SeriesEarthRadii);
    EXPECT_FALSE(night.UpperOpen);
    EXPECT_GE(night.UpperEarthRadii, night.SeriesEarthRadii);
}

}  // namespace
