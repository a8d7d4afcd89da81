#pragma once

#include <QProcess>

namespace reelkit {

// The exit code the library reports for a finished process. A process that
// ended on a signal (QProcess gives CrashExit and the signal number as its
// exit code) is reported as minus that number, so callers never take a crash
// for one of the program's own error codes.
inline int reportedExitCode(int exitCode, QProcess::ExitStatus status)
{
    if (status != QProcess::CrashExit)
        return exitCode;
    return exitCode > 0 ? -exitCode : -1;
}

} // namespace reelkit
