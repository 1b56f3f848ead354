// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the pixels alone tell: the sky's background and noise, the Moon's
// bright disc, the stars' centroids and the circle of the lit limb. No sky
// coordinates here; MeasurePhoto joins these to the catalogue.

#include <cstdint>
#include <vector>

#include "photo/Photo.h"

/// Sky level and noise on a coarse grid of cells, read between cell centres.
struct SkyBackground {
    int32_t Cell = 64;  // pixels per cell side
    int32_t GridW = 0, GridH = 0;
    std::vector<float> Level, Noise;  // brightness units (0..255), row by row
    float MedianLevel = 0, MedianNoise = 0;
    float LevelAt(long double x, long double y) const;
    float NoiseAt(long double x, long double y) const;
};
SkyBackground EstimateBackground(const PhotoImage& image);

/// The largest bright patch: the Moon if the photo shows it.
struct MoonBlob {
    bool Found = false;
    long double X = 0, Y = 0;   // brightness centroid, pixels
    long double Radius = 0;     // half the larger extent, pixels
    bool TouchesEdge = false;
    float Threshold = 0;        // the level that separated it from the sky
};
MoonBlob FindMoonBlob(const PhotoImage& image, const SkyBackground& sky);

/// Radius around the Moon (pixels) within which its glow stands above the sky.
long double GlowRadius(const PhotoImage& image, const SkyBackground& sky, const MoonBlob& moon);

struct Disc {
    long double X = 0, Y = 0, R = 0;
};

struct DetectedStar {
    long double X = 0, Y = 0;  // centroid, pixels
    long double Flux = 0;      // summed brightness above the sky
};
/// Point sources outside the masked discs, brightest first: hot pixels
/// (one pixel) and trails (elongated) are left out.
std::vector<DetectedStar> DetectStars(const PhotoImage& image, const SkyBackground& sky,
                                      const std::vector<Disc>& masked, std::size_t maxCount);

/// A circle fitted to the lit limb, with its centre's covariance (pixels²).
struct LimbFit {
    bool Fitted = false;
    LimbCircle Circle;
    long double CovXX = 0, CovXY = 0, CovYY = 0;
    int32_t Points = 0;
    long double RmsPx = 0;
    std::vector<long double> Xs, Ys;  // the limb points the circle was fitted to
};
/// Gauss-Newton on the distances from the circle, starting from circle;
/// the centre's covariance comes from the residuals.
bool FitCircleToPoints(const std::vector<long double>& xs, const std::vector<long double>& ys, LimbCircle& circle,
                       long double& covXX, long double& covXY, long double& covYY, long double& rms);

/// Fits the limb within halfArcRad on either side of (sunDx, sunDy), the
/// direction of the Sun on the photo from the Moon's centre; the
/// terminator's side is not used.
LimbFit FitLitLimb(const PhotoImage& image, const MoonBlob& moon, long double sunDx, long double sunDy,
                   long double halfArcRad);
