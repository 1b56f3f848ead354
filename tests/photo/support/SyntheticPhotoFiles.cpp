// SPDX-License-Identifier: GPL-3.0-or-later
// Photo files for the page's tests, made when the tests run (never fetched):
//   mond_synthetic_photos render OUT.jpg DATE TIME EXIF [SCENE...]
//       a synthetic photo (SyntheticPhoto) at DATE (JJJJ-MM-TT) and TIME
//       (hh:mm, CET) in Berlin, 52.52° N, 13.40° E, as a JPEG with EXIF:
//       offset (clock with +01:00), gps (GPS time and position only),
//       neither (the clock alone, no position), rotated (offset, stored
//       turned with Orientation 6); SCENE: day, nomoon, mirrored, small;
//       prints the truth as JSON: {"rektaszension", "deklination"} (degrees,
//       frame of date, topocentric, unrefracted).
//   mond_synthetic_photos blank OUT.jpg WIDTH HEIGHT   an even sky, with EXIF
//   mond_synthetic_photos claims OUT.jpg WIDTH HEIGHT  a JPEG whose header
//       states that size and holds almost nothing
//   mond_synthetic_photos decode IN.jpg OUT.pgm
//       the photo as the desktop decodes it, Orientation applied, binary PGM.
#include <QBuffer>
#include <QGuiApplication>
#include <QImage>
#include <QTransform>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "framework/PhotoDecode.h"
#include "photo/Exif.h"
#include "tests/photo/ExifWriter.h"
#include "tests/photo/support/SyntheticPhoto.h"

namespace {

using namespace exiftest;

constexpr long double BerlinLat = 52.52L, BerlinLon = 13.40L;

int Usage() {
    std::cerr << "Aufruf: mond_synthetic_photos render DATEI DATUM ZEIT EXIF [SZENE...] | "
                 "blank DATEI BREITE HOEHE | claims DATEI BREITE HOEHE | decode DATEI PGM\n";
    return 2;
}

bool Save(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary);
    out << bytes;
    return bool(out);
}

std::string JpegOf(const PhotoImage& image, int orientation) {
    QImage picture(image.Grey.data(), image.Width, image.Height, image.Width, QImage::Format_Grayscale8);
    // Stored as a phone held sideways stores it: turned back by the orientation.
    if (orientation == 6) picture = picture.transformed(QTransform().rotate(270));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "jpeg", 95);
    return bytes.toStdString();
}

// Berlin's position as EXIF writes it: 52° 31' 12" N, 13° 24' 0" E.
PhoneExif ExifAt(int year, int month, int day, int hour, int minute, const std::string& kind) {
    PhoneExif p;
    char taken[32], date[16];
    std::snprintf(taken, sizeof taken, "%04d:%02d:%02d %02d:%02d:00", year, month, day, hour, minute);
    std::snprintf(date, sizeof date, "%04d:%02d:%02d", year, month, day);
    p.taken = taken;
    p.subSec.clear();
    p.lat = {{52, 1}, {31, 1}, {12, 1}};
    p.lon = {{13, 1}, {24, 1}, {0, 1}};
    p.gpsDate = date;  // CET an hour ahead of UT: the tests' clocks stay after 01:00
    p.gpsClock = {{uint32_t(hour - 1), 1}, {uint32_t(minute), 1}, {0, 1}};
    p.gpsTime = false;
    if (kind == "rotated") p.orientation = 6;
    if (kind == "gps") {
        p.taken.clear();
        p.offset.clear();
        p.gpsTime = true;
    }
    if (kind == "neither") {
        p.offset.clear();
        p.gpsPosition = false;
    }
    return p;
}

int Render(const std::vector<std::string>& a) {
    if (a.size() < 5) return Usage();
    int year = 0, month = 0, day = 0, hour = 0, minute = 0;
    if (std::sscanf(a[2].c_str(), "%d-%d-%d", &year, &month, &day) != 3 ||
        std::sscanf(a[3].c_str(), "%d:%d", &hour, &minute) != 2 || hour < 1)
        return Usage();
    const std::string kind = a[4];
    if (kind != "offset" && kind != "gps" && kind != "neither" && kind != "rotated") return Usage();
    SyntheticScene s;
    s.When = SyntheticCircumstances({day, month, year}, hour, minute, 0, BerlinLat, BerlinLon, 26.0L);
    s.Seed = uint32_t(hour * 60 + minute);
    for (std::size_t k = 5; k < a.size(); ++k) {
        if (a[k] == "day") s.SkyLevel = 205, s.SkyGradient = 20, s.NoiseSigma = 4, s.FluxOfMag4 = 20;
        else if (a[k] == "nomoon") s.DrawMoon = false;
        else if (a[k] == "mirrored") s.Mirrored = true;
        else return Usage();
    }
    const SyntheticPhoto photo = RenderSyntheticPhoto(s);
    const int orientation = kind == "rotated" ? 6 : 1;
    if (!Save(a[1], WithExif(JpegOf(photo.Image, orientation),
                             WriteExif(LayoutOf(ExifAt(year, month, day, hour, minute, kind))).bytes)))
        return 1;
    std::printf("{\"rektaszension\":%.10Lf,\"deklination\":%.10Lf}\n", photo.TrueRaDeg, photo.TrueDecDeg);
    return 0;
}

int Blank(const std::vector<std::string>& a) {
    if (a.size() < 4) return Usage();
    PhotoImage image;
    image.Width = std::atoi(a[2].c_str());
    image.Height = std::atoi(a[3].c_str());
    if (image.Width <= 0 || image.Height <= 0) return Usage();
    image.Grey.assign(std::size_t(image.Width) * std::size_t(image.Height), 20);
    const std::string exif = WriteExif(LayoutOf(ExifAt(2024, 2, 16, 22, 0, "offset"))).bytes;
    return Save(a[1], WithExif(JpegOf(image, 1), exif)) ? 0 : 1;
}

// Start, EXIF, a baseline frame header of that size with one component, a
// scan of two bytes, the end.
int Claims(const std::vector<std::string>& a) {
    if (a.size() < 4) return Usage();
    const int w = std::atoi(a[2].c_str()), h = std::atoi(a[3].c_str());
    if (w <= 0 || h <= 0 || w > 65535 || h > 65535) return Usage();
    std::string sof("\xFF\xC0\x00\x0B\x08", 5);
    sof += char(h >> 8), sof += char(h & 0xFF), sof += char(w >> 8), sof += char(w & 0xFF);
    sof += std::string("\x01\x01\x11\x00", 4);
    const std::string exif = WriteExif(LayoutOf(ExifAt(2024, 2, 16, 22, 0, "offset"))).bytes;
    const std::string body = sof + std::string("\xFF\xDA\x00\x08\x01\x01\x00\x00\x3F\x00\x12\x34\xFF\xD9", 14);
    return Save(a[1], WithExif(std::string("\xFF\xD8", 2) + body, exif)) ? 0 : 1;
}

int Decode(const std::vector<std::string>& a) {
    if (a.size() < 3) return Usage();
    const Result<QByteArray> bytes = ReadPhotoFile(a[1]);
    if (!bytes.ok) return 1;
    const std::string_view view(bytes.value.constData(), std::size_t(bytes.value.size()));
    const Result<PhotoMetadata> meta = ReadPhotoMetadata(view);
    const Result<PhotoImage> image = DecodePhoto(bytes.value, meta.ok ? meta.value.Orientation : 1);
    if (!image.ok) {
        std::cerr << image.message << "\n";
        return 1;
    }
    const std::string head = "P5\n" + std::to_string(image.value.Width) + " " +
                             std::to_string(image.value.Height) + "\n255\n";
    return Save(a[2], head + std::string(image.value.Grey.begin(), image.value.Grey.end())) ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QGuiApplication app(argc, argv);
    const std::vector<std::string> a(argv + 1, argv + argc);
    if (a.empty()) return Usage();
    if (a[0] == "render") return Render(a);
    if (a[0] == "blank") return Blank(a);
    if (a[0] == "claims") return Claims(a);
    if (a[0] == "decode") return Decode(a);
    return Usage();
}
