// SPDX-License-Identifier: GPL-3.0-or-later
// Photos into the session: the photos' observation studied with their own
// measurement error unless the options name one, the photos kept until
// another observation is studied, a refusal that changes nothing.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <variant>
#include <vector>

#include "photo/Circumstances.h"
#include "session/FormTexts.h"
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

std::vector<std::string> TextsOfList(const DrawingList& list) {
    std::vector<std::string> texts;
    for (const DrawItem& item : list.items)
        if (const auto* t = std::get_if<TextItem>(&item)) texts.push_back(t->text);
    return texts;
}

// A photo observation's charts read as the same observation typed in the
// dialogue with the texts the photos give: the heading's clock is the
// photo's "hh:mm:ss" in the heading's one form (date, clock, "Uhr", span),
// which the typed observation's heading has too.
TEST(SessionPhotosTest, ChartsOfPhotosReadAsTheSameObservationTyped) {
    SessionOptions options;
    options.measurementErrorDeg = 0.02L;  // the photos' own error, for the typed one too
    Session photos;
    ASSERT_TRUE(photos.StudyPhotos(Night(), options).ok);
    // Night(): 21:15 on the 26th, 02:00 and 07:00 on the 27th (CET); the
    // texts as ObservationFromPhotos writes them, four decimals.
    const FormTexts typed = {"48.9300", "8.9500",
                             "26", "12", "2015", "21:15:00", "113.3800", "16.6700",
                             "27", "12", "2015", "07:00:00", "121.0000", "15.4000",
                             "27", "12", "2015", "02:00:00", "117.2000", "15.9500"};
    Session dialogue;
    const Outcome studied = dialogue.StudyForm(typed, options);
    ASSERT_TRUE(studied.ok) << studied.message;

    const ChartFrame frame;
    for (const SessionChart chart : {SessionChart::Moon, SessionChart::Effect}) {
        const std::vector<std::string> fromPhotos = TextsOfList(*photos.Chart(chart, frame));
        EXPECT_EQ(fromPhotos, TextsOfList(*dialogue.Chart(chart, frame)));
        if (chart != SessionChart::Moon) continue;
        ASSERT_FALSE(fromPhotos.empty());
        // The heading's form as the shipped observation's heading shows it
        // ("ab 26.12.2015,  21.172, Uhr, in 25 Stunden"), with the photo's clock.
        EXPECT_EQ(fromPhotos.front().rfind("Mondbewegung ab 26.12.2015, 21:15:00, Uhr, in 10 Stunden, "
                                           "geogr. Breite: 48.9300°, geogr. Länge: 8.9500°", 0),
                  0u)
            << fromPhotos.front();
    }
}

}  // namespace
