/*
 * Identifies a file by its name, time and size or by a hash of its content. Each query works on a
 * refreshed copy from current() and leaves the stored QFileInfo as it was.
 */
#include "foundation/rfileinfo.h"

#include "foundation/filehash.h"
#include "foundation/randomids.h"

#include <QDateTime>

RFileInfo::RFileInfo() = default;
RFileInfo::RFileInfo(const QString& path)
    : m_info(path)
{ }
RFileInfo::RFileInfo(const RFileInfo& other) = default;
RFileInfo& RFileInfo::operator=(const RFileInfo& other) = default;
RFileInfo::~RFileInfo() = default;

// QFileInfo keeps what it once read; a fresh look sees a touched or grown file.
QFileInfo RFileInfo::current() const
{
    QFileInfo info(m_info);
    info.refresh();
    return info;
}

QString RFileInfo::getIDStr() const
{
    const QFileInfo info = current();
    // The time is cut to whole seconds, so a change within the same second that keeps the size
    // gives the same text.
    return info.fileName().toUpper()
        + info.lastModified().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))
        + QString::number(info.size());
}

QString RFileInfo::getMD5(bool identity) const
{
    const QFileInfo info = current();
    // Hashing a random number keeps missing files from all sharing one digest.
    if (!info.exists())
        return getMD5String(RandNumber());
    if (identity)
        return getMD5String(getIDStr());
    return getFileMD5(info.absoluteFilePath());
}

bool RFileInfo::isValid() const
{
    const QFileInfo info = current();
    return info.exists() && info.size() > 100;
}
