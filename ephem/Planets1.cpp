// SPDX-License-Identifier: GPL-3.0-or-later
#include "ephem/Planets1.h"
#include "ephem/SeriesMath.h"

#include <cmath>
#include <cstddef>
#include <iterator>

// The solar series: a truncation of Newcomb's theory of the Sun to its
// principal terms. The elliptic motion of the Earth, the perturbations by
// Venus, Mars, Jupiter and Saturn, the terms caused by the Moon and four
// long-period terms in longitude.
//
// Frame: geocentric, mean ecliptic and equinox of date (the longitude advances
// at the tropical rate; no nutation, no aberration). Units: coefficients of
// longitude and latitude in arcseconds, of the distance in millionths of an
// astronomical unit; mean arguments in turns until they become radians;
// results in radians and astronomical units.
//
// Accuracy against a modern numerical ephemeris: about 3″ in longitude over
// 1900 to 2100.
//
// Every sum keeps the order of its table. The rounding of the sines and
// cosines moves the results by some 1e-18 rad, far below the last digit of any
// published value.

namespace {

using series_math::AddCosSin;
using series_math::Frac;   // keeps the sign: an argument may come out negative

constexpr long double TwoPiSeries = 6.283185307L;              // the series' own ten-digit 2π
constexpr long double TwoPiFull = 6.283185307179586477L;       // final longitude product only
constexpr long double RadPerDegree = 0.017453292519943295769L;

// Mean argument c0 + c1·T in turns.
struct MeanArgument {
    long double c0, c1;
};
constexpr MeanArgument MeanVenus   = {0.1387306L,  162.5485917L};
constexpr MeanArgument MeanEarth   = {0.9931266L,   99.9973604L};
constexpr MeanArgument MeanMars    = {0.054325L,    53.1666028L};
constexpr MeanArgument MeanJupiter = {0.055175L,     8.4293972L};
constexpr MeanArgument MeanSaturn  = {0.88165L,      3.3938722L};
// The Moon's arguments as this series has them, not those of the lunar series.
constexpr MeanArgument MeanMoonD   = {0.8274L,    1236.8531L};
constexpr MeanArgument MeanMoonl   = {0.3749L,    1325.5524L};
constexpr MeanArgument MeanMoonF   = {0.2591L,    1342.2278L};

// Terms of argument i·M_E + j·M, M the mean anomaly of the group's planet,
// times T^n. cL, sL and cB, sB in arcseconds, cR, sR in millionths of an
// astronomical unit; the c columns multiply the cosine, the s columns the sine.
struct PlanetTerm {
    int i, j, n;
    long double cL, sL, cR, sR, cB, sB;
};
constexpr PlanetTerm PlanetTerms[] = {
    // Venus, rows 1 to 6 with j = 0: the elliptic motion of the Earth
    { 1,  0, 0, -0.22L, 6892.76L, -16707.37L,  -0.54L,   0.0L,   0.0L},
    { 1,  0, 1, -0.06L,  -17.35L,     42.04L,  -0.15L,   0.0L,   0.0L},
    { 1,  0, 2, -0.01L,   -0.05L,      0.13L,  -0.02L,   0.0L,   0.0L},
    { 2,  0, 0,   0.0L,   71.98L,   -139.57L,    0.0L,   0.0L,   0.0L},
    { 2,  0, 1,   0.0L,   -0.36L,       0.7L,    0.0L,   0.0L,   0.0L},
    { 3,  0, 0,   0.0L,    1.04L,     -1.75L,    0.0L,   0.0L,   0.0L},
    { 0, -1, 0,  0.03L,   -0.07L,     -0.16L,  -0.07L,  0.02L, -0.02L},
    { 1, -1, 0,  2.35L,   -4.23L,     -4.75L,  -2.64L,   0.0L,   0.0L},
    { 1, -2, 0,  -0.1L,    0.06L,      0.12L,    0.2L,  0.02L,   0.0L},
    { 2, -1, 0, -0.06L,   -0.03L,       0.2L,  -0.01L,  0.01L, -0.09L},
    { 2, -2, 0,  -4.7L,     2.9L,      8.28L,  13.42L,  0.01L, -0.01L},
    { 3, -2, 0,   1.8L,   -1.74L,     -1.44L,  -1.57L,  0.04L, -0.06L},
    { 3, -3, 0, -0.67L,    0.03L,      0.11L,   2.43L,  0.01L,   0.0L},
    { 4, -2, 0,  0.03L,   -0.03L,       0.1L,   0.09L,  0.01L, -0.01L},
    { 4, -3, 0,  1.51L,    -0.4L,     -0.88L,  -3.36L,  0.18L,  -0.1L},
    { 4, -4, 0, -0.19L,   -0.09L,     -0.38L,   0.77L,   0.0L,   0.0L},
    { 5, -3, 0,  0.76L,   -0.68L,       0.3L,   0.37L,  0.01L,   0.0L},
    { 5, -4, 0, -0.14L,   -0.04L,     -0.11L,   0.43L, -0.03L,   0.0L},
    { 5, -5, 0, -0.05L,   -0.07L,     -0.31L,   0.21L,   0.0L,   0.0L},
    { 6, -4, 0,  0.15L,   -0.04L,     -0.06L,  -0.21L,  0.01L,   0.0L},
    { 6, -5, 0, -0.03L,   -0.03L,     -0.09L,   0.09L, -0.01L,   0.0L},
    { 6, -6, 0,   0.0L,   -0.04L,     -0.18L,   0.02L,   0.0L,   0.0L},
    { 7, -5, 0, -0.12L,   -0.03L,     -0.08L,   0.31L, -0.02L, -0.01L},
    // Mars
    { 1, -1, 0, -0.22L,    0.17L,     -0.21L,  -0.27L,   0.0L,   0.0L},
    { 1, -2, 0, -1.66L,    0.62L,      0.16L,   0.28L,   0.0L,   0.0L},
    { 2, -2, 0,  1.96L,    0.57L,     -1.32L,   4.55L,   0.0L,  0.01L},
    { 2, -3, 0,   0.4L,    0.15L,     -0.17L,   0.46L,   0.0L,   0.0L},
    { 2, -4, 0,  0.53L,    0.26L,      0.09L,  -0.22L,   0.0L,   0.0L},
    { 3, -3, 0,  0.05L,    0.12L,     -0.35L,   0.15L,   0.0L,   0.0L},
    { 3, -4, 0, -0.13L,   -0.48L,      1.06L,  -0.29L,  0.01L,   0.0L},
    { 3, -5, 0, -0.04L,    -0.2L,       0.2L,  -0.04L,   0.0L,   0.0L},
    { 4, -4, 0,   0.0L,   -0.03L,       0.1L,   0.04L,   0.0L,   0.0L},
    { 4, -5, 0,  0.05L,   -0.07L,       0.2L,   0.14L,   0.0L,   0.0L},
    { 4, -6, 0,  -0.1L,    0.11L,     -0.23L,  -0.22L,   0.0L,   0.0L},
    { 5, -7, 0, -0.05L,     0.0L,      0.01L,  -0.14L,   0.0L,   0.0L},
    { 5, -8, 0,  0.05L,    0.01L,     -0.02L,    0.1L,   0.0L,   0.0L},
    // Jupiter
    {-1, -1, 0,  0.01L,    0.07L,      0.18L,  -0.02L,   0.0L, -0.02L},
    { 0, -1, 0, -0.31L,    2.58L,      0.52L,   0.34L,  0.02L,   0.0L},
    { 1, -1, 0, -7.21L,   -0.06L,      0.13L, -16.27L,   0.0L, -0.02L},
    { 1, -2, 0, -0.54L,   -1.52L,      3.09L,  -1.12L,  0.01L, -0.17L},
    { 1, -3, 0, -0.03L,   -0.21L,      0.38L,  -0.06L,   0.0L, -0.02L},
    { 2, -1, 0, -0.16L,    0.05L,     -0.18L,  -0.31L,  0.01L,   0.0L},
    { 2, -2, 0,  0.14L,   -2.73L,      9.23L,   0.48L,   0.0L,   0.0L},
    { 2, -3, 0,  0.07L,   -0.55L,      1.83L,   0.25L,  0.01L,   0.0L},
    { 2, -4, 0,  0.02L,   -0.08L,      0.25L,   0.06L,   0.0L,   0.0L},
    { 3, -2, 0,  0.01L,   -0.07L,      0.16L,   0.04L,   0.0L,   0.0L},
    { 3, -3, 0, -0.16L,   -0.03L,      0.08L,  -0.64L,   0.0L,   0.0L},
    { 3, -4, 0, -0.04L,   -0.01L,      0.03L,  -0.17L,   0.0L,   0.0L},
    // Saturn
    { 0, -1, 0,   0.0L,    0.32L,      0.01L,    0.0L,   0.0L,   0.0L},
    { 1, -1, 0, -0.08L,   -0.41L,      0.97L,  -0.18L,   0.0L, -0.01L},
    { 1, -2, 0,  0.04L,     0.1L,     -0.23L,    0.1L,   0.0L,   0.0L},
    { 2, -2, 0,  0.04L,     0.1L,     -0.35L,   0.13L,   0.0L,   0.0L},
};
static_assert(std::size(PlanetTerms) == 52);

// Rows [first, last) of the table belong to the planet of the given mean
// anomaly M; its multiples j reach down to jMin.
struct TermGroup {
    MeanArgument anomaly;
    int jMin, first, last;
};
constexpr TermGroup TermGroups[] = {
    {MeanVenus,   -6,  0, 23},
    {MeanMars,    -8, 23, 36},
    {MeanJupiter, -4, 36, 48},
    {MeanSaturn,  -2, 48, 52},
};

constexpr int EarthMin = -1, EarthMax = 7;   // multiples i of M_E
constexpr int PlanetMin = -8;                // multiples j of a planet, up to 0

// Every row stays inside the tables its group builds, and a row with n > 0
// follows the row of the same argument with n - 1, whose cosine and sine it
// carries on.
constexpr bool GroupsValid()
{
    int next = 0;
    for (const TermGroup& g : TermGroups) {
        if (g.first != next || g.jMin < PlanetMin)
            return false;
        for (int k = g.first; k < g.last; ++k) {
            const PlanetTerm& t = PlanetTerms[k];
            if (t.i < EarthMin || t.i > EarthMax || t.j < g.jMin || t.j > 0)
                return false;
            if (t.n > 0 && (k == g.first || PlanetTerms[k - 1].n != t.n - 1 ||
                            PlanetTerms[k - 1].i != t.i || PlanetTerms[k - 1].j != t.j))
                return false;
        }
        next = g.last;
    }
    return next == static_cast<int>(std::size(PlanetTerms));
}
static_assert(GroupsValid());

// Terms caused by the Moon, of argument D + p·l + q·M_E: cL in arcseconds
// times the sine, cR in millionths of an astronomical unit times the cosine.
struct MoonTerm {
    int p, q;
    long double cL, cR;
};
constexpr MoonTerm MoonTerms[] = {
    {0,  0,  6.45L, 30.76L},
    {-1, 0, -0.42L, -3.06L},
    {1,  0,  0.18L,  0.85L},
    {0, -1,  0.17L,  0.57L},
    {0,  1, -0.06L, -0.58L},
};

// Long-period terms in longitude, c·sin 2π(arg0 + rate·T) with c in
// arcseconds; their arguments are not reduced to one turn.
struct LongPeriodTerm {
    long double c, arg0, rate;
};
constexpr LongPeriodTerm LongPeriodTerms[] = {
    {6.4L,  0.6983L, 0.0561L},
    {1.87L, 0.5764L, 0.4174L},
    {0.27L, 0.4189L, 0.3306L},
    {0.2L,  0.3581L, 2.4814L},
};

long double MeanArgumentRad(const MeanArgument& a, long double T)
{
    return TwoPiSeries * Frac(a.c0 + a.c1 * T);
}

// Cosine and sine of m·x for the multiples m = lo to hi, built from cos x and
// sin x by the addition theorem.
struct Multiples {
    static constexpr int Size = 9;   // -1 to 7 for the Earth, -8 to 0 for a planet
    int lo;
    long double cosArg[Size], sinArg[Size];   // at [m - lo]
    long double Cos(int m) const { return cosArg[m - lo]; }
    long double Sin(int m) const { return sinArg[m - lo]; }
};

static_assert(EarthMax - EarthMin + 1 <= Multiples::Size && 1 - PlanetMin <= Multiples::Size);

Multiples BuildMultiples(long double x, int lo, int hi)
{
    Multiples t;
    t.lo = lo;
    long double s, c;
    series_math::SinCos(x, s, c);
    t.cosArg[-lo] = 1.0L;
    t.sinArg[-lo] = 0.0L;
    long double cm = 1.0L, sm = 0.0L;   // the angle m·x, kept at hand for the next step
    for (int m = 1; m <= hi; ++m) {
        AddCosSin(cm, sm, c, s, cm, sm);
        t.cosArg[m - lo] = cm;
        t.sinArg[m - lo] = sm;
    }
    cm = 1.0L;
    sm = 0.0L;
    for (int m = -1; m >= lo; --m) {
        AddCosSin(cm, sm, c, -s, cm, sm);
        t.cosArg[m - lo] = cm;
        t.sinArg[m - lo] = sm;
    }
    return t;
}

struct Sums {
    long double L, R, B;   // arcseconds, millionths of an AU, arcseconds
};

// One term of the table; U and V, the cosine and sine of the term's argument,
// carry on to the rows with n > 0 of the same argument.
void AddPlanetTerm(const PlanetTerm& t, long double T, const Multiples& earth,
                   const Multiples& planet, long double& U, long double& V, Sums& sum)
{
    if (t.n == 0) {
        AddCosSin(earth.Cos(t.i), earth.Sin(t.i), planet.Cos(t.j), planet.Sin(t.j), U, V);
    } else {
        U = U * T;
        V = V * T;
    }
    sum.L = (sum.L + t.cL * U) + t.sL * V;
    sum.R = (sum.R + t.cR * U) + t.sR * V;
    sum.B = (sum.B + t.cB * U) + t.sB * V;
}

void AddMoonTerms(long double T, const Multiples& earth, Sums& sum)
{
    long double sD, cD;
    series_math::SinCos(MeanArgumentRad(MeanMoonD, T), sD, cD);
    const Multiples l = BuildMultiples(MeanArgumentRad(MeanMoonl, T), -1, 1);
    for (const MoonTerm& row : MoonTerms) {
        long double U = cD, V = sD;
        if (row.p != 0)
            AddCosSin(U, V, l.Cos(row.p), l.Sin(row.p), U, V);
        if (row.q != 0)
            AddCosSin(U, V, earth.Cos(row.q), earth.Sin(row.q), U, V);
        sum.L = sum.L + row.cL * V;
        sum.R = sum.R + row.cR * U;
    }
    sum.B = sum.B + 0.576L * series_math::Sin(MeanArgumentRad(MeanMoonF, T));
}

}  // namespace

void SunPosition(long double T, long double& Lon, long double& Lat, long double& R)
{
    const long double ME = MeanArgumentRad(MeanEarth, T);
    const Multiples earth = BuildMultiples(ME, EarthMin, EarthMax);

    Sums sum = {0.0L, 0.0L, 0.0L};
    for (const TermGroup& g : TermGroups) {
        const Multiples planet = BuildMultiples(MeanArgumentRad(g.anomaly, T), g.jMin, 0);
        long double U = 0.0L, V = 0.0L;
        for (int k = g.first; k < g.last; ++k)
            AddPlanetTerm(PlanetTerms[k], T, earth, planet, U, V, sum);
    }
    AddMoonTerms(T, earth, sum);
    for (const LongPeriodTerm& row : LongPeriodTerms)
        sum.L = sum.L + row.c * series_math::Sin(TwoPiSeries * (row.arg0 + row.rate * T));

    // Not moved into [0, 2π): for T < 0 the longitude may be negative.
    Lon = Frac((ME / TwoPiSeries + 0.7859453L) + ((6191.2L + 1.1L * T) * T + sum.L) / 1296000.0L)
          * TwoPiFull;
    R = (1.0001398L - 0.0000007L * T) + sum.R * 0.000001L;
    Lat = sum.B / 3600.0L * RadPerDegree;
}
