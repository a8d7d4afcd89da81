/*
 * Turns the summary line of /proc/stat into idle, user and kernel times. systemTimes reads the
 * line and asks the system for its tick rate; parseSystemTimes checks, sums and scales the fields.
 * `times` is written only after the fields have parsed.
 */
#include "platform/systemtimes.h"

#include <QFile>
#include <QList>

#include <unistd.h>

namespace reelkit::platform {

bool parseSystemTimes(const QByteArray& line, long ticksPerSecond, SystemTimes& times)
{
    // The blank after "cpu" keeps out the lines of single processors, such as "cpu0".
    if (ticksPerSecond <= 0 || !line.startsWith("cpu "))
        return false;
    const QList<QByteArray> fields = line.mid(4).simplified().split(' ');
    if (fields.size() < 4)
        return false;
    // Fields the line lacks count as zero.
    quint64 ticks[8] = {};
    for (int i = 0; i < 8 && i < fields.size(); ++i) {
        bool ok = false;
        ticks[i] = fields.at(i).toULongLong(&ok);
        if (!ok)
            return false;
    }
    enum
    {
        User,
        Nice,
        System,
        Idle,
        IoWait,
        Irq,
        SoftIrq,
        Steal
    };
    // Scaled in two steps so that the product stays far from overflowing.
    const quint64 toHundredNs = 10000000ULL;
    // Whole seconds first, then the rest: 250 ticks at 100 per second give 20000000 + 5000000.
    const auto scaled = [&](quint64 count) {
        return count / quint64(ticksPerSecond) * toHundredNs
            + count % quint64(ticksPerSecond) * toHundredNs / quint64(ticksPerSecond);
    };
    times.idle = scaled(ticks[Idle] + ticks[IoWait]);
    times.user = scaled(ticks[User] + ticks[Nice]);
    times.kernel = scaled(ticks[System] + ticks[Irq] + ticks[SoftIrq] + ticks[Steal]) + times.idle;
    return true;
}

bool systemTimes(SystemTimes& times)
{
    QFile file(QStringLiteral("/proc/stat"));
    if (!file.open(QIODevice::ReadOnly))
        return false;
    return parseSystemTimes(file.readLine().trimmed(), sysconf(_SC_CLK_TCK), times);
}

} // namespace reelkit::platform
