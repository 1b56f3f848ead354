// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The desktop's shell over the session: the dialogue (main routine), the
// keys (step routine) and the files they read and write. Everything else,
// what is studied and what is shown, is asked of the session.

#include <cstdint>
#include <string>
#include <vector>

#include "app/PhotoDialogue.h"
#include "app/ProgramStart.h"
#include "charts/DialogueScreen.h"
#include "framework/Eingabe.h"
#include "framework/FensterGraf.h"
#include "framework/ListRenderer.h"
#include "framework/Surface.h"
#include "session/Session.h"

/// The desktop's objects the driver acts on besides the session, made where
/// the program starts (RunProgram; a test makes its own).
struct DesktopShell {
    RunLoop& loop;        // its ticks run the routines, its keys are taken
    TSurface& surface;    // what is drawn and shown
    TGrundfenster* window;  // the base window; none: never active, never asleep
    TEingabeDialog& dialog;  // where the dialogue asks
};

class DesktopDriver {
public:
    /// With the places of the program's files and the look the command line chose.
    explicit DesktopDriver(ProgramStart start = {}, ChartLook look = {});

    /// Files and folders of the first dialogue and of screenshots, with the
    /// frame and the measurement error the command line chose.
    void SetProgramStart(ProgramStart start);
    /// The defaults of the first dialogue, the names of the title page and the
    /// screenshots.
    void SetDefaults();
    /// The dialogue, until an observation is studied; marks the loop's main
    /// routine done.
    void MainRoutine(DesktopShell& shell);
    /// One tick of the run loop: runs its main routine until done, then takes
    /// a key and draws a chart.
    void StepRoutine(DesktopShell& shell);
    /// The charts of the current study for the surface, laid out when the
    /// study, the look or the surface changed since the last call.
    const SessionCharts& ChartLists(TSurface& surface);

    /// What the user's session holds: the offered observation, the study,
    /// the look and the options, the chart to show, the notices.
    Session session;
    /// Where the program's files are and screenshots may go.
    ProgramStart Start;
    /// The program file's name: the title page's and the screenshots' names.
    std::string ProgramName = "Mondparallaxe";

    bool DefaultsDone = false;     // SetDefaults has run
    bool Aborting = false;         // Esc taken, the dialogue runs again
    bool Paused = false;           // "p" in force
    bool WaitForKey = false;       // draw only on a tick with a key waiting
    int32_t ShotCounter = 0;       // number of the last screenshot saved
    ShotCounters ShotNumbers;      // the last number of this run, folder by folder
    ShotCounters MeasurementNumbers;  // the same for the measurement files ("m")
    std::string ShotPrefix;
    std::string TitleFileName;
    std::string UseFileAnswer;  // one character, "j" selects the file
    /// What the dialogue screen shows now; the driver changes it and paints it.
    DialogueScreen Screen;
    /// The size of the texts of the dialogue and the charts, in points: the
    /// title page's body size.
    int32_t TextPoints = ListFontPoints;
    /// A prompt runs a modal loop in which the timer keeps ticking; these
    /// keep a nested tick from starting a second dialogue or drawing into the first.
    bool InMainRoutine = false;
    bool InStepRoutine = false;
    /// The photos of the command line were measured (once, at the first dialogue).
    bool PhotosTried = false;
    /// The photos of the dialogue and of the current study, and their views.
    DesktopPhotos Photos;
    /// The pixels of the session's charts, once shown, for the layout they belong to.
    struct PaintedCharts {
        uint64_t layout = 0;
        PaintedList moon, effect;
    } Painted;

private:
    void ShowDialogueScreen(DesktopShell& shell);
    void ShowMissingFile(DesktopShell& shell, const std::string& name);
    void ShowHeadings(DesktopShell& shell, std::size_t count);
    Result<Observation> AskObservation(DesktopShell& shell, Observation& o);
    bool StudyStartPhotos(std::string& problem);
    // The photos' way in and their views (PhotoDialogue.cpp).
    bool StudyPhotoFileList(const std::vector<std::string>& paths, const PhotoSettings& settings,
                            std::string& problem);
    Result<Observation> AskPhotos(DesktopShell& shell, Observation& o);
    bool TakePhotosStudied();
    void ShowNote(DesktopShell& shell, const std::string& text);
    bool DrawPhotoView(TSurface& surface);
    void PhotoViewsNext();
    void CallMainRoutine(RunLoop& loop);
    void SaveShot(const TSurface& surface);
    void SaveMeasurements();
    void DrawNextChart(TSurface& surface);
};

/// Program start: creates the windows (the base window at WindowScale, see
/// WindowScaleDefault), installs the driver's routines, runs the loop.
int RunProgram(int argc, char** argv, DesktopDriver& driver, const ProgramNames& Names,
               int32_t WindowScale);
