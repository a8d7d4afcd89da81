#pragma once

struct EXCEPTION_POINTERS;
class RGA4Tracker;

namespace reelkit {

// The crash filters' side of a crash: dump, report, closed log, a new
// instance and the events, in that order. Everything the first four need is
// prepared when the filter is installed, so that on the failed thread they
// allocate nothing and take no lock; only the events (which do) come last,
// under a watchdog.

// Installs the filter for every crash of this process (signals and uncaught
// exceptions), after prepareCrashReporting; removeCrashFilter puts back what
// was there before.
using CrashFilter = long (*)(EXCEPTION_POINTERS*);
void installCrashFilter(CrashFilter filter);
void removeCrashFilter();

// Computes, now, the dump's path, the executable, the version texts and the
// new instance's command line. A process started with "--crash" never
// starts another one.
void prepareCrashReporting(bool crashInstance);

// The tracker the events go through, once the application has made it.
void setCrashTracker(RGA4Tracker* tracker);

// The steps of a crash filter; `full` adds the new instance and the events.
long runCrashFilter(EXCEPTION_POINTERS* pointers, bool full);

} // namespace reelkit
