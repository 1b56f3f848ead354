#pragma once
#include <cstdint>

void DrawMoonMotionChart();
void PlotDot3(int32_t x, int32_t y, int32_t colour);
void PlotDot5(int32_t x, int32_t y, int32_t colour);
