#include "framework/ProgramNames.h"

std::string ProgramName;
std::string HelpFileName;
std::string StartPictureName;

void DeriveProgramNames(const std::string& programPath)
{
    const size_t sep = programPath.find_last_of("/\\");
    const size_t nameStart = sep == std::string::npos ? 0 : sep + 1;
    // Only a dot inside the file name starts an extension, and not a leading
    // one (".hidden"): a dot in a directory name (/home/a.b/Mondparallaxe) is none.
    size_t dot = programPath.find_last_of('.');
    if (dot == std::string::npos || dot <= nameStart)
        dot = programPath.size();
    const std::string stem = programPath.substr(0, dot);
    ProgramName = programPath.substr(nameStart, dot - nameStart);
    HelpFileName = stem + ".txt";
    StartPictureName = stem + ".bmp";
}
