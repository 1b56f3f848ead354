// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The program driver: the dialogue (main routine) and the tick (step routine).

#include <cstdint>
#include <memory>
#include <string>

#include "app/ProgramStart.h"
#include "app/ViewOptions.h"
#include "charts/DialogueScreen.h"
#include "framework/ListRenderer.h"
#include "study/Study.h"

struct DriverState {
    bool DefaultsDone = false;     // SetDefaults has run
    bool Aborting = false;         // Esc taken, the dialogue runs again
    bool Paused = false;           // "p" in force
    bool WaitForKey = false;       // draw only on a tick with a key waiting
    bool ShowEffectChart = false;  // next drawing: parallax-effect chart
    int32_t ShotCounter = 0;       // number of the last screenshot saved
    ShotCounters ShotNumbers;      // the last number of this run, folder by folder
    ShotCounters MeasurementNumbers;  // the same for the measurement files ("m")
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
    /// What went wrong in the last attempt: shown below the headings of the
    /// next dialogue (main routine) or at the foot of the next chart (step routine).
    std::string PendingProblem;
    std::string ChartNotice;
    /// What the dialogue screen shows now; the driver changes it and paints it.
    DialogueScreen Screen;
    /// The size of the texts of the dialogue and the charts, in points: the
    /// title page's body size.
    int32_t TextPoints = ListFontPoints;
    /// A prompt runs a modal loop in which the timer keeps ticking; these
    /// keep a nested tick from starting a second dialogue or drawing into the first.
    bool InMainRoutine = false;
    bool InStepRoutine = false;
    /// The two charts of Current laid out for the surface, once: a key only paints.
    struct ChartLists {
        const Study* study = nullptr;
        ChartLook look;
        ChartFrame frame;
        DrawingList moon, effect;
        PaintedList moonPainted, effectPainted;  // their pixels, once shown
    } Lists;
};

/// The charts of the current study for the surface, laid out when the study,
/// the look or the surface changed since the last call.
DriverState::ChartLists& CurrentChartLists();

/// The one driver of the program.
DriverState& Driver();

/// The defaults of the first dialogue, the names of the title page and the
/// screenshots.
void SetDefaults();
void ParallaxMainRoutine();
void ParallaxStepRoutine();
/// Files and folders of the first dialogue and of screenshots (main sets
/// them before RunProgram; without, everything is in the working directory).
void SetProgramStart(ProgramStart start);
/// Program start: creates the windows, installs the routines, runs the loop.
int RunProgram(int argc, char** argv);
