// SPDX-License-Identifier: GPL-3.0-or-later
// --klasse ORDNER DATEI.csv...: any number of files, before or after the
// option, with the export's picture options; what it refuses.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/CommandLine.h"

namespace {

using Args = std::vector<std::string>;
using Action = CommandLine::Action;

// Error cases check only that the message contains a given part. Successful cases check the folder
// and the files in the order given, with options between the files ignored as files.
TEST(ClassCommandLineTest, ManyFilesMakeAClass) {
    struct Case {
        const char* name;
        Args args;
        Action action;
        Args files;
        const char* messagePart;  // of an error
    };
    // The cases include the "--klasse=aus" form with files on both sides of the option, and a case
    // where two files without --klasse are refused with a hint at the option.
    const Case cases[] = {
        {"three files", {"--klasse", "aus", "a.csv", "b.csv", "c.csv"}, Action::Class,
         {"a.csv", "b.csv", "c.csv"}, ""},
        {"files before and after", {"a.csv", "--klasse=aus", "b.csv"}, Action::Class,
         {"a.csv", "b.csv"}, ""},
        {"one file is a class too", {"--klasse", "aus", "a.csv"}, Action::Class, {"a.csv"}, ""},
        {"with the picture options",
         {"--klasse", "aus", "--groesse", "800x600", "--dezimalpunkt", "--skalierung", "2", "a.csv"},
         Action::Class, {"a.csv"}, ""},
        {"no file", {"--klasse", "aus"}, Action::Error, {}, "gehören die Messdateien"},
        {"with --export", {"--export", "x", "--klasse", "aus", "a.csv"}, Action::Error, {},
         "schließen einander aus"},
        {"scale auto", {"--klasse", "aus", "--skalierung", "auto", "a.csv"}, Action::Error, {},
         "für --klasse eine der Stufen"},
        {"two files without it", {"a.csv", "b.csv"}, Action::Error, {}, "--klasse ORDNER"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const CommandLine line = ParseCommandLine(c.args);
        EXPECT_EQ(line.action, c.action);
        if (c.action == Action::Error) {
            EXPECT_NE(line.message.find(c.messagePart), std::string::npos) << line.message;
            continue;
        }
        // Every successful case names the folder "aus".
        EXPECT_EQ(line.classFolder, "aus");
        EXPECT_EQ(line.classFiles, c.files);
    }
    // A size given with --klasse lands in exportOptions, the same options the export uses.
    const CommandLine sized = ParseCommandLine(Args{"--klasse", "aus", "--groesse", "800x600", "a.csv"});
    EXPECT_EQ(sized.exportOptions.Width, 800);
    EXPECT_EQ(sized.exportOptions.Height, 600);
}

}  // namespace
