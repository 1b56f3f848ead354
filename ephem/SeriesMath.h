#pragma once
// Small helpers shared by the lunar and the solar series.

#include "ephem/ExtendedPrecision.h"

#include <cmath>

namespace series_math {

/// cos(a + b) and sin(a + b) from the cosines and sines of a and b.
inline void AddCosSin(long double c1, long double s1, long double c2, long double s2,
                      long double& c, long double& s)
{
    c = c1 * c2 - s1 * s2;
    s = s1 * c2 + c1 * s2;
}

// π/2 in two parts: the high part is a double, so n·HalfPiHigh is exact for
// |n| < 2^11, and x - n·HalfPiHigh is exact near x.
constexpr long double HalfPiHigh = 0x1.921fb54442d18p+0L;
constexpr long double HalfPiLow = 6.12323399573676588613033e-17L;
constexpr long double TwoOverPi = 0.63661977236758134307553505349L;
constexpr long double ReduceBelow = 3000.0L;   // |x| / (π/2) < 2^11

/// Sine s and cosine c of x (radians).
///
/// The library's long double sine and cosine treat every argument beyond π/4
/// with a reduction meant for arguments of any size, which costs about twice
/// the sine itself. The series' arguments stay within a few hundred radians:
/// taking away the nearest multiple n of π/2 leaves |r| ≤ π/4 with an error of
/// a few units in the last place of r, and the quadrant n mod 4 turns sin x and
/// cos x into ± sin r and ± cos r.
inline void SinCos(long double x, long double& s, long double& c)
{
    if (!(std::fabs(x) < ReduceBelow)) {   // far beyond the series' range, or not finite
        s = std::sin(x);
        c = std::cos(x);
        return;
    }
    const long q = std::lrint(x * TwoOverPi);
    const long double n = q;
    const long double r = (x - n * HalfPiHigh) - n * HalfPiLow;
    const long double sr = std::sin(r), cr = std::cos(r);
    switch (q & 3) {   // n mod 4, also for negative n
    case 0: s = sr;  c = cr;  break;
    case 1: s = cr;  c = -sr; break;
    case 2: s = -sr; c = -cr; break;
    default: s = -cr; c = sr; break;
    }
}

/// Sine of x (radians), reduced as in SinCos.
inline long double Sin(long double x)
{
    if (!(std::fabs(x) < ReduceBelow))
        return std::sin(x);
    const long q = std::lrint(x * TwoOverPi);
    const long double n = q;
    const long double r = (x - n * HalfPiHigh) - n * HalfPiLow;
    switch (q & 3) {
    case 0: return std::sin(r);
    case 1: return std::cos(r);
    case 2: return -std::sin(r);
    default: return -std::cos(r);
    }
}

}  // namespace series_math
