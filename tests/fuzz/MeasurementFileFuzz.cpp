// SPDX-License-Identifier: GPL-3.0-or-later
// libFuzzer target: any bytes as a measurement file. A file is refused with
// a message, or read into finite values; an observation is refused with a
// message, or studied into finite values, a track and effects the Moon can
// have, and ordered chart bounds. Anything
// else aborts, and so does every sanitizer report.

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "StudyValues.h"
#include "study/Observation.h"
#include "study/Study.h"
#include "study/TextCodec.h"

namespace {

// The reader takes a file name: every input is written to one file of this
// process.
std::string& InputFile() {
    static std::string name;
    return name;
}

[[noreturn]] void Fail(const char* what, const std::string& detail) {
    std::fprintf(stderr, "fuzz_measurement_file: %s: %s\n", what, detail.c_str());
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    const char* dir = std::getenv("TMPDIR");
    std::string pattern = std::string(dir && *dir ? dir : "/tmp") + "/mond_fuzz_XXXXXX";
    const int fd = mkstemp(&pattern[0]);
    if (fd < 0) Fail("mkstemp", pattern);
    close(fd);
    InputFile() = pattern;
    std::atexit([] { unlink(InputFile().c_str()); });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::FILE* f = std::fopen(InputFile().c_str(), "wb");
    if (!f) Fail("fopen", InputFile());
    if (size > 0 && std::fwrite(data, 1, size, f) != size) Fail("fwrite", InputFile());
    std::fclose(f);

    const Result<Observation> read = ReadMeasurementFile(InputFile());
    if (!read.ok) {
        if (read.message.empty()) Fail("refused without a message", "");
        // What the file holds is quoted in the message; it must show as text.
        if (!IsUtf8(read.message)) Fail("message not UTF-8", read.message);
        return 0;
    }
    const std::string observation = study_test::FirstNonFinite(read.value);
    if (!observation.empty()) Fail("read with a value not finite", observation);

    const Result<Study> study = StudyObservation(read.value);
    if (!study.ok) {
        if (study.message.empty()) Fail("study refused without a message", "");
        return 0;
    }
    const std::string value = study_test::FirstNonFinite(study.value);
    if (!value.empty()) Fail("study accepted with a value not finite", value);
    const std::string text = study_test::FirstTextWithoutNumber(study.value);
    if (!text.empty()) Fail("speed text without a number", text);
    const std::string implausible = study_test::FirstImplausible(study.value);
    if (!implausible.empty()) Fail("study accepted with an implausible value", implausible);
    // No distance without a word where a position lies farther from the
    // computed Moon than any parallax moves it; the word is a table field.
    const MoonDistance& d = study.value.Distance;
    const std::string note = DistanceNote(d);
    if (d.Found && note.empty())
        for (const PositionCheck& c : d.Positions)
            if (c.OffsetDeg > 2 && c.OffsetSigmas > 5) Fail("distance without a word", c.Label);
    if (note.find(';') != std::string::npos) Fail("distance note with a field separator", note);
    if (!d.Found && note.empty()) Fail("no distance and no reason", "");
    const ChartBounds b = MoonChartBounds(study.value.Track);
    if (!(b.RaLow < b.RaHigh && b.DecLow < b.DecHigh)) Fail("chart bounds not ordered", "");
    return 0;
}
