// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Synthetic phone photos of the Moon among the stars, with known truth, for
// the photo tests and the benchmark. A pinhole camera with radial
// distortion, roll and a principal point off the centre looks at the
// catalogue's stars (refracted, with a Gaussian point-spread function) and
// at a lit, overexposed Moon with glow and a lens ghost, drawn away from
// where the series put it; a planet, a hot pixel, a satellite's trail, a sky
// gradient and noise can be added.

#include <cstdint>
#include <optional>

#include "photo/Photo.h"

struct SyntheticScene {
    PhotoCircumstances When;
    int32_t Width = 4000, Height = 3000;
    long double Focal35mm = 26;
    long double RollDeg = 0;      // the camera turned about its axis; 0: the zenith straight up
    long double K1 = -0.02L;      // radial distortion of the lens
    long double PrincipalDxPx = 14, PrincipalDyPx = -9;  // optical axis off the photo's centre
    /// Where the drawn Moon's centre falls, as shares of width and height
    /// (outside 0..1: the camera looks away from the Moon).
    long double MoonAtX = 0.58L, MoonAtY = 0.42L;
    /// The drawn Moon against the series' topocentric Moon, degrees on the sky.
    long double MoonEastDeg = 0.3L, MoonNorthDeg = -0.2L;
    bool DrawMoon = true;
    long double StarMagLimit = 5.5L;
    long double FluxOfMag4 = 1800;  // a magnitude-4 star's summed brightness (0..255 units)
    long double PsfSigmaPx = 1.3L;
    long double SkyLevel = 24, SkyGradient = 14, NoiseSigma = 2.5L;  // brightness units
    bool Planet = true, HotPixel = true, Trail = false;
    /// Instead of the catalogue's stars, this many at random places with
    /// random magnitudes to 4.5 (a sky no catalogue knows).
    int32_t RandomStars = 0;
    /// The finished photo mirrored left to right (a mirror-image sky).
    bool Mirrored = false;
    uint32_t Seed = 1;
};

struct SyntheticPhoto {
    PhotoImage Image;
    /// The drawn Moon's centre, topocentric and unrefracted, frame of date, degrees.
    long double TrueRaDeg = 0, TrueDecDeg = 0;
    long double MoonXPx = 0, MoonYPx = 0, MoonRadiusPx = 0;
    /// Where the planet and the hot pixel were drawn.
    long double PlanetXPx = -1, PlanetYPx = -1;
    int32_t HotPixelX = -1, HotPixelY = -1;
    /// Catalogue stars of magnitude 4 or brighter drawn inside the photo.
    int32_t BrightStarsDrawn = 0;
};

SyntheticPhoto RenderSyntheticPhoto(const SyntheticScene& scene);

/// When and where, from a CET date and clock as a camera would give them.
PhotoCircumstances SyntheticCircumstances(const TCalDate& dateCet, int32_t hour, int32_t minute, int32_t second,
                                          long double latDeg, long double lonDeg,
                                          std::optional<long double> focal35mm);
