/*
 * Tests the helpers that show files, open URLs, power off and sleep, using a private D-Bus daemon
 * and an xdg-open that records its arguments. initTestCase points both bus address variables at
 * that daemon and moves two fake services to their own thread; each fake notes its calls under a
 * mutex, and the test thread reads them back. Qt Test runs the slots in the order of declaration,
 * and the fallback tests rely on it: they need a bus without a file manager, while
 * showInFolderAsksTheFileManager registers one that stays until cleanup.
 */
#include "foundation/shellutils.h"
#include "platform/desktopshell.h"

#include "privatebus.h"
#include "testfiles.h"
#include "waitfor.h"
#include "xdgopenshim.h"

#include <QDBusConnection>
#include <QDBusContext>
#include <QDBusMessage>
#include <QDir>
#include <QFile>
#include <QMutex>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <QUrl>
#include <QtTest>

using reelkit::platform::ShowRequest;

// Stand-ins for the desktop's services; they live on a thread of their own so
// that the library's blocking calls from the test thread get answered.
class FakeFileManager : public QObject, protected QDBusContext
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.FileManager1")

public:
    // Returns a copy made under the lock, since the slots append on the service thread while the
    // test thread reads.
    QStringList calls() const
    {
        QMutexLocker lock(&m_mutex);
        return m_calls;
    }

public slots:
    // ExportAllSlots publishes the slots by name and argument types, so renaming one or changing
    // its parameters means that D-Bus callers no longer find the method.
    void ShowItems(const QStringList& uris, const QString& startupId)
    {
        record("ShowItems", uris, startupId);
    }
    void ShowFolders(const QStringList& uris, const QString& startupId)
    {
        record("ShowFolders", uris, startupId);
    }

private:
    void record(const QString& method, const QStringList& uris, const QString& startupId)
    {
        QMutexLocker lock(&m_mutex);
        // One line per call, such as "ShowItems a|b [id]", lets a single list comparison check
        // method, arguments and order.
        m_calls << method + " " + uris.join("|") + " [" + startupId + "]";
    }
    mutable QMutex m_mutex;
    QStringList m_calls;
};

class FakeLogin1 : public QObject, protected QDBusContext
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.login1.Manager")

public:
    QList<bool> calls() const
    {
        QMutexLocker lock(&m_mutex);
        return m_calls;
    }
    // Called from the test thread while PowerOff reads the flag on the service thread, hence the
    // lock.
    void setRefuse(bool refuse)
    {
        QMutexLocker lock(&m_mutex);
        m_refuse = refuse;
    }

public slots:
    void PowerOff(bool interactive)
    {
        QMutexLocker lock(&m_mutex);
        m_calls << interactive;
        // The call is recorded before this check, so refused requests count too. sendErrorReply
        // comes from QDBusContext, works only while a D-Bus call is being handled, and takes the
        // place of the normal empty reply.
        if (m_refuse)
            sendErrorReply(
                "org.freedesktop.login1.BlockedByInhibitor", "Operation inhibited by \"editor\"");
    }

private:
    mutable QMutex m_mutex;
    QList<bool> m_calls;
    bool m_refuse = false;
};

class TestShellUtils : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void showRequest_data();
    void showRequest();
    void showInFolderFallsBackToXdgOpen();
    void openUrlFallsBackToXdgOpen();
    void showInFolderAsksTheFileManager();
    void powerOff();
    void sleepNoBlockDispatchesEvents();
    void sleepNoBlockReturnsAtOnce_data();
    void sleepNoBlockReturnsAtOnce();

private:
    QStringList shimLines() const { return m_shim.lines(); }

    PrivateBus m_bus;
    QTemporaryDir m_dir;
    // Built from m_dir's path, so it must stay declared after m_dir: members are initialised in
    // declaration order.
    XdgOpenShim m_shim { m_dir.path() };
    QThread m_serviceThread;
    FakeFileManager* m_fileManager = nullptr;
    FakeLogin1* m_login = nullptr;
};

void TestShellUtils::initTestCase()
{
    QVERIFY(m_dir.isValid());
    QVERIFY2(m_bus.start(), "dbus-daemon did not start");
    // Both buses are the test's own: nothing reaches the machine's buses.
    qputenv("DBUS_SESSION_BUS_ADDRESS", m_bus.address().toUtf8());
    qputenv("DBUS_SYSTEM_BUS_ADDRESS", m_bus.address().toUtf8());

    // An "xdg-open" that records its arguments, one per line.
    QVERIFY(m_shim.install());

    m_serviceThread.start();
    // Created without a parent, because moveToThread refuses objects that have one;
    // cleanupTestCase therefore deletes both fakes by hand.
    m_fileManager = new FakeFileManager;
    m_login = new FakeLogin1;
    m_fileManager->moveToThread(&m_serviceThread);
    m_login->moveToThread(&m_serviceThread);
}

// Order matters: the connection goes first so no new calls arrive, then the thread is stopped and
// joined, and only then can the fakes be deleted from this thread.
void TestShellUtils::cleanupTestCase()
{
    QDBusConnection::disconnectFromBus("fake-services");
    m_serviceThread.quit();
    m_serviceThread.wait();
    delete m_fileManager;
    delete m_login;
}

void TestShellUtils::showRequest_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<int>("action");
    QTest::addColumn<QString>("target");

    // Resolves symbolic links in the temporary path, so that the expected targets match even where
    // the library returns resolved paths.
    const QString base = QDir(m_dir.path()).canonicalPath();
    QDir().mkpath(base + "/folder");
    QVERIFY(writeBytes(base + "/folder/file.txt", QByteArray()));
    QTest::newRow("file") << base + "/folder/file.txt" << int(ShowRequest::SelectItem)
                          << base + "/folder/file.txt";
    QTest::newRow("folder") << base + "/folder" << int(ShowRequest::OpenFolder) << base + "/folder";
    // A missing file falls back to opening its parent folder; when the parent is missing too, as
    // in the next row, there is nothing to show and the target is empty.
    QTest::newRow("missing file in existing folder")
        << base + "/folder/gone.txt" << int(ShowRequest::OpenFolder) << base + "/folder";
    QTest::newRow("missing folder")
        << base + "/nothere/gone.txt" << int(ShowRequest::Nothing) << "";
    QTest::newRow("empty") << "" << int(ShowRequest::Nothing) << "";
}

void TestShellUtils::showRequest()
{
    QFETCH(QString, path);
    QFETCH(int, action);
    QFETCH(QString, target);
    const ShowRequest request = reelkit::platform::showRequestFor(path);
    QCOMPARE(int(request.action), action);
    QCOMPARE(request.target, target);
}

void TestShellUtils::showInFolderFallsBackToXdgOpen()
{
    // No file manager owns its name on this bus yet.
    const QString base = QDir(m_dir.path()).canonicalPath();
    QDir().mkpath(base + "/shown");
    QVERIFY(writeBytes(base + "/shown/a file.txt", QByteArray()));
    m_shim.clear();

    // Neither of these two calls may launch anything; a line from either would break the exact
    // comparison at the end.
    ShowInFolder("");
    ShowInFolder(base + "/nothere/gone.txt");
    ShowInFolder(base + "/shown/a file.txt");
    // The launched program writes its line in its own time. Waiting for it before the next call
    // keeps the count of lines tied to the calls made so far.
    QVERIFY(waitFor([&] { return shimLines().size() >= 1; }));
    ShowInFolder(base + "/shown/missing.txt");
    QVERIFY(waitFor([&] { return shimLines().size() >= 2; }));
    // Both calls give the folder: xdg-open has no way to select an item, so the existing file is
    // reduced to its parent just like the missing one.
    QCOMPARE(shimLines(), QStringList({ base + "/shown", base + "/shown" }));
}

void TestShellUtils::openUrlFallsBackToXdgOpen()
{
    m_shim.clear();
    // The characters &, $( ) and ; would split or run parts of this text in a shell. It has to
    // arrive as one unchanged argument.
    const QString url = "https://example.invalid/p?a=1&b=$(touch x);c";
    OpenUrl(url);
    QVERIFY(waitFor([&] { return !shimLines().isEmpty(); }));
    QCOMPARE(shimLines(), QStringList { url });
}

void TestShellUtils::showInFolderAsksTheFileManager()
{
    QDBusConnection services = QDBusConnection::connectToBus(m_bus.address(), "fake-services");
    QVERIFY(services.isConnected());
    QVERIFY(services.registerObject(
        "/org/freedesktop/FileManager1", m_fileManager, QDBusConnection::ExportAllSlots));
    QVERIFY(services.registerService("org.freedesktop.FileManager1"));

    const QString base = QDir(m_dir.path()).canonicalPath();
    QDir().mkpath(base + "/dbus dir");
    QVERIFY(writeBytes(base + "/dbus dir/ü.txt", QByteArray()));
    m_shim.clear();

    // An existing file should lead to ShowItems and a folder to ShowFolders. The calls are
    // compared without waiting, which relies on ShowInFolder returning only after the service has
    // handled the call.
    ShowInFolder(base + "/dbus dir/ü.txt");
    ShowInFolder(base + "/dbus dir");
    const QString fileUri
        = QUrl::fromLocalFile(base + "/dbus dir/ü.txt").toString(QUrl::FullyEncoded);
    const QString dirUri = QUrl::fromLocalFile(base + "/dbus dir").toString(QUrl::FullyEncoded);
    QCOMPARE(m_fileManager->calls(),
        QStringList({ "ShowItems " + fileUri + " []", "ShowFolders " + dirUri + " []" }));
    // Guards the expectation itself: the two UTF-8 bytes of ü must be percent-encoded in the URI.
    QVERIFY(fileUri.contains("%C3%BC"));
    QVERIFY(shimLines().isEmpty());
}

void TestShellUtils::powerOff()
{
    // connectToBus hands back the existing connection if this name is already in use, so the test
    // works both after the file manager test and when run alone.
    QDBusConnection services = QDBusConnection::connectToBus(m_bus.address(), "fake-services");
    QVERIFY(services.isConnected());
    QVERIFY(services.registerObject(
        "/org/freedesktop/login1", m_login, QDBusConnection::ExportAllSlots));
    QVERIFY(services.registerService("org.freedesktop.login1"));

    QVERIFY(OSShutdown());
    // The single false shows that the request was sent once and as non-interactive.
    QCOMPARE(m_login->calls(), QList<bool> { false });

    m_login->setRefuse(true);
    QVERIFY(!OSShutdown());
    QCOMPARE(m_login->calls(), QList<bool>({ false, false }));

    // Points to a socket that does not exist. The call can only fail here if OSShutdown looks up
    // the address afresh instead of keeping its earlier connection; the unchanged count of 2 shows
    // that the fake was not reached.
    qputenv("DBUS_SYSTEM_BUS_ADDRESS", "unix:path=" + QFile::encodeName(m_dir.filePath("no-bus")));
    QVERIFY(!OSShutdown());
    QCOMPARE(m_login->calls().size(), 2);
    qputenv("DBUS_SYSTEM_BUS_ADDRESS", m_bus.address().toUtf8());
}

void TestShellUtils::sleepNoBlockDispatchesEvents()
{
    bool fired = false;
    // A zero timer fires only when an event loop runs, so the flag proves that sleepNoBlock
    // handled events during its 50 ms.
    QTimer::singleShot(0, this, [&] { fired = true; });
    sleepNoBlock(50);
    QVERIFY(fired);
}

void TestShellUtils::sleepNoBlockReturnsAtOnce_data()
{
    QTest::addColumn<int>("ms");
    QTest::newRow("zero") << 0;
    QTest::newRow("negative") << -5;
}

void TestShellUtils::sleepNoBlockReturnsAtOnce()
{
    // Returning at once means no event loop ran: a posted timer is still due.
    QFETCH(int, ms);
    bool fired = false;
    QTimer::singleShot(0, this, [&] { fired = true; });
    sleepNoBlock(ms);
    QVERIFY(!fired);
    // Shows that the timer was really pending, and lets it fire while the captured local still
    // exists.
    QVERIFY(waitFor([&] { return fired; }));
}

QTEST_MAIN(TestShellUtils)
#include "tst_shellutils.moc"
