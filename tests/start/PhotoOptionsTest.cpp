// SPDX-License-Identifier: GPL-3.0-or-later
// The photo options of the command line: --fotos makes every file named a
// photo, --zeitzone and --ort state what photos lack and need --fotos.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/CommandLine.h"

namespace {

using Args = std::vector<std::string>;
using Action = CommandLine::Action;

// Each row fixes the action, the photo list, the zone and the site. --fotos may stand anywhere
// among the arguments, and "--" still lets a photo's name begin with dashes. --zeitzone or --ort
// without photos is an error. For example, "MESZ" must give 120 minutes east, and "48,93;8,95"
// must give latitude 48.93 and longitude 8.95: a comma is the decimal mark and ";" separates the
// two.
TEST(PhotoOptionsTest, PhotosZoneAndSite) {
    struct Case {
        const char* name;
        Args args;
        Action action;
        Args photos;
        int zone;  // minutes east; -1: none
        long double lat, lon;
        const char* messageHas;
    };
    const Case cases[] = {
        {"photos after the option", {"--fotos", "a.jpg", "b.jpg", "c.jpg"}, Action::Run,
         {"a.jpg", "b.jpg", "c.jpg"}, -1, 0, 0, ""},
        {"the option anywhere", {"a.jpg", "b.jpg", "--fotos"}, Action::Run, {"a.jpg", "b.jpg"}, -1, 0, 0, ""},
        {"zone and site", {"--fotos", "--zeitzone", "MESZ", "--ort", "48,93;8,95", "a.jpg"}, Action::Run,
         {"a.jpg"}, 120, 48.93L, 8.95L, ""},
        {"with export", {"--fotos", "a.jpg", "--export", "out"}, Action::Export, {"a.jpg"}, -1, 0, 0, ""},
        {"after --, a photo named like an option", {"--fotos", "--", "--x.jpg"}, Action::Run, {"--x.jpg"},
         -1, 0, 0, ""},
        {"no photos", {"--fotos"}, Action::Error, {}, -1, 0, 0, "fehlen die Fotos"},
        {"zone without photos", {"--zeitzone", "MEZ"}, Action::Error, {}, -1, 0, 0, "nur zusammen mit Fotos"},
        {"site without photos", {"--ort", "48,9", "m.csv"}, Action::Error, {}, -1, 0, 0, "nur zusammen mit Fotos"},
        {"photos and a measurement file", {"a.jpg", "m.csv"}, Action::Error, {}, -1, 0, 0, "zugleich"},
        {"unknown zone", {"--fotos", "--zeitzone", "Mars", "a.jpg"}, Action::Error, {}, -1, 0, 0,
         "Zeitzone „Mars“ unbekannt"},
        {"latitude 95", {"--fotos", "--ort", "95,10", "a.jpg"}, Action::Error, {}, -1, 0, 0, "Breite"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const CommandLine line = ParseCommandLine(c.args);
        // ASSERT, since after a wrong action the field checks would only add noise; the message
        // shows the parser's reason.
        ASSERT_EQ(line.action, c.action) << line.message;
        if (c.action == Action::Error) {
            EXPECT_NE(line.message.find(c.messageHas), std::string::npos) << line.message;
            continue;
        }
        EXPECT_EQ(line.photoFiles, c.photos);
        EXPECT_EQ(line.measurementFile, "");
        // value_or(-1) maps an unset zone onto the table's -1.
        EXPECT_EQ(line.photoSettings.ZoneMinutes.value_or(-1), c.zone);
        // A latitude of 0 marks rows without --ort, whose site is left unchecked.
        if (c.lat != 0) {
            // An exact comparison: reading "48,93" must give the same long double as the literal
            // 48.93L.
            EXPECT_EQ(line.photoSettings.LatDeg.value_or(0), c.lat);
            EXPECT_EQ(line.photoSettings.LonDeg.value_or(0), c.lon);
        }
    }
    // Without --fotos, photos by their names ask for the window; two
    // measurement files are still one too many.
    const CommandLine window = ParseCommandLine(Args{"a.JPG", "b.jpeg", "--zeitzone", "MEZ", "c.heic"});
    // Names ending in .JPG, .jpeg or .heic are taken as photos without --fotos, and --zeitzone is
    // accepted beside them. photosGiven stays false, so the option and the names can be told
    // apart.
    EXPECT_EQ(window.action, Action::Run);
    EXPECT_FALSE(window.photosGiven);
    EXPECT_EQ(window.photoFiles, (Args{"a.JPG", "b.jpeg", "c.heic"}));
    EXPECT_EQ(ParseCommandLine(Args{"a.csv", "b.csv"}).action, Action::Error);
    // --messfehler given is told apart from its default.
    EXPECT_FALSE(ParseCommandLine(Args{"--fotos", "a.jpg"}).measurementErrorGiven);
    // measurementErrorGiven is set by the option alone, even when its value is the default 0.1.
    EXPECT_TRUE(ParseCommandLine(Args{"--fotos", "--messfehler", "0.1", "a.jpg"}).measurementErrorGiven);
}

// The help must name each photo option with its value form, and give the advice for taking the
// photos.
TEST(PhotoOptionsTest, HelpNamesThePhotoOptionsAndHowToTakeThePhotos) {
    const std::string help = HelpText("Mondparallaxe");
    for (const char* part : {"--fotos", "--zeitzone ZONE", "--ort BREITE,LÄNGE", "(1x)", "(0,5x)",
                             "1-4 s", "20°", "3 Stunden", "Maximale Kompatibilität"})
        EXPECT_NE(help.find(part), std::string::npos) << part;
}

}  // namespace
