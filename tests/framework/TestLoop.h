// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The run loop whose routines the tests' base windows tick.

#include "framework/FensterGraf.h"

inline RunLoop TestLoop;
