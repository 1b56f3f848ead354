// SPDX-License-Identifier: GPL-3.0-or-later
// Measured photos as an observation (which photo becomes which instant, the
// measurement error from the photos' own uncertainties, the refusals) and
// the photo table's lines. The photos here are measurements as values, with
// instants and positions near those of the shipped observation of 26/27
// December 2015 so that the study computes.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "photo/Circumstances.h"
#include "photo/PhotoObservation.h"
#include "study/Study.h"

namespace {

// A measured photo at a CET clock on 26 or 27 December 2015 (hours past
// midnight of the 26th), measured with the sigmas given.
PhotoMeasurement Photo(const std::string& name, long double hoursFrom26th, long double ra,
                       long double dec, long double sigma) {
    // Every photo gets the same GPS site, so an observation can be built; one refusal case moves a
    // single photo away.
    PhotoMetadata meta;
    meta.GpsLatDeg = 48.93L;
    meta.GpsLonDeg = 8.95L;
    // The clock given is CET, so subtracting one hour gives UT. For example 21.25 becomes 20.25 h,
    // or 72900 s; 26 (02:00 on the 27th) becomes 90000 s.
    const long double secondsUt = std::round((hoursFrom26th - 1) * 3600);
    CivilTime t;
    t.Date = {26, 12, 2015};
    t.Hour = 0;
    t.Minute = 0;
    t.Second = secondsUt;  // the instant's own arithmetic carries it into later days
    meta.GpsUtc = t;
    PhotoMeasurement m;
    // Default settings. A failure is only reported by EXPECT_TRUE, and the photo is still filled
    // in.
    const Result<PhotoCircumstances> when = PhotoCircumstancesOf(meta, PhotoSettings{});
    EXPECT_TRUE(when.ok) << when.message;
    m.When = when.value;
    m.HaveCircumstances = true;
    m.Measured = true;
    m.Name = name;
    m.RaDeg = ra;
    m.DecDeg = dec;
    // Both sigmas are equal, which the quadratic-mean check in the first test relies on.
    m.SigmaRaDeg = m.SigmaDecDeg = sigma;
    return m;
}

// The four photos span 21:15 to 07:00, 9.75 hours.
std::vector<PhotoMeasurement> Night() {
    // Given out of order: the observation sorts them by time.
    return {Photo("c.jpg", 24 + 2, 117.2L, 15.95L, 0.02L),  // 02:00 on the 27th
            Photo("a.jpg", 21.25L, 113.38L, 16.67L, 0.03L),  // 21:15
            Photo("e.jpg", 24 + 7, 121.0L, 15.4L, 0.01L),    // 07:00, the end
            Photo("b.jpg", 23.5L, 115.6L, 16.3L, 0.04L)};    // 23:30
}

TEST(PhotoObservationTest, FirstIsStartLastIsEndNearestTheMiddleIsInterest) {
    const Result<Observation> r = ObservationFromPhotos(Night());
    ASSERT_TRUE(r.ok) << r.message;
    const Observation& o = r.value;
    EXPECT_EQ(o.StartClockText, "21:15:00");
    EXPECT_EQ(o.StartDayText + "." + o.StartMonthText + "." + o.StartYearText, "26.12.2015");
    EXPECT_EQ(o.EndClockText, "07:00:00");
    EXPECT_EQ(o.EndDayText, "27");
    // The middle of 21:15 and 07:00 is 02:07:30; 02:00 is nearer than 23:30.
    EXPECT_EQ(o.InterestClockText, "02:00:00");
    // Ra1 is the start photo a, Ra2 the end photo e, and Ra3 the photo of interest c, each written
    // with four decimals.
    EXPECT_EQ(o.Ra1Text, "113.3800");
    EXPECT_EQ(o.Ra2Text, "121.0000");
    EXPECT_EQ(o.Ra3Text, "117.2000");
    EXPECT_EQ(o.Dec3Text, "15.9500");
    EXPECT_EQ(o.LatText, "48.9300");
    // The one photo left over, b at 23:30, goes to Further. Its Position.Lon holds its right
    // ascension, 115.6.
    ASSERT_EQ(o.Further.size(), 1u);
    EXPECT_EQ(static_cast<double>(o.Further[0].Position.Lon), 115.6);
    // Quadratic mean of 0.03, 0.04, 0.02, 0.01 (each photo's two sigmas equal):
    // sqrt((9 + 16 + 4 + 1) / 4) / 100 = sqrt(7.5) / 100.
    EXPECT_NEAR(static_cast<double>(o.MeasurementErrorDeg), std::sqrt(7.5) / 100, 1e-15);
    // The built observation must also pass the study's own checks.
    EXPECT_TRUE(StudyObservation(o).ok);
}

TEST(PhotoObservationTest, WrittenFileReadsBackToTheSameObservation) {
    const Result<Observation> r = ObservationFromPhotos(Night());
    ASSERT_TRUE(r.ok) << r.message;
    // The process id in the name keeps test runs running at the same time from sharing one file.
    const auto path = std::filesystem::temp_directory_path() /
                      ("photo-observation-" + std::to_string(::getpid()) + ".csv");
    // The temporary ofstream is flushed and closed at the end of this statement, before the file
    // is read back.
    std::ofstream(path) << MeasurementFileText(r.value);
    Result<Observation> back = ReadMeasurementFile(path.string());
    // The file is removed before any assertion can end the test early.
    std::filesystem::remove(path);
    ASSERT_TRUE(back.ok) << back.message;
    const Observation& a = r.value;
    const Observation& b = back.value;
    // Exact equality: the written text must reproduce every value exactly.
    EXPECT_EQ(a.LatDeg, b.LatDeg);
    EXPECT_EQ(a.LonDeg, b.LonDeg);
    EXPECT_EQ(a.StartClock, b.StartClock);
    EXPECT_EQ(a.EndClock, b.EndClock);
    EXPECT_EQ(a.InterestClock, b.InterestClock);
    for (const auto& [x, y] : {std::pair{a.Measured1, b.Measured1}, {a.Measured2, b.Measured2},
                               {a.Measured3, b.Measured3}}) {
        EXPECT_EQ(x.Lon, y.Lon);
        EXPECT_EQ(x.Lat, y.Lat);
    }
    ASSERT_EQ(b.Further.size(), 1u);
    EXPECT_EQ(a.Further[0].Clock, b.Further[0].Clock);
    EXPECT_EQ(a.Further[0].Position.Lat, b.Further[0].Position.Lat);
}

TEST(PhotoObservationTest, Refusals) {
    struct Case {
        const char* name;
        std::vector<PhotoMeasurement> photos;
        const char* reasonHas;
    };
    std::vector<PhotoMeasurement> oneUnmeasured = Night();
    // Night()[0] is c and Night()[1] is a. Marking both unmeasured leaves two measured photos.
    oneUnmeasured[0].Measured = oneUnmeasured[1].Measured = false;
    // 21:00 to 23:54 spans 2.9 hours.
    std::vector<PhotoMeasurement> short3 = {Photo("a", 21, 113, 16.7L, 0.02L),
                                            Photo("b", 22, 114, 16.6L, 0.02L),
                                            Photo("c", 23.9L, 115, 16.5L, 0.02L)};
    // 17:00 to 11:30 the next day spans 18.5 hours.
    std::vector<PhotoMeasurement> long3 = {Photo("a", 17, 113, 16.7L, 0.02L),
                                           Photo("b", 22, 114, 16.6L, 0.02L),
                                           Photo("c", 17 + 18.5L, 115, 16.5L, 0.02L)};
    std::vector<PhotoMeasurement> elsewhere = Night();
    // Night()[2] is e, and moving its latitude by 0.2° puts one photo at another site.
    elsewhere[2].When.LatDeg += 0.2L;
    std::vector<PhotoMeasurement> frames = Night();
    // One photo is marked J2000 while the others keep their default frame.
    frames[3].Frame = Equinox::J2000;
    const Case cases[] = {
        {"two measured photos", oneUnmeasured, "hier sind es 2"},
        {"2.9 hours", short3, "nur 2,9 Stunden"},
        {"18.5 hours", long3, "mehr als eine Nacht"},
        {"two sites", elsewhere, "verschiedenen Orten"},
        {"two frames", frames, "Äquinoktien"},
        {"none", {}, "hier sind es 0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Result<Observation> r = ObservationFromPhotos(c.photos);
        ASSERT_FALSE(r.ok);
        // Every refusal starts with the same sentence and then gives the reason for its own case.
        EXPECT_NE(r.message.find("Aus den Fotos lässt sich keine Beobachtung bilden"), std::string::npos);
        EXPECT_NE(r.message.find(c.reasonHas), std::string::npos) << r.message;
    }
}

TEST(PhotoObservationTest, ErrorClampedToTheAllowedSpan) {
    std::vector<PhotoMeasurement> sharp = Night(), blurred = Night();
    // 0.001° lies below the least allowed error and 3° above the greatest. The values are read
    // without checking ok.
    for (PhotoMeasurement& p : sharp) p.SigmaRaDeg = p.SigmaDecDeg = 0.001L;
    for (PhotoMeasurement& p : blurred) p.SigmaRaDeg = p.SigmaDecDeg = 3;
    EXPECT_EQ(ObservationFromPhotos(sharp).value.MeasurementErrorDeg, LeastMeasurementErrorDeg);
    EXPECT_EQ(ObservationFromPhotos(blurred).value.MeasurementErrorDeg, GreatestMeasurementErrorDeg);
}

TEST(PhotoObservationTest, TableLines) {
    EXPECT_STREQ(PhotoTableHeader,
                 "Foto;Datum;Uhrzeit (MEZ);Breite (°);Länge (°);Rektaszension (°);"
                 "Deklination (°);Unsicherheit (°);Sterne;Meldung");
    PhotoMeasurement m = Photo("IMG_0001.jpg", 21.25L, 113.38L, 16.67L, 0.0123L);
    m.Stars.resize(7);
    // Fields are separated by ';' and use a decimal comma. Site, angles and sigma have four
    // decimals, followed by the star count 7 and an empty message.
    EXPECT_EQ(PhotoTableLine(m),
              "IMG_0001.jpg;26.12.2015;21:15:00;48,9300;8,9500;113,3800;16,6700;0,0123;7;");
    m.Measured = false;
    m.Reason = "Auf dem Foto ist kein Mond zu finden.";
    // An unmeasured photo leaves its right ascension, declination, sigma and star count blank, and
    // its reason goes in the last field.
    EXPECT_EQ(PhotoTableLine(m),
              "IMG_0001.jpg;26.12.2015;21:15:00;48,9300;8,9500;;;;;Auf dem Foto ist kein Mond zu finden.");
    PhotoMeasurement none;
    none.Name = "Nacht; Mond.jpg";
    none.Reason = "Die Datei ist \"leer\".";
    // Fields holding ';' or '"' are enclosed in quotes, and each inner quote is doubled. A default
    // measurement leaves the date, time and site fields empty.
    EXPECT_EQ(PhotoTableLine(none), "\"Nacht; Mond.jpg\";;;;;;;;;\"Die Datei ist \"\"leer\"\".\"");
}

}  // namespace
