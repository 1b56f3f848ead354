// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Text files as teachers and spreadsheets write them: UTF-8 with or without a
// byte order mark, Windows-1252, or UTF-16 with a byte order mark (Excel's
// "Unicode-Text"); CR LF, LF or a lone CR ending the lines.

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
/// What the first bytes of a file say about its encoding. Text in UTF-16 or
/// UTF-32 without a byte order mark shows itself by its zero bytes, which
/// stand in every other (every fourth but one) place in Latin text.
enum class TextEncoding { Utf8OrAnsi, Utf16Le, Utf16Be, Utf32Le, Utf32Be, NulBytes };
struct DetectedEncoding {
    TextEncoding encoding = TextEncoding::Utf8OrAnsi;
    std::size_t markBytes = 0;  // the byte order mark's length, 0 when there is none
};
DetectedEncoding DetectEncoding(const std::string& bytes);
/// UTF-16 code units (after the byte order mark) as UTF-8. An unpaired
/// surrogate or an odd last byte becomes U+FFFD, so it shows as what it is.
std::string Utf16ToUtf8(const std::string& bytes, bool bigEndian);
/// A text as a message quotes what was found: control characters as \xNN,
/// invisible format characters (the byte order mark U+FEFF inside a line,
/// zero-width spaces, direction marks) as \uXXXX, and bytes that are no
/// UTF-8 as \xNN. Everything else is unchanged.
std::string VisibleText(const std::string& text);
/// Splits at CR LF, LF or CR; a last line without a line end counts. At most
/// maxLines lines; terminated counts the lines that had a line end.
std::vector<std::string> SplitLines(const std::string& text, std::size_t maxLines,
                                    std::size_t& terminated);
