// SPDX-License-Identifier: GPL-3.0-or-later
#include "study/Plausibility.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "astro/Mathe.h"

namespace {

// The quantile of the standard normal distribution at 0.999.
constexpr long double NormalQuantile999 = 3.0902323L;
// The slips are tried on the first few positions: enough to tell them apart,
// few enough to stay fast for a file of a thousand further measurements.
constexpr std::size_t MostSlipPoints = 8;
// A slip explains the positions when its misfit is well below the one
// without it and within a few times what the stated error explains (real
// positions carry more than noise: refraction, the series' own error).
constexpr long double SlipGain = 4;
constexpr long double SlipLeeway = 4;
// Years tried on either side of the typed one (the Moon's nodes turn in
// 18.6 years, so a slip of a decade or two is still told apart).
constexpr int YearsAround = 25;
constexpr long double HoursPerDay = 24;
constexpr long double DegreesPerHour = 15;

std::string LineNote(int line) {
    return line > 0 ? " (Zeile " + std::to_string(line) + ")" : "";
}

// The computed Moon at jd, topocentric at the series' distance, in frame.
TPolar ComputedIn(const ParallaxResults& p, long double jd, long double q, Equinox frame) {
    TCalDate date{};
    long double clock = 0;
    CalendarDate(date, clock, jd);
    TPolar moon = MoonEquatorial(jd);
    MakeTopocentric(moon, p.Site, date, clock, p.Site.Site.Lon, moon.R / (EarthRadiiPerAu * q));
    return InFrame(moon, jd, frame);
}

ScaledOffset OffsetOf(const TPolar& measured, const TPolar& computed, long double sigma) {
    return {HalfTurnDifference(measured.Lon - computed.Lon) / sigma,
            (measured.Lat - computed.Lat) / sigma};
}

long double Square(const ScaledOffset& o) { return o.Ra * o.Ra + o.Dec * o.Dec; }

// A hypothesis about when the positions were really taken: the instant (UT)
// made from the one the program takes.
struct Slip {
    std::string text;
    long double (*instant)(long double jd, long double arg);
    long double arg;
};

long double Shifted(long double jd, long double days) { return jd + days; }

// The same CET date and clock in another year.
long double InYear(long double jd, long double yearShift) {
    TCalDate date{};
    long double clock = 0;
    CalendarDate(date, clock, jd);
    date.Year += static_cast<int32_t>(yearShift);
    return JulianDate(date, clock);
}

// The misfit with the slip mended, in whichever frame fits better: a
// chart for J2000 read with the frame of date (or the other way round) is
// no reason to miss a clock an hour off.
long double SlipMisfit(const ParallaxResults& p, const std::vector<MeasuredPoint>& points,
                       long double sigma, const Slip& slip) {
    long double chi2[2] = {0, 0};
    for (const MeasuredPoint& m : points) {
        const long double jd = slip.instant(m.Jd, slip.arg);
        if (!std::isfinite(jd)) return INFINITY;
        TCalDate date{};
        long double clock = 0;
        CalendarDate(date, clock, jd);
        TPolar moon = MoonEquatorial(jd);
        MakeTopocentric(moon, p.Site, date, clock, p.Site.Site.Lon, moon.R / EarthRadiiPerAu);
        chi2[0] += Square(OffsetOf(m.Position, InFrame(moon, jd, Equinox::OfDate), sigma));
        chi2[1] += Square(OffsetOf(m.Position, InFrame(moon, jd, Equinox::J2000), sigma));
    }
    return std::fmin(chi2[0], chi2[1]);
}

std::vector<Slip> SlipsToTry(const ParallaxResults& p) {
    std::vector<Slip> slips = {
        // Summer time typed as CET: the true instant is an hour before the
        // one the program takes; a clock in UT: an hour after it.
        {"Die Messwerte passen zu Uhrzeiten eine Stunde früher – in MESZ statt MEZ gemessen?",
         Shifted, -1 / HoursPerDay},
        {"Die Messwerte passen zu Uhrzeiten eine Stunde später – in UT statt MEZ gemessen?",
         Shifted, 1 / HoursPerDay},
        {"Die Messwerte passen zu Zeitpunkten einen Tag früher – ist das Datum richtig?", Shifted,
         -1},
        {"Die Messwerte passen zu Zeitpunkten einen Tag später – ist das Datum richtig?", Shifted,
         1},
    };
    TCalDate date{};
    long double clock = 0;
    CalendarDate(date, clock, p.JdStart);
    std::vector<int32_t> years;
    for (int32_t k = 1; k <= YearsAround; ++k) {
        years.push_back(date.Year - k);
        years.push_back(date.Year + k);
    }
    // A year typed with two digits, or with a sign slipped in.
    const int32_t typed = std::abs(date.Year);
    if (typed < 100) {
        years.push_back(2000 + typed);
        years.push_back(1900 + typed);
    }
    for (int32_t year : years)
        slips.push_back({"Die Messwerte passen zum Jahr " + std::to_string(year) + " statt " +
                             std::to_string(date.Year) + " – ist das Jahr richtig?",
                         InYear, static_cast<long double>(year - date.Year)});
    return slips;
}

// A position alone that fits with its coordinates swapped or its right
// ascension read in the other unit.
std::string PositionSlip(const MeasuredPoint& m, const TPolar& computed, long double sigma,
                         long double bound) {
    const long double raDeg = m.Position.Lon / RadPerDeg, decDeg = m.Position.Lat / RadPerDeg;
    struct Candidate { long double raDeg, decDeg; const char* text; };
    const long double swappedDec = raDeg > 180 ? raDeg - 360 : raDeg;
    const Candidate candidates[] = {
        {decDeg < 0 ? decDeg + 360 : decDeg, swappedDec,
         " passt zu vertauschter Rektaszension und Deklination."},
        {std::fmod(raDeg * DegreesPerHour, 360.0L), decDeg,
         " passt mit der Rektaszension mal 15 – in Stunden statt in Grad eingetragen?"},
        {raDeg / DegreesPerHour, decDeg,
         " passt mit der Rektaszension durch 15 – in Grad statt in Stunden eingetragen?"},
    };
    for (const Candidate& c : candidates) {
        if (std::fabs(c.decDeg) > 90) continue;
        const TPolar moved{1, c.raDeg * RadPerDeg, c.decDeg * RadPerDeg};
        if (Square(OffsetOf(moved, computed, sigma)) <= bound) return Capitalised(m.Label) + c.text;
    }
    return "";
}

}  // namespace

std::string Capitalised(std::string text) {
    if (!text.empty() && text[0] >= 'a' && text[0] <= 'z') text[0] = char(text[0] - 'a' + 'A');
    return text;
}

std::vector<MeasuredPoint> MeasuredPoints(const ParallaxResults& p, const PositionLines& lines) {
    std::vector<MeasuredPoint> points = {
        {"die Position am Anfang" + LineNote(lines.Start), p.JdStart, p.Measured1},
        {"die Position zum interessierenden Zeitpunkt" + LineNote(lines.Interest), p.JdInterest,
         p.Measured3},
        {"die Position am Ende" + LineNote(lines.End), p.JdEnd, p.Measured2},
    };
    for (std::size_t k = 0; k < p.MeasuredFurther.size(); ++k) {
        const int line = k < lines.Further.size() ? lines.Further[k] : 0;
        points.push_back({line > 0 ? "die weitere Messung in Zeile " + std::to_string(line)
                                   : "die weitere Messung " + std::to_string(k + 1),
                          p.MeasuredFurther[k].Jd, p.MeasuredFurther[k].Position});
    }
    return points;
}

TPolar ComputedMoon(const ParallaxResults& p, long double jd, long double q) {
    return ComputedIn(p, jd, q, p.Frame);
}

long double MoonAltitudeAt(const ParallaxResults& p, long double jd) {
    TCalDate date{};
    long double clock = 0;
    CalendarDate(date, clock, jd);
    TPolar moon = MoonEquatorial(jd);
    // Altitudes belong to the frame of date, where the sidereal time does.
    const long double theta = SiderealTime(date, clock, p.Site.Site.Lon);
    TopocentricShift(moon.Lon, moon.Lat, moon.R / EarthRadiiPerAu, p.Site.RhoSinLat,
                     p.Site.RhoCosLat, theta);
    EquToHorizon(moon.Lon, moon.Lat, p.Site.SinLat, p.Site.CosLat, theta);
    return moon.Lat;
}

std::vector<ScaledOffset> OffsetsFromComputed(const ParallaxResults& p,
                                              const std::vector<MeasuredPoint>& points,
                                              long double q, long double sigma) {
    std::vector<ScaledOffset> out;
    out.reserve(points.size());
    for (const MeasuredPoint& m : points)
        out.push_back(OffsetOf(m.Position, ComputedMoon(p, m.Jd, q), sigma));
    return out;
}

long double ChiSquareBound(int k) {
    const long double a = 2.0L / (9.0L * k);
    const long double c = 1 - a + NormalQuantile999 * std::sqrt(a);
    return k * c * c * c;
}

std::string LikelySlip(const ParallaxResults& p, const std::vector<MeasuredPoint>& points,
                       long double sigma) {
    const std::vector<MeasuredPoint> tried(
        points.begin(), points.begin() + static_cast<std::ptrdiff_t>(
                                             std::min(points.size(), MostSlipPoints)));
    const int freedom = 2 * static_cast<int>(tried.size());
    const Slip none{"", Shifted, 0};
    const long double misfit = SlipMisfit(p, tried, sigma, none);
    const long double bound = ChiSquareBound(freedom);
    std::string best;
    long double bestMisfit = std::fmin(SlipLeeway * bound, misfit / SlipGain);
    for (const Slip& slip : SlipsToTry(p)) {
        const long double m = SlipMisfit(p, tried, sigma, slip);
        if (m <= bestMisfit) {
            bestMisfit = m;
            best = slip.text;
        }
    }
    if (!best.empty()) return best;
    // One position alone may be mistyped.
    const long double one = ChiSquareBound(2);
    std::string text;
    for (const MeasuredPoint& m : tried) {
        const TPolar computed = ComputedMoon(p, m.Jd, 1);
        if (Square(OffsetOf(m.Position, computed, sigma)) <= one) continue;
        const std::string said = PositionSlip(m, computed, sigma, one);
        if (!said.empty()) text += (text.empty() ? "" : " ") + said;
    }
    return text;
}

bool OtherFrameFitsBetter(const ParallaxResults& p, const std::vector<MeasuredPoint>& points,
                          long double sigma) {
    const Equinox other = p.Frame == Equinox::OfDate ? Equinox::J2000 : Equinox::OfDate;
    long double here = 0, there = 0;
    for (const MeasuredPoint& m : points) {
        here += Square(OffsetOf(m.Position, ComputedIn(p, m.Jd, 1, p.Frame), sigma));
        there += Square(OffsetOf(m.Position, ComputedIn(p, m.Jd, 1, other), sigma));
    }
    const long double bound = ChiSquareBound(2 * static_cast<int>(points.size()));
    return here > bound && there <= std::fmin(bound, here / SlipGain);
}
