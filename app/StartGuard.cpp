// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/StartGuard.h"

#include <QtGlobal>
#include <QString>
#include <cstdio>
#include <cstdlib>

#include "app/CommandLine.h"

namespace {

std::string GuardedName;
QtMessageHandler Previous = nullptr;

// Qt's words when no platform plugin starts (QGuiApplication) and when the X
// server is out of reach (xcb plugin).
bool PlatformFailed(const QString& message) {
    return message.contains(QLatin1String("platform plugin"), Qt::CaseInsensitive) ||
           message.contains(QLatin1String("could not connect to display"), Qt::CaseInsensitive);
}

void Guard(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (type == QtFatalMsg && PlatformFailed(message)) {
        const std::string text = NoDisplayText(GuardedName);
        std::fputs(text.c_str(), stderr);
        std::fflush(stderr);
        // The application object is half made: no destructors, no abort.
        std::_Exit(1);
    }
    if (Previous != nullptr) {
        Previous(type, context, message);
    } else {
        std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, message)));
    }
}

}  // namespace

void GuardPlatformStart(const std::string& programName) {
    GuardedName = programName;
    Previous = qInstallMessageHandler(Guard);
}
