// SPDX-License-Identifier: GPL-3.0-or-later
#include "study/TextCodec.h"

namespace {

constexpr unsigned ReplacementCharacter = 0xFFFD;

// Windows-1252 bytes 0x80..0x9F; the rest of the code page is Latin-1.
constexpr unsigned Cp1252High[32] = {
    0x20AC, ReplacementCharacter, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, ReplacementCharacter, 0x017D, ReplacementCharacter,
    ReplacementCharacter, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, ReplacementCharacter, 0x017E, 0x0178,
};

void AppendUtf8(std::string& out, unsigned code) {
    if (code < 0x80) {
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
    const unsigned char c = static_cast<unsigned char>(s[i]);
    int follow;
    if (c < 0x80) follow = 0;
    else if (c >= 0xC2 && c <= 0xDF) follow = 1;
    else if (c >= 0xE0 && c <= 0xEF) follow = 2;
    else if (c >= 0xF0 && c <= 0xF4) follow = 3;
    else return 0;
    if (s.size() - i <= static_cast<std::size_t>(follow)) return 0;
    for (int k = 1; k <= follow; ++k) {
        const unsigned char f = static_cast<unsigned char>(s[i + k]);
        if ((f & 0xC0) != 0x80) return 0;
    }
    // The second byte also rules out overlong forms, surrogates and code
    // points beyond U+10FFFF.
    const unsigned char second = follow > 0 ? static_cast<unsigned char>(s[i + 1]) : 0;
    if ((c == 0xE0 && second < 0xA0) || (c == 0xED && second > 0x9F) ||
        (c == 0xF0 && second < 0x90) || (c == 0xF4 && second > 0x8F))
        return 0;
    return static_cast<std::size_t>(follow) + 1;
}

}  // namespace

bool IsUtf8(const std::string& s) {
    std::size_t i = 0;
    while (i < s.size()) {
        const std::size_t n = SequenceLength(s, i);
        if (n == 0) return false;
        i += n;
    }
    return true;
}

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

std::string Windows1252ToUtf8(const std::string& s) {
    std::string out;
    out.reserve(s.size() + s.size() / 8);
    for (char ch : s) {
        const unsigned c = static_cast<unsigned char>(ch);
        AppendUtf8(out, c >= 0x80 && c < 0xA0 ? Cp1252High[c - 0x80] : c);
    }
    return out;
}

std::string TextToUtf8(std::string bytes) {
    if (bytes.compare(0, 3, "\xEF\xBB\xBF") == 0) bytes.erase(0, 3);
    return IsUtf8(bytes) ? bytes : Windows1252ToUtf8(bytes);
}

std::vector<std::string> SplitLines(const std::string& text, std::size_t maxLines,
                                    std::size_t& terminated) {
    std::vector<std::string> lines;
    terminated = 0;
    std::size_t start = 0, i = 0;
    while (i < text.size() && lines.size() < maxLines) {
        const char c = text[i];
        if (c == '\n' || c == '\r') {
            lines.push_back(text.substr(start, i - start));
            ++terminated;
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
            start = ++i;
        } else {
            ++i;
        }
    }
    if (lines.size() < maxLines && start < text.size()) lines.push_back(text.substr(start));
    return lines;
}
