// SPDX-License-Identifier: GPL-3.0-or-later
#include "ephem/Moon.h"
#include "ephem/SeriesMath.h"

#include <cmath>
#include <cstddef>
#include <iterator>

// The lunar series: a truncation of Brown's lunar theory to its principal
// terms. Five mean arguments with long-period corrections; 104 periodic terms
// (elliptic and solar) feeding the longitude, the argument of latitude, the
// amplitude of the latitude and the sine parallax at once; a ten-term latitude
// series; eleven planetary and long-period terms in longitude.
//
// Frame: geocentric, mean ecliptic and equinox of date (the mean arguments
// advance at tropical rates; no nutation, no aberration, no light time).
// Units: table coefficients in arcseconds, mean arguments in turns until they
// become radians; results in radians and Earth radii.
//
// Accuracy against a modern numerical ephemeris: about 5″ in longitude at worst
// over 1900 to 2100.
//
// Every sum keeps the order of its table. The rounding of the sines and
// cosines moves the results by some 1e-18 rad, far below the last digit of any
// published value.

namespace {

constexpr long double TwoPiSeries = 6.283185308L;   // the series' own ten-digit 2π
constexpr long double Pi = 3.1415926535897932385L;  // full precision, final step only
constexpr long double ArcsecPerRadian = 206264.81L;

}  // namespace

namespace moon_detail {

long double Frac01(long double x)
{
    // x - rint(x) is exact, and one turn added to a negative value gives the
    // exact x - trunc(x) (+ 1) of the definition: rint keeps the rounding mode
    // that trunc would change and restore, at several times the cost.
    long double f = x - std::rint(x);
    f = f < 0.0L ? f + 1.0L : f;
    // A negative fraction smaller than half an ulp of 1 rounds up to 1.
    return f >= 1.0L ? 0.0L : f;
}

long double Sin2Pi(long double x) { return series_math::Sin(TwoPiSeries * Frac01(x)); }

}  // namespace moon_detail

namespace {

using moon_detail::Frac01;
using moon_detail::Sin2Pi;
using series_math::AddCosSin;

// Long-period corrections of the mean arguments, one row per sine
// S = sin 2π(arg0 + rate·T). A zero coefficient is an empty cell.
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

// A term c·sin 2π(arg0 + rate·T).
struct SineTerm {
    long double c, arg0, rate;   // c in the unit of its sum; turns, turns per century
};

// Correction δe of the eccentricity factor of F (a pure number).
constexpr SineTerm EccentricityTerms[] = {
    {-0.000003332L, 0.59734L, -5.37261L},
    {-0.000000539L, 0.35498L, -5.37899L},
    {-0.000000064L, 0.39943L, -5.37511L},
};

// Mean argument c0 + c1·T + c2·T² in turns.
struct MeanArgument {
    long double c0, c1, c2;
};
constexpr MeanArgument MeanL0 = {0.60643382L, 1336.85522467L, -0.00000313L};   // longitude
constexpr MeanArgument Meanl  = {0.37489701L, 1325.55240982L,  0.00002565L};   // anomaly
constexpr MeanArgument Meanlp = {0.99312619L,   99.99735956L, -0.00000044L};   // Sun's anomaly
constexpr MeanArgument MeanF  = {0.25909118L, 1342.2278298L,  -0.00000892L};   // arg. of latitude
constexpr MeanArgument MeanD  = {0.82736186L, 1236.85308708L, -0.00000397L};   // elongation

// Periodic terms of argument p·l + q·l′ + r·F + s·D; coefficients in
// arcseconds. cL (longitude) and cS (argument of latitude) multiply the sine,
// cG (amplitude of the latitude) and cP (sine parallax) the cosine.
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

// Latitude series: c·sin(p·l + q·l′ + r·F + s·D), c in arcseconds.
struct LatitudeTerm {
    int p, q, r, s;
    long double c;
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

// Planetary and further long-period terms in longitude, c in arcseconds.
constexpr SineTerm PlanetaryTerms[] = {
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

static_assert(std::size(LongPeriodTerms) == 7);
static_assert(std::size(SolarTerms) == 104);
static_assert(std::size(LatitudeTerms) == 10);
static_assert(std::size(PlanetaryTerms) == 11);

// The four arguments of the multiple-angle tables, in the order of a row's
// multiples, with the highest multiple each table holds.
enum Argument { ArgL, ArgLp, ArgF, ArgD, ArgumentCount };
constexpr int MaxMultiple[ArgumentCount] = {4, 3, 4, 6};
constexpr int LargestMultiple = 6;

template <typename Row, std::size_t N>
constexpr bool MultiplesInRange(const Row (&rows)[N])
{
    for (const Row& t : rows) {
        const int m[ArgumentCount] = {t.p, t.q, t.r, t.s};
        for (int k = 0; k < ArgumentCount; ++k) {
            if (m[k] < -MaxMultiple[k] || m[k] > MaxMultiple[k])
                return false;
        }
    }
    return true;
}
// No term may reach beyond the multiple-angle tables.
static_assert(MultiplesInRange(SolarTerms));
static_assert(MultiplesInRange(LatitudeTerms));
static_assert(MaxMultiple[ArgD] == LargestMultiple && MaxMultiple[ArgL] <= LargestMultiple &&
              MaxMultiple[ArgLp] <= LargestMultiple && MaxMultiple[ArgF] <= LargestMultiple);

struct LongPeriod {
    long double dL0, dl, dlp, dF, dD;   // arcseconds
    long double de;                     // pure number
};

// Mean arguments in radians, long-period corrections included.
struct MeanArguments {
    long double L0, l, lp, F, D;
};

// e(k)^m·cos(m·x(k)) and e(k)^m·sin(m·x(k)) at [k][m] for m = 1 to
// MaxMultiple[k]. The multiple -m has the same cosine and the negated sine.
struct MultipleAngles {
    long double cosArg[ArgumentCount][LargestMultiple + 1];
    long double sinArg[ArgumentCount][LargestMultiple + 1];
};

LongPeriod LunarLongPeriod(long double T)
{
    LongPeriod d = {0.0L, 0.0L, 0.0L, 0.0L, 0.0L, 0.0L};
    for (const LongPeriodTerm& row : LongPeriodTerms) {
        const long double S = Sin2Pi(row.arg0 + row.rate * T);
        d.dL0 = d.dL0 + row.dL0 * S;
        d.dl = d.dl + row.dl * S;
        d.dlp = d.dlp + row.dlp * S;
        d.dF = d.dF + row.dF * S;
    }
    d.dD = d.dL0 - d.dlp;
    for (const SineTerm& row : EccentricityTerms)
        d.de = d.de + row.c * Sin2Pi(row.arg0 + row.rate * T);
    return d;
}

long double MeanArgumentRad(const MeanArgument& a, long double T, long double T2,
                            long double deltaArcsec)
{
    return TwoPiSeries * Frac01(a.c0 + a.c1 * T + a.c2 * T2) + deltaArcsec / ArcsecPerRadian;
}

MeanArguments LunarArguments(long double T, const LongPeriod& d)
{
    const long double T2 = T * T;
    return {MeanArgumentRad(MeanL0, T, T2, d.dL0), MeanArgumentRad(Meanl, T, T2, d.dl),
            MeanArgumentRad(Meanlp, T, T2, d.dlp), MeanArgumentRad(MeanF, T, T2, d.dF),
            MeanArgumentRad(MeanD, T, T2, d.dD)};
}

// Factor e(F) of the argument of latitude, from the correction δe; it also
// scales the main term of the latitude.
long double FactorF(long double de) { return 1.000002708L + 139.978L * de; }

// The only sines and cosines of the arguments the series takes: every term's
// argument is built from these tables by the addition theorem. The factors
// e(k) carry the change of the eccentricities (l, l′) and of the inclination
// (F) once for each unit of a term's multiple.
MultipleAngles BuildMultipleAngles(long double T, const MeanArguments& a, long double de)
{
    const long double x[ArgumentCount] = {a.l, a.lp, a.F, a.D};
    const long double e[ArgumentCount] = {1.000002208L, 0.997504612L - 0.002495388L * T,
                                          FactorF(de), 1.0L};
    MultipleAngles t;
    for (int k = 0; k < ArgumentCount; ++k) {
        long double s, c;
        series_math::SinCos(x[k], s, c);
        t.cosArg[k][1] = c * e[k];
        t.sinArg[k][1] = s * e[k];
        for (int m = 2; m <= MaxMultiple[k]; ++m)
            AddCosSin(t.cosArg[k][m - 1], t.sinArg[k][m - 1], t.cosArg[k][1], t.sinArg[k][1],
                      t.cosArg[k][m], t.sinArg[k][m]);
    }
    return t;
}

// Adds the multiple m of argument k to the angle (x, y).
inline void AddMultiple(const MultipleAngles& t, int k, int m, long double& x, long double& y)
{
    if (m > 0)
        AddCosSin(x, y, t.cosArg[k][m], t.sinArg[k][m], x, y);
    else if (m < 0)
        AddCosSin(x, y, t.cosArg[k][-m], -t.sinArg[k][-m], x, y);
}

// Scaled cosine X and sine Y of p·l + q·l′ + r·F + s·D.
inline void ArgumentCosSin(const MultipleAngles& t, int p, int q, int r, int s,
                           long double& X, long double& Y)
{
    long double x = 1.0L, y = 0.0L;   // the angle 0
    AddMultiple(t, ArgL, p, x, y);
    AddMultiple(t, ArgLp, q, x, y);
    AddMultiple(t, ArgF, r, x, y);
    AddMultiple(t, ArgD, s, x, y);
    X = x;
    Y = y;
}

struct TermSums {
    long double SumL, SumS, SumG, ParallaxSum;   // arcseconds
};

TermSums AddSolarTerms(const MultipleAngles& t)
{
    TermSums sum = {0.0L, 0.0L, 0.0L, 3422.7L};   // the mean sine parallax
    for (const SolarTerm& row : SolarTerms) {
        long double X, Y;
        ArgumentCosSin(t, row.p, row.q, row.r, row.s, X, Y);
        sum.SumL = sum.SumL + row.cL * Y;
        sum.SumS = sum.SumS + row.cS * Y;
        sum.SumG = sum.SumG + row.cG * X;
        sum.ParallaxSum = sum.ParallaxSum + row.cP * X;
    }
    return sum;
}

long double LatitudeSeries(const MultipleAngles& t)
{
    long double LatSum = 0.0L;
    for (const LatitudeTerm& row : LatitudeTerms) {
        long double X, Y;
        ArgumentCosSin(t, row.p, row.q, row.r, row.s, X, Y);
        LatSum = LatSum + row.c * Y;
    }
    return LatSum;
}

long double AddPlanetaryTerms(long double T, long double SumL)
{
    for (const SineTerm& row : PlanetaryTerms)
        SumL = SumL + row.c * Sin2Pi(row.arg0 + row.rate * T);
    return SumL;
}

}  // namespace

void MoonPosition(long double T, long double& Lon, long double& Lat, long double& R)
{
    const LongPeriod d = LunarLongPeriod(T);
    const MeanArguments a = LunarArguments(T, d);
    const MultipleAngles angles = BuildMultipleAngles(T, a, d.de);
    const TermSums sum = AddSolarTerms(angles);
    const long double LatSum = LatitudeSeries(angles);
    const long double SumL = AddPlanetaryTerms(T, sum.SumL);

    Lon = Frac01((SumL / ArcsecPerRadian + a.L0) / TwoPiSeries) * 360.0L / 180.0L * Pi;

    const long double S = sum.SumS / ArcsecPerRadian + a.F;   // argument of latitude
    const long double f = FactorF(d.de);
    const long double sinS = series_math::Sin(S);
    const long double sin3S = sinS * (3.0L - 4.0L * sinS * sinS);   // triple-angle formula
    const long double mainLat = sinS * ((18519.7L + sum.SumG) * f);
    Lat = ((mainLat - 6.24L * sin3S) + LatSum) / 3600.0L / 180.0L * Pi;

    R = ArcsecPerRadian / (0.999953253L * sum.ParallaxSum);
}
