// SPDX-License-Identifier: GPL-3.0-or-later
#include <iostream>
#include <string>

#include "app/ClassExport.h"
#include "app/CommandLine.h"
#include "app/Driver.h"
#include "app/Export.h"
#include "app/PhotoCommand.h"
#include "app/ProgramStart.h"
#include "app/RuntimeFolder.h"
#include "app/StartGuard.h"
#include "framework/FensterGraf.h"
#include "study/ProgramNames.h"

int main(int argc, char** argv) {
    const std::string argv0 = argc > 0 && argv[0] != nullptr ? argv[0] : "Mondparallaxe";
    const ProgramNames names = DeriveProgramNames(argv0);
    HandlerProgramName = names.ProgramName;
    // Help, version, a wrong option and an export need no window, hence no display.
    const CommandLine line = ParseCommandLine(argc, argv);
    // Photos without a window: --fotos, or photos named with --export.
    if (!line.photoFiles.empty() && (line.action == CommandLine::Action::Export ||
                                     (line.photosGiven && line.action == CommandLine::Action::Run)))
        return RunPhotos(line, argc, argv);
    if (line.action == CommandLine::Action::Export) return RunExport(line, argc, argv);
    if (line.action == CommandLine::Action::Class) return RunClassExport(line, argc, argv);
    if (line.action != CommandLine::Action::Run)
        return ReportCommandLine(line, names.ProgramName, std::cout, std::cerr);
    const EnvLookup env = ProcessEnvironment();
    if (!DisplayNamed(env)) {
        std::cerr << NoDisplayText(names.ProgramName);
        return 1;
    }
    GuardPlatformStart();
    DesktopDriver driver(MakeProgramStart(line, ProgramFolder(argv0), env), line.look);
    // Qt's English warning otherwise, e.g. under root. Static: the window
    // ends the program through exit(), which still removes the folder.
    static const PrivateRuntimeFolder runtime;
    return RunProgram(argc, argv, driver, names,
                      !line.scale.Given ? WindowScaleDefault
                      : line.scale.Auto ? WindowScaleAuto
                                        : line.scale.Scale);
}
