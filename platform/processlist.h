#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

namespace reelkit::platform {

// One entry of a process snapshot: its id and executable file name.
struct ProcessEntry
{
    int pid = 0;
    QString name;
};

// The executable name of a process from the target of its /proc/<pid>/exe
// link (the kernel appends " (deleted)" once the file is gone), else from
// argv[0] of its /proc/<pid>/cmdline; empty when neither names it (kernel
// threads, zombies). Only the file name is kept, not the folder.
QString processName(const QString& exeTarget, const QByteArray& cmdline);

// Whether a process named `actual` is the wanted one: the same name ignoring
// case; a wanted name ending in ".exe" also matches the name without it, as
// programs carry no such suffix here.
bool processNameMatches(const QString& wanted, const QString& actual);

// Every process that has a name, from /proc. False when /proc cannot be read.
bool processSnapshot(QList<ProcessEntry>& processes);

// Ends a process at once (SIGKILL). False for pid <= 0 (which would signal a
// whole process group), for a process that does not exist or that the caller
// may not signal.
bool terminateProcess(int pid);

} // namespace reelkit::platform
