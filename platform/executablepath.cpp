/*
 * Finds the program's folder through the kernel's /proc/self/exe link, falling back to the current
 * directory when the link gives no target.
 */
#include "platform/executablepath.h"

#include <QDir>
#include <QFileInfo>

namespace reelkit::platform {

QString executableDirectory()
{
    const QString exe = QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget();
    if (exe.isEmpty())
        return QDir::currentPath();
    return QFileInfo(exe).absolutePath();
}

} // namespace reelkit::platform
