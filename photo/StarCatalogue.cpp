// SPDX-License-Identifier: GPL-3.0-or-later
#include "photo/StarCatalogue.h"

#include <iterator>

namespace {
#include "photo/StarTable.inc"
}  // namespace

CatalogueView BrightStars() { return {CatalogueStars, std::size(CatalogueStars)}; }

std::string StarName(const CatalogueStar& star) {
    if (star.NameIndex >= 0 && static_cast<std::size_t>(star.NameIndex) < std::size(StarNames))
        return StarNames[star.NameIndex];
    return "HIP " + std::to_string(star.Hip);
}
