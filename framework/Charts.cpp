// SPDX-License-Identifier: GPL-3.0-or-later
#include "framework/Charts.h"

#include <QApplication>
#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "framework/Eingabe.h"
#include "study/NumberAnswers.h"
#include "study/NumberTexts.h"
#include "framework/Surface.h"

int32_t PenX = 0, PenY = 0;
int32_t ChartLeft = 0, ChartRight = 0, ChartTop = 0, ChartBottom = 0;
long double ChartXMin = 0.0L, ChartXMax = 0.0L, ChartYMin = 0.0L, ChartYMax = 0.0L;
long double ChartScaleX = 0.0L, ChartScaleY = 0.0L;

namespace {

constexpr long double PixelLimit = 2147483647.0L;
constexpr int32_t PixelOverflow = 2147483647;
// A tick grid finer than this is no grid on any screen; the limits keep a
// tiny step (or a huge range) from stalling the program.
constexpr long MaxTicks = 10000;
constexpr long MaxStepsBack = 1000000;

int32_t MapToPixel(long double v) {
    // NaN fails the comparison and lands on the overflow value like any
    // other value that has no pixel.
    if (std::fabs(v) < PixelLimit) return static_cast<int32_t>(std::nearbyint(v));
    return PixelOverflow;
}

// Tick ends and label positions are pixel sums that may start from the
// overflow value; sum in 64 bits and keep the result on the 32-bit scale.
int32_t PixelSum(int64_t v) {
    return static_cast<int32_t>(std::clamp<int64_t>(v, std::numeric_limits<int32_t>::min(),
                                                    std::numeric_limits<int32_t>::max()));
}

int32_t TickLength() { return SurfaceMaxX() >= 800 ? 10 : 5; }

// The scale of a world range of no width is 0: every value then maps onto
// the first pixel bound instead of becoming inf/NaN.
long double Scale(int32_t pixelLow, int32_t pixelHigh, long double worldLow, long double worldHigh) {
    const long double width = worldHigh - worldLow;
    if (width == 0.0L) return 0.0L;
    return static_cast<long double>(pixelHigh - pixelLow) / width;
}

// A step that is not positive (or NaN) would never end the tick walk: such
// an axis gets its line and title but no ticks.
bool TicksUsable(long double Step) { return Step > 0.0L; }

/// Walks the tick grid through the origin; calls tick(t, labelled) for every tick.
template <typename TickFn>
void WalkTicks(long double origin, long double From, long double To, long double Step,
               bool withLabels, TickFn tick) {
    const long double dir = To > From ? 1.0L : -1.0L;
    long double t = origin;
    long n = 0;
    while (dir * (t - dir * Step) > dir * From) {
        t = t - dir * Step;
        n = n - 1;
        if (-n > MaxStepsBack) return;
    }
    long drawn = 0;
    while (dir * To > dir * t && drawn < MaxTicks) {
        tick(t, withLabels && n % 2 == 0 && n != 0);
        t = t + dir * Step;
        n = n + 1;
        ++drawn;
    }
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

void PenMove(int32_t X, int32_t Y) {
    PenX = X;
    PenY = Y;
}

void PenLine(int32_t X, int32_t Y, int32_t Colour) {
    DrawLine(PenX, PenY, X, Y, Colour);
    PenX = X;
    PenY = Y;
}

void SetChartPixels(int32_t Left, int32_t Right, int32_t Top, int32_t Bottom) {
    ChartLeft = Left;
    ChartRight = Right;
    ChartTop = Top;
    ChartBottom = Bottom;
}

void SetChartWorld(long double XMin, long double XMax, long double YMin, long double YMax) {
    ChartXMin = XMin;
    ChartXMax = XMax;
    ChartYMin = YMin;
    ChartYMax = YMax;
    ChartScaleX = Scale(ChartLeft, ChartRight, ChartXMin, ChartXMax);
    ChartScaleY = Scale(ChartTop, ChartBottom, ChartYMin, ChartYMax);
}

int32_t ChartX(long double x) { return MapToPixel((x - ChartXMin) * ChartScaleX + ChartLeft); }

int32_t ChartY(long double y) { return MapToPixel((ChartYMax - y) * ChartScaleY + ChartTop); }

void ChartAxisX(const std::string& Title, int32_t AxisColour, int32_t LabelColour,
                long double OriginX, long double OriginY, long double From, long double To,
                long double Step, long double LabelCode) {
    const uint8_t savedH = TextAnchorH, savedV = TextAnchorV;
    const int32_t tick = TickLength();
    const int32_t axisY = ChartY(OriginY);
    DrawLine(ChartX(From), axisY, ChartX(To), axisY, AxisColour);

    SetTextAnchor(1, 2);
    if (TicksUsable(Step)) {
        WalkTicks(OriginX, From, To, Step, LabelCode != 0.0L, [&](long double t, bool label) {
            const int32_t x = ChartX(t);
            DrawLine(x, axisY, x, PixelSum(int64_t{axisY} + tick), AxisColour);
            if (label)
                TextAt(x, PixelSum(int64_t{axisY} + tick + TextCellHeight), FormatReal(t, LabelCode),
                       LabelColour);
        });
    }
    SetTextAnchor(2, 2);
    TextAt(ChartX(To), PixelSum(int64_t{axisY} + 2 * tick + 2 * int64_t{TextCellHeight}), Title,
           LabelColour);
    SetTextAnchor(savedH, savedV);
}

int32_t ChartTickLength() { return TickLength(); }

void ChartAxisY(const std::string& Title, int32_t AxisColour, int32_t LabelColour,
                long double OriginX, long double OriginY, long double From, long double To,
                long double Step, long double LabelCode) {
    const uint8_t savedH = TextAnchorH, savedV = TextAnchorV;
    const int32_t tick = TickLength();
    // Width of the label column, as FormatReal reads its code.
    const long double wReal = std::trunc(LabelCode);
    const long double dReal = std::nearbyint((LabelCode - wReal) * 10.0L);
    const int64_t labelCells =
        std::fabs(wReal) < 1e9L && std::fabs(dReal) < 1e9L
            ? static_cast<int64_t>(wReal) + static_cast<int64_t>(dReal) + 2
            : 2;
    const int32_t axisX = ChartX(OriginX);
    DrawLine(axisX, ChartY(From), axisX, ChartY(To), AxisColour);

    SetTextAnchor(2, 1);
    if (TicksUsable(Step)) {
        WalkTicks(OriginY, From, To, Step, LabelCode != 0.0L, [&](long double t, bool label) {
            const int32_t y = ChartY(t);
            DrawLine(PixelSum(int64_t{axisX} - tick), y, axisX, y, AxisColour);
            if (label)
                TextAt(PixelSum(int64_t{axisX} - 2 * tick), y, FormatReal(t, LabelCode), LabelColour);
        });
    }
    SetTextAnchor(2, 2);
    TextAt(PixelSum(int64_t{axisX} - tick - labelCells * TextCellWidth), ChartY(To), Title,
           LabelColour);
    SetTextAnchor(savedH, savedV);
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
