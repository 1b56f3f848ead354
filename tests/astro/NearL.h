// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// EXPECT_NEAR compares in double; these values need the extended digits.
#include <gtest/gtest.h>

#include <cmath>

#define EXPECT_NEAR_L(a, b, tol)                                                          \
    EXPECT_LE(std::fabs(static_cast<long double>(a) - static_cast<long double>(b)),     \
              static_cast<long double>(tol))                                            \
        << #a " = " << static_cast<long double>(a) << ", " #b " = " << static_cast<long double>(b)
