/*
 * Builds the paths of the standard, temporary and project folders and creates most of them on the
 * way. The folder getters end in withSubFolder, which fixes the separators and calls MakeDir.
 * getBestDrive picks a root for large data and remembers it in a global guarded by a mutex, and
 * get_project_lib_root builds on that root. A folder that cannot be created is only logged, so a
 * returned path may not exist.
 */
#include "foundation/folders.h"

#include "foundation/bestdrive_p.h"
#include "foundation/formatting.h"
#include "platform/drives.h"
#include "platform/executablepath.h"
#include "platform/fileattributes.h"
#include "platform/privatedirectory.h"
#include "platform/windowsversion.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QMutex>
#include <QMutexLocker>
#include <QStandardPaths>
#include <QStorageInfo>

namespace {

// The folder passed in must already end in a separator, because sub is appended as it is. "/d/"
// with "a" gives "/d/a/", and with an empty sub it stays "/d/".
QString withSubFolder(QString folder, const QString& sub)
{
    folder += sub;
    if (!sub.isEmpty())
        folder += QLatin1Char('/');
    folder = QDir::toNativeSeparators(folder);
    MakeDir(folder, true);
    return folder;
}

// location + "/" [+ application name + "/"] + sub [+ "/"], native, created.
QString standardFolder(
    QStandardPaths::StandardLocation location, bool withAppName, const QString& sub)
{
    QString folder = QStandardPaths::writableLocation(location) + QLatin1Char('/');
    if (withAppName)
        folder += QCoreApplication::applicationName() + QLatin1Char('/');
    return withSubFolder(folder, sub);
}

// Replaces every run of doubled native separators by one.
QString mergeDoubledSeparators(QString path)
{
    const QString doubled(2, QDir::separator());
    // One pass only halves a longer run, so it repeats until no pair is left: four separators
    // become two, then one.
    while (path.contains(doubled))
        path.replace(doubled, QString(QDir::separator()));
    return path;
}

// Guards g_bestDrive. getBestDrive holds it during the whole choice, so two threads cannot choose
// at once; it is not recursive, so nothing called under it may call getBestDrive again.
QMutex g_bestDriveMutex;
QString g_bestDrive;

} // namespace

QString appDir(bool)
{
    // applicationDirPath needs an application object; before one exists the platform call supplies
    // the folder.
    const QString folder = QCoreApplication::instance() ? QCoreApplication::applicationDirPath()
                                                        : reelkit::platform::executableDirectory();
    return QDir(folder).absolutePath() + QDir::separator();
}

QString appDir()
{
    // The argument only selects the other overload, whose native separators are turned into
    // slashes below.
    QString folder = appDir(false);
    folder.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    return folder;
}

QString getAppDataFolder(const QString& sub)
{
    return standardFolder(QStandardPaths::AppDataLocation, false, sub);
}

QString getAppDataNoAppFolder()
{
    // cdUp succeeds only when the parent exists, which creating the data folder first normally
    // ensures. If it fails, the data folder itself is returned, with its native separators and
    // trailing one.
    const QString dataFolder = getAppDataFolder(QString());
    QDir dir(dataFolder);
    if (dir.cdUp())
        return dir.absolutePath();
    return dataFolder;
}

QString getDocFolder(const QString& sub)
{
    return standardFolder(QStandardPaths::DocumentsLocation, true, sub);
}

QString getTempFolder(const QString& sub)
{
    // The temporary location is shared with other users here, so the
    // application's folder in it must be ours and no link; another user may
    // have made it first, and then this user's own name is used instead. When
    // both are taken, the folder goes under the user's own cache location,
    // which no one else can write to.
    const QString location = QStandardPaths::writableLocation(QStandardPaths::TempLocation);
    const QString appName = QCoreApplication::applicationName();
    QString folder = location + QLatin1Char('/') + appName;
    if (!reelkit::platform::ensurePrivateDirectory(folder)) {
        const QString fallback = folder + QLatin1Char('-') + reelkit::platform::userTag();
        if (reelkit::platform::ensurePrivateDirectory(fallback)) {
            folder = fallback;
        } else {
            const QString own = QStandardPaths::writableLocation(QStandardPaths::CacheLocation)
                + QStringLiteral("/tmp");
            qInfo() << "getTempFolder,not private:" << folder << fallback << "using:" << own;
            folder = own;
        }
    }
    // None of the three candidates ends in a separator yet, so it is added here. The cache folder
    // has not been created at this point; withSubFolder does that.
    return withSubFolder(folder + QLatin1Char('/'), sub);
}

QString getAudioFolder(const QString& sub)
{
    return standardFolder(QStandardPaths::MusicLocation, false, sub);
}

QString getMovieFolder(const QString& sub)
{
    return standardFolder(QStandardPaths::MoviesLocation, false, sub);
}

QString getPicFolder(const QString& sub)
{
    return standardFolder(QStandardPaths::PicturesLocation, false, sub);
}

void MakeDir(const QString& path, bool withParents)
{
    QDir dir(QDir::toNativeSeparators(path));
    if (dir.exists())
        return;
    // mkdir makes only the last level and fails when the parent is missing.
    const bool made = withParents ? dir.mkpath(dir.path()) : dir.mkdir(dir.path());
    if (!made)
        qInfo() << "MakeDir,failed:" << path;
}

QString osProgramFilesDir()
{
    // The environment variable wins; failing that, the system's root path is used when SystemRoot
    // is set, and a fixed path otherwise. The result is not checked to exist.
    QString programFiles = qEnvironmentVariable("ProgramFiles");
    if (!programFiles.isEmpty())
        return programFiles.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (!qEnvironmentVariable("SystemRoot").isEmpty()) {
        QString root = QDir::rootPath();
        if (!root.endsWith(QLatin1Char('/')))
            root += QLatin1Char('/');
        return root + QStringLiteral("Program Files");
    }
    return QStringLiteral("C:/Program Files");
}

qint64 getDiscFreeSpace(const QString& path)
{
    const QStorageInfo storage(path);
    if (storage.isValid() && storage.isReady() && !storage.isReadOnly())
        return storage.bytesFree();
    return 0;
}

QString getBestDrive()
{
    QMutexLocker lock(&g_bestDriveMutex);
    if (!g_bestDrive.isEmpty() && QDir(g_bestDrive).exists())
        return g_bestDrive;
    // This answer is not remembered, so on these systems the documents folder is worked out again
    // at each call.
    if (reelkit::platform::isWindows7OrLower())
        return getDocFolder(QString());

    const reelkit::BestDriveChoice choice
        = reelkit::chooseBestDrive(reelkit::platform::listDrives());
    QString best = choice.root;
    // An empty root means no drive was chosen. The documents folder is then remembered like a
    // drive, so a drive attached later is not considered while that folder exists.
    if (best.isEmpty())
        best = getDocFolder(QString());
    g_bestDrive = best;
    qInfo() << "Set Cache Path:" << best << "Free Size:" << bytesToSize(choice.freeBytes);
    return best;
}

QString get_project_lib_root()
{
    const QString path = mergeDoubledSeparators(
        QDir::toNativeSeparators(getBestDrive() + QStringLiteral("/Reelstone Projects/")));
    QDir dir(path);
    if (!dir.exists() && !dir.mkpath(path))
        qInfo() << "MakeDir,failed:" << path;
    // Applied at each call, also to a folder that already existed.
    reelkit::platform::setHiddenAttribute(path);
    return path;
}
