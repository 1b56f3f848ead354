// SPDX-License-Identifier: GPL-3.0-or-later
// Whole photos, rendered with known truth, measured or refused.
#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <string>
#include <utility>

#include "photo/MeasurePhoto.h"
#include "photo/PhotoSky.h"
#include "study/Parallax.h"
#include "tests/photo/support/SyntheticPhoto.h"

namespace {

constexpr long double BerlinLat = 52.52L, BerlinLon = 13.40L;

// A first-quarter Moon in Taurus, 38° high, 16 February 2024, 22:00 CET.
SyntheticScene FirstQuarter() {
    SyntheticScene s;
    s.When = SyntheticCircumstances({16, 2, 2024}, 22, 0, 0, BerlinLat, BerlinLon, 26.0L);
    return s;
}

// A waxing gibbous Moon near the Pleiades, 13 December 2024, 22:00 CET, 2x lens.
SyntheticScene GibbousTele() {
    SyntheticScene s;
    s.When = SyntheticCircumstances({13, 12, 2024}, 22, 0, 0, BerlinLat, BerlinLon, 52.0L);
    s.Focal35mm = 52;
    return s;
}

// A crescent 46° from the Sun, 28° high in the evening, 13 March 2024, 19:30 CET.
SyntheticScene Crescent() {
    SyntheticScene s;
    s.When = SyntheticCircumstances({13, 3, 2024}, 19, 30, 0, BerlinLat, BerlinLon, 26.0L);
    return s;
}

enum class Expect { Measured, Refused };

struct PhotoCase {
    const char* Name;
    SyntheticScene Scene;
    Expect Outcome;
    long double ToleranceDeg;  // per coordinate, when measured
    const char* ReasonPart;    // when refused
};

SyntheticScene With(SyntheticScene s, void (*change)(SyntheticScene&)) {
    change(s);
    return s;
}

std::vector<PhotoCase> Cases() {
    return {
        {"1x lens", FirstQuarter(), Expect::Measured, 0.03L, ""},
        {"2x lens", GibbousTele(), Expect::Measured, 0.02L, ""},
        {"crescent", Crescent(), Expect::Measured, 0.03L, ""},
        {"rotated, Moon low left", With(FirstQuarter(), [](SyntheticScene& s) {
             s.RollDeg = 125, s.MoonAtX = 0.2L, s.MoonAtY = 0.75L, s.Seed = 7;
         }), Expect::Measured, 0.03L, ""},
        {"2x lens, portrait, rotated", With(GibbousTele(), [](SyntheticScene& s) {
             s.Width = 3000, s.Height = 4000, s.RollDeg = -70, s.Seed = 3;
         }), Expect::Measured, 0.02L, ""},
        {"focal length unknown", With(FirstQuarter(), [](SyntheticScene& s) {
             s.When.FocalLength35mm.reset();
         }), Expect::Measured, 0.03L, ""},
        {"satellite trail, stronger distortion", With(FirstQuarter(), [](SyntheticScene& s) {
             s.Trail = true, s.K1 = 0.04L, s.Seed = 11;
         }), Expect::Measured, 0.03L, ""},
        {"few stars", With(GibbousTele(), [](SyntheticScene& s) { s.StarMagLimit = 2.5L; }),
         Expect::Refused, 0, "Sterne auf dem Foto ließen sich nicht sicher zuordnen"},
        // Never a position from a wrong identification: a mirror-image sky
        // and a sky no catalogue knows hold plenty of stars, none that agree.
        {"mirrored photo", With(FirstQuarter(), [](SyntheticScene& s) { s.Mirrored = true; }),
         Expect::Refused, 0, "Sterne auf dem Foto ließen sich nicht sicher zuordnen"},
        {"random stars", With(FirstQuarter(), [](SyntheticScene& s) { s.RandomStars = 150; }),
         Expect::Refused, 0, "Sterne auf dem Foto ließen sich nicht sicher zuordnen"},
        {"no Moon: camera turned away", With(FirstQuarter(), [](SyntheticScene& s) { s.MoonAtX = -0.6L; }),
         Expect::Refused, 0, "kein Mond"},
        {"star field only", With(FirstQuarter(), [](SyntheticScene& s) { s.DrawMoon = false; }),
         Expect::Refused, 0, "kein Mond"},
        {"Moon cut by the edge", With(FirstQuarter(), [](SyntheticScene& s) { s.MoonAtX = 0.001L; }),
         Expect::Refused, 0, "Bildrand"},
        {"daytime sky", With(FirstQuarter(), [](SyntheticScene& s) {
             s.SkyLevel = 205, s.SkyGradient = 20, s.NoiseSigma = 4, s.FluxOfMag4 = 20;
         }), Expect::Refused, 0, "zu hell"},
        {"pure noise", With(FirstQuarter(), [](SyntheticScene& s) {
             s.DrawMoon = false, s.Planet = false, s.StarMagLimit = -5, s.SkyGradient = 0, s.NoiseSigma = 12;
         }), Expect::Refused, 0, "kein Mond"},
        {"Moon below the horizon at the stated time", With(FirstQuarter(), [](SyntheticScene& s) {
             s.When = SyntheticCircumstances({16, 2, 2024}, 5, 0, 0, BerlinLat, BerlinLon, 26.0L);
             s.SkyLevel = 20;  // rendered anyway, as if the clock were wrong
         }), Expect::Refused, 0, "unter dem Horizont"},
    };
}

// Right ascension's error as an arc on the sky, degrees.
long double RaArcDeg(long double measuredRa, long double trueRa, long double decDeg) {
    return std::remainder(measuredRa - trueRa, 360.0L) * std::cos(decDeg * RadPerDeg);
}

// One test per photo, so that each stays short.
class SyntheticPhotos : public ::testing::TestWithParam<std::size_t> {};

TEST_P(SyntheticPhotos, AreMeasuredWithinToleranceOrRefusedWithReason) {
    const PhotoCase c = Cases()[GetParam()];
    SCOPED_TRACE(c.Name);
    const SyntheticPhoto photo = RenderSyntheticPhoto(c.Scene);
    const PhotoMeasurement m = MeasurePhoto(photo.Image, c.Scene.When, Equinox::OfDate);
    EXPECT_TRUE(m.HaveCircumstances);
    if (c.Outcome == Expect::Refused) {
        EXPECT_FALSE(m.Measured);
        EXPECT_NE(m.Reason.find(c.ReasonPart), std::string::npos) << m.Reason;
        return;
    }
    ASSERT_TRUE(m.Measured) << m.Reason;
    EXPECT_TRUE(m.Reason.empty());
    const long double raErr = RaArcDeg(m.RaDeg, photo.TrueRaDeg, photo.TrueDecDeg);
    const long double decErr = m.DecDeg - photo.TrueDecDeg;
    EXPECT_LE(std::fabs(raErr), c.ToleranceDeg);
    EXPECT_LE(std::fabs(decErr), c.ToleranceDeg);
    // Honest uncertainty: the true error within three standard deviations,
    // and no claim finer than the pixels allow.
    EXPECT_LE(std::fabs(raErr), 3 * m.SigmaRaDeg);
    EXPECT_LE(std::fabs(decErr), 3 * m.SigmaDecDeg);
    EXPECT_GT(m.SigmaRaDeg, 0.0005L);
    EXPECT_LT(m.SigmaRaDeg, c.ToleranceDeg);
    EXPECT_GE(static_cast<int32_t>(m.Stars.size()), MinAgreeingStars);
    // The photo was measured, not the series: the Moon was drawn 0.36°
    // from where the series put it.
    const PhotoSkyState sky = SkyOfPhoto(c.Scene.When);
    long double seriesRa = 0, seriesDec = 0;
    RaDecFromUnit(sky.Moon, seriesRa, seriesDec);
    EXPECT_GT(std::hypot(RaArcDeg(m.RaDeg, seriesRa / RadPerDeg, photo.TrueDecDeg), m.DecDeg - seriesDec / RadPerDeg),
              0.25L);
    // The limb circle lies on the drawn Moon; glow widens it a little. Off
    // the axis the limb is an ellipse on the photo (the position comes from
    // a circle on the sky), so the photo's circle is shown within a tenth.
    ASSERT_TRUE(m.Limb.has_value());
    EXPECT_NEAR(m.Limb->X, photo.MoonXPx, 0.1L * photo.MoonRadiusPx);
    EXPECT_NEAR(m.Limb->Y, photo.MoonYPx, 0.1L * photo.MoonRadiusPx);
    EXPECT_NEAR(m.Limb->Radius, photo.MoonRadiusPx, 0.15L * photo.MoonRadiusPx);
    EXPECT_NEAR(m.DegPerPixel, std::atan(43.2666L / c.Scene.Focal35mm / std::hypot(c.Scene.Width, c.Scene.Height)) / RadPerDeg,
                0.01L * m.DegPerPixel);
    // The planet and the hot pixel are never taken for catalogue stars.
    for (const PhotoStar& s : m.Stars) {
        EXPECT_GT(s.Hip, 0);
        EXPECT_FALSE(s.Name.empty());
        EXPECT_LT(s.ResidualArcsec, 3 * 3600 * m.DegPerPixel);
        EXPECT_GT(std::hypot(s.X - photo.HotPixelX, s.Y - photo.HotPixelY), 3.0L);
        EXPECT_GT(std::hypot(s.X - photo.PlanetXPx, s.Y - photo.PlanetYPx), 3.0L);
    }
}

INSTANTIATE_TEST_SUITE_P(MeasurePhoto, SyntheticPhotos, ::testing::Range<std::size_t>(0, Cases().size()),
                         [](const ::testing::TestParamInfo<std::size_t>& info) {
                             std::string name;
                             for (const char* p = Cases()[info.param].Name; *p; ++p)
                                 if (std::isalnum(static_cast<unsigned char>(*p)))
                                     name += *p;
                             return name;
                         });

TEST(MeasurePhoto, J2000IsTheSamePositionCarriedBackByTheProgramsPrecession) {
    const SyntheticScene scene = FirstQuarter();
    const SyntheticPhoto photo = RenderSyntheticPhoto(scene);
    const PhotoMeasurement ofDate = MeasurePhoto(photo.Image, scene.When, Equinox::OfDate);
    const PhotoMeasurement j2000 = MeasurePhoto(photo.Image, scene.When, Equinox::J2000);
    ASSERT_TRUE(ofDate.Measured && j2000.Measured);
    EXPECT_EQ(j2000.Frame, Equinox::J2000);
    const TPolar back = ToJ2000({1, ofDate.RaDeg * RadPerDeg, ofDate.DecDeg * RadPerDeg}, scene.When.JdUt);
    EXPECT_NEAR(j2000.RaDeg, back.Lon / RadPerDeg, 1e-9L);
    EXPECT_NEAR(j2000.DecDeg, back.Lat / RadPerDeg, 1e-9L);
    // 24 years of precession move it by about a third of a degree.
    EXPECT_GT(std::fabs(j2000.RaDeg - ofDate.RaDeg), 0.25L);
}

TEST(MeasurePhoto, ImagesThatAreNoPhotosAreRefusedWithoutCrash) {
    const PhotoCircumstances when = FirstQuarter().When;
    PhotoImage empty;
    EXPECT_FALSE(MeasurePhoto(empty, when, Equinox::OfDate).Measured);
    PhotoImage mismatch;
    mismatch.Width = 640, mismatch.Height = 480;
    mismatch.Grey.assign(100, 0);  // fewer bytes than pixels
    EXPECT_FALSE(MeasurePhoto(mismatch, when, Equinox::OfDate).Measured);
    PhotoImage huge;
    huge.Width = 20000, huge.Height = 1000;  // past the limit; no pixels needed to refuse
    const PhotoMeasurement m = MeasurePhoto(huge, when, Equinox::OfDate);
    EXPECT_FALSE(m.Measured);
    EXPECT_NE(m.Reason.find("zu viele Bildpunkte"), std::string::npos);
    PhotoImage white;
    white.Width = 800, white.Height = 600;
    white.Grey.assign(800 * 600, 255);
    EXPECT_FALSE(MeasurePhoto(white, when, Equinox::OfDate).Measured);
    PhotoImage black;
    black.Width = 800, black.Height = 600;
    black.Grey.assign(800 * 600, 0);
    const PhotoMeasurement dark = MeasurePhoto(black, when, Equinox::OfDate);
    EXPECT_FALSE(dark.Measured);
    EXPECT_NE(dark.Reason.find("kein Mond"), std::string::npos);
    // Odd shapes and patterns: a reason each, never a crash.
    for (const auto& [w, h] : {std::pair{64, 5000}, std::pair{5000, 64}, std::pair{64, 64}, std::pair{1000, 700}}) {
        PhotoImage odd;
        odd.Width = w, odd.Height = h;
        odd.Grey.resize(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
        uint32_t state = 12345;
        for (std::size_t i = 0; i < odd.Grey.size(); ++i) {
            state = state * 1664525U + 1013904223U;
            // Checkerboard of 8-pixel squares under noise, a white disc at the corner.
            const bool square = ((i % static_cast<std::size_t>(w)) / 8 + (i / static_cast<std::size_t>(w)) / 8) % 2 == 0;
            odd.Grey[i] = static_cast<uint8_t>((square ? 90 : 20) + (state >> 28));
            if (i < static_cast<std::size_t>(w) * 20 && i % static_cast<std::size_t>(w) < 20)
                odd.Grey[i] = 255;
        }
        const PhotoMeasurement m = MeasurePhoto(odd, when, Equinox::OfDate);
        EXPECT_FALSE(m.Measured) << w << "x" << h;
        EXPECT_FALSE(m.Reason.empty());
    }
}

}  // namespace
