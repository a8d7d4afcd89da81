#include "platform/toolname.h"

namespace reelkit::platform {

QString toolFileName(const QString& windowsName)
{
#ifdef Q_OS_WIN
    return windowsName;
#else
    if (windowsName.endsWith(QLatin1String(".exe"), Qt::CaseInsensitive))
        return windowsName.left(windowsName.size() - 4);
    return windowsName;
#endif
}

} // namespace reelkit::platform
