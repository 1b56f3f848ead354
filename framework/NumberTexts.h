#pragma once
// Number texts: formatting by a compact code w.d, parsing with a 1-based error
// position (0 = success), and the readability test for files.
// Independent of the user's locale: the decimal mark is always the point.

#include <cstdint>
#include <string>

std::string FormatReal(long double Value, long double Code);
void TextToInt(const std::string& Text, int32_t& Value, int32_t& Code);
void TextToReal(const std::string& Text, long double& Value, int32_t& Code);
bool FileThere(const std::string& Name);
