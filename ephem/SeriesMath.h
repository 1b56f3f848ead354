// SPDX-License-Identifier: GPL-3.0-or-later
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

/// x - trunc(x), exactly: keeps the sign of x (Frac(-1.25) = -0.25).
inline long double Frac(long double x)
{
    // x - rint(x) is exact too, and one turn added or taken away where it has
    // the other sign than x gives the exact x - trunc(x). rint works in the
    // current rounding mode, which trunc would change and restore, at several
    // times the cost of the rest.
    long double f = x - std::rint(x);
    if (x > 0.0L && f < 0.0L)
        f = f + 1.0L;
    else if (x < 0.0L && f > 0.0L)
        f = f - 1.0L;
    return f;
}

// The library's long double sine and cosine take every argument beyond π/4
// through a reduction built for arguments of any size, which costs about twice
// the sine itself. The series' arguments stay within a few hundred radians:
// there, taking away the nearest multiple n of π/2, with π/2 in two parts,
// leaves |r| ≤ π/4 to within a unit in the last place, and n mod 4 turns the
// sine and cosine of x into ± those of r.

// π/2 = HalfPiHigh + HalfPiLow; the high part is a double, so n·HalfPiHigh is
// exact for |n| < 2^11 and x - n·HalfPiHigh is exact as well.
constexpr long double HalfPiHigh = 0x1.921fb54442d18p+0L;
constexpr long double HalfPiLow = 6.12323399573676588613033e-17L;
constexpr long double TwoOverPi = 0.63661977236758134307553505349L;
constexpr long double ReduceBelow = 3000.0L;   // keeps |n| < 2^11

/// r = x - n·π/2 with n the whole number nearest to x / (π/2); gives n mod 4.
/// Only for |x| < ReduceBelow.
inline int QuarterTurns(long double x, long double& r)
{
    const long double n = std::rint(x * TwoOverPi);
    r = (x - n * HalfPiHigh) - n * HalfPiLow;
    // n is a small whole number, so the double in between is exact.
    return static_cast<int>(static_cast<double>(n)) & 3;   // also for negative n
}

/// Sine s and cosine c of x (radians).
inline void SinCos(long double x, long double& s, long double& c)
{
    if (!(std::fabs(x) < ReduceBelow)) {   // beyond the series' range, or not finite
        s = std::sin(x);
        c = std::cos(x);
        return;
    }
    long double r;
    const int q = QuarterTurns(x, r);
    const long double sr = std::sin(r), cr = std::cos(r);
    switch (q) {
    case 0: s = sr;  c = cr;  break;
    case 1: s = cr;  c = -sr; break;
    case 2: s = -sr; c = -cr; break;
    default: s = -cr; c = sr; break;
    }
}

/// Sine of x (radians).
inline long double Sin(long double x)
{
    if (!(std::fabs(x) < ReduceBelow))
        return std::sin(x);
    long double r;
    switch (QuarterTurns(x, r)) {
    case 0: return std::sin(r);
    case 1: return std::cos(r);
    case 2: return -std::sin(r);
    default: return -std::cos(r);
    }
}

}  // namespace series_math
