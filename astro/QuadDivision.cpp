// SPDX-License-Identifier: GPL-3.0-or-later
// The browser build only (emscripten 3.1.6, long double as 128-bit quad in
// software). Its division __divtf3 misreads one pattern: a power of two
// divided by a number whose 113-bit significand is all ones gives twice the
// quotient (1 / (1 - 2^-113) comes out as 2 + 2^-111). Such divisors are
// common: the square root of 1 - 2^-112, the length of a unit vector, is
// one, and normalising by it doubles the vector. The link replaces the
// division with this one (-Wl,--wrap, see CMakeLists.txt), which answers
// that pattern itself and hands every other division to the original.
#include <cfloat>
#include <cmath>

static_assert(LDBL_MANT_DIG == 113, "only the quad-precision division has this fault");

namespace {

/// The significand 1 - 2^-113 as frexp gives it: 113 ones.
constexpr long double AllOnes = 1 - LDBL_EPSILON / 2;

}  // namespace

extern "C" long double __real___divtf3(long double a, long double b);

extern "C" long double __wrap___divtf3(long double a, long double b)
{
    int aExp = 0;
    int bExp = 0;
    const long double aSig = std::frexp(a, &aExp);
    const long double bSig = std::frexp(b, &bExp);
    if (std::fabs(aSig) == 0.5L && std::fabs(bSig) == AllOnes) {
        // 0.5 / (1 - 2^-113) = 0.5 (1 + 2^-113 + 2^-226 ...), which lies
        // above the midpoint and so rounds to 0.5 (1 + 2^-112).
        const long double q = std::ldexp(1 + LDBL_EPSILON, aExp - bExp - 1);
        return std::signbit(a) == std::signbit(b) ? q : -q;
    }
    return __real___divtf3(a, b);
}
