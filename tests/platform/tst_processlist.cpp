/*
 * Checks how a process name is derived and compared, that a snapshot of the live system holds
 * known processes, and that a process can be killed by its id. The naming and matching slots are
 * fed from tables and touch no process. The other two start a real sleep child, so that program
 * must be on the PATH, and find it through the id QProcess reports.
 */
#include "platform/processlist.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QProcess>
#include <QtTest>

#include <unistd.h>

using namespace reelkit::platform;

class TestProcessList : public QObject
{
    Q_OBJECT

private slots:
    void name_data();
    void name();
    void matches_data();
    void matches();
    void snapshotHoldsRealProcesses();
    void terminate();
};

void TestProcessList::name_data()
{
    QTest::addColumn<QString>("exeTarget");
    QTest::addColumn<QByteArray>("cmdline");
    QTest::addColumn<QString>("expected");
    // The literal is split because "\030" would be read as one octal escape. It holds 5 letters, a
    // NUL and 2 digits, hence 8; without a length QByteArray would stop at the first NUL.
    QTest::newRow("exe link") << "/usr/bin/sleep"
                              << QByteArray("sleep\0"
                                            "30",
                                     8)
                              << "sleep";
    QTest::newRow("long name kept whole") << "/opt/x/a-program-name-longer-than-fifteen"
                                          << QByteArray() << "a-program-name-longer-than-fifteen";
    // Linux appends " (deleted)" to the link target once the program file is unlinked, so that
    // suffix has to go as well as the directory.
    QTest::newRow("deleted file") << "/tmp/tool (deleted)" << QByteArray() << "tool";
    QTest::newRow("no link, argv[0]") << "" << QByteArray("/usr/sbin/daemon\0-f\0", 20) << "daemon";
    QTest::newRow("no link, bare argv[0]") << "" << QByteArray("worker\0", 7) << "worker";
    QTest::newRow("kernel thread or zombie") << "" << QByteArray() << "";
}

void TestProcessList::name()
{
    QFETCH(QString, exeTarget);
    QFETCH(QByteArray, cmdline);
    QFETCH(QString, expected);
    QCOMPARE(processName(exeTarget, cmdline), expected);
}

void TestProcessList::matches_data()
{
    QTest::addColumn<QString>("wanted");
    QTest::addColumn<QString>("actual");
    QTest::addColumn<bool>("expected");
    QTest::newRow("same") << "ffmpeg"
                          << "ffmpeg" << true;
    QTest::newRow("other case") << "FFmpeg"
                                << "ffmpeg" << true;
    QTest::newRow(".exe dropped") << "ffmpeg.exe"
                                  << "ffmpeg" << true;
    QTest::newRow(".EXE dropped") << "FFMPEG.EXE"
                                  << "ffmpeg" << true;
    QTest::newRow(".exe kept") << "tool.exe"
                               << "tool.exe" << true;
    QTest::newRow("prefix only") << "ffmpeg"
                                 << "ffmpeg2" << false;
    // Only the wanted name loses its suffix; an actual name ending in .exe has to be asked for in
    // full.
    QTest::newRow("no .exe to drop") << "ffmpeg"
                                     << "ffmpeg.exe" << false;
    QTest::newRow("empty wanted") << ""
                                  << "" << false;
    // Dropping the suffix leaves nothing, and an empty name must not match a process whose name is
    // unknown.
    QTest::newRow("bare .exe") << ".exe"
                               << "" << false;
}

void TestProcessList::matches()
{
    QFETCH(QString, wanted);
    QFETCH(QString, actual);
    QFETCH(bool, expected);
    QCOMPARE(processNameMatches(wanted, actual), expected);
}

void TestProcessList::snapshotHoldsRealProcesses()
{
    QProcess sleeper;
    sleeper.start("sleep", { "30" });
    // Returns once the child has executed sleep; before that the new process would still appear
    // under this test's name.
    QVERIFY(sleeper.waitForStarted());
    QList<ProcessEntry> processes;
    QVERIFY(processSnapshot(processes));
    const QString self = QFileInfo(QCoreApplication::applicationFilePath()).fileName();
    bool sawSelf = false;
    bool sawSleeper = false;
    for (const ProcessEntry& entry : qAsConst(processes)) {
        QVERIFY(!entry.name.isEmpty());
        sawSelf = sawSelf || (entry.pid == getpid() && entry.name == self);
        sawSleeper = sawSleeper || (entry.pid == sleeper.processId() && entry.name == "sleep");
    }
    QVERIFY(sawSelf);
    QVERIFY(sawSleeper);
    sleeper.kill();
    sleeper.waitForFinished();
}

void TestProcessList::terminate()
{
    // For kill(), 0 means the caller's whole process group and -1 every process it may signal, so
    // both must be refused.
    QVERIFY(!terminateProcess(0));
    QVERIFY(!terminateProcess(-1));
    QProcess sleeper;
    sleeper.start("sleep", { "30" });
    QVERIFY(sleeper.waitForStarted());
    QVERIFY(terminateProcess(int(sleeper.processId())));
    // The child would sleep for 30 seconds, so ending within 10 shows that it was killed.
    QVERIFY(sleeper.waitForFinished(10000));
    QCOMPARE(sleeper.exitCode(), 9); // SIGKILL
    QVERIFY(!terminateProcess(int(sleeper.processId()))); // reaped: no such process
}

QTEST_GUILESS_MAIN(TestProcessList)
#include "tst_processlist.moc"
