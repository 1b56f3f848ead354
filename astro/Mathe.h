// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Inverse trigonometry and the small vector algebra of the coordinate work.
// Every real is long double (80-bit extended); every angle is in radians.

#include <string>

constexpr long double Pi = 3.14159265358979323846264338327950288L;
constexpr long double HalfPi = Pi / 2;
constexpr long double TwoPi = Pi * 2;
constexpr long double RadPerDeg = 0.0174532925199432957692369076848861271L;  // nearest to π/180

/// Rectangular vector; R is a stored length, never recomputed on reading.
struct TVector {
    long double R, X, Y, Z;
};

/// Polar position: R distance (caller's unit), Lon in the X-Y plane from +X
/// towards +Y (longitude or right ascension), Lat towards +Z.
struct TPolar {
    long double R, Lon, Lat;
};

/// The degree sign appended to angles in texts, as UTF-8 text.
extern const std::string DegreeSign;

/// Arguments a hair beyond ±1 (rounding) are clamped: ±π/2, 0 or π, never NaN.
long double ArcSine(long double x);
long double ArcCosine(long double x);
/// Angle of the point (x, y) in (-π, π]; 0 for the origin.
long double ArcTangent2(long double y, long double x);
/// The difference of two right ascensions (or longitudes) the short way
/// round: reduced by whole turns into (-π, π]. A difference already there
/// comes back unchanged, bit for bit.
long double HalfTurnDifference(long double a);

void VecNormalize(TVector& v);
void VecAdd(const TVector& a, const TVector& b, TVector& sum);
void VecScale(TVector& v, long double f);
void VecCross(const TVector& a, const TVector& b, TVector& c);
long double VecDot(const TVector& a, const TVector& b);
void VecFromPolar(const TPolar& p, TVector& v);
/// Lon in [0, 2π). On the Z axis Lat is ±π/2 and Lon 0; the origin gives 0, 0.
void VecToPolar(const TVector& v, TPolar& p);
