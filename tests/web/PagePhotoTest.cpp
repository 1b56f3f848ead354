// SPDX-License-Identifier: GPL-3.0-or-later
// The page's steps around a photo that need no browser: the turn by EXIF
// Orientation, the frame header's size, what is decoded at which size or
// refused before decoding, and the fields handed to the page's script.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "photo/Exif.h"
#include "tests/photo/ExifWriter.h"
#include "web/PagePhoto.h"

namespace {

using namespace exiftest;

PhotoImage Letters(const std::string& rows, int32_t width) {
    PhotoImage image;
    image.Width = width;
    image.Height = int32_t(rows.size()) / width;
    image.Grey.assign(rows.begin(), rows.end());
    return image;
}

// The EXIF standard's table (0th row and 0th column of the stored picture
// as seen upright), worked out for the stored picture  a b c / d e f.
TEST(PagePhoto, OrientationTurnsAsTheExifTableSays) {
    struct Case { int32_t orientation; const char* upright; int32_t width; };
    const Case cases[] = {
        {1, "abcdef", 3},  // row 0 top, column 0 left
        {2, "cbafed", 3},  // top, right
        {3, "fedcba", 3},  // bottom, right
        {4, "defabc", 3},  // bottom, left
        {5, "adbecf", 2},  // left, top
        {6, "daebfc", 2},  // right, top
        {7, "fcebda", 2},  // right, bottom
        {8, "cfbead", 2},  // left, bottom
    };
    for (const Case& c : cases) {
        const PhotoImage turned = UprightImage(Letters("abcdef", 3), c.orientation);
        EXPECT_EQ(turned.Width, c.width) << c.orientation;
        EXPECT_EQ(turned.Height, 6 / c.width) << c.orientation;
        EXPECT_EQ(std::string(turned.Grey.begin(), turned.Grey.end()), c.upright) << c.orientation;
    }
}

// A baseline JPEG's start: SOI, the EXIF block, a quantisation table's
// segment to step over, a frame header (SOFn) of that size, a scan, the end.
std::string Jpeg(int32_t width, int32_t height, unsigned char frameMarker = 0xC0) {
    std::string j("\xFF\xD8", 2);
    j += App1(WriteExif(LayoutOf(PhoneExif{})).bytes);
    j += std::string("\xFF\xDB\x00\x04\x00\x00", 6);
    j += std::string("\xFF", 1) + char(frameMarker) + std::string("\x00\x0B\x08", 3);
    j += char(height >> 8), j += char(height & 0xFF), j += char(width >> 8), j += char(width & 0xFF);
    j += std::string("\x01\x01\x11\x00", 4);
    j += std::string("\xFF\xDA\x00\x08\x01\x01\x00\x00\x3F\x00\x12\x34\xFF\xD9", 14);
    return j;
}

TEST(PagePhoto, FrameSizeComesFromTheFrameHeader) {
    const auto baseline = JpegFrameSizeOf(Jpeg(4032, 3024));
    ASSERT_TRUE(baseline);
    EXPECT_EQ(baseline->Width, 4032);
    EXPECT_EQ(baseline->Height, 3024);
    const auto progressive = JpegFrameSizeOf(Jpeg(640, 480, 0xC2));
    ASSERT_TRUE(progressive);
    EXPECT_EQ(progressive->Width, 640);
    // No frame header before the scan, a segment running past the end, no JPEG.
    std::string noFrame = Jpeg(640, 480);
    noFrame.erase(noFrame.find("\xFF\xC0"), 13);
    EXPECT_FALSE(JpegFrameSizeOf(noFrame));
    EXPECT_FALSE(JpegFrameSizeOf(Jpeg(640, 480).substr(0, 30)));
    EXPECT_FALSE(JpegFrameSizeOf("GIF89a"));
}

// The desktop's decoder halves a photo above MaxPhotoPixels (16 million):
// the page decodes at the same size; a photo the browser would have to
// decode whole at more than the page's limit is refused from its header.
TEST(PagePhoto, PlanDecodesAtTheDesktopsSizeOrRefusesFromTheHeader) {
    struct Case { int32_t width, height; bool decode; int32_t decodedWidth, decodedHeight; const char* reason; };
    const Case cases[] = {
        {4000, 3000, true, 4000, 3000, ""},
        {8160, 6120, true, 4080, 3060, ""},        // 50 megapixels: halved
        {20000, 15000, false, 0, 0, "zu groß"},    // 300 megapixels
        {20000, 1000, false, 0, 0, "zu groß"},     // wider than a browser's picture
    };
    for (const Case& c : cases) {
        const PagePhotoPlan plan = PlanPagePhoto(Jpeg(c.width, c.height), {});
        EXPECT_EQ(plan.Decode, c.decode) << c.width << "x" << c.height;
        EXPECT_EQ(plan.Decoded.Width, c.decodedWidth) << c.width;
        EXPECT_EQ(plan.Decoded.Height, c.decodedHeight) << c.width;
        EXPECT_NE(plan.Reason.find(c.reason), std::string::npos) << plan.Reason;
        EXPECT_TRUE(plan.When) << "the phone's block names when and where";
    }
    // Refusals before the size: not a JPEG, and a photo without its zone.
    EXPECT_EQ(PlanPagePhoto("Messwerte\n", {}).Reason, NotAPhotoRefusal);
    PhoneExif noZone;
    noZone.offset.clear();
    noZone.gpsTime = false;
    std::string j = Jpeg(4000, 3000);
    j.replace(2, App1(WriteExif(LayoutOf(PhoneExif{})).bytes).size(), App1(WriteExif(LayoutOf(noZone)).bytes));
    const PagePhotoPlan unzoned = PlanPagePhoto(j, {});
    EXPECT_FALSE(unzoned.Decode);
    EXPECT_NE(unzoned.Reason.find("Zeitzone"), std::string::npos) << unzoned.Reason;
    PhotoSettings mez;
    mez.ZoneMinutes = 60;
    EXPECT_TRUE(PlanPagePhoto(j, mez).Decode);
}

TEST(PagePhoto, FieldsAreCheckedAsTheCommandLinesOptions) {
    EXPECT_EQ(PhotoZoneProblem(""), "");
    EXPECT_EQ(PhotoZoneProblem("MESZ"), "");
    EXPECT_EQ(PhotoZoneProblem("+05:30"), "");
    EXPECT_NE(PhotoZoneProblem("Mars").find("„Mars“"), std::string::npos);
    EXPECT_EQ(PhotoSiteProblem("", ""), "");
    EXPECT_EQ(PhotoSiteProblem("48,93", "8,95"), "");
    EXPECT_NE(PhotoSiteProblem("48.93", "").find("Breite und Länge"), std::string::npos);
    EXPECT_NE(PhotoSiteProblem("48.93", "400"), "");
    const PhotoSettings s = PhotoSettingsOf("-33,87", "-70.65", "UT");
    ASSERT_TRUE(s.LatDeg && s.LonDeg && s.ZoneMinutes);
    EXPECT_EQ(*s.LatDeg, -33.87L);
    EXPECT_EQ(*s.LonDeg, -70.65L);
    EXPECT_EQ(*s.ZoneMinutes, 0);
    EXPECT_FALSE(PhotoSettingsOf("", "", "Mars").ZoneMinutes);
}

TEST(PagePhoto, MeasurementGoesToTheScriptWithTheTablesFields) {
    PhotoMeasurement refused;
    refused.Name = "a \"b\".jpg";
    refused.Reason = "Auf dem Foto ist kein Mond zu finden.";
    EXPECT_EQ(PhotoMeasurementJson(refused),
              "{\"foto\":\"a \\\"b\\\".jpg\",\"datum\":null,\"uhrzeit\":null,\"breite\":null,\"laenge\":null,"
              "\"rektaszension\":null,\"deklination\":null,\"unsicherheit\":null,"
              "\"unsicherheitRektaszension\":null,\"unsicherheitDeklination\":null,\"sterne\":null,"
              "\"meldung\":\"Auf dem Foto ist kein Mond zu finden.\"}");
    PhotoMeasurement m;
    m.Name = "x.jpg";
    m.Measured = true;
    m.HaveCircumstances = true;
    m.When.DateCet = {5, 1, 2025};
    m.When.HourCet = 21, m.When.MinuteCet = 7, m.When.SecondCet = 2;
    m.When.LatDeg = 48.93L, m.When.LonDeg = 8.95L;
    m.RaDeg = 113.38L, m.DecDeg = -16.5L;
    m.SigmaRaDeg = 0.003L, m.SigmaDecDeg = 0.004L;
    m.Stars.resize(7);
    // 0.003 and 0.004: their quadratic mean is sqrt(12.5e-6) = 0.0035355339...
    EXPECT_EQ(PhotoMeasurementJson(m),
              "{\"foto\":\"x.jpg\",\"datum\":\"05.01.2025\",\"uhrzeit\":\"21:07:02\",\"breite\":48.93,"
              "\"laenge\":8.95,\"rektaszension\":113.38,\"deklination\":-16.5,\"unsicherheit\":0.003535533906,"
              "\"unsicherheitRektaszension\":0.003,\"unsicherheitDeklination\":0.004,\"sterne\":7,"
              "\"meldung\":\"\"}");
}

}  // namespace
