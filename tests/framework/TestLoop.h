// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The objects the program's start makes, for the tests: the run loop whose
// routines the tests' base windows tick, the surface they draw on, and the
// newest base window and prompt dialog a test made.

#include <QPointer>

#include "framework/Eingabe.h"
#include "framework/FensterGraf.h"
#include "framework/Surface.h"

inline RunLoop TestLoop;
inline TSurface TestSurface;
// Guarded: a test's window or dialog may be deleted by the test.
inline QPointer<TGrundfenster> TestWindow;
inline QPointer<TEingabeDialog> TestDialog;

/// A base window on the test's loop and surface, the newest one.
inline TGrundfenster* NewTestWindow(int32_t scale = WindowScaleDefault) {
    TestWindow = new TGrundfenster(TestLoop, TestSurface, scale);
    return TestWindow;
}

/// The test's prompt dialog (made at its first use), standing on the newest
/// base window.
inline TEingabeDialog& TestPromptDialog() {
    if (!TestDialog) TestDialog = new TEingabeDialog(TestWindow);
    TestDialog->BaseWindow = TestWindow;
    return *TestDialog;
}
