// SPDX-License-Identifier: GPL-3.0-or-later
#include "ephem/Moon.h"
#include "ephem/Planets1.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Both series against their earlier implementation in this program, at
// instants from 1630 to 2950 that the published reference instants do not
// reach. That implementation evaluated the same tables with the processor's
// own sine instructions and constants loaded as pairs of doubles; it gave the
// bits of the plain evaluation with 80-bit tables, and the values were printed
// with %La. Rounding alone separates the two: the limits are 1e-15 rad and a
// relative 1e-12 of the distance, far above that and far below any term of
// the tables (the smallest is 0.001″, 5e-9 rad).
TEST(EphemerisEarlierResults, SameValuesToRounding)
{
    struct Case {
        const char* name;
        long double T;
        long double moonLon, moonLat, moonR, sunLon, sunLat, sunR;
    };
    const Case cases[] = {
        {"T = 0", 0.0L, 0xf.97319e0691ad5cfp-2L, 0xb.8d4c7879694aef1p-7L, 0xf.c62ca8c86f653dap+2L,
         0x9.c97a215fb7622f6p-1L, 0xf.90bd2bb3f28e831p-22L, 0xf.bbb4eeae42d28e4p-4L},
        {"T = 0.2", 0.2L, 0xc.4a36c5a50ee807dp-1L, -0xb.55e5fb0b254002bp-7L,
         0xf.d980439dc2f7d9dp+2L, 0x9.cad35c5520102efp-1L, -0x8.e2e614cc4423677p-22L,
         0xf.bb859d1b351bf4bp-4L},
        {"T = -0.25", -0.25L, 0x9.f9a5829cff1a571p-2L, -0xb.20462dd7658d7e2p-7L,
         0xe.393bbacbce8b9f8p+2L, 0x9.c7cc783871eb1a2p-1L, -0xf.d03a5c5fe5b394ap-22L,
         0xf.bb91bc928077d15p-4L},
        {"T = -3.7", -3.7L, 0xb.745dfe26f8f6ba8p-3L, -0x8.1c4bb60acf8a104p-14L,
         0xe.776041a99a60497p+2L, -0xb.7f480c43349e30bp-3L, -0xa.3246ca913e5265fp-26L,
         0xf.bab975f465293cfp-4L},
        {"T = 1.234567", 1.234567L, 0xa.2a9d74ec72fa999p-6L, 0xa.ffab808cd4f6c1cp-7L,
         0xe.af8c2ebd4f9340ap+2L, 0xc.11c4bcbc3a68c49p-3L, 0x9.2bb918796e0b5a7p-23L,
         0x8.205405e301a0a65p-3L},
        {"T = 9.5", 9.5L, 0x9.495b58c7dcbbcb4p-1L, 0x9.e3aa1796d9de7a7p-8L,
         0xe.6effa4bf1404327p+2L, 0xa.087262068a24228p-1L, 0xc.627a43f7c238d28p-22L,
         0xf.bed673bedcd2359p-4L},
    };
    // A wider long double than the 80-bit type (the 128-bit quad of
    // WebAssembly) rounds the arguments less: the earlier values themselves
    // are off by the 80-bit rounding of the largest argument, about 8e4 rad at
    // T = 9.5, one unit of 64 bits there being 8.6e-15 rad; allow 3e-14.
    constexpr long double AngleTolerance = MantissaIsExtended ? 1e-15L : 3e-14L;  // radians
    constexpr long double DistanceTolerance = 1e-12L; // relative
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        long double lon = -1, lat = -1, r = -1;
        MoonPosition(c.T, lon, lat, r);
        EXPECT_NEAR(lon, c.moonLon, AngleTolerance);
        EXPECT_NEAR(lat, c.moonLat, AngleTolerance);
        EXPECT_NEAR(r, c.moonR, DistanceTolerance * c.moonR);
        SunPosition(c.T, lon, lat, r);
        EXPECT_NEAR(lon, c.sunLon, AngleTolerance);
        EXPECT_NEAR(lat, c.sunLat, AngleTolerance);
        EXPECT_NEAR(r, c.sunR, DistanceTolerance * c.sunR);
    }
}

}  // namespace
