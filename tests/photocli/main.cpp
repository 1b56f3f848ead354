// SPDX-License-Identifier: GPL-3.0-or-later
// The photo command's tests decode and draw in process on the offscreen
// platform and run the built program as a child for whole runs.
#include <QGuiApplication>
#include <cstdlib>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QGuiApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
