// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The program driver: the dialogue (main routine) and the tick (step routine).

#include <cstdint>
#include <memory>
#include <string>

#include "app/ProgramStart.h"
#include "app/ViewOptions.h"
#include "study/Study.h"

struct DriverState {
    bool DefaultsDone = false;     // SetDefaults has run
    bool Aborting = false;         // Esc taken, the dialogue runs again
    bool Paused = false;           // "p" in force
    bool WaitForKey = false;       // draw only on a tick with a key waiting
    bool ShowEffectChart = false;  // next drawing: parallax-effect chart
    int32_t ShotCounter = 0;       // number of the last screenshot saved
    int32_t MeasurementsCounter = 0;  // number of the last measurement file saved ("m")
    std::string ShotPrefix;
    std::string TitleFileName;
    std::string UseFileAnswer;  // one character, "j" selects the file
    /// What the next dialogue offers: the last answers, accepted or not.
    Observation Offered;
    /// The study of the last accepted observation; empty before the first.
    std::unique_ptr<Study> Current;
    /// Where the program's files are and screenshots may go.
    ProgramStart Start;
    /// The colours of the charts, as the command line chose them.
    ChartLook Look;
    /// The two charts of Current laid out for the surface, once: a key only paints.
    struct ChartLists {
        const Study* study = nullptr;
        ChartLook look;
        ChartFrame frame;
        DrawingList moon, effect;
    } Lists;
};

/// The charts of the current study for the surface, laid out when the study,
/// the look or the surface changed since the last call.
const DriverState::ChartLists& CurrentChartLists();

/// The one driver of the program.
DriverState& Driver();

/// The defaults of the first dialogue, the names of the title page and the
/// screenshots, the palette.
void SetDefaults();
void ParallaxMainRoutine();
void ParallaxStepRoutine();
/// Files and folders of the first dialogue and of screenshots (main sets
/// them before RunProgram; without, everything is in the working directory).
void SetProgramStart(ProgramStart start);
/// Program start: creates the windows, installs the routines, runs the loop.
int RunProgram(int argc, char** argv);
