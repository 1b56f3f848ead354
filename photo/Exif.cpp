// SPDX-License-Identifier: GPL-3.0-or-later
#include "photo/Exif.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <iterator>
#include <optional>
#include <vector>

#include "study/InputChecks.h"
#include "study/TimeZones.h"

// Returned by PhotoFileRefusal for files whose ftyp brand names HEIF, HEIC or AVIF.
const char* const HeifRefusal =
    "Das Foto ist im Format HEIC gespeichert, das das Programm nicht liest. Bitte als JPEG "
    "speichern: auf dem iPhone unter Einstellungen > Kamera > Formate „Maximale Kompatibilität“ "
    "wählen und neu aufnehmen, oder das Foto per Mail bzw. „Exportieren“ als JPEG weitergeben.";
// Returned by PhotoFileRefusal for PNG files and for anything not recognised as JPEG.
const char* const NotAPhotoRefusal =
    "Die Datei ist kein Foto im Format JPEG. Bitte das Foto so, wie die Kamera des Telefons es "
    "speichert, als JPEG-Datei (.jpg) öffnen.";

namespace {

constexpr char BrokenPrefix[] = "Die EXIF-Daten des Fotos sind beschädigt: ";

// Tags, by the IFD that holds them.
constexpr uint16_t TagOrientation = 0x0112;
// Pointer tags of the first IFD: their value is the offset of the Exif or GPS IFD within the
// block.
constexpr uint16_t TagExifIfd = 0x8769;
constexpr uint16_t TagGpsIfd = 0x8825;
constexpr uint16_t TagDateTimeOriginal = 0x9003;
constexpr uint16_t TagOffsetTimeOriginal = 0x9011;
constexpr uint16_t TagSubSecTimeOriginal = 0x9291;
constexpr uint16_t TagFocalLength35mm = 0xA405;
constexpr uint16_t TagGpsLatRef = 0x0001, TagGpsLat = 0x0002;
constexpr uint16_t TagGpsLonRef = 0x0003, TagGpsLon = 0x0004;
constexpr uint16_t TagGpsTimeStamp = 0x0007, TagGpsDateStamp = 0x001D;

// TIFF field types and the bytes of one value of each; 0: a type we skip.
constexpr uint16_t TypeAscii = 2, TypeShort = 3, TypeLong = 4, TypeRational = 5, TypeIfd = 13;
// Indexed by TIFF type 1 to 13, from BYTE through DOUBLE to IFD. Index 0 and types above 13, which
// fail the bounds check in ReadIfd, count as unknown.
constexpr uint32_t TypeBytes[] = {0, 1, 1, 2, 4, 8, 1, 1, 2, 4, 8, 4, 8, 4};

constexpr std::size_t IfdEntryBytes = 12;
// The place of values that lie outside the block.
constexpr std::size_t Unplaced = SIZE_MAX;
// More entries than any camera writes; a count beyond is a broken block.
constexpr uint32_t MaxIfdEntries = 1000;

struct Entry {
    uint16_t tag = 0, type = 0;
    uint32_t count = 0;
    // An offset from the start of the block (the TIFF header), or Unplaced when the values do not
    // fit. It stays 0 for types that are skipped.
    std::size_t valueAt = 0;  // where the values start in the block
};

// A view of the TIFF block with its byte order. U16 and U32 read without a range check, so callers
// first make sure the bytes lie inside with Holds.
class Block {
public:
    Block(std::string_view bytes, bool big) : bytes_(bytes), big_(big) {}
    std::size_t size() const { return bytes_.size(); }
    bool Holds(uint64_t at, uint64_t length) const {
        // Written as length <= size - at after at <= size, so no sum can wrap. With 100 bytes, at
        // 98 holds 2 bytes but not 3.
        return at <= bytes_.size() && length <= bytes_.size() - at;
    }
    uint16_t U16(std::size_t at) const {
        const auto b0 = Byte(at), b1 = Byte(at + 1);
        // Motorola order (MM) puts the first byte high: the bytes 00 2A read 42 as MM and 0x2A00
        // as II.
        return static_cast<uint16_t>(big_ ? (b0 << 8) | b1 : (b1 << 8) | b0);
    }
    uint32_t U32(std::size_t at) const {
        const uint32_t a = U16(at), b = U16(at + 2);
        return big_ ? (a << 16) | b : (b << 16) | a;
    }
    std::string_view Bytes(std::size_t at, std::size_t length) const {
        return bytes_.substr(at, length);
    }

private:
    uint32_t Byte(std::size_t at) const { return static_cast<unsigned char>(bytes_[at]); }
    std::string_view bytes_;
    bool big_;
};

// The entries of the IFD at offset, each with its values inside the block,
// or why the IFD cannot be read. Entries of types we do not know are kept
// without values (count 0); values outside the block are Unplaced, which
// matters only for the tags we read.
Result<std::vector<Entry>> ReadIfd(const Block& block, uint32_t offset, const char* which) {
    using R = Result<std::vector<Entry>>;
    if (!block.Holds(offset, 2))
        return R::Fail(std::string(BrokenPrefix) + which + " liegt hinter dem Ende der Daten.");
    const uint32_t n = block.U16(offset);
    // The count is capped, and all n twelve-byte entries must fit. 64-bit sums keep offset + 2 + n
    // * 12 from wrapping, so reads within the IFD need no further check.
    if (n > MaxIfdEntries || !block.Holds(uint64_t(offset) + 2, uint64_t(n) * IfdEntryBytes))
        return R::Fail(std::string(BrokenPrefix) + which + " reicht über das Ende der Daten hinaus.");
    std::vector<Entry> entries;
    entries.reserve(n);
    for (uint32_t k = 0; k < n; ++k) {
        const std::size_t at = offset + 2 + k * IfdEntryBytes;
        Entry e;
        e.tag = block.U16(at);
        e.type = block.U16(at + 2);
        // Unknown types keep count 0, so Integer, Ascii and Sexagesimal give nothing for them.
        const uint32_t unit = e.type < std::size(TypeBytes) ? TypeBytes[e.type] : 0;
        if (unit == 0) {
            entries.push_back(e);
            continue;
        }
        e.count = block.U32(at + 4);
        const uint64_t length = uint64_t(unit) * e.count;
        // TIFF keeps values of up to four bytes in the entry's last four bytes and longer ones at
        // the offset stored there. A GPS reference "N" with its NUL is inline; the 24 bytes of
        // three rationals are not.
        e.valueAt = length <= 4 ? at + 8 : block.U32(at + 8);
        // Values of tags we do not read may point anywhere: only ours are checked.
        if (!block.Holds(e.valueAt, length)) e.valueAt = Unplaced;
        entries.push_back(e);
    }
    return R::Fine(std::move(entries));
}

const Entry* Find(const std::vector<Entry>& entries, uint16_t tag) {
    for (const Entry& e : entries)
        if (e.tag == tag) return &e;
    return nullptr;
}

// A needed tag whose values lie outside the block breaks the block.
Outcome CheckPlaced(const std::vector<Entry>& entries, const uint16_t* tags, std::size_t n) {
    for (std::size_t k = 0; k < n; ++k) {
        const Entry* e = Find(entries, tags[k]);
        if (e != nullptr && e->valueAt == Unplaced) {
            char hex[8];
            std::snprintf(hex, sizeof hex, "%04X", tags[k]);
            return Outcome::Fail(std::string(BrokenPrefix) + "der Wert des Eintrags 0x" + hex +
                                 " liegt hinter dem Ende der Daten.");
        }
    }
    return Outcome::Fine();
}

// ASCII counts include the closing NUL. The text is cut at the first NUL and trimmed of blanks.
// The wrong type, absence or Unplaced values give nothing.
std::optional<std::string> Ascii(const Block& block, const Entry* e) {
    if (e == nullptr || e->type != TypeAscii || e->valueAt == Unplaced) return std::nullopt;
    std::string_view text = block.Bytes(e->valueAt, e->count);
    const std::size_t nul = text.find('\0');
    if (nul != std::string_view::npos) text = text.substr(0, nul);
    return TrimBlanks(std::string(text));
}

// Reads only the first value: SHORT as 16 bits, LONG and IFD as 32. Other types give nothing.
// ReadIfd has already checked that unit times count bytes lie in the block.
std::optional<uint32_t> Integer(const Block& block, const Entry* e) {
    if (e == nullptr || e->count < 1 || e->valueAt == Unplaced) return std::nullopt;
    if (e->type == TypeShort) return block.U16(e->valueAt);
    if (e->type == TypeLong || e->type == TypeIfd) return block.U32(e->valueAt);
    return std::nullopt;
}

// Three rationals (degrees, minutes, seconds or hours, minutes, seconds).
std::optional<long double> Sexagesimal(const Block& block, const Entry* e) {
    // Each rational is a 32-bit numerator and denominator, 8 bytes apart, divided by 1, 60 and
    // 3600 in turn. For example, 48/1, 55/1, 48/1 gives 48 + 0.91667 + 0.01333 = 48.93. A zero
    // denominator gives nothing.
    if (e == nullptr || e->type != TypeRational || e->count != 3 || e->valueAt == Unplaced)
        return std::nullopt;
    long double sum = 0, unit = 1;
    for (std::size_t k = 0; k < 3; ++k) {
        const uint32_t num = block.U32(e->valueAt + 8 * k), den = block.U32(e->valueAt + 8 * k + 4);
        if (den == 0) return std::nullopt;
        sum += static_cast<long double>(num) / den / unit;
        unit *= 60;
    }
    return sum;
}

// Reads exactly n ASCII digits from at. It is false if the text is too short or any character is
// no digit, and value is then partly built.
bool Digits(const std::string& text, std::size_t at, std::size_t n, int32_t& value) {
    if (at + n > text.size()) return false;
    value = 0;
    for (std::size_t k = at; k < at + n; ++k) {
        if (text[k] < '0' || text[k] > '9') return false;
        value = value * 10 + (text[k] - '0');
    }
    return true;
}

// "YYYY:MM:DD" as a date of the calendar, else nothing.
std::optional<TCalDate> ExifDate(const std::string& text) {
    TCalDate d{};
    // Fixed places, with colons at 4 and 7. Longer texts pass here, so callers check the length.
    if (text.size() < 10 || text[4] != ':' || text[7] != ':' || !Digits(text, 0, 4, d.Year) ||
        !Digits(text, 5, 2, d.Month) || !Digits(text, 8, 2, d.Day))
        return std::nullopt;
    if (d.Year < 1 || !MissingDateReason(d).empty()) return std::nullopt;
    return d;
}

// "YYYY:MM:DD HH:MM:SS", the camera's own clock; an unset clock is no time.
std::optional<CivilTime> ExifDateTime(const std::string& text) {
    const std::optional<TCalDate> date = ExifDate(text);
    CivilTime t;
    int32_t second = 0;
    // The text must be exactly 19 characters with a blank and colons in their places. Hours run 0
    // to 23 and minutes and seconds 0 to 59, so a second of 60 is refused.
    if (!date || text.size() != 19 || text[10] != ' ' || text[13] != ':' || text[16] != ':' ||
        !Digits(text, 11, 2, t.Hour) || !Digits(text, 14, 2, t.Minute) ||
        !Digits(text, 17, 2, second) || t.Hour > 23 || t.Minute > 59 || second > 59)
        return std::nullopt;
    t.Date = *date;
    t.Second = second;
    return t;
}

// SubSecTime: the digits of the second's fraction ("045" is 0.045 s).
long double SubSecond(const std::optional<std::string>& text) {
    // Takes up to nine digits; an empty text, a longer one or any non-digit gives 0. For example,
    // "045" gives 4*0.01 + 5*0.001 = 0.045.
    if (!text || text->empty() || text->size() > 9) return 0;
    long double fraction = 0, unit = 0.1L;
    for (const char c : *text) {
        if (c < '0' || c > '9') return 0;
        fraction += (c - '0') * unit;
        unit /= 10;
    }
    return fraction;
}

void ReadExifIfd(const Block& block, const std::vector<Entry>& ifd, PhotoMetadata& m) {
    if (const auto taken = Ascii(block, Find(ifd, TagDateTimeOriginal))) {
        m.Taken = ExifDateTime(*taken);
        // Sub-seconds are added only when the main date and time parsed.
        if (m.Taken) m.Taken->Second += SubSecond(Ascii(block, Find(ifd, TagSubSecTimeOriginal)));
    }
    if (const auto offset = Ascii(block, Find(ifd, TagOffsetTimeOriginal))) {
        // A zone the camera states exactly; "   :  " and the like are none.
        const bool signedForm = !offset->empty() && ((*offset)[0] == '+' || (*offset)[0] == '-');
        const Result<int32_t> zone = ReadZoneText(*offset, *offset);
        if (signedForm && zone.ok) m.OffsetMinutes = zone.value;
    }
    if (const auto focal = Integer(block, Find(ifd, TagFocalLength35mm)); focal && *focal > 0)
        m.FocalLength35mm = static_cast<long double>(*focal);
}

void ReadGpsIfd(const Block& block, const std::vector<Entry>& ifd, PhotoMetadata& m) {
    const auto latRef = Ascii(block, Find(ifd, TagGpsLatRef));
    const auto lonRef = Ascii(block, Find(ifd, TagGpsLonRef));
    const auto lat = Sexagesimal(block, Find(ifd, TagGpsLat));
    const auto lon = Sexagesimal(block, Find(ifd, TagGpsLon));
    // A position needs the references to be N or S and E or W, and both values read within 90 and
    // 180 degrees. S and W turn the sign.
    const bool refsKnown = latRef && lonRef && (*latRef == "N" || *latRef == "S") &&
                           (*lonRef == "E" || *lonRef == "W");
    if (refsKnown && lat && lon && *lat <= 90 && *lon <= 180) {
        m.GpsLatDeg = *latRef == "S" ? -*lat : *lat;
        m.GpsLonDeg = *lonRef == "W" ? -*lon : *lon;
    }
    // Date and time are read apart from the position, so GPS time may come without a GPS site or
    // the reverse.
    const auto date = Ascii(block, Find(ifd, TagGpsDateStamp));
    const auto time = Sexagesimal(block, Find(ifd, TagGpsTimeStamp));
    if (date && time && *time >= 0 && *time < 24) {
        // Exactly ten characters are required here, since ExifDate accepts longer texts.
        if (const auto day = ExifDate(*date); day && date->size() == 10) {
            CivilTime t;
            t.Date = *day;
            // Whole hours and minutes from the sum, so that 59.9999 s stays in its minute.
            const long double seconds = *time * 3600;
            // For example, 14 h, 7 min and 59.9999 s sum to 50879.9999 s, which gives hour 14,
            // minute 7 and second 59.9999.
            t.Hour = static_cast<int32_t>(std::floor(seconds / 3600));
            t.Minute = static_cast<int32_t>(std::floor((seconds - t.Hour * 3600.0L) / 60));
            t.Second = seconds - t.Hour * 3600.0L - t.Minute * 60.0L;
            m.GpsUtc = t;
        }
    }
}

// The IFD a pointer tag names: not one read before (a loop), inside the block.
Result<std::vector<Entry>> SubIfd(const Block& block, const std::vector<Entry>& parent,
                                  uint16_t tag, const char* which, std::vector<uint32_t>& seen) {
    using R = Result<std::vector<Entry>>;
    // An absent pointer gives an empty IFD rather than a failure, so photos without an Exif or GPS
    // part still read. Each offset followed is added to seen, so Exif and GPS pointers to one
    // offset fail as a loop.
    const std::optional<uint32_t> offset = Integer(block, Find(parent, tag));
    if (!offset) return R::Fine({});
    for (const uint32_t earlier : seen)
        if (earlier == *offset)
            return R::Fail(std::string(BrokenPrefix) + which +
                           " verweist auf einen schon gelesenen Teil (eine Schleife).");
    seen.push_back(*offset);
    return ReadIfd(block, *offset, which);
}

}  // namespace

// Judged by the first bytes only: the JPEG start FF D8 FF, the eight-byte PNG signature, or an
// ftyp box whose brand at offset 8 is in the list.
PhotoFileKind PhotoFileKindOf(std::string_view b) {
    if (b.size() >= 3 && b.substr(0, 3) == std::string_view("\xFF\xD8\xFF", 3))
        return PhotoFileKind::Jpeg;
    if (b.size() >= 8 && b.substr(0, 8) == std::string_view("\x89PNG\r\n\x1A\n", 8))
        return PhotoFileKind::Png;
    // ISO base media: a box "ftyp" whose brand names HEIF, HEIC or AVIF.
    if (b.size() >= 12 && b.substr(4, 4) == "ftyp") {
        const std::string_view brand = b.substr(8, 4);
        for (const char* heif : {"heic", "heix", "hevc", "hevx", "heim", "heis", "mif1", "msf1", "avif"})
            if (brand == heif) return PhotoFileKind::Heif;
    }
    return PhotoFileKind::Other;
}

// Empty when the JPEG looks complete, else the reason. Segments after offset 2 are stepped over by
// big-endian lengths that count their own two bytes, so a segment at 2 with length 16 puts the
// next marker at 20.
std::string JpegIncompleteReason(std::string_view b) {
    const char* const cut =
        "Die JPEG-Datei ist unvollständig (sie bricht vor ihrem Ende ab). Bitte das Foto erneut "
        "vom Telefon kopieren.";
    // Segments up to the first scan, then the end marker FF D9: inside the
    // scan data an FF is always followed by 00 or a restart marker.
    std::size_t at = 2;
    while (true) {
        // A marker and its length need four bytes. Fewer bytes, or a byte other than FF where a
        // marker should be, give the same reason.
        if (at + 4 > b.size()) return cut;
        if (static_cast<unsigned char>(b[at]) != 0xFF) return cut;
        const unsigned char marker = static_cast<unsigned char>(b[at + 1]);
        if (marker == 0xFF) {  // fill byte
            ++at;
            continue;
        }
        const std::size_t length =
            (std::size_t(static_cast<unsigned char>(b[at + 2])) << 8) | static_cast<unsigned char>(b[at + 3]);
        // A length below 2 cannot count its own bytes. Refusing it also makes each step move at
        // least four bytes.
        if (length < 2) return cut;
        at += 2 + length;
        if (marker == 0xDA) break;  // start of scan
    }
    // Any FF D9 after the scan header counts as the end, and the file is taken as complete.
    for (std::size_t k = at; k + 1 < b.size(); ++k)
        if (static_cast<unsigned char>(b[k]) == 0xFF && static_cast<unsigned char>(b[k + 1]) == 0xD9)
            return "";
    return cut;
}

// The reason a file cannot be used, or empty for a complete JPEG. PNG files get the same reason as
// unknown files.
std::string PhotoFileRefusal(std::string_view bytes) {
    switch (PhotoFileKindOf(bytes)) {
        case PhotoFileKind::Heif: return HeifRefusal;
        case PhotoFileKind::Jpeg: return JpegIncompleteReason(bytes);
        case PhotoFileKind::Png:
        case PhotoFileKind::Other: break;
    }
    return NotAPhotoRefusal;
}

// Reads the TIFF header (byte order, the mark 42, the first IFD's offset), then the first, Exif
// and GPS IFDs in that order. Only the tags read are checked for placement, and the first failure
// ends the read.
Result<PhotoMetadata> ReadExifBlock(std::string_view bytes) {
    using R = Result<PhotoMetadata>;
    if (bytes.size() < 8) return R::Fail(std::string(BrokenPrefix) + "sie sind zu kurz.");
    const std::string_view order = bytes.substr(0, 2);
    if (order != "II" && order != "MM")
        return R::Fail(std::string(BrokenPrefix) + "die Byte-Reihenfolge fehlt.");
    const Block block(bytes, order == "MM");
    if (block.U16(2) != 42) return R::Fail(std::string(BrokenPrefix) + "die Kennung 42 fehlt.");

    PhotoMetadata m;
    const uint32_t ifd0At = block.U32(4);
    // The first IFD counts as read, so a sub-IFD pointer back to it is a loop.
    std::vector<uint32_t> seen{ifd0At};
    const auto ifd0 = ReadIfd(block, ifd0At, "das erste Verzeichnis");
    if (!ifd0.ok) return R::Fail(ifd0.message);
    constexpr uint16_t ifd0Tags[] = {TagOrientation, TagExifIfd, TagGpsIfd};
    if (const Outcome o = CheckPlaced(ifd0.value, ifd0Tags, std::size(ifd0Tags)); !o.ok)
        return R::Fail(o);
    if (const auto o = Integer(block, Find(ifd0.value, TagOrientation)); o && *o >= 1 && *o <= 8)
        m.Orientation = static_cast<int32_t>(*o);

    const auto exif = SubIfd(block, ifd0.value, TagExifIfd, "das Exif-Verzeichnis", seen);
    if (!exif.ok) return R::Fail(exif.message);
    constexpr uint16_t exifTags[] = {TagDateTimeOriginal, TagOffsetTimeOriginal,
                                     TagSubSecTimeOriginal, TagFocalLength35mm};
    if (const Outcome o = CheckPlaced(exif.value, exifTags, std::size(exifTags)); !o.ok)
        return R::Fail(o);
    ReadExifIfd(block, exif.value, m);

    const auto gps = SubIfd(block, ifd0.value, TagGpsIfd, "das GPS-Verzeichnis", seen);
    if (!gps.ok) return R::Fail(gps.message);
    constexpr uint16_t gpsTags[] = {TagGpsLatRef, TagGpsLat,       TagGpsLonRef,
                                    TagGpsLon,    TagGpsTimeStamp, TagGpsDateStamp};
    if (const Outcome o = CheckPlaced(gps.value, gpsTags, std::size(gpsTags)); !o.ok)
        return R::Fail(o);
    ReadGpsIfd(block, gps.value, m);
    return R::Fine(m);
}

Result<PhotoMetadata> ReadPhotoMetadata(std::string_view b) {
    using R = Result<PhotoMetadata>;
    // Files other than JPEG give empty metadata, not a failure; PhotoFileRefusal gives their
    // reason.
    if (PhotoFileKindOf(b) != PhotoFileKind::Jpeg) return R::Fine(PhotoMetadata{});
    constexpr std::string_view ExifHeader("Exif\0\0", 6);
    std::size_t at = 2;
    // Walks the segments as JpegIncompleteReason does. It stops quietly with empty metadata at the
    // start of scan, the end of image, a bad length or the end of the bytes.
    while (at + 4 <= b.size() && static_cast<unsigned char>(b[at]) == 0xFF) {
        const unsigned char marker = static_cast<unsigned char>(b[at + 1]);
        if (marker == 0xFF) {
            ++at;
            continue;
        }
        if (marker == 0xDA || marker == 0xD9) break;  // the metadata stand before the scan
        const std::size_t length =
            (std::size_t(static_cast<unsigned char>(b[at + 2])) << 8) | static_cast<unsigned char>(b[at + 3]);
        if (length < 2) break;
        // Only the first APP1 segment that begins with the Exif header is read; other segments are
        // stepped over.
        if (marker == 0xE1 && length >= 2 + ExifHeader.size() &&
            b.substr(at + 4, ExifHeader.size()) == ExifHeader) {
            const std::size_t start = at + 4 + ExifHeader.size();
            // The block is the segment less its two length bytes and six header bytes. A length of
            // 1000 gives 992 bytes from at + 10, and all of them must lie in the file.
            if (start + (length - 2 - ExifHeader.size()) > b.size())
                return R::Fail(std::string(BrokenPrefix) + "die Datei endet mitten in ihnen.");
            return ReadExifBlock(b.substr(start, length - 2 - ExifHeader.size()));
        }
        at += 2 + length;
    }
    return R::Fine(PhotoMetadata{});
}
