// SPDX-License-Identifier: GPL-3.0-or-later
// The files shipped beside the program: the sample measurement file holds the
// dialogue's default observation, the title page is German UTF-8 text.

#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "study/Observation.h"
#include "astro/Mathe.h"
#include "tests/app/AppTestSupport.h"

namespace {

// Opens in binary mode so a carriage return before each newline stays in the line, where the
// title-page test can see it; a missing file gives an empty vector.
std::vector<std::string> Lines(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

TEST(ShippedFilesTest, SampleFileHoldsTheDefaultObservation) {
    const Result<Observation> read =
        ReadMeasurementFile(apptest::ShippedFile("MesswerteMondparallaxe.csv"));
    ASSERT_TRUE(read.ok) << read.message;
    const Observation& o = read.value;
    // The defaults of the dialogue, in degrees and CET hours.minutes.
    EXPECT_NEAR(o.LatDeg, 48.93L, 1e-12L);
    EXPECT_NEAR(o.LonDeg, 8.95L, 1e-12L);
    // Pairs each read instant with its expected date and clock, so one loop under SCOPED_TRACE
    // names the instant that fails.
    struct Instant { const char* name; TCalDate date; long double clock; TCalDate want; long double wantClock; };
    const Instant instants[] = {
        {"start", o.StartDate, o.StartClock, {26, 12, 2015}, 21.172L},
        {"end", o.EndDate, o.EndClock, {27, 12, 2015}, 22.119L},
        {"instant of interest", o.InterestDate, o.InterestClock, {27, 12, 2015}, 7.113L},
    };
    for (const Instant& i : instants) {
        SCOPED_TRACE(i.name);
        EXPECT_EQ(i.date.Day, i.want.Day);
        EXPECT_EQ(i.date.Month, i.want.Month);
        EXPECT_EQ(i.date.Year, i.want.Year);
        EXPECT_NEAR(i.clock, i.wantClock, 1e-9L);
    }
    // Lon holds the right ascension and Lat the declination, both in degrees.
    struct Position { const char* name; TPolar p; long double ra, dec; };
    const Position positions[] = {
        {"start", o.Measured1, 113.38L, 16.67L},
        {"end", o.Measured2, 127.67L, 14.57L},
        {"instant of interest", o.Measured3, 117.87L, 15.84L},
    };
    for (const Position& p : positions) {
        SCOPED_TRACE(p.name);
        EXPECT_NEAR(p.p.Lon, p.ra, 1e-12L);
        EXPECT_NEAR(p.p.Lat, p.dec, 1e-12L);
    }
    const auto lines = Lines(apptest::ShippedFile("MesswerteMondparallaxe.csv"));
    // Counted in binary mode: a final newline adds no empty line, so 13 means 13 text lines.
    EXPECT_EQ(lines.size(), 13u);
}

// Walks the bytes one encoded character at a time and returns false at the first bad lead byte, a
// stray continuation byte or a sequence cut short.
bool ValidUtf8(const std::string& s) {
    for (std::size_t i = 0; i < s.size();) {
        const unsigned char c = s[i];
        // The lead byte's top bits give the count of continuation bytes, e.g. 0xC3 >> 5 == 6 gives
        // 1, and 0x41 gives 0.
        const int extra = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
        // Every continuation byte must lie inside the string: for 0xC3 as the last byte, i + 1 ==
        // size, so it fails.
        if (extra < 0 || i + extra >= s.size()) return false;
        for (int k = 1; k <= extra; ++k)
            if ((static_cast<unsigned char>(s[i + k]) >> 6) != 2) return false;
        i += extra + 1;
    }
    return true;
}

TEST(ShippedFilesTest, TitlePageIsGermanUtf8WithTheKeys) {
    const auto lines = Lines(apptest::ShippedFile("Mondparallaxe.txt"));
    // Stops here on a short or missing file before lines[0] is read.
    ASSERT_GE(lines.size(), 5u);
    EXPECT_EQ(lines[0], "Mondparallaxe");
    std::string all;
    for (const auto& l : lines) {
        EXPECT_TRUE(ValidUtf8(l)) << l;
        EXPECT_EQ(l.find('\r'), std::string::npos);
        all += l + "\n";
    }
    // Searched in the joined text, so each key may stand on any line.
    for (const char* word : {"Esc", "Strg+C", "Pause", "speichern", "über"})
        EXPECT_NE(all.find(word), std::string::npos) << word;
}

}  // namespace
