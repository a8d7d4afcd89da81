// The restart protocol between real programs: restartparent starts the test
// host as a sub-program and judges its end the way a parent program of the
// family does; the host restarts itself, returns, exits or dies. Also the
// hand-over test on its own, and runExe in this process.

#include "apptest.h"
#include "childprogram.h"
#include "objecttracker.h"
#include "systemtool.h"
#include "testfiles.h"
#include "waitfor.h"
#include "widgettest.h"

#include "foundation/folders.h"
#include "shell/rapplication.h"
#include "shell/restarthandover_p.h"

#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QTimer>
#include <QtTest>

#include <algorithm>

namespace {

// Compared as the end of a line, so whatever the log puts before it does not matter.
const QString kLastLine = QStringLiteral("Unload Log,Exception Handler.....");

// Both programs use the default application name, hence one data folder.
QString dataFolder()
{
    // The tests and the programs they start must see the same XDG_DATA_HOME. If it is unset, the
    // path becomes "/ReelstoneSoft" at the root.
    return qEnvironmentVariable("XDG_DATA_HOME") + QStringLiteral("/ReelstoneSoft");
}

// Reads the database directly rather than through the settings of this process, so it sees what
// another program wrote. The default folder is that of the started programs; a case about this
// process passes its own.
QString storedExitCode(const QString& folder = dataFolder())
{
    return sqlite(folder + QStringLiteral("/property_config.db"),
        QStringLiteral("SELECT val FROM config_table WHERE name = 'ExitCode';"));
}

struct ParentRun
{
    ChildResult result;
    QStringList lines; // what the parent logged
    // Returns the rest of the first line that starts with the label and a blank: "Sub Program
    // Exit: 146" gives "146". A label that was never logged gives "<absent>", which differs from
    // one logged with an empty value.
    QString value(const QString& label) const
    {
        for (const QString& line : lines) {
            if (line.startsWith(label + QLatin1Char(' ')))
                return line.mid(label.size() + 1);
        }
        return QStringLiteral("<absent>");
    }
};

// The parent gets the program to start as its first argument and that program's own arguments
// after it. What it reports is taken from its standard error, so the lines are complete only once
// it has ended.
ParentRun runParent(const QString& program, const QStringList& arguments)
{
    ParentRun run;
    run.result = runChild(testProgramPath(QStringLiteral("restartparent")),
        QStringList { program } + arguments, 60000);
    run.lines = QString::fromUtf8(run.result.standardError).split(QLatin1Char('\n'));
    return run;
}

// The cases that start the host remove this file first. An old one would already end with the
// closing line and pass for a finished restart.
QString gen1Log()
{
    return QDir::currentPath() + QStringLiteral("/gen1.log");
}

// The restarted instance runs on its own: it is done when its log closes.
bool restartedInstanceDone()
{
    return waitFor(
        [] {
            // The file may not exist yet or may still be empty, and last() must not be called on
            // an empty list.
            const QStringList lines = readLines(gen1Log());
            return !lines.isEmpty() && lines.last().endsWith(kLastLine);
        },
        60000);
}

} // namespace

class TestAppRestart : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void handoverTest_data();
    void handoverTest();
    void crashCodesNeverHandOver();
    void parentSeesTheEnd_data();
    void parentSeesTheEnd();
    void clipboardGoneUnderX11();
    void restartLeavesTheLoopWithItsCode();
    void runExeCallsBackOnce_data();
    void runExeCallsBackOnce();
    void runExeWithoutCallbackReleasesItself();
};

// Qt Test runs this before the cases and skips them if it fails, so a helper program that was not
// built shows up here and not as a broken protocol.
void TestAppRestart::initTestCase()
{
    QVERIFY(!testProgramPath(QStringLiteral("apphost")).isEmpty());
    QVERIFY(!testProgramPath(QStringLiteral("restartparent")).isEmpty());
}

void TestAppRestart::handoverTest_data()
{
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<qint64>("stored");
    QTest::addColumn<QString>("clipboard");
    QTest::addColumn<bool>("handover");
    // Linux keeps only the low byte of an exit status: -110 + 256 = 146.
    QTest::newRow("-110 as Linux reports it") << 146 << qint64(0) << QString() << true;
    QTest::newRow("-110 as Windows reports it") << -110 << qint64(0) << QString() << true;
    QTest::newRow("0") << 0 << qint64(0) << QString() << false;
    // A program ended by a signal is reported with the negative signal number, which must not pass
    // for a restart.
    QTest::newRow("SIGSEGV") << -11 << qint64(0) << QString() << false;
    QTest::newRow("no start") << -150 << qint64(0) << QString() << false;
    QTest::newRow("110") << 110 << qint64(0) << QString() << false;
    // The stored value is enough by itself, even when the program ended with 0.
    QTest::newRow("stored -110") << 0 << qint64(-110) << QString() << true;
    // The clipboard text is enough by itself as well, but only in this exact spelling, as the next
    // row shows.
    QTest::newRow("clipboard") << 0 << qint64(0) << QStringLiteral("ExitCode_-110") << true;
    QTest::newRow("clipboard, other case")
        << 0 << qint64(0) << QStringLiteral("exitcode_-110") << false;
}

void TestAppRestart::handoverTest()
{
    QFETCH(int, exitCode);
    QFETCH(qint64, stored);
    QFETCH(QString, clipboard);
    QFETCH(bool, handover);
    QCOMPARE(reelkit::isRestartHandover(exitCode, stored, clipboard), handover);
}

void TestAppRestart::crashCodesNeverHandOver()
{
    // Codes -1 to -64 cover the signal numbers of Linux in their negative form. The restart code
    // -110 lies outside that range, so a crash cannot be mistaken for a restart.
    for (int code = -1; code >= -64; --code)
        QVERIFY2(
            !reelkit::isRestartHandover(code, 0, QString()), qPrintable(QString::number(code)));
}

void TestAppRestart::parentSeesTheEnd_data()
{
    QTest::addColumn<QString>("program");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("storedBefore"); // a -110 left by an earlier restart
    QTest::addColumn<QString>("exitCode");
    QTest::addColumn<bool>("handover");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<bool>("restarts");

    const QString host = testProgramPath(QStringLiteral("apphost"));
    QTest::newRow("restart") << host << QStringList { QStringLiteral("--action=restart") } << false
                             << QStringLiteral("146") << true << QStringLiteral("-110") << true;
    // The exit code says nothing here, because main returns 0 after the restart. The hand-over has
    // to be seen from the other marks, such as the stored -110.
    QTest::newRow("restart, main returns 0")
        << host
        << QStringList { QStringLiteral("--action=restart"),
               QStringLiteral("--action=return-zero") }
        << false << QStringLiteral("0") << true << QStringLiteral("-110") << true;
    // The -110 planted before the run must not count for it: the expected result is a plain
    // return, with 0 stored afterwards.
    QTest::newRow("exit 0 after an earlier restart")
        << host << QStringList { QStringLiteral("--action=exit:0") } << true << QStringLiteral("0")
        << false << QStringLiteral("0") << false;
    // Signal 9 ends the host without any clean-up and is reported as -9.
    QTest::newRow("killed") << host << QStringList { QStringLiteral("--action=kill-self") } << true
                            << QStringLiteral("-9") << false << QStringLiteral("0") << false;
    // No sub-program ever runs in this row, so the change of the stored value from -110 to 0 must
    // come from the parent.
    QTest::newRow("missing program")
        << QDir::currentPath() + QStringLiteral("/no-such-program") << QStringList() << true
        << QStringLiteral("-150") << false << QStringLiteral("0") << false;
}

void TestAppRestart::parentSeesTheEnd()
{
    QFETCH(QString, program);
    QFETCH(QStringList, arguments);
    QFETCH(bool, storedBefore);
    QFETCH(QString, exitCode);
    QFETCH(bool, handover);
    QFETCH(QString, stored);
    QFETCH(bool, restarts);

    QFile::remove(gen1Log());
    if (storedBefore) {
        // SQLite creates a missing database file but not the folder it lies in.
        QVERIFY(QDir().mkpath(dataFolder()));
        // The table has no unique key on the name, so the old row is deleted before the new one
        // goes in. Two rows would make the query return two values.
        sqlite(dataFolder() + QStringLiteral("/property_config.db"),
            QStringLiteral("CREATE TABLE IF NOT EXISTS config_table(name TEXT NOT NULL,val TEXT "
                           "NOT NULL); DELETE FROM config_table WHERE name = 'ExitCode'; "
                           "INSERT INTO config_table VALUES ('ExitCode', '-110');"));
        // Confirms the starting state; without it, a 0 after the run could simply mean that
        // nothing had been planted.
        QCOMPARE(storedExitCode(), QStringLiteral("-110"));
    }

    const ParentRun run = runParent(program, arguments);
    QVERIFY(run.result.started && !run.result.timedOut);
    QCOMPARE(run.value(QStringLiteral("Sub Program Exit:")), exitCode);
    QVERIFY2(run.lines.contains(handover ? QStringLiteral("HANDOVER") : QStringLiteral("RETURNED")),
        run.result.standardError.constData());
    // The parent's own exit code repeats its verdict: 0 for a hand-over, 3 for a program that
    // returned.
    QCOMPARE(run.result.exitCode, handover ? 0 : 3);
    QCOMPARE(storedExitCode(), stored);

    if (restarts) {
        // Waiting also keeps the new instance from running on into the next row, which removes the
        // log and uses the same data folder.
        QVERIFY(restartedInstanceDone());
        const QStringList lines = readLines(gen1Log());
        // The mark shows that the log was written by the restarted instance and not by the first
        // one.
        QVERIFY(std::any_of(lines.cbegin(), lines.cend(),
            [](const QString& line) { return line.endsWith(QStringLiteral(" gen 1")); }));
    } else {
        QVERIFY(!QFileInfo::exists(gen1Log()));
    }
}

// On X11 the clipboard belongs to the process that set it: once the restarting
// program has gone, its parent reads nothing, and the hand-over is still seen.
void TestAppRestart::clipboardGoneUnderX11()
{
    REQUIRE_X11();
    QFile::remove(gen1Log());
    const ParentRun run = runParent(
        testProgramPath(QStringLiteral("apphost")), { QStringLiteral("--action=restart") });
    QVERIFY(run.result.started && !run.result.timedOut);
    QCOMPARE(run.value(QStringLiteral("Sub Program Exit:")), QStringLiteral("146"));
    // The logged value includes its quotation marks, so an empty clipboard appears as two quotes.
    // The verdict below then rests on the exit code and the stored value.
    QCOMPARE(run.value(QStringLiteral("Clipboard:")), QStringLiteral("\"\""));
    QVERIFY(run.lines.contains(QStringLiteral("HANDOVER")));
    QCOMPARE(run.result.exitCode, 0);
    QVERIFY(restartedInstanceDone());
}

// In this process: the loop's own result is -110 (not cut to a byte), and
// the clipboard and the config hold the marks. The new instance of this
// suite only lists its test functions.
void TestAppRestart::restartLeavesTheLoopWithItsCode()
{
    auto* app = static_cast<RApplication*>(QCoreApplication::instance());
    // Clears the text first, so that the mark found later can only come from this restart.
    QGuiApplication::clipboard()->clear();
    // restart() has to end a running loop, so it is queued and runs once exec() has started.
    QTimer::singleShot(0, app, [app] { app->restart({ QStringLiteral("-functions") }); });
    QCOMPARE(QCoreApplication::exec(), -110);
    // The mark can be read here even under X11, because this process set it and is still alive.
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("ExitCode_-110"));
    // This process may have another application name than the started programs, so its own data
    // folder is passed.
    QCOMPARE(storedExitCode(getAppDataFolder()), QStringLiteral("-110"));
}

// One program runs and ends, the other cannot start at all. The callback is due exactly once
// either way.
void TestAppRestart::runExeCallsBackOnce_data()
{
    QTest::addColumn<QString>("program");
    QTest::newRow("/bin/true") << QStringLiteral("/bin/true");
    QTest::newRow("missing program") << QDir::currentPath() + QStringLiteral("/no-such-program");
}

void TestAppRestart::runExeCallsBackOnce()
{
    QFETCH(QString, program);
    auto* app = static_cast<RApplication*>(QCoreApplication::instance());
    int calls = 0;
    // The callback refers to the local counter, so the case must not end before it has been
    // called.
    app->runExe(program, {}, [&calls] { ++calls; });
    QVERIFY(waitFor([&calls] { return calls > 0; }, 30000));
    // Whatever else is still to come is delivered now.
    QCoreApplication::processEvents();
    // Deferred deletions are not delivered by the processEvents call above, so they are sent
    // explicitly. A second callback triggered by them would show in the count.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCOMPARE(calls, 1);
}

void TestAppRestart::runExeWithoutCallbackReleasesItself()
{
    auto* app = static_cast<RApplication*>(QCoreApplication::instance());
    // Has to exist before runExe, so that the objects made by that call are tracked.
    ObjectTracker tracker;
    // The empty callback must simply be left out when the program ends.
    app->runExe(QStringLiteral("/bin/true"), {}, {});
    // Without this check, a count of 0 living objects below could also mean that none was ever
    // tracked.
    QVERIFY(tracker.created() > 0);
    QVERIFY(waitFor(
        [&tracker] {
            // Objects released with deleteLater go only when this event is delivered, so it is
            // sent on each poll before counting.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            return tracker.alive() == 0;
        },
        30000));
}

APP_TEST_MAIN(TestAppRestart)

#include "tst_apprestart.moc"
