// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Text files as teachers and spreadsheets write them: UTF-8 with or without a
// byte order mark, or Windows-1252; CR LF, LF or a lone CR ending the lines.

#include <cstddef>
#include <string>
#include <vector>

bool IsUtf8(const std::string& bytes);
/// Text from outside (a file name, an argument) as it may be shown on a
/// terminal or a chart: control characters and bytes that are no UTF-8 as
/// \xNN, everything else unchanged.
std::string ShownText(const std::string& text);
/// Each byte as its Windows-1252 character in UTF-8. The five bytes the code
/// page leaves undefined become U+FFFD, so they show as what they are.
std::string Windows1252ToUtf8(const std::string& bytes);
/// The bytes as UTF-8: a leading byte order mark dropped, Windows-1252
/// converted when the bytes are no valid UTF-8.
std::string TextToUtf8(std::string bytes);
/// Splits at CR LF, LF or CR; a last line without a line end counts. At most
/// maxLines lines; terminated counts the lines that had a line end.
std::vector<std::string> SplitLines(const std::string& text, std::size_t maxLines,
                                    std::size_t& terminated);
