#include "app/DriverState.h"

bool DefaultsDone = false;
bool Aborting = false;
bool Paused = false;
bool WaitForKey = false;
bool ShowEffectChart = false;
int32_t ShotCounter = 0;
std::string ShotPrefix;
std::string TitleFileName;
std::string UseFileAnswer;

std::string ShotFileName(int32_t counter) {
    // Plain decimal digits, at least two: the hundredth shot is "...100.bmp",
    // never a character past '9' such as ':'.
    std::string digits = std::to_string(counter);
    if (counter >= 0 && digits.size() < 2) digits.insert(0, 2 - digits.size(), '0');
    return ShotPrefix + digits + ".bmp";
}
