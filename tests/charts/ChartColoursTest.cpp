// SPDX-License-Identifier: GPL-3.0-or-later
// The colours of the contrast look, measured as a reader with each common
// colour-vision deficiency and a greyscale printer would see them.
//
// Colour science, written out here from the published formulas:
// - sRGB to linear RGB and linear RGB to CIE XYZ (D65): IEC 61966-2-1:1999,
//   with the standard's four-digit matrix; its row sums give the D65 white.
// - CIE XYZ to CIELAB and the colour difference ΔE*ab: CIE 15:2004,
//   Colorimetry, 3rd edition, section 8.2.1.
// - Dichromacy at full severity: G. M. Machado, M. M. Oliveira, L. A. F.
//   Fernandes, "A Physiologically-based Model for Simulation of Color Vision
//   Deficiency", IEEE Transactions on Visualization and Computer Graphics
//   15(6), 1291-1298 (2009), the matrices of severity 1.0 for protanopia,
//   deuteranopia and tritanopia, applied to linear RGB and clipped to 0..1.

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <string>

#include <gtest/gtest.h>

#include "charts/ChartColours.h"

namespace {

using Vec3 = std::array<double, 3>;
using Mat3 = std::array<Vec3, 3>;

struct Lab { double L, a, b; };

enum class Vision { Normal, Protan, Deutan, Tritan };
constexpr Vision Deficiencies[] = {Vision::Protan, Vision::Deutan, Vision::Tritan};
const char* const VisionNames[] = {"normal", "protanopia", "deuteranopia", "tritanopia"};

constexpr Mat3 Protanopia = {{{0.152286, 1.052583, -0.204868},
                              {0.114503, 0.786281, 0.099216},
                              {-0.003882, -0.048116, 1.051998}}};
constexpr Mat3 Deuteranopia = {{{0.367322, 0.860646, -0.227968},
                                {0.280085, 0.672501, 0.047413},
                                {-0.011820, 0.042940, 0.968881}}};
constexpr Mat3 Tritanopia = {{{1.255528, -0.076749, -0.178779},
                              {-0.078411, 0.930809, 0.147602},
                              {0.004733, 0.691367, 0.303900}}};
constexpr Mat3 LinearRgbToXyz = {{{0.4124, 0.3576, 0.1805},
                                  {0.2126, 0.7152, 0.0722},
                                  {0.0193, 0.1192, 0.9505}}};

Vec3 Times(const Mat3& m, const Vec3& v) {
    Vec3 r{};
    for (int i = 0; i < 3; ++i) r[i] = m[i][0] * v[0] + m[i][1] * v[1] + m[i][2] * v[2];
    return r;
}

double Linear(int channel8) {
    const double c = channel8 / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double LabF(double t) {
    constexpr double delta = 6.0 / 29.0;
    return t > delta * delta * delta ? std::cbrt(t) : t / (3 * delta * delta) + 4.0 / 29.0;
}

Lab ToLab(int r, int g, int b, Vision vision) {
    Vec3 rgb = {Linear(r), Linear(g), Linear(b)};
    if (vision != Vision::Normal) {
        const Mat3& m = vision == Vision::Protan   ? Protanopia
                        : vision == Vision::Deutan ? Deuteranopia
                                                   : Tritanopia;
        rgb = Times(m, rgb);
        for (double& c : rgb) c = std::clamp(c, 0.0, 1.0);
    }
    const Vec3 xyz = Times(LinearRgbToXyz, rgb);
    // The white of the matrix: its row sums.
    const Vec3 white = Times(LinearRgbToXyz, {1.0, 1.0, 1.0});
    const double fx = LabF(xyz[0] / white[0]), fy = LabF(xyz[1] / white[1]),
                 fz = LabF(xyz[2] / white[2]);
    return {116 * fy - 16, 500 * (fx - fy), 200 * (fy - fz)};
}

// A colour of the charts as a reader with the vision sees it.
Lab LabOf(const Rgb& c, Vision vision) { return ToLab(c.r, c.g, c.b, vision); }

double DeltaE(const Lab& p, const Lab& q) {
    return std::hypot(p.L - q.L, p.a - q.a, p.b - q.b);
}

constexpr double MinDeltaE = 20;      // apart for every kind of vision
constexpr double MinDeltaL = 15;      // apart on a greyscale print

TEST(ColourScienceTest, TheConversionGivesKnownValues) {
    // White is L* 100 with no colour; sRGB red is (53.24, 80.09, 67.20), the
    // value of the sRGB primaries tabulated for D65 (e.g. B. Lindbloom's
    // colour calculator); a grey keeps its lightness under each simulation
    // because each matrix row sums to 1.
    const Lab white = ToLab(255, 255, 255, Vision::Normal);
    EXPECT_NEAR(white.L, 100, 1e-9);
    EXPECT_NEAR(white.a, 0, 1e-9);
    EXPECT_NEAR(white.b, 0, 1e-9);
    const Lab red = ToLab(255, 0, 0, Vision::Normal);
    EXPECT_NEAR(red.L, 53.24, 0.01);
    EXPECT_NEAR(red.a, 80.09, 0.05);
    EXPECT_NEAR(red.b, 67.20, 0.05);
    for (Vision v : Deficiencies) {
        SCOPED_TRACE(VisionNames[int(v)]);
        EXPECT_NEAR(ToLab(119, 119, 119, v).L, ToLab(119, 119, 119, Vision::Normal).L, 0.01);
    }
}

// The figures measured on the standard colours when the contrast look was
// asked for (rounded there to whole numbers): this conversion gives them too.
TEST(ColourScienceTest, StandardColoursGiveTheFiguresThatWereReported) {
    struct Case { const char* what; Rgb a, b; Vision vision; bool lightness; double value; };
    const Case cases[] = {
        {"greyscale: light-red curve and light-magenta disc", LightRed, LightMagenta,
         Vision::Normal, true, 7},
        {"greyscale: light-blue curve and magenta disc", LightBlue, Magenta, Vision::Normal,
         true, 6},
        {"greyscale: the two magenta discs", LightMagenta, Magenta, Vision::Normal, true, 9},
        {"protanopia: light-blue curve and light-magenta disc", LightBlue, LightMagenta,
         Vision::Protan, false, 15},
        {"protanopia: dark-red track and light-red discs", Red, LightRed, Vision::Protan,
         false, 21},
        {"deuteranopia: light-red and light-green curves", LightRed, LightGreen,
         Vision::Deutan, false, 27},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Lab p = LabOf(c.a, c.vision), q = LabOf(c.b, c.vision);
        EXPECT_NEAR(c.lightness ? std::fabs(p.L - q.L) : DeltaE(p, q), c.value, 0.5);
    }
}

// Every pair a reader must tell apart on a chart of the contrast look.
// otherCue names what else tells a pair apart (stroke or shape); the colours
// are chosen so that none has to rely on it, and every pair is held to both
// limits.
TEST(ContrastColoursTest, EveryPairStaysApartInGreyscaleAndForEachDeficiency) {
    const ChartLook contrast{ChartColours::Contrast};
    const MoonChartPalette moon = MoonChartPaletteOf(contrast);
    const EffectChartPalette effect = EffectChartPaletteOf(contrast);
    struct Pair { const char* chart; const char* a; Rgb ia; const char* b; Rgb ib; const char* otherCue; };
    const Pair pairs[] = {
        {"Moon", "geocentric track", moon.Geocentric, "topocentric, Sun down", moon.SunDown, ""},
        {"Moon", "geocentric track", moon.Geocentric, "topocentric, Sun up", moon.SunUp, ""},
        {"Moon", "geocentric track", moon.Geocentric, "measured discs", moon.Measured, ""},
        {"Moon", "topocentric, Sun down", moon.SunDown, "topocentric, Sun up", moon.SunUp, ""},
        {"Moon", "topocentric, Sun down", moon.SunDown, "measured discs", moon.Measured, ""},
        {"Moon", "topocentric, Sun up", moon.SunUp, "measured discs", moon.Measured, ""},
        {"effect", "true effect", effect.TrueEffect, "angle interpolation", effect.AngleEffect,
         "solid and dashed"},
        {"effect", "true effect", effect.TrueEffect, "coordinate interpolation",
         effect.LinearEffect, "solid and dotted"},
        {"effect", "angle interpolation", effect.AngleEffect, "coordinate interpolation",
         effect.LinearEffect, "dashed and dotted"},
        {"effect", "true effect", effect.TrueEffect, "measured, angle", effect.MeasuredAngle, ""},
        {"effect", "true effect", effect.TrueEffect, "measured, coordinates",
         effect.MeasuredLinear, ""},
        {"effect", "angle interpolation", effect.AngleEffect, "measured, angle",
         effect.MeasuredAngle, ""},
        {"effect", "angle interpolation", effect.AngleEffect, "measured, coordinates",
         effect.MeasuredLinear, ""},
        {"effect", "coordinate interpolation", effect.LinearEffect, "measured, angle",
         effect.MeasuredAngle, ""},
        {"effect", "coordinate interpolation", effect.LinearEffect, "measured, coordinates",
         effect.MeasuredLinear, ""},
        {"effect", "measured, angle", effect.MeasuredAngle, "measured, coordinates",
         effect.MeasuredLinear, "square and diamond"},
    };
    for (const Pair& p : pairs) {
        SCOPED_TRACE(std::string(p.chart) + " chart: " + p.a + " / " + p.b);
        ASSERT_NE(p.ia, p.ib);
        const double dL = std::fabs(LabOf(p.ia, Vision::Normal).L - LabOf(p.ib, Vision::Normal).L);
        EXPECT_GE(dL, MinDeltaL) << "lightness, as a greyscale print shows it; other cue: "
                                 << (*p.otherCue ? p.otherCue : "none");
        for (Vision v : {Vision::Normal, Vision::Protan, Vision::Deutan, Vision::Tritan}) {
            const double dE = DeltaE(LabOf(p.ia, v), LabOf(p.ib, v));
            EXPECT_GE(dE, MinDeltaE) << VisionNames[int(v)] << "; other cue: "
                                     << (*p.otherCue ? p.otherCue : "none");
        }
    }
    // On white paper every mark must show: none lighter than L* 80.
    for (const Rgb& c : {moon.Geocentric, moon.SunDown, moon.SunUp, moon.Measured,
                         effect.TrueEffect, effect.AngleEffect, effect.LinearEffect,
                         effect.MeasuredAngle, effect.MeasuredLinear})
        EXPECT_LE(LabOf(c, Vision::Normal).L, 80) << int(c.r) << "," << int(c.g) << "," << int(c.b);
}

// The standard look keeps the colours the charts always had: the program's
// sixteen-colour palette of 6-bit channels, times 4.
TEST(ContrastColoursTest, TheStandardLookKeepsTheBaseColours) {
    struct Case { const char* what; Rgb got, want; };
    const MoonChartPalette moon = MoonChartPaletteOf(ChartLook{});
    const EffectChartPalette effect = EffectChartPaletteOf(ChartLook{});
    const Case cases[] = {
        {"geocentric track: blue (0, 0, 40)", moon.Geocentric, {0, 0, 160}},
        {"topocentric, Sun down: red (40, 7, 7)", moon.SunDown, {160, 28, 28}},
        {"topocentric, Sun up: light grey (49, 49, 49)", moon.SunUp, {196, 196, 196}},
        {"measured discs: light red (63, 10, 10)", moon.Measured, {252, 40, 40}},
        {"true effect: light red", effect.TrueEffect, {252, 40, 40}},
        {"angle interpolation: light blue (0, 0, 63)", effect.AngleEffect, {0, 0, 252}},
        {"coordinate interpolation: light green (9, 63, 9)", effect.LinearEffect, {36, 252, 36}},
        {"measured, angle: light magenta (44, 0, 63)", effect.MeasuredAngle, {176, 0, 252}},
        {"measured, coordinates: magenta (40, 0, 40)", effect.MeasuredLinear, {160, 0, 160}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.got, c.want);
    }
}

}  // namespace
