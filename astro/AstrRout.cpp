// SPDX-License-Identifier: GPL-3.0-or-later
#include "astro/AstrRout.h"

#include <cmath>
#include <limits>

// Set once as the program starts, before any routine below runs.
extern const long double EarthEccentricity =
    std::sqrt(2.0L * EarthFlattening - EarthFlattening * EarthFlattening);

namespace {

// Integer part: truncation toward zero into a 64-bit (or 32-bit) integer.
// Values beyond the integer range saturate, NaN gives 0, so that garbage in
// (a date far outside the calendar) never becomes undefined behaviour.
template <typename Int>
Int TruncTo(long double x)
{
    constexpr long double lo = static_cast<long double>(std::numeric_limits<Int>::min());
    constexpr long double hi = static_cast<long double>(std::numeric_limits<Int>::max());
    if (!(x == x))
        return 0;
    if (x <= lo)
        return std::numeric_limits<Int>::min();
    if (x >= hi)
        return std::numeric_limits<Int>::max();
    return static_cast<Int>(x);
}

inline int64_t Trunc64(long double x) { return TruncTo<int64_t>(x); }
// Toward minus infinity: the day count of years before -4712 March 1 counts
// back, where truncation would land a day late. The same as Trunc64 for x >= 0.
inline int64_t Floor64(long double x) { return TruncTo<int64_t>(std::floor(x)); }
inline int32_t Trunc32(long double x) { return TruncTo<int32_t>(x); }

constexpr long double Gregorian = 15821015.0L;  // 1582 October 15 as yyyymmdd
constexpr long double HourInDays = 1.0L / 24;   // CET = UT + 1 h

// The classical inverse; `carry` allows the one re-run past midnight CET.
void CalendarDateOnce(TCalDate& date, long double& c, long double jd, bool carry)
{
    const long double z = jd + 0.5L;
    const int32_t Z = Trunc32(z);
    const long double F = z - Z;
    int32_t A = Z;
    if (Z > 2299160) {
        const int32_t alpha = Trunc32((Z - 1867216.25L) / 36524.25L);
        A = Z + 1 + alpha - alpha / 4;
    }
    const int32_t B = A + 1524;
    const int32_t C = Trunc32((B - 122.1L) / 365.25L);
    const int32_t D = Trunc32(365.25L * C);
    const int32_t E = Trunc32((B - D) / 30.6001L);
    const int64_t dayInt = static_cast<int64_t>(B - D) - Trunc64(30.6001L * E);
    const long double d = static_cast<long double>(dayInt) + F;
    date.Day = Trunc32(d);
    if (E <= 13) {
        date.Month = E - 1;
        date.Year = C - 4716;
    } else {
        date.Month = E - 13;
        date.Year = C - 4715;
    }
    c = HoursToHm((d - static_cast<long double>(Trunc64(d))) * 24) + 1;
    // Past midnight CET: one hour later in UT lands on the next date.
    if (carry && c > 24) {
        CalendarDateOnce(date, c, jd + HourInDays, false);
        c = c - 1;
    }
}

}  // namespace

long double HmToHours(long double c)
{
    const long double h = static_cast<long double>(Trunc64(c));
    return h + (c - h) / 0.6L;
}

long double HoursToHm(long double x)
{
    const long double s = x < 0 ? -1.0L : 1.0L;
    const long double a = std::fabs(x);
    const long double h = static_cast<long double>(Trunc64(a));
    return s * (h + (a - h) * 0.6L);
}

long double JulianCenturies(long double jd)
{
    return (jd - 2451545.0L) / 36525.0L;
}

long double JulianDate(const TCalDate& date, long double c)
{
    const long double D = date.Day + HmToHours(c) / 24;
    const long double S =
        static_cast<long double>(static_cast<int64_t>(date.Year) * 10000 +
                                 static_cast<int64_t>(date.Month) * 100) +
        D;
    int64_t y = static_cast<int64_t>(date.Year) + 4712;
    int64_t m = static_cast<int64_t>(date.Month) + 1;
    if (m <= 3) {
        y = y - 1;
        m = m + 12;
    }
    long double k;
    if (S >= Gregorian) {
        const int32_t cent = Trunc32(static_cast<long double>(y + 88) / 100);
        k = -25.5L - cent + static_cast<long double>(cent / 4);
    } else {
        k = -63.5L;
    }
    const int64_t N = Floor64(365.25L * y) + Trunc64(30.6001L * m);
    return ((static_cast<long double>(N) + D) + k) - HourInDays;
}

void CalendarDate(TCalDate& date, long double& c, long double jd)
{
    CalendarDateOnce(date, c, jd, true);
}

void Obliquity(long double& eps, long double& sinEps, long double& cosEps, long double T)
{
    // Arcseconds polynomial on the constant in degrees; the nesting is part of the result.
    eps = (23.43929111L - T * (46.815L + T * (0.00059L - 0.001813L * T)) / 3600) * RadPerDeg;
    sinEps = std::sin(eps);
    cosEps = std::cos(eps);
}

void RotatePlane(long double& a, long double& b, long double s, long double c)
{
    const long double a0 = a;
    const long double b0 = b;
    a = c * a0 - s * b0;
    b = s * a0 + c * b0;
}

long double SiderealTime(const TCalDate& date, long double clock, long double lon)
{
    // 1.00 CET is 0 h UT of the date.
    const long double jd0 = JulianDate(date, 1.00L);
    // 2445700.5 is 1984 January 1, 0 h UT, when the sidereal time was 6.656306 h.
    long double s = (jd0 - 2445700.5L) * 0.0657098242L + 6.656306L + lon * 12 / Pi;
    // UT hours since 0 h UT; negative before 1.00 CET, which is fine.
    s = s + (HmToHours(clock) - 1) * 1.0027379093L;
    s = (s / 24 - static_cast<long double>(Trunc64(s / 24))) * 24;
    if (s < 0)
        s = s + 24;
    return s / 12 * Pi;
}

void SiteFactors(long double& rhoSinLat, long double& rhoCosLat, long double lat)
{
    const long double e = EarthEccentricity;
    const long double es = e * std::sin(lat);
    const long double W = std::sqrt(1.0L - es * es);
    rhoCosLat = std::cos(lat) / W;
    rhoSinLat = std::sin(lat) * (1.0L - e * e) / W;
}

void TopocentricShift(long double& ra, long double& dec, long double distAu,
                      long double rhoSinLat, long double rhoCosLat, long double theta)
{
    const long double H = theta - ra;
    const long double P = std::sin(SolarParallax) / distAu;
    const long double q = std::cos(dec) - rhoCosLat * P * std::cos(H);
    const long double dRa = std::atan((-rhoCosLat * P * std::sin(H)) / q);
    const long double decTopo = std::atan((std::sin(dec) - rhoSinLat * P) * std::cos(dRa) / q);
    // Right ascension is not reduced into [0, 2π).
    ra = ra + dRa;
    dec = decTopo;
}

void EquToHorizon(long double& raToAz, long double& decToAlt, long double sinLat,
                  long double cosLat, long double theta)
{
    const long double H = theta - raToAz;
    const long double sinDec = std::sin(decToAlt);
    const long double cosDec = std::cos(decToAlt);
    const long double cosH = std::cos(H);
    const long double h = ArcSine(sinDec * sinLat + cosDec * cosLat * cosH);
    const long double N = sinDec * cosLat - cosDec * sinLat * cosH;
    const long double num = std::sin(H) * cosDec;
    const long double cosAlt = std::cos(h);
    const long double den = cosAlt - N;
    // The half-angle quotient is 0/0 due north and in the zenith; there its
    // denominator is rounding noise. Mathematically den >= 0.
    constexpr long double tiny = 1e-15L;
    long double A;
    if (den > tiny)
        A = 2 * std::atan(num / den);
    else if (cosAlt <= tiny)
        A = 0.0L;  // zenith or nadir: every azimuth is right, take south
    else
        A = ArcTangent2(num, -N);  // at or next to north: π there
    raToAz = A;
    decToAlt = h;
}

long double AngularDistance(long double ra1, long double dec1, long double ra2, long double dec2)
{
    // The cosine of one direction with itself comes out 1 ± 1 ulp, which
    // would give 3e-10 rad (or NaN without the clamp in ArcCosine).
    if (ra1 == ra2 && dec1 == dec2)
        return 0.0L;
    return ArcCosine(std::sin(dec1) * std::sin(dec2) +
                     std::cos(dec1) * std::cos(dec2) * std::cos(ra1 - ra2));
}
