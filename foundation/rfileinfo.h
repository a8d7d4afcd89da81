#pragma once

#include "reelkit_export.h"

#include <QFileInfo>
#include <QString>

// A file recognised without reading it: its identity text (upper-cased name,
// modification time and size) and the MD5 of that text or of its bytes. Every
// answer looks at the file afresh, so a kept object sees later changes.
class REELKIT_EXPORT RFileInfo
{
public:
    RFileInfo();
    RFileInfo(const QString& path);
    RFileInfo(const RFileInfo& other);
    RFileInfo& operator=(const RFileInfo& other);
    ~RFileInfo();

    // Upper-cased file name, "yyyy-MM-dd HH:mm:ss" modification time (local
    // time) and the size in bytes, joined without separators.
    QString getIDStr() const;
    // With the identity flag the MD5 of getIDStr(), otherwise the MD5 of the
    // file's bytes; for a missing file a random digest, new on every call.
    QString getMD5(bool identity) const;
    // The file exists and is larger than 100 bytes.
    bool isValid() const;

private:
    QFileInfo current() const;

    QFileInfo m_info;
};
