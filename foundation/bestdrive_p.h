#pragma once

#include "platform/drives.h"

#include <QList>
#include <QString>

namespace reelkit {

struct BestDriveChoice
{
    QString root; // empty when no drive qualifies
    qint64 freeBytes = 0;
};

// Walks the drives in their order and keeps the fixed, existing drive other
// than C: with strictly the most free bytes: the system drive and a drive
// without free bytes are never chosen, and of equal drives the first wins.
BestDriveChoice chooseBestDrive(const QList<platform::DriveInfo>& drives);

} // namespace reelkit
