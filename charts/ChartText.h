// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A chart's content as sentences, for those who cannot see the chart: what
// it shows at the instant of interest, in German, a sentence a line. The
// texts the chart itself carries (title, legend, the distance of the Moon)
// are in its drawing list and are not repeated here.

#include <string>
#include <vector>

#include "study/Study.h"

enum class ChartOfStudy { MoonMotion, ParallaxEffect };

/// Moon motion: the three measured positions with their instants.
/// Parallax effect: at the instant of interest, the true effect, the effects
/// of both interpolations and the measured values, in degrees of right
/// ascension and declination.
std::vector<std::string> ChartFacts(const Study& study, ChartOfStudy chart);

/// A photo's view: what it measured (the position with its uncertainty and
/// each star used, with its residual) or why it gives no position. The
/// view's title and result lines are in its drawing list.
struct PhotoMeasurement;
std::vector<std::string> PhotoFacts(const PhotoMeasurement& photo);
