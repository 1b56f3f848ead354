// SPDX-License-Identifier: GPL-3.0-or-later
#include "study/TextCodec.h"

#include <algorithm>

namespace {

// Stands for each byte or code unit that names no character, so it shows up in the text rather
// than vanishing.
constexpr unsigned ReplacementCharacter = 0xFFFD;

// Windows-1252 bytes 0x80..0x9F; the rest of the code page is Latin-1.
constexpr unsigned Cp1252High[32] = {
    0x20AC, ReplacementCharacter, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, ReplacementCharacter, 0x017D, ReplacementCharacter,
    ReplacementCharacter, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, ReplacementCharacter, 0x017E, 0x0178,
};

// The number of bytes follows the code point's range. U+00E4 gives C3 A4, and U+1F600 gives F0 9F
// 98 80.
void AppendUtf8(std::string& out, unsigned code) {
    if (code >= 0x10000) {
        out += static_cast<char>(0xF0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

// The length of the well-formed UTF-8 sequence at s[i], 0 when there is none.
std::size_t SequenceLength(const std::string& s, std::size_t i) {
    // The lead byte fixes how many continuation bytes follow. C0, C1 and F5..FF can never lead,
    // and neither can a continuation byte 80..BF. The caller must pass i < s.size().
    const unsigned char c = static_cast<unsigned char>(s[i]);
    int follow;
    if (c < 0x80) follow = 0;
    else if (c >= 0xC2 && c <= 0xDF) follow = 1;
    else if (c >= 0xE0 && c <= 0xEF) follow = 2;
    else if (c >= 0xF0 && c <= 0xF4) follow = 3;
    else return 0;
    // Too few bytes are left: with size 5 and i = 3, a lead wanting two followers finds only one.
    if (s.size() - i <= static_cast<std::size_t>(follow)) return 0;
    for (int k = 1; k <= follow; ++k) {
        const unsigned char f = static_cast<unsigned char>(s[i + k]);
        if ((f & 0xC0) != 0x80) return 0;
    }
    // The second byte also rules out overlong forms, surrogates and code
    // points beyond U+10FFFF.
    const unsigned char second = follow > 0 ? static_cast<unsigned char>(s[i + 1]) : 0;
    // E0 below A0 and F0 below 90 would be overlong forms. ED above 9F would encode D800..DFFF. F4
    // above 8F would exceed U+10FFFF.
    if ((c == 0xE0 && second < 0xA0) || (c == 0xED && second > 0x9F) ||
        (c == 0xF0 && second < 0x90) || (c == 0xF4 && second > 0x8F))
        return 0;
    return static_cast<std::size_t>(follow) + 1;
}

}  // namespace

// Walks whole sequences from the start. An empty string counts as UTF-8.
bool IsUtf8(const std::string& s) {
    std::size_t i = 0;
    while (i < s.size()) {
        const std::size_t n = SequenceLength(s, i);
        if (n == 0) return false;
        i += n;
    }
    return true;
}

// An ill-formed byte is escaped alone and the scan resumes at the next byte. A tab thus becomes
// \x09, and a stray 0xE4 becomes \xE4.
std::string ShownText(const std::string& s) {
    static constexpr char Hex[] = "0123456789ABCDEF";
    auto escaped = [](unsigned char b) {
        return std::string{'\\', 'x', Hex[b >> 4], Hex[b & 0xF]};
    };
    std::string out;
    std::size_t i = 0;
    while (i < s.size()) {
        const std::size_t n = SequenceLength(s, i);
        const unsigned char c = static_cast<unsigned char>(s[i]);
        // C1 controls are U+0080..U+009F: C2 80 .. C2 9F.
        const bool c1 = n == 2 && c == 0xC2 && static_cast<unsigned char>(s[i + 1]) < 0xA0;
        if (n == 0 || (n == 1 && (c < 0x20 || c == 0x7F))) {
            out += escaped(c);
            ++i;
        } else if (c1) {
            out += escaped(c) + escaped(static_cast<unsigned char>(s[i + 1]));
            i += 2;
        } else {
            out.append(s, i, n);
            i += n;
        }
    }
    return out;
}

namespace {

// The code point of the well-formed sequence of n bytes at s[i].
unsigned CodePoint(const std::string& s, std::size_t i, std::size_t n) {
    // LeadMask is indexed by the sequence length. For C3 A4, 0xC3 & 0x1F = 3, then (3 << 6) | 0x24
    // = 0xE4.
    constexpr unsigned LeadMask[5] = {0, 0x7F, 0x1F, 0x0F, 0x07};
    unsigned code = static_cast<unsigned char>(s[i]) & LeadMask[n];
    for (std::size_t k = 1; k < n; ++k) code = (code << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
    return code;
}

// Characters that take no room on the screen: a reader would never see them
// in a quoted field.
bool InvisibleFormat(unsigned code) {
    // The set is the byte order mark, zero-width and direction marks, the line and paragraph
    // separators, the embeddings and overrides, the word joiner, the isolates and the soft hyphen.
    // All of these lie below U+10000.
    return code == 0xFEFF || (code >= 0x200B && code <= 0x200F) || code == 0x2028 ||
           code == 0x2029 || (code >= 0x202A && code <= 0x202E) || code == 0x2060 ||
           (code >= 0x2066 && code <= 0x2069) || code == 0x00AD;
}

}  // namespace

std::string VisibleText(const std::string& s) {
    static constexpr char Hex[] = "0123456789ABCDEF";
    std::string out;
    std::size_t i = 0;
    while (i < s.size()) {
        const std::size_t n = SequenceLength(s, i);
        const unsigned code = n == 0 ? 0 : CodePoint(s, i, n);
        // An ill-formed position gets code 0, so it falls into the escaping branch together with
        // the controls.
        if (n == 0 || code < 0x20 || code == 0x7F || (code >= 0x80 && code < 0xA0)) {
            // No character, or a control: each byte as \xNN.
            for (std::size_t k = 0; k < std::max<std::size_t>(n, 1); ++k) {
                const unsigned char b = static_cast<unsigned char>(s[i + k]);
                out += std::string{'\\', 'x', Hex[b >> 4], Hex[b & 0xF]};
            }
            i += std::max<std::size_t>(n, 1);
        } else if (InvisibleFormat(code)) {
            out += std::string{'\\', 'u', Hex[code >> 12], Hex[(code >> 8) & 0xF],
                               Hex[(code >> 4) & 0xF], Hex[code & 0xF]};
            i += n;
        } else {
            out.append(s, i, n);
            i += n;
        }
    }
    return out;
}

namespace {

// Bytes of a sample: enough lines of any measurement file to judge by.
constexpr std::size_t EncodingSample = 512;

}  // namespace

// A mark is tried only where the bytes have at least its length, since a shorter compare never
// matches.
DetectedEncoding DetectEncoding(const std::string& b) {
    auto starts = [&b](const char* mark, std::size_t n) { return b.compare(0, n, mark, n) == 0; };
    // UTF-32's marks begin like UTF-16's: they are tried first.
    if (starts("\xFF\xFE\0\0", 4)) return {TextEncoding::Utf32Le, 4};
    if (starts("\0\0\xFE\xFF", 4)) return {TextEncoding::Utf32Be, 4};
    if (starts("\xFF\xFE", 2)) return {TextEncoding::Utf16Le, 2};
    if (starts("\xFE\xFF", 2)) return {TextEncoding::Utf16Be, 2};
    // The UTF-8 mark still yields Utf8OrAnsi, with three bytes to skip.
    if (starts("\xEF\xBB\xBF", 3)) return {TextEncoding::Utf8OrAnsi, 3};
    // Only whole groups of four from the first 512 bytes are counted. Fewer than four bytes give
    // the default, Utf8OrAnsi without a mark.
    const std::size_t groups = std::min(b.size(), EncodingSample) / 4;
    if (groups < 1) return {};
    std::size_t zeros[4] = {0, 0, 0, 0};
    // zeros[j] counts the zero bytes at position j of each group of four.
    for (std::size_t k = 0; k < 4 * groups; ++k) zeros[k % 4] += b[k] == '\0';
    // "Mostly" and "seldom" leave room for the odd character beyond Latin.
    auto mostly = [groups](std::size_t z) { return 10 * z >= 9 * groups; };
    // With 128 groups, "mostly" needs at least 116 zeros and "seldom" fewer than 32.
    auto seldom = [groups](std::size_t z) { return 4 * z < groups; };
    // Latin text in UTF-32LE, such as "A" written as 41 00 00 00, has zeros at positions 1 to 3
    // but not at 0.
    if (mostly(zeros[1]) && mostly(zeros[2]) && mostly(zeros[3]) && seldom(zeros[0]))
        return {TextEncoding::Utf32Le, 0};
    if (mostly(zeros[0]) && mostly(zeros[1]) && mostly(zeros[2]) && seldom(zeros[3]))
        return {TextEncoding::Utf32Be, 0};
    // Each sum spans two positions, up to 2 × groups. odd > groups means more than half the odd
    // bytes are zero, as in "A" written as 41 00 in UTF-16LE.
    const std::size_t even = zeros[0] + zeros[2], odd = zeros[1] + zeros[3];
    // Half of each kind: UTF-16's zero bytes stand on one side only.
    if (2 * odd > 2 * groups && seldom(even / 2)) return {TextEncoding::Utf16Le, 0};
    if (2 * even > 2 * groups && seldom(odd / 2)) return {TextEncoding::Utf16Be, 0};
    // Nothing but zeros: a disk image, or a file a crash left unwritten. Text
    // with runs of them is the reader's to name with their line.
    if (even + odd == 4 * groups) return {TextEncoding::NulBytes, 0};
    return {};
}

// unit assembles a 16-bit unit in the given byte order.
std::string Utf16ToUtf8(const std::string& b, bool bigEndian) {
    std::string out;
    out.reserve(b.size());
    auto unit = [&b, bigEndian](std::size_t i) {
        const unsigned hi = static_cast<unsigned char>(b[bigEndian ? i : i + 1]);
        const unsigned lo = static_cast<unsigned char>(b[bigEndian ? i + 1 : i]);
        return (hi << 8) | lo;
    };
    std::size_t i = 0;
    for (; i + 1 < b.size(); i += 2) {
        const unsigned u = unit(i);
        const bool high = u >= 0xD800 && u <= 0xDBFF, low = u >= 0xDC00 && u <= 0xDFFF;
        // The pair is taken only when the next unit is complete. D83D DE00 gives 0x10000 + (0x3D
        // << 10) + 0x200 = U+1F600.
        if (high && i + 3 < b.size()) {
            const unsigned next = unit(i + 2);
            if (next >= 0xDC00 && next <= 0xDFFF) {
                AppendUtf8(out, 0x10000 + ((u - 0xD800) << 10) + (next - 0xDC00));
                // Together with the loop's own step, this passes over both units of the pair.
                i += 2;
                continue;
            }
        }
        // A lone surrogate becomes U+FFFD. The unit after it is decoded on its own in the next
        // pass.
        AppendUtf8(out, high || low ? ReplacementCharacter : u);
    }
    // An odd last byte cannot form a unit.
    if (i < b.size()) AppendUtf8(out, ReplacementCharacter);
    return out;
}

std::string Windows1252ToUtf8(const std::string& s) {
    std::string out;
    // This is only an estimate. A byte such as 0x80, which maps to U+20AC, takes three bytes, and
    // A0..FF take two each.
    out.reserve(s.size() + s.size() / 8);
    for (char ch : s) {
        const unsigned c = static_cast<unsigned char>(ch);
        // Only 80..9F need the table. Every other byte is its own Latin-1 code point.
        AppendUtf8(out, c >= 0x80 && c < 0xA0 ? Cp1252High[c - 0x80] : c);
    }
    return out;
}

std::string TextToUtf8(std::string bytes) {
    // The mark is dropped before the check, so valid UTF-8 after it is returned as it is. Empty
    // input stays empty.
    if (bytes.compare(0, 3, "\xEF\xBB\xBF") == 0) bytes.erase(0, 3);
    return IsUtf8(bytes) ? bytes : Windows1252ToUtf8(bytes);
}

std::vector<std::string> SplitLines(const std::string& text, std::size_t maxLines,
                                    std::size_t& terminated) {
    std::vector<std::string> lines;
    terminated = 0;
    std::size_t start = 0, i = 0;
    // Stops reading once maxLines lines are taken. terminated then counts only lines that were
    // kept.
    while (i < text.size() && lines.size() < maxLines) {
        const char c = text[i];
        if (c == '\n' || c == '\r') {
            lines.push_back(text.substr(start, i - start));
            ++terminated;
            // CR LF counts as one line end. "a\r\nb\rc" gives "a", "b", "c" with terminated 2.
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
            start = ++i;
        } else {
            ++i;
        }
    }
    // A text ending in a line end adds no empty last line: "a\n" gives just "a".
    if (lines.size() < maxLines && start < text.size()) lines.push_back(text.substr(start));
    return lines;
}
