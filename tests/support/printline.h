#pragma once

#include <QString>

#include <cstdio>

// For the helper programs tests start (tests/*/programs/): one line on
// standard output, flushed at once, so a test reading the pipe sees it even
// when the program is killed or hangs afterwards.
inline void printLine(const QString& line)
{
    std::fputs(qPrintable(line + QLatin1Char('\n')), stdout);
    std::fflush(stdout);
}
