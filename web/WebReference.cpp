// SPDX-License-Identifier: GPL-3.0-or-later
// The page's lists and tables computed natively, for the page's test to
// compare with what the browser computed:
//   mond_web_reference scene mond|effekt WIDTH HEIGHT CELLW CELLH CELLPT ADVANCE [kontrast] [j2000] [FILE]
//   mond_web_reference table Mondbahn|Parallaxe-Effekt [j2000] [FILE]
//   mond_web_reference photo FILE.jpg UPRIGHT.pgm WIDTH HEIGHT CELLW CELLH CELLPT ADVANCE
//                      [breite=B] [laenge=L] [zeitzone=Z] [j2000]
//     (the photo's view, then its measurement, a line each, from the pixels
//     the desktop decoded: UPRIGHT.pgm, binary grey, the Orientation applied)
// Without FILE the form's default observation.

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "web/PagePhoto.h"
#include "web/PageSession.h"

namespace {

int Usage() {
    std::cerr << "Aufruf: mond_web_reference scene mond|effekt BREITE HOEHE ZELLBREITE "
                 "ZELLHOEHE ZELLPUNKTE VORSCHUB [kontrast] [j2000] [DATEI] | table NAME [j2000] [DATEI]\n";
    return 2;
}

std::string FileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// A binary PGM ("P5 W H 255" and the bytes), as the photo helper writes it.
bool ReadPgm(const std::string& path, PhotoImage& image) {
    std::ifstream in(path, std::ios::binary);
    std::string magic;
    int max = 0;
    in >> magic >> image.Width >> image.Height >> max;
    in.get();
    if (magic != "P5" || max != 255 || image.Width <= 0 || image.Height <= 0) return false;
    image.Grey.resize(std::size_t(image.Width) * std::size_t(image.Height));
    in.read(reinterpret_cast<char*>(image.Grey.data()), std::streamsize(image.Grey.size()));
    return bool(in);
}

int PhotoReference(const std::vector<std::string>& args) {
    if (args.size() < 9) return Usage();
    std::string lat, lon, zone;
    bool j2000 = false;
    for (std::size_t k = 9; k < args.size(); ++k) {
        const std::string& a = args[k];
        if (a.rfind("breite=", 0) == 0) lat = a.substr(7);
        else if (a.rfind("laenge=", 0) == 0) lon = a.substr(7);
        else if (a.rfind("zeitzone=", 0) == 0) zone = a.substr(9);
        else if (a == "j2000") j2000 = true;
    }
    const std::string bytes = FileBytes(args[1]);
    const std::string name = std::filesystem::path(args[1]).filename().string();
    const PhotoSettings settings = PhotoSettingsOf(lat, lon, zone);
    const Equinox frame = j2000 ? Equinox::J2000 : Equinox::OfDate;
    const PagePhotoPlan plan = PlanPagePhoto(bytes, settings);
    PhotoImage upright;
    PagePhoto photo;
    if (plan.Decode && ReadPgm(args[2], upright)) {
        photo = MeasureUprightPhoto(upright, *plan.When, name, frame);
    } else {
        photo = MeasurePagePhoto(bytes, name, settings, frame, nullptr);
    }
    const ChartFrame chart = PageFrame(std::atoi(args[3].c_str()), std::atoi(args[4].c_str()),
                                       {std::atoi(args[5].c_str()), std::atoi(args[6].c_str()),
                                        std::atoi(args[7].c_str()), std::atoi(args[8].c_str())});
    std::cout << DrawingListJson(PhotoView(photo.Measurement, photo.Preview, chart)) << "\n"
              << PhotoMeasurementJson(photo.Measurement) << "\n";
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (!args.empty() && args[0] == "photo") return PhotoReference(args);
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
