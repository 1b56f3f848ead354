// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Counts of the series evaluations in this benchmark program. Where the
// linker can wrap the two series (GNU ld, see bench/CMakeLists.txt), every
// call passes through a counter; elsewhere the counts read -1.
#include <cstdint>

void ResetSeriesCalls();
int64_t MoonPositionCalls();
int64_t SunPositionCalls();
