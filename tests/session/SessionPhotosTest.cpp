// SPDX-License-Identifier: GPL-3.0-or-later
// Photos into the session: the photos' observation studied with their own
// measurement error unless the options name one, the photos kept until
// another observation is studied, a refusal that changes nothing.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "photo/Circumstances.h"
#include "session/Session.h"

namespace {

// A measured photo at a CET clock of 26/27 December 2015 (hours past
// midnight before the 26th), near the shipped observation's positions.
PhotoMeasurement Photo(long double hours, long double ra, long double dec, long double sigma) {
    PhotoMetadata meta;
    meta.GpsLatDeg = 48.93L;
    meta.GpsLonDeg = 8.95L;
    CivilTime t;
    t.Date = {26, 12, 2015};
    t.Second = std::round((hours - 1) * 3600);  // UT; the arithmetic carries it into the next day
    meta.GpsUtc = t;
    PhotoMeasurement m;
    m.When = PhotoCircumstancesOf(meta, PhotoSettings{}).value;
    m.HaveCircumstances = m.Measured = true;
    m.RaDeg = ra;
    m.DecDeg = dec;
    m.SigmaRaDeg = m.SigmaDecDeg = sigma;
    return m;
}

std::vector<PhotoMeasurement> Night() {
    return {Photo(21.25L, 113.38L, 16.67L, 0.02L), Photo(26, 117.2L, 15.95L, 0.02L),
            Photo(31, 121.0L, 15.4L, 0.02L)};
}

TEST(SessionPhotosTest, PhotosStudiedWithTheirOwnErrorAndKeptUntilTheNextStudy) {
    Session s;
    ASSERT_TRUE(s.StudyPhotos(Night(), SessionOptions{}).ok);
    ASSERT_TRUE(s.HasStudy());
    EXPECT_EQ(s.Photos().size(), 3u);
    // Each photo's two sigmas are 0.02°: their quadratic mean is 0.02°.
    EXPECT_NEAR(static_cast<double>(s.CurrentStudy()->Obs.MeasurementErrorDeg), 0.02, 1e-15);
    EXPECT_EQ(s.CurrentStudy()->Obs.Ra1Text, "113.3800");

    SessionOptions given;
    given.measurementErrorDeg = 0.3L;
    ASSERT_TRUE(s.StudyPhotos(Night(), given).ok);
    EXPECT_EQ(s.CurrentStudy()->Obs.MeasurementErrorDeg, 0.3L);

    ASSERT_TRUE(s.StudyObservation(DefaultObservation(), SessionOptions{}).ok);
    EXPECT_TRUE(s.Photos().empty()) << "the study no longer comes from photos";
}

TEST(SessionPhotosTest, PhotosThatGiveNoObservationChangeNothing) {
    Session s;
    ASSERT_TRUE(s.StudyObservation(DefaultObservation(), SessionOptions{}).ok);
    std::vector<PhotoMeasurement> two = Night();
    two.pop_back();
    const Outcome o = s.StudyPhotos(two, SessionOptions{});
    ASSERT_FALSE(o.ok);
    EXPECT_NE(o.message.find("mindestens drei Fotos"), std::string::npos) << o.message;
    EXPECT_TRUE(s.Photos().empty());
    EXPECT_EQ(s.CurrentStudy()->Obs.Ra1Text, DefaultObservation().Ra1Text);
}

}  // namespace
