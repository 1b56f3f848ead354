// SPDX-License-Identifier: GPL-3.0-or-later
// The EXIF reader: a table of blocks a phone writes (both byte orders, each
// tag present or missing or malformed) and a table of broken and hostile
// blocks, each with the reason it must give. Expected values come from the
// blocks' own numbers (48° 55' 48" is 48.93°), worked by hand.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "photo/Exif.h"
#include "tests/photo/ExifWriter.h"

namespace {

using namespace exiftest;

// Writes the phone block in the chosen byte order, wraps it in a minimal JPEG and reads it through
// the whole-file path, so every case exercises both the JPEG scan and the EXIF parse.
Result<PhotoMetadata> ReadJpeg(const PhoneExif& p, bool big = false) {
    return ReadPhotoMetadata(MinimalJpeg(WriteExif(LayoutOf(p, big)).bytes));
}

// The same default phone block is read once as little endian ("II") and once as big endian ("MM"),
// and both must give identical values.
TEST(ExifTest, PhoneBlocksInBothByteOrders) {
    for (const bool big : {false, true}) {
        SCOPED_TRACE(big ? "big endian" : "little endian");
        PhoneExif p;
        p.orientation = 6;
        const Result<PhotoMetadata> r = ReadJpeg(p, big);
        ASSERT_TRUE(r.ok) << r.message;
        const PhotoMetadata& m = r.value;
        ASSERT_TRUE(m.Taken.has_value());
        EXPECT_EQ(m.Taken->Date.Day, 5);
        EXPECT_EQ(m.Taken->Date.Month, 1);
        EXPECT_EQ(m.Taken->Date.Year, 2025);
        EXPECT_EQ(m.Taken->Hour, 21);
        EXPECT_EQ(m.Taken->Minute, 17);
        // The sub-second digits are a decimal fraction of the second, so "50" adds 0.50 s to the
        // clock's 12 s.
        EXPECT_NEAR(static_cast<double>(m.Taken->Second), 12.5, 1e-12);  // SubSec "50"
        ASSERT_TRUE(m.OffsetMinutes.has_value());
        // The default offset "+01:00" is 1 × 60 = 60 minutes.
        EXPECT_EQ(*m.OffsetMinutes, 60);
        ASSERT_TRUE(m.GpsLatDeg && m.GpsLonDeg);
        // Latitude 48 + 55/60 + 4800/100/3600 = 48 + 0.91667 + 0.01333 = 48.93; longitude 8 +
        // 57/60 + 0 = 8.95.
        EXPECT_NEAR(static_cast<double>(*m.GpsLatDeg), 48.93, 1e-12);
        EXPECT_NEAR(static_cast<double>(*m.GpsLonDeg), 8.95, 1e-12);
        ASSERT_TRUE(m.GpsUtc.has_value());
        // The GPS clock (20, 17, 1250/100) is UTC, one hour behind the camera's 21:17 at offset
        // +60, as a phone would write it.
        EXPECT_EQ(m.GpsUtc->Hour, 20);
        EXPECT_EQ(m.GpsUtc->Minute, 17);
        EXPECT_NEAR(static_cast<double>(m.GpsUtc->Second), 12.5, 1e-12);
        EXPECT_EQ(m.Orientation, 6);
        ASSERT_TRUE(m.FocalLength35mm.has_value());
        EXPECT_EQ(static_cast<double>(*m.FocalLength35mm), 26.0);
    }
}

TEST(ExifTest, TagsMissingOrMalformedAreLeftEmpty) {
    struct Case {
        const char* name;
        std::function<void(PhoneExif&)> change;
        std::function<void(const PhotoMetadata&)> check;
    };
    // Each case starts from the default phone block and changes one tag. Its check looks only at
    // the field that tag feeds; the other fields are not checked.
    const Case cases[] = {
        {"unset camera clock", [](PhoneExif& p) { p.taken = "0000:00:00 00:00:00"; },
         [](const PhotoMetadata& m) { EXPECT_FALSE(m.Taken); }},
        {"31 April does not exist", [](PhoneExif& p) { p.taken = "2025:04:31 21:00:00"; },
         [](const PhotoMetadata& m) { EXPECT_FALSE(m.Taken); }},
        {"hour 24", [](PhoneExif& p) { p.taken = "2025:01:05 24:00:00"; },
         [](const PhotoMetadata& m) { EXPECT_FALSE(m.Taken); }},
        {"blank offset", [](PhoneExif& p) { p.offset = "   :  "; },
         [](const PhotoMetadata& m) { EXPECT_FALSE(m.OffsetMinutes); }},
        {"summer time offset", [](PhoneExif& p) { p.offset = "+02:00"; },
         [](const PhotoMetadata& m) { EXPECT_EQ(m.OffsetMinutes.value_or(0), 120); }},
        {"offset west of Greenwich", [](PhoneExif& p) { p.offset = "-05:30"; },
         [](const PhotoMetadata& m) { EXPECT_EQ(m.OffsetMinutes.value_or(0), -330); }},
        {"no sub-second", [](PhoneExif& p) { p.subSec.clear(); },
         [](const PhotoMetadata& m) { EXPECT_EQ(static_cast<double>(m.Taken->Second), 12.0); }},
        {"sub-second 045 is 0.045 s", [](PhoneExif& p) { p.subSec = "045"; },
         [](const PhotoMetadata& m) {
             // "045" keeps its leading zero as a fraction, 12 + 0.045, not 12 + 0.45.
             EXPECT_NEAR(static_cast<double>(m.Taken->Second), 12.045, 1e-12);
         }},
        {"south and west", [](PhoneExif& p) { p.latRef = "S"; p.lonRef = "W"; },
         [](const PhotoMetadata& m) {
             // The hemisphere letters only flip the sign; the magnitudes stay 48.93 and 8.95.
             EXPECT_NEAR(static_cast<double>(m.GpsLatDeg.value_or(0)), -48.93, 1e-12);
             EXPECT_NEAR(static_cast<double>(m.GpsLonDeg.value_or(0)), -8.95, 1e-12);
         }},
        {"no hemisphere: no position", [](PhoneExif& p) { p.latRef.clear(); },
         [](const PhotoMetadata& m) { EXPECT_FALSE(m.GpsLatDeg || m.GpsLonDeg); }},
        {"zero denominator: no position", [](PhoneExif& p) { p.lat[2] = {10, 0}; },
         [](const PhotoMetadata& m) { EXPECT_FALSE(m.GpsLatDeg); }},
        {"latitude 95: no position", [](PhoneExif& p) { p.lat = {{95, 1}, {0, 1}, {0, 1}}; },
         [](const PhotoMetadata& m) { EXPECT_FALSE(m.GpsLatDeg); }},
        {"GPS time without date", [](PhoneExif& p) { p.gpsDate = "2025:01"; },
         [](const PhotoMetadata& m) { EXPECT_FALSE(m.GpsUtc); }},
        {"GPS time 25 h", [](PhoneExif& p) { p.gpsClock = {{25, 1}, {0, 1}, {0, 1}}; },
         [](const PhotoMetadata& m) { EXPECT_FALSE(m.GpsUtc); }},
        {"orientation 0 counts as upright", [](PhoneExif& p) { p.orientation = 0; },
         [](const PhotoMetadata& m) { EXPECT_EQ(m.Orientation, 1); }},
        {"orientation 9 counts as upright", [](PhoneExif& p) { p.orientation = 9; },
         [](const PhotoMetadata& m) { EXPECT_EQ(m.Orientation, 1); }},
        {"no focal length", [](PhoneExif& p) { p.focal35 = 0; },
         [](const PhotoMetadata& m) { EXPECT_FALSE(m.FocalLength35mm); }},
        {"no GPS at all", [](PhoneExif& p) { p.gpsPosition = p.gpsTime = false; },
         [](const PhotoMetadata& m) { EXPECT_FALSE(m.GpsLatDeg || m.GpsUtc); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PhoneExif p;
        c.change(p);
        const Result<PhotoMetadata> r = ReadJpeg(p);
        // A missing or malformed tag must only leave its own field empty; the read as a whole
        // still succeeds.
        ASSERT_TRUE(r.ok) << r.message;
        c.check(r.value);
    }
}

TEST(ExifTest, PointersOfTypeIfdAndFilesWithoutExif) {
    ExifLayout layout = LayoutOf(PhoneExif{});
    // Writes the Exif and GPS pointers with type 13 (IFD) instead of LONG; the reader must still
    // follow them.
    layout.pointerType = 13;
    const Result<PhotoMetadata> r = ReadPhotoMetadata(MinimalJpeg(WriteExif(layout).bytes));
    ASSERT_TRUE(r.ok) << r.message;
    EXPECT_TRUE(r.value.Taken && r.value.GpsLatDeg);

    // An empty block makes MinimalJpeg write no APP1 at all, so this is a JPEG without EXIF. It
    // reads successfully, with empty fields and the upright default orientation 1.
    const Result<PhotoMetadata> none = ReadPhotoMetadata(MinimalJpeg(""));
    ASSERT_TRUE(none.ok);
    EXPECT_FALSE(none.value.Taken || none.value.GpsUtc || none.value.GpsLatDeg);
    EXPECT_EQ(none.value.Orientation, 1);
}

TEST(ExifTest, BrokenAndHostileBlocksGiveReasons) {
    const ExifBlock good = WriteExif(LayoutOf(PhoneExif{}));
    // The patches below must use the block's own byte order, or the patched numbers would be read
    // byte-swapped.
    const bool big = good.bigEndian;
    struct Case {
        const char* name;
        std::function<std::string(std::string)> breakIt;  // the block in, the file out
        const char* reasonHas;
    };
    // Each IFD entry is 12 bytes: tag (2), type (2), count (4), then the value or the offset of
    // the value (4). So entry + 4 patches the count and entry + 8 patches the value or offset.
    // With wide set to false, only 16 bits are written, as for an IFD's entry count.
    auto patched = [&](uint32_t at, uint32_t value, bool wide = true) {
        return [=](std::string b) {
            wide ? Put32(b, at, value, big) : Put16(b, at, value, big);
            return MinimalJpeg(b);
        };
    };
    // 0x8769 and 0x8825 are the EXIF standard's pointer tags to the Exif IFD and the GPS IFD; both
    // entries sit in IFD0.
    const uint32_t exifPointer = EntryOf(good, 0x8769), gpsPointer = EntryOf(good, 0x8825);
    const uint32_t taken = EntryOf(good, DateTimeOriginal);
    // Each case breaks one thing, and reasonHas is a fragment that the refusal's reason must
    // contain.
    const Case cases[] = {
        {"Exif IFD points back to IFD0", patched(exifPointer + 8, good.ifd0At), "Schleife"},
        {"GPS IFD points to the Exif IFD", patched(gpsPointer + 8, good.exifAt), "Schleife"},
        {"Exif IFD past the end", patched(exifPointer + 8, 0x7FFFFFF0), "hinter dem Ende"},
        {"IFD0 past the end",
         [&](std::string b) { Put32(b, 4, uint32_t(b.size()), big); return MinimalJpeg(b); },
         "hinter dem Ende"},
        {"IFD0 with 65535 entries", patched(good.ifd0At, 0xFFFF, false), "über das Ende"},
        {"DateTimeOriginal past the end", patched(taken + 8, 0xFFFFFFF0), "0x9003"},
        {"DateTimeOriginal with 4 294 967 295 bytes", patched(taken + 4, 0xFFFFFFFF), "0x9003"},
        {"no byte order", [](std::string b) { b[0] = b[1] = 'X'; return MinimalJpeg(b); },
         "Byte-Reihenfolge"},
        {"no 42", [&](std::string b) { Put16(b, 2, 43, big); return MinimalJpeg(b); }, "42"},
        {"four bytes of block", [](std::string b) { return MinimalJpeg(b.substr(0, 4)); }, "zu kurz"},
        {"file ends inside the APP1 segment",
         [](std::string b) {
             const std::string j = MinimalJpeg(b);
             // Keeps the start marker (2 bytes), the APP1 marker and length (4), "Exif\0\0" (6)
             // and half the block, so the file ends while the segment's stated length still
             // promises more bytes.
             return j.substr(0, 2 + 4 + 6 + b.size() / 2);
         },
         "endet mitten"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Result<PhotoMetadata> r = ReadPhotoMetadata(c.breakIt(good.bytes));
        ASSERT_FALSE(r.ok);
        // Every refusal carries this common sentence, whatever its specific reason.
        EXPECT_NE(r.message.find("Die EXIF-Daten des Fotos sind beschädigt"), std::string::npos)
            << r.message;
        EXPECT_NE(r.message.find(c.reasonHas), std::string::npos) << r.message;
    }
}

// Feeds the bare TIFF block, with no JPEG around it, cut to every length from 0 up to the whole
// block.
TEST(ExifTest, EveryCutOfABlockIsReadOrRefusedAndTagsWeSkipMayPointAnywhere) {
    for (const bool big : {false, true}) {
        const std::string block = WriteExif(LayoutOf(PhoneExif{}, big)).bytes;
        for (std::size_t n = 0; n <= block.size(); ++n) {
            const Result<PhotoMetadata> r = ReadExifBlock(block.substr(0, n));
            // A cut block may still read successfully when the cut leaves the needed entries
            // intact, but a refusal must always give a non-empty reason.
            if (!r.ok) {
                EXPECT_FALSE(r.message.empty());
            }
            // Only the uncut block is required to succeed.
            if (n == block.size()) {
                EXPECT_TRUE(r.ok) << r.message;
            }
        }
    }
    // A maker's tag with its values beyond the block does not stop the rest.
    ExifLayout layout = LayoutOf(PhoneExif{});
    // The maker note is an ASCII tag longer than four bytes, so its entry holds an offset rather
    // than the text itself.
    layout.exif.push_back(Ascii(0x927C, "a maker note longer than four bytes"));
    ExifBlock b = WriteExif(layout);
    // Points that offset far past the block. The layout is little endian by default, so big is
    // false here.
    Put32(b.bytes, EntryOf(b, 0x927C) + 8, 0x7FFFFFF0, false);
    const Result<PhotoMetadata> r = ReadExifBlock(b.bytes);
    ASSERT_TRUE(r.ok) << r.message;
    // The tag the reader does not use is skipped without checking its offset, and DateTimeOriginal
    // is still read.
    EXPECT_TRUE(r.value.Taken.has_value());
}

TEST(ExifTest, FileKindsAndCompleteness) {
    struct Case {
        const char* name;
        std::string bytes;
        PhotoFileKind kind;
    };
    // The three ftyp cases with heic, mif1 and avif differ from the MP4 case only in the brand
    // after "ftyp", so the brand alone decides between Heif and Other. Text and empty input are
    // Other.
    const Case cases[] = {
        {"JPEG", MinimalJpeg(""), PhotoFileKind::Jpeg},
        {"PNG", std::string("\x89PNG\r\n\x1A\n\0\0\0\rIHDR", 16), PhotoFileKind::Png},
        {"HEIC", std::string("\0\0\0\x18" "ftypheic\0\0\0\0mif1heic", 24), PhotoFileKind::Heif},
        {"HEIF of another camera", std::string("\0\0\0\x18" "ftypmif1\0\0\0\0", 16), PhotoFileKind::Heif},
        {"AVIF", std::string("\0\0\0\x1C" "ftypavif", 12), PhotoFileKind::Heif},
        {"MP4 video", std::string("\0\0\0\x18" "ftypisom", 12), PhotoFileKind::Other},
        {"measurement file", "Messwerte zur Mondparallaxe\n48.93;8.95\n", PhotoFileKind::Other},
        {"empty", "", PhotoFileKind::Other},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(PhotoFileKindOf(c.bytes), c.kind);
    }
    const std::string whole = MinimalJpeg(WriteExif(LayoutOf(PhoneExif{})).bytes);
    // A complete JPEG gives an empty reason.
    EXPECT_EQ(JpegIncompleteReason(whole), "");
    // Cut anywhere before its end marker, a JPEG is incomplete.
    for (std::size_t n = 2; n < whole.size() - 1; n += 7) {
        SCOPED_TRACE(n);
        // n stops before size − 1, so at least the end marker's final byte is always missing. The
        // smallest cut, n = 2, holds only the start marker.
        EXPECT_NE(JpegIncompleteReason(whole.substr(0, n)).find("unvollständig"), std::string::npos);
    }
}

}  // namespace
