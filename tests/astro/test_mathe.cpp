// SPDX-License-Identifier: GPL-3.0-or-later
// Inverse trigonometry and vectors.
#include <gtest/gtest.h>

#include "NearL.h"

#include <cmath>
#include <limits>

#include "astro/Mathe.h"

namespace {

// About nine ulps of an 80-bit long double near 1 (LDBL_EPSILON ≈ 1.08e-19), and very loose for
// the 113-bit type.
constexpr long double Tol = 1e-18L;

struct AngleCase {
    const char* name;
    long double x;
    long double expected;
};

TEST(ArcSine, KnownValues)
{
    // Each input is rounded before the call: √2/2 is not exactly the sine of π/4, so the expected
    // angle holds only within Tol.
    const AngleCase cases[] = {
        {"+1 exactly", 1.0L, HalfPi},
        {"-1 exactly", -1.0L, -HalfPi},
        {"0.5 is 30 deg", 0.5L, Pi / 6},
        {"-0.5", -0.5L, -Pi / 6},
        {"0", 0.0L, 0.0L},
        {"sqrt(2)/2", std::sqrt(2.0L) / 2, Pi / 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_NEAR_L(ArcSine(c.x), c.expected, Tol);
    }
}

TEST(ArcSine, SmallArgumentsComeBackUnchanged)
{
    // The small-angle branch returns x itself, bit for bit, up to and including 1e-7.
    for (long double x : {1e-8L, -1e-8L, 1e-7L, -1e-7L, 1e-300L, 0.0L}) {
        SCOPED_TRACE(static_cast<double>(x));
        EXPECT_EQ(ArcSine(x), x);
    }
    // Just above the threshold the arc tangent takes over; still ~x.
    const long double x = 2e-7L;
    EXPECT_NEAR_L(ArcSine(x), x, 1e-20L);
}

TEST(ArcSine, ArgumentsBeyondOneAreClampedNotNaN)
{
    // One ulp above 1 and 1.5 both lie outside the domain and must map to ±π/2 exactly.
    const long double above = std::nextafter(1.0L, 2.0L);
    EXPECT_EQ(ArcSine(above), HalfPi);
    EXPECT_EQ(ArcSine(-above), -HalfPi);
    EXPECT_EQ(ArcSine(1.5L), HalfPi);
    // Just below 1 it stays below π/2 and finite.
    const long double below = std::nextafter(1.0L, 0.0L);
    const long double a = ArcSine(below);
    EXPECT_TRUE(std::isfinite(a));
    EXPECT_LT(a, HalfPi);
    // asin(1 - d) ≈ π/2 - √(2d); with d = e/2 on the 80-bit type, √(1.08e-19) ≈ 3.3e-10, inside
    // 1e-9.
    EXPECT_NEAR_L(a, HalfPi, 1e-9L);
}

TEST(ArcCosine, KnownValues)
{
    // -0 must give the same π/2 as +0, and cos 10° is rounded before it comes back as 10°.
    const AngleCase cases[] = {
        {"0", 0.0L, HalfPi},
        {"-0", -0.0L, HalfPi},
        {"1", 1.0L, 0.0L},
        {"-1", -1.0L, Pi},
        {"0.5", 0.5L, Pi / 3},
        {"-0.5", -0.5L, 2 * Pi / 3},
        {"cos 10 deg", std::cos(10 * RadPerDeg), 10 * RadPerDeg},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_NEAR_L(ArcCosine(c.x), c.expected, Tol);
    }
}

TEST(ArcCosine, OutOfDomainAndTinyArgumentsGiveFiniteAngles)
{
    const long double above = std::nextafter(1.0L, 2.0L);
    EXPECT_EQ(ArcCosine(above), 0.0L);
    EXPECT_EQ(ArcCosine(-above), Pi);
    EXPECT_EQ(ArcCosine(3.0L), 0.0L);
    EXPECT_EQ(ArcCosine(-3.0L), Pi);
    // 1/x² overflows for these; the angle is π/2 to every digit.
    const long double tiny = std::numeric_limits<long double>::denorm_min();
    for (long double x : {tiny, -tiny, 1e-3000L, -1e-3000L, 1e-2000L}) {
        SCOPED_TRACE(static_cast<double>(x));
        const long double a = ArcCosine(x);
        EXPECT_TRUE(std::isfinite(a));
        EXPECT_NEAR_L(a, HalfPi, Tol);
    }
}

struct Atan2Case {
    const char* name;
    long double y, x, expected;
};

TEST(ArcTangent2, Quadrants)
{
    const Atan2Case cases[] = {
        {"origin", 0.0L, 0.0L, 0.0L},
        {"negative x axis gives +pi", 0.0L, -1.0L, Pi},
        {"negative y axis", -1.0L, 0.0L, -HalfPi},
        {"positive y axis", 2.0L, 0.0L, HalfPi},
        {"positive x axis", 0.0L, 3.0L, 0.0L},
        {"diagonal, |y| >= |x| branch", 1.0L, 1.0L, Pi / 4},
        {"third quadrant diagonal", -1.0L, -1.0L, -3 * Pi / 4},
        {"second quadrant", 1.0L, -std::sqrt(3.0L), 5 * Pi / 6},
        {"fourth quadrant", -std::sqrt(3.0L), 1.0L, -Pi / 3},
        {"first quadrant, |y| < |x|", 1.0L, std::sqrt(3.0L), Pi / 6},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_NEAR_L(ArcTangent2(c.y, c.x), c.expected, Tol);
    }
    // The sign of the zero y here is +, so the negative x axis must give +π with no rounding
    // either way.
    EXPECT_EQ(ArcTangent2(0.0L, -1.0L), Pi);  // exactly, never -π
}

TEST(ArcTangent2, AgreesWithLibraryOverACircle)
{
    // The radius 2.5 shows the angle does not depend on the length; the 360 whole degrees cover
    // the circle once, ending at 180.
    for (int i = -179; i <= 180; ++i) {
        const long double a = i * RadPerDeg;
        SCOPED_TRACE(i);
        EXPECT_NEAR_L(ArcTangent2(2.5L * std::sin(a), 2.5L * std::cos(a)), std::atan2(std::sin(a), std::cos(a)),
                    1e-17L);
    }
}

// Checks the stored R separately from the components; tol 0 demands bit equality.
void ExpectVector(const TVector& v, long double R, long double X, long double Y, long double Z,
                  long double tol = Tol)
{
    EXPECT_NEAR_L(v.R, R, tol);
    EXPECT_NEAR_L(v.X, X, tol);
    EXPECT_NEAR_L(v.Y, Y, tol);
    EXPECT_NEAR_L(v.Z, Z, tol);
}

TEST(VecNormalize, UsesStoredLength)
{
    // Stored R 0 or negative: the components stay unchanged and only R is set to 1.
    TVector zero{0.0L, 3.0L, 4.0L, 5.0L};
    VecNormalize(zero);
    ExpectVector(zero, 1.0L, 3.0L, 4.0L, 5.0L, 0.0L);

    TVector negative{-2.0L, 3.0L, 4.0L, 5.0L};
    VecNormalize(negative);
    ExpectVector(negative, 1.0L, 3.0L, 4.0L, 5.0L, 0.0L);

    // Stored R 2 although the components have length 5: divided by 2.
    TVector stale{2.0L, 3.0L, 4.0L, 0.0L};
    VecNormalize(stale);
    ExpectVector(stale, 1.0L, 1.5L, 2.0L, 0.0L, 0.0L);
}

TEST(VecScale, NegativeFactorReversesAndKeepsLengthPositive)
{
    // The components take the sign of the factor, while R is multiplied by its size: 1 · |-2| = 2,
    // then 2 · 0.25 = 0.5.
    TVector v{1.0L, 1.0L, 0.0L, 0.0L};
    VecScale(v, -2.0L);
    ExpectVector(v, 2.0L, -2.0L, 0.0L, 0.0L, 0.0L);
    VecScale(v, 0.25L);
    ExpectVector(v, 0.5L, -0.5L, 0.0L, 0.0L, 0.0L);
}

TEST(VecAdd, ResultMayOverwriteAnOperand)
{
    // R comes from the components, not from the operands: (3, 4, 0) gives 5.
    TVector a{99.0L, 1.0L, 2.0L, 2.0L};  // stale R is ignored
    const TVector b{0.0L, 2.0L, 2.0L, -2.0L};
    VecAdd(a, b, a);
    ExpectVector(a, 5.0L, 3.0L, 4.0L, 0.0L, 0.0L);
}

TEST(VecCross, RightHandedAndAliasSafe)
{
    const TVector x{1.0L, 1.0L, 0.0L, 0.0L};
    const TVector y{1.0L, 0.0L, 1.0L, 0.0L};
    TVector z{};
    VecCross(x, y, z);
    ExpectVector(z, 1.0L, 0.0L, 0.0L, 1.0L, 0.0L);

    // Output aliasing an input works only if every input component is read before any is written;
    // the length is √(9 + 36 + 9) = √54, hence the default tolerance.
    TVector a{0.0L, 1.0L, 2.0L, 3.0L};
    const TVector b{0.0L, 4.0L, 5.0L, 6.0L};
    VecCross(a, b, a);  // (2·6 - 3·5, 3·4 - 1·6, 1·5 - 2·4)
    ExpectVector(a, std::sqrt(54.0L), -3.0L, 6.0L, -3.0L);
}

TEST(VecDot, IgnoresStoredLength)
{
    const TVector a{100.0L, 1.0L, 2.0L, 3.0L};
    const TVector b{0.0L, 4.0L, -5.0L, 6.0L};
    // 1·4 - 2·5 + 3·6 = 4 - 10 + 18 = 12.
    EXPECT_EQ(VecDot(a, b), 12.0L);
}

TEST(VecToPolar, KnownVectors)
{
    struct Case {
        const char* name;
        TVector v;
        long double R, Lon, Lat;
    };
    // Longitude lies in [0, 2π): (X 0, Y -3) gives 3π/2, not -π/2; the origin gives all zeros.
    const Case cases[] = {
        {"(0,-3,4) length 5", {5.0L, 0.0L, -3.0L, 4.0L}, 5.0L, 3 * Pi / 2, std::atan(4.0L / 3.0L)},
        {"R is copied, not recomputed", {7.0L, 1.0L, 0.0L, 0.0L}, 7.0L, 0.0L, 0.0L},
        {"negative X axis", {1.0L, -1.0L, 0.0L, 0.0L}, 1.0L, Pi, 0.0L},
        {"north pole", {2.0L, 0.0L, 0.0L, 2.0L}, 2.0L, 0.0L, HalfPi},
        {"south pole", {3.0L, 0.0L, 0.0L, -3.0L}, 3.0L, 0.0L, -HalfPi},
        {"origin", {0.0L, 0.0L, 0.0L, 0.0L}, 0.0L, 0.0L, 0.0L},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TPolar p{};
        VecToPolar(c.v, p);
        EXPECT_EQ(p.R, c.R);
        EXPECT_NEAR_L(p.Lon, c.Lon, Tol);
        EXPECT_NEAR_L(p.Lat, c.Lat, Tol);
    }
}

TEST(VecToPolar, LongitudeStaysBelowTwoPi)
{
    // A direction a hair below the +X axis: lon + 2π rounds to 2π itself.
    TPolar p{};
    // Y = -1e-30 gives an angle of -1e-30, and adding 2π to that rounds to 2π itself, which must
    // still be brought below 2π.
    VecToPolar({1.0L, 1.0L, -1e-30L, 0.0L}, p);
    EXPECT_GE(p.Lon, 0.0L);
    EXPECT_LT(p.Lon, TwoPi);
}

TEST(VecPolar, RoundTrip)
{
    // Longitudes run outside [0, 2π) on purpose; latitudes stop short of ±90°, where longitude has
    // no meaning.
    for (int lonDeg = -360; lonDeg <= 720; lonDeg += 15) {
        for (int latDeg = -89; latDeg <= 89; latDeg += 8) {
            SCOPED_TRACE(testing::Message() << lonDeg << " " << latDeg);
            const TPolar p{60.3L, lonDeg * RadPerDeg, latDeg * RadPerDeg};
            TVector v{};
            VecFromPolar(p, v);
            EXPECT_EQ(v.R, p.R);
            EXPECT_NEAR_L(std::sqrt(v.X * v.X + v.Y * v.Y + v.Z * v.Z), p.R, 1e-16L);
            TPolar q{};
            VecToPolar(v, q);
            EXPECT_EQ(q.R, p.R);
            EXPECT_NEAR_L(q.Lat, p.Lat, 1e-17L);
            // The input longitude is folded into [0, 2π) and the difference is taken around the
            // circle, so 0 and 2π count as equal.
            long double lon = std::fmod(p.Lon, TwoPi);
            if (lon < 0)
                lon += TwoPi;
            // 0 and 2π are the same angle.
            long double diff = std::fabs(q.Lon - lon);
            if (diff > Pi)
                diff = TwoPi - diff;
            EXPECT_LT(diff, 1e-17L);
            EXPECT_GE(q.Lon, 0.0L);
            EXPECT_LT(q.Lon, TwoPi);
        }
    }
}

TEST(DegreeSign, IsUtf8)
{
    // The escaped bytes and the u8 literal must both match the constant.
    EXPECT_EQ(DegreeSign, "\xC2\xB0");
    EXPECT_EQ(DegreeSign, u8"°");
}

}  // namespace
