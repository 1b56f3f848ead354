// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The shipped default observation with its reference interval stretched to a
// whole number of hours from the same start, for benchmarks of long spans.
#include "study/Observation.h"

inline Observation WithSpan(int hours) {
    Observation obs = DefaultObservation();
    obs.EndDate = obs.StartDate;
    obs.EndClock = obs.StartClock + hours % 24;
    // The calendar carries a day past the month's end, so day 32 is fine.
    obs.EndDate.Day += hours / 24;
    if (obs.EndClock >= 24) {
        obs.EndClock -= 24;
        obs.EndDate.Day += 1;
    }
    return obs;
}
