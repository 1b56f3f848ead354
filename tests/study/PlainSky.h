// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Independent sky geometry for the tests: plain vectors and trigonometry from
// the textbook formulas, none of the program's routines. Angles in radians.

#include <cmath>

namespace plain {

inline long double PiL() { return std::acos(-1.0L); }
inline long double Rad(long double deg) { return deg * PiL() / 180; }
inline long double Deg(long double rad) { return rad * 180 / PiL(); }

/// The difference reduced into (-π, π]: 0 h and 24 h are one direction.
inline long double Wrapped(long double x) {
    const long double twoPi = 2 * PiL();
    x = std::fmod(x, twoPi);
    if (x <= -PiL()) x += twoPi;
    if (x > PiL()) x -= twoPi;
    return x;
}

struct Direction {
    long double ra = 0, dec = 0;
};
struct Vec3 {
    long double x = 0, y = 0, z = 0;
};

inline Vec3 ToVector(const Direction& d, long double length = 1) {
    return {length * std::cos(d.dec) * std::cos(d.ra), length * std::cos(d.dec) * std::sin(d.ra),
            length * std::sin(d.dec)};
}
inline Direction ToDirection(const Vec3& v) {
    return {std::atan2(v.y, v.x), std::atan2(v.z, std::hypot(v.x, v.y))};
}

/// The angle between two directions; atan2 of the cross and dot products
/// stays accurate for small and for nearly opposite angles.
inline long double Angle(const Direction& a, const Direction& b) {
    const Vec3 u = ToVector(a), v = ToVector(b);
    const Vec3 c = {u.y * v.z - u.z * v.y, u.z * v.x - u.x * v.z, u.x * v.y - u.y * v.x};
    return std::atan2(std::sqrt(c.x * c.x + c.y * c.y + c.z * c.z),
                      u.x * v.x + u.y * v.y + u.z * v.z);
}

/// The point the fraction s of the way from a to b on their great circle,
/// at uniform angular speed (spherical linear interpolation).
inline Direction GreatCircleBetween(const Direction& a, const Direction& b, long double s) {
    const long double omega = Angle(a, b);
    const Vec3 u = ToVector(a), v = ToVector(b);
    const long double ka = std::sin((1 - s) * omega) / std::sin(omega);
    const long double kb = std::sin(s * omega) / std::sin(omega);
    return ToDirection({ka * u.x + kb * v.x, ka * u.y + kb * v.y, ka * u.z + kb * v.z});
}

/// Greenwich mean sidereal time at a Julian date (UT), by the IAU 1982
/// expression (Meeus, Astronomical Algorithms, eq. 12.4).
inline long double GreenwichSiderealTime(long double jdUt) {
    const long double d = jdUt - 2451545.0L;
    const long double t = d / 36525;
    const long double deg =
        280.46061837L + 360.98564736629L * d + 0.000387933L * t * t - t * t * t / 38710000;
    return Rad(std::fmod(deg, 360.0L));
}

/// The observer at sea level on the reference ellipsoid with flattening
/// 1/298.257, in Earth radii: ρ·sin φ' and ρ·cos φ' through the reduced
/// latitude u, tan u = (1 - f)·tan φ (Meeus, ch. 11).
struct SiteFactors {
    long double rhoSin = 0, rhoCos = 0;
};
inline SiteFactors GeocentricSite(long double lat) {
    const long double ba = 1 - 1 / 298.257L;  // polar over equatorial radius
    const long double u = std::atan2(ba * std::sin(lat), std::cos(lat));
    return {ba * std::sin(u), std::cos(u)};
}

/// A distance in astronomical units as the program's parallax takes it, in
/// Earth radii: sin π = sin 8.794″ / distance, the solar parallax over the
/// distance in AU.
inline long double EarthRadiiFromAu(long double au) { return au / std::sin(Rad(8.794L / 3600)); }
/// The Moon's series distance R (Earth radii) goes in as R / 23454.78 AU; the
/// product 23454.78·sin 8.794″ is 0.99998, so this is R to 2e-5 of itself.
inline long double MoonParallaxDistance(long double seriesR) {
    return EarthRadiiFromAu(seriesR / 23454.78L);
}

/// Seen from the observer: the geocentric position at the given distance
/// (Earth radii) minus the observer's place at local sidereal time theta.
inline Direction Topocentric(const Direction& geo, long double dist, long double lat,
                             long double theta) {
    const SiteFactors s = GeocentricSite(lat);
    const Vec3 m = ToVector(geo, dist);
    return ToDirection({m.x - s.rhoCos * std::cos(theta), m.y - s.rhoCos * std::sin(theta),
                        m.z - s.rhoSin});
}

/// Altitude above the horizon of the geodetic latitude lat for a direction
/// at local sidereal time theta: sin h = sin φ sin δ + cos φ cos δ cos H.
inline long double Altitude(const Direction& d, long double lat, long double theta) {
    const long double hourAngle = theta - d.ra;
    return std::asin(std::sin(lat) * std::sin(d.dec) +
                     std::cos(lat) * std::cos(d.dec) * std::cos(hourAngle));
}

}  // namespace plain
