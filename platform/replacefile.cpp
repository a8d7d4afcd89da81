/*
 * Renames through the C library, with both paths in Qt's file name encoding.
 */
#include "platform/replacefile.h"

#include <QFile>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace reelkit::platform {

bool replaceFile(const QString& from, const QString& to, QString* error)
{
    // rename(2) replaces the target atomically.
    if (std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0)
        return true;
    // `error` may be null; on success it keeps its old content.
    if (error)
        *error = QString::fromLocal8Bit(std::strerror(errno));
    return false;
}

} // namespace reelkit::platform
