// SPDX-License-Identifier: GPL-3.0-or-later
#include "photo/PhotoSky.h"

#include <cmath>

#include "ephem/Planets1.h"
#include "study/Parallax.h"

Vec3 operator+(const Vec3& a, const Vec3& b) { return {a.X + b.X, a.Y + b.Y, a.Z + b.Z}; }
Vec3 operator-(const Vec3& a, const Vec3& b) { return {a.X - b.X, a.Y - b.Y, a.Z - b.Z}; }
Vec3 operator*(long double f, const Vec3& a) { return {f * a.X, f * a.Y, f * a.Z}; }
long double Dot(const Vec3& a, const Vec3& b) { return a.X * b.X + a.Y * b.Y + a.Z * b.Z; }
Vec3 Cross(const Vec3& a, const Vec3& b) {
    return {a.Y * b.Z - a.Z * b.Y, a.Z * b.X - a.X * b.Z, a.X * b.Y - a.Y * b.X};
}
Vec3 Normalized(const Vec3& a) {
    const long double n = std::sqrt(Dot(a, a));
    // A zero vector is returned unchanged rather than divided by zero.
    return n > 0 ? (1 / n) * a : a;
}
long double AngleBetween(const Vec3& a, const Vec3& b) {
    const Vec3 c = Cross(a, b);
    // For unit vectors, atan2 of |a×b| and a·b stays accurate near 0 and π, where acos of the dot
    // product loses precision.
    return std::atan2(std::sqrt(Dot(c, c)), Dot(a, b));
}

Vec3 UnitFromRaDec(long double raRad, long double decRad) {
    return {std::cos(decRad) * std::cos(raRad), std::cos(decRad) * std::sin(raRad), std::sin(decRad)};
}

void RaDecFromUnit(const Vec3& v, long double& raRad, long double& decRad) {
    raRad = std::atan2(v.Y, v.X);
    // atan2 returns (−π, π]; the shift gives [0, 2π).
    if (raRad < 0)
        raRad += TwoPi;
    // atan2 against the length of the xy-projection gives the declination even for a vector that
    // is not of unit length.
    decRad = std::atan2(v.Z, std::sqrt(v.X * v.X + v.Y * v.Y));
}

namespace {

TPolar PolarOf(const Vec3& v) {
    TPolar p{};
    RaDecFromUnit(v, p.Lon, p.Lat);
    p.R = 1;
    return p;
}

Vec3 UnitOf(const TPolar& p) { return UnitFromRaDec(p.Lon, p.Lat); }

// The series turn ecliptic to equator with the obliquity of J2000 whatever
// the date; the frame of date is that, with the longitude precessed.
void J2000ObliquityTerms(long double& sinEps, long double& cosEps) {
    long double eps = 0;
    // JD 2451545.0 is the J2000 epoch. Only its sine and cosine are used; eps is discarded.
    Obliquity(eps, sinEps, cosEps, JulianCenturies(2451545.0L));
}

// Mean lunar radius over the Earth's equatorial radius.
constexpr long double MoonRadiusEarthRadii = 0.2725076L;
constexpr long double ArcminPerDeg = 60;
// Below this apparent altitude the formula is held (degrees).
constexpr long double LowestRefractedAltDeg = -1;

}  // namespace

Vec3 J2000ToDate(const Vec3& j2000, long double jd) {
    long double sinEps = 0, cosEps = 0;
    J2000ObliquityTerms(sinEps, cosEps);
    TVector v{1, j2000.X, j2000.Y, j2000.Z};
    RotatePlane(v.Y, v.Z, -sinEps, cosEps);  // to the ecliptic
    TPolar ecl{};
    VecToPolar(v, ecl);
    // The precession is applied as a shift of ecliptic longitude, with the same J2000 obliquity on
    // both turns.
    ecl.Lon += GeneralPrecession(JulianCenturies(jd));
    VecFromPolar(ecl, v);
    RotatePlane(v.Y, v.Z, sinEps, cosEps);  // back to the equator
    return Normalized({v.X, v.Y, v.Z});
}

Vec3 DateToFrame(const Vec3& ofDate, long double jd, Equinox frame) {
    return UnitOf(InFrame(PolarOf(ofDate), jd, frame));
}

PhotoSkyState SkyOfPhoto(const PhotoCircumstances& when) {
    PhotoSkyState s;
    const ObservingSite site = SiteFromDegrees(when.LatDeg, when.LonDeg);
    const long double theta = SiderealTime(when.DateCet, when.ClockCet, site.Site.Lon);
    // The local sidereal time is the right ascension of the zenith, and its declination is the
    // site's latitude.
    s.Zenith = UnitFromRaDec(theta, site.Site.Lat);
    TPolar moon = MoonEquatorial(when.JdUt);
    // The geocentric distance in Earth radii is kept before the topocentric correction; it is
    // passed on in AU.
    const long double geocentricEr = moon.R;
    MakeTopocentric(moon, site, when.DateCet, when.ClockCet, site.Site.Lon,
                    geocentricEr / EarthRadiiPerAu);
    s.Moon = UnitOf(moon);
    // The topocentric distance: the site is nearer by about its height
    // towards the Moon.
    s.MoonDistanceEarthRadii = geocentricEr - Dot(s.Moon, s.Zenith);
    // For example, asin(0.2725/60) ≈ 0.00454 rad ≈ 0.26°.
    s.MoonSemidiameterRad = std::asin(MoonRadiusEarthRadii / s.MoonDistanceEarthRadii);
    s.Sun = UnitOf(EquatorialPosition(SunPosition, when.JdUt));
    return s;
}

long double AltitudeRad(const Vec3& v, const Vec3& zenith) { return HalfPi - AngleBetween(v, zenith); }

long double RefractionAtApparentRad(long double apparentAltRad) {
    long double hDeg = apparentAltRad / RadPerDeg;
    if (hDeg < LowestRefractedAltDeg)
        hDeg = LowestRefractedAltDeg;
    // Bennett gives arcminutes as cot(h + 7.31/(h + 4.4)) with h in degrees. At h = 0 the argument
    // is 1.66° and the refraction about 34.5′. The −1° floor keeps h + 4.4 well away from zero.
    const long double argDeg = hDeg + 7.31L / (hDeg + 4.4L);
    return 1 / std::tan(argDeg * RadPerDeg) / ArcminPerDeg * RadPerDeg;
}

namespace {

// v turned towards (positive) or away from the zenith by angle.
Vec3 TowardsZenith(const Vec3& v, const Vec3& zenith, long double angle) {
    // t is the zenith's part perpendicular to v. It vanishes when v points at the zenith or the
    // nadir, where there is no direction to turn towards.
    const Vec3 t = zenith - Dot(zenith, v) * v;
    const long double n = std::sqrt(Dot(t, t));
    if (n == 0)
        return v;
    // A rotation in the plane of v and the zenith, valid for a unit v.
    return Normalized(std::cos(angle) * v + (std::sin(angle) / n) * t);
}

}  // namespace

Vec3 Refracted(const Vec3& trueDir, const Vec3& zenith) {
    // Bennett's formula takes the apparent altitude: solve h = h0 + R(h).
    const long double h0 = AltitudeRad(trueDir, zenith);
    long double h = h0;
    // Fixed-point passes: a true altitude of 0 first gives about 34.5′, then about 28′, and then
    // settles near 29′.
    for (int i = 0; i < 6; ++i)
        h = h0 + RefractionAtApparentRad(h);
    return TowardsZenith(trueDir, zenith, h - h0);
}

Vec3 Unrefracted(const Vec3& apparentDir, const Vec3& zenith) {
    const long double h = AltitudeRad(apparentDir, zenith);
    // The formula takes the apparent altitude directly, so no iteration is needed here.
    return TowardsZenith(apparentDir, zenith, -RefractionAtApparentRad(h));
}

namespace {
constexpr long double MaxOffAxisCos = 0.17364817766693034885L;  // cos 80°
}

bool ProjectToPixel(const CameraModel& cam, const Vec3& sky, long double& x, long double& y) {
    const long double cz = Dot(cam.AxisZ, sky);
    // The negated test also rejects a NaN cosine.
    if (!(cz > MaxOffAxisCos))
        return false;
    // Gnomonic coordinates grow as the tangent of the off-axis angle, about 5.67 at 80°.
    const long double u = Dot(cam.AxisX, sky) / cz;
    const long double v = Dot(cam.AxisY, sky) / cz;
    const long double d = 1 + cam.K1 * (u * u + v * v);
    x = cam.Cx + cam.FocalPx * u * d;
    y = cam.Cy + cam.FocalPx * v * d;
    return true;
}

Vec3 PixelToSky(const CameraModel& cam, long double x, long double y) {
    // Undistortion inverts d by repeated substitution u = ud / (1 + K1·r²), 20 times; FocalPx must
    // not be zero.
    const long double ud = (x - cam.Cx) / cam.FocalPx;
    const long double vd = (y - cam.Cy) / cam.FocalPx;
    long double u = ud, v = vd;
    for (int i = 0; i < 20; ++i) {
        const long double d = 1 + cam.K1 * (u * u + v * v);
        u = ud / d;
        v = vd / d;
    }
    return Normalized(u * cam.AxisX + v * cam.AxisY + cam.AxisZ);
}

CameraModel Rotated(const CameraModel& cam, const Vec3& w) {
    // Rodrigues' formula applied to each axis.
    const long double angle = std::sqrt(Dot(w, w));
    // A zero rotation returns the camera unchanged, which avoids dividing by the zero angle.
    if (angle == 0)
        return cam;
    const Vec3 k = (1 / angle) * w;
    const long double c = std::cos(angle), s = std::sin(angle);
    auto turn = [&](const Vec3& a) {
        return c * a + s * Cross(k, a) + ((1 - c) * Dot(k, a)) * k;
    };
    // Focal length, K1 and the centre are copied; only the three axes turn.
    CameraModel r = cam;
    r.AxisX = turn(cam.AxisX);
    r.AxisY = turn(cam.AxisY);
    r.AxisZ = turn(cam.AxisZ);
    return r;
}
