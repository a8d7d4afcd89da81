#include "foundation/rzipfolder.h"

#include "foundation/folders.h"
#include "foundation/zipwalk_p.h"
#include "foundation/zipwalkreader_p.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QtConcurrent>

#include <JlCompress.h>
#include <quazip.h>
#include <quazipfile.h>
#include <quazipfileinfo.h>

namespace {

const QDir::Filters packFilters
    = QDir::Dirs | QDir::Files | QDir::NoSymLinks | QDir::NoDotAndDotDot;

bool packFolder(const QString& folder, const QString& zipFile)
{
    QuaZip zip(zipFile);
    zip.setUtf8Enabled(true);
    if (!zip.open(QuaZip::mdCreate))
        return false;
    const bool walked = reelkit::addFolderToZip(&zip, folder, folder, true, packFilters);
    zip.close();
    return walked && zip.getZipError() == UNZ_OK;
}

bool isDriveName(const QString& name)
{
    return name.size() >= 2 && name.at(1) == QLatin1Char(':') && name.at(0).isLetter();
}

// Why the entry may not be extracted into the target; "" when it may.
QString unsafeReason(const QuaZipFileInfo64& info)
{
    if (info.isSymbolicLink())
        return QStringLiteral("symbolic link");
    // Archives made on Windows may separate with backslashes.
    QString name = info.name;
    name.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (name.startsWith(QLatin1Char('/')) || isDriveName(name))
        return QStringLiteral("absolute name");
    const QString cleaned = QDir::cleanPath(name);
    if (cleaned == QLatin1String("..") || cleaned.startsWith(QLatin1String("../")))
        return QStringLiteral("name outside the target");
    return QString();
}

// Checks every entry of an open archive; false when it cannot be read or
// holds an entry that must not be extracted. The entries' facts are kept
// for the extraction, which walks the same list.
bool archiveIsSafe(QuaZip& zip, const QString& zipFile, QList<QuaZipFileInfo64>& entries)
{
    bool safe = true;
    for (bool more = zip.goToFirstFile(); more && safe; more = zip.goToNextFile()) {
        QuaZipFileInfo64 info;
        if (!zip.getCurrentFileInfo(&info)) {
            safe = false;
            break;
        }
        const QString reason = unsafeReason(info);
        if (!reason.isEmpty()) {
            qInfo() << "Decompress Folder refused," << reason.toUtf8().constData()
                    << "entry:" << info.name;
            safe = false;
        }
        entries.append(info);
    }
    if (safe && zip.getZipError() != UNZ_OK) {
        qInfo() << "Decompress Folder failed, cannot read the archive:" << zipFile;
        safe = false;
    }
    return safe;
}

// Creates folders once per extraction: most entries share theirs.
class FolderMaker
{
public:
    bool make(const QString& path)
    {
        if (m_made.contains(path))
            return true;
        if (!QDir().mkpath(path))
            return false;
        m_made.insert(path);
        return true;
    }

private:
    QSet<QString> m_made;
};

// Writes the archive's current entry to `target` (a folder when the name
// ends in "/"), with the permissions the entry records.
bool extractEntry(
    QuaZip& zip, const QuaZipFileInfo64& info, const QString& target, FolderMaker& folders)
{
    QuaZipFile in(&zip);
    if (!in.open(QIODevice::ReadOnly) || in.getZipError() != UNZ_OK)
        return false;
    const bool isFolder = target.endsWith(QLatin1Char('/'));
    if (!folders.make(isFolder ? target : QFileInfo(target).absolutePath()))
        return false;
    const QFile::Permissions permissions = info.getPermissions();
    if (isFolder && QFileInfo(target).isDir()) {
        if (permissions != 0)
            QFile(target).setPermissions(permissions);
        return true;
    }
    QFile out(target);
    if (!out.open(QIODevice::WriteOnly))
        return false;
    // The whole entry in one piece when it is small, else in blocks.
    QByteArray buffer(
        int(qBound<qint64>(4096, qint64(info.uncompressedSize), 1 << 20)), Qt::Uninitialized);
    bool copied = true;
    while (!in.atEnd()) {
        const qint64 n = in.read(buffer.data(), buffer.size());
        if (n <= 0 || out.write(buffer.constData(), n) != n) {
            copied = false;
            break;
        }
    }
    if (!copied || in.getZipError() != UNZ_OK) {
        out.close();
        QFile::remove(target);
        return false;
    }
    out.close();
    // Closing the entry checks its CRC.
    in.close();
    if (in.getZipError() != UNZ_OK || out.error() != QFileDevice::NoError) {
        QFile::remove(target);
        return false;
    }
    if (permissions != 0)
        out.setPermissions(permissions);
    return true;
}

void removeExtracted(const QStringList& files)
{
    // Every one is tried: a folder in the list (which QFile cannot remove)
    // must not keep the files after it.
    for (const QString& path : files) {
        if (!path.endsWith(QLatin1Char('/')))
            QFile::remove(path);
    }
}

// Checks the archive whole, then extracts every entry below the target
// folder. On a failure the files extracted so far are removed again.
// Returns the number of entries extracted (folders included), 0 on failure.
int extractArchive(const QString& zipFile, const QString& targetFolder)
{
    reelkit::ZipWalkReader reader(zipFile);
    if (!reader.open(QIODevice::ReadOnly)) {
        qInfo() << "Decompress Folder failed, cannot read the archive:" << zipFile;
        return 0;
    }
    QuaZip zip(&reader);
    if (!zip.open(QuaZip::mdUnzip)) {
        qInfo() << "Decompress Folder failed, cannot read the archive:" << zipFile;
        return 0;
    }
    QList<QuaZipFileInfo64> entries;
    if (!archiveIsSafe(zip, zipFile, entries)) {
        zip.close();
        return 0;
    }
    MakeDir(targetFolder, true);

    const QDir directory(QDir::cleanPath(targetFolder));
    QString root = directory.absolutePath();
    if (!root.endsWith(QLatin1Char('/')))
        root += QLatin1Char('/');
    FolderMaker folders;
    QStringList extracted;
    int index = 0;
    for (bool more = zip.goToFirstFile(); more; more = zip.goToNextFile(), ++index) {
        const QuaZipFileInfo64& info = entries.at(index);
        const QString target = directory.absoluteFilePath(info.name);
        if (!QDir::cleanPath(target).startsWith(root))
            continue;
        if (!extractEntry(zip, info, target, folders)) {
            removeExtracted(extracted);
            zip.close();
            return 0;
        }
        extracted.append(target);
    }
    zip.close();
    if (zip.getZipError() != UNZ_OK) {
        removeExtracted(extracted);
        return 0;
    }
    return extracted.size();
}

} // namespace

RZipFolder::RZipFolder(QObject* parent)
    : QObject(parent)
{ }

bool RZipFolder::compressFolder(QString folder, QString zipFile)
{
    if (!QDir(folder).exists())
        return false;
    qInfo() << "Compress Folder:" << folder;
    QFuture<bool> job = QtConcurrent::run(packFolder, folder, zipFile);
    job.waitForFinished();
    const bool packed = job.result();
    if (!packed) {
        qInfo() << "Compress Folder failed:" << zipFile;
        QFile::remove(zipFile);
    }
    return packed;
}

bool RZipFolder::decompressFolder(QString zipFile, QString targetFolder)
{
    if (!QFileInfo(zipFile).isFile())
        return false;
    qInfo() << "Decompress Folder:" << zipFile << targetFolder;
    QFuture<bool> job = QtConcurrent::run(
        [zipFile, targetFolder] { return extractArchive(zipFile, targetFolder) > 0; });
    job.waitForFinished();
    return job.result();
}

bool extractZip(const QString& zipFile, const QString& targetFolder)
{
    const bool extracted = RZipFolder::decompressFolder(zipFile, targetFolder);
    if (extracted)
        QFile::remove(zipFile);
    return extracted;
}
