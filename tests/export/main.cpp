// SPDX-License-Identifier: GPL-3.0-or-later
// The export tests draw in process on the offscreen platform and run the
// built program as a child for whole exports and their exit codes.
#include <QApplication>
#include <cstdlib>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
