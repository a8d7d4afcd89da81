/*
 * Reports how much physical memory there is and how much is available. memoryStatus takes the
 * figures from parseMemInfo first and asks sysinfo only for fields still at -1; loadPercent turns
 * the two into a share in use.
 */
#include "platform/memorystatus.h"

#include <QFile>
#include <QList>

#include <sys/sysinfo.h>

namespace reelkit::platform {

int MemoryStatus::loadPercent() const
{
    // Unknown fields are -1 and end here, as does an available figure above the total, which keeps
    // the result within 0..100.
    if (totalBytes <= 0 || availableBytes < 0 || availableBytes > totalBytes)
        return -1;
    // The division rounds down: 16000 in total with 4100 available gives 74.
    return int((totalBytes - availableBytes) * 100 / totalBytes);
}

MemoryStatus parseMemInfo(const QByteArray& text)
{
    MemoryStatus status;
    const QList<QByteArray> lines = text.split('\n');
    for (const QByteArray& line : lines) {
        const int colon = line.indexOf(':');
        if (colon <= 0)
            continue;
        const QByteArray key = line.left(colon).trimmed();
        QByteArray value = line.mid(colon + 1).trimmed();
        if (value.endsWith("kB"))
            value.chop(2);
        bool ok = false;
        // "MemTotal: 2048 kB" has become "2048 " by now; the second trim removes the space before
        // the number is read.
        const qint64 kib = value.trimmed().toLongLong(&ok);
        if (!ok || kib < 0)
            continue;
        if (key == "MemTotal")
            status.totalBytes = kib * 1024;
        else if (key == "MemAvailable")
            status.availableBytes = kib * 1024;
    }
    return status;
}

MemoryStatus memoryStatus()
{
    MemoryStatus status;
    QFile file(QStringLiteral("/proc/meminfo"));
    if (file.open(QIODevice::ReadOnly))
        status = parseMemInfo(file.readAll());
    if (status.totalBytes >= 0 && status.availableBytes >= 0)
        return status;
    struct sysinfo info
    {
    };
    if (sysinfo(&info) == 0) {
        // sysinfo counts in units of mem_unit bytes; zero is taken as one byte.
        const qint64 unit = info.mem_unit ? qint64(info.mem_unit) : 1;
        if (status.totalBytes < 0)
            status.totalBytes = qint64(info.totalram) * unit;
        if (status.availableBytes < 0)
            status.availableBytes = (qint64(info.freeram) + qint64(info.bufferram)) * unit;
    }
    return status;
}

} // namespace reelkit::platform
