#include "ephem/Planets1.h"
#include "ephem/SeriesTrig.h"

#include <cmath>

// The solar series of this file: the elliptic motion of the Earth, the
// perturbations by Venus, Mars, Jupiter and Saturn, the terms caused by the
// Moon and four long-period terms. All working state lives in one local record
// per call. The results are compared to the last printed digit, so every sum
// keeps the order of its table and every a + b·T is formed as (b·T) + a.

namespace {

constexpr long double TwoPiSeries = 6.283185307L;                 // the series' own ten-digit 2π
constexpr long double TwoPiFull = 6.283185307179586477L;         // final longitude product only
constexpr long double RadPerDegree = 0.017453292519943295769L;

// Mean argument c1·T + c0 in turns.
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

// Multiples i of M_E and j of the group's planet, power n of T; cL, sL and
// cB, sB in arcseconds, cR, sR in millionths of an astronomical unit.
// Summation order is part of the result.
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

constexpr int RowCount = sizeof(PlanetTerms) / sizeof(PlanetTerms[0]);
static_assert(RowCount == 52);

// Rows [first, last) of each group and the lowest multiple of its planet.
struct TermGroup {
    int first, last, jMin;
};
constexpr TermGroup VenusGroup = {0, 23, -6};
constexpr TermGroup MarsGroup = {23, 36, -8};
constexpr TermGroup JupiterGroup = {36, 48, -4};
constexpr TermGroup SaturnGroup = {48, 52, -2};

constexpr int EarthOffset = 1;    // cosEarth index of multiple 0; multiples -1..7
constexpr int EarthMax = 7;
constexpr int PlanetOffset = 8;   // cosPlanet index of multiple 0; multiples -8..0

// Every row stays inside the tables its group builds, only Venus uses j = 0,
// and a row with n > 0 follows the row of the same argument with n - 1.
constexpr bool GroupRowsValid(const TermGroup& g, bool allowJZero)
{
    for (int k = g.first; k < g.last; ++k) {
        const PlanetTerm& t = PlanetTerms[k];
        if (t.i < -EarthOffset || t.i > EarthMax || t.j < g.jMin || t.j > (allowJZero ? 0 : -1))
            return false;
        if (t.n < 0 || t.n > 2)
            return false;
        if (t.n > 0) {
            if (k == g.first)
                return false;
            const PlanetTerm& before = PlanetTerms[k - 1];
            if (before.n != t.n - 1 || before.i != t.i || before.j != t.j)
                return false;
        }
    }
    return true;
}
static_assert(VenusGroup.first == 0 && VenusGroup.last == MarsGroup.first &&
              MarsGroup.last == JupiterGroup.first && JupiterGroup.last == SaturnGroup.first &&
              SaturnGroup.last == RowCount);
static_assert(GroupRowsValid(VenusGroup, true));
static_assert(GroupRowsValid(MarsGroup, false));
static_assert(GroupRowsValid(JupiterGroup, false));
static_assert(GroupRowsValid(SaturnGroup, false));
static_assert(-MarsGroup.jMin <= PlanetOffset && -VenusGroup.jMin <= PlanetOffset);

struct SolarState {
    long double T;
    // Mean arguments in radians; they may be negative for T < 0.
    long double MV, ME, MMa, MJ, MS, D, l, F;
    // Cosine and sine of i·M_E at [i + EarthOffset], of j·M at [j + PlanetOffset].
    long double cosEarth[EarthOffset + EarthMax + 1], sinEarth[EarthOffset + EarthMax + 1];
    long double cosPlanet[PlanetOffset + 1], sinPlanet[PlanetOffset + 1];
    // Cosine and sine of the current term, carried on to rows with n > 0.
    long double U, V;
    // Arcseconds (L, B) and millionths of an astronomical unit (R).
    long double SumL, SumR, SumB;
};

// x - trunc(x): keeps the sign, so an argument may come out negative.
long double Frac(long double x)
{
    return x - std::trunc(x);
}

[[gnu::always_inline]] inline void AddCosSin(long double c1, long double s1, long double c2,
                                             long double s2, long double& c, long double& s)
{
    c = c1 * c2 - s1 * s2;
    s = s1 * c2 + c1 * s2;
}

long double MeanArgumentRad(const MeanArgument& a, long double T)
{
    return TwoPiSeries * Frac(a.c1 * T + a.c0);
}

[[gnu::always_inline]] inline void AddPlanetTerm(const SolarState& st, const PlanetTerm& t,
                                                 long double& U, long double& V, long double& SumL,
                                                 long double& SumR, long double& SumB)
{
    if (t.n == 0) {
        AddCosSin(st.cosEarth[t.i + EarthOffset], st.sinEarth[t.i + EarthOffset],
                  st.cosPlanet[t.j + PlanetOffset], st.sinPlanet[t.j + PlanetOffset], U, V);
    } else {
        U = U * st.T;
        V = V * st.T;
    }
    SumL = (t.cL * U + SumL) + t.sL * V;
    SumR = (t.cR * U + SumR) + t.sR * V;
    SumB = (t.cB * U + SumB) + t.sB * V;
}

void BuildPlanetTable(SolarState& st, long double M, int jMin)
{
    const int o = PlanetOffset;
    st.cosPlanet[o - 1] = series_trig::Cos(M);
    st.sinPlanet[o - 1] = -series_trig::Sin(M);
    for (int j = -1; j >= jMin + 1; --j)
        AddCosSin(st.cosPlanet[o + j], st.sinPlanet[o + j], st.cosPlanet[o - 1],
                  st.sinPlanet[o - 1], st.cosPlanet[o + j - 1], st.sinPlanet[o + j - 1]);
}

void AddGroup(SolarState& st, const TermGroup& g)
{
    // Running values in locals: 80-bit values sent through memory at every
    // row cost more than the arithmetic.
    long double U = st.U, V = st.V, SumL = st.SumL, SumR = st.SumR, SumB = st.SumB;
    for (int k = g.first; k < g.last; ++k)
        AddPlanetTerm(st, PlanetTerms[k], U, V, SumL, SumR, SumB);
    st.U = U;
    st.V = V;
    st.SumL = SumL;
    st.SumR = SumR;
    st.SumB = SumB;
}

void VenusTerms(SolarState& st)
{
    st.cosPlanet[PlanetOffset] = 1.0L;
    st.sinPlanet[PlanetOffset] = 0.0L;
    BuildPlanetTable(st, st.MV, VenusGroup.jMin);
    AddGroup(st, VenusGroup);
}

void MarsTerms(SolarState& st)
{
    BuildPlanetTable(st, st.MMa, MarsGroup.jMin);
    AddGroup(st, MarsGroup);
}

void JupiterTerms(SolarState& st)
{
    BuildPlanetTable(st, st.MJ, JupiterGroup.jMin);
    AddGroup(st, JupiterGroup);
}

void SaturnTerms(SolarState& st)
{
    BuildPlanetTable(st, st.MS, SaturnGroup.jMin);
    AddGroup(st, SaturnGroup);
}

void MoonTerms(SolarState& st)
{
    const long double D = st.D, l = st.l, ME = st.ME;
    st.SumL = st.SumL + 6.45L * series_trig::Sin(D) - 0.42L * series_trig::Sin(D - l) + 0.18L * series_trig::Sin(D + l)
              + 0.17L * series_trig::Sin(D - ME) - 0.06L * series_trig::Sin(D + ME);
    st.SumR = st.SumR + 30.76L * series_trig::Cos(D) - 3.06L * series_trig::Cos(D - l) + 0.85L * series_trig::Cos(D + l)
              - 0.58L * series_trig::Cos(D + ME) + 0.57L * series_trig::Cos(D - ME);
    st.SumB = st.SumB + 0.576L * series_trig::Sin(st.F);
}

}  // namespace

void SunPosition(long double T, long double& Lon, long double& Lat, long double& R)
{
    SolarState st;
    st.T = T;
    st.U = 0.0L;
    st.V = 0.0L;
    st.SumL = 0.0L;
    st.SumR = 0.0L;
    st.SumB = 0.0L;

    st.MV = MeanArgumentRad(MeanVenus, T);
    st.ME = MeanArgumentRad(MeanEarth, T);
    st.MMa = MeanArgumentRad(MeanMars, T);
    st.MJ = MeanArgumentRad(MeanJupiter, T);
    st.MS = MeanArgumentRad(MeanSaturn, T);
    st.D = MeanArgumentRad(MeanMoonD, T);
    st.l = MeanArgumentRad(MeanMoonl, T);
    st.F = MeanArgumentRad(MeanMoonF, T);

    const int o = EarthOffset;
    st.cosEarth[o] = 1.0L;
    st.sinEarth[o] = 0.0L;
    st.cosEarth[o + 1] = series_trig::Cos(st.ME);
    st.sinEarth[o + 1] = series_trig::Sin(st.ME);
    st.cosEarth[o - 1] = st.cosEarth[o + 1];
    st.sinEarth[o - 1] = -st.sinEarth[o + 1];
    for (int i = 1; i <= EarthMax - 1; ++i)
        AddCosSin(st.cosEarth[o + i], st.sinEarth[o + i], st.cosEarth[o + 1], st.sinEarth[o + 1],
                  st.cosEarth[o + i + 1], st.sinEarth[o + i + 1]);

    VenusTerms(st);
    MarsTerms(st);
    JupiterTerms(st);
    SaturnTerms(st);
    MoonTerms(st);

    // Long-period terms; their arguments are not reduced to one turn.
    st.SumL = st.SumL + 6.4L * series_trig::Sin(TwoPiSeries * (0.0561L * T + 0.6983L))
              + 1.87L * series_trig::Sin(TwoPiSeries * (0.4174L * T + 0.5764L))
              + 0.27L * series_trig::Sin(TwoPiSeries * (0.3306L * T + 0.4189L))
              + 0.2L * series_trig::Sin(TwoPiSeries * (2.4814L * T + 0.3581L));

    // Not moved into [0, 2π): for T < 0 the longitude may be negative.
    Lon = Frac((st.ME / TwoPiSeries + 0.7859453L) + ((1.1L * T + 6191.2L) * T + st.SumL) / 1296000.0L)
          * TwoPiFull;
    R = (1.0001398L - 0.0000007L * T) + st.SumR * 0.000001L;
    Lat = st.SumB / 3600.0L * RadPerDegree;
}
