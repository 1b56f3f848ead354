// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Qt ends a program whose platform plugin cannot start (no display to reach)
// with an abort; this turns that into a German message and exit status 1.

#include <string>

/// From now on: a failed platform start prints NoDisplayText(ProgramName) and
/// ends the program with status 1. Every other message is written as Qt's
/// own handler writes it.
void GuardPlatformStart();
