#pragma once

#include "reelkit_export.h"

#include <QString>
#include <QStringList>

class QObject;

// Simple ways to run, find and end other programs. Exit codes follow
// RProcessMgr: minus the signal number after a crash, -150 when the program
// could not start.

// Ends every process with that executable name (ignoring case; "name.exe" also
// matches "name"). False only when the process list cannot be read.
REELKIT_EXPORT bool KillProcessByName(const QString& exeName);
// Ends the process with that id. False for an id <= 0, which names no single
// process, and when the process cannot be ended.
REELKIT_EXPORT bool killProcess(int pid);
// Finds a process by executable name other than `excludePid`. `pid` receives
// each matching id in turn, so after a false result it holds the last match
// (possibly the excluded one) or is unchanged.
REELKIT_EXPORT bool findProecessByName(const QString& exeName, int& pid, int excludePid);
// Starts a program in a working folder without waiting; the process object
// releases itself when the program ends or fails to start.
REELKIT_EXPORT void OpenProcess(
    const QString& program, const QString& workDir, const QStringList& args);
// Runs a program and returns its exit code, dispatching the calling thread's
// events meanwhile. When `slot` is given (in SLOT() form), standard output
// readiness is connected to it on `receiver`.
REELKIT_EXPORT int OpenProcessWait(
    const QString& program, const QStringList& args, QObject* receiver, const char* slot);
// Starts a program detached; nothing is waited for or reported.
REELKIT_EXPORT void OpenSingleProcess(const QString& program, const QStringList& args);
// Starts an existing program, optionally waiting (events flowing) for its end.
REELKIT_EXPORT void OpenSubProcess(const QString& program, const QStringList& args, bool wait);
// Restores and activates another program's window by its exact title; false
// when there is no such window.
REELKIT_EXPORT bool activeWindow(const QString& title);
