#pragma once
// The program driver: the dialogue (main routine) and the tick (step routine).

#include "app/ProgramStart.h"

void ParallaxMainRoutine();
void ParallaxStepRoutine();
/// Files and folders of the first dialogue and of screenshots (main sets
/// them before RunProgram; without, everything is in the working directory).
void SetProgramStart(ProgramStart start);
/// Program start: creates the windows, installs the routines, runs the loop.
int RunProgram(int argc, char** argv);
