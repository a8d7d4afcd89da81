#pragma once

#include <QString>
#include <QStringList>

#include <functional>

class QWidget;

namespace reelkit {

// The parent side of the restart protocol, for a main window that starts
// another program of the family. `mode`: negative, the window closes (the
// application hands over); 0, it hides and comes back; positive, it
// minimises and comes back.
//
// Returns the process id, or 0 when the program is missing (onExit is then
// called at once) or did not start (its exit, -150, is handled at once).
// The window steps aside 200 ms after the start, and only while the program
// still runs. With a negative mode the program's output goes to the null
// device: it outlives this process, whose pipes would break under it.
// `finished` gets the program's exit code, while the window lives.
int startSubProgram(QWidget* window, const QString& exe, const QStringList& args, int mode,
    const std::function<void()>& onExit, std::function<void(int code)> finished);

// What the window does when its sub-program ended with `code` (as reported:
// minus the signal after a crash, -150 when it never started).
// `updateUiText` runs after a language change the sub-program announced.
void subProgramFinished(QWidget* window, int mode, int code, const std::function<void()>& onExit,
    const std::function<void()>& updateUiText);

} // namespace reelkit
