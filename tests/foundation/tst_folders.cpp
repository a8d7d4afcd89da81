// The folder functions against the sandbox's real folders.

#include "logcapture.h"

#include "foundation/dllglobal.h"
#include "foundation/folders.h"

#include <QCoreApplication>
#include <QDir>
#include <QPointer>
#include <QStandardPaths>
#include <QtTest>

#include <sys/stat.h>
#include <unistd.h>

namespace {

using FolderFunction = QString (*)(const QString&);

// One row of the folder table: the function under test, the standard location its result is built
// on, and whether an application-name level has to be added to that location by hand.
struct FolderKind
{
    const char* name;
    FolderFunction function;
    QStandardPaths::StandardLocation location;
    // True where expectedFolder has to insert the name itself. It is false for the data folder
    // because AppDataLocation already ends in the application name, and false for audio, movie and
    // picture because those paths carry no application name at all.
    bool withAppName;
};

// folderTable_data passes positions in this array to folderTable, so a new folder function needs
// only a new row here to be checked with all three sub-folder values.
const FolderKind kFolders[] = {
    { "data", &getAppDataFolder, QStandardPaths::AppDataLocation, false },
    { "documents", &getDocFolder, QStandardPaths::DocumentsLocation, true },
    { "temp", &getTempFolder, QStandardPaths::TempLocation, true },
    { "audio", &getAudioFolder, QStandardPaths::MusicLocation, false },
    { "movie", &getMovieFolder, QStandardPaths::MoviesLocation, false },
    { "picture", &getPicFolder, QStandardPaths::PicturesLocation, false },
};

// Builds the expected path from Qt's own answer instead of from another folder function. For
// "documents" with sub "logs" under FolderApp the result is the documents location plus
// "/FolderApp/logs/". The path is put together with '/' and turned into native separators once, at
// the end.
QString expectedFolder(const FolderKind& kind, const QString& sub)
{
    QString folder = QStandardPaths::writableLocation(kind.location) + QLatin1Char('/');
    if (kind.withAppName)
        folder += QCoreApplication::applicationName() + QLatin1Char('/');
    // An empty sub adds no level. Appending it anyway would leave two separators at the end, which
    // folderTable rejects.
    if (!sub.isEmpty())
        folder += sub + QLatin1Char('/');
    return QDir::toNativeSeparators(folder);
}

// Has no trailing separator, so callers add '/' themselves before the folder name.
QString tempLocation()
{
    return QStandardPaths::writableLocation(QStandardPaths::TempLocation);
}

} // namespace

class TestFolders : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void folderTable_data();
    void folderTable();
    void applicationNameFollowed();
    void sharedDataRoot();
    void applicationFolder();
    void makeDir();
    void programFiles_data();
    void programFiles();
    void tempFolderIsPrivate();
    void tempFolderRefusesLink();
    void tempFolderRefusesForeignOwner();
    void tempFolderWhenBothNamesTaken();
    // Qt Test runs the slots in declaration order, and this one has to come before
    // projectLibraryRoot. It expects the single log line of the first getBestDrive call in the
    // process, and projectLibraryRoot calls getBestDrive too.
    void bestDriveFallsBackToDocuments();
    void projectLibraryRoot();
    void discFreeSpace();
    // Stays last because it leaves DllGlobal::gloablObj null for the rest of the process.
    void dllGlobalClean();
};

// The expected paths contain the application name, so it is fixed before the first row runs. Tests
// that switch to another name put this one back at their end.
void TestFolders::initTestCase()
{
    QCoreApplication::setApplicationName(QStringLiteral("FolderApp"));
}

// Makes 18 rows, six folders times three sub-folders. A row carries the index into kFolders, not
// the entry, so FolderKind needs no metatype registration.
void TestFolders::folderTable_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("sub");
    for (int k = 0; k < int(sizeof(kFolders) / sizeof(kFolders[0])); ++k) {
        // Covers no sub-folder, a single level and a nested one. The nested "a/b" shows that
        // missing parents are created as well.
        for (const QString& sub : { QString(), QStringLiteral("logs"), QStringLiteral("a/b") })
            QTest::addRow("%s/%s", kFolders[k].name, sub.isEmpty() ? "empty" : qPrintable(sub))
                << k << sub;
    }
}

// Checks the text of the path and its effect on disk: the function must return exactly one
// trailing separator and must also have created the folder it names.
void TestFolders::folderTable()
{
    QFETCH(int, kind);
    QFETCH(QString, sub);
    const FolderKind& folder = kFolders[kind];
    const QString path = folder.function(sub);
    QCOMPARE(path, expectedFolder(folder, sub));
    const QString separator(QDir::separator());
    QVERIFY(path.endsWith(separator));
    QVERIFY(!path.endsWith(separator + separator));
    QVERIFY(QFileInfo(path).isDir());
    if (sub == QLatin1String("a/b"))
        QVERIFY(QFileInfo(expectedFolder(folder, QStringLiteral("a"))).isDir());
}

// Renames the application between calls in one process. A folder function that kept its first
// result would still return the FolderApp path and fail here.
void TestFolders::applicationNameFollowed()
{
    const QString before = getDocFolder(QStringLiteral("x"));
    QCoreApplication::setApplicationName(QStringLiteral("RenamedApp"));
    const QString sep(QDir::separator());
    QVERIFY(getAppDataFolder().endsWith(sep + QStringLiteral("RenamedApp") + sep));
    QCOMPARE(getDocFolder(QStringLiteral("x")),
        QDir::toNativeSeparators(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)
            + QStringLiteral("/RenamedApp/x/")));
    QVERIFY(getTempFolder().endsWith(sep + QStringLiteral("RenamedApp") + sep));
    QVERIFY(before != getDocFolder(QStringLiteral("x")));
    QCoreApplication::setApplicationName(QStringLiteral("FolderApp"));
}

// The shared root sits above the application's own folder and, unlike the per-kind folders, comes
// back without a trailing slash. Callers have to add one before appending a name.
void TestFolders::sharedDataRoot()
{
    const QString root = getAppDataNoAppFolder();
    QCOMPARE(root, QDir(qEnvironmentVariable("XDG_DATA_HOME")).absolutePath());
    QVERIFY(!root.endsWith(QLatin1Char('/')));
}

// Without an argument the result uses '/' and ends in exactly one. The true and false forms can be
// compared for equality because the native separator is '/' on the systems this test builds for.
void TestFolders::applicationFolder()
{
    const QString dir = appDir();
    QVERIFY(dir.endsWith(QLatin1Char('/')));
    QVERIFY(!dir.endsWith(QStringLiteral("//")));
    QVERIFY(!dir.contains(QLatin1Char('\\')));
    QCOMPARE(dir, QCoreApplication::applicationDirPath() + QLatin1Char('/'));
    QCOMPARE(appDir(true), appDir(false));
    QCOMPARE(appDir(true),
        QDir::toNativeSeparators(QCoreApplication::applicationDirPath()) + QDir::separator());
}

// The second argument decides about missing parents: with true "one/two" is created in one go,
// with false a child of a missing folder is refused and logged.
void TestFolders::makeDir()
{
    const QString base = QDir::currentPath() + QStringLiteral("/made");
    {
        // This capture ends with the block, so the check that success is silent stays apart from
        // the failure message expected below.
        LogCapture log;
        MakeDir(base + QStringLiteral("/one/two"), true);
        QVERIFY(QFileInfo(base + QStringLiteral("/one/two")).isDir());
        MakeDir(base + QStringLiteral("/one/two"), true); // exists: nothing happens
        QVERIFY(log.messages().isEmpty());
    }
    LogCapture log;
    // The folder "missing" is never created, so making "child" inside it cannot succeed without
    // creating parents.
    const QString orphan = base + QStringLiteral("/missing/child");
    MakeDir(orphan, false);
    QVERIFY(!QFileInfo::exists(orphan));
    QCOMPARE(
        log.messages(QtInfoMsg), QStringList(QStringLiteral("MakeDir,failed: \"%1\"").arg(orphan)));
}

// An empty QByteArray sets the variable to an empty value on Unix, so these rows also require an
// empty variable to count as not set.
void TestFolders::programFiles_data()
{
    QTest::addColumn<QByteArray>("programFiles");
    QTest::addColumn<QByteArray>("systemRoot");
    QTest::addColumn<QString>("expected");
    QTest::newRow("set") << QByteArray("D:\\Apps") << QByteArray() << QStringLiteral("D:/Apps");
    // Only the presence of SystemRoot matters in this row. The result is built on
    // QDir::rootPath(), which gives "/Program Files" on Unix, and not on the "C:\Windows" value.
    QTest::newRow("system root only") << QByteArray() << QByteArray("C:\\Windows")
                                      << QDir::rootPath() + QStringLiteral("Program Files");
    QTest::newRow("neither") << QByteArray() << QByteArray() << QStringLiteral("C:/Program Files");
}

void TestFolders::programFiles()
{
    QFETCH(QByteArray, programFiles);
    QFETCH(QByteArray, systemRoot);
    QFETCH(QString, expected);
    qputenv("ProgramFiles", programFiles);
    qputenv("SystemRoot", systemRoot);
    QCOMPARE(osProgramFilesDir(), expected);
    QVERIFY(!osProgramFilesDir().contains(QStringLiteral("//")));
    // The variables are process-wide, so they are removed again before the next row or test.
    qunsetenv("ProgramFiles");
    qunsetenv("SystemRoot");
}

void TestFolders::tempFolderIsPrivate()
{
    // No other test uses this name, so the folder is created by the call below and its mode is the
    // one given at creation, not one left over from earlier use.
    QCoreApplication::setApplicationName(QStringLiteral("TempFresh"));
    const QString folder = getTempFolder();
    QCOMPARE(folder, QDir::toNativeSeparators(tempLocation() + QStringLiteral("/TempFresh/")));
    struct stat info
    {
    };
    QCOMPARE(lstat(QFile::encodeName(folder).constData(), &info), 0);
    // The mask keeps only the permission bits and drops the file type. 0700 gives access to the
    // owner and to nobody else, whatever the umask would have allowed.
    QCOMPARE(int(info.st_mode & 0777), 0700);
    QCOMPARE(info.st_uid, geteuid());
    QCoreApplication::setApplicationName(QStringLiteral("FolderApp"));
}

// With a link under the plain name, the function has to move on to a name with the user id added,
// for example "TempLinked-1000" for user 1000.
void TestFolders::tempFolderRefusesLink()
{
    // Someone planted a link where the application's folder goes.
    const QString elsewhere = QDir::currentPath() + QStringLiteral("/link-target");
    QVERIFY(QDir().mkpath(elsewhere));
    QVERIFY(QFile::link(elsewhere, tempLocation() + QStringLiteral("/TempLinked")));
    QCoreApplication::setApplicationName(QStringLiteral("TempLinked"));
    const QString folder = getTempFolder(QStringLiteral("work"));
    QCOMPARE(folder,
        QDir::toNativeSeparators(
            tempLocation() + QStringLiteral("/TempLinked-%1/work/").arg(geteuid())));
    QVERIFY(QFileInfo(folder).isDir());
    // Nothing may have been created through the link: a "work" folder in here would mean it had
    // been followed.
    QVERIFY(QDir(elsewhere).isEmpty());
    QCoreApplication::setApplicationName(QStringLiteral("FolderApp"));
}

// A real folder that belongs to another user must be passed over in the same way as a link. The
// test continues only as root, where geteuid() is 0, so the expected name is "TempForeign-0".
void TestFolders::tempFolderRefusesForeignOwner()
{
    if (geteuid() != 0)
        QSKIP("giving a folder to another user needs root");
    const QString foreign = tempLocation() + QStringLiteral("/TempForeign");
    QVERIFY(QDir().mkpath(foreign));
    QCOMPARE(chown(QFile::encodeName(foreign).constData(), 65534, 65534), 0);
    QCoreApplication::setApplicationName(QStringLiteral("TempForeign"));
    QCOMPARE(
        getTempFolder(), QDir::toNativeSeparators(foreign + QStringLiteral("-%1/").arg(geteuid())));
    // The other user's folder has to stay untouched, even though root would be able to write into
    // it.
    QVERIFY(QDir(foreign).isEmpty());
    QCoreApplication::setApplicationName(QStringLiteral("FolderApp"));
}

// Blocks the plain name and the one with the user id, which leaves the "tmp" folder below the
// cache location as the last choice. Unlike the first fallback, this one is expected to leave a
// message in the log.
void TestFolders::tempFolderWhenBothNamesTaken()
{
    const QString name = QStringLiteral("TempTaken");
    const QString elsewhere = QDir::currentPath() + QStringLiteral("/taken-target");
    QVERIFY(QDir().mkpath(elsewhere));
    QVERIFY(QFile::link(elsewhere, tempLocation() + QLatin1Char('/') + name));
    QVERIFY(QFile::link(elsewhere,
        tempLocation() + QLatin1Char('/') + name + QStringLiteral("-%1").arg(geteuid())));
    QCoreApplication::setApplicationName(name);
    LogCapture log;
    const QString folder = getTempFolder();
    QCOMPARE(folder,
        QDir::toNativeSeparators(QStandardPaths::writableLocation(QStandardPaths::CacheLocation)
            + QStringLiteral("/tmp/")));
    // Makes sure the fallback stayed inside the sandbox's cache folder.
    QVERIFY(folder.startsWith(QDir::toNativeSeparators(qEnvironmentVariable("XDG_CACHE_HOME"))));
    QVERIFY(QFileInfo(folder).isDir());
    QVERIFY(QDir(elsewhere).isEmpty());
    QVERIFY(log.contains(QStringLiteral("getTempFolder,not private:")));
    QCoreApplication::setApplicationName(QStringLiteral("FolderApp"));
}

void TestFolders::bestDriveFallsBackToDocuments()
{
    // This OS has no drive letters: the documents folder is chosen, logged
    // once and kept, even after the application name changes.
    LogCapture log;
    const QString best = getBestDrive();
    QCOMPARE(best, getDocFolder());
    // The free size is "0.00 B" because no drive was picked and so no free space was measured. The
    // documents path is used only as a replacement.
    QCOMPARE(log.messages(QtInfoMsg),
        QStringList(QStringLiteral("Set Cache Path: \"%1\" Free Size: \"0.00 B\"").arg(best)));
    QCoreApplication::setApplicationName(QStringLiteral("OtherName"));
    QCOMPARE(getBestDrive(), best);
    // Counts messages of every level, so a second call that chose again and logged again would
    // raise this to 2.
    QCOMPARE(log.messages().size(), 1);
    QCoreApplication::setApplicationName(QStringLiteral("FolderApp"));
}

void TestFolders::projectLibraryRoot()
{
    const QString root = get_project_lib_root();
    const QString sep(QDir::separator());
    // The name is appended directly because the folder from getBestDrive already ends in a
    // separator. The next check would catch a doubled one.
    QCOMPARE(root, getBestDrive() + QStringLiteral("Reelstone Projects") + sep);
    QVERIFY(!root.contains(sep + sep));
    QVERIFY(QFileInfo(root).isDir());
}

void TestFolders::discFreeSpace()
{
    QVERIFY(getDiscFreeSpace(QDir::currentPath()) > 0);
    // A path that does not exist reports 0, not a negative error value, so callers can compare the
    // result with a needed size directly.
    QCOMPARE(getDiscFreeSpace(QStringLiteral("/no/such/volume/here")), qint64(0));
}

void TestFolders::dllGlobalClean()
{
    // No event loop runs here, as at shut-down: the parent object and its
    // children are released by Clean itself, not left to a loop that is over.
    QVERIFY(DllGlobal::gloablObj != nullptr);
    // QPointer turns null when its object is destroyed, which shows that the child was deleted
    // along with its parent. With deleteLater it would still be set after Clean, since no event
    // loop runs to carry out the deletion.
    QPointer<QObject> child = new QObject(DllGlobal::gloablObj);
    DllGlobal::Clean();
    QVERIFY(DllGlobal::gloablObj == nullptr);
    QVERIFY(child.isNull());
    DllGlobal::Clean(); // already gone: nothing happens
    QVERIFY(DllGlobal::gloablObj == nullptr);
    // A null parent is valid in Qt, so code that creates objects under gloablObj after Clean gets
    // an object without an owner and does not crash.
    QObject orphan(DllGlobal::gloablObj);
    QVERIFY(orphan.parent() == nullptr);
}

QTEST_GUILESS_MAIN(TestFolders)
#include "tst_folders.moc"
