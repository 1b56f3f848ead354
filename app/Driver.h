#pragma once
// The program driver: the dialogue (main routine) and the tick (step routine).

void ParallaxMainRoutine();
void ParallaxStepRoutine();
/// Program start: creates the windows, installs the routines, runs the loop.
int RunProgram(int argc, char** argv);
