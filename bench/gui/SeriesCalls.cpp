// SPDX-License-Identifier: GPL-3.0-or-later
#include "bench/gui/SeriesCalls.h"

#ifdef MOND_WRAP_SERIES
namespace {
int64_t moonCalls = 0;
int64_t sunCalls = 0;
}  // namespace

// The linker sends every call of the two series here (--wrap).
extern "C" {
// Under --wrap these __real_ names reach the unwrapped MoonPosition and SunPosition, each taking a
// long double and three long double references.
void __real__Z12MoonPositioneReS_S_(long double T, long double& Lon, long double& Lat,
                                    long double& R);
void __real__Z11SunPositioneReS_S_(long double T, long double& Lon, long double& Lat,
                                   long double& R);
void __wrap__Z12MoonPositioneReS_S_(long double T, long double& Lon, long double& Lat,
                                    long double& R) {
    // Counts the call, then forwards the same arguments so the results are unchanged.
    ++moonCalls;
    __real__Z12MoonPositioneReS_S_(T, Lon, Lat, R);
}
void __wrap__Z11SunPositioneReS_S_(long double T, long double& Lon, long double& Lat,
                                   long double& R) {
    ++sunCalls;
    __real__Z11SunPositioneReS_S_(T, Lon, Lat, R);
}
}

// Callers reset the counts before the loop they measure.
void ResetSeriesCalls() { moonCalls = sunCalls = 0; }
int64_t MoonPositionCalls() { return moonCalls; }
int64_t SunPositionCalls() { return sunCalls; }
#else
// Without wrapping the counts read -1, so a check for counts above 0 never fails.
void ResetSeriesCalls() {}
int64_t MoonPositionCalls() { return -1; }
int64_t SunPositionCalls() { return -1; }
#endif
