// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/StartGuard.h"

#include <QtGlobal>
#include <QString>
#include <cstdio>
#include <cstdlib>

#include "app/CommandLine.h"

namespace {

// Qt calls a message handler without context: what it needs is kept here,
// set once at the start and only read afterwards.
struct GuardState {
    std::string programName;
    QtMessageHandler previous = nullptr;
};
GuardState Guarded;

// Qt's words when no platform plugin starts (QGuiApplication) and when the X
// server is out of reach (xcb plugin).
bool PlatformFailed(const QString& message) {
    return message.contains(QLatin1String("platform plugin"), Qt::CaseInsensitive) ||
           message.contains(QLatin1String("could not connect to display"), Qt::CaseInsensitive);
}

void Guard(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (type == QtFatalMsg && PlatformFailed(message)) {
        const std::string text = NoDisplayText(Guarded.programName);
        std::fputs(text.c_str(), stderr);
        std::fflush(stderr);
        // The application object is half made: no destructors, no abort.
        std::_Exit(1);
    }
    if (Guarded.previous != nullptr) {
        Guarded.previous(type, context, message);
    } else {
        std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, message)));
    }
}

}  // namespace

void GuardPlatformStart(const std::string& programName) {
    Guarded.programName = programName;
    Guarded.previous = qInstallMessageHandler(Guard);
}
