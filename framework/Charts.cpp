// SPDX-License-Identifier: GPL-3.0-or-later
#include "framework/Charts.h"

#include <QApplication>
#include <algorithm>
#include <vector>

#include "framework/Eingabe.h"
#include "study/NumberAnswers.h"
#include "study/NumberTexts.h"
#include "framework/Surface.h"

namespace {

// The title page in 16 points (first two lines, bold) and 12 points (the
// rest); on a surface too small for them, the largest smaller sizes at which
// every line is whole.
constexpr int32_t TitleHeadSize = 16;
constexpr int32_t TitleBodySize = 12;
constexpr int32_t TitleSmallestSize = 6;

struct TitleLayout {
    int32_t headSize = TitleHeadSize;
    int32_t bodySize = TitleBodySize;
    int32_t centre = 0;    // of the centred lines
};

bool AllFit(const std::vector<std::string>& lines) {
    for (const std::string& line : lines)
        if (TextWidth(line) > SurfaceMaxX()) return false;
    return true;
}

// Leaves the font changed; the page sets its own before drawing.
TitleLayout FitTitlePage(const std::vector<std::string>& lines, const std::string& font,
                         const std::string& versionLine) {
    TitleLayout l;
    l.centre = SurfaceMaxX() / 2;
    const std::vector<std::string> head(lines.begin(), lines.begin() + std::min<std::size_t>(2, lines.size()));
    for (; l.headSize > TitleSmallestSize; --l.headSize) {
        SetFont(font, l.headSize, 1);
        if (AllFit(head)) break;
    }
    if (lines.size() < 2) return l;
    SetFont(font, l.headSize, 1);
    const int32_t headCell = TextCellHeight;
    // Lines below the surface even in the smallest size are never seen: they
    // neither make the page smaller nor cost time here.
    SetFont(font, TitleSmallestSize, 0);
    const int64_t seen = std::max<int64_t>(
        0, (SurfaceMaxY() - 3 * int64_t{headCell}) / std::max<int32_t>(1, TextCellHeight) + 1);
    std::vector<std::string> body(lines.begin() + 2,
                                  lines.begin() + 2 + std::min<int64_t>(seen, lines.size() - 2));
    body.push_back(versionLine);
    for (; l.bodySize > TitleSmallestSize; --l.bodySize) {
        SetFont(font, l.bodySize, 0);
        if (AllFit(body)) break;
    }
    // Smaller still while the page is too tall, if that makes it fit.
    // Bottom of the last line: two heading cells, then one body cell per line.
    auto bottom = [&] { return 3 * int64_t{headCell} + int64_t{TextCellHeight} * int64_t(lines.size() - 1); };
    for (int32_t size = l.bodySize; size >= TitleSmallestSize; --size) {
        SetFont(font, size, 0);
        if (bottom() <= SurfaceMaxY()) {
            l.bodySize = size;
            break;
        }
    }
    SetFont(font, l.bodySize, 0);
    std::size_t blanks = std::string::npos;
    for (std::size_t i = 0; i + 1 < body.size(); ++i) {
        const std::size_t first = body[i].find_first_not_of(' ');
        if (first != std::string::npos) blanks = std::min(blanks, first);
    }
    const int32_t margin = blanks == std::string::npos ? 0 : TextWidth(std::string(blanks, ' '));
    // The blanks that begin every further line leave room for the dialogue's
    // headings at the left: the centred lines keep out of it too, on one
    // common centre, as far as the surface allows.
    const int32_t versionWidth = TextWidth(versionLine);
    SetFont(font, l.headSize, 1);
    int32_t needed = margin + versionWidth / 2, widest = versionWidth;
    for (const std::string& line : head) {
        const int32_t w = TextWidth(line);
        needed = std::max(needed, margin + w / 2);
        widest = std::max(widest, w);
    }
    l.centre = std::max(l.centre, std::min(needed, SurfaceMaxX() - (widest - widest / 2)));
    return l;
}

}  // namespace

// A rejected number is answered by the character 7 at the text cursor, which
// the surface does not draw, and a beep; many desktops stay silent, so the
// next attempt also says in red what was wrong.
void RejectionSignal(const std::string& problem) {
    QApplication::beep();
    WriteText(std::string(1, '\x07'));
    SetPromptNotice(problem);
}

void ShowTitlePage(const std::string& FileName, const std::string& FontName,
                   const std::string& Version, int32_t Colour) {
    if (!FileThere(FileName)) return;
    std::vector<std::string> lines;
    if (!ReadTextLines(FileName, lines)) return;  // unreadable counts as missing

    SetTextCursor(0, 2 * TextCellHeight);
    if (lines.empty()) return;
    const TitleLayout layout = FitTitlePage(lines, FontName, "(Version: " + Version + ")");
    int32_t y = 0;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        if (i == 0) {
            SetFont(FontName, layout.headSize, 1);
            SetTextAnchor(1, 0);
            y = 2 * TextCellHeight;
            TextAt(layout.centre, y, line, Colour);
        } else if (i == 1) {
            y = y + TextCellHeight;  // still the heading cell
            TextAt(layout.centre, y, line, Colour);
            SetFont(FontName, layout.bodySize, 0);
            y = y + TextCellHeight;
            const std::string version = "(Version: " + Version + ")";
            TextAt(layout.centre, y, version, Colour);
            SetTextCursor(0, y + TextCellHeight);
            SetTextAnchor(0, 0);
        } else {
            y = y + TextCellHeight;
            TextAt(0, y, line, Colour);
            SetTextCursor(0, y + TextCellHeight);
        }
    }
}

void PromptReal(const std::string& Prompt, std::string& Answer, long double& Value) {
    int32_t code = 0;
    do {
        PromptText(Prompt, Answer);
        std::string number = Answer;  // the answer itself keeps its commas
        std::replace(number.begin(), number.end(), ',', '.');
        TextToReal(number, Value, code);
        if (code != 0) RejectionSignal(RealAnswerProblem(Answer, code));
    } while (code != 0);
}

void PromptInt(const std::string& Prompt, std::string& Answer, int32_t& Value) {
    int32_t code = 0;
    do {
        PromptText(Prompt, Answer);
        TextToInt(Answer, Value, code);
        if (code != 0) RejectionSignal(IntAnswerProblem(Answer, code));
    } while (code != 0);
}
