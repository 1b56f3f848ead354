#pragma once
// An extended value as the sum of two doubles: hi the nearest double, lo the
// remaining bits (at most eleven, so lo is exact unless it falls out of the
// doubles' range). The x87 loads a double several times faster than an 80-bit
// value, and the series load about a thousand table values and coefficients
// per call. Joining the pair gives the extended value back bit for bit, so the
// arithmetic is the same as with the 80-bit values.

#include <cmath>

namespace series_split {

struct SplitValue {
    double hi, lo;
};

constexpr SplitValue Split(long double v)
{
    const double hi = static_cast<double>(v);
    return {hi, static_cast<double>(v - static_cast<long double>(hi))};
}

constexpr bool SplitsExactly(long double v)
{
    const SplitValue p = Split(v);
    return static_cast<long double>(p.hi) + static_cast<long double>(p.lo) == v;
}

// clang refuses the st(7) clobber: it takes the plain path (the fuzz build).
#if defined(__GNUC__) && !defined(__clang__) && (defined(__x86_64__) || defined(__i386__))
// Written out so that the compiler can neither fold a constant pair back into
// one 80-bit load nor load many values ahead of their use: with the running
// sums in registers the FPU's eight registers are nearly full.
[[gnu::always_inline]] inline long double Load(const SplitValue& v)
{
    long double r;
    __asm__ volatile("fldl %1\n\tfaddl %2" : "=t"(r) : "m"(v.hi), "m"(v.lo));
    return r;
}

// x·v, multiplied in the order v·x, which gives the same bits.
[[gnu::always_inline]] inline long double Times(long double x, const SplitValue& v)
{
    long double r;
    // The clobber of st(7) keeps a register free for the loaded value.
    __asm__ volatile("fldl %2\n\tfaddl %3\n\tfmulp"
                     : "=t"(r)
                     : "0"(x), "m"(v.hi), "m"(v.lo)
                     : "st(7)");
    return r;
}
#else
inline long double Load(const SplitValue& v)
{
    return static_cast<long double>(v.hi) + static_cast<long double>(v.lo);
}
inline long double Times(long double x, const SplitValue& v) { return x * Load(v); }
#endif

// The same operations on plain extended values, for the rare fallback.
[[gnu::always_inline]] inline long double Load(const long double& v) { return v; }
[[gnu::always_inline]] inline long double Times(long double x, const long double& v)
{
    return x * v;
}

// c·x for a constant c; a c that is a double itself needs no second part.
[[gnu::always_inline]] inline long double CoefficientTimes(const SplitValue& c, long double x)
{
    return c.lo == 0.0 ? static_cast<long double>(c.hi) * x : Times(x, c);
}

// Splits v into out; false if the two doubles do not give v back exactly.
inline bool SplitExactly(long double v, SplitValue& out)
{
    if (!(std::fabs(v) < 0x1p1000L))   // beyond the doubles' range, or NaN
        return false;
#if defined(__GNUC__) && !defined(__clang__) && (defined(__x86_64__) || defined(__i386__))
    // Each double stored by itself: the compiler would otherwise gather the
    // pair in a temporary and copy it in one 16-byte piece, which must wait
    // until both stores have landed.
    __asm__("fstl %0" : "=m"(out.hi) : "t"(v));
    const long double lo = v - static_cast<long double>(out.hi);
    __asm__("fstl %0" : "=m"(out.lo) : "t"(lo));
#else
    out = Split(v);
#endif
    return Load(out) == v;
}

}  // namespace series_split
