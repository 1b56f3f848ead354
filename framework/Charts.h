// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Pen path, chart mapping and axes, number prompts.

#include <cstdint>
#include <string>

extern int32_t PenX, PenY;
extern int32_t ChartLeft, ChartRight, ChartTop, ChartBottom;
extern long double ChartXMin, ChartXMax, ChartYMin, ChartYMax;
extern long double ChartScaleX, ChartScaleY;

void PenMove(int32_t X, int32_t Y);
void PenLine(int32_t X, int32_t Y, int32_t Colour);

void SetChartPixels(int32_t Left, int32_t Right, int32_t Top, int32_t Bottom);
void SetChartWorld(long double XMin, long double XMax, long double YMin, long double YMax);
int32_t ChartX(long double x);
int32_t ChartY(long double y);
void ChartAxisX(const std::string& Title, int32_t AxisColour, int32_t LabelColour,
                long double OriginX, long double OriginY, long double From, long double To,
                long double Step, long double LabelCode);
/// Length of the axis ticks in pixels: shorter on a surface under 800 wide.
int32_t ChartTickLength();
void ChartAxisY(const std::string& Title, int32_t AxisColour, int32_t LabelColour,
                long double OriginX, long double OriginY, long double From, long double To,
                long double Step, long double LabelCode);

/// Answers a refused answer: a beep, the character 7 at the text cursor (not
/// drawn), and problem in red under the next prompt.
void RejectionSignal(const std::string& problem);
/// Repeat until the answer parses; a comma counts as the decimal point.
void PromptReal(const std::string& Prompt, std::string& Answer, long double& Value);
void PromptInt(const std::string& Prompt, std::string& Answer, int32_t& Value);
