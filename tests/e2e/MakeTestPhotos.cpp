// SPDX-License-Identifier: GPL-3.0-or-later
// Writes the synthetic photos the window's photo test drives the dialogue
// with, at test time, into the folder named: a night of 16 February 2024 in
// Berlin (a first-quarter Moon in Taurus), rendered with known truth and
// written as a phone writes JPEG and EXIF.
//
//   nacht/IMG_1930.jpg  offset and GPS: measured as it is
//   nacht/IMG_2100.jpg  no GPS position: the dialogue asks for the site
//   nacht/IMG_2300.jpg  camera clock without offset or GPS time: it asks for the zone
//   nacht/IMG_2200.jpg  text, no photo: named with its reason
//   zwei/               two good photos only: too few for an observation
//
// Usage: mond_test_photos FOLDER; prints nothing, exit status 0 on success.

#include <QBuffer>
#include <QByteArray>
#include <QImage>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "tests/photo/ExifWriter.h"
#include "tests/photo/support/SyntheticPhoto.h"

namespace {

namespace fs = std::filesystem;
using namespace exiftest;

// Berlin, 52° 31' 12" N, 13° 24' 0" E.
constexpr long double BerlinLat = 52.52L, BerlinLon = 13.40L;

enum class Exif { Full, NoSite, NoZone };

struct Shot {
    const char* folder;
    const char* file;
    int hour, minute;  // CET
    Exif exif;
};

constexpr Shot Shots[] = {
    {"nacht", "IMG_1930.jpg", 19, 30, Exif::Full},
    {"nacht", "IMG_2100.jpg", 21, 0, Exif::NoSite},
    {"nacht", "IMG_2300.jpg", 23, 0, Exif::NoZone},
    {"zwei", "IMG_1930.jpg", 19, 30, Exif::Full},
    {"zwei", "IMG_2300.jpg", 23, 0, Exif::Full},
};

std::string Clock(const char* format, int h, int m) {
    char t[32];
    std::snprintf(t, sizeof t, format, h, m);
    return t;
}

PhoneExif ExifOf(const Shot& s) {
    PhoneExif p;
    p.taken = Clock("2024:02:16 %02d:%02d:00", s.hour, s.minute);
    p.subSec.clear();
    p.offset = "+01:00";
    p.lat = {{52, 1}, {31, 1}, {12, 1}};
    p.lon = {{13, 1}, {24, 1}, {0, 1}};
    p.gpsDate = "2024:02:16";
    p.gpsClock = {{uint32_t(s.hour - 1), 1}, {uint32_t(s.minute), 1}, {0, 1}};
    switch (s.exif) {
        case Exif::Full: break;
        case Exif::NoSite:
            p.gpsPosition = false;
            p.gpsTime = false;
            break;
        case Exif::NoZone:
            p.offset.clear();
            p.gpsTime = false;
            break;
    }
    return p;
}

bool Write(const fs::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary);
    out << bytes;
    return bool(out);
}

std::string Jpeg(const PhotoImage& image) {
    const QImage picture(image.Grey.data(), image.Width, image.Height, image.Width,
                         QImage::Format_Grayscale8);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!picture.save(&buffer, "jpeg", 95)) return "";
    return bytes.toStdString();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "Aufruf: mond_test_photos ORDNER\n");
        return 2;
    }
    const fs::path folder = argv[1];
    for (const Shot& s : Shots) {
        SyntheticScene scene;
        scene.When = SyntheticCircumstances({16, 2, 2024}, s.hour, s.minute, 0, BerlinLat, BerlinLon, 26.0L);
        scene.Seed = uint32_t(s.hour * 60 + s.minute);
        const std::string jpeg = Jpeg(RenderSyntheticPhoto(scene).Image);
        std::error_code error;
        fs::create_directories(folder / s.folder, error);
        if (jpeg.empty() || !Write(folder / s.folder / s.file, WithExif(jpeg, WriteExif(LayoutOf(ExifOf(s))).bytes))) {
            std::fprintf(stderr, "%s/%s nicht geschrieben\n", s.folder, s.file);
            return 1;
        }
    }
    if (!Write(folder / "nacht" / "IMG_2200.jpg", "Messwerte zur Mondparallaxe\n48.93;8.95\n")) return 1;
    return 0;
}
