// SPDX-License-Identifier: GPL-3.0-or-later
// libFuzzer target: any bytes as a photo file's metadata. The reader gives
// metadata or a German reason, never a crash, a hang or a sanitizer report;
// the metadata it gives hold values a camera can write, and the instant and
// site made from them are finite. Anything else aborts.

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "photo/Circumstances.h"
#include "photo/Exif.h"

namespace {

[[noreturn]] void Fail(const char* what) {
    std::fprintf(stderr, "fuzz_exif: %s\n", what);
    std::abort();
}

void CheckMetadata(const PhotoMetadata& m) {
    if (m.Orientation < 1 || m.Orientation > 8) Fail("orientation outside 1..8");
    if (m.GpsLatDeg && !(std::fabs(*m.GpsLatDeg) <= 90)) Fail("latitude beyond 90");
    if (m.GpsLonDeg && !(std::fabs(*m.GpsLonDeg) <= 180)) Fail("longitude beyond 180");
    if (m.Taken && !(m.Taken->Second >= 0 && m.Taken->Second < 60)) Fail("second outside 0..60");
    if (m.GpsUtc && !(m.GpsUtc->Second >= 0 && m.GpsUtc->Second < 60)) Fail("GPS second outside 0..60");
    if (m.OffsetMinutes && (*m.OffsetMinutes < -12 * 60 || *m.OffsetMinutes > 14 * 60))
        Fail("offset beyond the world's zones");
    // With a zone and a site stated for whatever the photo lacks.
    PhotoSettings s;
    s.ZoneMinutes = 60;
    s.LatDeg = 48.93L;
    s.LonDeg = 8.95L;
    const Result<PhotoCircumstances> c = PhotoCircumstancesOf(m, s);
    if (!c.ok && c.message.empty()) Fail("refused without a reason");
    if (c.ok && !std::isfinite(c.value.JdUt)) Fail("instant not finite");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    (void)PhotoFileKindOf(bytes);
    (void)JpegIncompleteReason(bytes);
    // The bytes as a whole file and as a bare block.
    for (const Result<PhotoMetadata>& r : {ReadPhotoMetadata(bytes), ReadExifBlock(bytes)}) {
        if (!r.ok && r.message.empty()) Fail("refused without a reason");
        if (r.ok) CheckMetadata(r.value);
    }
    return 0;
}
