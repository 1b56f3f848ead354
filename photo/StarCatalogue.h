// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The bright stars the photos are measured against: Hipparcos positions
// (J2000, degrees) and magnitudes to magnitude 6, compiled in so that the
// desktop program and the page need no file.

#include <cstddef>
#include <cstdint>
#include <string>

struct CatalogueStar {
    int32_t Hip;
    long double RaDeg, DecDeg;  // J2000
    long double Mag;
    int32_t NameIndex;  // into the names; -1 for a star known by number only
};

struct CatalogueView {
    const CatalogueStar* Stars;
    std::size_t Count;
};

/// Every star of the catalogue, ordered by right ascension.
CatalogueView BrightStars();

/// A star's proper name, or its Bayer or Flamsteed designation with the
/// constellation ("α Tau"), or "HIP n".
std::string StarName(const CatalogueStar& star);
