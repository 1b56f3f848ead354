// SPDX-License-Identifier: GPL-3.0-or-later
#include "study/Parallax.h"

#include <cmath>

#include "ephem/Moon.h"
#include "study/InputChecks.h"
#include "study/NumberTexts.h"

namespace {

// The sample tables of the angular-speed evaluation hold 4 * 120 + 1 entries.
// The length is judged in whole seconds: the clocks are typed to a tenth of
// a minute, and a Julian date near 2.5e6 carries far less than a second of
// noise.
constexpr long double SecondsPerHour = 3600;
// CheckJd and the span checks below compare the interval, rounded to whole seconds, with these
// bounds inclusively: exactly 3600 s passes, and 3599 s is refused as too short.
constexpr long double ShortestSpanSeconds = 1 * SecondsPerHour;
// 120 hours is 432000 s; five days exactly passes, and one second more is refused as too long.
constexpr long double LongestSpanSeconds = 120 * SecondsPerHour;
// Julian dates the calendar routines carry without overflow: from the year
// -4712 to the five millions, where a day number still fits 32 bits.
constexpr long double LeastJd = 0;
// CheckJd uses these bounds inclusively, and its message quotes the years -4712 and 5000000 as
// text rather than from these constants.
constexpr long double GreatestJd = 2.0e9L;


bool Finite(long double x) { return std::isfinite(x); }
// R is checked too, so a computed position whose distance came out infinite fails AllFinite even
// when its angles are finite.
bool Finite(const TPolar& p) { return Finite(p.R) && Finite(p.Lon) && Finite(p.Lat); }
bool Finite(const TVector& v) { return Finite(v.R) && Finite(v.X) && Finite(v.Y) && Finite(v.Z); }

// Runs first in ComputeParallax, so a NaN or infinity gets this message before any range test sees
// it. The third item stands for all four derived site values: a non-finite factor makes the
// product non-finite (infinity times zero gives NaN).
Outcome CheckInputs(const Observation& o, const ObservingSite& site) {
    struct Item { long double value; const char* what; };
    const Item items[] = {
        {site.Site.Lat, "Die geographische Breite"},
        {site.Site.Lon, "Die geographische Länge"},
        {site.SinLat * site.CosLat * site.RhoSinLat * site.RhoCosLat, "Die geographische Breite"},
        {o.StartClock, "Die Uhrzeit des Anfangs des Bezugsintervalls"},
        {o.EndClock, "Die Uhrzeit des Endes des Bezugsintervalls"},
        {o.InterestClock, "Die Uhrzeit des interessierenden Zeitpunkts"},
        {o.Measured1.Lon, "Die Rektaszension der gemessenen Mondposition 1"},
        {o.Measured1.Lat, "Die Deklination der gemessenen Mondposition 1"},
        {o.Measured2.Lon, "Die Rektaszension der gemessenen Mondposition 2"},
        {o.Measured2.Lat, "Die Deklination der gemessenen Mondposition 2"},
        {o.Measured3.Lon, "Die Rektaszension der gemessenen Mondposition 3"},
        {o.Measured3.Lat, "Die Deklination der gemessenen Mondposition 3"},
    };
    // The first non-finite item ends the check, so the order of items decides which message the
    // user sees.
    for (const Item& item : items)
        if (!Finite(item.value))
            return Outcome::Fail(std::string(item.what) +
                                 " ist keine endliche Zahl; bitte einen gewöhnlichen Zahlenwert "
                                 "eingeben.");
    return Outcome::Fine();
}

// What the dialogue asked for, in its order: the site, then each instant
// with the position measured at it. A file's observation has passed the same
// limits in the reader, which names lines and fields instead.
Outcome CheckEntries(const Observation& o) {
    // what is a borrowed C string; it must outlive every use of the Angle.
    struct Angle { long double deg; DegreeRange range; const char* what; };
    // Holds references into o, so the array is valid only while the observation is.
    struct Instant {
        const TCalDate& date;
        long double clock;
        const char* heading;  // as the dialogue's heading names the instant
        const char* clockOf;
        const TPolar& measured;
        const char* position;
    };
    const Angle site[] = {{o.LatDeg, LatitudeRange, "Die geographische Breite"},
                          {o.LonDeg, LongitudeRange, "Die geographische Länge"}};
    // Measured2 belongs to the end and Measured3 to the instant of interest, so the dialogue's
    // order is start, end, interest.
    const Instant instants[] = {
        {o.StartDate, o.StartClock, "Anfang des Bezugsintervalls", "des Anfangs", o.Measured1,
         "der gemessenen Mondposition 1"},
        {o.EndDate, o.EndClock, "Ende des Bezugsintervalls", "des Endes", o.Measured2,
         "der gemessenen Mondposition 2"},
        {o.InterestDate, o.InterestClock, "interessierender Zeitpunkt",
         "des interessierenden Zeitpunkts", o.Measured3, "der gemessenen Mondposition 3"},
    };
    // The message quotes the entered degrees and the range text, e.g. a latitude of 95 with
    // LatitudeRange.
    auto outside = [](const Angle& a) {
        return Outcome::Fail(std::string(a.what) + " (" + NumberText(a.deg) + "°) liegt nicht " +
                             RangeText(a.range) + ".");
    };
    for (const Angle& a : site)
        if (!InRange(a.deg, a.range)) return outside(a);
    for (const Instant& i : instants) {
        // An empty reason means the date exists; otherwise the reason is quoted in parentheses.
        const std::string reason = MissingDateReason(i.date);
        if (!reason.empty())
            return Outcome::Fail(std::string(i.heading) + ": den " + DateText(i.date) +
                                 " gibt es nicht (" + reason + ").");
        // The clock is tested before the position, so a bad clock hides a bad position at the same
        // instant.
        if (!IsClockReading(i.clock))
            return Outcome::Fail(std::string("Uhrzeit (MEZ) ") + i.clockOf + ": " +
                                 NumberText(i.clock) + " ist keine Uhrzeit; " + ClockReadingRule +
                                 ".");
        // These strings own the texts whose c_str pointers the position array holds; both live
        // until the end of this iteration, which covers every use of the array.
        const std::string ra = std::string("Die Rektaszension ") + i.position;
        const std::string dec = std::string("Die Deklination ") + i.position;
        const Angle position[] = {{i.measured.Lon, RightAscensionRange, ra.c_str()},
                                  {i.measured.Lat, DeclinationRange, dec.c_str()}};
        for (const Angle& a : position)
            if (!InRange(a.deg, a.range)) return outside(a);
    }
    return Outcome::Fine();
}

// A further measurement is named by its line when it came from a file.
std::string FurtherName(const FurtherMeasurement& m, std::size_t index) {
    // Typed measurements are numbered from 1, so index 0 reads "Die weitere Messung 1".
    return m.Line > 0 ? "Die weitere Messung in Zeile " + std::to_string(m.Line)
                      : "Die weitere Messung " + std::to_string(index + 1);
}

// Stops at the first faulty further measurement in the observation's order; for each one it checks
// finiteness, then date, then clock, then angles.
Outcome CheckFurther(const Observation& o) {
    for (std::size_t k = 0; k < o.Further.size(); ++k) {
        const FurtherMeasurement& m = o.Further[k];
        const std::string name = FurtherName(m, k);
        // Position.R is not checked, since further positions use only right ascension and
        // declination.
        if (!Finite(m.Clock) || !Finite(m.Position.Lon) || !Finite(m.Position.Lat))
            return Outcome::Fail(name + " enthält keine endliche Zahl.");
        const std::string reason = MissingDateReason(m.Date);
        if (!reason.empty())
            return Outcome::Fail(name + ": den " + DateText(m.Date) + " gibt es nicht (" +
                                 reason + ").");
        if (!IsClockReading(m.Clock))
            return Outcome::Fail(name + ": " + NumberText(m.Clock) + " ist keine Uhrzeit; " +
                                 ClockReadingRule + ".");
        struct Angle { long double deg; DegreeRange range; const char* what; };
        const Angle angles[] = {{m.Position.Lon, RightAscensionRange, "Rektaszension"},
                                {m.Position.Lat, DeclinationRange, "Deklination"}};
        for (const Angle& a : angles)
            if (!InRange(a.deg, a.range))
                return Outcome::Fail(name + ": die " + a.what + " (" + NumberText(a.deg) +
                                     "°) liegt nicht " + RangeText(a.range) + ".");
    }
    return Outcome::Fine();
}

// Both bounds are inclusive, and a NaN fails Finite before any comparison.
Outcome CheckMeasurementError(long double deg) {
    if (Finite(deg) && deg >= LeastMeasurementErrorDeg && deg <= GreatestMeasurementErrorDeg)
        return Outcome::Fine();
    return Outcome::Fail("Der Messfehler (" + NumberText(deg) +
                         "°) liegt nicht zwischen 0.01° und 2°.");
}

// Guards JulianDate's results before the interval arithmetic; instant is the genitive phrase that
// completes "Das Datum ...".
Outcome CheckJd(long double jd, const char* instant) {
    if (Finite(jd) && jd >= LeastJd && jd <= GreatestJd) return Outcome::Fine();
    return Outcome::Fail(std::string("Das Datum ") + instant +
                         " liegt außerhalb der Jahre -4712 bis 5000000, die das Programm "
                         "rechnen kann; bitte Datum und Uhrzeit prüfen.");
}

// The last check in ComputeParallax, after every value below has been set; MeasuredFurther is not
// among them.
bool AllFinite(const ParallaxResults& r) {
    return Finite(r.TopoStart) && Finite(r.TopoEnd) && Finite(r.CompU) && Finite(r.CompW) &&
           Finite(r.CompOmega) && Finite(r.CompRaRate) && Finite(r.CompDecRate) &&
           Finite(r.Measured1) && Finite(r.Measured2) && Finite(r.Measured3) &&
           Finite(r.MeasU) && Finite(r.MeasW) && Finite(r.MeasOmega) && Finite(r.MeasRaRate) &&
           Finite(r.MeasDecRate);
}

// The obliquity of the epoch J2000, with which the series are turned to the
// equator whatever the instant.
struct Obliquity2000 {
    long double sinEps = 0, cosEps = 0;
    // eps itself is discarded; only its sine and cosine are kept.
    Obliquity2000() {
        long double eps = 0;
        // 2451545.0 is the Julian date of the epoch J2000.0.
        Obliquity(eps, sinEps, cosEps, JulianCenturies(2451545.0L));
    }
};
const Obliquity2000& J2000Obliquity() {
    // Built once on the first call and shared after that; C++11 makes this initialisation
    // thread-safe.
    static const Obliquity2000 obliquity;
    return obliquity;
}

// IAU 1976 general precession in longitude, arcseconds per power of T.
constexpr long double PrecessionPerCentury = 5029.0966L;
constexpr long double PrecessionPerCentury2 = 1.11113L;
constexpr long double PrecessionPerCentury3 = -0.000006L;
// Turns the precession polynomial's arcseconds into radians.
constexpr long double RadPerArcsec = RadPerDeg / 3600;

}  // namespace

// The series' ecliptic position as a vector, turned about the X axis (the equinox direction) by
// the fixed J2000 obliquity; the same obliquity is used at every jd.
TPolar EquatorialPosition(EclipticSeries series, long double jd) {
    const Obliquity2000& obliquity = J2000Obliquity();
    TPolar p{};
    series(JulianCenturies(jd), p.Lon, p.Lat, p.R);
    TVector v{};
    VecFromPolar(p, v);
    // Positive sinEps turns ecliptic to equator; ToJ2000 passes -sinEps to turn back.
    RotatePlane(v.Y, v.Z, obliquity.sinEps, obliquity.cosEps);
    VecToPolar(v, p);
    return p;
}

TPolar MoonEquatorial(long double jd) { return EquatorialPosition(MoonPosition, jd); }

// The sidereal time comes from the CET date and clock at lon; the callers in this file pass the
// site's own longitude.
void MakeTopocentric(TPolar& p, const ObservingSite& site, const TCalDate& date,
                     long double clock, long double lon, long double dist) {
    const long double theta = SiderealTime(date, clock, lon);
    TopocentricShift(p.Lon, p.Lat, dist, site.RhoSinLat, site.RhoCosLat, theta);
}

long double GeneralPrecession(long double T) {
    return ((PrecessionPerCentury3 * T + PrecessionPerCentury2) * T + PrecessionPerCentury) * T *
           RadPerArcsec;
}

// Works on a unit vector so that only the direction turns: equator to ecliptic, then the ecliptic
// longitude is moved back by the precession, then ecliptic back to equator.
TPolar ToJ2000(const TPolar& p, long double jd) {
    const Obliquity2000& obliquity = J2000Obliquity();
    // R is set to 1 here; the original distance is restored at the end.
    TPolar unit{1, p.Lon, p.Lat};
    TVector v{};
    VecFromPolar(unit, v);
    RotatePlane(v.Y, v.Z, -obliquity.sinEps, obliquity.cosEps);  // to the ecliptic
    TPolar ecl{};
    VecToPolar(v, ecl);
    // Subtracting the precession accumulated since J2000.0 moves the mean equinox of date back to
    // that of J2000.0.
    ecl.Lon -= GeneralPrecession(JulianCenturies(jd));
    VecFromPolar(ecl, v);
    RotatePlane(v.Y, v.Z, obliquity.sinEps, obliquity.cosEps);  // back to the equator
    TPolar q{};
    VecToPolar(v, q);
    q.R = p.R;
    return q;
}

TPolar InFrame(const TPolar& p, long double jd, Equinox frame) {
    return frame == Equinox::J2000 ? ToJ2000(p, jd) : p;
}

// Days since JdStart times 24 h times 15° per hour. Example: jd = JdStart + 0.5 gives 12 h, so
// 180° is subtracted from the site's longitude.
long double NonTurningLon(const ParallaxResults& p, long double jd) {
    return p.Site.Site.Lon - (((jd - p.JdStart) * 24 * 15) * RadPerDeg);
}

namespace {

// The Moon seen from the site at jd, which is the CET date and clock given.
TPolar TopocentricMoon(const ObservingSite& site, long double jd, const TCalDate& date,
                       long double clock) {
    TPolar p = MoonEquatorial(jd);
    // The distance passed on is the series' R divided by EarthRadiiPerAu.
    MakeTopocentric(p, site, date, clock, site.Site.Lon, p.R / EarthRadiiPerAu);
    return p;
}

// Computed positions carry their distance in R, so the vector is normalised before dot products
// and great circles use it.
TVector UnitVector(const TPolar& p) {
    TVector v{};
    VecFromPolar(p, v);
    VecNormalize(v);
    return v;
}

}  // namespace

// Checks in this order: finiteness, dialogue ranges, further measurements, measurement error,
// Julian dates, the interval, then the instant of interest. It then builds the computed base, then
// the measured base, and finally the further instants.
Result<ParallaxResults> ComputeParallax(const Observation& obs) {
    using R = Result<ParallaxResults>;
    ParallaxResults res;
    // The site is derived first, because CheckInputs also tests its derived values.
    res.Site = SiteFromDegrees(obs.LatDeg, obs.LonDeg);
    const ObservingSite& site = res.Site;
    Outcome r = CheckInputs(obs, site);
    if (!r.ok) return R::Fail(r);
    if (!(r = CheckEntries(obs)).ok) return R::Fail(r);
    if (!(r = CheckFurther(obs)).ok) return R::Fail(r);
    if (!(r = CheckMeasurementError(obs.MeasurementErrorDeg)).ok) return R::Fail(r);

    res.JdStart = JulianDate(obs.StartDate, obs.StartClock);
    res.JdEnd = JulianDate(obs.EndDate, obs.EndClock);
    res.JdInterest = JulianDate(obs.InterestDate, obs.InterestClock);
    const long double jdStart = res.JdStart, jdEnd = res.JdEnd;
    if (!(r = CheckJd(jdStart, "des Anfangs des Bezugsintervalls")).ok) return R::Fail(r);
    if (!(r = CheckJd(jdEnd, "des Endes des Bezugsintervalls")).ok) return R::Fail(r);
    if (!(r = CheckJd(res.JdInterest, "des interessierenden Zeitpunkts")).ok) return R::Fail(r);

    // Equal and reversed instants get separate messages.
    if (jdEnd == jdStart)
        return R::Fail("Anfang und Ende des Bezugsintervalls sind derselbe Zeitpunkt; "
                       "das Ende muss nach dem Anfang liegen.");
    if (jdEnd < jdStart)
        return R::Fail("Das Ende des Bezugsintervalls muss nach dem Anfang liegen.");
    // Rounding to whole seconds removes Julian-date noise. Example: a span of 43200.0003 s becomes
    // 43200 s, exactly 12 h.
    const long double spanSeconds = std::round((jdEnd - jdStart) * 24 * SecondsPerHour);
    if (spanSeconds < ShortestSpanSeconds)
        return R::Fail("Das Bezugsintervall ist mit " + DurationText(spanSeconds) +
                       " zu kurz: es muss mindestens eine Stunde lang sein.");
    if (spanSeconds > LongestSpanSeconds)
        return R::Fail("Das Bezugsintervall ist mit " + DurationText(spanSeconds) +
                       " zu lang: höchstens 120 Stunden.");
    // An empty reason means the instant of interest lies within the chart's time.
    const std::string interestReason = InterestOutsideReason(jdStart, jdEnd, res.JdInterest);
    if (!interestReason.empty())
        return R::Fail("interessierender Zeitpunkt: der " +
                       CetDateAndClock(res.JdInterest).Date + ", " +
                       CetDateAndClock(res.JdInterest).Clock +
                       " Uhr, liegt außerhalb der Zeit, die das Parallaxe-Effekt-Diagramm zeigt; " +
                       interestReason + ".");
    // 1 to 120 hours; a half hour (an odd multiple of 1800 s) divides exactly
    // and rounds to even as meant.
    res.SpanHours = static_cast<int32_t>(RoundHalfEven(spanSeconds / SecondsPerHour));
    res.SpanHoursText = FormatReal(static_cast<long double>(res.SpanHours), 2.0L);

    res.Frame = obs.Frame;
    // Each end is converted into the chosen frame before its unit vector is made, so the angular
    // speed and rates refer to that frame.
    res.TopoStart =
        InFrame(TopocentricMoon(site, jdStart, obs.StartDate, obs.StartClock), jdStart, obs.Frame);
    res.TopoEnd = InFrame(TopocentricMoon(site, jdEnd, obs.EndDate, obs.EndClock), jdEnd, obs.Frame);
    const TVector u1 = UnitVector(res.TopoStart);
    const TVector u2 = UnitVector(res.TopoEnd);

    res.CompU = u1;
    // Unit vectors that are the same or opposite span no unique great circle; this message names
    // that case.
    if (!GreatCircleW(res.CompU, u2, res.CompW))
        return R::Fail("Die berechneten Mondpositionen am Anfang und am Ende des "
                       "Bezugsintervalls haben dieselbe oder die entgegengesetzte Richtung; "
                       "bitte ein anderes Bezugsintervall wählen.");

    // The unrounded interval in hours, so every rate below is in radians per hour.
    const long double h = (jdEnd - jdStart) * 24;
    // The angle between the unit vectors over the hours. Example: 0.06 rad over 6 h gives 0.01 rad
    // per hour.
    res.CompOmega = ArcCosine(VecDot(u1, u2)) / h;
    // The short way round: a Moon crossing 0 h moves a little, not a day back.
    res.CompRaRate = HalfTurnDifference(res.TopoEnd.Lon - res.TopoStart.Lon) / h;
    // Declination needs no wrapping, since it stays within ±90°.
    res.CompDecRate = (res.TopoEnd.Lat - res.TopoStart.Lat) / h;

    // Turns the entered degrees into radians with R = 1, so the vectors below are already unit
    // length.
    res.Measured1 = MeasuredDirection(obs.Measured1);
    res.Measured2 = MeasuredDirection(obs.Measured2);
    res.Measured3 = MeasuredDirection(obs.Measured3);
    TVector v1{}, v2{};
    VecFromPolar(res.Measured1, v1);
    VecFromPolar(res.Measured2, v2);

    // Decided on the entered degree values. The same and opposite pairs are refused here, before
    // the great circle of the measured pair is formed.
    switch (CompareDirections(obs.Measured1, obs.Measured2)) {
        case PairDirections::Same:
            return R::Fail("Die gemessenen Mondpositionen 1 und 2 haben dieselbe Richtung; "
                           "bitte zwei verschiedene Positionen eingeben.");
        case PairDirections::Opposite:
            return R::Fail("Die gemessenen Mondpositionen 1 und 2 liegen einander genau "
                           "gegenüber; bitte zwei Positionen eingeben, zwischen denen der Mond "
                           "nur ein Stück seiner Bahn zurücklegt.");
        case PairDirections::Distinct: break;
    }
    res.MeasU = v1;
    GreatCircleW(res.MeasU, v2, res.MeasW);
    // Uses the computed interval's h, since measured positions 1 and 2 belong to the start and end
    // instants.
    res.MeasOmega = ArcCosine(VecDot(v1, v2)) / h;
    // Wrapped the short way round, like the computed rate. Example: 359° to 1° counts as +2°, not
    // −358°.
    res.MeasRaRate = HalfTurnDifference(res.Measured2.Lon - res.Measured1.Lon) / h;
    res.MeasDecRate = (res.Measured2.Lat - res.Measured1.Lat) / h;

    for (std::size_t k = 0; k < obs.Further.size(); ++k) {
        const FurtherMeasurement& m = obs.Further[k];
        MeasuredInstant at;
        // The Julian date is formed before CheckJd, so an out-of-range date still yields a value
        // for the check to judge.
        at.Jd = JulianDate(m.Date, m.Clock);
        // This genitive phrase completes CheckJd's "Das Datum ..."; FurtherName gives the
        // nominative form for the message below.
        const std::string instant =
            m.Line > 0 ? "der weiteren Messung in Zeile " + std::to_string(m.Line)
                       : "der weiteren Messung " + std::to_string(k + 1);
        if (!(r = CheckJd(at.Jd, instant.c_str())).ok) return R::Fail(r);
        // As the reader refuses it: outside the charts' time it would be
        // drawn nowhere, and a file written from it would not read back.
        const std::string outside = InterestOutsideReason(jdStart, jdEnd, at.Jd);
        if (!outside.empty())
            return R::Fail(FurtherName(m, k) + " liegt außerhalb der Zeit, die die Diagramme "
                                               "zeigen; " + outside + ".");
        at.Date = m.Date;
        at.Clock = m.Clock;
        // Stored in radians with R = 1, in the observation's order.
        at.Position = MeasuredDirection(m.Position);
        res.MeasuredFurther.push_back(at);
    }

    // Catches non-finite results that pass every input check, such as a computed distance that
    // overflows.
    if (!AllFinite(res))
        return R::Fail("Aus dieser Beobachtung ergibt sich kein endliches Ergebnis; "
                       "bitte Ort, Zeitpunkte und Positionen prüfen.");
    return R::Fine(res);
}
