/*
 * Turns the entered observation into what the charts need: Julian dates of the three instants, the
 * Moon's computed topocentric direction at both ends of the reference interval, and two
 * great-circle bases (U, W) with angular speed and right-ascension and declination rates per hour,
 * one computed and one from measured positions 1 and 2. ComputeParallax works entirely in locals
 * and writes the globals declared in Parallax.h only after every value has passed a finiteness
 * check. MoonEquatorial reads SinEps and CosEps, and NonTurningLon reads JdStart, so both depend
 * on a successful ComputeParallax having run first.
 */
#include "app/Parallax.h"

#include <cmath>

#include "app/DriverState.h"
#include "app/Observation.h"
#include "ephem/Moon.h"
#include "framework/NumberTexts.h"

long double SinEps = 0, CosEps = 0;
long double JdStart = 0, JdEnd = 0, JdInterest = 0;
int32_t SpanHours = 0;
std::string SpanHoursText;
TPolar TopoStart{}, TopoEnd{};
TVector CompU{}, CompW{};
long double CompOmega = 0, CompRaRate = 0, CompDecRate = 0;
TVector MeasU{}, MeasW{};
long double MeasOmega = 0, MeasRaRate = 0, MeasDecRate = 0;
long double RaMin = 0, RaMax = 0;
long double DecMin = 0, DecMax = 0;

namespace {

// The sample tables of the angular-speed evaluation hold 4 * 120 + 1 entries.
constexpr long double ShortestSpanHours = 1;
constexpr long double LongestSpanHours = 120;
// Below this length of the cross product two directions count as one line.
constexpr long double LeastCrossLength = 1e-12L;
// Julian dates the calendar routines carry without overflow: from the year
// -4712 to the five millions, where a day number still fits 32 bits.
constexpr long double LeastJd = 0;
constexpr long double GreatestJd = 2.0e9L;


// Rounds exact halves to the even neighbour. For example, 2.5 has floor 2 and diff 0.5, and
// fmod(2, 2) is 0, so it gives 2; 3.5 gives 4; -2.5 has floor -3, fmod is -1, so it gives -2.
long double RoundHalfEven(long double x) {
    const long double f = std::floor(x);
    const long double diff = x - f;
    if (diff > 0.5L) return f + 1;
    if (diff < 0.5L) return f;
    return std::fmod(f, 2.0L) == 0 ? f : f + 1;
}

bool Finite(long double x) { return std::isfinite(x); }
bool Finite(const TPolar& p) { return Finite(p.R) && Finite(p.Lon) && Finite(p.Lat); }
bool Finite(const TVector& v) { return Finite(v.R) && Finite(v.X) && Finite(v.Y) && Finite(v.Z); }

Outcome CheckInputs() {
    struct Item { long double value; const char* what; };
    const Item items[] = {
        {Site.Lat, "Die geographische Breite"},
        {Site.Lon, "Die geographische Länge"},
        {SinLat * CosLat * RhoSinLat * RhoCosLat, "Die geographische Breite"},
        {StartClock, "Die Uhrzeit des Anfangs des Bezugsintervalls"},
        {EndClock, "Die Uhrzeit des Endes des Bezugsintervalls"},
        {InterestClock, "Die Uhrzeit des interessierenden Zeitpunkts"},
        {Measured1.Lon, "Die Rektaszension der gemessenen Mondposition 1"},
        {Measured1.Lat, "Die Deklination der gemessenen Mondposition 1"},
        {Measured2.Lon, "Die Rektaszension der gemessenen Mondposition 2"},
        {Measured2.Lat, "Die Deklination der gemessenen Mondposition 2"},
        {Measured3.Lon, "Die Rektaszension der gemessenen Mondposition 3"},
        {Measured3.Lat, "Die Deklination der gemessenen Mondposition 3"},
    };
    for (const Item& item : items)
        if (!Finite(item.value))
            return Outcome::Fail(std::string(item.what) +
                                 " ist keine endliche Zahl; bitte einen gewöhnlichen Zahlenwert "
                                 "eingeben.");
    return Outcome::Fine();
}

Outcome CheckJd(long double jd, const char* instant) {
    // NaN fails here too, because Finite is checked before the comparisons.
    if (Finite(jd) && jd >= LeastJd && jd <= GreatestJd) return Outcome::Fine();
    return Outcome::Fail(std::string("Das Datum ") + instant +
                         " liegt außerhalb der Jahre -4712 bis 5000000, die das Programm "
                         "rechnen kann; bitte Datum und Uhrzeit prüfen.");
}

// A measured position in degrees as a direction in radians.
TPolar MeasuredDirection(TPolar m) {
    // Measured values arrive in degrees; R = 1 makes the vector built from the result a unit
    // vector.
    m.Lon = m.Lon * RadPerDeg;
    m.Lat = m.Lat * RadPerDeg;
    m.R = 1;
    return m;
}

// w completes the great-circle basis (u, w) through the unit vectors u and v.
// False when u and v lie on one line: the perpendicular would be noise.
bool GreatCircleW(const TVector& u, const TVector& v, TVector& w) {
    TVector n{};
    VecCross(u, v, n);
    // Written as a negated ">=" so that a NaN length also counts as collinear.
    if (!(n.R >= LeastCrossLength)) return false;
    VecNormalize(n);
    // n is a unit normal and u is a unit vector perpendicular to it, so w = n × u is a unit vector
    // in the plane of u and v, at right angles to u and on v's side.
    VecCross(n, u, w);
    return true;
}

std::string HoursText(long double hours) {
    // FormatReal pads with leading blanks; they are cut so the number sits directly inside the
    // German message.
    std::string s = FormatReal(hours, 0.1L);
    const std::size_t first = s.find_first_not_of(' ');
    return first == std::string::npos ? s : s.substr(first);
}

}  // namespace

TPolar EquatorialPosition(EclipticSeries series, long double jd, long double sinEps,
                          long double cosEps) {
    TPolar p{};
    series(JulianCenturies(jd), p.Lon, p.Lat, p.R);
    TVector v{};
    VecFromPolar(p, v);
    // Turns the ecliptic vector into the equatorial frame by rotating its Y-Z plane with the
    // obliquity, which leaves the X axis fixed.
    RotatePlane(v.Y, v.Z, sinEps, cosEps);
    VecToPolar(v, p);
    return p;
}

TPolar MoonEquatorial(long double jd) {
    return EquatorialPosition(MoonPosition, jd, SinEps, CosEps);
}

void MakeTopocentric(TPolar& p, const TCalDate& date, long double clock, long double lon,
                     long double dist) {
    // Sidereal time at the given longitude from the calendar date and clock; TopocentricShift then
    // moves p in place for the site's rho terms and the distance dist.
    const long double theta = SiderealTime(date, clock, lon);
    TopocentricShift(p.Lon, p.Lat, dist, RhoSinLat, RhoCosLat, theta);
}

long double NonTurningLon(long double jd) {
    // For example, jd = JdStart + 1/24 is one hour later, so the result is Site.Lon minus 15
    // degrees in radians.
    return Site.Lon - (((jd - JdStart) * 24 * 15) * RadPerDeg);
}

Outcome ComputeParallax() {
    // Everything is computed into locals and checked before anything is
    // stored, so a rejected observation leaves the previous results intact.
    Outcome r = CheckInputs();
    if (!r.ok) return r;

    long double eps = 0, sinEps = 0, cosEps = 0;
    // Uses fixed epoch J2000, not the observation dates, so every instant is turned with the same
    // obliquity.
    Obliquity(eps, sinEps, cosEps, JulianCenturies(2451545.0L));

    const long double jdStart = JulianDate(StartDate, StartClock);
    const long double jdEnd = JulianDate(EndDate, EndClock);
    const long double jdInterest = JulianDate(InterestDate, InterestClock);
    if (!(r = CheckJd(jdStart, "des Anfangs des Bezugsintervalls")).ok) return r;
    if (!(r = CheckJd(jdEnd, "des Endes des Bezugsintervalls")).ok) return r;
    if (!(r = CheckJd(jdInterest, "des interessierenden Zeitpunkts")).ok) return r;

    // The two cases get separate messages so the user learns whether the instants coincide or are
    // swapped.
    if (jdEnd == jdStart)
        return Outcome::Fail("Anfang und Ende des Bezugsintervalls sind derselbe Zeitpunkt; "
                             "das Ende muss nach dem Anfang liegen.");
    if (jdEnd < jdStart)
        return Outcome::Fail("Das Ende des Bezugsintervalls muss nach dem Anfang liegen.");
    // Julian dates near 2.5e6 carry about 1e-11 h of noise; snapped to a
    // micro-hour first, half an hour rounds to even as meant, not by chance.
    const long double spanRounded =
        RoundHalfEven(std::round((jdEnd - jdStart) * 24 * 1000000) / 1000000);
    if (spanRounded < ShortestSpanHours)
        return Outcome::Fail("Das Bezugsintervall ist mit " + HoursText((jdEnd - jdStart) * 24) +
                             " Stunden zu kurz: es muss mindestens eine Stunde lang sein.");
    if (spanRounded > LongestSpanHours)
        return Outcome::Fail("Das Bezugsintervall ist mit " + HoursText((jdEnd - jdStart) * 24) +
                             " Stunden zu lang: höchstens 120 Stunden.");
    const int32_t spanHours = static_cast<int32_t>(spanRounded);

    TPolar topoStart = EquatorialPosition(MoonPosition, jdStart, sinEps, cosEps);
    // The topocentric shift needs the distance, taken as the series' R divided by EarthRadiiPerAu.
    MakeTopocentric(topoStart, StartDate, StartClock, Site.Lon, topoStart.R / EarthRadiiPerAu);
    TVector u1{};
    VecFromPolar(topoStart, u1);
    // Normalized so that VecDot gives the cosine of the angle and GreatCircleW receives unit
    // vectors.
    VecNormalize(u1);

    TPolar topoEnd = EquatorialPosition(MoonPosition, jdEnd, sinEps, cosEps);
    MakeTopocentric(topoEnd, EndDate, EndClock, Site.Lon, topoEnd.R / EarthRadiiPerAu);
    TVector u2{};
    VecFromPolar(topoEnd, u2);
    VecNormalize(u2);

    const TVector compU = u1;
    TVector compW{};
    // Fails when the start and end directions lie on one line, since no plane through them is then
    // defined.
    if (!GreatCircleW(compU, u2, compW))
        return Outcome::Fail("Die berechneten Mondpositionen am Anfang und am Ende des "
                             "Bezugsintervalls haben dieselbe oder die entgegengesetzte Richtung; "
                             "bitte ein anderes Bezugsintervall wählen.");

    const long double h = (jdEnd - jdStart) * 24;
    // The great-circle angle between the two directions spread over the span gives the angular
    // speed in radians per hour, using the exact span h rather than the rounded SpanHours.
    const long double compOmega = ArcCosine(VecDot(u1, u2)) / h;
    // A plain difference of the polar angles per hour.
    const long double compRaRate = (topoEnd.Lon - topoStart.Lon) / h;
    const long double compDecRate = (topoEnd.Lat - topoStart.Lat) / h;

    const TPolar m1 = MeasuredDirection(Measured1);
    const TPolar m2 = MeasuredDirection(Measured2);
    const TPolar m3 = MeasuredDirection(Measured3);
    TVector v1{}, v2{};
    // m1 and m2 already have R = 1, so v1 and v2 are used without normalizing.
    VecFromPolar(m1, v1);
    VecFromPolar(m2, v2);

    const TVector measU = v1;
    TVector measW{};
    if (!GreatCircleW(measU, v2, measW)) {
        // A positive dot product means the collinear vectors point the same way; otherwise they
        // are opposite.
        if (VecDot(v1, v2) > 0)
            return Outcome::Fail("Die gemessenen Mondpositionen 1 und 2 haben dieselbe Richtung; "
                                 "bitte zwei verschiedene Positionen eingeben.");
        return Outcome::Fail("Die gemessenen Mondpositionen 1 und 2 liegen einander genau "
                             "gegenüber; bitte zwei Positionen eingeben, zwischen denen der Mond "
                             "nur ein Stück seiner Bahn zurücklegt.");
    }

    const long double measOmega = ArcCosine(VecDot(v1, v2)) / h;
    const long double measRaRate = (m2.Lon - m1.Lon) / h;
    const long double measDecRate = (m2.Lat - m1.Lat) / h;

    // Checked last so that NaN or infinity from any step, including ArcCosine or the series,
    // rejects the observation before anything is stored.
    const bool allFinite = Finite(sinEps) && Finite(cosEps) && Finite(topoStart) &&
                           Finite(topoEnd) && Finite(compU) && Finite(compW) &&
                           Finite(compOmega) && Finite(compRaRate) && Finite(compDecRate) &&
                           Finite(m1) && Finite(m2) && Finite(m3) && Finite(measU) &&
                           Finite(measW) && Finite(measOmega) && Finite(measRaRate) &&
                           Finite(measDecRate);
    if (!allFinite)
        return Outcome::Fail("Aus dieser Beobachtung ergibt sich kein endliches Ergebnis; "
                             "bitte Ort, Zeitpunkte und Positionen prüfen.");

    // Stored in the order the charts' computation would have written them.
    SinEps = sinEps;
    CosEps = cosEps;
    JdStart = jdStart;
    TopoStart = topoStart;
    JdEnd = jdEnd;
    SpanHours = spanHours;
    SpanHoursText = FormatReal(static_cast<long double>(SpanHours), 2.0L);
    TopoEnd = topoEnd;
    CompU = compU;
    CompW = compW;
    CompOmega = compOmega;
    CompRaRate = compRaRate;
    CompDecRate = compDecRate;
    // From here on Measured1 to Measured3 hold radian directions with R = 1, as the note in
    // Observation.h describes.
    Measured1 = m1;
    Measured2 = m2;
    MeasU = measU;
    MeasW = measW;
    MeasOmega = measOmega;
    MeasRaRate = measRaRate;
    MeasDecRate = measDecRate;
    JdInterest = jdInterest;
    Measured3 = m3;
    WaitForKey = false;
    // The minima start very high and the maxima very low, so the first sampled value replaces both
    // bounds.
    RaMin = 1000000;
    RaMax = -1000000;
    DecMin = 1000000;
    DecMax = -1000000;
    ShowEffectChart = false;
    return Outcome::Fine();
}
