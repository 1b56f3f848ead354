#include "ephem/Moon.h"
#include "ephem/Planets1.h"
#include "ephem/SeriesTrig.h"

#include <gtest/gtest.h>

namespace {

// The series are evaluated as straight-line code with tables and constants
// loaded as pairs of doubles, and with FSINCOS for every sine and cosine; all
// of that must give the very bits of the plain formulation (a loop over the
// rows with 80-bit tables, FSIN and FCOS). The expected values were printed
// with %La from that formulation. T = 1e150 makes e(l′)^m too large for
// doubles, so the lunar series takes its 80-bit fallback there.
TEST(EphemerisBits, SameBitsAsThePlainFormulation)
{
#if !(defined(__x86_64__) || defined(__i386__))
    GTEST_SKIP() << "the pinned bits come from the x87 sine and cosine";
#endif
    // The processor's own sine may differ in the last bits from one maker or
    // generation to the next; the pinned values hold where it gives these.
    struct Probe {
        long double x, sinX, cosX;
    };
    const Probe probes[] = {
        {0.5L, 0xf.57743a2582f7f44p-5L, 0xe.0a94032dbea7ceep-4L},
        {2.0L, 0xe.8c7b7568da22efdp-4L, -0xd.51132ba9b902522p-5L},
        {3.1L, 0xa.a507c14c081d596p-8L, -0xf.fc7523ab5311ebcp-4L},
        {4.7L, -0xf.ffaf879bf6293cep-4L, -0xc.af9d21a8354d01p-10L},
        {6.2L, -0xa.a2ac6ddf66950ap-7L, 0xf.f1d6203cd4e6e46p-4L},
        {1234.5L, 0x9.4e298efe818d475p-6L, -0xf.d479675bc1b8d8ap-4L},
    };
    for (const Probe& p : probes) {
        long double s = 0, c = 0;
        series_trig::SinCos(p.x, s, c);
        if (s != p.sinX || c != p.cosX)
            GTEST_SKIP() << "this processor's sine differs in the last bits from the one the "
                            "values were pinned on";
    }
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
        {"T = 1e150 (lunar fallback)", 1e150L, 0x0p+0L, 0x0p+0L, -0xa.56b30a46e4e5b2p-1447L,
         0x0p+0L, 0xd.039d3f5be10863ep-23L, 0xd.06efa798750b139p+970L},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        long double lon = -1, lat = -1, r = -1;
        MoonPosition(c.T, lon, lat, r);
        EXPECT_EQ(lon, c.moonLon);
        EXPECT_EQ(lat, c.moonLat);
        EXPECT_EQ(r, c.moonR);
        SunPosition(c.T, lon, lat, r);
        EXPECT_EQ(lon, c.sunLon);
        EXPECT_EQ(lat, c.sunLat);
        EXPECT_EQ(r, c.sunR);
    }
}

}  // namespace
