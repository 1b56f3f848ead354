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
#include "study/TextCodec.h"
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
#include "study/Observation.h"
#include "study/ProgramNames.h"

namespace {

constexpr int32_t KeyEsc = 27;
constexpr int32_t KeySwitchWait = 101;  // "e"
constexpr int32_t KeyPause = 112;       // "p"
constexpr int32_t KeyShot = 115;        // "s"
constexpr int32_t KeyMeasurements = 109;  // "m"

// j: a measurement file, f: photos, anything else: typed item by item.
constexpr const char* FirstQuestion = "Soll eine csv-Datei mit Messwerten verwendet werden (j/n, f: Fotos) ?";

struct Entered {
    bool& flag;
    explicit Entered(bool& f) : flag(f) { flag = true; }
    ~Entered() { flag = false; }
};

// The dialogue screen is laid out for the list font at its usual size; its
// texts take the title page's sizes.
ChartFrame DialogueFrame(TSurface& surface) { return SurfaceFrame(surface, ListFontPoints); }

// The title page of the file; none when it is missing or cannot be read.
std::optional<TitlePage> ReadTitlePage(const std::string& fileName) {
    if (!FileThere(fileName)) return std::nullopt;
    TitlePage page;
    if (!ReadTextLines(fileName, page.lines)) return std::nullopt;
    page.version = VersionLine();
    return page;
}

// The command line's choices for every study.
SessionOptions StartOptions(const ProgramStart& start, const ChartLook& look) {
    SessionOptions options;
    options.look = look;
    if (start.frameGiven) options.frame = start.frame;
    // A file's own "Messfehler" stands unless the command line names one.
    if (start.measurementErrorGiven) options.measurementErrorDeg = start.measurementErrorDeg;
    return options;
}

}  // namespace

DesktopDriver::DesktopDriver(ProgramStart start, ChartLook look) : Start(std::move(start)) {
    session.SetOptions(StartOptions(Start, look));
}

// Paints the dialogue screen as it is now; the prompt keeps clear of it.
void DesktopDriver::ShowDialogueScreen(DesktopShell& shell) {
    const ChartFrame frame = DialogueFrame(shell.surface);
    RenderOnSurface(shell.surface, DialogueScreenList(Screen, frame));
    shell.dialog.ClearAbove = PromptClearLine(Screen, frame);
}

// Where the rejection would stand; it replaces one that is there.
void DesktopDriver::ShowMissingFile(DesktopShell& shell, const std::string& name) {
    Screen.message = DialogueMessage::MissingFile;
    Screen.messageText = MissingFileMessage(name);
    ShowDialogueScreen(shell);
}

// The headings up to the one of the questions that come next.
void DesktopDriver::ShowHeadings(DesktopShell& shell, std::size_t count) {
    Screen.headings = count;
    ShowDialogueScreen(shell);
}

// One pass through the questions, each offering what o holds: from the
// measurement file or item by item. o keeps every answer, accepted or not,
// so that a rejected attempt is offered again as typed.
Result<Observation> DesktopDriver::AskObservation(DesktopShell& shell, Observation& o) {
    TEingabeDialog& dialog = shell.dialog;
    PromptChar(dialog, FirstQuestion, UseFileAnswer);
    if (ChoosesPhotos(UseFileAnswer)) return AskPhotos(shell, o);
    if (UseFileAnswer == "J" || UseFileAnswer == "j") {
        for (;;) {
            PromptText(dialog, "name der csv-Datei", o.MeasurementFileName);
            if (FileThere(o.MeasurementFileName)) break;
            ShowMissingFile(shell, o.MeasurementFileName);
        }
        // Read here, by its name: the reader's messages know the file system.
        Result<Observation> read = ReadMeasurementFile(o.MeasurementFileName);
        if (!read.ok) return read;
        o = read.value;
        return Result<Observation>::Fine(o);
    }
    // The prompts ask for three positions; further ones of an earlier file
    // belong to that file's instants, not to what is typed now.
    o.Further.clear();
    ShowHeadings(shell, 1);
    PromptSite(dialog, o.LonText, o.LatText, o.LatDeg, o.LonDeg);
    ShowHeadings(shell, 2);
    PromptDateTime(dialog, o.StartDayText, o.StartMonthText, o.StartYearText, o.StartClockText,
                   o.StartDate, o.StartClock);
    ShowHeadings(shell, 3);
    PromptPosition(dialog, o.Ra1Text, o.Dec1Text, o.Measured1);
    ShowHeadings(shell, 4);
    PromptDateTime(dialog, o.EndDayText, o.EndMonthText, o.EndYearText, o.EndClockText, o.EndDate,
                   o.EndClock);
    ShowHeadings(shell, 5);
    PromptPosition(dialog, o.Ra2Text, o.Dec2Text, o.Measured2);
    ShowHeadings(shell, 6);
    PromptDateTime(dialog, o.InterestDayText, o.InterestMonthText, o.InterestYearText,
                   o.InterestClockText, o.InterestDate, o.InterestClock);
    ShowHeadings(shell, 7);
    PromptPosition(dialog, o.Ra3Text, o.Dec3Text, o.Measured3);
    return Result<Observation>::Fine(o);
}

// Runs the routine the run loop holds as its main routine (this driver's
// dialogue, which RunProgram installs); an error escaping it is kept for the
// user instead of ending the program.
void DesktopDriver::CallMainRoutine(RunLoop& loop) {
    try {
        loop.MainRoutine();
    } catch (const std::exception& e) {
        session.Note(NextScreen::Dialogue, std::string("Unerwarteter Fehler: ") + e.what());
    }
}

void DesktopDriver::SaveShot(const TSurface& surface) {
    // Encoded first: the number is taken by the complete file.
    const Result<std::string> picture =
        PictureBytes(surface, 0, 0, SurfaceMaxX(surface), SurfaceMaxY(surface));
    if (!picture.ok) {
        session.Note(NextScreen::Chart, "Bild nicht gespeichert: " + picture.message);
        return;
    }
    const ShotSaved shot = SaveNextShot(ShotPrefix, ShotNumbers, Start.shotFolders, picture.value);
    if (shot.outcome.ok) ShotCounter = shot.number;
    if (shot.elsewhere)
        session.Note(NextScreen::Chart, ShotElsewhereNotice(shot.path));
    else if (!shot.outcome.ok)
        session.Note(NextScreen::Chart, "Bild nicht gespeichert: " + shot.outcome.message);
}

// What was typed is kept: the observation on the chart as a measurement file.
void DesktopDriver::SaveMeasurements() {
    if (!session.HasStudy()) return;
    const ShotSaved saved = SaveNextMeasurements(MeasurementNumbers, Start.shotFolders,
                                                 session.MeasurementFileText());
    session.Note(NextScreen::Chart, MeasurementsSavedNotice(saved));
}

void DesktopDriver::DrawNextChart(TSurface& surface) {
    if (!session.HasStudy()) return;
    try {
        if (DrawPhotoView(surface)) return;
        const SessionCharts& lists = ChartLists(surface);
        if (session.ShownChart() == SessionChart::Effect) {
            ShowOnSurface(surface, lists.effect, Painted.effect);
            PhotoViewsNext();
        } else {
            ShowOnSurface(surface, lists.moon, Painted.moon);
            WaitForKey = true;
        }
        // The next tick with a key shows the other one.
        session.ShowOtherChart();
    } catch (const std::exception& e) {
        session.Note(NextScreen::Chart, std::string("Fehler beim Zeichnen: ") + e.what());
    }
    const std::string notice = session.TakeNotice(NextScreen::Chart);
    if (!notice.empty())
        RenderOnSurface(surface, ChartNoticeList(notice, SurfaceFrame(surface, TextPoints)));
}

const SessionCharts& DesktopDriver::ChartLists(TSurface& surface) {
    const SessionCharts& lists = session.Charts(SurfaceFrame(surface, TextPoints));
    if (lists.layout != Painted.layout) Painted = PaintedCharts{lists.layout, {}, {}};
    return lists;
}

void DesktopDriver::SetProgramStart(ProgramStart start) {
    Start = std::move(start);
    session.SetOptions(StartOptions(Start, session.Look()));
}

void DesktopDriver::SetDefaults() {
    TitleFileName = ProgramName + ".txt";
    ShotPrefix = ProgramName;
    session.Offer(DefaultObservation());
    UseFileAnswer = "j";
    DefaultsDone = true;
    ShotCounter = 0;
    MeasurementNumbers.clear();
    ShotNumbers.clear();
}

void DesktopDriver::MainRoutine(DesktopShell& shell) {
    if (shell.window == nullptr || !shell.window->Active()) return;
    if (InMainRoutine) return;
    Entered entered(InMainRoutine);

    if (!DefaultsDone) {
        SetDefaults();
        // Offer the files that are there, wherever the program was started.
        TitleFileName = LocateDataFile(TitleFileName, Start.dataFolders);
        Observation offered = session.Offered();
        offered.MeasurementFileName =
            Start.measurementFile.empty()
                ? LocateDataFile(offered.MeasurementFileName, Start.dataFolders)
                : Start.measurementFile;
        session.Offer(offered);
    }
    std::string problem = session.TakeNotice(NextScreen::Dialogue);
    // Photos named on the command line show their observation at once; when
    // they give none, the dialogue says why.
    const bool fromPhotos = StudyStartPhotos(problem);
    // A rejected file or observation is never computed or drawn: the dialogue
    // runs again, offering the answers just given.
    Observation answers = session.Offered();
    while (!fromPhotos) {
        shell.surface.CaptionStatus.clear();
        Screen = DialogueScreen{};
        Screen.title = ReadTitlePage(TitleFileName);
        if (!problem.empty()) {
            Screen.message = DialogueMessage::Rejection;
            Screen.messageText = problem;
        }
        // The charts take the size of the dialogue's texts.
        TextPoints = DialogueTextPoints(Screen, DialogueFrame(shell.surface));
        ShowDialogueScreen(shell);
        const Result<Observation> asked = AskObservation(shell, answers);
        session.Offer(answers);
        if (asked.ok) {
            // Photos were studied with their own error and kept for their views.
            const Outcome studied = TakePhotosStudied()
                                        ? Outcome::Fine()
                                        : session.StudyObservation(asked.value, session.Options());
            if (studied.ok) break;
            problem = studied.message;
        } else {
            problem = asked.message;
        }
    }
    shell.dialog.ClearAbove = 0;
    WaitForKey = false;
    session.ShowChart(SessionChart::Moon);
    shell.loop.MainRoutineDone = true;
    Aborting = false;
    Paused = false;
}

void DesktopDriver::StepRoutine(DesktopShell& shell) {
    if (InStepRoutine) return;  // a tick inside a prompt of this very tick
    Entered entered(InStepRoutine);
    RunLoop& loop = shell.loop;

    if (!loop.MainRoutineDone) CallMainRoutine(loop);
    if (Aborting || !loop.MainRoutineDone) return;
    if (loop.KeyWaiting() && Paused) {
        Paused = false;
        loop.TakeKey();
    }
    if (Paused || (WaitForKey && !loop.KeyWaiting())) {
        if (shell.window) shell.window->SleepUntilInput();  // nothing to do before the next key
        return;
    }
    switch (loop.TakeKey()) {
        case KeyEsc:
            Aborting = true;
            CallMainRoutine(loop);
            if (Aborting) {
                // Not completed (window not active, or an error): run the
                // dialogue afresh from the first step of a later tick rather
                // than ignoring every key from now on.
                Aborting = false;
                loop.MainRoutineDone = false;
                return;
            }
            break;
        case KeySwitchWait:
            WaitForKey = !WaitForKey;
            break;
        case KeyPause:
            Paused = true;
            break;
        case KeyShot:
            SaveShot(shell.surface);
            break;
        case KeyMeasurements:
            SaveMeasurements();
            break;
        default:
            break;
    }
    DrawNextChart(shell.surface);
}

int RunProgram(int argc, char** argv, DesktopDriver& driver, const ProgramNames& Names,
               int32_t WindowScale) {
    QApplication app(argc, argv);
    driver.ProgramName = Names.ProgramName;
    driver.DefaultsDone = false;
    // The program's objects live until it ends (EndProgram leaves through exit()).
    RunLoop loop;
    TSurface surface;
    TGrundfenster window(loop, surface, WindowScale, Names);
    TEingabeDialog dialog(&window);
    DesktopShell shell{loop, surface, &window, dialog};
    InitGraphics(surface, false, false);
    loop.MainRoutine = [&driver, &shell] { driver.MainRoutine(shell); };
    loop.StepRoutine = [&driver, &shell] { driver.StepRoutine(shell); };
    window.ShowBaseWindow();
    return app.exec();
}
