#pragma once

#include <QByteArray>
#include <QtGlobal>

namespace reelkit::platform {

// What the system says of its physical memory, in bytes; -1 where unknown.
struct MemoryStatus
{
    qint64 totalBytes = -1;
    qint64 availableBytes = -1;

    // Per cent of physical memory in use (0..100), or -1 when unknown.
    int loadPercent() const;
};

// Reads the kernel's figures: /proc/meminfo (MemTotal, MemAvailable), falling
// back to sysinfo(2) (freeram + bufferram) when the file is unreadable.
MemoryStatus memoryStatus();

// Parses the text of /proc/meminfo; fields in kB, multiplied by 1024.
MemoryStatus parseMemInfo(const QByteArray& text);

} // namespace reelkit::platform
