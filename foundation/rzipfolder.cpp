#include "foundation/rzipfolder.h"

#include "foundation/folders.h"
#include "foundation/zipwalk_p.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtConcurrent>

#include <JlCompress.h>
#include <quazip.h>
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

// Opens the archive and checks every entry; false when it cannot be read or
// holds an entry that must not be extracted.
bool archiveIsSafe(const QString& zipFile)
{
    QuaZip zip(zipFile);
    if (!zip.open(QuaZip::mdUnzip)) {
        qInfo() << "Decompress Folder failed, cannot read the archive:" << zipFile;
        return false;
    }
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
    }
    if (safe && zip.getZipError() != UNZ_OK) {
        qInfo() << "Decompress Folder failed, cannot read the archive:" << zipFile;
        safe = false;
    }
    zip.close();
    return safe;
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
    QFuture<bool> job = QtConcurrent::run([zipFile, targetFolder] {
        if (!archiveIsSafe(zipFile))
            return false;
        MakeDir(targetFolder, true);
        return !JlCompress::extractDir(zipFile, targetFolder).isEmpty();
    });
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
