// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// How the program shows its charts to the one who looks at them: colours
// and scale. The viewer's choice on the command line, never part of an
// observation or its measurement file. Plain C++.

#include <cstdint>
#include <string>

#include "charts/DrawingList.h"  // ChartLook
#include "study/Outcome.h"

/// The value of --farben ("standard" or "kontrast") into look, or a German
/// message naming the option and its values.
Outcome ParseChartColours(const std::string& text, ChartLook& look);

constexpr int32_t MaxViewScale = 4;

/// The value of --skalierung: a scale of 1..4 or "auto" (from the screen).
struct ScaleChoice {
    bool Given = false;
    bool Auto = false;
    int32_t Scale = 1;  // when not Auto
};

/// "1".."4" or "auto" into choice, or a German message.
Outcome ParseScaleChoice(const std::string& text, ScaleChoice& choice);
