// SPDX-License-Identifier: GPL-3.0-or-later
#include "study/ClassFit.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "astro/Mathe.h"
#include "study/Directions.h"
#include "study/InputChecks.h"
#include "study/Plausibility.h"
#include "study/Worksheet.h"

namespace {

using namespace DistanceFitRules;

// Sites nearer than this count as one place: the homes of one street.
constexpr long double SameSiteKm = 1;
// Turns NightGapHours into days, the unit of the Julian dates that GroupNights compares.
constexpr long double HoursPerDay = 24;

// One measured position of the night with what the model needs of it: the
// series' geocentric Moon at its instant (asked once), its site and frame.
struct JointPoint {
    // Points into the caller's ParallaxResults, so those results must outlive every point built
    // from them.
    const ParallaxResults* P = nullptr;
    long double Jd = 0;
    TCalDate Date{};
    long double Clock = 0;  // CET, for the site's sidereal time
    TPolar Geocentric{};
    TPolar Measured{};      // radians
    // The inverse of the file's error in radians. For example, an error of 0.1° is 0.001745 rad,
    // which gives a weight of about 573.
    long double Weight = 0; // 1 / error, per radian
    // The cosine of the measured declination. It turns a right-ascension difference into an arc on
    // the sky, so at 60° one radian of right ascension counts as half a radian.
    long double CosDec = 1;
};

// Gathers each member's start, instant of interest, end and further positions, in that order.
// Positions taken with the Moon below the horizon are dropped. The geocentric Moon is computed
// once per point here, so the fit's many rounds only redo the topocentric step.
std::vector<JointPoint> PointsOf(const std::vector<ClassMember>& members) {
    std::vector<JointPoint> points;
    for (const ClassMember& m : members) {
        const ParallaxResults& p = *m.Parallax;
        const long double weight = 1 / (m.MeasurementErrorDeg * RadPerDeg);
        auto add = [&](const TPolar& measured, long double jd) {
            // With the Moon below the horizon nobody measured it: a slip of
            // the file's, which its own row names.
            if (MoonAltitudeAt(p, jd) < 0) return;
            JointPoint j;
            j.P = &p;
            j.Jd = jd;
            // Date and clock are kept because MakeTopocentric takes them rather than the Julian
            // date.
            CalendarDate(j.Date, j.Clock, jd);
            j.Geocentric = MoonEquatorial(jd);
            j.Measured = measured;
            j.Weight = weight;
            j.CosDec = std::cos(measured.Lat);
            points.push_back(j);
        };
        add(p.Measured1, p.JdStart);
        add(p.Measured3, p.JdInterest);
        add(p.Measured2, p.JdEnd);
        for (const MeasuredInstant& f : p.MeasuredFurther) add(f.Position, f.Jd);
    }
    return points;
}

// The computed Moon of a point with the distance 1/q times the series'
// (q = 0: seen from the Earth's centre), in the frame of its file.
TPolar ModelAt(const JointPoint& j, long double q) {
    TPolar moon = j.Geocentric;
    if (q != 0)
        MakeTopocentric(moon, j.P->Site, j.Date, j.Clock, j.P->Site.Site.Lon,
                        moon.R / (EarthRadiiPerAu * q));
    // The measured coordinates are in the file's frame, so the model is turned into the same frame
    // before they are compared.
    return InFrame(moon, j.Jd, j.P->Frame);
}

// Measured minus computed, radians; right ascension the short way round.
SkyOffset Residual(const JointPoint& j, const TPolar& model) {
    // HalfTurnDifference keeps the difference short across 0 h. Measured 0.01 rad against computed
    // 6.27 rad gives about +0.023, not −6.26.
    return {HalfTurnDifference(j.Measured.Lon - model.Lon), j.Measured.Lat - model.Lat};
}

// A symmetric 3 x 3 matrix inverted; false when it is singular.
using Matrix3 = long double[3][3];
// Works for any 3 x 3 matrix: the inverse is the adjugate over the determinant. The determinant is
// expanded along row 0, and its cofactors c00..c02 double as the inverse's first column.
bool Invert3(const Matrix3& a, Matrix3& inv) {
    const long double c00 = a[1][1] * a[2][2] - a[1][2] * a[2][1];
    const long double c01 = a[1][2] * a[2][0] - a[1][0] * a[2][2];
    const long double c02 = a[1][0] * a[2][1] - a[1][1] * a[2][0];
    const long double det = a[0][0] * c00 + a[0][1] * c01 + a[0][2] * c02;
    // Written with ! so that a NaN determinant fails as well as a zero or infinite one.
    if (!(std::fabs(det) > 0) || !std::isfinite(det)) return false;
    inv[0][0] = c00 / det;
    inv[0][1] = (a[0][2] * a[2][1] - a[0][1] * a[2][2]) / det;
    inv[0][2] = (a[0][1] * a[1][2] - a[0][2] * a[1][1]) / det;
    inv[1][0] = c01 / det;
    inv[1][1] = (a[0][0] * a[2][2] - a[0][2] * a[2][0]) / det;
    inv[1][2] = (a[0][2] * a[1][0] - a[0][0] * a[1][2]) / det;
    inv[2][0] = c02 / det;
    inv[2][1] = (a[0][1] * a[2][0] - a[0][0] * a[2][1]) / det;
    inv[2][2] = (a[0][0] * a[1][1] - a[0][1] * a[1][0]) / det;
    return true;
}

// ok stays false unless SolveJoint converged with q finite and within ±qMax.
struct JointSolution {
    bool ok = false;
    long double q = 0;
    SkyOffset offset;
    long double chi2 = 0;  // weighted squares of the residuals at the solution
};

// The normal equations of the weighted squares of (measured - computed(q) -
// offset) at q and the offsets (a, b), and the squares themselves.
struct Normal {
    // n is the weighted design transposed times itself, and g is the same design times the
    // weighted residuals. Solving n·step = g gives one Gauss-Newton step in (q, a, b).
    Matrix3 n{};
    long double g[3] = {0, 0, 0};
    long double chi2 = 0;
};
// Each point costs three ModelAt calls, because the derivative in q is a central difference at q ±
// DerivativeStep. The offsets enter linearly: a only in right ascension and b only in declination.
// n depends only on the slopes and weights, never on the residuals.
Normal NormalAt(const std::vector<JointPoint>& points, long double q, long double a,
                long double b) {
    Normal e;
    for (const JointPoint& j : points) {
        const TPolar at = ModelAt(j, q), lo = ModelAt(j, q - DerivativeStep),
                     hi = ModelAt(j, q + DerivativeStep);
        const SkyOffset r = Residual(j, at);
        // Taken the short way round, so a track crossing 0 h between lo and hi does not give a
        // slope near a full turn.
        const long double slopeRa = HalfTurnDifference(hi.Lon - lo.Lon) / (2 * DerivativeStep);
        const long double slopeDec = (hi.Lat - lo.Lat) / (2 * DerivativeStep);
        // The rows of the weighted design: right ascension as an arc.
        const long double wRa = j.Weight * j.CosDec, wDec = j.Weight;
        const long double rowRa[3] = {wRa * slopeRa, wRa, 0};
        const long double rowDec[3] = {wDec * slopeDec, 0, wDec};
        // The residual left after removing the current offsets, weighted so that the squares are
        // in units of the stated error.
        const long double resRa = wRa * (r.Ra - a), resDec = wDec * (r.Dec - b);
        e.chi2 += resRa * resRa + resDec * resDec;
        for (int x = 0; x < 3; ++x) {
            e.g[x] += rowRa[x] * resRa + rowDec[x] * resDec;
            for (int y = 0; y < 3; ++y) e.n[x][y] += rowRa[x] * rowRa[y] + rowDec[x] * rowDec[y];
        }
    }
    return e;
}

// The standard error of q that the geometry and the stated errors allow,
// at the series' distance: decided before any estimate, as for one file.
long double DesignError(const std::vector<JointPoint>& points) {
    const Normal e = NormalAt(points, 1, 0, 0);
    Matrix3 inv{};
    // INFINITY makes FitNight report that no finite uncertainty exists, both when n is singular
    // and when the variance it yields is not positive.
    if (!Invert3(e.n, inv) || !(inv[0][0] > 0)) return INFINITY;
    return std::sqrt(inv[0][0]);
}

// Gauss-Newton: one unknown that is nearly linear (q) and two that are
// linear (the offsets), started at the series' distance.
JointSolution SolveJoint(const std::vector<JointPoint>& points, long double qMax) {
    JointSolution s;
    long double q = 1, a = 0, b = 0;
    for (int round = 0; round < MostFitRounds; ++round) {
        // FitNight passes qMax as series distance over NearestEarthRadii, so a larger q would put
        // the Moon nearer than NearestEarthRadii. For example, 60 over 30 gives a qMax of 2.
        if (!std::isfinite(q) || std::fabs(q) > qMax) return s;
        const Normal e = NormalAt(points, q, a, b);
        Matrix3 inv{};
        if (!Invert3(e.n, inv)) return s;
        long double step[3] = {0, 0, 0};
        for (int x = 0; x < 3; ++x)
            for (int y = 0; y < 3; ++y) step[x] += inv[x][y] * e.g[y];
        q += step[0];
        a += step[1];
        b += step[2];
        // This is the change in k = 1/q, since 1/(q − step) − 1/q = step/(q(q − step)). Going from
        // q = 1.00 to 1.01 gives 0.01/1.01 ≈ 0.0099.
        const long double kChange = std::fabs(step[0] / (q * (q - step[0])));
        // At q ≤ 0 the value k has no meaning as a distance, so the step in q itself decides
        // convergence there.
        if (kChange <= ScaleTolerance || (q <= 0 && std::fabs(step[0]) <= ScaleTolerance)) {
            s.ok = std::isfinite(q) && std::fabs(q) <= qMax;
            s.q = q;
            s.offset = {a, b};
            // Recomputed because e.chi2 belongs to the parameters before this last step.
            s.chi2 = NormalAt(points, q, a, b).chi2;
            return s;
        }
    }
    return s;
}

// The largest parallactic shift (at the series' distance) that the shared
// offset cannot take up, as an arc: what the night's geometry lets the fit see.
long double VisibleParallax(const std::vector<JointPoint>& points) {
    std::vector<SkyOffset> shift;
    long double sumRa = 0, weightRa = 0, sumDec = 0, weightDec = 0;
    for (const JointPoint& j : points) {
        const TPolar geo = ModelAt(j, 0), topo = ModelAt(j, 1);
        const SkyOffset s{HalfTurnDifference(topo.Lon - geo.Lon), topo.Lat - geo.Lat};
        shift.push_back(s);
        const long double w2 = j.Weight * j.Weight;
        sumRa += w2 * j.CosDec * j.CosDec * s.Ra;
        weightRa += w2 * j.CosDec * j.CosDec;
        sumDec += w2 * s.Dec;
        weightDec += w2;
    }
    // The means are weighted like the fit's residuals, with w² and cos² for right ascension, so
    // they match the least-squares offset. If every weight were zero, the result would be NaN.
    const long double meanRa = sumRa / weightRa, meanDec = sumDec / weightDec;
    long double largest = 0;
    for (std::size_t i = 0; i < points.size(); ++i)
        largest = std::fmax(largest, std::hypot(points[i].CosDec * (shift[i].Ra - meanRa),
                                                shift[i].Dec - meanDec));
    return largest;
}

// Uses the spherical law of cosines on the sites' latitude and longitude, scaled by
// KmPerEarthRadius.
long double SiteDistanceKm(const ObservingSite& a, const ObservingSite& b) {
    const long double c = std::sin(a.Site.Lat) * std::sin(b.Site.Lat) +
                          std::cos(a.Site.Lat) * std::cos(b.Site.Lat) *
                              std::cos(a.Site.Lon - b.Site.Lon);
    // Clamped because rounding can push c just past ±1 for identical or opposite sites, which
    // would leave the domain of the arc cosine.
    return ArcCosine(std::fmax(-1.0L, std::fmin(1.0L, c))) * KmPerEarthRadius;
}

// Compares every site with the first member's site only, so members must not be empty.
bool OneSite(const std::vector<ClassMember>& members) {
    for (const ClassMember& m : members)
        if (SiteDistanceKm(m.Parallax->Site, members.front().Parallax->Site) > SameSiteKm)
            return false;
    return true;
}

// Formats with %.*Lf; Fixed(3.14159, 2) gives "3.14".
std::string Fixed(long double value, int decimals) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.*Lf", decimals, value);
    return buffer;
}

// The first and last instant of a member's measured positions.
long double FirstJd(const ParallaxResults& p) {
    long double jd = std::min({p.JdStart, p.JdEnd, p.JdInterest});
    for (const MeasuredInstant& f : p.MeasuredFurther) jd = std::min(jd, f.Jd);
    return jd;
}
long double LastJd(const ParallaxResults& p) {
    long double jd = std::max({p.JdStart, p.JdEnd, p.JdInterest});
    for (const MeasuredInstant& f : p.MeasuredFurther) jd = std::max(jd, f.Jd);
    return jd;
}

// "26./27.12.2015", "31.12.2015/01.01.2016": the CET dates half a day
// before and after the night's middle.
std::string NightLabel(long double middleJd) {
    const std::string evening = CetDateAndClock(middleJd - 0.5L).Date;
    const std::string morning = CetDateAndClock(middleJd + 0.5L).Date;
    // "DD.MM.YYYY": the same month and year need saying once.
    if (evening.size() == 10 && morning.size() == 10) {
        if (evening.substr(3) == morning.substr(3)) return evening.substr(0, 3) + "/" + morning;
        if (evening.substr(6) == morning.substr(6)) return evening.substr(0, 6) + "/" + morning;
    }
    return evening + "/" + morning;
}

// A field of the table, in quotes where it holds a separator, a quote or a line end.
std::string Field(const std::string& text) {
    // Text without ;, a quote, CR or LF goes out as it is. Otherwise it is quoted: a;b becomes
    // "a;b", and each quote inside is doubled.
    if (text.find_first_of(";\"\r\n") == std::string::npos) return text;
    std::string quoted = "\"";
    for (char c : text) quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
    return quoted + "\"";
}

// Fields are joined by ";" and the line ends in CR LF, so an empty list gives just the line end.
std::string Row(const std::vector<std::string>& fields) {
    std::string line;
    for (std::size_t i = 0; i < fields.size(); ++i) line += (i > 0 ? ";" : "") + Field(fields[i]);
    return line + "\r\n";
}

}  // namespace

// The checks run in a fixed order, and the first that fails sets Reason: no files, fewer than two
// points, too little visible parallax, no finite design error, too wide a range, no converged fit,
// and finally the wrong sign of the parallax.
NightDistance FitNight(const std::vector<ClassMember>& members) {
    NightDistance d;
    d.Files = static_cast<int>(members.size());
    if (members.empty()) {
        d.Reason = "In dieser Nacht gibt es keine Messungen.";
        return d;
    }
    const std::vector<JointPoint> points = PointsOf(members);
    d.Positions = static_cast<int>(points.size());
    // The night's span covers every instant of its members, including positions dropped for a Moon
    // below the horizon.
    long double first = FirstJd(*members.front().Parallax), last = LastJd(*members.front().Parallax);
    for (const ClassMember& m : members) {
        first = std::min(first, FirstJd(*m.Parallax));
        last = std::max(last, LastJd(*m.Parallax));
    }
    d.MiddleJd = (first + last) / 2;
    // The series' distance at the middle is the one every k and range below is converted with.
    d.SeriesEarthRadii = MoonEquatorial(d.MiddleJd).R;
    if (points.size() < 2) {
        d.Reason = "In dieser Nacht stand der Mond bei keiner der Messungen über dem Horizont; "
                   "daher gibt es keine gemeinsame Entfernung.";
        return d;
    }
    // The smallest error among the members is the one compared with the visible parallax and
    // quoted in the messages.
    long double sigmaDeg = members.front().MeasurementErrorDeg;
    for (const ClassMember& m : members) sigmaDeg = std::min(sigmaDeg, m.MeasurementErrorDeg);
    const std::string sigmaText = MeasurementErrorText(sigmaDeg) + "°";
    // Returns a copy of d, keeping what was filled in so far, such as Positions, MiddleJd,
    // SeriesEarthRadii and any offset.
    auto none = [&d](std::string reason) {
        d.Found = false;
        d.Reason = std::move(reason);
        return d;
    };

    const long double visible = VisibleParallax(points);
    // A NaN from VisibleParallax fails >= as well and lands here.
    if (!(visible >= sigmaDeg * RadPerDeg)) {
        if (OneSite(members))
            return none("Aus diesen Messungen lässt sich die Entfernung nicht bestimmen: alle "
                        "Messungen vom selben Ort und fast zur selben Zeit.");
        return none("Der berechnete parallaktische Anteil, den ein gemeinsamer Versatz nicht "
                    "aufnimmt, ist mit " + Fixed(visible / RadPerDeg, 2) +
                    "° kleiner als der Messfehler von " + sigmaText +
                    ". Aus diesen Messwerten lässt sich die Entfernung nicht bestimmen.");
    }

    d.DesignParallaxError = DesignError(points);
    if (!std::isfinite(d.DesignParallaxError))
        return none("Aus diesen Messwerten ergibt sich keine endliche Unsicherheit der "
                    "Entfernung.");
    const JointSolution fit = SolveJoint(points, d.SeriesEarthRadii / NearestEarthRadii);
    // A scatter larger than the stated errors explain widens the range.
    const int freedom = 2 * d.Positions - 3;
    if (fit.ok && freedom > 0 && fit.chi2 > ChiSquareBound(freedom)) {
        // For example, chi2 = 12 at 3 degrees of freedom gives a factor of 2.
        d.ScatterFactor = std::sqrt(fit.chi2 / freedom);
        d.Warning = "Die Messwerte streuen " + Fixed(d.ScatterFactor, 1) +
                    "-mal so stark wie bei " + sigmaText +
                    " Messfehler erwartet; der Bereich ist entsprechend weiter.";
    }
    // The geometry's error of q, widened when the scatter exceeds what the stated errors explain.
    const long double dq = d.DesignParallaxError * d.ScatterFactor;
    // Near q = 1 this half-width reads as a share of the parallax. RangeQuantile·dq = 0.39 prints
    // as ±39 %.
    if (RangeQuantile * dq > WidestParallaxShare)
        return none("Bei " + sigmaText + " Messfehler bestimmen diese Messwerte die Parallaxe "
                    "nur auf ±" + Fixed(100 * RangeQuantile * dq, 0) +
                    " % genau (mit 95 % Wahrscheinlichkeit), daher lässt sich die Entfernung "
                    "nicht bestimmen. Messungen von weiter entfernten Orten zu denselben "
                    "Zeitpunkten oder mehr Messungen helfen.");
    if (!fit.ok)
        return none("Zu diesen Messwerten passt keine Entfernung des Mondes: die Ausgleichsrechnung "
                    "führt näher als " + Fixed(NearestEarthRadii, 0) +
                    " Erdradien an die Erde oder findet keinen Wert. Bitte die Messwerte prüfen.");
    const long double q = fit.q;
    d.Offset = fit.offset;
    // When even the range's largest q is not positive, no distance fits.
    if (q + RangeQuantile * dq <= 0)
        return none("Die gemessenen Positionen weichen gegen den parallaktischen Effekt ab, zu "
                    "ihnen passt keine Entfernung des Mondes. Bitte die Messwerte prüfen.");
    // As for one file: each end of the parallax's range turns into a
    // distance; the estimate is kept only where it means one.
    const long double r = d.SeriesEarthRadii;
    // The largest q gives the nearest distance. With r = 60 and q = 1 ± 0.2, the range is 50 to 75
    // Earth radii.
    d.LowerEarthRadii = r / (q + RangeQuantile * dq);
    d.UpperOpen = q - RangeQuantile * dq <= LeastParallaxShare;
    d.UpperEarthRadii = d.UpperOpen ? 0 : r / (q - RangeQuantile * dq);
    // With q ≤ 0 the range is still reported as found, but Scale and EarthRadii stay 0, and
    // ClassTable leaves them blank.
    if (q > 0) {
        d.Scale = 1 / q;
        d.EarthRadii = r / q;
    }
    d.Found = true;
    return d;
}

// A found night gives the open-range sentence, the warning, both joined by a space, or "".
std::string NightNote(const NightDistance& d) {
    if (!d.Found) return d.Reason;
    std::string note = d.UpperOpen ? "Nach oben offen: jede größere Entfernung ist möglich." : "";
    if (!d.Warning.empty()) note += (note.empty() ? "" : " ") + d.Warning;
    return note;
}

// Stable-sorts by first instant, so members with equal instants keep their given order, then
// sweeps once. latest holds the greatest last instant so far, so a long file stretches its night.
// A gap above NightGapHours starts a new one.
std::vector<std::vector<std::size_t>> GroupNights(const std::vector<ClassMember>& members) {
    std::vector<std::size_t> order(members.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::stable_sort(order.begin(), order.end(), [&](std::size_t x, std::size_t y) {
        return FirstJd(*members[x].Parallax) < FirstJd(*members[y].Parallax);
    });
    std::vector<std::vector<std::size_t>> nights;
    long double latest = 0;
    for (std::size_t i : order) {
        const ParallaxResults& p = *members[i].Parallax;
        if (nights.empty() || FirstJd(p) - latest > NightGapHours / HoursPerDay) {
            nights.push_back({});
            latest = LastJd(p);
        }
        nights.back().push_back(i);
        latest = std::max(latest, LastJd(p));
    }
    return nights;
}

// Counts the rows flagged as counted; copies and rejected files carry false.
int ClassStudy::Counted() const {
    return static_cast<int>(std::count_if(Files.begin(), Files.end(),
                                          [](const ClassFileRow& f) { return f.Counted; }));
}

// Longitudes above 180° are folded west: 350° becomes "10.00° W". "O" marks east.
std::string SiteText(long double latDeg, long double lonDeg) {
    long double lon = lonDeg > 180 ? lonDeg - 360 : lonDeg;
    return Fixed(std::fabs(latDeg), 2) + "° " + (latDeg < 0 ? "S" : "N") + ", " +
           Fixed(std::fabs(lon), 2) + "° " + (lon < 0 ? "W" : "O");
}

// Each input is either a copy of an earlier input, unreadable, rejected by ComputeParallax, or
// counted with its own distance. Only counted inputs go into bases, and they are then grouped into
// nights and fitted.
ClassStudy StudyClass(const std::vector<ClassFileInput>& inputs, Equinox frame, bool frameGiven,
                      long double measurementErrorDeg) {
    ClassStudy c;
    // Kept beside the rows: the members point into it, so it never grows after.
    std::vector<ParallaxResults> bases;
    std::vector<std::size_t> rowOfBase;
    std::vector<long double> errorOfBase;
    bases.reserve(inputs.size());
    for (std::size_t i = 0; i < inputs.size(); ++i) {
        const ClassFileInput& in = inputs[i];
        ClassFileRow row;
        row.Name = in.Name;
        std::size_t earlier = 0;
        // Only files read alike are compared: two missing files have no bytes either.
        while (earlier < i && !(in.Read.ok && inputs[earlier].Read.ok &&
                                inputs[earlier].Bytes == in.Bytes))
            ++earlier;
        // The loop stops at the lowest matching index, so a copy always names the first file with
        // those bytes.
        if (earlier < i) {
            row.Reason = "Dieselbe Messdatei wie „" + inputs[earlier].Name +
                         "“; sie zählt nur einmal.";
            c.Files.push_back(row);
            continue;
        }
        if (!in.Read.ok) {
            row.Reason = in.Read.message;
            c.Files.push_back(row);
            continue;
        }
        Observation o = in.Read.value;
        if (frameGiven) o.Frame = frame;
        // The override applies only when it is positive; otherwise each file keeps its own error.
        if (measurementErrorDeg > 0) o.MeasurementErrorDeg = measurementErrorDeg;
        row.SiteText = SiteText(o.LatDeg, o.LonDeg);
        const Result<ParallaxResults> p = ComputeParallax(o);
        if (!p.ok) {
            row.Reason = p.message;
            c.Files.push_back(row);
            continue;
        }
        row.Counted = true;
        row.Distance = MeasureMoonDistance(p.value, o.MeasurementErrorDeg);
        bases.push_back(p.value);
        rowOfBase.push_back(c.Files.size());
        errorOfBase.push_back(o.MeasurementErrorDeg);
        c.Files.push_back(row);
    }

    std::vector<ClassMember> members;
    // Built only after bases is complete, so the pointers taken here stay valid.
    for (std::size_t b = 0; b < bases.size(); ++b) members.push_back({&bases[b], errorOfBase[b]});
    for (const std::vector<std::size_t>& group : GroupNights(members)) {
        ClassNight night;
        std::vector<ClassMember> nightMembers;
        for (std::size_t b : group) {
            nightMembers.push_back(members[b]);
            night.Files.push_back(rowOfBase[b]);
            // The night's index is the position it is about to take in c.Nights.
            c.Files[rowOfBase[b]].Night = static_cast<int>(c.Nights.size());
        }
        night.Fit = FitNight(nightMembers);
        // MiddleJd is set even when the fit finds nothing, because a group is never empty.
        night.Label = NightLabel(night.Fit.MiddleJd);
        c.Nights.push_back(std::move(night));
    }
    return c;
}

// Writes the byte order mark, the header, the file rows in input order, and then one row per
// night, each row with nine fields.
std::string ClassTable(const ClassStudy& c, const WorksheetFormat& format) {
    auto number = [&format](long double v) { return WorksheetNumber(v, format); };
    std::string out = "\xEF\xBB\xBF";  // UTF-8 byte order mark, as the other tables
    out += Row({"Datei", "Ort", "Nacht", "Entfernung (Erdradien)", "untere Grenze",
                "obere Grenze", "nach den Reihen", "Verhältnis", "Grund"});
    // Figures only where they mean a distance: an open range has no upper
    // bound, an estimate that is no distance no value.
    auto figures = [&](bool found, long double value, long double scale, long double lower,
                       long double upper, bool open, long double series) {
        // Without a distance, only the series' distance is shown.
        if (!found) return std::vector<std::string>{"", "", "", number(series), ""};
        return std::vector<std::string>{scale > 0 ? number(value) : "", number(lower),
                                        open ? "" : number(upper), number(series),
                                        scale > 0 ? number(scale) : ""};
    };
    auto row = [&](std::vector<std::string> head, std::vector<std::string> middle,
                   const std::string& note) {
        head.insert(head.end(), middle.begin(), middle.end());
        head.push_back(note);
        return Row(head);
    };
    for (const ClassFileRow& f : c.Files) {
        // Only counted files have a night; the rest show an empty field.
        const std::string night = f.Night >= 0 ? c.Nights[std::size_t(f.Night)].Label : "";
        if (!f.Counted) {
            // Five empty figures keep the reason in the ninth column, under "Grund".
            out += row({f.Name, f.SiteText, night}, {"", "", "", "", ""}, f.Reason);
            continue;
        }
        const MoonDistance& d = f.Distance;
        out += row({f.Name, f.SiteText, night},
                   figures(d.Found, d.EarthRadii, d.Scale, d.LowerEarthRadii, d.UpperEarthRadii,
                           d.UpperOpen, d.SeriesEarthRadii),
                   DistanceNote(d));
    }
    for (const ClassNight& n : c.Nights) {
        const NightDistance& d = n.Fit;
        // Uses singular or plural German nouns for one file or position.
        const std::string counts = std::to_string(d.Files) +
                                   (d.Files == 1 ? " Datei, " : " Dateien, ") +
                                   std::to_string(d.Positions) +
                                   (d.Positions == 1 ? " Position" : " Positionen");
        out += row({"gemeinsam", counts, n.Label},
                   figures(d.Found, d.EarthRadii, d.Scale, d.LowerEarthRadii, d.UpperEarthRadii,
                           d.UpperOpen, d.SeriesEarthRadii),
                   NightNote(d));
    }
    return out;
}
