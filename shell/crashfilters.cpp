/*
 * Both filters forward to reelkit::runCrashFilter() and differ only in the flag they pass.
 */
#include "shell/crashfilters.h"

#include "shell/crashreporter_p.h"

LONG CrashReportFilter(EXCEPTION_POINTERS* pointers)
{
    return reelkit::runCrashFilter(pointers, true);
}

LONG CrashDumpFilter(EXCEPTION_POINTERS* pointers)
{
    return reelkit::runCrashFilter(pointers, false);
}
