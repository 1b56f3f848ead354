#include "app/Driver.h"

#include <QApplication>
#include <algorithm>
#include <exception>
#include <string>
#include <vector>

#include "app/DriverState.h"
#include "app/EffectChart.h"
#include "app/MoonChart.h"
#include "app/Observation.h"
#include "app/Parallax.h"
#include "framework/AstroPrompts.h"
#include "framework/Charts.h"
#include "framework/Eingabe.h"
#include "framework/FensterGraf.h"
#include "framework/NumberTexts.h"
#include "framework/ProgramNames.h"
#include "framework/Surface.h"

namespace {

constexpr int32_t KeyEsc = 27;
constexpr int32_t KeySwitchWait = 101;  // "e"
constexpr int32_t KeyPause = 112;       // "p"
constexpr int32_t KeyShot = 115;        // "s"

const char* const VersionText = "3. Februar 2016";

// What went wrong in the last attempt: shown below the headings of the next
// dialogue (main routine) or at the foot of the next chart (step routine).
std::string PendingProblem;
std::string ChartNotice;

// A prompt runs a modal loop in which the timer keeps ticking; these keep a
// nested tick from starting a second dialogue or drawing into the first.
bool InMainRoutine = false;
bool InStepRoutine = false;

struct Entered {
    bool& flag;
    explicit Entered(bool& f) : flag(f) { flag = true; }
    ~Entered() { flag = false; }
};

// Breaks a message at blanks so that each line fits the surface.
std::vector<std::string> WrapText(const std::string& text, int32_t widthPx) {
    std::vector<std::string> lines;
    std::string line, word;
    auto flushWord = [&] {
        if (word.empty()) return;
        const std::string joined = line.empty() ? word : line + " " + word;
        if (!line.empty() && TextWidth(joined) > widthPx) {
            lines.push_back(line);
            line = word;
        } else {
            line = joined;
        }
        word.clear();
    };
    for (char c : text) {
        if (c == ' ' || c == '\n') {
            flushWord();
            if (c == '\n') {
                lines.push_back(line);
                line.clear();
            }
        } else {
            word += c;
        }
    }
    flushWord();
    if (!line.empty()) lines.push_back(line);
    return lines;
}

// Below the last heading (14 cells) and below the title page (the text
// cursor stands under its last line), so the next dialogue draws around it.
void ShowRejection(const std::string& message) {
    const int32_t h = TextCellHeight;
    SetTextAnchor(0, 0);
    int32_t y = std::max(16 * h, TextCursorY) + h;
    TextAt(0, y, " Die Eingaben wurden nicht übernommen:", ColRed);
    for (const std::string& line : WrapText(message, SurfaceMaxX() - 3 * TextCellWidth)) {
        y += h;
        TextAt(0, y, "   " + line, ColRed);
    }
    TextAt(0, y + 2 * h, " Bitte die Angaben berichtigen; die Eingabe beginnt von vorn.", ColRed);
}

void Heading(int32_t cells, const std::string& text) {
    TextAt(0, cells * TextCellHeight, text, ColLightRed);
}

void PromptPosition(std::string& raText, std::string& decText, TPolar& position) {
    PromptReal("Rektaszension in Grad", raText, position.Lon);
    PromptReal("Deklination in Grad", decText, position.Lat);
}

// One pass through the questions: from the measurement file or item by item.
Outcome AskObservation() {
    PromptChar("Soll eine csv-Datei mit Messwerten verwendet werden (j/n) ?", UseFileAnswer);
    if (UseFileAnswer == "J" || UseFileAnswer == "j") {
        do {
            PromptText("name der csv-Datei", MeasurementFileName);
        } while (!FileThere(MeasurementFileName));
        return ReadMeasurementFile(MeasurementFileName);
    }
    Heading(2, " Beobachtungsort:");
    PromptSite(LonText, LatText, Site, SinLat, CosLat, RhoSinLat, RhoCosLat);
    Heading(4, " Anfang des Bezugsintervalls:");
    PromptDateTime(StartDayText, StartMonthText, StartYearText, StartClockText, StartDate,
                   StartClock);
    Heading(6, "gemessene Mondposition 1:");
    PromptPosition(Ra1Text, Dec1Text, Measured1);
    Heading(8, " Ende des Bezugsintervalls:");
    PromptDateTime(EndDayText, EndMonthText, EndYearText, EndClockText, EndDate, EndClock);
    Heading(10, "gemessene Mondposition 2:");
    PromptPosition(Ra2Text, Dec2Text, Measured2);
    Heading(12, " interessierender Zeitpunkt:");
    PromptDateTime(InterestDayText, InterestMonthText, InterestYearText, InterestClockText,
                   InterestDate, InterestClock);
    Heading(14, "gemessene Mondposition 3:");
    PromptPosition(Ra3Text, Dec3Text, Measured3);
    return Outcome::Fine();
}

// Runs the routine in MainRoutine; an error escaping it is kept for the user
// instead of ending the program.
void CallMainRoutine() {
    try {
        MainRoutine();
    } catch (const std::exception& e) {
        PendingProblem = std::string("Unerwarteter Fehler: ") + e.what();
    }
}

void SaveShot() {
    ++ShotCounter;
    const std::string name = ShotFileName(ShotCounter);
    const Outcome saved = SavePicture(name, 0, 0, SurfaceMaxX(), SurfaceMaxY());
    if (!saved.ok) ChartNotice = "Bild nicht gespeichert: " + saved.message;
}

void DrawNextChart() {
    try {
        if (ShowEffectChart)
            DrawParallaxEffectChart();
        else
            DrawMoonMotionChart();
    } catch (const std::exception& e) {
        ChartNotice = std::string("Fehler beim Zeichnen: ") + e.what();
    }
    if (!ChartNotice.empty()) {
        // The foot rows are free on both charts.
        SetTextAnchor(0, 0);
        const auto lines = WrapText(ChartNotice, SurfaceMaxX() - 2 * TextCellWidth);
        int32_t y = SurfaceMaxY() - static_cast<int32_t>(lines.size() - 1) * TextCellHeight;
        for (const std::string& line : lines) {
            TextAt(0, y, " " + line, ColRed);
            y += TextCellHeight;
        }
        ChartNotice.clear();
    }
}

}  // namespace

void ParallaxMainRoutine() {
    if (Grundfenster == nullptr || !Grundfenster->Active()) return;
    if (InMainRoutine) return;
    Entered entered(InMainRoutine);

    if (!DefaultsDone) SetDefaults();
    std::string problem;
    problem.swap(PendingProblem);
    // A rejected file or observation is never computed or drawn: the dialogue
    // runs again, offering the answers just given.
    for (;;) {
        ClearScreen();
        ShowTitlePage(TitleFileName, "Courier", VersionText, ColBlack);
        if (!problem.empty()) ShowRejection(problem);
        Outcome outcome = AskObservation();
        if (outcome.ok) outcome = ComputeParallax();
        if (outcome.ok) break;
        problem = outcome.message;
    }
    MainRoutineDone = true;
    Aborting = false;
    Paused = false;
}

void ParallaxStepRoutine() {
    if (InStepRoutine) return;  // a tick inside a prompt of this very tick
    Entered entered(InStepRoutine);

    if (!MainRoutineDone) CallMainRoutine();
    if (Aborting || !MainRoutineDone) return;
    if (KeyWaiting() && Paused) {
        Paused = false;
        TakeKey();
    }
    if (Paused || (WaitForKey && !KeyWaiting())) {
        SleepUntilInput();  // nothing to do before the next key
        return;
    }
    switch (TakeKey()) {
        case KeyEsc:
            Aborting = true;
            CallMainRoutine();
            if (Aborting) {
                // Not completed (window not active, or an error): run the
                // dialogue afresh from the first step of a later tick rather
                // than ignoring every key from now on.
                Aborting = false;
                MainRoutineDone = false;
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
            SaveShot();
            break;
        default:
            break;
    }
    DrawNextChart();
}

int RunProgram(int argc, char** argv) {
    QApplication app(argc, argv);
    DeriveProgramNames(argc > 0 && argv[0] != nullptr ? argv[0] : "Mondparallaxe");
    DefaultsDone = false;
    Grundfenster = new TGrundfenster;
    EingabeDialog = new TEingabeDialog;
    InitGraphics(false, false, "Courier", 10, 0);
    InitPaletteHook = InitPalette;
    MainRoutine = ParallaxMainRoutine;
    StepRoutine = ParallaxStepRoutine;
    ShowBaseWindow();
    return app.exec();
}
