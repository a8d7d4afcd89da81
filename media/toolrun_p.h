#pragma once

#include <QString>
#include <QStringList>

class RProcessMgr;

// Running a tool through a process manager and waiting for its end.
namespace reelkit {

// The info line "Start:" with the tool and its arguments.
void logToolStart(const QString& tool, const QStringList& args);

// Closes the tool's input at its start, starts the manager and waits in a
// nested event loop on the calling thread until the manager reports the end,
// also when it reports it inside start() (a tool that cannot start) or is
// deleted meanwhile (then -150). Returns the exit code.
int runManagerToEnd(RProcessMgr* manager);

// Runs the tool in the working folder with its output captured and waits for
// its end; the output, and the exit code in exitCode.
QString runToolCaptured(
    const QString& tool, const QStringList& args, const QString& workFolder, int& exitCode);

} // namespace reelkit
