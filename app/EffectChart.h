#pragma once
void DrawParallaxEffectChart();
