// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/Driver.h"

#include <QApplication>
#include <algorithm>
#include <exception>
#include <optional>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/MeasurementSave.h"
#include "charts/Charts.h"
#include "app/ProgramStart.h"
#include "framework/AstroPrompts.h"
#include "framework/NumberPrompts.h"
#include "framework/Eingabe.h"
#include "framework/FensterGraf.h"
#include "framework/ListRenderer.h"
#include "framework/Pictures.h"
#include "framework/Surface.h"
#include "study/NumberTexts.h"
#include "study/ProgramNames.h"

namespace {

constexpr int32_t KeyEsc = 27;
constexpr int32_t KeySwitchWait = 101;  // "e"
constexpr int32_t KeyPause = 112;       // "p"
constexpr int32_t KeyShot = 115;        // "s"
constexpr int32_t KeyMeasurements = 109;  // "m"

struct Entered {
    bool& flag;
    explicit Entered(bool& f) : flag(f) { flag = true; }
    ~Entered() { flag = false; }
};

// The dialogue screen is laid out for the list font at its usual size; its
// texts take the title page's sizes.
ChartFrame DialogueFrame() { return SurfaceFrame(ListFontPoints); }

// Paints the dialogue screen as it is now; the prompt keeps clear of it.
void ShowDialogueScreen() {
    const DriverState& d = Driver();
    const ChartFrame frame = DialogueFrame();
    RenderOnSurface(DialogueScreenList(d.Screen, frame));
    PromptClearAbove = PromptClearLine(d.Screen, frame);
}

// The title page of the file; none when it is missing or cannot be read.
std::optional<TitlePage> ReadTitlePage(const std::string& fileName) {
    if (!FileThere(fileName)) return std::nullopt;
    TitlePage page;
    if (!ReadTextLines(fileName, page.lines)) return std::nullopt;
    page.version = VersionLine();
    return page;
}

// Where the rejection would stand; it replaces one that is there.
void ShowMissingFile(const std::string& name) {
    DriverState& d = Driver();
    d.Screen.message = DialogueMessage::MissingFile;
    d.Screen.messageText = MissingFileMessage(name);
    ShowDialogueScreen();
}

// The headings up to the one of the questions that come next.
void ShowHeadings(std::size_t count) {
    Driver().Screen.headings = count;
    ShowDialogueScreen();
}

// One pass through the questions, each offering what o holds: from the
// measurement file or item by item. o keeps every answer, accepted or not,
// so that a rejected attempt is offered again as typed.
Result<Observation> AskObservation(Observation& o, std::string& useFileAnswer) {
    PromptChar("Soll eine csv-Datei mit Messwerten verwendet werden (j/n) ?", useFileAnswer);
    if (useFileAnswer == "J" || useFileAnswer == "j") {
        for (;;) {
            PromptText("name der csv-Datei", o.MeasurementFileName);
            if (FileThere(o.MeasurementFileName)) break;
            ShowMissingFile(o.MeasurementFileName);
        }
        Result<Observation> read = ReadMeasurementFile(o.MeasurementFileName);
        if (!read.ok) return read;
        const Equinox frame = o.Frame;  // the command line's, when it chose one
        o = read.value;
        if (Driver().Start.frameGiven) o.Frame = frame;
        if (Driver().Start.measurementErrorGiven)
            o.MeasurementErrorDeg = Driver().Start.measurementErrorDeg;
        return Result<Observation>::Fine(o);
    }
    // The prompts ask for three positions; further ones of an earlier file
    // belong to that file's instants, not to what is typed now.
    o.Further.clear();
    ShowHeadings(1);
    PromptSite(o.LonText, o.LatText, o.LatDeg, o.LonDeg);
    ShowHeadings(2);
    PromptDateTime(o.StartDayText, o.StartMonthText, o.StartYearText, o.StartClockText,
                   o.StartDate, o.StartClock);
    ShowHeadings(3);
    PromptPosition(o.Ra1Text, o.Dec1Text, o.Measured1);
    ShowHeadings(4);
    PromptDateTime(o.EndDayText, o.EndMonthText, o.EndYearText, o.EndClockText, o.EndDate,
                   o.EndClock);
    ShowHeadings(5);
    PromptPosition(o.Ra2Text, o.Dec2Text, o.Measured2);
    ShowHeadings(6);
    PromptDateTime(o.InterestDayText, o.InterestMonthText, o.InterestYearText,
                   o.InterestClockText, o.InterestDate, o.InterestClock);
    ShowHeadings(7);
    PromptPosition(o.Ra3Text, o.Dec3Text, o.Measured3);
    return Result<Observation>::Fine(o);
}

// Runs the routine in MainRoutine; an error escaping it is kept for the user
// instead of ending the program.
void CallMainRoutine() {
    try {
        MainRoutine();
    } catch (const std::exception& e) {
        Driver().PendingProblem = std::string("Unerwarteter Fehler: ") + e.what();
    }
}

void SaveShot() {
    DriverState& d = Driver();
    // Encoded first: the number is taken by the complete file.
    const Result<std::string> picture = PictureBytes(0, 0, SurfaceMaxX(), SurfaceMaxY());
    if (!picture.ok) {
        d.ChartNotice = "Bild nicht gespeichert: " + picture.message;
        return;
    }
    const ShotSaved shot =
        SaveNextShot(d.ShotPrefix, d.ShotNumbers, d.Start.shotFolders, picture.value);
    if (shot.outcome.ok) d.ShotCounter = shot.number;
    if (shot.elsewhere)
        d.ChartNotice = ShotElsewhereNotice(shot.path);
    else if (!shot.outcome.ok)
        d.ChartNotice = "Bild nicht gespeichert: " + shot.outcome.message;
}

// What was typed is kept: the observation on the chart as a measurement file.
void SaveMeasurements() {
    DriverState& d = Driver();
    if (!d.Current) return;
    const ShotSaved saved = SaveNextMeasurements(d.MeasurementNumbers, d.Start.shotFolders,
                                                 MeasurementFileText(d.Current->Obs));
    d.ChartNotice = MeasurementsSavedNotice(saved);
}

void DrawNextChart() {
    DriverState& d = Driver();
    if (!d.Current) return;
    try {
        DriverState::ChartLists& lists = CurrentChartLists();
        if (d.ShowEffectChart) {
            ShowOnSurface(lists.effect, lists.effectPainted);
            d.ShowEffectChart = false;
        } else {
            ShowOnSurface(lists.moon, lists.moonPainted);
            d.WaitForKey = true;
            d.ShowEffectChart = true;
        }
    } catch (const std::exception& e) {
        d.ChartNotice = std::string("Fehler beim Zeichnen: ") + e.what();
    }
    if (!d.ChartNotice.empty()) {
        RenderOnSurface(ChartNoticeList(d.ChartNotice, SurfaceFrame(d.TextPoints)));
        d.ChartNotice.clear();
    }
}

}  // namespace

DriverState& Driver() {
    static DriverState state;
    return state;
}

DriverState::ChartLists& CurrentChartLists() {
    DriverState& d = Driver();
    DriverState::ChartLists& l = d.Lists;
    const ChartFrame frame = SurfaceFrame(d.TextPoints);
    const bool sameFrame = l.frame.width == frame.width && l.frame.height == frame.height &&
                           l.frame.cell.width == frame.cell.width &&
                           l.frame.cell.height == frame.cell.height && l.frame.cell.points == frame.cell.points;
    // A new study is made while the old one lives: its address differs.
    if (l.study != d.Current.get() || l.look.Colours != d.Look.Colours || !sameFrame) {
        l.study = d.Current.get();
        l.look = d.Look;
        l.frame = frame;
        l.moon = d.Current ? MoonMotionChart(*d.Current, d.Look, frame) : DrawingList{};
        l.effect = d.Current ? ParallaxEffectChart(*d.Current, d.Look, frame) : DrawingList{};
        l.moonPainted = PaintedList{};
        l.effectPainted = PaintedList{};
    }
    return l;
}

void SetDefaults() {
    DriverState& d = Driver();
    d.TitleFileName = ProgramName + ".txt";
    d.ShotPrefix = ProgramName;
    d.Offered = DefaultObservation();
    d.UseFileAnswer = "j";
    d.DefaultsDone = true;
    d.ShotCounter = 0;
    d.MeasurementNumbers.clear();
    d.ShotNumbers.clear();
}

void ParallaxMainRoutine() {
    if (Grundfenster == nullptr || !Grundfenster->Active()) return;
    DriverState& d = Driver();
    if (d.InMainRoutine) return;
    Entered entered(d.InMainRoutine);

    if (!d.DefaultsDone) {
        SetDefaults();
        // Offer the files that are there, wherever the program was started.
        d.TitleFileName = LocateDataFile(d.TitleFileName, d.Start.dataFolders);
        d.Offered.MeasurementFileName =
            d.Start.measurementFile.empty()
                ? LocateDataFile(d.Offered.MeasurementFileName, d.Start.dataFolders)
                : d.Start.measurementFile;
        if (d.Start.frameGiven) d.Offered.Frame = d.Start.frame;
        d.Offered.MeasurementErrorDeg = d.Start.measurementErrorDeg;
    }
    std::string problem;
    problem.swap(d.PendingProblem);
    // A rejected file or observation is never computed or drawn: the dialogue
    // runs again, offering the answers just given.
    Observation answers = d.Offered;
    for (;;) {
        CaptionStatus.clear();
        d.Screen = DialogueScreen{};
        d.Screen.title = ReadTitlePage(d.TitleFileName);
        if (!problem.empty()) {
            d.Screen.message = DialogueMessage::Rejection;
            d.Screen.messageText = problem;
        }
        // The charts take the size of the dialogue's texts.
        d.TextPoints = DialogueTextPoints(d.Screen, DialogueFrame());
        ShowDialogueScreen();
        const Result<Observation> asked = AskObservation(answers, d.UseFileAnswer);
        d.Offered = answers;
        if (asked.ok) {
            Result<Study> study = StudyObservation(asked.value);
            if (study.ok) {
                d.Current = std::make_unique<Study>(std::move(study.value));
                break;
            }
            problem = study.message;
        } else {
            problem = asked.message;
        }
    }
    PromptClearAbove = 0;
    d.WaitForKey = false;
    d.ShowEffectChart = false;
    MainRoutineDone = true;
    d.Aborting = false;
    d.Paused = false;
}

void ParallaxStepRoutine() {
    DriverState& d = Driver();
    if (d.InStepRoutine) return;  // a tick inside a prompt of this very tick
    Entered entered(d.InStepRoutine);

    if (!MainRoutineDone) CallMainRoutine();
    if (d.Aborting || !MainRoutineDone) return;
    if (KeyWaiting() && d.Paused) {
        d.Paused = false;
        TakeKey();
    }
    if (d.Paused || (d.WaitForKey && !KeyWaiting())) {
        SleepUntilInput();  // nothing to do before the next key
        return;
    }
    switch (TakeKey()) {
        case KeyEsc:
            d.Aborting = true;
            CallMainRoutine();
            if (d.Aborting) {
                // Not completed (window not active, or an error): run the
                // dialogue afresh from the first step of a later tick rather
                // than ignoring every key from now on.
                d.Aborting = false;
                MainRoutineDone = false;
                return;
            }
            break;
        case KeySwitchWait:
            d.WaitForKey = !d.WaitForKey;
            break;
        case KeyPause:
            d.Paused = true;
            break;
        case KeyShot:
            SaveShot();
            break;
        case KeyMeasurements:
            SaveMeasurements();
            break;
        default:
            break;
    }
    DrawNextChart();
}

void SetProgramStart(ProgramStart start) { Driver().Start = std::move(start); }

int RunProgram(int argc, char** argv) {
    QApplication app(argc, argv);
    SetProgramPath(argc > 0 && argv[0] != nullptr ? argv[0] : "Mondparallaxe");
    Driver().DefaultsDone = false;
    Grundfenster = new TGrundfenster;
    EingabeDialog = new TEingabeDialog;
    InitGraphics(false, false);
    MainRoutine = ParallaxMainRoutine;
    StepRoutine = ParallaxStepRoutine;
    ShowBaseWindow();
    return app.exec();
}
