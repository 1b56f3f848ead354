#pragma once
// State of the program driver. Plain C++: the computation writes some of it.

#include <cstdint>
#include <string>

extern bool DefaultsDone;     // SetDefaults has run
extern bool Aborting;         // Esc taken, the dialogue runs again
extern bool Paused;           // "p" in force
extern bool WaitForKey;       // draw only on a tick with a key waiting
extern bool ShowEffectChart;  // next drawing: parallax-effect chart
extern int32_t ShotCounter;   // number of the last screenshot
extern std::string ShotPrefix;
extern std::string TitleFileName;
extern std::string UseFileAnswer;  // one character, "j" selects the file

/// ShotPrefix + two digits (three from 100 on) + ".bmp".
std::string ShotFileName(int32_t counter);
