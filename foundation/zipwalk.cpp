#include "foundation/zipwalk_p.h"

#include <QCoreApplication>
#include <QDebug>
#include <QFile>
#include <QFileInfo>

#include <JlCompress.h>
#include <quazip.h>
#include <quazipfile.h>
#include <quazipnewinfo.h>

#include <zlib.h>

namespace reelkit {

namespace {

bool isOpenForWriting(const QuaZip* zip)
{
    if (!zip)
        return false;
    const QuaZip::Mode mode = zip->getMode();
    return mode == QuaZip::mdCreate || mode == QuaZip::mdAppend || mode == QuaZip::mdAdd;
}

QString absoluteArchivePath(const QuaZip* zip)
{
    const QFileInfo info(zip->getZipName());
    const QString canonical = info.canonicalFilePath();
    return canonical.isEmpty() ? info.absoluteFilePath() : canonical;
}

bool isTheArchive(const QFileInfo& file, const QString& archivePath)
{
    if (file.absoluteFilePath() == archivePath)
        return true;
    const QString canonical = file.canonicalFilePath();
    return !canonical.isEmpty() && canonical == archivePath;
}

bool walk(QuaZip* zip, const QString& dir, const QDir& root, bool recursive, QDir::Filters filters,
    const QString& archivePath)
{
    const QDir directory(dir);
    if (!directory.exists())
        return false;

    if (directory.absolutePath() != root.absolutePath()) {
        QuaZipFile entry(zip);
        const QString name = root.relativeFilePath(dir) + QLatin1Char('/');
        if (!entry.open(QIODevice::WriteOnly, QuaZipNewInfo(name, dir), nullptr, 0, 0,
                Z_DEFAULT_COMPRESSION, false, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY))
            return false;
        entry.close();
        if (entry.getZipError() != UNZ_OK)
            return false;
    }

    if (recursive) {
        const QFileInfoList folders = directory.entryInfoList(
            filters | QDir::AllDirs | QDir::NoDotAndDotDot, QDir::Unsorted);
        for (const QFileInfo& folder : folders) {
            if (folder.isDir() && !(folder.isSymLink() && (filters & QDir::NoSymLinks)))
                walk(zip, folder.absoluteFilePath(), root, recursive, filters, archivePath);
        }
    }

    const QFileInfoList files = directory.entryInfoList(filters | QDir::Files, QDir::Unsorted);
    for (const QFileInfo& file : files) {
        if (!file.isFile() || isTheArchive(file, archivePath))
            continue;
        const QString path = file.absoluteFilePath();
        if (addFileToZip(zip, path, root.relativeFilePath(path)))
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        else
            qInfo() << "Failed,Compress file failed:" << path;
    }
    return true;
}

} // namespace

bool addFileToZip(QuaZip* zip, const QString& filePath, const QString& entryName)
{
    if (!isOpenForWriting(zip))
        return false;
    // Open the source first: an entry once begun stays in the archive.
    QFile source(filePath);
    if (!source.open(QIODevice::ReadOnly))
        return false;
    QuaZipFile entry(zip);
    if (!entry.open(QIODevice::WriteOnly, QuaZipNewInfo(entryName, filePath), nullptr, 0,
            Z_DEFLATED, Z_DEFAULT_COMPRESSION))
        return false;
    QByteArray buffer(256 * 1024, Qt::Uninitialized);
    bool ok = true;
    for (;;) {
        const qint64 n = source.read(buffer.data(), buffer.size());
        if (n < 0) {
            ok = false;
            break;
        }
        if (n == 0)
            break;
        if (entry.write(buffer.constData(), n) != n) {
            ok = false;
            break;
        }
    }
    entry.close();
    return ok && entry.getZipError() == UNZ_OK;
}

bool addFolderToZip(
    QuaZip* zip, const QString& dir, const QString& rootDir, bool recursive, QDir::Filters filters)
{
    if (!isOpenForWriting(zip))
        return false;
    return walk(zip, dir, QDir(rootDir), recursive, filters, absoluteArchivePath(zip));
}

} // namespace reelkit

// The folder walk under QuaZip's own name, for hosts that drive JlCompress
// themselves: unreadable files are logged and skipped rather than ending the
// walk. The library's own packing calls reelkit::addFolderToZip directly, so
// it does not depend on which definition the loader binds.
bool JlCompress::compressSubDir(
    QuaZip* zip, QString dir, QString origDir, bool recursive, QDir::Filters filters)
{
    return reelkit::addFolderToZip(zip, dir, origDir, recursive, filters);
}
