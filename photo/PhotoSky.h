// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The sky over a photo: directions as unit vectors in the program's
// equatorial frame of date (the series' frame, see study/Parallax.h), the
// catalogue carried into it, refraction, the Moon and Sun the series
// predict, and the pinhole camera that maps directions to pixels.

#include "photo/Photo.h"

struct Vec3 {
    long double X = 0, Y = 0, Z = 0;
};
Vec3 operator+(const Vec3& a, const Vec3& b);
Vec3 operator-(const Vec3& a, const Vec3& b);
Vec3 operator*(long double f, const Vec3& a);
long double Dot(const Vec3& a, const Vec3& b);
Vec3 Cross(const Vec3& a, const Vec3& b);
Vec3 Normalized(const Vec3& a);
/// Radians between two unit vectors, accurate for small angles too.
long double AngleBetween(const Vec3& a, const Vec3& b);

Vec3 UnitFromRaDec(long double raRad, long double decRad);
/// Right ascension in [0, 2π) and declination, radians.
void RaDecFromUnit(const Vec3& v, long double& raRad, long double& decRad);

/// A J2000 direction in the frame of date at jd (UT): the exact inverse of
/// study's ToJ2000, so that the photo's positions and the computed ones
/// share one frame.
Vec3 J2000ToDate(const Vec3& j2000, long double jd);
/// A direction of date in the frame asked for.
Vec3 DateToFrame(const Vec3& ofDate, long double jd, Equinox frame);

/// What the series say about the sky of one photo (frame of date).
struct PhotoSkyState {
    Vec3 Zenith;  // the site's zenith at the instant
    Vec3 Moon;    // topocentric Moon, unrefracted
    long double MoonDistanceEarthRadii = 0;
    long double MoonSemidiameterRad = 0;  // topocentric
    Vec3 Sun;     // geocentric Sun (its parallax does not matter here)
};
PhotoSkyState SkyOfPhoto(const PhotoCircumstances& when);

/// Altitude of a direction above the horizon, radians.
long double AltitudeRad(const Vec3& v, const Vec3& zenith);
/// Refraction (radians) at an apparent altitude, Bennett's formula for
/// 10 °C and 1010 hPa; held at its value for -1° below that.
long double RefractionAtApparentRad(long double apparentAltRad);
/// A direction lifted by refraction, and the inverse.
Vec3 Refracted(const Vec3& trueDir, const Vec3& zenith);
Vec3 Unrefracted(const Vec3& apparentDir, const Vec3& zenith);

/// A pinhole camera with one radial distortion term. Rows are the camera's
/// axes in the sky frame: X to the right of the photo, Y down, Z out along
/// the line of sight through (Cx, Cy). Pixel = C + F·(u, v)·(1 + K1·(u²+v²))
/// with (u, v) the gnomonic coordinates.
struct CameraModel {
    Vec3 AxisX, AxisY, AxisZ;
    long double FocalPx = 0, K1 = 0;
    long double Cx = 0, Cy = 0;
};
/// False for a direction behind the camera or beyond 80° from its axis.
bool ProjectToPixel(const CameraModel& cam, const Vec3& sky, long double& x, long double& y);
Vec3 PixelToSky(const CameraModel& cam, long double x, long double y);
/// The camera turned by the small rotation vector w (radians, sky frame).
CameraModel Rotated(const CameraModel& cam, const Vec3& w);
