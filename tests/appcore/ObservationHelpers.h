/*
 * Test helpers that read and write the program's global observation and result variables.
 * FillDefaultObservation resets the inputs and fills them in again, and TempDir gives each test a
 * scratch directory named after it. The snapshot structs copy the globals so a test can compare
 * their state before and after a call. Every long double comparison goes through SameBits, so
 * equality here means identical bits rather than equal numbers.
 */
#pragma once
// Shared by the appcore tests: the default observation as the dialogue leaves
// it when every default is accepted, the same in the 13-line file format, and
// a snapshot of everything the observation and the computation hold.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/AngularSpeed.h"
#include "app/DriverState.h"
#include "app/Interpolation.h"
#include "app/Observation.h"
#include "app/Parallax.h"

namespace appcore_test {

/// The values the prompts store when the user accepts the default texts.
inline void FillDefaultObservation() {
    // SetDefaults comes first and the prompt results go on top. The site angles are stored in
    // radians, and the sine, cosine and site factors are derived from them, so all of these must
    // change together.
    SetDefaults();
    Site.Lat = 48.93L * RadPerDeg;
    Site.Lon = 8.95L * RadPerDeg;
    SiteFactors(RhoSinLat, RhoCosLat, Site.Lat);
    SinLat = std::sin(Site.Lat);
    CosLat = std::cos(Site.Lat);
    StartDate = {26, 12, 2015};
    StartClock = 21.172L;
    EndDate = {27, 12, 2015};
    EndClock = 22.119L;
    InterestDate = {27, 12, 2015};
    InterestClock = 7.113L;
    // The measured positions are {R, Lon, Lat} in degrees with R 0; ComputeParallax turns them
    // into unit-radius radians.
    Measured1 = {0, 113.38L, 16.67L};
    Measured2 = {0, 127.67L, 14.57L};
    Measured3 = {0, 117.87L, 15.84L};
}

/// The default observation in the measurement-file format; the clocks are the
/// default readings in hh:mm:ss (21.172 = 21 h 17.2 min = 21:17:12).
inline std::vector<std::string> DefaultFileLines() {
    // The dates come in the order start, interest, end, and the positions in the order 1, 3, 2,
    // matching the dates. 07:11:18 is 7.113 and 22:11:54 is 22.119.
    return {
        "Messwerte zur Mondparallaxe",
        "Beobachtungsort",
        "geogr. Breite;geogr. Laenge",
        "48.93;8.95",
        "Datum;Uhrzeit (MEZ)",
        "26.12.2015;21:17:12",
        "27.12.2015;07:11:18",
        "27.12.2015;22:11:54",
        "gemessene Mondpositionen",
        "Rektaszension;Deklination",
        "113.38;16.67",
        "117.87;15.84",
        "127.67;14.57",
    };
}

// Every line gets the terminator, the last one included; passing "\r\n" gives the other line
// ending.
inline std::string JoinLines(const std::vector<std::string>& lines, const std::string& end = "\n") {
    std::string text;
    for (const auto& line : lines) text += line + end;
    return text;
}

/// A fresh directory for this test's files, removed again at the end.
class TempDir {
public:
    // The name comes from the suite and the test, so tests never share a directory. A '/' from a
    // parameterised name would otherwise create a subdirectory.
    TempDir() {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string leaf = std::string("appcore_") + info->test_suite_name() + "_" + info->name();
        for (char& c : leaf)
            if (c == '/') c = '_';
        path_ = std::filesystem::temp_directory_path() / leaf;
        // Clears whatever an aborted earlier run left behind.
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
    }
    ~TempDir() {
        // The error_code overload keeps a failed removal from throwing out of the destructor.
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    std::string File(const std::string& name, const std::string& bytes) const {
        const std::string full = (path_ / name).string();
        // The file is opened binary and truncating, so the bytes land exactly as given, line
        // endings included.
        std::ofstream out(full, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        return full;
    }
    std::string Path() const { return path_.string(); }

private:
    std::filesystem::path path_;
};

inline bool SameBits(long double a, long double b) {
    // Only the 80 value bits of the x87 format; the padding is undefined.
    return std::memcmp(&a, &b, 10) == 0;
}
// R is compared as well as both angles.
inline bool SameBits(const TPolar& a, const TPolar& b) {
    return SameBits(a.R, b.R) && SameBits(a.Lon, b.Lon) && SameBits(a.Lat, b.Lat);
}
inline bool SameBits(const TVector& a, const TVector& b) {
    return SameBits(a.R, b.R) && SameBits(a.X, b.X) && SameBits(a.Y, b.Y) && SameBits(a.Z, b.Z);
}
inline bool SameDate(const TCalDate& a, const TCalDate& b) {
    return a.Day == b.Day && a.Month == b.Month && a.Year == b.Year;
}

/// Everything the observation holds, values and texts.
struct ObservationSnapshot {
    // site and m1..m3 hold their R, but operator== compares only Lon and Lat.
    TSite site;
    long double sinLat, cosLat, rhoSinLat, rhoCosLat;
    TCalDate startDate, endDate, interestDate;
    long double startClock, endClock, interestClock;
    TPolar m1, m2, m3;
    // Every input text field in a fixed order, plus the measurement file name.
    std::vector<std::string> texts;

    // Positional aggregate initialisation, so the order must match the order of the member
    // declarations.
    static ObservationSnapshot Take() {
        return {Site,        SinLat,   CosLat,        RhoSinLat,  RhoCosLat,     StartDate,
                EndDate,     InterestDate, StartClock, EndClock,  InterestClock, Measured1,
                Measured2,   Measured3,
                {LatText, LonText, StartDayText, StartMonthText, StartYearText, StartClockText,
                 EndDayText, EndMonthText, EndYearText, EndClockText, InterestDayText,
                 InterestMonthText, InterestYearText, InterestClockText, Ra1Text, Dec1Text,
                 Ra2Text, Dec2Text, Ra3Text, Dec3Text, MeasurementFileName}};
    }
    bool operator==(const ObservationSnapshot& o) const {
        return SameBits(site.Lon, o.site.Lon) && SameBits(site.Lat, o.site.Lat) &&
               SameBits(sinLat, o.sinLat) && SameBits(cosLat, o.cosLat) &&
               SameBits(rhoSinLat, o.rhoSinLat) && SameBits(rhoCosLat, o.rhoCosLat) &&
               SameDate(startDate, o.startDate) && SameDate(endDate, o.endDate) &&
               SameDate(interestDate, o.interestDate) && SameBits(startClock, o.startClock) &&
               SameBits(endClock, o.endClock) && SameBits(interestClock, o.interestClock) &&
               SameBits(m1.Lon, o.m1.Lon) && SameBits(m1.Lat, o.m1.Lat) &&
               SameBits(m2.Lon, o.m2.Lon) && SameBits(m2.Lat, o.m2.Lat) &&
               SameBits(m3.Lon, o.m3.Lon) && SameBits(m3.Lat, o.m3.Lat) && texts == o.texts;
    }
};

/// Everything ComputeParallax writes.
struct ResultSnapshot {
    long double sinEps, cosEps, jdStart, jdEnd, jdInterest;
    int32_t spanHours;
    std::string spanHoursText;
    TPolar topoStart, topoEnd;
    TVector compU, compW, measU, measW;
    long double compOmega, compRaRate, compDecRate, measOmega, measRaRate, measDecRate;
    long double raMin, raMax, decMin, decMax;
    bool waitForKey, showEffectChart;

    // Positional aggregate initialisation, so the order must match the order of the member
    // declarations.
    static ResultSnapshot Take() {
        return {SinEps,      CosEps,      JdStart,     JdEnd,      JdInterest, SpanHours,
                SpanHoursText, TopoStart, TopoEnd,     CompU,      CompW,      MeasU,
                MeasW,       CompOmega,   CompRaRate,  CompDecRate, MeasOmega, MeasRaRate,
                MeasDecRate, RaMin,       RaMax,       DecMin,     DecMax,     WaitForKey,
                ShowEffectChart};
    }
    // The comparison is bitwise, so a NaN equals an identical NaN, while +0 and -0 count as
    // different.
    bool operator==(const ResultSnapshot& o) const {
        return SameBits(sinEps, o.sinEps) && SameBits(cosEps, o.cosEps) &&
               SameBits(jdStart, o.jdStart) && SameBits(jdEnd, o.jdEnd) &&
               SameBits(jdInterest, o.jdInterest) && spanHours == o.spanHours &&
               spanHoursText == o.spanHoursText && SameBits(topoStart, o.topoStart) &&
               SameBits(topoEnd, o.topoEnd) && SameBits(compU, o.compU) &&
               SameBits(compW, o.compW) && SameBits(measU, o.measU) &&
               SameBits(measW, o.measW) && SameBits(compOmega, o.compOmega) &&
               SameBits(compRaRate, o.compRaRate) && SameBits(compDecRate, o.compDecRate) &&
               SameBits(measOmega, o.measOmega) && SameBits(measRaRate, o.measRaRate) &&
               SameBits(measDecRate, o.measDecRate) && SameBits(raMin, o.raMin) &&
               SameBits(raMax, o.raMax) && SameBits(decMin, o.decMin) &&
               SameBits(decMax, o.decMax) && waitForKey == o.waitForKey &&
               showEffectChart == o.showEffectChart;
    }
};

}  // namespace appcore_test
