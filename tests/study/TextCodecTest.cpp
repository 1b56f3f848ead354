// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "study/TextCodec.h"

namespace {

// Expected characters from the code page's mapping table (unicode.org,
// MAPPINGS/VENDORS/MICSFT/WINDOWS/CP1252.TXT), which leaves 0x81, 0x8D, 0x8F,
// 0x90 and 0x9D undefined; the UTF-8 bytes of each character by RFC 3629.
TEST(TextCodec, Windows1252BytesAsUtf8) {
    // Each case names the character its bytes must become. The five bytes the mapping leaves
    // undefined must become U+FFFD, the replacement character, and must not be dropped.
    struct Case { const char* name; std::string bytes, utf8; };
    const Case cases[] = {
        {"ASCII stays", "48.93;8.95", "48.93;8.95"},
        {"empty", "", ""},
        {"euro sign U+20AC", "\x80", "\xE2\x82\xAC"},
        {"undefined 0x81: U+FFFD", "\x81", "\xEF\xBF\xBD"},
        {"undefined 0x8D: U+FFFD", "\x8D", "\xEF\xBF\xBD"},
        {"undefined 0x8F: U+FFFD", "\x8F", "\xEF\xBF\xBD"},
        {"undefined 0x90: U+FFFD", "\x90", "\xEF\xBF\xBD"},
        {"undefined 0x9D: U+FFFD", "\x9D", "\xEF\xBF\xBD"},
        {"low double quote U+201E", "\x84", "\xE2\x80\x9E"},
        {"S caron U+0160", "\x8A", "\xC5\xA0"},
        {"left double quote U+201C", "\x93", "\xE2\x80\x9C"},
        {"en dash U+2013", "\x96", "\xE2\x80\x93"},
        {"trade mark U+2122", "\x99", "\xE2\x84\xA2"},
        {"z caron U+017E", "\x9E", "\xC5\xBE"},
        {"Y diaeresis U+0178", "\x9F", "\xC5\xB8"},
        {"no-break space U+00A0", "\xA0", "\xC2\xA0"},
        {"degree sign U+00B0", "\xB0", "\xC2\xB0"},
        {"middle dot U+00B7", "\xB7", "\xC2\xB7"},
        {"A diaeresis U+00C4", "\xC4", "\xC3\x84"},
        {"sharp s U+00DF", "\xDF", "\xC3\x9F"},
        {"u diaeresis U+00FC", "\xFC", "\xC3\xBC"},
        {"y diaeresis U+00FF", "\xFF", "\xC3\xBF"},
        {"a German header", "Messwerte f\xFCr 48\xB0 N\xF6rdl. Breite",
         "Messwerte f\xC3\xBCr 48\xC2\xB0 N\xC3\xB6rdl. Breite"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Windows1252ToUtf8(c.bytes), c.utf8);
        // Whatever the input, the converted text must itself pass IsUtf8.
        EXPECT_TRUE(IsUtf8(Windows1252ToUtf8(c.bytes)));
    }
}

// All 256 byte values, one at a time: each must become exactly one UTF-8 character, which the
// checks on the lead byte and the continuation bytes establish.
TEST(TextCodec, EveryByteBecomesOneValidCharacter) {
    for (int b = 0; b < 256; ++b) {
        SCOPED_TRACE(b);
        const std::string utf8 = Windows1252ToUtf8(std::string(1, static_cast<char>(b)));
        ASSERT_TRUE(IsUtf8(utf8));
        // one character: a lead byte and nothing but continuation bytes after it
        ASSERT_FALSE(utf8.empty());
        // Masking with 0xC0 keeps the top two bits, and a lead byte must not have the pattern 10
        // of a continuation byte.
        EXPECT_NE(static_cast<unsigned char>(utf8[0]) & 0xC0, 0x80);
        for (std::size_t k = 1; k < utf8.size(); ++k)
            EXPECT_EQ(static_cast<unsigned char>(utf8[k]) & 0xC0, 0x80);
        // ASCII and Latin-1 (0xA0 to 0xFF) are the code points of the same number
        if (b < 0x80) {
            // A byte below 0x80 must stay the same single byte.
            EXPECT_EQ(utf8, std::string(1, static_cast<char>(b)));
        }
        if (b >= 0xA0) {
            // For 0xA0 to 0xFF, the two-byte form of the same code point: 0xB0 gives 0xC0 | 2 =
            // 0xC2 and 0x80 | 0x30 = 0xB0, as in the degree sign case above. Bytes 0x80 to 0x9F
            // are checked only for forming one valid character.
            EXPECT_EQ(utf8, std::string({static_cast<char>(0xC0 | (b >> 6)),
                                         static_cast<char>(0x80 | (b & 0x3F))}));
        }
    }
}

// Valid and invalid sequences after RFC 3629.
TEST(TextCodec, RecognisesUtf8) {
    // IsUtf8 must refuse stray and cut-off bytes, overlong forms, surrogates and anything above
    // U+10FFFF, while accepting four-byte sequences up to U+10FFFF. Windows-1252 letters above
    // 0x7F fail the test, which is how such text is told apart.
    struct Case { const char* name; std::string bytes; bool utf8; };
    const Case cases[] = {
        {"empty", "", true},
        {"ASCII", "26.12.2015;21:17:12", true},
        {"two bytes, u diaeresis", "f\xC3\xBCr", true},
        {"three bytes, euro sign", "\xE2\x82\xAC", true},
        {"four bytes, U+1F315 full moon", "\xF0\x9F\x8C\x95", true},
        {"Windows-1252 u diaeresis", "f\xFCr", false},
        {"Windows-1252 degree sign", "48\xB0", false},
        {"a lone continuation byte", "\x80", false},
        {"a sequence cut at the end", "f\xC3", false},
        {"a three-byte sequence cut short", "\xE2\x82", false},
        {"a lead byte followed by ASCII", "\xC3" "A", false},
        {"0xC0, only ever overlong", "\xC0\xAF", false},
        {"0xC1, only ever overlong", "\xC1\xBF", false},
        {"beyond U+10FFFF", "\xF5\x80\x80\x80", false},
        {"U+110000 from an F4 lead byte", "\xF4\x90\x80\x80", false},
        {"U+10FFFF, the last code point", "\xF4\x8F\xBF\xBF", true},
        {"a surrogate, U+D800", "\xED\xA0\x80", false},
        {"overlong slash in three bytes", "\xE0\x80\xAF", false},
        {"overlong in four bytes", "\xF0\x80\x80\xAF", false},
        {"0xFF never occurs", "\xFF", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(IsUtf8(c.bytes), c.utf8);
    }
}

// The byte order mark is dropped only at the very start, and the rest is judged on its own. A mark
// before Windows-1252 text therefore still lets that text be converted, and a mark further in
// stays as text.
TEST(TextCodec, TextToUtf8DropsTheByteOrderMarkAndConvertsWhatIsNoUtf8) {
    struct Case { const char* name; std::string bytes, utf8; };
    const Case cases[] = {
        {"UTF-8 stays", "Gr\xC3\xB6\xC3\x9F" "e", "Gr\xC3\xB6\xC3\x9F" "e"},
        {"byte order mark dropped", "\xEF\xBB\xBF" "Gr\xC3\xB6\xC3\x9F" "e",
         "Gr\xC3\xB6\xC3\x9F" "e"},
        {"Windows-1252 converted", "Gr\xF6\xDF" "e", "Gr\xC3\xB6\xC3\x9F" "e"},
        {"byte order mark before Windows-1252", "\xEF\xBB\xBF" "Gr\xF6\xDF" "e;\x80",
         "Gr\xC3\xB6\xC3\x9F" "e;\xE2\x82\xAC"},
        {"a byte order mark alone", "\xEF\xBB\xBF", ""},
        {"a mark inside the text stays", "a\xEF\xBB\xBF", "a\xEF\xBB\xBF"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(TextToUtf8(c.bytes), c.utf8);
    }
}

// SplitLines takes at most maxLines lines and sets terminated to how many of them ended in a line
// end. CR LF is one end, while a lone CR or LF is one each, so LF CR makes two. A final line end
// opens no further line, and an empty text gives no lines.
TEST(TextCodec, SplitLinesAtEveryKindOfLineEnd) {
    struct Case {
        const char* name;
        std::string text;
        std::size_t maxLines;
        std::vector<std::string> lines;
        std::size_t terminated;
    };
    const Case cases[] = {
        {"LF", "a\nb\n", 13, {"a", "b"}, 2},
        {"CR LF", "a\r\nb\r\n", 13, {"a", "b"}, 2},
        {"lone CR", "a\rb\r", 13, {"a", "b"}, 2},
        {"no final line end", "a\nb", 13, {"a", "b"}, 1},
        {"mixed", "a\r\nb\nc\rd", 13, {"a", "b", "c", "d"}, 3},
        {"empty lines", "a\r\n\r\nb\n\n", 13, {"a", "", "b", ""}, 4},
        {"CR then CR LF: two ends", "\r\r\n", 13, {"", ""}, 2},
        {"LF then CR: two ends", "\n\r", 13, {"", ""}, 2},
        {"empty text", "", 13, {}, 0},
        {"a single line end", "\n", 13, {""}, 1},
        {"only the first lines", "a\nb\nc\nd", 2, {"a", "b"}, 2},
        {"no line end within the lines taken", "abc", 1, {"abc"}, 0},
        {"blanks and semicolons stay", " 48.93 ;8.95;;\r\n", 13, {" 48.93 ;8.95;;"}, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // 99 is no possible answer for these cases, so a SplitLines that left terminated unset
        // would fail.
        std::size_t terminated = 99;
        EXPECT_EQ(SplitLines(c.text, c.maxLines, terminated), c.lines);
        EXPECT_EQ(terminated, c.terminated);
    }
}

// Bytes from outside as they may be shown: controls (C0, DEL and the C1
// range U+0080..U+009F, which terminals act on) and bytes that are no UTF-8
// as \xNN; printable UTF-8 as it is. Code points from the Unicode charts.
TEST(TextCodec, ShownTextEscapesWhatATerminalWouldActOn) {
    // Escapes go byte by byte as \xNN in uppercase hex, so a C1 control and a cut or surrogate
    // sequence show each of their bytes, while U+00A0 stays as it is. The NUL case is built with
    // its length, since the literal alone would end at the NUL.
    struct Case { const char* name; std::string in, shown; };
    const Case cases[] = {
        {"plain", "Blatt/Mondbahn.csv", "Blatt/Mondbahn.csv"},
        {"umlauts and quotes", "Bl\xC3\xA4tter \xE2\x80\x9E", "Bl\xC3\xA4tter \xE2\x80\x9E"},
        {"escape sequence", "\x1B[2J", "\\x1B[2J"},
        {"bell, tab, line end", "\a\t\n", "\\x07\\x09\\x0A"},
        {"delete", "a\x7F", "a\\x7F"},
        {"C1 control U+009B", "\xC2\x9B" "1m", "\\xC2\\x9B1m"},
        {"no-break space U+00A0 stays", "a\xC2\xA0" "b", "a\xC2\xA0" "b"},
        {"Latin-1 byte", "Bl\xE4tter", "Bl\\xE4tter"},
        {"cut-off sequence", "a\xE2\x80", "a\\xE2\\x80"},
        {"surrogate", "\xED\xA0\x80", "\\xED\\xA0\\x80"},
        {"NUL", std::string("a\0b", 3), "a\\x00b"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ShownText(c.in), c.shown);
        // The shown text, escapes included, must be valid UTF-8 for every input.
        EXPECT_TRUE(IsUtf8(ShownText(c.in)));
    }
}

}  // namespace
