// SPDX-License-Identifier: GPL-3.0-or-later
// The program's drawing and driver tests run on the offscreen platform unless
// told otherwise.
#include <QApplication>
#include <cstdlib>
#include <gtest/gtest.h>

#include "framework/FensterGraf.h"

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
