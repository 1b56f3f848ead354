// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The series and their reference values assume long double is the 80-bit
// extended type with its 64-bit significand. Where long double is only a
// double (MSVC, Clang for the MSVC ABI) or the 128-bit quadruple type
// (AArch64, POWER), every result would differ in its last digits.

#include <cfloat>

static_assert(LDBL_MANT_DIG == 64,
              "Mondparallaxe braucht long double als 80-Bit-Typ mit 64-Bit-Mantisse. Geeignet: "
              "GCC und Clang auf x86-64 und i386, MinGW-w64 unter Windows.");
