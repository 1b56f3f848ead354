// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Shared by the study tests: the default observation in the 13-line file
// format, temporary files, and comparisons of observations and studies.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "../astro/NearL.h"
#include "study/Observation.h"
#include "study/Study.h"
#include "StudyValues.h"

namespace study_test {

/// DefaultObservation() in the measurement-file format; the clocks are the
/// default readings in hh:mm:ss (21.172 = 21 h 17.2 min = 21:17:12), and the
/// positions follow the instants in time order (start, interest, end).
inline std::vector<std::string> DefaultFileLines() {
    return {
        "Messwerte zur Mondparallaxe",
        "Beobachtungsort",
        "geogr. Breite;geogr. Laenge",
        "48.93;8.95",
        "Datum;Uhrzeit (MEZ)",
        "26.12.2015;21:17:12",
        "27.12.2015;07:11:18",
        "27.12.2015;22:11:54",
        "gemessene Mondpositionen",
        "Rektaszension;Deklination",
        "113.38;16.67",
        "117.87;15.84",
        "127.67;14.57",
    };
}

inline std::string JoinLines(const std::vector<std::string>& lines, const std::string& end = "\n") {
    std::string text;
    for (const auto& line : lines) text += line + end;
    return text;
}

/// A fresh directory for this test's files, removed again at the end.
class TempDir {
public:
    TempDir() {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string leaf = std::string("study_") + info->test_suite_name() + "_" + info->name();
        for (char& c : leaf)
            if (c == '/') c = '_';
        path_ = std::filesystem::temp_directory_path() / leaf;
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
    }
    ~TempDir() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    std::string File(const std::string& name, const std::string& bytes) const {
        const std::string full = (path_ / name).string();
        std::ofstream out(full, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        return full;
    }
    std::string Path() const { return path_.string(); }

private:
    std::filesystem::path path_;
};

/// Same numbers to the last bit and the same texts.
template <class T>
void ExpectIdentical(const T& a, const T& b) {
    const NamedReals ra = Reals(a), rb = Reals(b);
    ASSERT_EQ(ra.size(), rb.size());
    for (std::size_t k = 0; k < ra.size(); ++k)
        EXPECT_TRUE(SameBits(ra[k].second, rb[k].second))
            << ra[k].first << ": " << ra[k].second << " against " << rb[k].second;
}
inline void ExpectSameTexts(const NamedTexts& a, const NamedTexts& b) {
    ASSERT_EQ(a.size(), b.size());
    for (std::size_t k = 0; k < a.size(); ++k) EXPECT_EQ(a[k].second, b[k].second) << a[k].first;
}

/// What a failed Result carries: a default-built observation.
inline void ExpectNothingReturned(const Observation& o) {
    const Observation empty{};
    ExpectIdentical(o, empty);
    ExpectSameTexts(Texts(o), Texts(empty));
}

}  // namespace study_test
