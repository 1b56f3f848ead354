// SPDX-License-Identifier: GPL-3.0-or-later
#include "astro/Mathe.h"

#include <cmath>

// Byte 176 is the degree sign only in Windows-1252; our texts are UTF-8.
extern const std::string DegreeSign = "\xC2\xB0";

long double ArcSine(long double x)
{
    const long double a = std::fabs(x);
    if (a == 1.0L)
        return x * HalfPi;
    if (a <= 1e-7L)
        return x;
    // Clamp: a sine computed a hair beyond ±1 would give sqrt of a negative.
    if (a > 1.0L)
        return x > 0 ? HalfPi : -HalfPi;
    return std::atan(x / std::sqrt(1.0L - x * x));
}

long double ArcCosine(long double x)
{
    // Clamp: two equal directions can give a cosine of 1 + 1 ulp.
    if (x >= 1.0L)
        return 0.0L;
    if (x <= -1.0L)
        return Pi;
    if (x == 0.0L)
        return HalfPi;
    const long double q = 1.0L / (x * x);
    // For |x| below about 1e-2466 the quotient overflows; the angle is π/2 to every digit.
    if (std::isinf(q))
        return HalfPi;
    const long double r = std::atan(std::sqrt(q - 1.0L));
    return x > 0 ? r : Pi - r;
}

long double ArcTangent2(long double y, long double x)
{
    if (x == 0.0L && y == 0.0L)
        return 0.0L;
    const long double ax = std::fabs(x);
    const long double ay = std::fabs(y);
    long double r;
    if (ay < ax)
        r = std::atan(ay / ax);
    else
        r = HalfPi - std::atan(ax / ay);
    if (x < 0)
        r = Pi - r;
    if (y < 0)
        r = -r;
    return r;
}

void VecNormalize(TVector& v)
{
    // The stored length is trusted, not recomputed.
    if (v.R > 0) {
        v.X = v.X / v.R;
        v.Y = v.Y / v.R;
        v.Z = v.Z / v.R;
    }
    v.R = 1.0L;
}

void VecAdd(const TVector& a, const TVector& b, TVector& sum)
{
    const long double x = a.X + b.X;
    const long double y = a.Y + b.Y;
    const long double z = a.Z + b.Z;
    sum.X = x;
    sum.Y = y;
    sum.Z = z;
    sum.R = std::sqrt(x * x + y * y + z * z);
}

void VecScale(TVector& v, long double f)
{
    v.R = v.R * f;
    v.X = v.X * f;
    v.Y = v.Y * f;
    v.Z = v.Z * f;
    v.R = std::fabs(v.R);
}

void VecCross(const TVector& a, const TVector& b, TVector& c)
{
    const long double x = a.Y * b.Z - a.Z * b.Y;
    const long double y = a.Z * b.X - a.X * b.Z;
    const long double z = a.X * b.Y - a.Y * b.X;
    c.X = x;
    c.Y = y;
    c.Z = z;
    c.R = std::sqrt(x * x + y * y + z * z);
}

long double VecDot(const TVector& a, const TVector& b)
{
    return a.X * b.X + a.Y * b.Y + a.Z * b.Z;
}

void VecFromPolar(const TPolar& p, TVector& v)
{
    const long double t = p.R * std::cos(p.Lat);
    v.X = t * std::cos(p.Lon);
    v.Y = t * std::sin(p.Lon);
    v.Z = p.R * std::sin(p.Lat);
    v.R = p.R;
}

void VecToPolar(const TVector& v, TPolar& p)
{
    const long double rxy = std::sqrt(v.X * v.X + v.Y * v.Y);
    long double lat;
    if (rxy == 0.0L)
        // On the Z axis the quotient is ±inf or 0/0; take the pole, or 0 at the origin.
        lat = v.Z > 0 ? HalfPi : (v.Z < 0 ? -HalfPi : 0.0L);
    else
        lat = std::atan(v.Z / rxy);
    long double lon = ArcTangent2(v.Y, v.X);
    if (lon < 0)
        lon = lon + TwoPi;
    // A tiny negative angle plus 2π rounds to 2π itself, which is the angle 0.
    if (lon >= TwoPi)
        lon = 0.0L;
    p.R = v.R;
    p.Lat = lat;
    p.Lon = lon;
}

long double HalfTurnDifference(long double a) {
    if (a > -Pi && a <= Pi) return a;
    if (!std::isfinite(a)) return a;
    // remainder is exact: a minus the nearest whole multiple of 2π, in [-π, π].
    long double r = std::remainder(a, TwoPi);
    if (r <= -Pi) r += TwoPi;
    if (r > Pi) r -= TwoPi;
    return r;
}
