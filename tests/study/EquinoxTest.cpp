// SPDX-License-Identifier: GPL-3.0-or-later
// The optional J2000 frame: the precession against an independent rigorous
// precession of the equator, the default frame untouched, the file's 14th line.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>

#include "study/Study.h"
#include "tests/support/ShippedData.h"

namespace {

constexpr long double Arcsec = RadPerDeg / 3600;

// IAU 1976 equatorial precession angles (zeta, z, theta) from J2000.0 to T,
// radians; a different route from the one the program takes (which turns the
// ecliptic longitude back by the general precession).
struct PrecessionAngles { long double zeta, z, theta; };
PrecessionAngles Angles(long double T) {
    return {(2306.2181L * T + 0.30188L * T * T + 0.017998L * T * T * T) * Arcsec,
            (2306.2181L * T + 1.09468L * T * T + 0.018203L * T * T * T) * Arcsec,
            (2004.3109L * T - 0.42665L * T * T - 0.041833L * T * T * T) * Arcsec};
}

// Of date back to J2000 by the inverse of the three rotations.
void RigorousToJ2000(long double ra, long double dec, long double T, long double& ra0,
                     long double& dec0) {
    const PrecessionAngles a = Angles(T);
    const long double h = ra - a.z;
    const long double A = std::cos(dec) * std::sin(h);
    const long double B = std::cos(a.theta) * std::cos(dec) * std::cos(h) +
                          std::sin(a.theta) * std::sin(dec);
    const long double C = -std::sin(a.theta) * std::cos(dec) * std::cos(h) +
                          std::cos(a.theta) * std::sin(dec);
    ra0 = std::atan2(A, B) - a.zeta;
    dec0 = std::asin(C);
}

long double AngleBetween(long double ra1, long double dec1, long double ra2, long double dec2) {
    const long double c = std::sin(dec1) * std::sin(dec2) +
                          std::cos(dec1) * std::cos(dec2) * std::cos(ra1 - ra2);
    return std::acos(std::fmin(1.0L, c));
}

TEST(Equinox, GeneralPrecessionIsTheIau1976Rate) {
    // 5029.0966" per century: 50.29" a year, 0.0140 degrees, as the
    // precession of the equinoxes is known; a whole century by hand:
    // 5029.0966 + 1.11113 - 0.000006 arcseconds.
    EXPECT_NEAR(static_cast<double>(GeneralPrecession(0.01L) / Arcsec), 50.291077, 1e-6);
    EXPECT_NEAR(static_cast<double>(GeneralPrecession(1) / Arcsec), 5030.207724, 1e-6);
    EXPECT_EQ(GeneralPrecession(0), 0);
}

TEST(Equinox, ToJ2000AgreesWithTheRigorousPrecessionOfTheEquator) {
    // The two routes differ by the turning of the ecliptic, which the program
    // neglects: at most about 47" per century times T.
    struct Case { const char* what; long double jd, raDeg, decDeg; };
    const Case cases[] = {
        {"the shipped observation, 26 Dec 2015", 2457383.345L, 113.38L, 16.67L},
        {"Moon near 0 h, Nov 2016", 2457705.2L, 359.5L, -1.0L},
        {"far south, 2030", 2462502.5L, 250.0L, -28.5L},
        {"1990, before the epoch", 2447892.5L, 60.0L, 25.0L},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const TPolar ofDate{1, c.raDeg * RadPerDeg, c.decDeg * RadPerDeg};
        const TPolar j2000 = ToJ2000(ofDate, c.jd);
        long double ra0 = 0, dec0 = 0;
        const long double T = (c.jd - 2451545.0L) / 36525;
        RigorousToJ2000(ofDate.Lon, ofDate.Lat, T, ra0, dec0);
        const long double bound = (47 * std::fabs(T) + 0.5L) * Arcsec;
        EXPECT_LT(AngleBetween(j2000.Lon, j2000.Lat, ra0, dec0), bound);
        // And the precession itself is there: 50" a year since 2000.
        EXPECT_GT(AngleBetween(j2000.Lon, j2000.Lat, ofDate.Lon, ofDate.Lat),
                  30 * std::fabs(T) * 100 * Arcsec);
        EXPECT_EQ(j2000.R, ofDate.R);
    }
}

TEST(Equinox, DefaultFrameIsUnchangedAndJ2000OnlyMovesPositions) {
    Observation ofDate = DefaultObservation();
    Observation j2000 = ofDate;
    j2000.Frame = Equinox::J2000;
    const Result<Study> a = StudyObservation(ofDate);
    const Result<Study> b = StudyObservation(j2000);
    ASSERT_TRUE(a.ok && b.ok);
    EXPECT_EQ(ofDate.Frame, Equinox::OfDate) << "the default frame is that of date";
    // The same instants, span and altitudes: those belong to the frame of date.
    EXPECT_EQ(a.value.Parallax.JdStart, b.value.Parallax.JdStart);
    EXPECT_EQ(a.value.Parallax.SpanHours, b.value.Parallax.SpanHours);
    for (int j = 0; j <= a.value.Track.LastSample; ++j) {
        EXPECT_EQ(a.value.Track.MoonAltitude[j], b.value.Track.MoonAltitude[j]);
        EXPECT_EQ(a.value.Track.SunAltitude[j], b.value.Track.SunAltitude[j]);
    }
    // About 0.21 degrees of precession along the ecliptic by the end of 2015:
    // 16 years at 50.3" a year is 0.223 degrees, less in right ascension near
    // the solstitial colure (the Moon stands at 7.5 h).
    const long double dRaDeg =
        (a.value.Parallax.TopoStart.Lon - b.value.Parallax.TopoStart.Lon) / RadPerDeg;
    EXPECT_GT(dRaDeg, 0.2L);
    EXPECT_LT(dRaDeg, 0.26L);
    // The measured positions are the student's and stay as they are.
    EXPECT_EQ(a.value.Parallax.Measured1.Lon, b.value.Parallax.Measured1.Lon);
}

// Mean angle between the three measured positions and the computed
// topocentric Moon at their instants.
long double MeanMiss(const Study& s) {
    const ParallaxResults& p = s.Parallax;
    const Observation& o = s.Obs;
    TPolar atInterest = MoonEquatorial(p.JdInterest);
    MakeTopocentric(atInterest, p.Site, o.InterestDate, o.InterestClock, p.Site.Site.Lon,
                    atInterest.R / EarthRadiiPerAu);
    atInterest = InFrame(atInterest, p.JdInterest, p.Frame);
    const long double sum =
        AngleBetween(p.Measured1.Lon, p.Measured1.Lat, p.TopoStart.Lon, p.TopoStart.Lat) +
        AngleBetween(p.Measured2.Lon, p.Measured2.Lat, p.TopoEnd.Lon, p.TopoEnd.Lat) +
        AngleBetween(p.Measured3.Lon, p.Measured3.Lat, atInterest.Lon, atInterest.Lat);
    return sum / 3 / RadPerDeg;
}

TEST(Equinox, TheShippedMeasurementsFitJ2000Better) {
    Observation obs = DefaultObservation();
    const Result<Study> ofDate = StudyObservation(obs);
    obs.Frame = Equinox::J2000;
    const Result<Study> j2000 = StudyObservation(obs);
    ASSERT_TRUE(ofDate.ok && j2000.ok);
    const long double missOfDate = MeanMiss(ofDate.value), missJ2000 = MeanMiss(j2000.value);
    std::printf("mean miss of the measured positions: of date %.4Lf deg, J2000 %.4Lf deg\n",
                missOfDate, missJ2000);
    EXPECT_LT(missJ2000, missOfDate);
}

TEST(Equinox, FourteenthLineOfTheFileNamesTheFrame) {
    const std::string sample = testsupport::ShippedData("MesswerteMondparallaxe.csv").string();
    std::ifstream in(sample, std::ios::binary);
    const std::string base((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_FALSE(base.empty());
    const std::string body = base.back() == '\n' ? base : base + "\n";
    const std::string dir = (std::filesystem::temp_directory_path() / "mond_equinox").string();
    std::filesystem::create_directories(dir);

    struct Case { const char* what; std::string extra; bool ok; Equinox frame; const char* message; };
    const Case cases[] = {
        {"thirteen lines", "", true, Equinox::OfDate, ""},
        {"J2000", "Aequinoktium;J2000\n", true, Equinox::J2000, ""},
        {"of date, spelled freely", "aequinoktium ; datum\n", true, Equinox::OfDate, ""},
        {"an empty spreadsheet row", ";\n", true, Equinox::OfDate, ""},
        {"another word", "Aequinoktium;B1950\n", false, Equinox::OfDate,
         "Zeile 14, 2. Feld: \"B1950\" ist kein Äquinoktium; erwartet wird J2000 oder Datum"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string path = dir + "/frame.csv";
        std::ofstream(path, std::ios::binary | std::ios::trunc) << body << c.extra;
        const Result<Observation> read = ReadMeasurementFile(path);
        EXPECT_EQ(read.ok, c.ok) << read.message;
        if (c.ok) EXPECT_EQ(read.value.Frame, c.frame);
        else EXPECT_EQ(read.message, c.message);
    }
    // A 13-line file and one that says "Datum" give the same study.
    std::ofstream(dir + "/datum.csv", std::ios::binary | std::ios::trunc)
        << body << "Aequinoktium;Datum\n";
    const Result<Study> a = StudyObservation(ReadMeasurementFile(sample).value);
    const Result<Study> b = StudyObservation(ReadMeasurementFile(dir + "/datum.csv").value);
    ASSERT_TRUE(a.ok && b.ok);
    EXPECT_EQ(a.value.Track.MeanComputedText, b.value.Track.MeanComputedText);
    EXPECT_EQ(a.value.Parallax.TopoEnd.Lon, b.value.Parallax.TopoEnd.Lon);
    EXPECT_EQ(a.value.Effects.TrueEffectRa[50], b.value.Effects.TrueEffectRa[50]);
    std::filesystem::remove_all(dir);
}

}  // namespace
