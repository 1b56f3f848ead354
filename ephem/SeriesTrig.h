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

// x - trunc(x), bit for bit, kept in the sign of x (+0 for whole x). The
// inline std::trunc changes the x87 control word twice, which costs more than
// the rest of a reduction. Below 2^62 in magnitude, adding and taking away 2^63
// rounds x to a whole number (64-bit significand, rounding to nearest); one
// step back toward zero where that went past x gives trunc(x). Adding +0 turns
// the -0 of x = -0 into the +0 that x - trunc(x) gives.
inline long double FracSigned(long double x)
{
    if (!(std::fabs(x) < 0x1p62L))
        return x - std::trunc(x);
    constexpr long double Shift = 0x1p63L;
    long double t;
    if (x >= 0.0L) {
        t = (x + Shift) - Shift;
        if (t > x)
            t = t - 1.0L;
    } else {
        t = (x - Shift) + Shift;
        if (t < x)
            t = t + 1.0L;
    }
    return (x - t) + 0.0L;
}

}  // namespace series_trig
