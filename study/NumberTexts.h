// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Number texts: formatting by a compact code w.d, parsing with a 1-based error
// position (0 = success), and the readability test for files.
// Independent of the user's locale: the decimal mark is always the point.

#include <cstdint>
#include <string>

/// Code w.d: with d > 0 fixed point in a field of w + d + 2, halves away from
/// zero, "-" before every negative value; otherwise an integer in a field of
/// w, halves to even. Fields are never cut.
std::string FormatReal(long double Value, long double Code);
/// Decimal, or hexadecimal after "$", "x", "X", "0x", "0X". Out of the 32-bit
/// range: Code is the position of the digit that leaves it.
void TextToInt(const std::string& Text, int32_t& Value, int32_t& Code);
/// Plain decimal (".5" and "5." are numbers; no NaN, Inf, hex, or ","). Too
/// large for long double: Code is the position of the number's first digit.
void TextToReal(const std::string& Text, long double& Value, int32_t& Code);
/// Nearest integer, a half to the even neighbour, whatever the rounding mode.
long double RoundHalfEven(long double v);
/// True for a readable regular file only (not a directory, not "").
bool FileThere(const std::string& Name);
