// SPDX-License-Identifier: GPL-3.0-or-later
#include "web/PagePhoto.h"

#include <cmath>
#include <cstdio>

#include "charts/DrawingList.h"
#include "photo/Circumstances.h"
#include "photo/Exif.h"
#include "photo/MeasurePhoto.h"
#include "study/TimeZones.h"

namespace {

// True for the empty string as well; only spaces and tabs count as blank, so a text holding just a
// newline is not blank.
bool Blank(const std::string& t) { return t.find_first_not_of(" \t") == std::string::npos; }

// Read through unsigned char so that bytes from 0x80 up give 128..255 rather than negative values.
uint32_t Byte(std::string_view b, std::size_t at) { return static_cast<unsigned char>(b[at]); }

// Start-of-frame markers: C0..CF but C4 (Huffman tables), C8 (reserved)
// and CC (arithmetic conditioning).
bool IsFrameMarker(uint32_t m) { return m >= 0xC0 && m <= 0xCF && m != 0xC4 && m != 0xC8 && m != 0xCC; }

// The file's size or its half, quarter or eighth: the first that holds at
// most MaxPhotoPixels, as the desktop's decoder chooses.
JpegFrameSize DecodeSize(const JpegFrameSize& file) {
    // Sizes are rounded up and multiplied in 64 bits: a width of 4001 gives 2001 at half and 1001
    // at a quarter.
    for (const int64_t d : {1, 2, 4, 8}) {
        const int64_t w = (file.Width + d - 1) / d, h = (file.Height + d - 1) / d;
        if (w * h <= MaxPhotoPixels) return {int32_t(w), int32_t(h)};
    }
    // 0 by 0 when even an eighth holds more than MaxPhotoPixels.
    return {};
}

std::string Number(long double v) {
    // JSON has no NaN or infinity, so such values become null.
    if (!std::isfinite(v)) return "null";
    char t[48];
    // Ten significant digits with trailing zeros dropped, so 48.93123456789 is written as
    // 48.93123457.
    std::snprintf(t, sizeof t, "%.10Lg", v);
    return t;
}

}  // namespace

// Walks the segments after the start marker FF D8 until a frame header. Each segment is FF, a
// marker byte and a big-endian length that counts its own two bytes but not the marker: at 2, FF
// E0 00 10 moves on to 2 + 2 + 16 = 20.
std::optional<JpegFrameSize> JpegFrameSizeOf(std::string_view b) {
    if (b.size() < 4 || Byte(b, 0) != 0xFF || Byte(b, 1) != 0xD8) return std::nullopt;
    std::size_t at = 2;
    // Four bytes are needed for a marker and its length; a file that ends before a frame header
    // gives nothing.
    while (at + 4 <= b.size()) {
        if (Byte(b, at) != 0xFF) return std::nullopt;
        const uint32_t marker = Byte(b, at + 1);
        // An FF in the marker's place is fill, so the scan moves on by one byte and reads the next
        // FF as the marker's start.
        if (marker == 0xFF) {  // fill byte
            ++at;
            continue;
        }
        const std::size_t length = (std::size_t(Byte(b, at + 2)) << 8) | Byte(b, at + 3);
        // A start of scan or end of image before any frame header means no size can be read.
        if (length < 2 || marker == 0xDA || marker == 0xD9) return std::nullopt;
        if (IsFrameMarker(marker)) {
            // length, precision, height, width
            if (length < 7 || at + 9 > b.size()) return std::nullopt;
            const int32_t h = int32_t((Byte(b, at + 5) << 8) | Byte(b, at + 6));
            const int32_t w = int32_t((Byte(b, at + 7) << 8) | Byte(b, at + 8));
            // A zero height or width is refused.
            if (w <= 0 || h <= 0) return std::nullopt;
            return JpegFrameSize{w, h};
        }
        at += 2 + length;
    }
    return std::nullopt;
}

// The checks run in order, file refusal, metadata, circumstances, frame size, limits; the first
// that fails sets Reason and returns with Decode false. Orientation and When are kept once read,
// so a photo refused later still carries them.
PagePhotoPlan PlanPagePhoto(std::string_view bytes, const PhotoSettings& settings) {
    PagePhotoPlan plan;
    if (std::string refused = PhotoFileRefusal(bytes); !refused.empty()) {
        plan.Reason = std::move(refused);
        return plan;
    }
    const Result<PhotoMetadata> meta = ReadPhotoMetadata(bytes);
    if (!meta.ok) {
        plan.Reason = meta.message;
        return plan;
    }
    plan.Orientation = meta.value.Orientation;
    const Result<PhotoCircumstances> when = PhotoCircumstancesOf(meta.value, settings);
    if (!when.ok) {
        plan.Reason = when.message;
        return plan;
    }
    plan.When = when.value;
    const std::optional<JpegFrameSize> size = JpegFrameSizeOf(bytes);
    if (!size) {
        plan.Reason = "Das Foto lässt sich nicht lesen: die JPEG-Datei nennt keine Bildgröße.";
        return plan;
    }
    plan.File = *size;
    // Multiplied in 64 bits, as two 16-bit sides can overflow int32. 9000 x 6000 is 54 million
    // pixels and is refused though neither side passes PageDecodeSide.
    if (int64_t(size->Width) * size->Height > PageDecodePixels || size->Width > PageDecodeSide ||
        size->Height > PageDecodeSide) {
        plan.Reason = "Das Foto ist mit " + std::to_string(size->Width) + " x " +
                      std::to_string(size->Height) +
                      " Bildpunkten zu groß für die Seite (höchstens 50 Millionen Bildpunkte, " +
                      std::to_string(PageDecodeSide) +
                      " je Seite); ein Foto des Telefons hat höchstens etwa 50 Millionen. Bitte "
                      "das Foto mit geringerer Auflösung aufnehmen oder im Programm auf dem "
                      "Rechner öffnen.";
        return plan;
    }
    plan.Decoded = DecodeSize(*size);
    plan.Decode = true;
    return plan;
}

// Each source pixel (x, y) is written to (tx, ty) of the turned image. With orientation 6, w = 4
// and h = 3, the output is 3 by 4, and the source's top left corner (0, 0) lands at (2, 0), its
// top right.
PhotoImage UprightImage(const PhotoImage& stored, int32_t orientation) {
    const int32_t w = stored.Width, h = stored.Height;
    // Orientation 1, values outside 2..8, an empty size or too few grey bytes return the image
    // unchanged.
    if (orientation < 2 || orientation > 8 || w <= 0 || h <= 0 ||
        stored.Grey.size() < std::size_t(w) * std::size_t(h))
        return stored;
    // Orientations 5 to 8 swap width and height.
    const bool swaps = orientation >= 5;
    PhotoImage out;
    out.Width = swaps ? h : w;
    out.Height = swaps ? w : h;
    out.ScaleFromFile = stored.ScaleFromFile;
    // Sized like the stored bytes, so any bytes beyond w * h stay zero.
    out.Grey.resize(stored.Grey.size());
    for (int32_t y = 0; y < h; ++y) {
        const uint8_t* row = stored.Grey.data() + std::size_t(y) * std::size_t(w);
        for (int32_t x = 0; x < w; ++x) {
            int32_t tx = x, ty = y;
            switch (orientation) {
                case 2: tx = w - 1 - x; break;
                case 3: tx = w - 1 - x, ty = h - 1 - y; break;
                case 4: ty = h - 1 - y; break;
                case 5: tx = y, ty = x; break;
                case 6: tx = h - 1 - y, ty = x; break;
                case 7: tx = h - 1 - y, ty = w - 1 - x; break;
                case 8: tx = y, ty = w - 1 - x; break;
                default: break;
            }
            out.Grey[std::size_t(ty) * std::size_t(out.Width) + std::size_t(tx)] = row[x];
        }
    }
    return out;
}

// Plans again from the bytes and records the circumstances as soon as the plan has them, so a
// photo that is refused still shows its time and site.
PagePhoto MeasurePagePhoto(std::string_view bytes, const std::string& name,
                           const PhotoSettings& settings, Equinox frame,
                           const PhotoImage* decoded) {
    PagePhoto out;
    PhotoMeasurement& m = out.Measurement;
    m.Name = name;
    m.Frame = frame;
    const PagePhotoPlan plan = PlanPagePhoto(bytes, settings);
    if (plan.When) {
        m.When = *plan.When;
        m.HaveCircumstances = true;
    }
    if (!plan.Decode) {
        m.Reason = plan.Reason;
        return out;
    }
    // The browser's decode must match the plan's size exactly and hold one grey byte for each
    // pixel.
    if (decoded == nullptr || decoded->Width != plan.Decoded.Width ||
        decoded->Height != plan.Decoded.Height ||
        decoded->Grey.size() != std::size_t(decoded->Width) * std::size_t(decoded->Height)) {
        m.Reason = "Das Foto lässt sich im Browser nicht entschlüsseln. Bitte das Foto so, wie "
                   "die Kamera es gespeichert hat, als JPEG öffnen.";
        return out;
    }
    PhotoImage image = UprightImage(*decoded, plan.Orientation);
    // Taken from the unturned widths: a file 8000 wide decoded at 4000 gives 0.5.
    image.ScaleFromFile = static_cast<long double>(plan.Decoded.Width) / plan.File.Width;
    // PlanPagePhoto sets When before it can set Decode, so When is present here.
    return MeasureUprightPhoto(image, *plan.When, name, frame);
}

// The name and frame given here replace MeasurePhoto's, and the circumstances are filled in from
// when if it left them out. The preview is drawn from the same upright pixels that were measured.
PagePhoto MeasureUprightPhoto(const PhotoImage& upright, const PhotoCircumstances& when,
                              const std::string& name, Equinox frame) {
    PagePhoto out;
    PhotoMeasurement measured = MeasurePhoto(upright, when, frame);
    measured.Name = name;
    measured.Frame = frame;
    if (!measured.HaveCircumstances) {
        measured.When = when;
        measured.HaveCircumstances = true;
    }
    // A photo that gave no position and no reason gets a general sentence.
    if (!measured.Measured && measured.Reason.empty())
        measured.Reason = "Das Foto gibt keine Position her.";
    out.Measurement = std::move(measured);
    out.Preview = PreviewOf(upright, PagePreviewWidth, PagePreviewHeight);
    return out;
}

std::string PhotoZoneProblem(const std::string& text) {
    if (Blank(text)) return "";
    // A blank zone gives no message and leaves the zone to the photo; the second argument is the
    // text set in quotation marks.
    const Result<int32_t> zone = ReadZoneText(text, "„" + text + "“");
    return zone.ok ? "" : zone.message;
}

std::string PhotoSiteProblem(const std::string& lat, const std::string& lon) {
    const bool noLat = Blank(lat), noLon = Blank(lon);
    if (noLat && noLon) return "";
    // Exactly one of the two fields blank is refused.
    if (noLat || noLon)
        return "Bitte Breite und Länge des Aufnahmeorts angeben, oder beide Felder leer lassen, "
               "wenn die Fotos ihren Ort selbst nennen.";
    // Both fields are joined by ";" into one text for ReadSiteText.
    const Result<SiteDeg> site = ReadSiteText(lat + ";" + lon);
    return site.ok ? "" : site.message;
}

// Unreadable or blank texts are dropped without a message, leaving PhotoSettings' defaults. The
// site is set only when both fields are given and read together.
PhotoSettings PhotoSettingsOf(const std::string& lat, const std::string& lon,
                              const std::string& zone) {
    PhotoSettings s;
    if (!Blank(zone)) {
        const Result<int32_t> z = ReadZoneText(zone, zone);
        if (z.ok) s.ZoneMinutes = z.value;
    }
    if (!Blank(lat) && !Blank(lon)) {
        const Result<SiteDeg> p = ReadSiteText(lat + ";" + lon);
        if (p.ok) s.LatDeg = p.value.LatDeg, s.LonDeg = p.value.LonDeg;
    }
    return s;
}

std::string PhotoFileSizeProblem(int64_t bytes) {
    if (bytes <= PagePhotoFileBytes) return "";
    // Whole megabytes by a shift of 20 bits, rounded down: 209,800,000 bytes is over the limit of
    // 209,715,200 but is shown as 200 MB.
    return "Die Datei ist mit " + std::to_string(bytes >> 20) +
           " MB zu groß für ein Foto (höchstens " + std::to_string(PagePhotoFileBytes >> 20) + " MB).";
}

std::string PhotoMeasurementJson(const PhotoMeasurement& m) {
    std::string out = "{\"foto\":" + JsonString(m.Name);
    if (m.HaveCircumstances) {
        char date[32], clock[32];
        // The date as DD.MM.YYYY and the time as HH:MM:SS from the CET fields; 7 h 5 min 9 s gives
        // "07:05:09".
        std::snprintf(date, sizeof date, "%02d.%02d.%04d", int(m.When.DateCet.Day),
                      int(m.When.DateCet.Month), int(m.When.DateCet.Year));
        std::snprintf(clock, sizeof clock, "%02d:%02d:%02d", int(m.When.HourCet),
                      int(m.When.MinuteCet), int(m.When.SecondCet));
        out += ",\"datum\":" + JsonString(date) + ",\"uhrzeit\":" + JsonString(clock) +
               ",\"breite\":" + Number(m.When.LatDeg) + ",\"laenge\":" + Number(m.When.LonDeg);
    } else {
        out += ",\"datum\":null,\"uhrzeit\":null,\"breite\":null,\"laenge\":null";
    }
    // The measured fields are written only when all four values are finite; otherwise each of them
    // is null and "meldung" carries the reason.
    const bool finite = m.Measured && std::isfinite(m.RaDeg) && std::isfinite(m.DecDeg) &&
                        std::isfinite(m.SigmaRaDeg) && std::isfinite(m.SigmaDecDeg);
    if (finite) {
        out += ",\"rektaszension\":" + Number(m.RaDeg) + ",\"deklination\":" + Number(m.DecDeg) +
               ",\"unsicherheit\":" + Number(CombinedUncertaintyDeg(m)) +
               ",\"unsicherheitRektaszension\":" + Number(m.SigmaRaDeg) +
               ",\"unsicherheitDeklination\":" + Number(m.SigmaDecDeg) +
               ",\"sterne\":" + std::to_string(m.Stars.size()) + ",\"meldung\":\"\"}";
        return out;
    }
    // A measurement with a non-finite value gets a fixed sentence instead of its own reason.
    const std::string reason = m.Measured ? "Die Rechnung gab keinen endlichen Wert." : m.Reason;
    return out +
           ",\"rektaszension\":null,\"deklination\":null,\"unsicherheit\":null,"
           "\"unsicherheitRektaszension\":null,\"unsicherheitDeklination\":null,\"sterne\":null,"
           "\"meldung\":" + JsonString(reason) + "}";
}
