// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One photo's measurement: the Moon's limb, the stars, their identification
// against the built-in catalogue and the astrometry that turns the limb's
// centre into a right ascension and declination.

#include "photo/Photo.h"

/// The Moon's position on one photo: limb fit, stars, identification, astrometry. Never throws;
/// a photo that gives no position comes back with Measured = false and a German Reason.
PhotoMeasurement MeasurePhoto(const PhotoImage& image, const PhotoCircumstances& when, Equinox frame);

/// The reason when the stars found match no part of the catalogue well enough.
extern const char* const UnidentifiedStarsReason;

/// The 35-mm-equivalent focal length assumed when the photo does not say
/// (a phone's main camera).
constexpr long double DefaultFocalLength35mm = 26;
/// Stars that must agree with one camera before a photo gives a position.
constexpr int32_t MinAgreeingStars = 6;
