// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The series need long double with at least the 64-bit significand of the
// 80-bit extended type. Where long double is only a double (MSVC, Clang for
// the MSVC ABI) the results lose digits that the charts and tables show. The
// 128-bit quadruple type (WebAssembly, AArch64) computes with more bits: its
// results agree with the 80-bit ones to far below what is shown, not to the
// last bit (MantissaIsExtended says which kind a test runs on).

#include <cfloat>

static_assert(LDBL_MANT_DIG >= 64,
              "Mondparallaxe braucht long double mit mindestens 64-Bit-Mantisse. Geeignet: "
              "GCC und Clang auf x86-64, i386 und AArch64, MinGW-w64 unter Windows, emscripten.");

/// True where long double is the 80-bit extended type, whose results the
/// reference values pin to the last bit.
constexpr bool MantissaIsExtended = LDBL_MANT_DIG == 64;
