#pragma once

#include <QList>
#include <QString>
#include <QtGlobal>

namespace reelkit::platform {

// One drive root as the best-drive choice sees it.
struct DriveInfo
{
    QString root; // such as "D:/"
    bool fixed = false; // a local fixed disk (not removable, network or optical)
    bool exists = false;
    qint64 freeBytes = 0;
};

// The drive letters of the machine. This OS has none, so the list is empty and
// large data goes to the documents folder.
QList<DriveInfo> listDrives();

} // namespace reelkit::platform
