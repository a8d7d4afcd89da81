#pragma once

#include "reelkit_export.h"

#include <QObject>
#include <QString>

// Packs folder trees into zip archives and unpacks them. Each operation runs
// on Qt's global thread pool and blocks the caller until it is done.
class REELKIT_EXPORT RZipFolder : public QObject
{
    Q_OBJECT

public:
    explicit RZipFolder(QObject* parent = nullptr);

    // Packs every file and sub-folder below folder (not hidden files, not
    // symbolic links, not the archive itself). A file that cannot be read is
    // logged and left out. False when the folder is missing or the archive
    // cannot be created, written or closed; a broken archive is removed.
    static bool compressFolder(QString folder, QString zipFile);

    // Unpacks the archive into targetFolder, created with its parents. The
    // archive is checked first and refused whole, with nothing written, when
    // an entry is a symbolic link, has an absolute name or would land outside
    // the target. True when at least one file was extracted.
    static bool decompressFolder(QString zipFile, QString targetFolder);
};

// decompressFolder, and on success the archive is removed.
REELKIT_EXPORT bool extractZip(const QString& zipFile, const QString& targetFolder);
