#pragma once

#include <QString>

namespace reelkit {

// The restart protocol between programs of a family. A program that restarts
// itself or hands over to another leaves three marks: the process exit code
// -110, the clipboard text "ExitCode_-110" and the application-data config
// value "ExitCode" = -110.
constexpr int kHandoverExitCode = -110;
inline QString handoverClipboardText()
{
    return QStringLiteral("ExitCode_-110");
}
inline QString handoverConfigKey()
{
    return QStringLiteral("ExitCode");
}

// Whether a sub-program that ended with `exitCode` restarted or handed over,
// given the stored "ExitCode" and the clipboard text read after it ended.
//
// Any one mark is enough, because none reaches every parent:
// - an exit code keeps only its low byte on Linux, so -110 arrives as 146 (and
//   a host with a main window exits with its own code, often 0);
// - the stored value is seen only by a parent sharing the sub-program's data
//   folder (the same application name), and only when the parent stored 0
//   before the start, so an earlier restart's -110 does not count;
// - the clipboard may belong to the process that set it and be gone with it.
// Crash codes (minus a signal number, -1 to -64) and -150 (no start) never
// match; the clipboard text is compared case-sensitively.
bool isRestartHandover(int exitCode, qint64 storedExitCode, const QString& clipboardText);

} // namespace reelkit
