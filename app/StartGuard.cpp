// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/StartGuard.h"

#include <QtGlobal>
#include <QString>
#include <cstdio>
#include <cstdlib>

#include "app/CommandLine.h"
#include "framework/FensterGraf.h"

namespace {

// Qt's words when no platform plugin starts (QGuiApplication) and when the X
// server is out of reach (xcb plugin).
bool PlatformFailed(const QString& message) {
    return message.contains(QLatin1String("platform plugin"), Qt::CaseInsensitive) ||
           message.contains(QLatin1String("could not connect to display"), Qt::CaseInsensitive);
}

void Guard(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (type == QtFatalMsg && PlatformFailed(message)) {
        // Qt calls the handler without context: the name is the program's own.
        const std::string text = NoDisplayText(ProgramName);
        std::fputs(text.c_str(), stderr);
        std::fflush(stderr);
        // The application object is half made: no destructors, no abort.
        std::_Exit(1);
    }
    // As Qt's own handler writes it; the program installs no other before this one.
    std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, message)));
}

}  // namespace

void GuardPlatformStart() { qInstallMessageHandler(Guard); }
