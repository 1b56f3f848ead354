// SPDX-License-Identifier: GPL-3.0-or-later
#include "study/Distance.h"

#include <cmath>
#include <cstdio>

#include "study/Interpolation.h"

namespace {

// The fit runs in the parallax factor q = 1/k: the parallactic share of D
// grows almost in proportion to it, so D(q) is nearly a straight line and
// Gauss-Newton steps land on the minimum within a few rounds.
constexpr long double DerivativeStep = 1e-4L;      // in q, for the central difference
constexpr long double ScaleTolerance = 1e-11L;     // in k; the result is asked to 1e-9
constexpr int MostFitRounds = 40;
// Nearer than this the topocentric formulas leave their range (the Moon
// would stand inside or at the Earth); a fit that goes there has no answer.
constexpr long double NearestEarthRadii = 3;
// A range wider than this share of the estimate says nothing of the distance.
constexpr long double WidestRangeShare = 0.5L;

// The geocentric Moon at an instant, with the CET date and clock that give
// the site's sidereal time: the series are asked once per instant.
struct SeriesMoon {
    long double Jd = 0;
    TCalDate Date{};
    long double Clock = 0;
    TPolar Geocentric{};
};

SeriesMoon SeriesMoonAt(long double jd) {
    SeriesMoon m;
    m.Jd = jd;
    CalendarDate(m.Date, m.Clock, jd);
    m.Geocentric = MoonEquatorial(jd);
    return m;
}

// The topocentric Moon with the distance 1/q times the series' (q = 0: as
// seen from the Earth's centre), in the frame of p.
TPolar ScaledTopocentric(const ParallaxResults& p, const SeriesMoon& m, long double q) {
    TPolar moon = m.Geocentric;
    if (q != 0)
        MakeTopocentric(moon, p.Site, m.Date, m.Clock, p.Site.Site.Lon,
                        moon.R / (EarthRadiiPerAu * q));
    return InFrame(moon, m.Jd, p.Frame);
}

TVector UnitVector(const TPolar& p) {
    TVector v{};
    VecFromPolar({1, p.Lon, p.Lat}, v);
    VecNormalize(v);
    return v;
}

// One measured position that the fit uses: its deviation from the great
// circle of the measured ends and where it lies in the interval.
struct FitPoint {
    SeriesMoon Moon;
    long double Fraction = 0;  // (t - start) / (end - start)
    long double CosDec = 1;    // weight of the right ascension
    SkyOffset Measured;
};

// The model at the parallax factor q for every fit point.
struct FitModel {
    SeriesMoon Start, End;
    std::vector<FitPoint> Points;
};

bool ModelDeviations(const ParallaxResults& p, const FitModel& model, long double q,
                     std::vector<SkyOffset>& out) {
    const std::vector<FitPoint>& points = model.Points;
    const TVector u = UnitVector(ScaledTopocentric(p, model.Start, q));
    const TVector v = UnitVector(ScaledTopocentric(p, model.End, q));
    TVector w{};
    if (!GreatCircleW(u, v, w)) return false;
    const long double hours = (p.JdEnd - p.JdStart) * 24;
    const long double omega = ArcCosine(VecDot(u, v)) / hours;
    out.clear();
    for (const FitPoint& f : points) {
        const TPolar moon = ScaledTopocentric(p, f.Moon, q);
        const TPolar g = GreatCircleAt(u, w, omega, (f.Moon.Jd - p.JdStart) * 24);
        out.push_back({HalfTurnDifference(moon.Lon - g.Lon), moon.Lat - g.Lat});
    }
    return true;
}

FitModel MakeFitModel(const ParallaxResults& p) {
    FitModel model;
    model.Start = SeriesMoonAt(p.JdStart);
    model.End = SeriesMoonAt(p.JdEnd);
    std::vector<FitPoint>& points = model.Points;
    auto add = [&](const TPolar& position, long double jd) {
        const MeasuredEffect m = MeasuredDeviation(p, position, jd);
        FitPoint f;
        f.Moon = SeriesMoonAt(jd);
        f.Fraction = (jd - p.JdStart) / (p.JdEnd - p.JdStart);
        f.CosDec = std::cos(position.Lat);
        f.Measured = {HalfTurnDifference(m.AngleRa), m.AngleDec};
        points.push_back(f);
    };
    add(p.Measured3, p.JdInterest);
    for (const MeasuredInstant& m : p.MeasuredFurther) add(m.Position, m.Jd);
    return model;
}

struct Fit {
    bool ok = false;
    long double q = 0;
    std::vector<SkyOffset> slope;  // dD/dq at q, per point
};

// The rounds of Gauss-Newton on |W (D - D(q))|^2, started from the straight
// line through D(0) and D(1).
Fit SolveParallaxFactor(const ParallaxResults& p, const FitModel& model, long double qMax) {
    const std::vector<FitPoint>& points = model.Points;
    std::vector<SkyOffset> d0, d1, lo, hi;
    Fit fit;
    if (!ModelDeviations(p, model, 0, d0) || !ModelDeviations(p, model, 1, d1)) return fit;
    long double num = 0, den = 0;
    for (std::size_t j = 0; j < points.size(); ++j) {
        const long double w2 = points[j].CosDec * points[j].CosDec;
        const SkyOffset s{d1[j].Ra - d0[j].Ra, d1[j].Dec - d0[j].Dec};
        num += w2 * s.Ra * (points[j].Measured.Ra - d0[j].Ra) +
               s.Dec * (points[j].Measured.Dec - d0[j].Dec);
        den += w2 * s.Ra * s.Ra + s.Dec * s.Dec;
    }
    if (!(den > 0)) return fit;
    long double q = num / den;
    std::vector<SkyOffset> at;
    for (int round = 0; round < MostFitRounds; ++round) {
        if (!std::isfinite(q) || std::fabs(q) > qMax) return fit;
        if (!ModelDeviations(p, model, q, at) ||
            !ModelDeviations(p, model, q - DerivativeStep, lo) ||
            !ModelDeviations(p, model, q + DerivativeStep, hi))
            return fit;
        fit.slope.clear();
        long double g = 0, n = 0;
        for (std::size_t j = 0; j < points.size(); ++j) {
            const long double w2 = points[j].CosDec * points[j].CosDec;
            const SkyOffset s{HalfTurnDifference(hi[j].Ra - lo[j].Ra) / (2 * DerivativeStep),
                              (hi[j].Dec - lo[j].Dec) / (2 * DerivativeStep)};
            fit.slope.push_back(s);
            g += w2 * s.Ra * HalfTurnDifference(points[j].Measured.Ra - at[j].Ra) +
                 s.Dec * (points[j].Measured.Dec - at[j].Dec);
            n += w2 * s.Ra * s.Ra + s.Dec * s.Dec;
        }
        if (!(n > 0)) return fit;
        const long double step = g / n;
        q += step;
        // The change of k = 1/q that this step made.
        const long double kChange = std::fabs(step / (q * (q - step)));
        if (kChange <= ScaleTolerance || (q <= 0 && std::fabs(step) <= ScaleTolerance)) {
            fit.ok = std::isfinite(q) && std::fabs(q) <= qMax;
            fit.q = q;
            return fit;
        }
    }
    return fit;
}

// The standard error of q from the error sigma (radians) of every measured
// coordinate, propagated linearly: a point's deviation takes its own
// position with weight 1 and the two ends with 1 - f and f.
long double ParallaxFactorError(const std::vector<FitPoint>& points,
                                const std::vector<SkyOffset>& slope, long double sigma) {
    long double n = 0, own = 0;
    long double startRa = 0, endRa = 0, startDec = 0, endDec = 0;
    for (std::size_t j = 0; j < points.size(); ++j) {
        const FitPoint& f = points[j];
        const long double aRa = f.CosDec * f.CosDec * slope[j].Ra;
        const long double aDec = slope[j].Dec;
        n += aRa * slope[j].Ra + aDec * slope[j].Dec;
        own += aRa * aRa + aDec * aDec;
        startRa += aRa * (1 - f.Fraction);
        startDec += aDec * (1 - f.Fraction);
        endRa += aRa * f.Fraction;
        endDec += aDec * f.Fraction;
    }
    const long double sum = own + startRa * startRa + startDec * startDec + endRa * endRa +
                            endDec * endDec;
    return sigma * std::sqrt(sum) / n;
}

std::string Fixed(long double value, int decimals) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.*Lf", decimals, value);
    return buffer;
}

// Whole numbers for a wide range, tenths where whole ones would blur it.
std::string RangeFigure(long double value, long double width) {
    return Fixed(value, width >= 5 ? 0 : 1);
}

// "372 000": thousands of km, the digits grouped by a blank.
std::string KmText(long double km) {
    const long long thousands = std::llround(km / 1000);
    return std::to_string(thousands) + " 000";
}

}  // namespace

bool ModelDeviation(const ParallaxResults& p, long double jd, long double scale,
                    SkyOffset& deviation) {
    FitModel model;
    model.Start = SeriesMoonAt(p.JdStart);
    model.End = SeriesMoonAt(p.JdEnd);
    model.Points.resize(1);
    model.Points[0].Moon = SeriesMoonAt(jd);
    std::vector<SkyOffset> out;
    if (!(scale > 0) || !ModelDeviations(p, model, 1 / scale, out)) return false;
    deviation = out[0];
    return true;
}

MoonDistance MeasureMoonDistance(const ParallaxResults& p, long double measurementErrorDeg) {
    MoonDistance d;
    d.MeasurementErrorDeg = measurementErrorDeg;
    d.SeriesEarthRadii = MoonEquatorial(p.JdInterest).R;
    d.SeriesKm = d.SeriesEarthRadii * KmPerEarthRadius;
    const std::string sigmaText = MeasurementErrorText(measurementErrorDeg) + "°";
    const long double sigma = measurementErrorDeg * RadPerDeg;
    auto none = [&d](std::string reason) {
        d.Found = false;
        d.Reason = std::move(reason);
        return d;
    };

    const FitModel model = MakeFitModel(p);
    const std::vector<FitPoint>& points = model.Points;
    std::vector<SkyOffset> d0, d1;
    if (!ModelDeviations(p, model, 0, d0) || !ModelDeviations(p, model, 1, d1))
        return none("Die berechneten Mondpositionen am Anfang und am Ende spannen keinen "
                    "Großkreis auf, daher gibt es keine Entfernung.");
    // The largest parallactic share of a computed deviation, as an arc.
    long double largest = 0;
    for (std::size_t j = 0; j < points.size(); ++j)
        largest = std::fmax(largest, std::hypot(points[j].CosDec * (d1[j].Ra - d0[j].Ra),
                                                d1[j].Dec - d0[j].Dec));
    // Near a pole the site hardly turns with the Earth: at the equator the
    // same instants would show the effect, so the site is named, not the interval.
    constexpr long double PolarRhoCosLat = 0.5L;  // beyond about 60° of latitude
    if (largest < sigma && p.Site.RhoCosLat < PolarRhoCosLat &&
        (p.Site.RhoCosLat < 1e-9L || largest >= sigma * p.Site.RhoCosLat))
        return none("Am Beobachtungsort (geogr. Breite " + Fixed(p.Site.Site.Lat / RadPerDeg, 2) +
                    "°) trägt die Drehung der Erde den Beobachter kaum mit, weil er nahe am Pol "
                    "steht, daher ist der berechnete parallaktische Anteil der Abweichung mit " +
                    Fixed(largest / RadPerDeg, 2) + "° kleiner als der Messfehler von " +
                    sigmaText + ". Von dort lässt sich die Entfernung des Mondes nicht bestimmen.");
    if (largest < sigma)
        return none("Der berechnete parallaktische Anteil der Abweichung ist mit " +
                    Fixed(largest / RadPerDeg, 2) + "° kleiner als der Messfehler von " +
                    sigmaText +
                    ", etwa weil der interessierende Zeitpunkt zu nah an einem Ende des "
                    "Bezugsintervalls liegt oder das Bezugsintervall zu kurz ist. Aus diesen "
                    "Messwerten lässt sich die Entfernung nicht bestimmen.");

    const long double qMax = d.SeriesEarthRadii / NearestEarthRadii;
    const Fit fit = SolveParallaxFactor(p, model, qMax);
    if (!fit.ok)
        return none("Zu diesen Messwerten passt keine Entfernung des Mondes: die Ausgleichsrechnung "
                    "führt näher als " + Fixed(NearestEarthRadii, 0) +
                    " Erdradien an die Erde oder findet keinen Wert. Bitte die Messwerte prüfen.");
    const long double q = fit.q;
    const long double dq = ParallaxFactorError(points, fit.slope, sigma);
    if (!std::isfinite(dq))
        return none("Aus diesen Messwerten ergibt sich keine endliche Unsicherheit der "
                    "Entfernung.");
    if (q <= 0)
        return none("Die gemessene Abweichung weist gegen den parallaktischen Effekt, zu ihr "
                    "passt keine Entfernung des Mondes. Bitte die Messwerte prüfen.");
    const long double r = d.SeriesEarthRadii;
    d.Scale = 1 / q;
    d.EarthRadii = r / q;
    d.Km = d.EarthRadii * KmPerEarthRadius;
    d.LowerEarthRadii = r / (q + dq);
    if (q - dq <= 0)
        return none("Bei " + sigmaText + " Messfehler passen diese Messwerte zu jeder Entfernung "
                    "über " + Fixed(d.LowerEarthRadii, 0) +
                    " Erdradien, daher lässt sich die Entfernung nicht bestimmen.");
    d.UpperEarthRadii = r / (q - dq);
    const long double width = d.UpperEarthRadii - d.LowerEarthRadii;
    if (width > WidestRangeShare * d.EarthRadii)
        return none("Bei " + sigmaText + " Messfehler lassen diese Messwerte " +
                    RangeFigure(d.LowerEarthRadii, width) + " bis " +
                    RangeFigure(d.UpperEarthRadii, width) +
                    " Erdradien zu, mehr als die Hälfte des Schätzwerts von " +
                    Fixed(d.EarthRadii, 1) +
                    " Erdradien, daher lässt sich die Entfernung nicht bestimmen.");
    d.Found = true;
    return d;
}

std::string MeasurementErrorText(long double deg) {
    std::string text = Fixed(deg, 2);
    while (text.back() == '0') text.pop_back();
    if (text.back() == '.') text.pop_back();
    return text;
}

std::vector<std::string> DistanceLines(const MoonDistance& d) {
    const std::string series =
        "nach den Reihen: " + Fixed(d.SeriesEarthRadii, 1) + " Erdradien";
    if (!d.Found)
        return {"Entfernung des Mondes aus den Messwerten: nicht zu bestimmen.", d.Reason,
                "Entfernung " + series + "."};
    const long double width = d.UpperEarthRadii - d.LowerEarthRadii;
    return {"Entfernung des Mondes aus den Messwerten: " + Fixed(d.EarthRadii, 1) +
                " Erdradien (" + KmText(d.Km) + " km),",
            RangeFigure(d.LowerEarthRadii, width) + " bis " +
                RangeFigure(d.UpperEarthRadii, width) + " Erdradien bei " +
                MeasurementErrorText(d.MeasurementErrorDeg) + "° Messfehler; " + series};
}

std::string DistanceText(const MoonDistance& d) {
    std::string text;
    for (const std::string& line : DistanceLines(d)) text += (text.empty() ? "" : " ") + line;
    return text;
}
