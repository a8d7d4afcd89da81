#pragma once

#include "platform/crashevent.h"

namespace reelkit::platform {

// What the crash layer calls on the failed thread, with what the system
// reported. The process ends after it, by the original signal (SIGABRT for
// an uncaught exception), so a parent sees the crash as such.
using CrashCallback = void (*)(const CrashEvent& event);

// Catches SIGSEGV, SIGBUS, SIGFPE, SIGILL and SIGABRT (SA_SIGINFO,
// SA_ONSTACK) and uncaught exceptions (std::set_terminate), and calls
// `callback` for them. The calling thread (the GUI thread) gets a 64 KiB
// alternate signal stack, so its stack overflowing is reported too; other
// threads have none, and an overflow of theirs ends the process unreported.
// Installing again only replaces the callback.
//
// One crash is handled per process: a second thread that fails meanwhile
// waits for the process to end, and a failure inside the callback (or its
// own abort) ends the process at once.
void installCrashHandler(CrashCallback callback);
// Puts back the handlers, terminate handler and alternate stack that were
// there before installCrashHandler.
void removeCrashHandler();
bool crashHandlerInstalled();

// Ends the process by `signal` with its default action (a core, a
// termination): the handler is reset, the signal unblocked and raised.
[[noreturn]] void endProcessBySignal(int signal);

// Ends the process by `signal` unless stopCrashWatchdog() comes within
// `seconds`: for the steps of a crash that may hang on a lock the damage
// left held.
void startCrashWatchdog(int seconds, int signal);
void stopCrashWatchdog();

// Starts `exe` with `argv` (null-terminated) as a new process without
// allocating: a fork that runs no fork handlers, the child's signal mask
// cleared (a handler's blocked signal would outlive the exec), then exec;
// the child ends with 127 when the exec fails. Returns the child's id, or
// -1.
int startProcessFromHandler(const char* exe, char* const argv[]);

// The calling thread's id as the kernel knows it.
long currentThreadId();

} // namespace reelkit::platform
