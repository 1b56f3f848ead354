// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <cmath>

#include "study/NumberTexts.h"
#include "study/ProgramNames.h"

namespace {

TEST(ShotFileName, TwoDigitsThenThreeAndNeverAColon) {
    struct Case { int32_t counter; const char* name; };
    const Case cases[] = {
        {1, "Mondparallaxe01.bmp"},  {2, "Mondparallaxe02.bmp"},
        {9, "Mondparallaxe09.bmp"},  {10, "Mondparallaxe10.bmp"},
        {99, "Mondparallaxe99.bmp"},
        // the character after '9' would be ':' here, which no file system likes
        {100, "Mondparallaxe100.bmp"}, {123, "Mondparallaxe123.bmp"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.counter);
        const std::string name = ShotFileName("Mondparallaxe", c.counter);
        EXPECT_EQ(name, c.name);
        EXPECT_EQ(name.find(':'), std::string::npos);
    }
    // the prefix is taken as it comes, directory and all
    EXPECT_EQ(ShotFileName("/tmp/Bild", 3), "/tmp/Bild03.bmp");
}

TEST(ProgramRounding, HalvesGoToTheEvenNeighbour) {
    // Rounding half to even, worked by hand; the interval's hours use it.
    struct Case { long double value, rounded; };
    const Case cases[] = {
        {0.5L, 0},   {1.5L, 2},    {2.5L, 2},     {3.5L, 4},     {120.5L, 120},
        {-0.5L, 0},  {-1.5L, -2},  {-2.5L, -2},   {0.49999L, 0}, {2.50001L, 3},
        {24.9117L, 25}, {7, 7},    {-7.4L, -7},   {1e18L, 1e18L},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<double>(c.value));
        EXPECT_EQ(RoundHalfEven(c.value), c.rounded);
    }
}

}  // namespace
