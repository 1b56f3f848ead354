// SPDX-License-Identifier: GPL-3.0-or-later
// The default observation's study against the values of the 80-bit build:
// a build whose long double is wider (WebAssembly's 128-bit quad) agrees to
// 1e-10 rad in every position; the 80-bit build gives the very bits.

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>

#include "astro/Mathe.h"
#include "study/Study.h"

namespace {

// Radians. The quad build differs by about 3e-11 rad at most (altitudes).
constexpr long double PositionTolerance = 1e-10L;
constexpr bool Extended = LDBL_MANT_DIG == 64;
constexpr long double RadPerHour = 15.0L * RadPerDeg;

void ExpectAgrees(long double actual, long double expected, const char* what) {
    SCOPED_TRACE(what);
    if (Extended)
        EXPECT_EQ(actual, expected);
    else
        EXPECT_NEAR(actual, expected, PositionTolerance);
}

const Study& DefaultStudy() {
    static const Study s = StudyObservation(DefaultObservation()).value;
    return s;
}

TEST(AcrossBuilds, TopocentricEndsOfTheInterval) {
    // Printed with %La from the 80-bit build of this program (x86-64, GCC).
    struct Case { const char* name; long double actual, expected; };
    const ParallaxResults& p = DefaultStudy().Parallax;
    const Case cases[] = {
        {"start, right ascension", p.TopoStart.Lon, 0xf.e134b59b16c4265p-3L},
        {"start, declination", p.TopoStart.Lat, 0x9.43f3cbe5e1923f3p-5L},
        {"end, right ascension", p.TopoEnd.Lon, 0x8.ec135c87ce4d4f7p-2L},
        {"end, declination", p.TopoEnd.Lat, 0x8.18c84ac2591aa02p-5L},
        {"true effect at interest, RA", DefaultStudy().Effects.AtInterest.TrueRa, -0xb.3d52bb6749e4cp-9L},
        {"true effect at interest, Dec", DefaultStudy().Effects.AtInterest.TrueDec, -0xd.a343f2a37f2e4p-15L},
    };
    for (const Case& c : cases) ExpectAgrees(c.actual, c.expected, c.name);
}

TEST(AcrossBuilds, TrackSamplesOfAllThreePasses) {
    // Right ascension (h) and declination (°) as the track stores them, in
    // doubles; printed with %a from the 80-bit build.
    struct Case { int sample, pass; double raHours, decDeg; };
    const Case cases[] = {
        {0, 1, 0x1.e3358a43f9fdp+2, 0x1.130245582ee42p+4},
        {0, 2, 0x1.e5b358a76a0ddp+2, 0x1.095a0c6378c84p+4},
        {0, 3, 0x1.e5c4c67073134p+2, 0x1.0935663af167fp+4},
        {37, 1, 0x1.f9db5c6f213d3p+2, 0x1.083678292d308p+4},
        {37, 2, 0x1.f732528e332bfp+2, 0x1.fc1db669b764cp+3},
        {37, 3, 0x1.fc7c30eadf6f1p+2, 0x1.fc4e5682241b6p+3},
        {100, 1, 0x1.0fbfddf67f92ap+3, 0x1.e2c1fee0b8f03p+3},
        {100, 2, 0x1.10f1baa30436cp+3, 0x1.cf48a5e3c82dp+3},
        {100, 3, 0x1.11188279aced6p+3, 0x1.cdce6b564d7ccp+3},
    };
    const MoonTrack& t = DefaultStudy().Track;
    ASSERT_EQ(t.LastSample, 100);  // 25 hours of quarter hours
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "sample " << c.sample << ", pass " << c.pass);
        ExpectAgrees(t.TrackRa[c.pass][c.sample] * RadPerHour, c.raHours * RadPerHour, "RA");
        ExpectAgrees(t.TrackDec[c.pass][c.sample] * RadPerDeg, c.decDeg * RadPerDeg, "Dec");
    }
}

}  // namespace
