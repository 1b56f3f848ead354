// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A small EXIF writer for the tests: a TIFF block with IFD0, the Exif IFD and
// the GPS IFD in either byte order, and a JPEG around it (a hand-made header
// that only the metadata reader needs, or a real picture's bytes with the
// block put in after its start marker). Written from the TIFF 6.0 and EXIF
// 2.32 layouts, independently of the reader.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace exiftest {

struct Field {
    uint16_t tag = 0, type = 0;
    uint32_t count = 0;
    std::vector<uint32_t> units;  // SHORT/LONG: one per value; RATIONAL: numerator, denominator
    std::string ascii;            // ASCII: the text without its NUL
};

inline Field Ascii(uint16_t tag, const std::string& text) {
    return {tag, 2, static_cast<uint32_t>(text.size() + 1), {}, text};
}
inline Field Short(uint16_t tag, uint32_t value) { return {tag, 3, 1, {value}, {}}; }
inline Field Long(uint16_t tag, uint32_t value) { return {tag, 4, 1, {value}, {}}; }
inline Field Rationals(uint16_t tag, const std::vector<std::pair<uint32_t, uint32_t>>& values) {
    Field f{tag, 5, static_cast<uint32_t>(values.size()), {}, {}};
    for (const auto& [n, d] : values) f.units.insert(f.units.end(), {n, d});
    return f;
}

struct ExifLayout {
    bool bigEndian = false;
    std::vector<Field> ifd0, exif, gps;
    uint16_t pointerType = 4;  // LONG; 13 (IFD) as some writers use
};

/// The block and where its parts were put, for tests that break it on purpose.
struct ExifBlock {
    std::string bytes;
    bool bigEndian = false;
    uint32_t ifd0At = 8, exifAt = 0, gpsAt = 0;
    /// Where each entry of each IFD stands (offset of its 12 bytes), by tag.
    std::vector<std::pair<uint16_t, uint32_t>> entryAt;
};

inline void Put16(std::string& b, std::size_t at, uint32_t v, bool big) {
    b[at] = char(big ? (v >> 8) & 0xFF : v & 0xFF);
    b[at + 1] = char(big ? v & 0xFF : (v >> 8) & 0xFF);
}
inline void Put32(std::string& b, std::size_t at, uint32_t v, bool big) {
    for (int k = 0; k < 4; ++k) b[at + k] = char((v >> (8 * (big ? 3 - k : k))) & 0xFF);
}

inline std::string Encoded(const Field& f, bool big) {
    std::string out;
    if (f.type == 2) return f.ascii + std::string(1, '\0');
    const std::size_t unit = f.type == 3 ? 2 : 4;
    out.resize(f.units.size() * unit);
    for (std::size_t k = 0; k < f.units.size(); ++k)
        unit == 2 ? Put16(out, 2 * k, f.units[k], big) : Put32(out, 4 * k, f.units[k], big);
    return out;
}

inline ExifBlock WriteExif(const ExifLayout& layout) {
    ExifBlock block;
    block.bigEndian = layout.bigEndian;
    const bool big = layout.bigEndian;
    std::vector<Field> ifd0 = layout.ifd0;
    // Pointers first with a placeholder; patched once the sub-IFDs have places.
    if (!layout.exif.empty()) ifd0.push_back({0x8769, layout.pointerType, 1, {0}, {}});
    if (!layout.gps.empty()) ifd0.push_back({0x8825, layout.pointerType, 1, {0}, {}});
    const std::vector<const std::vector<Field>*> ifds = {&ifd0, &layout.exif, &layout.gps};
    // Layout: header, the IFDs one after another, then the values that do not fit in 4 bytes.
    std::vector<uint32_t> ifdAt;
    uint32_t at = 8;
    for (const auto* ifd : ifds) {
        ifdAt.push_back(ifd->empty() ? 0 : at);
        if (!ifd->empty()) at += 2 + 12 * uint32_t(ifd->size()) + 4;
    }
    std::string b(at, '\0');
    b[0] = b[1] = big ? 'M' : 'I';
    Put16(b, 2, 42, big);
    Put32(b, 4, 8, big);
    block.exifAt = ifdAt[1];
    block.gpsAt = ifdAt[2];
    for (std::size_t i = 0; i < ifds.size(); ++i) {
        const auto& ifd = *ifds[i];
        if (ifd.empty()) continue;
        Put16(b, ifdAt[i], uint32_t(ifd.size()), big);
        for (std::size_t k = 0; k < ifd.size(); ++k) {
            Field f = ifd[k];
            if (f.tag == 0x8769) f.units = {block.exifAt};
            if (f.tag == 0x8825) f.units = {block.gpsAt};
            const std::size_t e = ifdAt[i] + 2 + 12 * k;
            block.entryAt.push_back({f.tag, uint32_t(e)});
            Put16(b, e, f.tag, big);
            Put16(b, e + 2, f.type, big);
            Put32(b, e + 4, f.count, big);
            const std::string value = Encoded(f, big);
            if (value.size() <= 4) {
                b.replace(e + 8, value.size(), value);
            } else {
                Put32(b, e + 8, uint32_t(b.size()), big);
                b += value;
                if (b.size() % 2) b += '\0';  // values start on a word boundary
            }
        }
        Put32(b, ifdAt[i] + 2 + 12 * ifd.size(), 0, big);  // no next IFD
    }
    block.bytes = b;
    return block;
}

/// Where the entry for tag stands in the block; 0 when it has none.
inline uint32_t EntryOf(const ExifBlock& block, uint16_t tag) {
    for (const auto& [t, at] : block.entryAt)
        if (t == tag) return at;
    return 0;
}

/// An APP1 segment holding the block.
inline std::string App1(const std::string& tiff) {
    const std::string body = std::string("Exif\0\0", 6) + tiff;
    const std::size_t length = body.size() + 2;
    return std::string("\xFF\xE1", 2) + char((length >> 8) & 0xFF) + char(length & 0xFF) + body;
}

/// A JPEG as far as the metadata reader looks: start, APP1 (when tiff is
/// not empty), a scan header, a few bytes of scan data, the end marker.
inline std::string MinimalJpeg(const std::string& tiff) {
    std::string j("\xFF\xD8", 2);
    if (!tiff.empty()) j += App1(tiff);
    j += std::string("\xFF\xDA\x00\x08\x01\x01\x00\x00\x3F\x00", 10);
    j += std::string("\x12\x34\xFF\x00\x56", 5);
    j += std::string("\xFF\xD9", 2);
    return j;
}

/// A real JPEG's bytes with the block put in right after its start marker.
inline std::string WithExif(const std::string& jpeg, const std::string& tiff) {
    return jpeg.substr(0, 2) + App1(tiff) + jpeg.substr(2);
}

// The tags of the tests' blocks.
constexpr uint16_t Orientation = 0x0112, DateTimeOriginal = 0x9003, OffsetTimeOriginal = 0x9011,
                   SubSecTimeOriginal = 0x9291, FocalLength35mm = 0xA405, GpsLatRef = 0x0001,
                   GpsLat = 0x0002, GpsLonRef = 0x0003, GpsLon = 0x0004, GpsTimeStamp = 0x0007,
                   GpsDateStamp = 0x001D;

/// A phone's block: camera clock, fraction, offset, GPS position and time,
/// orientation and focal length; tests drop or change what they need.
struct PhoneExif {
    std::string taken = "2025:01:05 21:17:12";
    std::string subSec = "50";
    std::string offset = "+01:00";
    bool gpsPosition = true, gpsTime = true;
    std::string latRef = "N", lonRef = "E";
    // 48° 55' 48" = 48.93°, 8° 57' 0" = 8.95°
    std::vector<std::pair<uint32_t, uint32_t>> lat = {{48, 1}, {55, 1}, {4800, 100}};
    std::vector<std::pair<uint32_t, uint32_t>> lon = {{8, 1}, {57, 1}, {0, 1}};
    std::string gpsDate = "2025:01:05";
    std::vector<std::pair<uint32_t, uint32_t>> gpsClock = {{20, 1}, {17, 1}, {1250, 100}};
    int orientation = 1;
    int focal35 = 26;
};

inline ExifLayout LayoutOf(const PhoneExif& p, bool big = false) {
    ExifLayout s;
    s.bigEndian = big;
    if (p.orientation >= 0) s.ifd0.push_back(Short(Orientation, uint32_t(p.orientation)));
    if (!p.taken.empty()) s.exif.push_back(Ascii(DateTimeOriginal, p.taken));
    if (!p.offset.empty()) s.exif.push_back(Ascii(OffsetTimeOriginal, p.offset));
    if (!p.subSec.empty()) s.exif.push_back(Ascii(SubSecTimeOriginal, p.subSec));
    if (p.focal35 > 0) s.exif.push_back(Short(FocalLength35mm, uint32_t(p.focal35)));
    if (p.gpsPosition) {
        if (!p.latRef.empty()) s.gps.push_back(Ascii(GpsLatRef, p.latRef));
        s.gps.push_back(Rationals(GpsLat, p.lat));
        if (!p.lonRef.empty()) s.gps.push_back(Ascii(GpsLonRef, p.lonRef));
        s.gps.push_back(Rationals(GpsLon, p.lon));
    }
    if (p.gpsTime) {
        s.gps.push_back(Rationals(GpsTimeStamp, p.gpsClock));
        s.gps.push_back(Ascii(GpsDateStamp, p.gpsDate));
    }
    return s;
}

}  // namespace exiftest
