// SPDX-License-Identifier: GPL-3.0-or-later
// The page's lists and tables computed natively, for the page's test to
// compare with what the browser computed:
//   mond_web_reference scene mond|effekt WIDTH HEIGHT CELLW CELLH CELLPT ADVANCE [kontrast] [j2000] [FILE]
//   mond_web_reference table Mondbahn|Parallaxe-Effekt [j2000] [FILE]
// Without FILE the form's default observation.

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "web/PageSession.h"

namespace {

int Usage() {
    std::cerr << "Aufruf: mond_web_reference scene mond|effekt BREITE HOEHE ZELLBREITE "
                 "ZELLHOEHE ZELLPUNKTE VORSCHUB [kontrast] [j2000] [DATEI] | table NAME [j2000] [DATEI]\n";
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (args.size() < 2) return Usage();
    const bool scene = args[0] == "scene";
    std::size_t next = scene ? 8 : 2;
    if (args.size() < next) return Usage();
    PageOptions options;
    std::string file;
    for (; next < args.size(); ++next) {
        if (args[next] == "kontrast") options.Contrast = true;
        else if (args[next] == "j2000") options.J2000 = true;
        else file = args[next];
    }
    Session session;
    Outcome studied;
    if (file.empty()) {
        studied = session.StudyForm(TextsOf(DefaultObservation()), FormOptions(options));
    } else {
        std::ifstream in(file, std::ios::binary);
        std::ostringstream bytes;
        bytes << in.rdbuf();
        studied = session.StudyMeasurementFile(
            bytes.str(), std::filesystem::path(file).filename().string(), FileOptions(options));
    }
    if (!studied.ok) {
        std::cerr << studied.message << "\n";
        return 1;
    }
    if (!scene) {
        const std::optional<SessionTable> table = TableNamed(args[1]);
        std::cout << (table ? session.Table(*table) : "");
        return 0;
    }
    const ChartFrame frame = PageFrame(std::atoi(args[2].c_str()), std::atoi(args[3].c_str()),
                                       {std::atoi(args[4].c_str()), std::atoi(args[5].c_str()),
                                        std::atoi(args[6].c_str()), std::atoi(args[7].c_str())});
    const auto list =
        session.Chart(args[1] == "effekt" ? SessionChart::Effect : SessionChart::Moon, frame);
    std::cout << (list ? DrawingListJson(*list) : "") << "\n";
    return 0;
}
