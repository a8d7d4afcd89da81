#pragma once

#include "reelkit_export.h"
#include "shell/crashrecords.h"

// The crash filters RApplication::setupExceptionHandle installs. Each runs on
// the failed thread and writes a dump into the data folder's "logs/dump"
// and the report at the end of the log, then closes the log. The process
// ends after it.

// Also starts the program again with "--crash" (not for a crash inside a Qt
// module, nor when this process is itself such an instance) and then queues
// the events "CrashOS" and "CrashDetails" with the analytics tracker, when
// the application has made one.
REELKIT_EXPORT LONG CrashReportFilter(EXCEPTION_POINTERS* pointers);
// Dump, report and closed log only.
REELKIT_EXPORT LONG CrashDumpFilter(EXCEPTION_POINTERS* pointers);
