// SPDX-License-Identifier: GPL-3.0-or-later
// A chart's content as sentences, for a screen reader beside the canvas.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <regex>
#include <string>
#include <vector>

#include "astro/Mathe.h"
#include "charts/ChartText.h"
#include "photo/Photo.h"

namespace {

// The observation as a perfect observer would measure it: the program's own
// topocentric Moon at each of the three instants, in degrees.
Observation PerfectlyMeasured() {
    Observation o = DefaultObservation();
    const ObservingSite site = SiteFromDegrees(o.LatDeg, o.LonDeg);
    auto at = [&site](const TCalDate& date, long double clock) {
        TPolar moon = MoonEquatorial(JulianDate(date, clock));
        MakeTopocentric(moon, site, date, clock, site.Site.Lon, moon.R / EarthRadiiPerAu);
        long double raDeg = std::fmod(moon.Lon / RadPerDeg, 360.0L);
        if (raDeg < 0) raDeg += 360;
        return TPolar{0, raDeg, moon.Lat / RadPerDeg};
    };
    o.Measured1 = at(o.StartDate, o.StartClock);
    o.Measured2 = at(o.EndDate, o.EndClock);
    o.Measured3 = at(o.InterestDate, o.InterestClock);
    return o;
}

Study StudyOf(const Observation& o) {
    const Result<Study> s = StudyObservation(o);
    EXPECT_TRUE(s.ok) << s.message;
    return s.value;
}

// The two numbers (degrees) of an effect line: right ascension, declination.
std::vector<double> NumbersOf(const std::string& line) {
    static const std::regex number(R"((-?\d+\.\d\d)°)");
    std::vector<double> found;
    for (auto m = std::sregex_iterator(line.begin(), line.end(), number); m != std::sregex_iterator(); ++m)
        found.push_back(std::strtod((*m)[1].str().c_str(), nullptr));
    return found;
}

TEST(ChartFacts, MoonChartQuotesTheThreeMeasurementsAsEntered) {
    const Observation o = DefaultObservation();
    const std::vector<std::string> facts = ChartFacts(StudyOf(o), ChartOfStudy::MoonMotion);
    ASSERT_EQ(facts.size(), 3u);
    // The shipped observation's third measurement: 27.12.2015, as the file has it.
    EXPECT_NE(facts[2].find("am " + o.InterestDayText + "." + o.InterestMonthText + "." + o.InterestYearText),
              std::string::npos) << facts[2];
    EXPECT_NE(facts[2].find("Rektaszension " + o.Ra3Text), std::string::npos) << facts[2];
    EXPECT_NE(facts[2].find("Deklination " + o.Dec3Text + "°"), std::string::npos) << facts[2];
    EXPECT_NE(facts[0].find("Rektaszension " + o.Ra1Text), std::string::npos) << facts[0];
}

TEST(ChartFacts, EffectChartGivesTheValuesAtTheInstantOfInterest) {
    const std::vector<std::string> facts = ChartFacts(StudyOf(PerfectlyMeasured()), ChartOfStudy::ParallaxEffect);
    ASSERT_EQ(facts.size(), 6u);
    std::vector<std::vector<double>> values;
    for (std::size_t k = 1; k < facts.size(); ++k) {
        values.push_back(NumbersOf(facts[k]));
        ASSERT_EQ(values.back().size(), 2u) << facts[k];
        // Each effect is the difference of two parallactic displacements of
        // at most 1.03° (the Moon's greatest horizontal parallax), in right
        // ascension stretched by 1/cos δ (δ below 20° here): no more than 2.2°.
        for (double v : values.back()) EXPECT_LE(std::fabs(v), 2.2) << facts[k];
    }
    // Measured without error, the third position deviates from each
    // interpolation of the first two exactly as the computed Moon does.
    for (int k = 0; k < 2; ++k) {
        EXPECT_NEAR(values[3][k], values[1][k], 0.011) << facts[4] << " / " << facts[2];
        EXPECT_NEAR(values[4][k], values[2][k], 0.011) << facts[5] << " / " << facts[3];
    }
    // Some effect at all: the site is 49° from the Earth's axis.
    EXPECT_GT(std::fabs(values[0][0]) + std::fabs(values[0][1]), 0.05) << facts[1];
}

// A photo's view as sentences: the position with its uncertainty and each
// star with its residual, or the photo's reason; decimal commas as on the view.
TEST(PhotoFacts, GiveThePositionAndEachStarOrTheReason) {
    PhotoMeasurement m;
    m.Measured = true;
    m.RaDeg = 56.42541L, m.DecDeg = -2.5L;
    m.SigmaRaDeg = 0.0029L, m.SigmaDecDeg = 0.0022L;
    PhotoStar aldebaran;
    aldebaran.Name = "Aldebaran", aldebaran.Mag = 0.87L, aldebaran.ResidualArcsec = 6.44L;
    PhotoStar lambda;
    lambda.Name = "λ Tau", lambda.Mag = 3.41L, lambda.ResidualArcsec = 11.6L;
    m.Stars = {aldebaran, lambda};
    EXPECT_EQ(PhotoFacts(m), (std::vector<std::string>{
        "Gemessene Mitte des Mondes: Rektaszension 56,4254°, Deklination -2,5000°, Unsicherheit 0,0029° bzw. 0,0022°.",
        "Erkannte Sterne: 2.",
        "Aldebaran, Helligkeit 0,9 mag, Restfehler 6,4 Bogensekunden.",
        "λ Tau, Helligkeit 3,4 mag, Restfehler 11,6 Bogensekunden."}));
    PhotoMeasurement refused;
    refused.Reason = "Auf dem Foto ist kein Mond zu finden.";
    EXPECT_EQ(PhotoFacts(refused), std::vector<std::string>{"Das Foto gibt keine Position: Auf dem Foto ist kein Mond zu finden."});
    // Measured, yet not a finite number: said so, never a number.
    m.RaDeg = std::nan("");
    ASSERT_EQ(PhotoFacts(m).size(), 1u);
    EXPECT_NE(PhotoFacts(m)[0].find("keinen endlichen Wert"), std::string::npos);
}

}  // namespace
