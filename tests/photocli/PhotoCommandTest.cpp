// SPDX-License-Identifier: GPL-3.0-or-later
// Mondparallaxe --fotos as a whole program: synthetic photos of a night
// (16 February 2024, Berlin, a first-quarter Moon in Taurus), rendered with
// known truth, written as JPEG with EXIF variants (offset tag, GPS only,
// neither, rotated), and bad files; the table, the exit status, the export.

#include <QBuffer>
#include <QImage>
#include <QTransform>
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "photo/PhotoObservation.h"
#include "tests/support/ChildProgram.h"
#include "study/Observation.h"
#include "tests/photo/ExifWriter.h"
#include "tests/photo/support/SyntheticPhoto.h"

namespace {

namespace fs = std::filesystem;
using namespace exiftest;

// Written into the EXIF as 52° 31' 12" and 13° 24' 0". The table's latitude and longitude are
// checked against these to 1e-4°.
constexpr long double BerlinLat = 52.52L, BerlinLon = 13.40L;
// The table's four decimals and the measurement's own goal (0.03°) together.
constexpr double PositionToleranceDeg = 0.04;

using testsupport::CommandOutput;
using testsupport::ProgramRun;

// Runs the built program in workDir with a 600-second limit. Callers read the exit code, stdout
// and stderr from the returned ProgramRun.
ProgramRun Program(const std::vector<std::string>& args, const fs::path& workDir) {
    // The photo mode must not need a display.
    return testsupport::RunProgram(MOND_PROGRAM_FILE, args, workDir, {{"QT_QPA_PLATFORM", "xcb"}},
                                   std::chrono::seconds(600));
}

// The QImage reads the grey bytes in place, one byte per pixel, so `image` must outlive `picture`.
// With orientation 6 a 4000 x 3000 render is stored as 3000 x 4000, and a decoder that applies
// Orientation 6 turns it back.
std::string JpegOf(const PhotoImage& image, int orientation) {
    QImage picture(image.Grey.data(), image.Width, image.Height, image.Width, QImage::Format_Grayscale8);
    // Stored as a phone held sideways stores it: turned back by the orientation.
    if (orientation == 6) picture = picture.transformed(QTransform().rotate(270));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    EXPECT_TRUE(picture.save(&buffer, "jpeg", 95));
    return bytes.toStdString();
}

// Binary mode writes the bytes unchanged, so the NUL bytes in the HEIC header and the EXIF
// survive.
void Save(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

// "18:30:00" CET as EXIF's camera clock and as GPS time (UTC, an hour earlier).
std::string Clock(int h, int m) {
    // The buffer holds the 19 characters of "2024:02:16 hh:mm:00" plus the terminating NUL.
    char t[32];
    std::snprintf(t, sizeof t, "2024:02:16 %02d:%02d:00", h, m);
    return t;
}

// trueRa and trueDec are zero until SetUpTestSuite copies in the truth of the rendered photo.
struct Shot {
    const char* file;
    int hour, minute;
    enum Exif { Offset, GpsOnly, Neither, Rotated } exif;
    long double trueRa = 0, trueDec = 0;
};

// Every variant starts from the full set: clock, GPS date and clock, and position. Each case then
// removes what that file must lack. GpsOnly leaves GPS time as the only instant. Neither drops
// both offset and position, so the program needs --zeitzone and --ort.
PhoneExif ExifOf(const Shot& s) {
    PhoneExif p;
    p.taken = Clock(s.hour, s.minute);
    p.subSec.clear();
    // 52° 31' 12" N, 13° 24' 0" E = 52.52°, 13.40°
    p.lat = {{52, 1}, {31, 1}, {12, 1}};
    p.lon = {{13, 1}, {24, 1}, {0, 1}};
    p.gpsDate = "2024:02:16";
    // CET is UT+1 in February, so 21:00 CET becomes 20:00:00 GPS time. This only holds for hours
    // of 1 or more, which every shot keeps.
    p.gpsClock = {{uint32_t(s.hour - 1), 1}, {uint32_t(s.minute), 1}, {0, 1}};
    p.gpsTime = false;
    switch (s.exif) {
        case Shot::Offset: break;
        case Shot::Rotated: p.orientation = 6; break;
        case Shot::GpsOnly:
            p.taken.clear();
            p.offset.clear();
            p.gpsTime = true;
            break;
        case Shot::Neither:
            p.offset.clear();
            p.gpsPosition = false;
            break;
    }
    return p;
}

// The seed is the minute of the day, e.g. 19:30 gives 1170. Each shot gets its own noise, yet
// reruns draw the same photos.
SyntheticScene SceneAt(int hour, int minute) {
    SyntheticScene s;
    s.When = SyntheticCircumstances({16, 2, 2024}, hour, minute, 0, BerlinLat, BerlinLon, 26.0L);
    s.Seed = uint32_t(hour * 60 + minute);
    return s;
}

class PhotoCommandTest : public ::testing::Test {
protected:
    static fs::path dir;
    static std::vector<Shot> shots;

    // The directory name includes the process id, so concurrent runs don't share files. The order
    // of `shots` must match files a to d at indices 0 to 3, because the table test looks up
    // shots[k] by file position.
    static void SetUpTestSuite() {
        dir = fs::temp_directory_path() / ("mond-photo-cli-" + std::to_string(::getpid()));
        fs::create_directories(dir);
        shots = {{"a-offset.jpg", 19, 30, Shot::Offset},
                 {"b-gps.jpg", 21, 0, Shot::GpsOnly},
                 {"c-rotated.jpg", 23, 0, Shot::Rotated},
                 {"d-neither.jpg", 22, 0, Shot::Neither}};
        for (Shot& s : shots) {
            const SyntheticPhoto photo = RenderSyntheticPhoto(SceneAt(s.hour, s.minute));
            s.trueRa = photo.TrueRaDeg;
            s.trueDec = photo.TrueDecDeg;
            const int orientation = s.exif == Shot::Rotated ? 6 : 1;
            Save(dir / s.file, WithExif(JpegOf(photo.Image, orientation),
                                        WriteExif(LayoutOf(ExifOf(s))).bytes));
        }
        // Bad files: each must give its reason, never a position.
        const std::string good = JpegOf(RenderSyntheticPhoto(SceneAt(22, 30)).Image, 1);
        // One EXIF block, 22:30 with offset, is shared by the bad files, so each refusal comes
        // from the image and not from missing time or place.
        const std::string exif = WriteExif(LayoutOf(ExifOf({"", 22, 30, Shot::Offset}))).bytes;
        Save(dir / "e-text.jpg", "Messwerte zur Mondparallaxe\n48.93;8.95\n");
        const std::string whole = WithExif(good, exif);
        // Cutting the JPEG with EXIF in half keeps the headers readable but loses the scan's end,
        // which gives "unvollständig".
        Save(dir / "f-truncated.jpg", whole.substr(0, whole.size() / 2));
        // Only the file's start, enough for the program to recognise an HEIC file and point to the
        // JPEG setting.
        Save(dir / "g-photo.heic", std::string("\0\0\0\x18" "ftypheic\0\0\0\0mif1heic", 24));
        ExifBlock loop = WriteExif(LayoutOf(ExifOf({"", 22, 30, Shot::Offset})));
        // Tag 0x8769 is the EXIF sub-IFD pointer. Its 4-byte value sits 8 bytes into the 12-byte
        // entry. Overwriting it with IFD0's own offset makes the chain lead back to IFD0, and the
        // program must report a "Schleife" instead of looping.
        Put32(loop.bytes, EntryOf(loop, 0x8769) + 8, loop.ifd0At, false);
        Save(dir / "h-loop.jpg", WithExif(good, loop.bytes));
        SyntheticScene day = SceneAt(22, 30);
        // A sky at 205 with stars at flux 20 leaves the Moon nothing to stand out against, which
        // the program refuses as "zu hell".
        day.SkyLevel = 205, day.SkyGradient = 20, day.NoiseSigma = 4, day.FluxOfMag4 = 20;
        Save(dir / "i-day.jpg", WithExif(JpegOf(RenderSyntheticPhoto(day).Image, 1), exif));
        SyntheticScene noMoon = SceneAt(22, 30);
        noMoon.DrawMoon = false;
        Save(dir / "j-no-moon.jpg", WithExif(JpegOf(RenderSyntheticPhoto(noMoon).Image, 1), exif));
    }
    // Removal errors are ignored so that a leftover file cannot fail the suite after its tests
    // have run.
    static void TearDownTestSuite() {
        std::error_code ignored;
        fs::remove_all(dir, ignored);
    }
};
fs::path PhotoCommandTest::dir;
std::vector<Shot> PhotoCommandTest::shots;

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string l; std::getline(in, l);) lines.push_back(l);
    return lines;
}

// The fields as spreadsheets read them (quoted where a reason holds ";").
std::vector<std::string> Fields(const std::string& line) {
    // After padding, f[9] can always be indexed. A line that splits into more than ten fields
    // still fails the size assertion.
    std::vector<std::string> fields = detail::SplitFields(line, ';');
    while (fields.size() < 10) fields.push_back("");  // empty fields at the end
    return fields;
}

// The table writes decimal commas: "52,5200" becomes "52.5200" and then 52.52. Text that isn't a
// number makes stod throw, which fails the test.
double Number(std::string text) {
    for (char& c : text)
        if (c == ',') c = '.';
    return std::stod(text);
}

TEST_F(PhotoCommandTest, TableOfGoodAndBadPhotos) {
    const std::vector<std::string> files = {"a-offset.jpg", "b-gps.jpg", "c-rotated.jpg",
                                            "d-neither.jpg", "e-text.jpg", "f-truncated.jpg",
                                            "g-photo.heic", "h-loop.jpg", "i-day.jpg", "j-no-moon.jpg"};
    std::vector<std::string> args = {"--fotos"};
    for (const std::string& f : files) args.push_back((dir / f).string());
    const ProgramRun r = Program(args, dir);
    // Status 1 follows from the seven refused files among the ten.
    EXPECT_EQ(r.exitCode, 1) << "not every photo gave a position";
    const std::vector<std::string> lines = Lines(r.out);
    // The header plus one row per file, in the order of the arguments. The output goes into the
    // failure message.
    ASSERT_EQ(lines.size(), files.size() + 1) << r.out << r.err;
    EXPECT_EQ(lines[0], PhotoTableHeader);
    const std::map<std::string, std::string> refusals = {
        {"d-neither.jpg", "--zeitzone MEZ"},    {"e-text.jpg", "kein Foto im Format JPEG"},
        {"f-truncated.jpg", "unvollständig"},   {"g-photo.heic", "Maximale Kompatibilität"},
        {"h-loop.jpg", "Schleife"},             {"i-day.jpg", "zu hell"},
        {"j-no-moon.jpg", "kein Mond"}};
    for (std::size_t k = 0; k < files.size(); ++k) {
        SCOPED_TRACE(files[k]);
        const std::vector<std::string> f = Fields(lines[k + 1]);
        ASSERT_EQ(f.size(), 10u) << lines[k + 1];
        EXPECT_EQ(f[0], (dir / files[k]).string());
        const auto refused = refusals.find(files[k]);
        if (refused != refusals.end()) {
            // A refused row leaves the four position columns empty and puts its reason in the last
            // column.
            EXPECT_EQ(f[5] + f[6] + f[7] + f[8], "") << "no position";
            EXPECT_NE(f[9].find(refused->second), std::string::npos) << f[9];
            continue;
        }
        // Only a, b and c reach this point, at k = 0 to 2, which are also their indices in
        // `shots`.
        const Shot& shot = shots[k];
        char clock[16];
        std::snprintf(clock, sizeof clock, "%02d:%02d:00", shot.hour, shot.minute);
        EXPECT_EQ(f[1], "16.02.2024");
        EXPECT_EQ(f[2], clock);
        EXPECT_NEAR(Number(f[3]), 52.52, 1e-4);
        EXPECT_NEAR(Number(f[4]), 13.40, 1e-4);
        const double ra = Number(f[5]), dec = Number(f[6]);
        // The right-ascension error is multiplied by cos(dec) to give degrees on the sky. At dec
        // 20°, a difference of 0.04° counts as about 0.0376°.
        EXPECT_NEAR((ra - double(shot.trueRa)) * std::cos(double(shot.trueDec) * M_PI / 180), 0,
                    PositionToleranceDeg);
        EXPECT_NEAR(dec, double(shot.trueDec), PositionToleranceDeg);
        EXPECT_GT(Number(f[7]), 0);
        // Column 8 is the number of stars used; at least six are required.
        EXPECT_GE(std::stoi(f[8]), 6) << "stars used";
        EXPECT_EQ(f[9], "");
    }
}

TEST_F(PhotoCommandTest, ZoneAndSiteStatedForAPhotoWithoutThem) {
    const std::string photo = (dir / "d-neither.jpg").string();
    const ProgramRun refused = Program({"--fotos", photo}, dir);
    EXPECT_EQ(refused.exitCode, 1);
    // With MEZ stated, the camera clock 22:00 passes through to the table unchanged.
    const ProgramRun stated = Program({"--fotos", "--zeitzone", "MEZ", "--ort", "52.52,13.40", photo}, dir);
    EXPECT_EQ(stated.exitCode, 0) << stated.out << stated.err;
    const std::vector<std::string> lines = Lines(stated.out);
    ASSERT_EQ(lines.size(), 2u);
    const std::vector<std::string> f = Fields(lines[1]);
    ASSERT_EQ(f.size(), 10u);
    EXPECT_EQ(f[2], "22:00:00");
    EXPECT_NEAR(Number(f[6]), double(shots[3].trueDec), PositionToleranceDeg);
    // Stated in summer time, the same camera clock is an hour earlier in CET.
    const ProgramRun summer = Program({"--fotos", "--zeitzone=MESZ", "--ort=52.52,13.40", photo}, dir);
    ASSERT_EQ(Lines(summer.out).size(), 2u);
    EXPECT_EQ(Fields(Lines(summer.out)[1])[2], "21:00:00");
    // Options that are wrong are usage errors, before any photo is read.
    EXPECT_EQ(Program({"--fotos", "--zeitzone", "Mars", photo}, dir).exitCode, 2);
    // A latitude of 95 lies outside ±90.
    EXPECT_EQ(Program({"--fotos", "--ort", "95,10", photo}, dir).exitCode, 2);
    // Without --fotos, --ort is a usage error even with a measurement file given.
    EXPECT_EQ(Program({"--ort", "52,13", "m.csv"}, dir).exitCode, 2) << "--ort needs photos";
}

TEST_F(PhotoCommandTest, ThreePhotosOfANightExportedAsAnObservation) {
    const fs::path out = dir / "Export";
    // The photos are given out of time order (23:00, 19:30, 21:00), so the export must sort them.
    // The photo without a Moon must be skipped without failing the run.
    const ProgramRun r = Program({"--fotos", (dir / "c-rotated.jpg").string(), (dir / "a-offset.jpg").string(),
                           (dir / "b-gps.jpg").string(), (dir / "j-no-moon.jpg").string(),
                           "--export", out.string()},
                          dir);
    ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
    // Three positions remain, so the status is 0, but the skipped photo is still named on stderr.
    EXPECT_NE(r.err.find("j-no-moon.jpg"), std::string::npos) << "the photo left out is named";
    for (const char* name : {"Fotos.pdf", "Messwerte.csv", "Arbeitsblatt.pdf", "Mondbahn.csv"})
        EXPECT_TRUE(fs::exists(out / name)) << name;
    std::ifstream pdf(out / "Fotos.pdf", std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(pdf)), std::istreambuf_iterator<char>());
    EXPECT_EQ(bytes.substr(0, 5), "%PDF-");
    // One page per photo named, the one without a position too, and its reason on it.
    EXPECT_NE(CommandOutput("pdfinfo '" + (out / "Fotos.pdf").string() + "'").find("Pages:           4"),
              std::string::npos);
    // -layout keeps each line's words together, so the quoted caption can be found whole.
    const std::string text = CommandOutput("pdftotext -layout '" + (out / "Fotos.pdf").string() + "' -");
    for (const char* part : {"Foto „a-offset.jpg“, 16.02.2024, 19:30:00 Uhr (MEZ)", "Rektaszension",
                             "Keine Position: Auf dem Foto ist kein Mond", "Seite 4 von 4"})
        EXPECT_NE(text.find(part), std::string::npos) << part;
    // The first photo in time is the start, the last the end, the middle one the interest.
    const Result<Observation> o = ReadMeasurementFile((out / "Messwerte.csv").string());
    ASSERT_TRUE(o.ok) << o.message;
    // The clocks are stored as hours.minutes: 19:30 reads 19.30, not 19.5.
    EXPECT_NEAR(static_cast<double>(o.value.StartClock), 19.30, 1e-12);
    EXPECT_NEAR(static_cast<double>(o.value.InterestClock), 21.00, 1e-12);
    EXPECT_NEAR(static_cast<double>(o.value.EndClock), 23.00, 1e-12);
    // Measured1 belongs to the earliest photo (shots[0], 19:30) and Measured2 to the latest
    // (shots[2], 23:00). Both are compared by declination, held in Lat.
    EXPECT_NEAR(static_cast<double>(o.value.Measured1.Lat), double(shots[0].trueDec), PositionToleranceDeg);
    EXPECT_NEAR(static_cast<double>(o.value.Measured2.Lat), double(shots[2].trueDec), PositionToleranceDeg);

    // Two photos measured are no observation: refused with the reason, nothing written.
    const fs::path none = dir / "Keine";
    // Two positions are too few for an observation: the run is refused and no Messwerte.csv is
    // written.
    const ProgramRun two = Program({"--fotos", (dir / "a-offset.jpg").string(), (dir / "b-gps.jpg").string(),
                             "--export", none.string()},
                            dir);
    EXPECT_EQ(two.exitCode, 1);
    EXPECT_NE(two.err.find("mindestens drei Fotos"), std::string::npos) << two.err;
    EXPECT_FALSE(fs::exists(none / "Messwerte.csv"));
}

}  // namespace
