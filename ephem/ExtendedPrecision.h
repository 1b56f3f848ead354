#pragma once
// The series and their reference values assume long double is the 80-bit
// extended type with its 64-bit significand. Where long double is only a
// double (MSVC, Clang for the MSVC ABI) or the 128-bit quadruple type
// (AArch64, POWER), every result would differ in its last digits.

#include <cfloat>

static_assert(LDBL_MANT_DIG == 64,
              "Mondparallaxe needs long double as the 80-bit extended type (64-bit significand): "
              "build with GCC or Clang on x86-64 or i386, or with MinGW-w64 on Windows.");
