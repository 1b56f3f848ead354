// SPDX-License-Identifier: GPL-3.0-or-later
// A page reads only what a screen can show: a huge title or help file is cut
// at whole lines (or whole characters) and does not hold up the start.

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "framework/Surface.h"

namespace {

std::string WriteFile(const QTemporaryDir& dir, const char* name, const QByteArray& bytes) {
    const QString path = dir.filePath(name);
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    return path.toStdString();
}

TEST(TextPageLimit, AHugeFileGivesTheLinesAScreenCanHold) {
    QTemporaryDir dir;
    // 8 MB of numbered lines in UTF-8 ("Zeile 17 ä")
    QByteArray bytes;
    int n = 0;
    while (bytes.size() < 8 * 1024 * 1024) bytes += "Zeile " + QByteArray::number(n++) + " \xC3\xA4\n";
    const std::string path = WriteFile(dir, "huge.txt", bytes);

    std::vector<std::string> lines;
    ASSERT_TRUE(ReadTextLines(path, lines));
    // 500 lines: more than a 2160-pixel screen shows in cells of 8 pixels
    ASSERT_EQ(lines.size(), 500u);
    EXPECT_EQ(lines.front(), "Zeile 0 \xC3\xA4");
    EXPECT_EQ(lines.back(), "Zeile 499 \xC3\xA4") << "still UTF-8, nothing cut inside a line";
}

TEST(TextPageLimit, ALongLineIsCutAtAWholeCharacter) {
    QTemporaryDir dir;
    // one line of 100000 two-byte characters: only the first 64 KiB are
    // read, cut before a character whose second byte lies beyond them, so
    // the text stays UTF-8
    QByteArray bytes;
    for (int k = 0; k < 100000; ++k) bytes += "\xC3\xA4";
    const std::string path = WriteFile(dir, "long.txt", QByteArray("x") + bytes);
    std::vector<std::string> lines;
    ASSERT_TRUE(ReadTextLines(path, lines));
    ASSERT_EQ(lines.size(), 1u);
    // "x" and 32767 whole characters: the last one's first byte is the 65536th byte
    EXPECT_EQ(lines[0].size(), 1u + 2 * 32767u);
    EXPECT_EQ(lines[0].substr(0, 3), "x\xC3\xA4");
    EXPECT_EQ(lines[0].substr(lines[0].size() - 2), "\xC3\xA4");
}

}  // namespace
