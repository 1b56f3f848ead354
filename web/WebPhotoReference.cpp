// SPDX-License-Identifier: GPL-3.0-or-later
// A photo's view and measurement computed natively, for the page's photo
// test to compare with what the browser computed:
//   mond_web_photo_reference FILE.jpg UPRIGHT.pgm WIDTH HEIGHT CELLW CELLH CELLPT ADVANCE
//                            [breite=B] [laenge=L] [zeitzone=Z] [j2000]
// prints the photo's view, then its measurement, a line each, from the
// pixels the desktop decoded: UPRIGHT.pgm, binary grey, Orientation applied.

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
    std::cerr << "Aufruf: mond_web_photo_reference FOTO.jpg AUFRECHT.pgm BREITE HOEHE ZELLBREITE "
                 "ZELLHOEHE ZELLPUNKTE VORSCHUB [breite=B] [laenge=L] [zeitzone=Z] [j2000]\n";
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
    std::vector<std::string> args(argv, argv + argc);
    args[0] = "photo";
    return PhotoReference(args);
}
