/*
 * Drives RProcessMgr with real child processes, from start to exit code, stop, output, progress
 * and destruction. Spies and recorders are attached before start(), because a failed start sends
 * its end signals from within that call. An end consists of two signals, signalFinished with the
 * code and then finished, so a test that waits for finished can rely on everything before it.
 * Codes are the exit status, a negated signal number, or -150 when nothing could be started.
 */
#include "foundation/rprocessmgr.h"

#include "logcapture.h"
#include "objecttracker.h"
#include "testfiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTextCodec>
#include <QtTest>

namespace {

const QString child = QStringLiteral(PROCTESTCHILD_PATH);

// Records the manager's end signals in the order they come.
struct EndRecorder
{
    // The lambdas keep a pointer to this recorder, so it must stay in place for as long as the
    // manager can emit.
    explicit EndRecorder(RProcessMgr& manager)
    {
        QObject::connect(&manager, &RProcessMgr::signalFinished, &manager,
            [this](int code) { events << QStringLiteral("code %1").arg(code); });
        QObject::connect(&manager, &RProcessMgr::finished, &manager,
            [this] { events << QStringLiteral("finished"); });
    }
    QStringList events;
};

// Everything the manager emitted as output, joined.
QString joinedOutput(const QSignalSpy& spy)
{
    QString text;
    for (const QList<QVariant>& args : spy)
        text += args.at(0).toString();
    return text;
}

} // namespace

class TestProcessMgr : public QObject
{
    Q_OBJECT

private slots:
    void exitCodes_data();
    void exitCodes();
    void stopEnds_data();
    void stopEnds();
    void startFailure_data();
    void startFailure();
    void runProcessReleasesItself_data();
    void runProcessReleasesItself();
    void output_data();
    void output();
    void progressNeverGoesDown();
    void deletingKillsTheChild();
    void workingDirectory();

private:
    // Lives as long as the test object, so paths handed out by the data functions stay valid while
    // their rows run.
    QTemporaryDir m_dir;
};

void TestProcessMgr::exitCodes_data()
{
    QTest::addColumn<QString>("program");
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("expected");
    const QString sh = QStringLiteral("sh");
    QTest::newRow("exit 0") << sh << QStringList { "-c", "exit 0" } << 0;
    QTest::newRow("exit 7") << sh << QStringList { "-c", "exit 7" } << 7;
    // 255 is the largest status a process can return on Unix; it must come through as 255 and not
    // as -1.
    QTest::newRow("exit 255") << sh << QStringList { "-c", "exit 255" } << 255;
    // The shell sends the signal to itself, since $$ is its own pid. Signal 11 then gives -11, and
    // SIGKILL, signal 9, gives -9 below.
    QTest::newRow("sh killed by SIGSEGV") << sh << QStringList { "-c", "kill -SEGV $$" } << -11;
    QTest::newRow("child raises SIGSEGV") << child << QStringList { "segv" } << -11;
    QTest::newRow("child killed by SIGKILL") << sh << QStringList { "-c", "kill -KILL $$" } << -9;
}

void TestProcessMgr::exitCodes()
{
    QFETCH(QString, program);
    QFETCH(QStringList, args);
    QFETCH(int, expected);
    RProcessMgr manager(program, args);
    EndRecorder recorder(manager);
    QSignalSpy started(&manager, &RProcessMgr::signalStart);
    // start() returns the pid on success and 0 on failure.
    QVERIFY(manager.start() > 0);
    QCOMPARE(started.count(), 1);
    // Waits for both events, so the comparison below also checks their order.
    QTRY_COMPARE_WITH_TIMEOUT(recorder.events.size(), 2, 20000);
    QCOMPARE(recorder.events,
        QStringList({ QStringLiteral("code %1").arg(expected), QStringLiteral("finished") }));
    QCOMPARE(manager.exitCode(), expected);
    QVERIFY(!manager.isRunning());
}

void TestProcessMgr::stopEnds_data()
{
    QTest::addColumn<QString>("program");
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("expected");
    QTest::addColumn<bool>("killed");
    QTest::newRow("sleep ends on SIGTERM")
        << QStringLiteral("sleep") << QStringList { "30" } << -15 << false;
    // The child works through its arguments in order: it prints "ready" only after it has begun to
    // ignore SIGTERM. A stop before that point could end it with -15 instead of -9.
    QTest::newRow("child ignoring SIGTERM is killed")
        << child << QStringList { "ignoreterm", "out", "ready", "sleep", "30000" } << -9 << true;
}

void TestProcessMgr::stopEnds()
{
    QFETCH(QString, program);
    QFETCH(QStringList, args);
    QFETCH(int, expected);
    QFETCH(bool, killed);
    RProcessMgr manager(program, args);
    QSignalSpy output(&manager, &RProcessMgr::signalOutput);
    QSignalSpy ends(&manager, &RProcessMgr::signalFinished);
    QVERIFY(manager.start() > 0);
    if (killed) // stop only once the child ignores SIGTERM
        QTRY_VERIFY_WITH_TIMEOUT(joinedOutput(output).contains("ready"), 10000);
    LogCapture log;
    manager.stop();
    // Read without polling: stop() must have delivered the end before it returns, and just once,
    // even when SIGTERM was followed by a kill.
    QCOMPARE(ends.count(), 1);
    QCOMPARE(ends.at(0).at(0).toInt(), expected);
    QCOMPARE(manager.exitCode(), expected);
    QCOMPARE(log.contains("Process did not terminate gracefully, killing it"), killed);
    QCOMPARE(manager.state(), QProcess::NotRunning);
}

void TestProcessMgr::startFailure_data()
{
    QTest::addColumn<QString>("program");
    const QString script = m_dir.filePath("not-executable.sh");
    QVERIFY(writeBytes(script, "#!/bin/sh\nexit 0\n"));
    QFile::setPermissions(script, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    QTest::newRow("missing program") << m_dir.filePath("no-such-program");
    QTest::newRow("no execute permission") << script;
    QTest::newRow("a folder") << m_dir.path();
}

void TestProcessMgr::startFailure()
{
    QFETCH(QString, program);
    RProcessMgr manager(program, {});
    EndRecorder recorder(manager);
    LogCapture log;
    QCOMPARE(manager.start(), 0);
    // Both arrive before start() returns, the code first.
    QCOMPARE(recorder.events, QStringList({ "code -150", "finished" }));
    QCOMPARE(manager.exitCode(), -150);
    QVERIFY(log.contains("Failed to start process:"));
    QTest::qWait(100); // no late second end from Qt's own error report
    QCOMPARE(recorder.events.size(), 2);
}

void TestProcessMgr::runProcessReleasesItself_data()
{
    QTest::addColumn<QString>("program");
    QTest::addColumn<QStringList>("args");
    QTest::newRow("runs to its end") << QStringLiteral("sh") << QStringList { "-c", "exit 3" };
    QTest::newRow("cannot start") << QStringLiteral("/no/such/program") << QStringList();
}

void TestProcessMgr::runProcessReleasesItself()
{
    QFETCH(QString, program);
    QFETCH(QStringList, args);
    ObjectTracker tracker;
    RProcessMgr::RunProcess(program, args);
    // Holds for the program that cannot start as well: the failed manager still exists when
    // RunProcess returns and is released later, once the event loop turns.
    QVERIFY(tracker.alive() > 0);
    QTRY_COMPARE_WITH_TIMEOUT(tracker.alive(), 0, 20000);
}

void TestProcessMgr::output_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<bool>("capture");
    QTest::addColumn<QString>("expected");
    // The text alternates between standard output and standard error. Two pipes have no common
    // order, so the 60 ms pauses let each piece be read before the next one is written.
    const QStringList chunks { "out", "one ", "sleep", "60", "err", "two ", "sleep", "60", "out",
        "three" };
    QTest::newRow("capture off") << chunks << false << "one two three";
    QTest::newRow("capture on") << chunks << true << "one two three";
    // C3 A9 is one character in UTF-8, and the pause puts its bytes into separate reads. The first
    // byte must be held back; decoded alone as Latin-1 it would turn into a wrong character.
    QTest::newRow("character split between writes")
        << QStringList { "out", "caf", "hex", "C3", "sleep", "150", "hex", "A9", "out", "!" }
        << true << QString::fromUtf8("caf\xC3\xA9!");
    // FF and FE never occur in UTF-8, so the locale codec decides. The test sets it to ISO-8859-1,
    // where they are U+00FF and U+00FE, written as C3 BF and C3 BE in the expected UTF-8.
    QTest::newRow("bytes of the local code page")
        << QStringList { "hex", "FFFE" } << true << QString::fromUtf8("\xC3\xBF\xC3\xBE");
    // E2 opens a three-byte sequence that never continues. At the end the held byte must not be
    // lost: it is decoded with the locale codec to U+00E2, which is C3 A2 in UTF-8.
    QTest::newRow("ends inside a character")
        << QStringList { "out", "ab", "hex", "E2" } << true << QString::fromUtf8("ab\xC3\xA2");
}

void TestProcessMgr::output()
{
    QFETCH(QStringList, args);
    QFETCH(bool, capture);
    QFETCH(QString, expected);
    QTextCodec* previous = QTextCodec::codecForLocale();
    // Fixes the fallback codec, so the expected text does not depend on the machine's locale.
    QTextCodec::setCodecForLocale(QTextCodec::codecForName("ISO-8859-1"));
    RProcessMgr manager(child, args);
    manager.capture_output = capture;
    QSignalSpy output(&manager, &RProcessMgr::signalOutput);
    QSignalSpy finished(&manager, &RProcessMgr::finished);
    QVERIFY(manager.start() > 0);
    QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, 20000);
    // The codec is global to the program, so it is put back before the comparisons, which leave
    // the function when they fail.
    QTextCodec::setCodecForLocale(previous);
    QCOMPARE(joinedOutput(output), expected);
    // capture_output affects only the stored result; signalOutput carries the text in both cases.
    QCOMPARE(manager.getResult(), capture ? expected : QString());
}

void TestProcessMgr::progressNeverGoesDown()
{
    // Chunks may merge when the system is busy; the extractor reads the last
    // value of a chunk, so merged chunks still give 10 and 30 only.
    RProcessMgr manager(child,
        { "out", "p=10\n", "sleep", "100", "out", "none\n", "sleep", "100", "out", "p=5\n", "sleep",
            "100", "out", "p=30\n" });
    // Returns -1 for text without a value, which must cause no signal. For "p=10\n" the mark is at
    // 0, the rest from 2 is "10" after trimming, and the result is 10.
    manager.setProgressExtractor([](const QString& text) {
        const int at = text.lastIndexOf("p=");
        return at < 0 ? -1 : text.mid(at + 2).trimmed().toInt();
    });
    QSignalSpy progress(&manager, &RProcessMgr::signalProgress);
    QSignalSpy finished(&manager, &RProcessMgr::finished);
    QVERIFY(manager.start() > 0);
    QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, 20000);
    QList<int> values;
    for (const QList<QVariant>& args : progress)
        values << args.at(0).toInt();
    // 10 is sent, "none" gives -1 and is skipped, 5 is below 10 and dropped, and 30 is sent.
    QCOMPARE(values, QList<int>({ 10, 30 }));
}

void TestProcessMgr::deletingKillsTheChild()
{
    // Created on the heap so that it can be deleted while its child still runs. The child is told
    // to ignore SIGTERM and would otherwise sleep for 30 s.
    auto* manager = new RProcessMgr(child, { "ignoreterm", "sleep", "30000" });
    const int pid = manager->start();
    QVERIFY(pid > 0);
    const QString procEntry = QStringLiteral("/proc/%1").arg(pid);
    QVERIFY(QFileInfo::exists(procEntry));
    delete manager;
    // No polling here: the destructor must both end the child and collect it, as an uncollected
    // child would keep its /proc entry.
    QVERIFY(!QFileInfo::exists(procEntry));
}

void TestProcessMgr::workingDirectory()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // The file name is relative, so finding the file in dir already shows where the child ran; its
    // content confirms it.
    RProcessMgr manager(child, { "cwdfile", "where.txt" });
    manager.setWorkingDirectory(dir.path());
    QSignalSpy ends(&manager, &RProcessMgr::signalFinished);
    QVERIFY(manager.start() > 0);
    QTRY_COMPARE_WITH_TIMEOUT(ends.count(), 1, 20000);
    QCOMPARE(ends.at(0).at(0).toInt(), 0);
    QFile written(dir.filePath("where.txt"));
    QVERIFY(written.open(QIODevice::ReadOnly));
    QCOMPARE(QFileInfo(QString::fromLocal8Bit(written.readAll())).canonicalFilePath(),
        QFileInfo(dir.path()).canonicalFilePath());
}

QTEST_GUILESS_MAIN(TestProcessMgr)
#include "tst_processmgr.moc"
