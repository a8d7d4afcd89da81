#pragma once

#include <QByteArray>
#include <QtGlobal>

namespace reelkit::platform {

// The processors' times since boot, summed over every processor, in units of
// 100 nanoseconds. As the Windows figures do, the kernel time includes the
// idle time.
struct SystemTimes
{
    quint64 idle = 0;
    quint64 kernel = 0;
    quint64 user = 0;
};

// Reads the first ("cpu ") line of /proc/stat, whose fields count clock ticks
// of `ticksPerSecond`: idle = idle + iowait; user = user + nice (guest time is
// already inside user); kernel = system + irq + softirq + steal + idle.
// False for any other line or one with fewer than four fields.
bool parseSystemTimes(const QByteArray& line, long ticksPerSecond, SystemTimes& times);

// The current times from /proc/stat. False when it cannot be read or parsed.
bool systemTimes(SystemTimes& times);

} // namespace reelkit::platform
