#include "platform/cafile.h"

#include <QMutex>

namespace reelkit::platform {

namespace {
QMutex& caMutex()
{
    static QMutex mutex;
    return mutex;
}
QString& caPath()
{
    static QString path;
    return path;
}
} // namespace

void setCaFile(const QString& path)
{
    QMutexLocker lock(&caMutex());
    caPath() = path;
}

QString caFile()
{
    QMutexLocker lock(&caMutex());
    return caPath();
}

} // namespace reelkit::platform
