/*
 * Picks one drive in a single pass, replacing the best so far when a later one beats it.
 */
#include "foundation/bestdrive_p.h"

namespace reelkit {

BestDriveChoice chooseBestDrive(const QList<platform::DriveInfo>& drives)
{
    BestDriveChoice best;
    for (const platform::DriveInfo& drive : drives) {
        if (!drive.fixed)
            continue;
        if (drive.root.startsWith(QLatin1String("C:"), Qt::CaseInsensitive))
            continue;
        if (!drive.exists)
            continue;
        // The best starts at 0 bytes, so a full drive fails here too.
        if (drive.freeBytes > best.freeBytes) {
            best.root = drive.root;
            best.freeBytes = drive.freeBytes;
        }
    }
    return best;
}

} // namespace reelkit
