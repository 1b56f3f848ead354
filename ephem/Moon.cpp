#include "ephem/Moon.h"
#include "ephem/SeriesTrig.h"
#include "ephem/SplitValue.h"

#include <array>
#include <cmath>
#include <cstddef>
#include <iterator>
#include <utility>

// The lunar series of this file: five mean arguments with long-period
// corrections, 104 solar terms feeding four sums at once, a latitude series and
// eleven planetary terms. All working state lives in one local record per call.
// The results are compared to the last printed digit, so every sum keeps the
// order of its table and every a + b·T is formed as (b·T) + a.

namespace {

constexpr long double TwoPiSeries = 6.283185308L;          // the series' own ten-digit 2π
constexpr long double PiFull = 3.1415926535897932385L;      // final step only
constexpr long double ArcsecPerRadian = 206264.81L;

}  // namespace

namespace {

// Inlined into the series: the x87 registers do not survive a call, so every
// call would send the running values through memory.
[[gnu::always_inline]] inline long double Frac01(long double x)
{
    long double f = series_trig::FracSigned(x);   // x - trunc(x)
    if (f < 0.0L) {
        f = f + 1.0L;
        // A negative fraction smaller than half an ulp of 1 rounds up to 1.
        if (f >= 1.0L)
            f = 0.0L;
    }
    return f;
}

[[gnu::always_inline]] inline long double Sin2Pi(long double x)
{
    return series_trig::Sin(TwoPiSeries * Frac01(x));
}

}  // namespace

namespace moon_detail {

long double Frac01(long double x) { return ::Frac01(x); }

long double Sin2Pi(long double x) { return ::Sin2Pi(x); }

}  // namespace moon_detail

namespace {

using series_split::CoefficientTimes;
using series_split::Load;
using series_split::Split;
using series_split::SplitExactly;
using series_split::SplitsExactly;
using series_split::SplitValue;
using series_split::Times;

// Long-period corrections, one row per sine S1..S7. The argument is
// arg0 + rate·T turns; a negative rate stands for arg0 - |rate|·T, which
// (rate·T) + arg0 reproduces bit for bit. A zero coefficient is an empty cell.
struct LongPeriodTerm {
    long double arg0, rate;          // turns, turns per century
    long double dL0, dl, dlp, dF;    // arcseconds
};
constexpr LongPeriodTerm LongPeriodTerms[] = {
    {0.19833L,  0.05611L,  0.84L,  2.94L, -6.4L,   0.21L},
    {0.27869L,  0.04508L,  0.31L,  0.31L,  0.0L,   0.31L},
    {0.16827L, -0.36903L, 14.27L, 14.27L,  0.0L,  14.27L},
    {0.34734L, -5.37261L,  7.26L,  9.34L,  0.0L, -88.7L},
    {0.10498L, -5.37899L,  0.28L,  1.12L,  0.0L, -15.3L},
    {0.42681L, -0.41855L,  0.24L,  0.83L, -1.89L,  0.24L},
    {0.14943L, -5.37511L,  0.0L,   0.0L,   0.0L,  -1.86L},
};

// Mean argument (c1·T + c0) + c2·T² in turns; c2 carries its sign.
struct MeanArgument {
    long double c0, c1, c2;
};
constexpr MeanArgument MeanL0 = {0.60643382L, 1336.85522467L, -0.00000313L};
constexpr MeanArgument Meanl  = {0.37489701L, 1325.55240982L,  0.00002565L};
constexpr MeanArgument Meanlp = {0.99312619L,   99.99735956L, -0.00000044L};
constexpr MeanArgument MeanF  = {0.25909118L, 1342.2278298L,  -0.00000892L};
constexpr MeanArgument MeanD  = {0.82736186L, 1236.85308708L, -0.00000397L};

// Solar terms: multiples p of l, q of l′, r of F, s of D; coefficients in
// arcseconds. Summation order is part of the result.
struct SolarTerm {
    int p, q, r, s;
    long double cL, cS, cG, cP;
};
constexpr SolarTerm SolarTerms[] = {
    {0,  0,  0,  4,    13.902L,    14.06L, -0.001L,   0.2607L},
    {0,  0,  0,  3,     0.403L,    -4.01L,  0.394L,   0.0023L},
    {0,  0,  0,  2,  2369.912L,  2373.36L,  0.601L,  28.2333L},
    {0,  0,  0,  1,  -125.154L,  -112.79L, -0.725L,  -0.9781L},
    {1,  0,  0,  4,     1.979L,     6.98L, -0.445L,   0.0433L},
    {1,  0,  0,  2,   191.953L,   192.72L,  0.029L,   3.0861L},
    {1,  0,  0,  1,    -8.466L,   -13.51L,  0.455L,  -0.1093L},
    {1,  0,  0,  0,   22639.5L, 22609.07L,  0.079L, 186.5398L},
    {1,  0,  0, -1,    18.609L,     3.59L, -0.094L,   0.0118L},
    {1,  0,  0, -2, -4586.465L, -4578.13L, -0.077L,  34.3117L},
    {1,  0,  0, -3,     3.215L,     5.44L,  0.192L,  -0.0386L},
    {1,  0,  0, -4,   -38.428L,   -38.64L,  0.001L,   0.6008L},
    {1,  0,  0, -6,    -0.393L,    -1.43L, -0.092L,   0.0086L},
    {0,  1,  0,  4,    -0.289L,    -1.59L,  0.123L,  -0.0053L},
    {0,  1,  0,  2,    -24.42L,    -25.1L,   0.04L,     -0.3L},
    {0,  1,  0,  1,    18.023L,    17.93L,  0.007L,   0.1494L},
    {0,  1,  0,  0,  -668.146L,  -126.98L, -1.302L,  -0.3997L},
    {0,  1,  0, -1,      0.56L,     0.32L, -0.001L,  -0.0037L},
    {0,  1,  0, -2,  -165.145L,  -165.06L,  0.054L,   1.9178L},
    {0,  1,  0, -4,    -1.877L,    -6.46L, -0.416L,   0.0339L},
    {2,  0,  0,  4,     0.213L,     1.02L, -0.074L,   0.0054L},
    {2,  0,  0,  2,    14.387L,    14.78L, -0.017L,   0.2833L},
    {2,  0,  0,  1,    -0.586L,     -1.2L,  0.054L,    -0.01L},
    {2,  0,  0,  0,   769.016L,   767.96L,  0.107L,  10.1657L},
    {2,  0,  0, -1,      1.75L,     2.01L, -0.018L,   0.0155L},
    {2,  0,  0, -2,  -211.656L,  -152.53L,  5.679L,  -0.3039L},
    {2,  0,  0, -3,     1.225L,     0.91L,  -0.03L,  -0.0088L},
    {2,  0,  0, -4,   -30.773L,   -34.07L, -0.308L,   0.3722L},
    {2,  0,  0, -6,     -0.57L,     -1.4L, -0.074L,   0.0109L},
    {1,  1,  0,  2,    -2.921L,   -11.75L,  0.787L,  -0.0484L},
    {1,  1,  0,  1,     1.267L,     1.52L, -0.022L,   0.0164L},
    {1,  1,  0,  0,  -109.673L,  -115.18L,  0.461L,   -0.949L},
    {1,  1,  0, -2,  -205.962L,  -182.36L,  2.056L,   1.4437L},
    {1,  1,  0, -3,     0.233L,     0.36L,  0.012L,  -0.0025L},
    {1,  1,  0, -4,    -4.391L,    -9.66L, -0.471L,   0.0673L},
    {1, -1,  0,  4,     0.283L,     1.53L, -0.111L,    0.006L},
    {1, -1,  0,  2,    14.577L,     31.7L,  -1.54L,   0.2302L},
    {1, -1,  0,  0,   147.687L,   138.76L,  0.679L,   1.1528L},
    {1, -1,  0, -1,    -1.089L,     0.55L,  0.021L,      0.0L},
    {1, -1,  0, -2,    28.475L,    23.59L, -0.443L,  -0.2257L},
    {1, -1,  0, -3,    -0.276L,    -0.38L, -0.006L,  -0.0036L},
    {1, -1,  0, -4,     0.636L,     2.27L,  0.146L,  -0.0102L},
    {0,  2,  0,  2,    -0.189L,    -1.68L,  0.131L,  -0.0028L},
    {0,  2,  0,  0,    -7.486L,    -0.66L, -0.037L,  -0.0086L},
    {0,  2,  0, -2,    -8.096L,   -16.35L,  -0.74L,   0.0918L},
    {0,  0,  2,  2,    -5.741L,    -0.04L,    0.0L,  -0.0009L},
    {0,  0,  2,  1,     0.255L,      0.0L,    0.0L,      0.0L},
    {0,  0,  2,  0,  -411.608L,     -0.2L,    0.0L,  -0.0124L},
    {0,  0,  2, -1,     0.584L,     0.84L,    0.0L,   0.0071L},
    {0,  0,  2, -2,   -55.173L,   -52.14L,    0.0L,  -0.1052L},
    {0,  0,  2, -3,     0.254L,     0.25L,    0.0L,  -0.0017L},
    {0,  0,  2, -4,     0.025L,    -1.67L,    0.0L,   0.0031L},
    {3,  0,  0,  2,      1.06L,     2.96L, -0.166L,   0.0243L},
    {3,  0,  0,  0,    36.124L,    50.64L,   -1.3L,   0.6215L},
    {3,  0,  0, -2,   -13.193L,    -16.4L,  0.258L,  -0.1187L},
    {3,  0,  0, -4,    -1.187L,    -0.74L,  0.042L,   0.0074L},
    {3,  0,  0, -6,    -0.293L,    -0.31L, -0.002L,   0.0046L},
    {2,  1,  0,  2,     -0.29L,    -1.45L,  0.116L,  -0.0051L},
    {2,  1,  0,  0,    -7.649L,   -10.56L,  0.259L,  -0.1038L},
    {2,  1,  0, -2,    -8.627L,    -7.59L,  0.078L,  -0.0192L},
    {2,  1,  0, -4,     -2.74L,    -2.54L,  0.022L,   0.0324L},
    {2, -1,  0,  2,     1.181L,     3.32L, -0.212L,   0.0213L},
    {2, -1,  0,  0,     9.703L,    11.67L, -0.151L,   0.1268L},
    {2, -1,  0, -1,    -0.352L,    -0.37L,  0.001L,  -0.0028L},
    {2, -1,  0, -2,    -2.494L,    -1.17L, -0.003L,  -0.0017L},
    {2, -1,  0, -4,      0.36L,      0.2L, -0.012L,  -0.0043L},
    {1,  2,  0,  0,    -1.167L,    -1.25L,  0.008L,  -0.0106L},
    {1,  2,  0, -2,    -7.412L,    -6.12L,  0.117L,   0.0484L},
    {1,  2,  0, -4,    -0.311L,    -0.65L, -0.032L,   0.0044L},
    {1, -2,  0,  2,     0.757L,     1.82L, -0.105L,   0.0112L},
    {1, -2,  0,  0,      2.58L,     2.32L,  0.027L,   0.0196L},
    {1, -2,  0, -2,     2.533L,      2.4L, -0.014L,  -0.0212L},
    {0,  3,  0, -2,    -0.344L,    -0.57L, -0.025L,   0.0036L},
    {1,  0,  2,  2,    -0.992L,    -0.02L,    0.0L,      0.0L},
    {1,  0,  2,  0,   -45.099L,    -0.02L,    0.0L,   -0.001L},
    {1,  0,  2, -2,    -0.179L,    -9.52L,    0.0L,  -0.0833L},
    {1,  0,  2, -4,    -0.301L,    -0.33L,    0.0L,   0.0014L},
    {1,  0, -2,  2,    -6.382L,    -3.37L,    0.0L,  -0.0481L},
    {1,  0, -2,  0,    39.528L,    85.13L,    0.0L,  -0.7136L},
    {1,  0, -2, -2,     9.366L,     0.71L,    0.0L,  -0.0112L},
    {1,  0, -2, -4,     0.202L,     0.02L,    0.0L,      0.0L},
    {0,  1,  2,  0,     0.415L,      0.1L,    0.0L,   0.0013L},
    {0,  1,  2, -2,    -2.152L,    -2.26L,    0.0L,  -0.0066L},
    {0,  1, -2,  2,     -1.44L,     -1.3L,    0.0L,   0.0014L},
    {0,  1, -2, -2,     0.384L,    -0.04L,    0.0L,      0.0L},
    {4,  0,  0,  0,     1.938L,      3.6L, -0.145L,   0.0401L},
    {4,  0,  0, -2,    -0.952L,    -1.58L,  0.052L,   -0.013L},
    {3,  1,  0,  0,    -0.551L,    -0.94L,  0.032L,  -0.0097L},
    {3,  1,  0, -2,    -0.482L,    -0.57L,  0.005L,  -0.0045L},
    {3, -1,  0,  0,     0.681L,     0.96L, -0.026L,   0.0115L},
    {2,  2,  0, -2,    -0.297L,    -0.27L,  0.002L,  -0.0009L},
    {2, -2,  0, -2,     0.254L,     0.21L, -0.003L,      0.0L},
    {1,  3,  0, -2,     -0.25L,    -0.22L,  0.004L,   0.0014L},
    {2,  0,  2,  0,    -3.996L,      0.0L,    0.0L,   0.0004L},
    {2,  0,  2, -2,     0.557L,    -0.75L,    0.0L,   -0.009L},
    {2,  0, -2,  2,    -0.459L,    -0.38L,    0.0L,  -0.0053L},
    {2,  0, -2,  0,    -1.298L,     0.74L,    0.0L,   0.0004L},
    {2,  0, -2, -2,     0.538L,     1.14L,    0.0L,  -0.0141L},
    {1,  1,  2,  0,     0.263L,     0.02L,    0.0L,      0.0L},
    {1,  1, -2, -2,     0.426L,     0.07L,    0.0L,  -0.0006L},
    {1, -1,  2,  0,    -0.304L,     0.03L,    0.0L,   0.0003L},
    {1, -1, -2,  2,    -0.372L,    -0.19L,    0.0L,  -0.0027L},
    {0,  0,  4,  0,     0.418L,      0.0L,    0.0L,      0.0L},
    {3,  0,  2,  0,     -0.33L,    -0.04L,    0.0L,      0.0L},
};

struct LatitudeTerm {
    int p, q, r, s;
    long double c;   // arcseconds
};
constexpr LatitudeTerm LatitudeTerms[] = {
    { 0,  0, 1, -2, -526.069L},
    { 0,  0, 1, -4,   -3.352L},
    { 1,  0, 1, -2,   44.297L},
    { 1,  0, 1, -4,     -6.0L},
    {-1,  0, 1,  0,   20.599L},
    {-1,  0, 1, -2,  -30.598L},
    {-2,  0, 1,  0,  -24.649L},
    {-2,  0, 1, -2,     -2.0L},
    { 0,  1, 1, -2,  -22.571L},
    { 0, -1, 1, -2,   10.985L},
};

// Planetary terms: c·sin 2π(arg0 + rate·T), c in arcseconds.
struct PlanetaryTerm {
    long double c, arg0, rate;
};
constexpr PlanetaryTerm PlanetaryTermRows[] = {
    {0.82L, 0.7736L,   -62.5512L},
    {0.31L, 0.0466L,  -125.1025L},
    {0.35L, 0.5785L,   -25.1042L},
    {0.66L, 0.4591L,  1335.8075L},
    {0.64L, 0.313L,    -91.568L},
    {1.14L, 0.148L,   1331.2898L},
    {0.21L, 0.5918L,  1056.5859L},
    {0.44L, 0.5784L,  1322.8595L},
    {0.24L, 0.2275L,    -5.7374L},
    {0.28L, 0.2965L,     2.6929L},
    {0.33L, 0.3132L,     6.3368L},
};

static_assert(sizeof(LongPeriodTerms) / sizeof(LongPeriodTerms[0]) == 7);
static_assert(sizeof(SolarTerms) / sizeof(SolarTerms[0]) == 104);
static_assert(sizeof(LatitudeTerms) / sizeof(LatitudeTerms[0]) == 10);
static_assert(sizeof(PlanetaryTermRows) / sizeof(PlanetaryTermRows[0]) == 11);

// Highest multiple of each argument k = 1 (l), 2 (l′), 3 (F), 4 (D).
constexpr int MaxMultiple[5] = {0, 4, 3, 4, 6};

constexpr bool InRange(int m, int k)
{
    return m >= -MaxMultiple[k] && m <= MaxMultiple[k];
}

template <typename Row, int N>
constexpr bool MultiplesInRange(const Row (&rows)[N])
{
    for (int i = 0; i < N; ++i) {
        if (!InRange(rows[i].p, 1) || !InRange(rows[i].q, 2) || !InRange(rows[i].r, 3) ||
            !InRange(rows[i].s, 4))
            return false;
    }
    return true;
}
// No term may reach beyond the multiple-angle tables.
static_assert(MultiplesInRange(SolarTerms));
static_assert(MultiplesInRange(LatitudeTerms));

// e(k)^m·cos(m·x(k)) and e(k)^m·sin(m·x(k)) at [m][k], m >= 0. The entries of
// -m would be the same cosine and the negated sine; the terms flip that sign
// themselves (a - b·(-s) is a + b·s bit for bit), so they are not kept.
template <typename Value>
struct MultipleAngles {
    Value cosArg[MaxMultiple[4] + 1][5];
    Value sinArg[MaxMultiple[4] + 1][5];
};

struct LunarState {
    long double T, T2;
    // Long-period corrections: arcseconds, except de (a pure number).
    long double dL0, dl, dlp, dF, dD, de;
    // Mean arguments in radians.
    long double L0, l, lp, F, D;
    // The arguments x(k) and factors e(k) of the multiple-angle tables.
    long double x[5], e[5];
};

[[gnu::always_inline]] inline void AddCosSin(long double c1, long double s1, long double c2,
                                             long double s2, long double& c, long double& s)
{
    c = c1 * c2 - s1 * s2;
    s = s1 * c2 + c1 * s2;
}

void LunarLongPeriod(long double T, LunarState& st)
{
    st.dL0 = 0.0L;
    st.dl = 0.0L;
    st.dlp = 0.0L;
    st.dF = 0.0L;
    for (const LongPeriodTerm& row : LongPeriodTerms) {
        const long double S = Sin2Pi(row.rate * T + row.arg0);
        if (row.dL0 != 0.0L)
            st.dL0 = st.dL0 + row.dL0 * S;
        if (row.dl != 0.0L)
            st.dl = st.dl + row.dl * S;
        if (row.dlp != 0.0L)
            st.dlp = st.dlp + row.dlp * S;
        if (row.dF != 0.0L)
            st.dF = st.dF + row.dF * S;
    }
    st.dD = st.dL0 - st.dlp;
    st.de = ((-0.000003332L * Sin2Pi(0.59734L - 5.37261L * T))
             - 0.000000539L * Sin2Pi(0.35498L - 5.37899L * T))
            - 0.000000064L * Sin2Pi(0.39943L - 5.37511L * T);
}

long double MeanArgumentRad(const MeanArgument& a, long double T, long double T2,
                            long double deltaArcsec)
{
    return TwoPiSeries * Frac01((a.c1 * T + a.c0) + a.c2 * T2) + deltaArcsec / ArcsecPerRadian;
}

void LunarArguments(long double T, LunarState& st)
{
    st.T = T;
    st.T2 = T * T;

    LunarLongPeriod(T, st);

    st.L0 = MeanArgumentRad(MeanL0, T, st.T2, st.dL0);
    st.l = MeanArgumentRad(Meanl, T, st.T2, st.dl);
    st.lp = MeanArgumentRad(Meanlp, T, st.T2, st.dlp);
    st.F = MeanArgumentRad(MeanF, T, st.T2, st.dF);
    st.D = MeanArgumentRad(MeanD, T, st.T2, st.dD);

    const long double x[5] = {0.0L, st.l, st.lp, st.F, st.D};
    const long double e[5] = {0.0L, 1.000002208L, 0.997504612L - 0.002495388L * T,
                              139.978L * st.de + 1.000002708L, 1.0L};
    for (int k = 0; k < 5; ++k) {
        st.x[k] = x[k];
        st.e[k] = e[k];
    }
}

// Stores one table value; false if it cannot be kept exactly.
inline bool Store(long double v, long double& out)
{
    out = v;
    return true;
}
inline bool Store(long double v, SplitValue& out) { return SplitExactly(v, out); }

// Step 4, the multiple-angle tables, built straight into the form the terms
// read: 80-bit stores and loads cost several times the arithmetic. False if a
// value does not split exactly into doubles (only for absurd T, where
// e(l′)^m leaves the doubles' range); the 80-bit tables then serve.
template <typename Value>
bool BuildAngles(const LunarState& st, MultipleAngles<Value>& a)
{
    bool exact = true;
    for (int k = 1; k <= 4; ++k) {
        exact = Store(1.0L, a.cosArg[0][k]) && exact;
        exact = Store(0.0L, a.sinArg[0][k]) && exact;
        long double sx, cx;
        series_trig::SinCos(st.x[k], sx, cx);
        const long double c1 = cx * st.e[k];
        const long double s1 = sx * st.e[k];
        exact = Store(c1, a.cosArg[1][k]) && exact;
        exact = Store(s1, a.sinArg[1][k]) && exact;
        long double c = c1, s = s1;
        for (int m = 2; m <= MaxMultiple[k]; ++m) {
            AddCosSin(c, s, c1, s1, c, s);
            exact = Store(c, a.cosArg[m][k]) && exact;
            exact = Store(s, a.sinArg[m][k]) && exact;
        }
    }
    return exact;
}

struct SolarCoefficients {
    SplitValue cL, cS, cG, cP;
};

template <std::size_t... I>
constexpr std::array<SolarCoefficients, sizeof...(I)> SplitSolarTerms(std::index_sequence<I...>)
{
    return {{{Split(SolarTerms[I].cL), Split(SolarTerms[I].cS), Split(SolarTerms[I].cG),
              Split(SolarTerms[I].cP)}...}};
}
constexpr auto SolarCoefficientSplits =
    SplitSolarTerms(std::make_index_sequence<std::size(SolarTerms)>());

template <std::size_t... I>
constexpr std::array<SplitValue, sizeof...(I)> SplitLatitudeTerms(std::index_sequence<I...>)
{
    return {{Split(LatitudeTerms[I].c)...}};
}
constexpr auto LatitudeCoefficientSplits =
    SplitLatitudeTerms(std::make_index_sequence<std::size(LatitudeTerms)>());

constexpr bool CoefficientsSplitExactly()
{
    for (const SolarTerm& t : SolarTerms) {
        if (!SplitsExactly(t.cL) || !SplitsExactly(t.cS) || !SplitsExactly(t.cG) ||
            !SplitsExactly(t.cP))
            return false;
    }
    for (const LatitudeTerm& t : LatitudeTerms) {
        if (!SplitsExactly(t.c))
            return false;
    }
    return true;
}
static_assert(CoefficientsSplitExactly());

// The 114 table terms are the bulk of a call. Each row becomes straight-line
// code at compile time: its zero multiples, table places and signs are known
// from the constexpr row, so no loop, index or test is left at run time and the
// running values stay in the FPU's registers. The operations and their order
// are those of the plain loop over the rows.

// Adds the multiple M of argument K to the angle (x, y); the first non-zero
// multiple of a row starts the angle (1·c - 0·s and 0·c + 1·s are c and s).
template <int K, int M, bool First, typename Value>
[[gnu::always_inline]] inline void AddMultiple(const MultipleAngles<Value>& a, long double& x,
                                               long double& y)
{
    if constexpr (M != 0) {
        constexpr int m = M < 0 ? -M : M;
        const Value& c = a.cosArg[m][K];
        const Value& s = a.sinArg[m][K];
        if constexpr (First) {
            x = Load(c);
            y = M < 0 ? -Load(s) : Load(s);
        } else {
            // Each factor is loaded where it is used, twice over.
            long double xn = Times(x, c);
            if constexpr (M > 0) {
                xn = xn - Times(y, s);
                y = Times(y, c) + Times(x, s);
            } else {
                xn = xn + Times(y, s);
                y = Times(y, c) - Times(x, s);
            }
            x = xn;
        }
    }
}

// Scaled cosine X and sine Y of p·l + q·l′ + r·F + s·D, by the addition theorem.
template <int P, int Q, int R, int S, typename Value>
[[gnu::always_inline]] inline void ArgumentCosSin(const MultipleAngles<Value>& a, long double& X,
                                                  long double& Y)
{
    static_assert(P != 0 || Q != 0 || R != 0 || S != 0);
    long double x = 1.0L, y = 0.0L;
    AddMultiple<1, P, true>(a, x, y);
    AddMultiple<2, Q, P == 0>(a, x, y);
    AddMultiple<3, R, P == 0 && Q == 0>(a, x, y);
    AddMultiple<4, S, P == 0 && Q == 0 && R == 0>(a, x, y);
    X = x;
    Y = y;
}

struct SeriesSums {
    long double SumL, SumS, SumG, ParallaxSum, LatSum;
};

template <std::size_t I, typename Value>
[[gnu::always_inline]] inline void AddSolarTerm(const MultipleAngles<Value>& a, SeriesSums& sum)
{
    constexpr SolarTerm t = SolarTerms[I];
    const SolarCoefficients& c = SolarCoefficientSplits[I];
    long double X, Y;
    ArgumentCosSin<t.p, t.q, t.r, t.s>(a, X, Y);
    sum.SumL = CoefficientTimes(c.cL, Y) + sum.SumL;
    sum.SumS = CoefficientTimes(c.cS, Y) + sum.SumS;
    sum.SumG = CoefficientTimes(c.cG, X) + sum.SumG;
    sum.ParallaxSum = CoefficientTimes(c.cP, X) + sum.ParallaxSum;
    // Each row is finished before the next starts: moved apart, the values of
    // many rows would wait in memory, as only eight x87 registers exist.
    __asm__ volatile("" : : "r"(&a), "f"(sum.SumL), "f"(sum.SumS), "f"(sum.SumG),
                     "f"(sum.ParallaxSum) : "memory");
}

template <std::size_t I, typename Value>
[[gnu::always_inline]] inline void AddLatitudeTerm(const MultipleAngles<Value>& a,
                                                   SeriesSums& sum)
{
    constexpr LatitudeTerm t = LatitudeTerms[I];
    long double X, Y;
    ArgumentCosSin<t.p, t.q, t.r, t.s>(a, X, Y);
    sum.LatSum = CoefficientTimes(LatitudeCoefficientSplits[I], Y) + sum.LatSum;
}

// Steps 6 and 7: the term table, then the latitude series, rows in table order.
template <typename Value, std::size_t... I, std::size_t... J>
[[gnu::always_inline]] inline void AddTableTerms(const MultipleAngles<Value>& a, SeriesSums& sum,
                                                 std::index_sequence<I...>,
                                                 std::index_sequence<J...>)
{
    (AddSolarTerm<I>(a, sum), ...);
    (AddLatitudeTerm<J>(a, sum), ...);
}

template <typename Value>
SeriesSums TableTerms(const MultipleAngles<Value>& a)
{
    // A record of this function's own, so that the sums can stay in registers.
    SeriesSums sum = {0.0L, 0.0L, 0.0L, 3422.7L, 0.0L};
    AddTableTerms(a, sum, std::make_index_sequence<std::size(SolarTerms)>(),
                  std::make_index_sequence<std::size(LatitudeTerms)>());
    return {sum.SumL, sum.SumS, sum.SumG, sum.ParallaxSum, sum.LatSum};
}

void PlanetaryTerms(long double T, long double& SumL)
{
    for (const PlanetaryTerm& row : PlanetaryTermRows)
        SumL = SumL + row.c * Sin2Pi(row.rate * T + row.arg0);
}

}  // namespace

void MoonPosition(long double T, long double& Lon, long double& Lat, long double& R)
{
    LunarState st;
    LunarArguments(T, st);

    SeriesSums sum;
    MultipleAngles<SplitValue> split;
    if (BuildAngles(st, split)) {
        sum = TableTerms(split);
    } else {
        MultipleAngles<long double> angles;
        BuildAngles(st, angles);
        sum = TableTerms(angles);
    }
    long double SumL = sum.SumL;
    const long double SumS = sum.SumS, SumG = sum.SumG, ParallaxSum = sum.ParallaxSum,
                      LatSum = sum.LatSum;

    PlanetaryTerms(T, SumL);

    Lon = Frac01((SumL / ArcsecPerRadian + st.L0) / TwoPiSeries) * 360.0L / 180.0L * PiFull;

    const long double S = SumS / ArcsecPerRadian + st.F;
    const long double f = 139.978L * st.de + 1.000002708L;
    Lat = (((series_trig::Sin(S) * ((18519.7L + SumG) * f)) - 6.24L * series_trig::Sin(3.0L * S)) + LatSum)
          / 3600.0L / 180.0L * PiFull;

    R = ArcsecPerRadian / (0.999953253L * ParallaxSum);
}
