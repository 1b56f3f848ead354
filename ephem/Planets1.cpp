#include "ephem/Planets1.h"
#include "ephem/SeriesTrig.h"
#include "ephem/SplitValue.h"

#include <array>
#include <cmath>
#include <cstddef>
#include <utility>

// The solar series of this file: the elliptic motion of the Earth, the
// perturbations by Venus, Mars, Jupiter and Saturn, the terms caused by the
// Moon and four long-period terms. All working state lives in one local record
// per call. The results are compared to the last printed digit, so every sum
// keeps the order of its table and every a + b·T is formed as (b·T) + a.

namespace {

using series_split::CoefficientTimes;
using series_split::Load;
using series_split::Split;
using series_split::SplitExactly;
using series_split::SplitsExactly;
using series_split::SplitValue;
using series_split::Times;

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
    // Cosine and sine of i·M_E at [i + EarthOffset].
    long double cosEarth[EarthOffset + EarthMax + 1], sinEarth[EarthOffset + EarthMax + 1];
    // Arcseconds (L, B) and millionths of an astronomical unit (R).
    long double SumL, SumR, SumB;
};

// x - trunc(x): keeps the sign, so an argument may come out negative.
long double Frac(long double x)
{
    return series_trig::FracSigned(x);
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

// Cosine and sine of i·M_E at [i + EarthOffset], for all groups.
template <typename Value>
struct EarthAngles {
    Value cosEarth[EarthOffset + EarthMax + 1], sinEarth[EarthOffset + EarthMax + 1];
};

// Cosine and sine of j·M at [j + PlanetOffset], M the planet of one group.
template <typename Value>
struct PlanetAngles {
    Value cosPlanet[PlanetOffset + 1], sinPlanet[PlanetOffset + 1];
};

// Cosine and sine of j·M for j = 0 down to jMin.
void BuildPlanetTable(PlanetAngles<long double>& a, long double M, int jMin)
{
    const int o = PlanetOffset;
    a.cosPlanet[o] = 1.0L;
    a.sinPlanet[o] = 0.0L;
    long double s, c;
    series_trig::SinCos(M, s, c);
    a.cosPlanet[o - 1] = c;
    a.sinPlanet[o - 1] = -s;
    for (int j = -1; j >= jMin + 1; --j)
        AddCosSin(a.cosPlanet[o + j], a.sinPlanet[o + j], a.cosPlanet[o - 1], a.sinPlanet[o - 1],
                  a.cosPlanet[o + j - 1], a.sinPlanet[o + j - 1]);
}

// The tables as split values; false if a value does not split exactly (a
// sine or cosine below 1e-290, which no real argument gives).
bool SplitEarthAngles(const long double (&c)[EarthOffset + EarthMax + 1],
                      const long double (&s)[EarthOffset + EarthMax + 1],
                      EarthAngles<SplitValue>& out)
{
    bool exact = true;
    for (int k = 0; k <= EarthOffset + EarthMax; ++k) {
        exact = SplitExactly(c[k], out.cosEarth[k]) && exact;
        exact = SplitExactly(s[k], out.sinEarth[k]) && exact;
    }
    return exact;
}

bool SplitPlanetAngles(const PlanetAngles<long double>& a, int jMin,
                       PlanetAngles<SplitValue>& out)
{
    bool exact = true;
    for (int k = PlanetOffset + jMin; k <= PlanetOffset; ++k) {
        exact = SplitExactly(a.cosPlanet[k], out.cosPlanet[k]) && exact;
        exact = SplitExactly(a.sinPlanet[k], out.sinPlanet[k]) && exact;
    }
    return exact;
}

struct PlanetCoefficients {
    SplitValue cL, sL, cR, sR, cB, sB;
};

template <std::size_t... K>
constexpr std::array<PlanetCoefficients, sizeof...(K)> SplitPlanetTerms(std::index_sequence<K...>)
{
    return {{{Split(PlanetTerms[K].cL), Split(PlanetTerms[K].sL), Split(PlanetTerms[K].cR),
              Split(PlanetTerms[K].sR), Split(PlanetTerms[K].cB), Split(PlanetTerms[K].sB)}...}};
}
constexpr auto PlanetCoefficientSplits = SplitPlanetTerms(std::make_index_sequence<RowCount>());

constexpr bool CoefficientsSplitExactly()
{
    for (const PlanetTerm& t : PlanetTerms) {
        if (!SplitsExactly(t.cL) || !SplitsExactly(t.sL) || !SplitsExactly(t.cR) ||
            !SplitsExactly(t.sR) || !SplitsExactly(t.cB) || !SplitsExactly(t.sB))
            return false;
    }
    return true;
}
static_assert(CoefficientsSplitExactly());

// The cosine U and sine V of the current term, carried on to rows with n > 0,
// and the three sums.
struct GroupSums {
    long double U, V, SumL, SumR, SumB;
};

// Each row becomes straight-line code at compile time, its table places known
// from the constexpr row, with every value loaded where it is used: the x87
// has eight registers, and values loaded ahead of their row would wait in
// memory. The operations and their order are those of the plain loop.
template <std::size_t K, typename Value>
[[gnu::always_inline]] inline void AddPlanetTerm(const EarthAngles<Value>& e,
                                                 const PlanetAngles<Value>& p, long double T,
                                                 GroupSums& g)
{
    constexpr PlanetTerm t = PlanetTerms[K];
    const PlanetCoefficients& c = PlanetCoefficientSplits[K];
    if constexpr (t.n == 0) {
        const Value& c1 = e.cosEarth[t.i + EarthOffset];
        const Value& s1 = e.sinEarth[t.i + EarthOffset];
        const Value& c2 = p.cosPlanet[t.j + PlanetOffset];
        const Value& s2 = p.sinPlanet[t.j + PlanetOffset];
        // AddCosSin(c1, s1, c2, s2) with the factors' order swapped, which
        // gives the same bits.
        g.U = Times(Load(c1), c2) - Times(Load(s1), s2);
        g.V = Times(Load(s1), c2) + Times(Load(c1), s2);
    } else {
        g.U = g.U * T;
        g.V = g.V * T;
    }
    g.SumL = (CoefficientTimes(c.cL, g.U) + g.SumL) + CoefficientTimes(c.sL, g.V);
    g.SumR = (CoefficientTimes(c.cR, g.U) + g.SumR) + CoefficientTimes(c.sR, g.V);
    g.SumB = (CoefficientTimes(c.cB, g.U) + g.SumB) + CoefficientTimes(c.sB, g.V);
    // Each row is finished before the next starts.
    __asm__ volatile("" : : "f"(g.SumL), "f"(g.SumR), "f"(g.SumB));
}

template <typename Value, std::size_t... K>
[[gnu::always_inline]] inline void AddPlanetTerms(const EarthAngles<Value>& e,
                                                  const PlanetAngles<Value>& p, long double T,
                                                  GroupSums& g, std::index_sequence<K...>)
{
    (AddPlanetTerm<K>(e, p, T, g), ...);   // rows in table order
}

template <std::size_t First, std::size_t... K>
constexpr std::index_sequence<(First + K)...> ShiftedBy(std::index_sequence<K...>)
{
    return {};
}

// Rows [First, Last) of the table.
template <std::size_t First, std::size_t Last, typename Value>
void AddGroupRows(const EarthAngles<Value>& e, const PlanetAngles<Value>& p, SolarState& st)
{
    // Sums in a record of this function's own, so that they can stay in registers.
    GroupSums g = {0.0L, 0.0L, st.SumL, st.SumR, st.SumB};
    AddPlanetTerms(e, p, st.T, g, ShiftedBy<First>(std::make_index_sequence<Last - First>()));
    st.SumL = g.SumL;
    st.SumR = g.SumR;
    st.SumB = g.SumB;
}

// One group of rows; earth is null when the Earth's table did not split.
template <const TermGroup& G>
void AddGroup(SolarState& st, const EarthAngles<SplitValue>* earth, long double M)
{
    PlanetAngles<long double> p;
    BuildPlanetTable(p, M, G.jMin);
    PlanetAngles<SplitValue> split;
    if (earth && SplitPlanetAngles(p, G.jMin, split)) {
        AddGroupRows<G.first, G.last>(*earth, split, st);
    } else {
        EarthAngles<long double> e;
        for (int k = 0; k <= EarthOffset + EarthMax; ++k) {
            e.cosEarth[k] = st.cosEarth[k];
            e.sinEarth[k] = st.sinEarth[k];
        }
        AddGroupRows<G.first, G.last>(e, p, st);
    }
}

void MoonTerms(SolarState& st)
{
    const long double D = st.D, l = st.l, ME = st.ME;
    long double sD, cD, sDml, cDml, sDpl, cDpl, sDmE, cDmE, sDpE, cDpE;
    series_trig::SinCos(D, sD, cD);
    series_trig::SinCos(D - l, sDml, cDml);
    series_trig::SinCos(D + l, sDpl, cDpl);
    series_trig::SinCos(D - ME, sDmE, cDmE);
    series_trig::SinCos(D + ME, sDpE, cDpE);
    st.SumL = st.SumL + 6.45L * sD - 0.42L * sDml + 0.18L * sDpl + 0.17L * sDmE - 0.06L * sDpE;
    st.SumR = st.SumR + 30.76L * cD - 3.06L * cDml + 0.85L * cDpl - 0.58L * cDpE + 0.57L * cDmE;
    st.SumB = st.SumB + 0.576L * series_trig::Sin(st.F);
}

}  // namespace

void SunPosition(long double T, long double& Lon, long double& Lat, long double& R)
{
    SolarState st;
    st.T = T;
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
    series_trig::SinCos(st.ME, st.sinEarth[o + 1], st.cosEarth[o + 1]);
    st.cosEarth[o - 1] = st.cosEarth[o + 1];
    st.sinEarth[o - 1] = -st.sinEarth[o + 1];
    for (int i = 1; i <= EarthMax - 1; ++i)
        AddCosSin(st.cosEarth[o + i], st.sinEarth[o + i], st.cosEarth[o + 1], st.sinEarth[o + 1],
                  st.cosEarth[o + i + 1], st.sinEarth[o + i + 1]);

    EarthAngles<SplitValue> earthSplit;
    const EarthAngles<SplitValue>* earth =
        SplitEarthAngles(st.cosEarth, st.sinEarth, earthSplit) ? &earthSplit : nullptr;
    AddGroup<VenusGroup>(st, earth, st.MV);
    AddGroup<MarsGroup>(st, earth, st.MMa);
    AddGroup<JupiterGroup>(st, earth, st.MJ);
    AddGroup<SaturnGroup>(st, earth, st.MS);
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
