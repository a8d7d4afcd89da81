/*
 * Runs real child processes through the free functions that find, kill and open processes, and
 * checks their results, exit codes and clean-up. initTestCase runs first and makes the
 * non-executable script that later data rows point to. Children a test starts on the heap go into
 * m_children, and cleanup ends them after each row. Where a function creates its own process
 * object, the test polls tracker.alive() down to 0, because the release needs turns of the event
 * loop.
 */
#include "foundation/processfunctions.h"

#include "logcapture.h"
#include "objecttracker.h"
#include "testfiles.h"
#include "waitfor.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <QtTest>

#include <memory>
#include <unistd.h>

namespace {

const QString child = QStringLiteral(PROCTESTCHILD_PATH);
const QString childName = QStringLiteral(PROCTESTCHILD_NAME);

// A killed process keeps its /proc entry until its parent has collected it, so this turns false
// only after the owning QProcess has seen the end.
bool alive(qint64 pid)
{
    return QFileInfo::exists(QStringLiteral("/proc/%1").arg(pid));
}

// Receives the standard-output readiness that OpenProcessWait connects.
class Receiver : public QObject
{
    Q_OBJECT
public:
    // Counts slot calls; how many come depends on how the output is split into chunks, so tests
    // ask only for more than 0.
    int ready = 0;
public slots:
    void onReady() { ++ready; }
};

} // namespace

class TestProcessFunctions : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void findAndKillByName_data();
    void findAndKillByName();
    void findExcludingTheOnlyMatch();
    void killProcessRefusesGroups_data();
    void killProcessRefusesGroups();
    void killProcessEndsOne();
    void openProcessInWorkFolder();
    void openProcessWait_data();
    void openProcessWait();
    void openProcessWaitFromAnotherThread();
    void failuresAreReleased_data();
    void failuresAreReleased();
    void openSubProcessWaits();
    void openSubProcessMissingFile();
    void activeWindowFindsNone();

private:
    // Children the test started itself, ended in cleanup().
    std::unique_ptr<QProcess> startChild(const QStringList& args);
    QList<QProcess*> m_children;
    QTemporaryDir m_dir;
};

void TestProcessFunctions::initTestCase()
{
    QVERIFY(m_dir.isValid());
    // Linux cuts the short process name in /proc to 15 characters. A longer child name makes sure
    // that the lookups are tested beyond that cut.
    QVERIFY(childName.size() > 15);
    const QString script = m_dir.filePath("not-executable.sh");
    QVERIFY(writeBytes(script, "#!/bin/sh\nexit 0\n"));
    // With no execute bit set at all, starting the script fails even for root, which the "not
    // executable" rows rely on.
    QVERIFY(QFile::setPermissions(script, QFileDevice::ReadOwner | QFileDevice::WriteOwner));
}

// Qt Test calls this after every data row, also when a failed check has left the test function
// early. That is why tests store the pointer in m_children before they call start().
void TestProcessFunctions::cleanup()
{
    for (QProcess* process : qAsConst(m_children)) {
        process->kill();
        process->waitForFinished(5000);
        delete process;
    }
    m_children.clear();
}

std::unique_ptr<QProcess> TestProcessFunctions::startChild(const QStringList& args)
{
    auto process = std::make_unique<QProcess>();
    process->start(child, args);
    return process;
}

void TestProcessFunctions::findAndKillByName_data()
{
    QTest::addColumn<QString>("wanted");
    QTest::newRow("other letter case") << childName.toUpper();
    QTest::newRow("with .exe") << childName + ".exe";
    QTest::newRow("mixed case .EXE") << childName.left(5).toUpper() + childName.mid(5) + ".EXE";
}

// Three children share the name, so KillProcessByName must end all of them and not stop at the
// first match. The single lookup may return whichever of the three it meets first.
void TestProcessFunctions::findAndKillByName()
{
    QFETCH(QString, wanted);
    QList<qint64> pids;
    for (int i = 0; i < 3; ++i) {
        QProcess* process = new QProcess;
        m_children << process;
        process->start(child, { "sleep", "30000" });
        QVERIFY(process->waitForStarted(10000));
        pids << process->processId();
    }
    int found = 0;
    QVERIFY(findProecessByName(wanted, found, 0));
    QVERIFY(pids.contains(found));
    QVERIFY(KillProcessByName(wanted));
    // Waiting also collects the killed children; without it their /proc entries would linger and
    // alive() below would still be true.
    for (QProcess* process : qAsConst(m_children))
        QVERIFY(process->waitForFinished(10000));
    for (qint64 pid : qAsConst(pids))
        QVERIFY(!alive(pid));
    QVERIFY(!findProecessByName(wanted, found, 0));
}

void TestProcessFunctions::findExcludingTheOnlyMatch()
{
    QProcess* process = new QProcess;
    m_children << process;
    process->start(child, { "sleep", "30000" });
    QVERIFY(process->waitForStarted(10000));
    const int own = int(process->processId());
    int pid = 0;
    // The last argument is a pid to pass over. When it is the only match the result is false, yet
    // pid changes from 0 to that very process.
    QVERIFY(!findProecessByName(childName, pid, own));
    QCOMPARE(pid, own);
    // With no match at all the output variable stays as it was: -7 goes in and -7 comes out.
    pid = -7;
    QVERIFY(!findProecessByName(childName + "-other", pid, 0));
    QCOMPARE(pid, -7);
}

// These values have a special meaning for the kill system call and reach whole groups. If
// killProcess passed them on, the signal would hit the test program itself.
void TestProcessFunctions::killProcessRefusesGroups_data()
{
    QTest::addColumn<int>("pid");
    QTest::newRow("0, the caller's group") << 0;
    QTest::newRow("-1, every process") << -1;
    QTest::newRow("-pgid, a group") << -int(getpgrp());
}

void TestProcessFunctions::killProcessRefusesGroups()
{
    QFETCH(int, pid);
    QProcess* process = new QProcess;
    m_children << process;
    process->start(child, { "sleep", "30000" });
    QVERIFY(process->waitForStarted(10000));
    QVERIFY(!killProcess(pid));
    // Gives a wrongly sent signal time to arrive and lets QProcess notice it, so that the state
    // read next is current.
    QTest::qWait(100);
    QCOMPARE(process->state(), QProcess::Running);
    QVERIFY(alive(process->processId()));
    QVERIFY(alive(getpid()));
}

void TestProcessFunctions::killProcessEndsOne()
{
    QProcess process;
    process.start(child, { "sleep", "30000" });
    QVERIFY(process.waitForStarted(10000));
    const qint64 pid = process.processId();
    QVERIFY(killProcess(int(pid)));
    QVERIFY(process.waitForFinished(10000));
    // Qt reports an end by signal as CrashExit, which tells the kill apart from a child that
    // finished its sleep.
    QCOMPARE(process.exitStatus(), QProcess::CrashExit);
    QVERIFY(!alive(pid));
    // The wait above has collected the child, so the pid no longer names a process and the call
    // must report failure.
    QVERIFY(!killProcess(int(pid))); // gone now
}

void TestProcessFunctions::openProcessInWorkFolder()
{
    QTemporaryDir work;
    QVERIFY(work.isValid());
    ObjectTracker tracker;
    OpenProcess(child, work.path(), { "cwdfile", "where.txt" });
    // The process object releases itself once the child has ended.
    QTRY_COMPARE_WITH_TIMEOUT(tracker.alive(), 0, 10000);
    QFile written(work.filePath("where.txt"));
    QVERIFY(written.open(QIODevice::ReadOnly));
    // Both sides are made canonical because the temporary path may contain a symbolic link that
    // the child's own report of its folder has resolved.
    QCOMPARE(QFileInfo(QString::fromLocal8Bit(written.readAll())).canonicalFilePath(),
        QFileInfo(work.path()).canonicalFilePath());
}

// Expected codes come in three kinds: the plain exit status, the negated signal number (SIGSEGV is
// 11, hence -11), and -150 when the program could not be started.
void TestProcessFunctions::openProcessWait_data()
{
    QTest::addColumn<QString>("program");
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("expected");
    QTest::newRow("exit 7") << "sh" << QStringList { "-c", "sleep 0.3; echo hi; exit 7" } << 7;
    QTest::newRow("crash") << child << QStringList { "out", "x", "sleep", "300", "segv" } << -11;
    QTest::newRow("missing program") << m_dir.filePath("missing") << QStringList() << -150;
    QTest::newRow("no execute permission")
        << m_dir.filePath("not-executable.sh") << QStringList() << -150;
    QTest::newRow("a folder") << m_dir.path() << QStringList() << -150;
}

void TestProcessFunctions::openProcessWait()
{
    QFETCH(QString, program);
    QFETCH(QStringList, args);
    QFETCH(int, expected);
    Receiver receiver;
    int ticks = 0;
    QTimer timer;
    timer.setInterval(20);
    // The timer belongs to the calling thread, so ticks grows only if OpenProcessWait keeps that
    // thread's events running while it waits.
    connect(&timer, &QTimer::timeout, [&] { ++ticks; });
    timer.start();
    const int code = OpenProcessWait(program, args, &receiver, SLOT(onReady()));
    QCOMPARE(code, expected);
    if (expected != -150) { // ran for 300 ms: events kept flowing meanwhile
        QVERIFY(ticks > 0);
        QVERIFY(receiver.ready > 0);
    }
    // The process object is a child of the receiver and still exists right after the call. A
    // deferred delete needs a later turn of the event loop, which the polling check provides.
    QCOMPARE(receiver.children().size(), 1); // released with deleteLater
    QTRY_COMPARE(receiver.children().size(), 0);
}

void TestProcessFunctions::openProcessWaitFromAnotherThread()
{
    // The receiver lives in this thread; the call comes from another one, so
    // the process cannot be its child.
    Receiver receiver;
    int code = 0;
    ObjectTracker tracker;
    std::unique_ptr<QThread> thread(QThread::create([&] {
        code = OpenProcessWait("sh", { "-c", "echo hi; exit 4" }, &receiver, SLOT(onReady()));
        // Handles deferred deletes inside the worker, the thread in which OpenProcessWait ran.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }));
    thread->start();
    QVERIFY(waitFor([&] { return thread->isFinished(); }, 20000));
    // code is a plain int written by the worker; it may be read here because the thread has
    // finished.
    QCOMPARE(code, 4);
    // The receiver's slot has to run in this thread, so calls queued by the worker arrive only
    // when the event loop turns; hence the polling.
    QTRY_VERIFY(receiver.ready > 0);
    QCOMPARE(receiver.children().size(), 0);
}

// subProcess picks the function under test and wait is the last argument of OpenSubProcess. A path
// that does not exist is left out for OpenSubProcess, as it takes another route, tested in
// openSubProcessMissingFile.
void TestProcessFunctions::failuresAreReleased_data()
{
    QTest::addColumn<QString>("program");
    QTest::addColumn<bool>("subProcess");
    QTest::addColumn<bool>("wait");
    const QString noExec = m_dir.filePath("not-executable.sh");
    QTest::newRow("OpenProcess, missing") << m_dir.filePath("missing") << false << false;
    QTest::newRow("OpenProcess, not executable") << noExec << false << false;
    QTest::newRow("OpenProcess, folder") << m_dir.path() << false << false;
    QTest::newRow("OpenSubProcess, not executable") << noExec << true << false;
    QTest::newRow("OpenSubProcess wait, not executable") << noExec << true << true;
    QTest::newRow("OpenSubProcess wait, folder") << m_dir.path() << true << true;
}

void TestProcessFunctions::failuresAreReleased()
{
    QFETCH(QString, program);
    QFETCH(bool, subProcess);
    QFETCH(bool, wait);
    ObjectTracker tracker;
    if (subProcess)
        OpenSubProcess(program, {}, wait); // returns although nothing started
    else
        OpenProcess(program, m_dir.path(), {});
    QTRY_COMPARE_WITH_TIMEOUT(tracker.alive(), 0, 10000);
}

void TestProcessFunctions::openSubProcessWaits()
{
    const QString marker = m_dir.filePath("sub-done");
    ObjectTracker tracker;
    // The marker appears only after 0.2 s, so finding it directly after the call proves that the
    // call waited for the shell to end.
    OpenSubProcess("/bin/sh", { "-c", QStringLiteral("sleep 0.2; echo > '%1'").arg(marker) }, true);
    QVERIFY(QFileInfo::exists(marker));
    QTRY_COMPARE_WITH_TIMEOUT(tracker.alive(), 0, 10000);
}

void TestProcessFunctions::openSubProcessMissingFile()
{
    LogCapture log;
    ObjectTracker tracker;
    OpenSubProcess(m_dir.filePath("missing"), { "a", "b" }, true);
    QVERIFY(log.contains("RProcessMgr::OpenSubProcess,process dose not exist:"));
    QVERIFY(log.contains("Run:"));
    // Checked without polling, unlike the failed starts above: for a missing file nothing may be
    // alive when the call returns.
    QCOMPARE(tracker.alive(), 0);
}

void TestProcessFunctions::activeWindowFindsNone()
{
    // The program runs with a QCoreApplication only, so the call has to return false without help
    // from a GUI application.
    QVERIFY(!activeWindow("no window has this title"));
}

QTEST_GUILESS_MAIN(TestProcessFunctions)
#include "tst_processfunctions.moc"
