/*
 * Checks that series_trig::FracSigned gives the same bits as x - trunc(x): first on chosen edge
 * cases (signed zeros, halves, neighbours of ±1, tiny and huge magnitudes, the 2^62 boundary,
 * infinities, NaN), then on 200000 random values from a fixed seed, so any failure repeats.
 */
#include "ephem/SeriesTrig.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>

namespace {

bool SameBits(long double a, long double b)
{
    // NaN never equals itself and may carry any payload, so two NaNs count as the same whatever
    // their bits.
    if (std::isnan(a) || std::isnan(b))
        return std::isnan(a) && std::isnan(b);
    // Ten bytes are the sign, exponent and 64-bit mantissa of the x87 layout; the padding after
    // them is left out.
    return std::memcmp(&a, &b, 10) == 0;   // the 80 bits, sign of zero included
}

// FracSigned replaces x - trunc(x) in both series; every bit must agree, the
// sign of a zero too, or the series' results would change.
TEST(FracSigned, SameBitsAsXMinusTrunc)
{
    const long double inf = std::numeric_limits<long double>::infinity();
    struct Case {
        const char* name;
        long double x;
    };
    const Case cases[] = {
        {"+0", 0.0L},
        {"-0", -0.0L},
        {"whole", 7.0L},
        {"negative whole", -7.0L},
        {"half, rounds to even below", 2.5L},
        {"half, rounds to even above", 3.5L},
        {"negative half", -2.5L},
        {"negative half, odd", -3.5L},
        {"just below one", std::nextafter(1.0L, 0.0L)},
        {"just above minus one", std::nextafter(-1.0L, 0.0L)},
        {"tiny positive", 1e-4000L},
        {"tiny negative", -1e-4000L},
        {"last below 2^62 with a fraction", 0x1p61L + 0.5L},
        {"negative, last below 2^62 with a fraction", -0x1p61L - 0.5L},
        {"just below 2^62", std::nextafter(0x1p62L, 0.0L)},
        {"2^62", 0x1p62L},
        {"-2^62", -0x1p62L},
        {"huge", 1e300L},
        {"+inf", inf},
        {"-inf", -inf},
        {"NaN", std::numeric_limits<long double>::quiet_NaN()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(SameBits(series_trig::FracSigned(c.x), c.x - std::trunc(c.x)));
    }

    // Random magnitudes from 2^-70 to 2^66, both signs.
    std::mt19937_64 gen(20261217);
    std::uniform_real_distribution<double> mantissa(-1.0, 1.0);
    std::uniform_int_distribution<int> exponent(-70, 66);
    int differences = 0;
    for (int i = 0; i < 200000; ++i) {
        // A second double scaled by 2^-53 fills mantissa bits a single double lacks, and exponents
        // up to 66 pass 2^63, where no fraction bits remain.
        const long double x =
            std::ldexp(static_cast<long double>(mantissa(gen)) +
                           static_cast<long double>(mantissa(gen)) * 0x1p-53L,
                       exponent(gen));
        if (!SameBits(series_trig::FracSigned(x), x - std::trunc(x)))
            ++differences;
    }
    // Counting instead of asserting per value keeps 200000 checks to one report.
    EXPECT_EQ(differences, 0);
}

}  // namespace
