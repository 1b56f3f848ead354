// SPDX-License-Identifier: GPL-3.0-or-later
// When and where a photo was taken: which of the metadata's clocks decides,
// the reasons that ask for a zone or a site, and the site as --ort takes it.
// Julian dates from calendar facts: JD 2451544.5 is 1 January 2000, 0 h UT,
// and 9132 days later (25 years with 7 leap days) is 1 January 2025.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "photo/Circumstances.h"

namespace {

// 1 January 2000 plus 9132 days.
constexpr long double Jd2025Jan1 = 2451544.5L + 9132;  // 1 January 2025, 0 h UT
constexpr long double Jd2025Jan5 = Jd2025Jan1 + 4;
constexpr long double Jd2025Jul10 = Jd2025Jan1 + 190;  // 31+28+31+30+31+30 = 181, then 9 days

// TCalDate is given as {day, month, year}, and seconds may carry a fraction.
CivilTime At(TCalDate d, int h, int m, long double s) {
    CivilTime t;
    t.Date = d;
    t.Hour = h;
    t.Minute = m;
    t.Second = s;
    return t;
}

// A GPS site with no clock at all, so each case adds only the clocks it tests.
PhotoMetadata Sited() {
    PhotoMetadata m;
    m.GpsLatDeg = 48.93L;
    m.GpsLonDeg = 8.95L;
    return m;
}

// An offset in the metadata wins over GPS time, and GPS time wins over the stated zone. The CET
// fields are UT plus 60 minutes even in summer, with seconds rounded. Example: 23:30:00.4 at +120
// is 21:30:00.4 UT, shown as 22:30:00 CET.
TEST(CircumstancesTest, TheClockThatDecides) {
    struct Case {
        const char* name;
        std::function<void(PhotoMetadata&, PhotoSettings&)> set;
        long double jd;                // expected instant, UT
        TCalDate dateCet;
        int h, m, s;                   // CET, whole seconds
    };
    const Case cases[] = {
        {"camera clock with its offset (summer time)",
         [](PhotoMetadata& m, PhotoSettings&) {
             m.Taken = At({10, 7, 2025}, 23, 30, 0.4L);
             m.OffsetMinutes = 120;
         },
         Jd2025Jul10 + (21.5L + 0.4L / 3600) / 24, {10, 7, 2025}, 22, 30, 0},
        {"offset wins over GPS time and the stated zone",
         [](PhotoMetadata& m, PhotoSettings& s) {
             m.Taken = At({5, 1, 2025}, 21, 17, 12);
             m.OffsetMinutes = 60;
             m.GpsUtc = At({5, 1, 2025}, 3, 0, 0);
             s.ZoneMinutes = 0;
         },
         Jd2025Jan5 + (20 + 17 / 60.0L + 12 / 3600.0L) / 24, {5, 1, 2025}, 21, 17, 12},
        {"GPS time (UTC) without an offset, over the stated zone",
         [](PhotoMetadata& m, PhotoSettings& s) {
             m.Taken = At({5, 1, 2025}, 9, 0, 0);
             m.GpsUtc = At({5, 1, 2025}, 20, 17, 12.6L);
             s.ZoneMinutes = 0;
         },
         Jd2025Jan5 + (20 + 17 / 60.0L + 12.6L / 3600) / 24, {5, 1, 2025}, 21, 17, 13},
        {"camera clock in the zone the user states",
         [](PhotoMetadata& m, PhotoSettings& s) {
             m.Taken = At({10, 7, 2025}, 23, 30, 0);
             s.ZoneMinutes = 120;
         },
         Jd2025Jul10 + 21.5L / 24, {10, 7, 2025}, 22, 30, 0},
        {"rounded up across CET midnight",
         [](PhotoMetadata& m, PhotoSettings&) {
             m.Taken = At({4, 1, 2025}, 23, 59, 59.7L);
             m.OffsetMinutes = 60;
         },
         Jd2025Jan5 - (1 + 0.3L / 3600) / 24, {5, 1, 2025}, 0, 0, 0},
        {"UT on New Year's Eve is CET in the new year",
         [](PhotoMetadata& m, PhotoSettings&) { m.GpsUtc = At({31, 12, 2024}, 23, 30, 0); },
         Jd2025Jan1 - 0.5L / 24, {1, 1, 2025}, 0, 30, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PhotoMetadata m = Sited();
        PhotoSettings s;
        // Every case starts from Sited() and default settings, so a case sets only what it tests.
        c.set(m, s);
        const Result<PhotoCircumstances> r = PhotoCircumstancesOf(m, s);
        ASSERT_TRUE(r.ok) << r.message;
        // 1e-8 days is 1 ms: the JD's own resolution near 2.46e6 is far finer.
        EXPECT_NEAR(static_cast<double>(r.value.JdUt - c.jd), 0.0, 1e-8);
        EXPECT_EQ(r.value.DateCet.Day, c.dateCet.Day);
        EXPECT_EQ(r.value.DateCet.Month, c.dateCet.Month);
        EXPECT_EQ(r.value.DateCet.Year, c.dateCet.Year);
        EXPECT_EQ(r.value.HourCet, c.h);
        EXPECT_EQ(r.value.MinuteCet, c.m);
        EXPECT_EQ(r.value.SecondCet, c.s);
        // hours.minutes as the dialogue reads it: 21:17:13 is 21.17216…
        const long double reading = c.h + (c.m + c.s / 60.0L) / 100;
        EXPECT_NEAR(static_cast<double>(r.value.ClockCet), static_cast<double>(reading), 1e-12);
    }
}

// The GPS position wins over the stated site; once it is gone, the stated site is used.
TEST(CircumstancesTest, SiteFromGpsElseStated) {
    PhotoMetadata m = Sited();
    m.GpsUtc = At({5, 1, 2025}, 20, 0, 0);
    PhotoSettings s;
    s.LatDeg = -33.9L;
    s.LonDeg = 18.4L;
    Result<PhotoCircumstances> r = PhotoCircumstancesOf(m, s);
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.value.LatDeg, 48.93L);
    EXPECT_EQ(r.value.LonDeg, 8.95L);
    m.GpsLatDeg.reset();
    m.GpsLonDeg.reset();
    r = PhotoCircumstancesOf(m, s);
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.value.LatDeg, -33.9L);
    EXPECT_EQ(r.value.LonDeg, 18.4L);
}

TEST(CircumstancesTest, UnknownZoneOrSiteSaysHowToGiveIt) {
    struct Case {
        const char* name;
        PhotoMetadata m;
        std::vector<std::string> reasonHas;
    };
    // noZone has a camera clock with neither offset nor GPS time, noClock has no time at all, and
    // noSite has GPS time but no position. With default settings no zone or site is stated.
    PhotoMetadata noZone = Sited();
    noZone.Taken = At({5, 1, 2025}, 21, 17, 12);
    PhotoMetadata noClock = Sited();
    PhotoMetadata noSite;
    noSite.GpsUtc = At({5, 1, 2025}, 20, 0, 0);
    const Case cases[] = {
        {"camera clock without zone", noZone,
         {"05.01.2025, 21:17:12", "nicht ihre Zeitzone", "--zeitzone MEZ", "Seite", "Dialog"}},
        {"no clock at all", noClock, {"keinen Aufnahmezeitpunkt"}},
        {"no site", noSite, {"keinen Aufnahmeort", "--ort BREITE,LÄNGE", "Seite", "Dialog"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Result<PhotoCircumstances> r = PhotoCircumstancesOf(c.m, PhotoSettings{});
        ASSERT_FALSE(r.ok);
        for (const std::string& part : c.reasonHas)
            EXPECT_NE(r.message.find(part), std::string::npos) << r.message;
    }
}

TEST(CircumstancesTest, SiteTexts) {
    struct Case {
        const char* text;
        bool ok;
        long double lat, lon;
        const char* reasonHas;
    };
    // Comma, semicolon or blanks separate the two numbers, and a comma may be the decimal mark:
    // "48,93,8,95" reads as two numbers, "52,-1.5" as 52 and -1.5. A latitude of 91, a longitude
    // of 400 or a wrong count of numbers is refused.
    const Case cases[] = {
        {"48.93,8.95", true, 48.93L, 8.95L, ""},
        {"48,93;8,95", true, 48.93L, 8.95L, ""},
        {"48,93,8,95", true, 48.93L, 8.95L, ""},
        {" 48.93  8.95 ", true, 48.93L, 8.95L, ""},
        {"-33.9,18.4", true, -33.9L, 18.4L, ""},
        {"52,-1.5", true, 52, -1.5L, ""},
        {"91,8", false, 0, 0, "Breite"},
        {"48,400", false, 0, 0, "Länge"},
        {"48.93", false, 0, 0, "Breite und Länge"},
        {"48,93,8", false, 0, 0, "Breite und Länge"},
        {"Stuttgart", false, 0, 0, "Breite und Länge"},
        {"", false, 0, 0, "Breite und Länge"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const Result<SiteDeg> r = ReadSiteText(c.text);
        ASSERT_EQ(r.ok, c.ok) << r.message;
        if (c.ok) {
            EXPECT_EQ(r.value.LatDeg, c.lat);
            EXPECT_EQ(r.value.LonDeg, c.lon);
        } else {
            EXPECT_NE(r.message.find(c.reasonHas), std::string::npos) << r.message;
            // Each refusal quotes the text between „ and “, which for the empty text is „“.
            EXPECT_NE(r.message.find(std::string("„") + c.text + "“"), std::string::npos) << r.message;
        }
    }
}

}  // namespace
