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

/// The number of stars in the catalogue, and one of them; ordered by right
/// ascension.
std::size_t CatalogueSize();
CatalogueStar CatalogueEntry(std::size_t index);

/// A star's proper name, or its Bayer or Flamsteed designation with the
/// constellation ("α Tau"), or "HIP n".
std::string StarName(const CatalogueStar& star);
