#pragma once
#include "study/Study.h"

/// The true and the two interpolated parallactic effects over 25 hours, and
/// the measured deviations at the instant of interest. Draws only.
void DrawParallaxEffectChart(const Study& study);
