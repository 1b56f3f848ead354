#pragma once
// Sine and cosine for the series. On x86 the processor's own extended-precision
// instructions serve: the library's long double sine spends most of its time in
// a general argument reduction that arguments below 2π (the series' range,
// apart from sums of a few of them) never need. Their absolute error stays
// near 1e-19, far below the series' own accuracy.

#include <cmath>

namespace series_trig {

#if defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))
// FSINCOS takes |x| < 2^63; larger arguments fall back to the library.
constexpr long double HardwareLimit = 9.2e18L;

// FSINCOS gives the same bits as FSIN and FCOS, and on the processors we
// measured it takes less time than either of them alone, so it serves all three.
inline void SinCos(long double x, long double& s, long double& c)
{
    if (!(std::fabs(x) < HardwareLimit)) {
        s = std::sin(x);
        c = std::cos(x);
        return;
    }
    __asm__("fsincos" : "=t"(c), "=u"(s) : "0"(x));
}

inline long double Sin(long double x)
{
    long double s, c;
    SinCos(x, s, c);
    return s;
}

inline long double Cos(long double x)
{
    long double s, c;
    SinCos(x, s, c);
    return c;
}
#else
inline void SinCos(long double x, long double& s, long double& c)
{
    s = std::sin(x);
    c = std::cos(x);
}
inline long double Sin(long double x) { return std::sin(x); }
inline long double Cos(long double x) { return std::cos(x); }
#endif

}  // namespace series_trig
