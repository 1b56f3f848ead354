// SPDX-License-Identifier: GPL-3.0-or-later
// A class's files studied together: synthetic classes whose Moon stands k
// times as far as the series say (the answer is k), two sites measuring the
// same hour, the nights a class's files fall into, a class with bad files,
// and the class table.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "ObservationHelpers.h"
#include "study/ClassFit.h"
#include "study/Worksheet.h"

namespace {

using study_test::TempDir;

struct Site {
    long double latDeg, lonDeg;
};
struct Instant {
    TCalDate date;
    long double clock;  // CET hours.minutes
};

// What a perfect observer at the site would measure of a Moon k times as far
// as the series say, in degrees, with noise added (0: none).
TPolar Measured(const Site& s, const Instant& at, long double k, long double noiseDeg,
                std::mt19937& random) {
    const ObservingSite site = SiteFromDegrees(s.latDeg, s.lonDeg);
    const long double jd = JulianDate(at.date, at.clock);
    TPolar moon = MoonEquatorial(jd);
    MakeTopocentric(moon, site, at.date, at.clock, site.Site.Lon, k * moon.R / EarthRadiiPerAu);
    std::normal_distribution<double> gauss(0.0, 1.0);
    long double raDeg = moon.Lon / RadPerDeg, decDeg = moon.Lat / RadPerDeg;
    if (noiseDeg > 0) {
        // The noise is an arc on the sky in both coordinates.
        raDeg += noiseDeg * gauss(random) / std::cos(moon.Lat);
        decDeg += noiseDeg * gauss(random);
    }
    raDeg = std::fmod(raDeg, 360.0L);
    if (raDeg < 0) raDeg += 360;
    return {0, raDeg, decDeg};
}

// An observation of the class: start, end, instant of interest and further
// instants, all measured at the site.
Observation ClassObservation(const Site& s, const Instant& start, const Instant& end,
                             const Instant& interest, const std::vector<Instant>& further,
                             long double k, long double noiseDeg, long double errorDeg,
                             std::mt19937& random) {
    Observation o = DefaultObservation();
    o.LatDeg = s.latDeg;
    o.LonDeg = s.lonDeg;
    o.StartDate = start.date;
    o.StartClock = start.clock;
    o.EndDate = end.date;
    o.EndClock = end.clock;
    o.InterestDate = interest.date;
    o.InterestClock = interest.clock;
    o.Measured1 = Measured(s, start, k, noiseDeg, random);
    o.Measured2 = Measured(s, end, k, noiseDeg, random);
    o.Measured3 = Measured(s, interest, k, noiseDeg, random);
    for (const Instant& f : further)
        o.Further.push_back({f.date, f.clock, Measured(s, f, k, noiseDeg, random), 0});
    o.MeasurementErrorDeg = errorDeg;
    return o;
}

// The default observation's interval: 26.12.2015, 21:17:12 to 27.12.2015,
// 22:11:54, instant of interest 27.12.2015, 07:11:18.
constexpr Instant NightStart{{26, 12, 2015}, 21.172L};
constexpr Instant NightEnd{{27, 12, 2015}, 22.119L};
constexpr Instant NightInterest{{27, 12, 2015}, 7.113L};
// One hour of the same evening, measured every ten minutes.
constexpr Instant HourStart{{26, 12, 2015}, 22.00L};
constexpr Instant HourEnd{{26, 12, 2015}, 23.00L};
constexpr Instant HourInterest{{26, 12, 2015}, 22.30L};
const std::vector<Instant> HourFurther = {{{26, 12, 2015}, 22.10L},
                                          {{26, 12, 2015}, 22.20L},
                                          {{26, 12, 2015}, 22.40L},
                                          {{26, 12, 2015}, 22.50L}};
// The same hour measured every half minute, as a camera on a timer does
// (clocks are hours.minutes: 22.005 is 22 h 0.5 min).
// The hour around the Moon's culmination that night, when both sites see it
// high (altitude about 55° at 46° N): 27.12.2015, 1:00 to 2:00 CET.
constexpr Instant HighStart{{27, 12, 2015}, 1.00L};
constexpr Instant HighEnd{{27, 12, 2015}, 2.00L};
constexpr Instant HighInterest{{27, 12, 2015}, 1.30L};
std::vector<Instant> EveryHalfMinute() {
    std::vector<Instant> further;
    for (int half = 1; half < 120; ++half)
        if (half != 60) further.push_back({{27, 12, 2015}, 1 + half / 200.0L});
    return further;
}

constexpr Site Karlsruhe{49.01L, 8.40L}, Hamburg{53.55L, 9.99L}, Munich{48.14L, 11.58L},
    Vienna{48.21L, 16.37L}, CapeTown{-33.93L, 18.42L};

// The north site 600 km up the meridian of the south one: 600 km over the
// Earth's equatorial radius, in degrees of arc.
constexpr long double SixHundredKmDeg = 600.0L / 6378.14L * 180.0L / 3.14159265358979323846L;
constexpr Site South{46.0L, 9.0L}, North{46.0L + SixHundredKmDeg, 9.0L};

struct Parallaxes {
    std::vector<ParallaxResults> bases;
    std::vector<ClassMember> members;
};
Parallaxes Accepted(const std::vector<Observation>& observations) {
    Parallaxes p;
    for (const Observation& o : observations) {
        const Result<ParallaxResults> r = ComputeParallax(o);
        EXPECT_TRUE(r.ok) << r.message;
        p.bases.push_back(r.value);
    }
    for (std::size_t i = 0; i < p.bases.size(); ++i)
        p.members.push_back({&p.bases[i], observations[i].MeasurementErrorDeg});
    return p;
}

TEST(ClassFit, SyntheticClassesGiveBackTheirScale) {
    struct Case {
        const char* name;
        std::vector<Site> sites;
        long double k;
        bool hour;  // one hour every ten minutes, else the default's 25 hours
        long double errorDeg;
        long double noiseDeg;  // 0: exact
        int belowHorizon = 0;  // positions the fit leaves out
    };
    const Case cases[] = {
        {"three sites, k 1", {Karlsruhe, Hamburg, Munich}, 1.0L, false, 0.1L, 0},
        {"three sites, k 0.8", {Karlsruhe, Hamburg, Munich}, 0.8L, false, 0.1L, 0},
        {"four sites, k 1.25", {Karlsruhe, Hamburg, Munich, Vienna}, 1.25L, false, 0.1L, 0},
        // At 7:11 CET (8:11 in Cape Town) the Moon, a day past full, has set there.
        {"north and south, k 0.9", {Karlsruhe, CapeTown, Vienna}, 0.9L, false, 0.1L, 0, 1},
        {"three sites, one hour, k 1.1", {Karlsruhe, Hamburg, Vienna}, 1.1L, true, 0.05L, 0},
        {"three sites, one hour, k 0.8", {Karlsruhe, Hamburg, Vienna}, 0.8L, true, 0.05L, 0},
        {"noisy, four sites, k 1.2", {Karlsruhe, Hamburg, Munich, Vienna}, 1.2L, false, 0.1L,
         0.1L},
        {"noisy, north and south, k 0.85", {Karlsruhe, CapeTown}, 0.85L, false, 0.05L, 0.05L, 1},
    };
    std::mt19937 random(1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<Observation> observations;
        for (const Site& s : c.sites)
            observations.push_back(
                c.hour ? ClassObservation(s, HourStart, HourEnd, HourInterest, HourFurther, c.k,
                                          c.noiseDeg, c.errorDeg, random)
                       : ClassObservation(s, NightStart, NightEnd, NightInterest, {}, c.k,
                                          c.noiseDeg, c.errorDeg, random));
        const Parallaxes p = Accepted(observations);
        const NightDistance night = FitNight(p.members);
        ASSERT_TRUE(night.Found) << night.Reason;
        EXPECT_EQ(night.Files, int(c.sites.size()));
        EXPECT_EQ(night.Positions, int(c.sites.size() * (c.hour ? 7 : 3)) - c.belowHorizon);
        EXPECT_LT(night.LowerEarthRadii, night.EarthRadii);
        EXPECT_GT(night.UpperEarthRadii, night.EarthRadii);
        if (c.noiseDeg > 0) {
            // The true parallax factor 1/k within three standard errors of the
            // estimate; the range r / (q ± 1.96 σ) holds 95 %.
            const long double q = 1 / night.Scale;
            const long double sigma = night.SeriesEarthRadii / night.LowerEarthRadii - q;
            EXPECT_NEAR(sigma / 1.959964L, night.DesignParallaxError, 1e-9L);
            EXPECT_NEAR(1 / c.k, q, 3 * night.DesignParallaxError);
            continue;
        }
        // Noise-free: the fit gives back the k the measurements were made with.
        EXPECT_NEAR(night.Scale, c.k, 1e-6L);
        EXPECT_NEAR(night.EarthRadii, c.k * MoonEquatorial(night.MiddleJd).R, 1e-4L);
        EXPECT_NEAR(night.Offset.Ra, 0, 1e-9L);
        EXPECT_NEAR(night.Offset.Dec, 0, 1e-9L);
        // File by file: where a file alone gives a distance, it is the same k.
        for (const ParallaxResults& base : p.bases) {
            const MoonDistance alone = MeasureMoonDistance(base, c.errorDeg);
            if (alone.Found) {
                EXPECT_NEAR(alone.Scale, c.k, 1e-6L);
            }
            if (c.hour) {
                EXPECT_FALSE(alone.Found) << "an hour alone shows too little parallax";
            }
        }
    }
}

// A shared systematic error of every measurement (a misaligned mount, a
// catalogue in another equinox) is taken up by the offset, not by k.
TEST(ClassFit, SharedOffsetLeavesTheScale) {
    std::mt19937 random(2);
    std::vector<Observation> observations;
    for (const Site& s : {Karlsruhe, Hamburg, Vienna}) {
        Observation o =
            ClassObservation(s, NightStart, NightEnd, NightInterest, {}, 1.1L, 0, 0.1L, random);
        for (TPolar* m : {&o.Measured1, &o.Measured2, &o.Measured3}) {
            m->Lon += 0.3L;
            m->Lat -= 0.2L;
        }
        observations.push_back(o);
    }
    const Parallaxes p = Accepted(observations);
    const NightDistance night = FitNight(p.members);
    ASSERT_TRUE(night.Found) << night.Reason;
    EXPECT_NEAR(night.Scale, 1.1L, 1e-6L);
    EXPECT_NEAR(night.Offset.Ra / RadPerDeg, 0.3L, 1e-6L);
    EXPECT_NEAR(night.Offset.Dec / RadPerDeg, -0.2L, 1e-6L);
}

TEST(ClassFit, TwoSitesSameHourGiveADistanceTogether) {
    // The two sites really lie 600 km apart (great circle, equatorial radius).
    const ObservingSite south = SiteFromDegrees(South.latDeg, South.lonDeg);
    const ObservingSite north = SiteFromDegrees(North.latDeg, North.lonDeg);
    EXPECT_NEAR((north.Site.Lat - south.Site.Lat) * 6378.14L, 600.0L, 1e-9L);

    const std::vector<Instant> further = EveryHalfMinute();
    std::mt19937 random(3);
    for (long double k : {0.8L, 1.0L, 1.25L}) {
        SCOPED_TRACE(static_cast<double>(k));
        const Parallaxes p = Accepted(
            {ClassObservation(South, HighStart, HighEnd, HighInterest, further, k, 0, 0.05L,
                              random),
             ClassObservation(North, HighStart, HighEnd, HighInterest, further, k, 0, 0.05L,
                              random)});
        for (const ParallaxResults& base : p.bases)
            EXPECT_FALSE(MeasureMoonDistance(base, 0.05L).Found) << "neither file alone";
        const NightDistance night = FitNight(p.members);
        ASSERT_TRUE(night.Found) << night.Reason;
        EXPECT_NEAR(night.Scale, k, 1e-6L);
    }

    // 0.05° of noise in each coordinate, stated as the error: the 95 % range
    // is narrower than ±15 % of the estimate and holds the true distance for
    // nearly every seed (12 seeds: 10 or more with a probability of 98 %).
    int holding = 0;
    constexpr int Seeds = 12;
    for (int seed = 0; seed < Seeds; ++seed) {
        SCOPED_TRACE(seed);
        std::mt19937 noisy(100 + seed);
        const Parallaxes p = Accepted(
            {ClassObservation(South, HighStart, HighEnd, HighInterest, further, 1, 0.05L,
                              0.05L, noisy),
             ClassObservation(North, HighStart, HighEnd, HighInterest, further, 1, 0.05L,
                              0.05L, noisy)});
        const NightDistance night = FitNight(p.members);
        ASSERT_TRUE(night.Found) << night.Reason;
        EXPECT_LT(night.UpperEarthRadii / night.EarthRadii, 1.15L);
        EXPECT_GT(night.LowerEarthRadii / night.EarthRadii, 0.85L);
        const long double truth = MoonEquatorial(night.MiddleJd).R;
        if (night.LowerEarthRadii <= truth && truth <= night.UpperEarthRadii) ++holding;
    }
    EXPECT_GE(holding, 10);
}

TEST(ClassFit, OneSiteOneHourGivesItsReason) {
    std::mt19937 random(4);
    const Parallaxes p = Accepted(
        {ClassObservation(Karlsruhe, HourStart, HourEnd, HourInterest, {}, 1, 0, 0.1L, random),
         ClassObservation(Karlsruhe, HourStart, HourEnd, HourInterest, {}, 1, 0, 0.1L, random)});
    const NightDistance night = FitNight(p.members);
    EXPECT_FALSE(night.Found);
    EXPECT_NE(night.Reason.find("alle Messungen vom selben Ort und fast zur selben Zeit"),
              std::string::npos)
        << night.Reason;
}

TEST(ClassFit, FilesWithin18HoursShareANight) {
    // Each file: its interval's start and end (CET); the nights expected as
    // indices. The gaps are counted from the latest instant of the night so far.
    struct File {
        Instant start, end;
    };
    struct Case {
        const char* name;
        std::vector<File> files;
        std::vector<std::vector<std::size_t>> nights;
    };
    const Case cases[] = {
        {"one evening",
         {{{{26, 12, 2015}, 21.0L}, {{26, 12, 2015}, 22.0L}},
          {{{26, 12, 2015}, 20.3L}, {{26, 12, 2015}, 23.0L}}},
         {{1, 0}}},
        {"17 hours apart: one night",
         {{{{26, 12, 2015}, 20.0L}, {{26, 12, 2015}, 21.0L}},
          {{{27, 12, 2015}, 14.0L}, {{27, 12, 2015}, 15.0L}}},
         {{0, 1}}},
        {"19 hours apart: two nights",
         {{{{26, 12, 2015}, 20.0L}, {{26, 12, 2015}, 21.0L}},
          {{{27, 12, 2015}, 16.0L}, {{27, 12, 2015}, 17.0L}}},
         {{0}, {1}}},
        {"another year between",
         {{{{26, 12, 2015}, 20.0L}, {{26, 12, 2015}, 21.0L}},
          {{{26, 12, 2016}, 20.0L}, {{26, 12, 2016}, 21.0L}},
          {{{26, 12, 2015}, 22.0L}, {{26, 12, 2015}, 23.0L}}},
         {{0, 2}, {1}}},
    };
    std::mt19937 random(5);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<Observation> observations;
        for (const File& f : c.files)
            observations.push_back(
                ClassObservation(Karlsruhe, f.start, f.end, f.start, {}, 1, 0, 0.1L, random));
        const Parallaxes p = Accepted(observations);
        EXPECT_EQ(GroupNights(p.members), c.nights);
    }
}

// Files as a class brings them: written as measurement files, read back.
struct ClassFiles {
    TempDir dir;
    std::vector<ClassFileInput> inputs;
    void Add(const std::string& name, const std::string& bytes) {
        inputs.push_back({name, bytes, ReadMeasurementFile(dir.File(name, bytes))});
    }
    void Add(const std::string& name, const Observation& o) { Add(name, MeasurementFileText(o)); }
};

TEST(ClassFit, BadFilesAreNamedAndNothingElseIsLost) {
    std::mt19937 random(6);
    const Observation a =
        ClassObservation(Karlsruhe, NightStart, NightEnd, NightInterest, {}, 1, 0, 0.1L, random);
    const Observation b =
        ClassObservation(Hamburg, NightStart, NightEnd, NightInterest, {}, 1, 0, 0.1L, random);
    const Observation c =
        ClassObservation(Vienna, NightStart, NightEnd, NightInterest, {}, 1, 0, 0.1L, random);
    const Observation otherYear =
        ClassObservation(Munich, {{26, 12, 2016}, 21.172L}, {{27, 12, 2016}, 22.119L},
                         {{27, 12, 2016}, 7.113L}, {}, 1, 0, 0.1L, random);
    ClassFiles files;
    files.Add("anna.csv", a);
    files.Add("kaputt.csv", "Messwerte zur Mondparallaxe\nnur eine Zeile\n");
    files.Add("ben.csv", b);
    files.Add("anna-kopie.csv", a);
    files.Add("voriges-jahr.csv", otherYear);
    files.Add("clara.csv", c);
    ASSERT_TRUE(files.inputs[0].Read.ok) << files.inputs[0].Read.message;
    ASSERT_FALSE(files.inputs[1].Read.ok);

    const ClassStudy study = StudyClass(files.inputs, Equinox::OfDate, false, 0);
    ASSERT_EQ(study.Files.size(), 6u);
    EXPECT_EQ(study.Counted(), 4);
    // The unreadable file keeps the reader's own message.
    EXPECT_FALSE(study.Files[1].Counted);
    EXPECT_EQ(study.Files[1].Reason, files.inputs[1].Read.message);
    // The copy is named with the file it repeats and counts once.
    EXPECT_FALSE(study.Files[3].Counted);
    EXPECT_NE(study.Files[3].Reason.find("anna.csv"), std::string::npos) << study.Files[3].Reason;
    // Another year is a night of its own; the first night keeps its three files.
    ASSERT_EQ(study.Nights.size(), 2u);
    EXPECT_EQ(study.Nights[0].Files, (std::vector<std::size_t>{0, 2, 5}));
    EXPECT_EQ(study.Nights[0].Label, "26./27.12.2015");
    EXPECT_EQ(study.Nights[1].Files, (std::vector<std::size_t>{4}));
    EXPECT_EQ(study.Nights[1].Label, "26./27.12.2016");
    ASSERT_TRUE(study.Nights[0].Fit.Found) << study.Nights[0].Fit.Reason;
    EXPECT_NEAR(study.Nights[0].Fit.Scale, 1, 1e-6L);
    EXPECT_EQ(study.Nights[0].Fit.Positions, 9);
    for (std::size_t i : {0, 2, 5}) {
        ASSERT_TRUE(study.Files[i].Distance.Found) << study.Files[i].Distance.Reason;
        EXPECT_NEAR(study.Files[i].Distance.Scale, 1, 1e-6L);
    }
    // A year later the Moon was below the horizon then (near new Moon): the
    // file keeps its reason, and its night has no measured position.
    EXPECT_FALSE(study.Files[4].Distance.Found);
    EXPECT_NE(study.Files[4].Distance.Reason.find("unter dem Horizont"), std::string::npos);
    EXPECT_FALSE(study.Nights[1].Fit.Found);
    EXPECT_EQ(study.Files[2].SiteText, "53.55° N, 9.99° O");
}

TEST(ClassFit, TableHasItsColumnsAndARowPerFileAndNight) {
    std::mt19937 random(7);
    ClassFiles files;
    files.Add("anna;1.csv", ClassObservation(Karlsruhe, NightStart, NightEnd, NightInterest, {},
                                             1, 0, 0.1L, random));
    files.Add("ben.csv", ClassObservation(CapeTown, HourStart, HourEnd, HourInterest, {}, 1, 0,
                                          0.1L, random));
    files.Add("leer.csv", "");
    const ClassStudy study = StudyClass(files.inputs, Equinox::OfDate, false, 0);
    WorksheetFormat format;
    const std::string table = ClassTable(study, format);
    const std::string header =
        "\xEF\xBB\xBF"
        "Datei;Ort;Nacht;Entfernung (Erdradien);untere Grenze;obere Grenze;nach den Reihen;"
        "Verhältnis;Grund\r\n";
    ASSERT_EQ(table.substr(0, header.size()), header);
    std::vector<std::string> rows;
    for (std::size_t at = header.size(); at < table.size();) {
        const std::size_t end = table.find("\r\n", at);
        ASSERT_NE(end, std::string::npos) << "every row ends with CR LF";
        rows.push_back(table.substr(at, end - at));
        at = end + 2;
    }
    ASSERT_EQ(rows.size(), 4u);  // three files, one night
    // A name holding the separator stands in quotes; the decimal mark is a comma.
    EXPECT_EQ(rows[0].rfind("\"anna;1.csv\";49.01° N, 8.40° O;26./27.12.2015;", 0), 0u) << rows[0];
    EXPECT_NE(rows[0].find(";1,000000;"), std::string::npos) << rows[0];
    // An hour alone gives no distance: the fields stay empty, the reason follows.
    EXPECT_EQ(rows[1].rfind("ben.csv;33.93° S, 18.42° O;26./27.12.2015;;;;", 0), 0u) << rows[1];
    EXPECT_EQ(rows[2].rfind("leer.csv;;;;;;;;", 0), 0u) << rows[2];
    EXPECT_GT(rows[2].size(), std::string("leer.csv;;;;;;;;").size()) << "the reader's message";
    EXPECT_EQ(rows[3].rfind("gemeinsam;2 Dateien, 6 Positionen;26./27.12.2015;", 0), 0u)
        << rows[3];
    format.DecimalPoint = true;
    EXPECT_NE(ClassTable(study, format).find(";1.000000;"), std::string::npos);
}

}  // namespace
