// SPDX-License-Identifier: GPL-3.0-or-later
#include "photo/StarCatalogue.h"

#include <iterator>

namespace {

// Whole numbers keep the table small in the program and the page.
struct CatalogueRow {
    int32_t Hip;
    int32_t RaE4, DecE4;  // 0.0001 degree
    int16_t MagE2;        // 0.01 magnitude
    int16_t NameIndex;
};

#include "photo/StarTable.inc"

constexpr long double UnitsPerDeg = 10000;
constexpr long double UnitsPerMag = 100;

}  // namespace

std::size_t CatalogueSize() { return std::size(CatalogueRows); }

CatalogueStar CatalogueEntry(std::size_t index) {
    // The index is not checked; it must be below CatalogueSize().
    const CatalogueRow& r = CatalogueRows[index];
    // For example, RaE4 1234567 gives 123.4567° and MagE2 −146 gives −1.46.
    return {r.Hip, r.RaE4 / UnitsPerDeg, r.DecE4 / UnitsPerDeg, r.MagE2 / UnitsPerMag, r.NameIndex};
}

std::string StarName(const CatalogueStar& star) {
    // A negative or out-of-range NameIndex falls back to the Hipparcos number, such as "HIP
    // 32349".
    if (star.NameIndex >= 0 && static_cast<std::size_t>(star.NameIndex) < std::size(StarNames))
        return StarNames[star.NameIndex];
    return "HIP " + std::to_string(star.Hip);
}
