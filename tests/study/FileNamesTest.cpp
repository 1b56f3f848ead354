// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "study/FileNames.h"
#include "study/Observation.h"

namespace {

TEST(MeasurementDownloadName, NamesStartAndSiteWithTheirHemispheres) {
    // The shipped observation: 26 December 2015 at 48.93° N, 8.95° E.
    EXPECT_EQ(MeasurementDownloadName(DefaultObservation()), "Messwerte_2015-12-26_48.93N_8.95E.csv");

    struct Case { long double lat, lon; TCalDate start; const char* name; };
    const Case cases[] = {
        // south and west: the letter instead of a minus, the number as it is
        {-33.868L, -70.65L, {5, 3, 2024}, "Messwerte_2024-03-05_33.87S_70.65W.csv"},
        // a value that rounds to zero has no hemisphere of its own
        {-0.004L, -0.001L, {1, 1, 2000}, "Messwerte_2000-01-01_0.00N_0.00E.csv"},
        {90.0L, 179.999L, {31, 12, 1999}, "Messwerte_1999-12-31_90.00N_180.00E.csv"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Observation o = DefaultObservation();
        o.LatDeg = c.lat;
        o.LonDeg = c.lon;
        o.StartDate = c.start;
        const std::string name = MeasurementDownloadName(o);
        EXPECT_EQ(name, c.name);
        EXPECT_EQ(name.find_first_not_of("0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ._-"),
                  std::string::npos);
    }
}

}  // namespace
