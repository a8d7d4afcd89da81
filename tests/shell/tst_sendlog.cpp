// Sending the logs and the crash message's link, with the desktop's file
// manager a stand-in on a message bus of the test's own: the archive as
// python3's zipfile reads it, the log going on in the same file, the zip
// tool beside a program (and never one from PATH), and the link to the log
// folder.

#include "apptest.h"
#include "childprogram.h"
#include "privatebus.h"
#include "systemtool.h"
#include "testfiles.h"
#include "waitfor.h"
#include "widgettest.h"

#include "foundation/folders.h"
#include "foundation/rlogger.h"
#include "shell/rapplication.h"
#include "shell/rbasemainwnd.h"

#include <QDBusConnection>
#include <QDBusContext>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMutex>
#include <QPointer>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <QUrl>
#include <QtTest>

namespace {

// Makes sendLog() callable from the tests through send(), and replaces save() with a counter, so
// the crash test can tell how often saving was asked for without anything being saved.
class Window : public RBaseMainWnd
{
public:
    Window()
        : RBaseMainWnd(true, true, nullptr)
    { }
    void send() { sendLog(); }
    int saves = 0;
    void save() override { ++saves; }
};

} // namespace

// The desktop's file manager, answering on its own thread while the library
// waits for its reply.
class FakeFileManager : public QObject, protected QDBusContext
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.FileManager1")

public:
    // Returns a copy made under the lock, since the test reads it from the main thread while the
    // slots add to the list on the service thread.
    QStringList calls() const
    {
        QMutexLocker lock(&m_mutex);
        return m_calls;
    }

public slots:
    void ShowItems(const QStringList& uris, const QString&) { record("ShowItems", uris); }
    void ShowFolders(const QStringList& uris, const QString&) { record("ShowFolders", uris); }

private:
    void record(const QString& method, const QStringList& uris)
    {
        QMutexLocker lock(&m_mutex);
        m_calls << method + QLatin1Char(' ') + uris.join(QLatin1Char('|'));
    }
    mutable QMutex m_mutex;
    QStringList m_calls;
};

// The bus, the file manager and its thread are set up once and shared by the tests. Calls pile up
// in the file manager over the whole run, so each test first uses newCalls() to skip those made
// before it.
class TestSendLog : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void logsZippedAndShown();
    void zipToolBesideTheProgram();
    void crashMessageOpensTheLogFolder();

private:
    QStringList newCalls();
    PrivateBus m_bus;
    QTemporaryDir m_dir;
    QThread m_serviceThread;
    FakeFileManager* m_fileManager = nullptr;
    int m_seenCalls = 0;
};

void TestSendLog::initTestCase()
{
    QVERIFY(m_dir.isValid());
    QVERIFY2(m_bus.start(), "dbus-daemon did not start");
    // Has to be set before anything uses the session bus, because Qt connects to it once and keeps
    // that connection.
    qputenv("DBUS_SESSION_BUS_ADDRESS", m_bus.address().toUtf8());
    m_serviceThread.start();
    m_fileManager = new FakeFileManager;
    // Exported slots run in the thread their object lives in. Left on the main thread, the object
    // could not answer while that thread is blocked waiting for the reply. It has no parent, as
    // moveToThread() requires.
    m_fileManager->moveToThread(&m_serviceThread);
    QDBusConnection services = QDBusConnection::connectToBus(m_bus.address(), "fake-services");
    QVERIFY(services.isConnected());
    // The object is registered before the service name, so whoever sees the name on the bus can
    // already reach the object.
    QVERIFY(services.registerObject(
        "/org/freedesktop/FileManager1", m_fileManager, QDBusConnection::ExportAllSlots));
    QVERIFY(services.registerService("org.freedesktop.FileManager1"));

    // A zip on PATH that leaves a mark: the library never takes it.
    const QString bin = m_dir.filePath(QStringLiteral("bin"));
    QVERIFY(QDir().mkpath(bin));
    QVERIFY(writeBytes(bin + QStringLiteral("/zip"),
        "#!/bin/sh\necho \"$@\" > \"" + QFile::encodeName(m_dir.filePath("path-zip")) + "\"\n"));
    QVERIFY(QFile::setPermissions(
        bin + QStringLiteral("/zip"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    // The folder goes to the front of PATH, so a lookup there would find this zip ahead of a real
    // one.
    qputenv("PATH", QFile::encodeName(bin) + ':' + qgetenv("PATH"));

    hostApp()->setup_log(QStringLiteral("Default"));
}

void TestSendLog::cleanupTestCase()
{
    // The order matters: first no more calls come in, then the thread ends, and only then is the
    // object deleted, as no event of its own can be running in it by that time.
    QDBusConnection::disconnectFromBus("fake-services");
    m_serviceThread.quit();
    m_serviceThread.wait();
    delete m_fileManager;
}

// Returns the calls made since the last time it was asked. With three recorded and two seen, it
// returns the third and moves the mark to three. Calling it and dropping the result skips all that
// came before.
QStringList TestSendLog::newCalls()
{
    const QStringList calls = m_fileManager->calls();
    const QStringList fresh = calls.mid(m_seenCalls);
    m_seenCalls = calls.size();
    return fresh;
}

void TestSendLog::logsZippedAndShown()
{
    const QString logFile = RLogger::logFile;
    QVERIFY(logFile.endsWith(QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")) + ".log"));
    qInfo() << "before sending";
    newCalls();
    Window window;
    window.send();
    qInfo() << "after sending";

    const QStringList calls = newCalls();
    QCOMPARE(calls.size(), 1);
    QVERIFY2(calls.first().startsWith(QStringLiteral("ShowItems ")), qPrintable(calls.first()));
    // Drops the ten characters of "ShowItems " and leaves the URI.
    const QString zip = QUrl(calls.first().mid(10)).toLocalFile();
    QCOMPARE(QFileInfo(zip).absolutePath(),
        QDir(getAppDataFolder(QStringLiteral("send_log"))).canonicalPath());
    QVERIFY2(QFileInfo(zip).fileName().contains(
                 QRegularExpression(QStringLiteral("^send_me_\\d+\\.zip$"))),
        qPrintable(zip));

    // The dated log in the archive, with what was logged before.
    const QString listing = QString::fromUtf8(systemTool(QStringLiteral("python3"),
        { QStringLiteral("-c"),
            QStringLiteral("import sys, zipfile\n"
                           "z = zipfile.ZipFile(sys.argv[1])\n"
                           "for n in z.namelist():\n"
                           "    if n.endswith(sys.argv[2]):\n"
                           "        print(n)\n"
                           "        print(z.read(n).decode())\n"),
            zip, QStringLiteral("Default/") + QFileInfo(logFile).fileName() }));
    QVERIFY2(listing.contains(QStringLiteral("before sending")), qPrintable(listing));
    // The archive holds the log as it was when it was sent, so a later line must not be in it.
    QVERIFY(!listing.contains(QStringLiteral("after sending")));
    // Logging went on in the same file.
    QVERIFY(readLines(logFile).last().endsWith(QStringLiteral(" after sending")));
    QCOMPARE(RLogger::logFile, logFile);
    QVERIFY(!QFileInfo::exists(m_dir.filePath(QStringLiteral("path-zip"))));
}

// A zip tool beside the program is run on the logs folder (recursively)
// and waited for.
void TestSendLog::zipToolBesideTheProgram()
{
    const QString folder = m_dir.filePath(QStringLiteral("withzip"));
    QVERIFY(QDir().mkpath(folder));
    const QString program = folder + QStringLiteral("/apphost");
    // The program is copied so that a zip tool can be put beside it without touching the build
    // folder. QFile::copy() carries the permissions over, so the copy can be run.
    QVERIFY(QFile::copy(testProgramPath(QStringLiteral("apphost")), program));
    const QString record = m_dir.filePath(QStringLiteral("beside-zip"));
    // The script records its arguments one per line, sleeps, and only then creates the archive
    // named by its second argument. A caller that went on without waiting would find no archive
    // yet.
    QVERIFY(writeBytes(folder + QStringLiteral("/zip"),
        "#!/bin/sh\nprintf '%s\\n' \"$@\" > \"" + QFile::encodeName(record)
            + "\"\nsleep 0.3\n: > \"$2\"\n"));
    QVERIFY(QFile::setPermissions(
        folder + QStringLiteral("/zip"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    newCalls();
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Puts the child's data folder inside the temporary one, so the exact paths can be checked
    // below. The rest of the environment is inherited, including the bus address set in
    // initTestCase(), so the child's call reaches the same file manager.
    env.insert(QStringLiteral("XDG_DATA_HOME"), m_dir.filePath(QStringLiteral("data")));
    const ChildResult r = runChild(program, { QStringLiteral("--action=send-log") }, 60000, env);
    QCOMPARE(r.exitCode, 0);
    QVERIFY(r.standardOutput.contains("sent"));
    const QStringList arguments = readLines(record);
    QCOMPARE(arguments.size(), 3);
    QCOMPARE(arguments.at(0), QStringLiteral("-r"));
    const QString data = m_dir.filePath(QStringLiteral("data/ReelstoneSoft"));
    QVERIFY2(arguments.at(1).startsWith(data + QStringLiteral("/send_log/send_me_")),
        qPrintable(arguments.at(1)));
    QCOMPARE(arguments.at(2), data + QStringLiteral("/logs/"));
    // The archive the tool made is the one shown.
    const QStringList calls = newCalls();
    QCOMPARE(calls.size(), 1);
    QCOMPARE(calls.first(),
        QStringLiteral("ShowItems ")
            + QUrl::fromLocalFile(arguments.at(1)).toString(QUrl::FullyEncoded));
    QVERIFY(!QFileInfo::exists(m_dir.filePath(QStringLiteral("path-zip"))));
}

// The crash message: its link shows the log folder, and once it is closed
// the main window saves.
void TestSendLog::crashMessageOpensTheLogFolder()
{
    // Becomes null if the window is destroyed elsewhere, in which case the delete at the end does
    // nothing.
    QPointer<Window> window = new Window;
    hostApp()->setMainWindow(window);
    newCalls();
    QString text;
    // slotCrashed() does not return until the message is closed, so the timer runs this inside the
    // message's own event loop, where it is the active modal widget.
    QTimer::singleShot(0, [&text] {
        QWidget* box = QApplication::activeModalWidget();
        QVERIFY(box);
        auto* label = box->findChild<QLabel*>(QStringLiteral("MsgBoxLable"));
        QVERIFY(label);
        text = label->text();
        // A link other than "open" must do nothing; the single call expected below belongs to the
        // second activation.
        emit label->linkActivated(QStringLiteral("elsewhere"));
        emit label->linkActivated(QStringLiteral("open"));
        box->close();
    });
    hostApp()->slotCrashed();
    QCOMPARE(text,
        QStringLiteral("Sorry,your program has crashed,please restart program.<br/>Please <a "
                       "href='open' style='color:#3379f4;'>Open Log folder</a> then zip all "
                       "files and send to us support@example.invalid "));
    QCOMPARE(newCalls(),
        QStringList { QStringLiteral("ShowFolders ")
            + QUrl::fromLocalFile(
                QFileInfo(QFileInfo(RLogger::logFile).absolutePath()).canonicalFilePath())
                  .toString(QUrl::FullyEncoded) });
    QCOMPARE(window->saves, 1);
    delete window;
}

// Written out because these tests need a HostApp. The environment is prepared before the
// application is constructed, and cleanResource() runs after the last test while the application
// still exists.
int main(int argc, char** argv)
{
    widgettest::prepareEnvironment();
    HostApp application(argc, argv);
    TestSendLog test;
    const int failures = QTest::qExec(&test, argc, argv);
    application.cleanResource();
    return failures;
}

#include "tst_sendlog.moc"
