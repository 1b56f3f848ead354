// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Everything the two charts show of one observation, computed once when the
// observation is accepted; drawing a chart reads it and computes nothing.

#include "study/AngularSpeed.h"
#include "study/Distance.h"
#include "study/Interpolation.h"
#include "study/Observation.h"
#include "study/Parallax.h"

struct Study {
    Observation Obs;  // as entered: the chart title quotes its texts
    ParallaxResults Parallax;
    MoonTrack Track;
    EffectTables Effects;
    MoonDistance Distance;  // from the measured positions
};

/// The track, the effect tables and the distance of an accepted observation.
Study MakeStudy(const Observation& obs, const ParallaxResults& parallax);
/// What the first value of the study that is not finite belongs to, in
/// German ("der lineare Effekt in Deklination"), or "" when every value the
/// charts draw or quote is finite.
std::string NonFiniteQuantity(const Study& study);
/// ComputeParallax and MakeStudy in one: the study, or why there is none,
/// also when a value drawn would not be finite.
Result<Study> StudyObservation(const Observation& obs);
