// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <random>

#include "ObservationHelpers.h"
#include "tests/support/Sampling.h"

using namespace study_test;

namespace {

// One random change of the default file: bytes flipped, inserted, deleted,
// lines dropped or doubled, the file cut short, digits and separators swapped.
std::string Mutate(std::string text, std::mt19937& rng) {
    auto pick = [&rng](std::size_t n) {
        return n == 0 ? 0 : std::uniform_int_distribution<std::size_t>(0, n - 1)(rng);
    };
    static const std::string alphabet = "0123456789.;:,-+eE \t\r\nx$\xB0\xC3\xBC\xFF";
    const int changes = 1 + static_cast<int>(pick(4));
    for (int k = 0; k < changes && !text.empty(); ++k) {
        switch (pick(8)) {
            case 0: text[pick(text.size())] = static_cast<char>(pick(256)); break;
            case 1: text.insert(pick(text.size() + 1), 1, alphabet[pick(alphabet.size())]); break;
            case 2: text.erase(pick(text.size()), 1 + pick(4)); break;
            case 3: text.resize(pick(text.size())); break;
            case 4: text[pick(text.size())] = alphabet[pick(alphabet.size())]; break;
            case 5: {  // drop or double a line
                std::size_t at = text.find('\n', pick(text.size()));
                if (at == std::string::npos) break;
                std::size_t next = text.find('\n', at + 1);
                if (next == std::string::npos) break;
                std::string line = text.substr(at + 1, next - at);
                if (pick(2) == 0) text.erase(at + 1, next - at);
                else text.insert(at + 1, line);
                break;
            }
            case 6: {  // a number made enormous or tiny
                std::size_t at = text.find_first_of("0123456789", pick(text.size()));
                if (at != std::string::npos) text.insert(at + 1, pick(2) ? "e4999" : "e-4999");
                break;
            }
            default: text.insert(pick(text.size() + 1), std::string(1 + pick(3), '9')); break;
        }
    }
    return text;
}

// Natively every file the reader accepts is studied; the WebAssembly build
// reads every mutation too but studies one round in four.
TEST(MeasurementFileFuzz, MutatedFilesNeverCrashNorPassWithNonFiniteValues) {
    constexpr std::size_t StudyStride = 4;
    TempDir dir;
    const std::string original = JoinLines(DefaultFileLines());
    std::mt19937 rng(20151226);
    int read = 0, computed = 0;
    for (int round = 0; round < 3000; ++round) {
        const std::string bytes = Mutate(original, rng);
        const std::string name = dir.File("fuzz.csv", bytes);
        const Result<Observation> r = ReadMeasurementFile(name);
        if (!r.ok) {
            ASSERT_FALSE(r.message.empty());
            ExpectNothingReturned(r.value);
            ASSERT_FALSE(HasFailure()) << "round " << round;
            continue;
        }
        ++read;
        ASSERT_EQ(FirstNonFinite(r.value), "") << "round " << round << ":\n" << bytes;
        if (!testsupport::InSample(static_cast<std::size_t>(round), StudyStride)) continue;
        // Everything the charts would show of it: finite, or rejected with a reason.
        const Result<Study> s = StudyObservation(r.value);
        if (!s.ok) {
            ASSERT_FALSE(s.message.empty()) << round;
            continue;
        }
        ++computed;
        ASSERT_EQ(FirstNonFinite(s.value), "") << "round " << round << ":\n" << bytes;
        ASSERT_EQ(FirstTextWithoutNumber(s.value), "") << "round " << round << ":\n" << bytes;
        const ChartBounds b = MoonChartBounds(s.value.Track);
        ASSERT_GT(b.RaHigh, b.RaLow) << round;
        ASSERT_GT(b.DecHigh, b.DecLow) << round;
    }
    // The mutations must reach both sides of the reader and of the computation.
    EXPECT_GT(read, 100);
    EXPECT_LT(read, 3000);
    EXPECT_GT(computed, testsupport::SampledBuild ? 50 / static_cast<int>(StudyStride) : 50);
    // The reader now checks the interval and the instants as the
    // computation does (naming lines), so every file it accepts may compute.
    EXPECT_LE(computed, read);
}

TEST(MeasurementFileFuzz, RandomBytesAreRejected) {
    TempDir dir;
    std::mt19937 rng(7113);
    for (int round = 0; round < 500; ++round) {
        std::string bytes(std::uniform_int_distribution<int>(0, 400)(rng), '\0');
        for (char& c : bytes) c = static_cast<char>(rng());
        const std::string name = dir.File("random.bin", bytes);
        const Result<Observation> r = ReadMeasurementFile(name);
        EXPECT_FALSE(r.ok) << round;
        EXPECT_FALSE(r.message.empty()) << round;
        ExpectNothingReturned(r.value);
    }
}

}  // namespace
