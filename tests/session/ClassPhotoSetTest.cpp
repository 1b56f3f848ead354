// SPDX-License-Identifier: GPL-3.0-or-later
// Photo sets as members of a class: each student's synthetic photos of one
// night measured as the page and the window measure them, then studied
// together with a measurement file. The photos are drawn where the series
// put the topocentric Moon, so the true scale k is 1.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iterator>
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

// A measured photo as the page hands it over: where, when, what it measured.
PhotoMeasurement Taken(const char* name, const TCalDate& dateCet, int32_t hour, const Site& site) {
    PhotoMeasurement m;
    m.Name = name;
    m.When = SyntheticCircumstances(dateCet, hour, 0, 0, site.latDeg, site.lonDeg, 26.0L);
    m.HaveCircumstances = m.Measured = true;
    // Moving east by about half a degree an hour, as the Moon does.
    const long double hours = (m.When.JdUt - JulianDate({13, 12, 2024}, 0)) * 24;
    m.RaDeg = 55 + 0.55L * hours, m.DecDeg = 24, m.SigmaRaDeg = m.SigmaDecDeg = 0.02L;
    return m;
}

// Grouping by site and night: a set per student's night, whatever order the
// photos were chosen in; a photo without a position stands alone with its reason.
TEST(ClassPhotoSetTest, PhotosAreGroupedBySiteAndNight) {
    const Site berlin{"berlin", 52.52L, 13.40L}, nearby{"nearby", 52.55L, 13.45L},
        munich{"muenchen", 48.14L, 11.58L};
    const TCalDate d13{13, 12, 2024}, d14{14, 12, 2024}, d20{20, 12, 2024};
    PhotoMeasurement dark;
    dark.Name = "dunkel.jpg";
    dark.Reason = "Auf dem Foto ist kein Mond zu finden.";
    const std::vector<PhotoMeasurement> chosen = {
        Taken("m2.jpg", d13, 23, munich), Taken("b1.jpg", d13, 21, berlin), dark,
        Taken("b3.jpg", d14, 1, nearby),  // 4 km away: the same site
        Taken("m1.jpg", d13, 21, munich), Taken("b2.jpg", d13, 23, berlin),
        Taken("b9.jpg", d20, 22, berlin),  // a week later: another night
        Taken("m3.jpg", d14, 1, munich)};
    const std::vector<ClassFileBytes> sets = ClassPhotoSets(chosen);
    struct Expected {
        const char* name;
        std::vector<std::string> photos;
    };
    const Expected expected[] = {{"dunkel.jpg", {"dunkel.jpg"}},
                                 {"Fotos b1.jpg … b3.jpg", {"b1.jpg", "b2.jpg", "b3.jpg"}},
                                 {"Fotos m1.jpg … m3.jpg", {"m1.jpg", "m2.jpg", "m3.jpg"}},
                                 {"Fotos b9.jpg", {"b9.jpg"}}};
    ASSERT_EQ(sets.size(), std::size(expected));
    for (std::size_t i = 0; i < sets.size(); ++i) {
        SCOPED_TRACE(expected[i].name);
        EXPECT_EQ(sets[i].shownName, expected[i].name);
        ASSERT_TRUE(sets[i].photos.has_value());
        std::vector<std::string> names;
        for (const PhotoMeasurement& m : *sets[i].photos) names.push_back(m.Name);
        EXPECT_EQ(names, expected[i].photos);
    }
    const ClassView view = Session().StudyClassFiles(sets, ChartFrame{});
    ASSERT_EQ(view.study.Files.size(), 4u);
    EXPECT_EQ(view.study.Files[0].Reason, dark.Reason);
    EXPECT_TRUE(view.study.Files[1].Counted) << view.study.Files[1].Reason;
    EXPECT_TRUE(view.study.Files[2].Counted) << view.study.Files[2].Reason;
    EXPECT_NE(view.study.Files[3].Reason.find("mindestens drei Fotos"), std::string::npos)
        << view.study.Files[3].Reason;
}

}  // namespace
