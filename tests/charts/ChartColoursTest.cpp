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
#include <utility>
#include <variant>
#include <vector>

#include <gtest/gtest.h>

#include "charts/ChartColours.h"
#include "charts/Charts.h"
#include "study/Study.h"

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
// WCAG 2.1: a mark that carries meaning stands out from white by 3:1
// (1.4.11), a text by 4.5:1 (1.4.3).
constexpr double MarkContrast = 3.0;
constexpr double TextContrast = 4.5;

// The contrast ratio against white, (L1 + 0.05) / (L2 + 0.05), of the
// relative luminance with WCAG 2.1's own coefficients and sRGB's curve.
double ContrastOnWhite(const Rgb& c) {
    const double y = 0.2126 * Linear(c.r) + 0.7152 * Linear(c.g) + 0.0722 * Linear(c.b);
    return 1.05 / (y + 0.05);
}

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

TEST(ColourScienceTest, TheContrastRatioGivesKnownValues) {
    // Worked values of WCAG 2.1's formula: black on white 21:1, white 1:1,
    // #767676 (118) the lightest grey at 4.5:1 (4.54), #949494 (148) the
    // lightest at 3:1 (3.03), #0000FF 8.59:1.
    EXPECT_NEAR(ContrastOnWhite(Black), 21.0, 1e-9);
    EXPECT_NEAR(ContrastOnWhite(White), 1.0, 1e-9);
    EXPECT_NEAR(ContrastOnWhite({118, 118, 118}), 4.54, 0.005);
    EXPECT_NEAR(ContrastOnWhite({148, 148, 148}), 3.03, 0.005);
    EXPECT_NEAR(ContrastOnWhite({0, 0, 255}), 8.59, 0.005);
}

// Every pair a reader must tell apart on a chart of the contrast look.
// Each colour stands out from white by 3:1, which leaves too little room
// (L* 0 to about 62) for five inks that also keep 15 L* and ΔE 20 apart in
// every vision: a pair is told apart by its colours (both limits) or by
// otherCue, a different stroke or shape, which the lists' own test below
// checks. The Moon chart's three tracks are all solid, so their colours
// alone must hold both limits.
TEST(ContrastColoursTest, EveryPairStaysApartInGreyscaleAndForEachDeficiencyOrByItsStroke) {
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
        {"Moon", "topocentric, Sun up", moon.SunUp, "measured discs", moon.Measured,
         "track line and discs"},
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
    std::vector<std::string> leaning;  // the pairs only their stroke or shape tells apart
    for (const Pair& p : pairs) {
        const std::string what = std::string(p.chart) + " chart: " + p.a + " / " + p.b;
        SCOPED_TRACE(what);
        ASSERT_NE(p.ia, p.ib);
        const double dL = std::fabs(LabOf(p.ia, Vision::Normal).L - LabOf(p.ib, Vision::Normal).L);
        double dE = 1e9;
        for (Vision v : {Vision::Normal, Vision::Protan, Vision::Deutan, Vision::Tritan})
            dE = std::min(dE, DeltaE(LabOf(p.ia, v), LabOf(p.ib, v)));
        if (dL >= MinDeltaL && dE >= MinDeltaE) continue;
        EXPECT_TRUE(*p.otherCue) << "ΔL* " << dL << " (greyscale), least ΔE " << dE
                                 << " over the visions, and no other cue";
        leaning.push_back(what);
    }
    // Only orange and bluish green come close (in greyscale alone: ΔE stays
    // above 40 in every vision), and where they meet the stroke differs.
    EXPECT_EQ(leaning, (std::vector<std::string>{
                           "Moon chart: topocentric, Sun up / measured discs",
                           "effect chart: true effect / angle interpolation"}));
    // On white paper every mark must show by 3:1 (this holds them to L* 62
    // or darker, where the test used to ask for L* 80).
    for (const Rgb& c : {moon.Geocentric, moon.SunDown, moon.SunUp, moon.Measured,
                         effect.TrueEffect, effect.AngleEffect, effect.LinearEffect,
                         effect.MeasuredAngle, effect.MeasuredLinear})
        EXPECT_GE(ContrastOnWhite(c), MarkContrast) << int(c.r) << "," << int(c.g) << "," << int(c.b);
}

// A text's darker ink keeps its colour's hue (CIELAB hue angle within a
// few degrees, a grey stays grey) and reads at 4.5:1.
TEST(ContrastColoursTest, ATextInkIsADarkerShadeOfItsColour) {
    for (const TextInkRow& row : TextInks) {
        SCOPED_TRACE(std::to_string(row.colour.r) + "," + std::to_string(row.colour.g) + "," +
                     std::to_string(row.colour.b));
        EXPECT_LT(ContrastOnWhite(row.colour), TextContrast) << "an ink only where the colour is too light";
        EXPECT_GE(ContrastOnWhite(row.ink), TextContrast);
        const Lab c = LabOf(row.colour, Vision::Normal), i = LabOf(row.ink, Vision::Normal);
        EXPECT_LT(i.L, c.L);
        const double chroma = std::hypot(c.a, c.b);
        if (chroma < 1) {
            EXPECT_LT(std::hypot(i.a, i.b), 1) << "a grey's ink is grey";
            continue;
        }
        const double turn = std::remainder(std::atan2(i.b, i.a) - std::atan2(c.b, c.a), 2 * M_PI);
        EXPECT_LT(std::fabs(turn) * 180 / M_PI, 3) << "hue";
        EXPECT_EQ(TextInk(row.colour), row.ink);
    }
    EXPECT_EQ(TextInk(Black), Black) << "a dark colour is its own ink";
    EXPECT_EQ(TextInk(Blue), Blue);
}

// What the charts draw, in both looks: every text reads at 4.5:1 against
// its background, and in the contrast look every mark shows by 3:1; curves
// of one chart that share no colour limits are told apart by their stroke.
// The observation's measured positions are moved far off, so that both
// charts also write measured values beside the edge in the marks' colour.
TEST(ContrastColoursTest, EveryTextAndMarkOfBothChartsStandsOutFromThePaper) {
    Observation far = DefaultObservation();
    far.Measured1.Lat += 6;
    far.Measured3.Lon += 4;
    const Result<Study> study = StudyObservation(far);
    ASSERT_TRUE(study.ok) << study.message;
    const ChartFrame frame{1280, 800, {}};
    for (const ChartLook look : {ChartLook{ChartColours::Standard}, ChartLook{ChartColours::Contrast}}) {
        for (const bool moonChart : {true, false}) {
            SCOPED_TRACE(std::string(moonChart ? "Moon chart" : "effect chart") +
                         (look.Contrast() ? ", contrast" : ", standard"));
            const DrawingList list = moonChart ? MoonMotionChart(study.value, look, frame)
                                               : ParallaxEffectChart(study.value, look, frame);
            int coloured = 0, dataTexts = 0;
            std::vector<std::pair<Rgb, PenPattern>> curves;  // Data polylines: colour and stroke
            auto mark = [&](const Rgb& c, const char* what) {
                if (look.Contrast() && c != White) {
                    EXPECT_GE(ContrastOnWhite(c), MarkContrast)
                        << what << " " << int(c.r) << "," << int(c.g) << "," << int(c.b);
                }
            };
            for (const DrawItem& item : list.items) {
                if (const auto* t = std::get_if<TextItem>(&item)) {
                    if (t->background && *t->background != White) continue;  // none on these charts
                    EXPECT_GE(ContrastOnWhite(t->colour), TextContrast)
                        << "\"" << t->text << "\" in " << int(t->colour.r) << ","
                        << int(t->colour.g) << "," << int(t->colour.b);
                    coloured += t->colour != Black;
                    dataTexts += t->role == ItemRole::Data;
                } else if (const auto* l = std::get_if<LineItem>(&item)) {
                    mark(l->colour, "line");
                } else if (const auto* p = std::get_if<PolylineItem>(&item)) {
                    mark(p->colour, "curve");
                    if (p->role == ItemRole::Data) curves.emplace_back(p->colour, p->pattern);
                } else if (const auto* m = std::get_if<MarkerItem>(&item)) {
                    mark(m->outline, "mark");
                    mark(m->fill, "mark");
                }
            }
            EXPECT_GT(dataTexts, 0) << "a measured value beside the edge";
            if (!look.Contrast() || moonChart) { EXPECT_GT(coloured, 0) << "texts in a colour"; }
            // The contrast look's effect curves: one stroke for each colour.
            for (std::size_t i = 0; i < curves.size(); ++i)
                for (std::size_t j = 0; j < curves.size(); ++j)
                    if (curves[i].first != curves[j].first) {
                        EXPECT_NE(curves[i].second, curves[j].second) << "two curves, one stroke";
                    }
            if (look.Contrast() && !moonChart) { EXPECT_GE(curves.size(), 3u); }
        }
    }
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
