// SPDX-License-Identifier: GPL-3.0-or-later
// The catalogue, the frames, refraction and the camera of the photo layer.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>

#include "photo/PhotoSky.h"
#include "photo/StarCatalogue.h"
#include "study/Parallax.h"
#include "tests/photo/support/SyntheticPhoto.h"

namespace {

constexpr long double ArcsecPerDeg = 3600;

std::optional<CatalogueStar> FindHip(int32_t hip) {
    for (std::size_t i = 0; i < CatalogueSize(); ++i)
        if (CatalogueEntry(i).Hip == hip)
            return CatalogueEntry(i);
    return std::nullopt;
}

TEST(StarCatalogue, HoldsTheBrightSkyToMagnitudeSixInRightAscensionOrder) {
    // About 5000 stars are brighter than magnitude 6 (Hipparcos).
    EXPECT_GT(CatalogueSize(), 4500u);
    EXPECT_LT(CatalogueSize(), 5500u);
    int32_t toFiveAndAHalf = 0;
    for (std::size_t i = 0; i < CatalogueSize(); ++i) {
        const CatalogueStar s = CatalogueEntry(i);
        toFiveAndAHalf += s.Mag <= 5.5L ? 1 : 0;
        EXPECT_GE(s.RaDeg, 0.0L);
        EXPECT_LT(s.RaDeg, 360.0L);
        EXPECT_LE(std::fabs(s.DecDeg), 90.0L);
        if (i > 0) {
            EXPECT_LE(CatalogueEntry(i - 1).RaDeg, s.RaDeg);
        }
    }
    EXPECT_GT(toFiveAndAHalf, 2500);
}

TEST(StarCatalogue, KnownStarsStandWhereTheAlmanacsPutThem) {
    // J2000 positions as the star atlases list them (h m s, ° ' "), magnitudes.
    struct Known {
        int32_t Hip;
        const char* Name;
        long double RaDeg, DecDeg, Mag;
    };
    constexpr Known Stars[] = {
        {32349, "Sirius", (6 + 45 / 60.0L + 8.917L / 3600) * 15, -(16 + 42 / 60.0L + 58.02L / 3600), -1.44L},
        {91262, "Vega", (18 + 36 / 60.0L + 56.336L / 3600) * 15, 38 + 47 / 60.0L + 1.28L / 3600, 0.03L},
        {11767, "Polaris", (2 + 31 / 60.0L + 49.09L / 3600) * 15, 89 + 15 / 60.0L + 50.8L / 3600, 1.97L},
        {21421, "Aldebaran", (4 + 35 / 60.0L + 55.239L / 3600) * 15, 16 + 30 / 60.0L + 33.49L / 3600, 0.87L},
    };
    for (const Known& k : Stars) {
        SCOPED_TRACE(k.Name);
        const std::optional<CatalogueStar> s = FindHip(k.Hip);
        ASSERT_TRUE(s.has_value());
        EXPECT_EQ(StarName(*s), k.Name);
        EXPECT_NEAR(s->RaDeg * std::cos(k.DecDeg * RadPerDeg), k.RaDeg * std::cos(k.DecDeg * RadPerDeg), 1 / ArcsecPerDeg);
        EXPECT_NEAR(s->DecDeg, k.DecDeg, 1 / ArcsecPerDeg);
        EXPECT_NEAR(s->Mag, k.Mag, 0.02L);
    }
    // Without a proper name: the Bayer letter and the constellation; without
    // either: the Hipparcos number.
    int32_t bayer = 0, numbered = 0;
    for (std::size_t i = 0; i < CatalogueSize(); ++i) {
        const std::string n = StarName(CatalogueEntry(i));
        EXPECT_FALSE(n.empty());
        bayer += n.find(" Tau") != std::string::npos ? 1 : 0;
        numbered += n.rfind("HIP ", 0) == 0 ? 1 : 0;
    }
    EXPECT_GT(bayer, 10);
    EXPECT_GT(numbered, 100);
}

TEST(PhotoSky, CatalogueCarriedToTheDateUndoesTheProgramsStepBackToJ2000) {
    const long double jd = 2460357.5L;  // 2024 February 16, 0 h UT
    for (long double raDeg : {0.0L, 68.98L, 181.0L, 301.5L})
        for (long double decDeg : {-60.0L, 0.0L, 16.5L, 85.0L}) {
            const Vec3 j2000 = UnitFromRaDec(raDeg * RadPerDeg, decDeg * RadPerDeg);
            const Vec3 ofDate = J2000ToDate(j2000, jd);
            long double ra = 0, dec = 0;
            RaDecFromUnit(ofDate, ra, dec);
            const TPolar back = ToJ2000({1, ra, dec}, jd);
            EXPECT_LT(AngleBetween(UnitFromRaDec(back.Lon, back.Lat), j2000), 1e-12L);
            EXPECT_LT(AngleBetween(DateToFrame(ofDate, jd, Equinox::OfDate), ofDate), 1e-15L);
        }
    // Precession turns about the ecliptic's pole (18 h, +66.56°) and carries
    // the equinox 50.29" a year along the ecliptic: 24.13 years, 1213".
    const Vec3 pole = UnitFromRaDec(270 * RadPerDeg, 66.5607L * RadPerDeg);
    EXPECT_LT(AngleBetween(J2000ToDate(pole, jd), pole) / RadPerDeg * ArcsecPerDeg, 0.1L);
    const Vec3 equinox = UnitFromRaDec(0, 0);
    const long double years = (jd - 2451545.0L) / 365.25L;
    EXPECT_NEAR(AngleBetween(J2000ToDate(equinox, jd), equinox) / RadPerDeg * ArcsecPerDeg, 50.29L * years, 1.0L);
}

TEST(PhotoSky, RefractionFollowsBennettAndReturnsWhereItStarted) {
    // The almanacs' standard refraction (10 °C, 1010 hPa): 34.5' at the horizon,
    // 5.3' at 10°, about 1' at 45°; Bennett's formula keeps within 0.1' of it.
    EXPECT_NEAR(RefractionAtApparentRad(0) / RadPerDeg * 60, 34.5L, 0.1L);
    EXPECT_NEAR(RefractionAtApparentRad(45 * RadPerDeg) / RadPerDeg * 60, 1.0L, 0.02L);
    EXPECT_NEAR(RefractionAtApparentRad(10 * RadPerDeg) / RadPerDeg * 60, 5.3L, 0.1L);
    const Vec3 zenith = UnitFromRaDec(1.0L, 0.9L);
    for (long double altDeg : {5.0L, 20.0L, 60.0L}) {
        // A direction altDeg high, due south of the zenith's hour circle.
        const Vec3 v = UnitFromRaDec(1.0L, 0.9L - (90 - altDeg) * RadPerDeg);
        const Vec3 lifted = Refracted(v, zenith);
        EXPECT_GT(AltitudeRad(lifted, zenith), AltitudeRad(v, zenith));
        EXPECT_LT(AngleBetween(Unrefracted(lifted, zenith), v) / RadPerDeg * ArcsecPerDeg, 0.01L);
    }
}

TEST(PhotoSky, CameraMapsDirectionsToPixelsAndBack) {
    CameraModel cam;
    cam.AxisX = Normalized({0.6L, 0.8L, 0});
    cam.AxisZ = Normalized({0.2L, -0.15L, 0.9682458L});
    cam.AxisY = Normalized(Cross(cam.AxisZ, cam.AxisX));
    cam.AxisX = Cross(cam.AxisY, cam.AxisZ);
    cam.FocalPx = 3000, cam.K1 = 0.03L, cam.Cx = 2010, cam.Cy = 1490;
    for (long double x : {0.0L, 1000.0L, 3999.0L})
        for (long double y : {0.0L, 1500.0L, 2999.0L}) {
            long double px = 0, py = 0;
            ASSERT_TRUE(ProjectToPixel(cam, PixelToSky(cam, x, y), px, py));
            EXPECT_NEAR(px, x, 1e-6L);
            EXPECT_NEAR(py, y, 1e-6L);
        }
    // The optical axis lands on the principal point; behind the camera nothing.
    long double px = 0, py = 0;
    ASSERT_TRUE(ProjectToPixel(cam, cam.AxisZ, px, py));
    EXPECT_NEAR(px, 2010, 1e-9L);
    EXPECT_NEAR(py, 1490, 1e-9L);
    EXPECT_FALSE(ProjectToPixel(cam, -1 * cam.AxisZ, px, py));
}

TEST(PhotoSky, SeriesGiveAMoonOfTheRightSizeAboveTheSite) {
    // 16 February 2024, 22:00 CET, Berlin: the first-quarter Moon high in Taurus.
    const PhotoCircumstances when = SyntheticCircumstances({16, 2, 2024}, 22, 0, 0, 52.52L, 13.40L, 26.0L);
    const PhotoSkyState sky = SkyOfPhoto(when);
    const long double semidiameterDeg = sky.MoonSemidiameterRad / RadPerDeg;
    EXPECT_GT(semidiameterDeg, 0.24L);  // 14.7' at apogee, 16.8' at perigee
    EXPECT_LT(semidiameterDeg, 0.285L);
    EXPECT_GT(AltitudeRad(sky.Moon, sky.Zenith) / RadPerDeg, 30);
    // First quarter: the Sun about 90° from the Moon.
    EXPECT_NEAR(AngleBetween(sky.Moon, sky.Sun) / RadPerDeg, 90, 10);
    // Topocentric against geocentric: the horizontal parallax, under 1°.
    const TPolar geo = MoonEquatorial(when.JdUt);
    const long double shiftDeg = AngleBetween(sky.Moon, UnitFromRaDec(geo.Lon, geo.Lat)) / RadPerDeg;
    EXPECT_GT(shiftDeg, 0.3L);
    EXPECT_LT(shiftDeg, 1.0L);
}

}  // namespace
