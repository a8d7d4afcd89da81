#include "platform/privatedirectory.h"

#include <QFile>

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace reelkit::platform {

bool ensurePrivateDirectory(const QString& path)
{
    const QByteArray native = QFile::encodeName(path);
    struct stat info
    {
    };
    if (lstat(native.constData(), &info) != 0) {
        if (errno != ENOENT)
            return false;
        if (mkdir(native.constData(), 0700) != 0 && errno != EEXIST)
            return false;
        if (lstat(native.constData(), &info) != 0)
            return false;
    }
    if (!S_ISDIR(info.st_mode) || info.st_uid != geteuid())
        return false;
    // Ours, but others may write into it (made by an older version, or by
    // hand): anyone could plant links inside, so it is closed first.
    if ((info.st_mode & (S_IWGRP | S_IWOTH)) && chmod(native.constData(), 0700) != 0)
        return false;
    return true;
}

QString userTag()
{
    return QString::number(geteuid());
}

} // namespace reelkit::platform
