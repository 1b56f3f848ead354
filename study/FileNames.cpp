// SPDX-License-Identifier: GPL-3.0-or-later
#include "study/FileNames.h"

#include <cmath>
#include <cstdio>

namespace {

constexpr const char* Stem = "Messwerte_";
constexpr const char* Extension = ".csv";

// Degrees to two decimals and the hemisphere's letter; a value that rounds
// to zero has no sign ("0.00N", never "0.00S").
std::string SiteDegrees(long double deg, char positive, char negative) {
    char digits[64];
    std::snprintf(digits, sizeof digits, "%.2Lf", std::fabs(deg));
    const bool zero = std::string(digits) == "0.00";
    return std::string(digits) + (deg < 0.0L && !zero ? negative : positive);
}

std::string IsoDate(const TCalDate& d) {
    char text[48];
    std::snprintf(text, sizeof text, "%s%04d-%02d-%02d", d.Year < 0 ? "-" : "",
                  d.Year < 0 ? -d.Year : d.Year, d.Month, d.Day);
    return text;
}

}  // namespace

std::string MeasurementDownloadName(const Observation& o) {
    return Stem + IsoDate(o.StartDate) + "_" + SiteDegrees(o.LatDeg, 'N', 'S') + "_" +
           SiteDegrees(o.LonDeg, 'E', 'W') + Extension;
}
