#pragma once
// Sine and cosine for the series. On x86 the processor's own extended-precision
// instructions serve: the library's long double sine spends most of its time in
// a general argument reduction that arguments below 2π (the series' range,
// apart from sums of a few of them) never need. Their absolute error stays
// near 1e-19, far below the series' own accuracy.

#include <cmath>

namespace series_trig {

#if defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))
// FSIN and FCOS take |x| < 2^63; larger arguments fall back to the library.
constexpr long double HardwareLimit = 9.2e18L;

inline long double Sin(long double x)
{
    if (!(std::fabs(x) < HardwareLimit)) return std::sin(x);
    long double r;
    __asm__("fsin" : "=t"(r) : "0"(x));
    return r;
}

inline long double Cos(long double x)
{
    if (!(std::fabs(x) < HardwareLimit)) return std::cos(x);
    long double r;
    __asm__("fcos" : "=t"(r) : "0"(x));
    return r;
}
#else
inline long double Sin(long double x) { return std::sin(x); }
inline long double Cos(long double x) { return std::cos(x); }
#endif

}  // namespace series_trig
