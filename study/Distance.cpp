// SPDX-License-Identifier: GPL-3.0-or-later
#include "study/Distance.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "study/Interpolation.h"

namespace {

using namespace DistanceFitRules;

// The step in q over which the positions' dependence on the distance is
// taken as a straight line.
constexpr long double ScatterStep = 0.01L;
// The standard normal quantile of the test of the distance against the
// series' (0.1 %, two-sided).
constexpr long double DistanceTestQuantile = 3.290527L;
// The Moon's altitude below which a measured position cannot be one.
constexpr long double HorizonDeg = 0;
// Labels named in a reason before "und N weitere".
constexpr std::size_t MostNamedPositions = 3;
// Farther than this from the computed Moon (and that many stated errors) a
// position is none of the Moon's at any distance: the parallax moves it by
// about 1° at most.
constexpr long double GrossOffsetDeg = 2;
constexpr long double GrossOffsetSigmas = 5;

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

// dD/dq at q for every fit point, by a central difference.
bool ModelSlopes(const ParallaxResults& p, const FitModel& model, long double q,
                 std::vector<SkyOffset>& slope) {
    std::vector<SkyOffset> lo, hi;
    if (!ModelDeviations(p, model, q - DerivativeStep, lo) ||
        !ModelDeviations(p, model, q + DerivativeStep, hi))
        return false;
    slope.clear();
    for (std::size_t j = 0; j < lo.size(); ++j)
        slope.push_back({HalfTurnDifference(hi[j].Ra - lo[j].Ra) / (2 * DerivativeStep),
                         (hi[j].Dec - lo[j].Dec) / (2 * DerivativeStep)});
    return true;
}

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

namespace {

std::string Names(const std::vector<std::string>& labels) {
    std::string text;
    const std::size_t named = std::min(labels.size(), MostNamedPositions);
    for (std::size_t k = 0; k < named; ++k) {
        if (k > 0) text += k + 1 == named && labels.size() == named ? " und " : ", ";
        text += labels[k];
    }
    if (labels.size() > named)
        text += " und " + std::to_string(labels.size() - named) + " weitere";
    return text;
}

// Each measured position against the computed Moon at the series' distance.
std::vector<PositionCheck> CheckPositions(const ParallaxResults& p,
                                          const std::vector<MeasuredPoint>& measured,
                                          const std::vector<ScaledOffset>& off,
                                          long double sigma) {
    std::vector<PositionCheck> checks;
    for (std::size_t k = 0; k < measured.size(); ++k) {
        PositionCheck c;
        c.Label = measured[k].Label;
        c.OffsetSigmas = std::hypot(off[k].Ra, off[k].Dec);
        c.OffsetDeg = c.OffsetSigmas * sigma / RadPerDeg;
        c.AltitudeDeg = MoonAltitudeAt(p, measured[k].Jd) / RadPerDeg;
        checks.push_back(c);
    }
    return checks;
}

std::string BelowHorizon(const std::vector<PositionCheck>& checks) {
    std::vector<std::string> labels;
    long double lowest = 0;
    for (const PositionCheck& c : checks)
        if (c.AltitudeDeg < HorizonDeg) {
            labels.push_back(c.Label);
            lowest = std::fmin(lowest, c.AltitudeDeg);
        }
    if (labels.empty()) return "";
    const bool one = labels.size() == 1;
    return Capitalised(Names(labels)) + (one ? " kann" : " können") +
           " nicht gemessen worden sein: der Mond stand dann " + (one ? "" : "bis zu ") +
           Fixed(-lowest, 0) + "° unter dem Horizont.";
}

std::string LowMoon(const std::vector<PositionCheck>& checks) {
    const PositionCheck* low = nullptr;
    for (const PositionCheck& c : checks)
        if (c.AltitudeDeg < LowestClearAltitudeDeg && (!low || c.AltitudeDeg < low->AltitudeDeg))
            low = &c;
    if (!low) return "";
    return "Der Mond stand nur " + Fixed(low->AltitudeDeg, 0) + "° über dem Horizont, als " +
           low->Label + " gemessen wurde: so tief hebt ihn die Brechung des Lichts in der Luft "
           "(Refraktion) merklich an, das verfälscht die Entfernung.";
}

// The positions against the computed ones at the distance that fits them
// best (least squares in q, which moves every position along its parallax
// almost in proportion): χ² with 2n - 1 degrees of freedom. And the offset
// all of them share at the series' distance: the fit in q would take up
// much of it (the parallax moves all positions much the same way), and a
// clock an hour off bends the distance just so. at1 and atStep are the
// offsets at q = 1 and 1 + step.
struct Scatter {
    long double chi2 = 0;
    int freedom = 0;
    ScaledOffset mean;
    long double sharedChi2 = 0;
};

Scatter ScatterAbout(const std::vector<ScaledOffset>& at1,
                     const std::vector<ScaledOffset>& atStep) {
    long double num = 0, den = 0;
    for (std::size_t k = 0; k < at1.size(); ++k) {
        const long double gRa = (atStep[k].Ra - at1[k].Ra) / ScatterStep;
        const long double gDec = (atStep[k].Dec - at1[k].Dec) / ScatterStep;
        num -= gRa * at1[k].Ra + gDec * at1[k].Dec;
        den += gRa * gRa + gDec * gDec;
    }
    const long double shift = den > 0 ? num / den : 0;
    Scatter s;
    for (std::size_t k = 0; k < at1.size(); ++k) {
        const ScaledOffset r{at1[k].Ra + shift * (atStep[k].Ra - at1[k].Ra) / ScatterStep,
                             at1[k].Dec + shift * (atStep[k].Dec - at1[k].Dec) / ScatterStep};
        s.chi2 += r.Ra * r.Ra + r.Dec * r.Dec;
        s.mean.Ra += at1[k].Ra;
        s.mean.Dec += at1[k].Dec;
    }
    const long double n = static_cast<long double>(at1.size());
    s.freedom = 2 * static_cast<int>(at1.size()) - 1;
    s.mean.Ra /= n;
    s.mean.Dec /= n;
    s.sharedChi2 = n * (s.mean.Ra * s.mean.Ra + s.mean.Dec * s.mean.Dec);
    return s;
}

const PositionCheck& FarthestPosition(const std::vector<PositionCheck>& checks) {
    const PositionCheck* far = &checks.front();
    for (const PositionCheck& c : checks)
        if (c.OffsetSigmas > far->OffsetSigmas) far = &c;
    return *far;
}

std::string Joined(const std::vector<std::string>& sentences) {
    std::string text;
    for (const std::string& s : sentences)
        if (!s.empty()) text += (text.empty() ? "" : " ") + s;
    return text;
}

// The distance in the frame of p; frameNote, when not empty, says that
// the positions were found to belong to this frame rather than the chosen one.
MoonDistance MeasureIn(const ParallaxResults& p, long double measurementErrorDeg,
                       const std::vector<MeasuredPoint>& measured, const std::string& frameNote) {
    MoonDistance d;
    d.MeasurementErrorDeg = measurementErrorDeg;
    d.SeriesEarthRadii = MoonEquatorial(p.JdInterest).R;
    d.SeriesKm = d.SeriesEarthRadii * KmPerEarthRadius;
    const std::string sigmaText = MeasurementErrorText(measurementErrorDeg) + "°";
    const long double sigma = measurementErrorDeg * RadPerDeg;
    auto none = [&d, &frameNote](const std::string& reason) {
        d.Found = false;
        d.Reason = Joined({frameNote, reason});
        return d;
    };

    // The sky first: a position the Moon cannot have had gives no distance.
    const std::vector<ScaledOffset> atSeries = OffsetsFromComputed(p, measured, 1, sigma);
    d.Positions = CheckPositions(p, measured, atSeries, sigma);
    const std::string below = BelowHorizon(d.Positions);
    if (!below.empty())
        return none(Joined({below, LikelySlip(p, measured, sigma),
                            "Daher gibt es keine Entfernung."}));

    const FitModel model = MakeFitModel(p);
    const std::vector<FitPoint>& points = model.Points;
    std::vector<SkyOffset> d0, d1, designSlope;
    if (!ModelDeviations(p, model, 0, d0) || !ModelDeviations(p, model, 1, d1) ||
        !ModelSlopes(p, model, 1, designSlope))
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
    // What the geometry allows, at the series' distance: decided before the
    // estimate, so that noise never chooses which estimates are shown.
    d.DesignParallaxError = ParallaxFactorError(points, designSlope, sigma);
    if (!std::isfinite(d.DesignParallaxError))
        return none("Aus diesen Messwerten ergibt sich keine endliche Unsicherheit der "
                    "Entfernung.");

    const long double qMax = d.SeriesEarthRadii / NearestEarthRadii;
    const Fit fit = SolveParallaxFactor(p, model, qMax);
    // A distance that differs from the series' is the fit's business, not a
    // scatter: the positions are judged at the distance that suits them.
    const Scatter scatter =
        ScatterAbout(atSeries, OffsetsFromComputed(p, measured, 1 + ScatterStep, sigma));
    const bool scattered = scatter.chi2 > ChiSquareBound(scatter.freedom);
    d.ScatterFactor = scattered ? std::sqrt(scatter.chi2 / scatter.freedom) : 1;
    const long double dq = d.DesignParallaxError * d.ScatterFactor;
    const bool shared = scatter.sharedChi2 > ChiSquareBound(2);
    const bool otherDistance = fit.ok && std::fabs(fit.q - 1) > DistanceTestQuantile * dq;
    if (scattered || shared || otherDistance || !fit.ok) {
        const std::string slip = LikelySlip(p, measured, sigma);
        if (!slip.empty())
            return none(slip + " Ohne diese Korrektur wird keine Entfernung angegeben.");
    }
    const std::string scatterText = "Die Messwerte streuen " + Fixed(d.ScatterFactor, 1) +
                                    "-mal so stark wie bei " + sigmaText + " Messfehler erwartet";
    const bool tooWide = RangeQuantile * dq > WidestParallaxShare;
    if (scattered && tooWide) {
        const PositionCheck& far = FarthestPosition(d.Positions);
        return none(scatterText + " (am weitesten ab: " + far.Label + ", " +
                    Fixed(far.OffsetDeg, 2) +
                    "°). Bei dieser Streuung lässt sich die Entfernung nicht bestimmen.");
    }
    if (tooWide) {
        const std::string precision =
            "bestimmen diese Messwerte die Parallaxe nur auf ±" +
            Fixed(100 * RangeQuantile * dq, 0) + " % genau (mit 95 % Wahrscheinlichkeit)";
        return none("Bei " + sigmaText + " Messfehler " + precision +
                    ", daher lässt sich die Entfernung nicht bestimmen. Weitere Messungen zwischen "
                    "Anfang und Ende oder ein kleinerer Messfehler helfen.");
    }

    if (!fit.ok)
        return none("Zu diesen Messwerten passt keine Entfernung des Mondes: die Ausgleichsrechnung "
                    "führt näher als " + Fixed(NearestEarthRadii, 0) +
                    " Erdradien an die Erde oder findet keinen Wert. Bitte die Messwerte prüfen.");
    // Only where even the range's far end of the parallax is not positive
    // does no distance fit; else a small or negative estimate still bounds
    // the distance from below.
    if (fit.q + RangeQuantile * dq <= 0)
        return none("Die gemessene Abweichung weist gegen den parallaktischen Effekt, zu ihr "
                    "passt keine Entfernung des Mondes. Bitte die Messwerte prüfen.");

    // The parallax is estimated linearly, so its range holds the truth with
    // the stated probability, and each end turns into a distance; 1/q
    // itself is the median of the distances the noise allows.
    // Where the range is open upwards the estimate itself may be absurd
    // (or negative): it is kept only where it means a distance.
    const long double q = fit.q;
    const long double r = d.SeriesEarthRadii;
    d.LowerEarthRadii = r / (q + RangeQuantile * dq);
    d.UpperOpen = q - RangeQuantile * dq <= LeastParallaxShare;
    d.UpperEarthRadii = d.UpperOpen ? 0 : r / (q - RangeQuantile * dq);
    if (q > 0) {
        d.Scale = 1 / q;
        d.EarthRadii = r / q;
        d.Km = d.EarthRadii * KmPerEarthRadius;
    }

    std::vector<std::string> warnings = {frameNote};
    if (scattered) {
        const PositionCheck& far = FarthestPosition(d.Positions);
        warnings.push_back(scatterText + ", der Bereich ist entsprechend vergrößert (am "
                           "weitesten ab: " + far.Label + ", " + Fixed(far.OffsetDeg, 2) + "°).");
    }
    if (shared)
        warnings.push_back("Alle Positionen liegen gemeinsam um etwa " +
                           Fixed(std::hypot(scatter.mean.Ra, scatter.mean.Dec) *
                                     measurementErrorDeg, 2) +
                           "° neben den berechneten, wie bei einer falsch gehenden Uhr oder "
                           "einer verschobenen Karte, das verfälscht die Entfernung.");
    const PositionCheck& farthest = FarthestPosition(d.Positions);
    if (!scattered && farthest.OffsetDeg > GrossOffsetDeg &&
        farthest.OffsetSigmas > GrossOffsetSigmas)
        warnings.push_back(Capitalised(farthest.Label) + " liegt " +
                           Fixed(farthest.OffsetDeg, 2) +
                           "° von der berechneten Position, weiter als die Parallaxe den Mond "
                           "verschieben kann. Bitte die Messwerte prüfen.");
    if (otherDistance)
        warnings.push_back("Die Entfernung weicht um mehr als das Dreifache ihrer Unsicherheit "
                           "von der nach den Reihen ab. Bitte die Messwerte prüfen.");
    warnings.push_back(LowMoon(d.Positions));
    d.Warning = Joined(warnings);
    d.Found = true;
    return d;
}

}  // namespace

MoonDistance MeasureMoonDistance(const ParallaxResults& p, long double measurementErrorDeg,
                                 const PositionLines& lines) {
    const std::vector<MeasuredPoint> measured = MeasuredPoints(p, lines);
    if (!OtherFrameFitsBetter(p, measured, measurementErrorDeg * RadPerDeg))
        return MeasureIn(p, measurementErrorDeg, measured, "");
    // The charts keep the chosen frame; the distance and its checks take
    // the one the positions belong to, so that its offset is no scatter.
    ParallaxResults other = p;
    other.Frame = p.Frame == Equinox::OfDate ? Equinox::J2000 : Equinox::OfDate;
    return MeasureIn(other, measurementErrorDeg, measured,
                     p.Frame == Equinox::OfDate
                         ? "Die Messwerte passen zum Äquinoktium J2000 statt zu dem des Datums "
                           "(aus einer Karte oder einem Programm für J2000?), die Entfernung ist "
                           "daher mit J2000 berechnet."
                         : "Die Messwerte passen zum Äquinoktium des Datums statt zu J2000, die "
                           "Entfernung ist daher mit dem Äquinoktium des Datums berechnet.");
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
    const std::string chance = " (" + Fixed(100 * RangeConfidence, 0) + " %) bei " +
                               MeasurementErrorText(d.MeasurementErrorDeg) + "° Messfehler; ";
    std::vector<std::string> lines =
        d.UpperOpen
            ? std::vector<std::string>{"Entfernung des Mondes aus den Messwerten: mindestens " +
                                           Fixed(d.LowerEarthRadii, 0) + " Erdradien (" +
                                           KmText(d.LowerEarthRadii * KmPerEarthRadius) + " km),",
                                       "nach oben offen" + chance + series + "."}
            : std::vector<std::string>{
                  "Entfernung des Mondes aus den Messwerten: " + Fixed(d.EarthRadii, 1) +
                      " Erdradien (" + KmText(d.Km) + " km),",
                  RangeFigure(d.LowerEarthRadii, width) + " bis " +
                      RangeFigure(d.UpperEarthRadii, width) + " Erdradien" + chance + series +
                      "."};
    const std::string note = DistanceNote(d);
    if (!note.empty()) lines.push_back(note);
    return lines;
}

std::string DistanceNote(const MoonDistance& d) {
    if (!d.Found) return d.Reason;
    return Joined({d.UpperOpen ? "Nach oben offen: jede größere Entfernung ist möglich." : "",
                   d.Warning});
}

std::string DistanceText(const MoonDistance& d) {
    std::string text;
    for (const std::string& line : DistanceLines(d)) text += (text.empty() ? "" : " ") + line;
    return text;
}
