// Start-up, logging and shut-down as a real host program sees them: each
// test runs the helper host in this test's sandbox and reads what it left.

#include "widgets/uiscale.h"

#include "childprogram.h"
#include "testfiles.h"
#include "waitfor.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QStandardPaths>
#include <QtTest>

namespace {

// Closes the log of a host that shut down in order. Tests compare it with endsWith(), since the
// date, level and thread id stand before it.
const QString kLastLine = QStringLiteral("Unload Log,Exception Handler.....");

// date and time, level word, "0x" + thread id, file-function-line, text
const QRegularExpression kLine(QStringLiteral(
    "^\\d{4}-\\d{2}-\\d{2} \\d{2}:\\d{2}:\\d{2}\\.\\d{3} (Debug|Info|Warning|Critical|Fatal): "
    "0x[0-9a-f]+ (.*)-(.*)-(\\d+) (.*)$"));
const QRegularExpression kLibraryLine(QStringLiteral(
    "^\\d{4}-\\d{2}-\\d{2} \\d{2}:\\d{2}:\\d{2}\\.\\d{3} [A-Za-z]+: 0x[0-9a-f]+ --0 (.*)$"));

QString dataHome()
{
    return qEnvironmentVariable("XDG_DATA_HOME");
}

// With a log name the file lies one folder deeper: "NamedLog" and "Default" give <data
// home>/NamedLog/logs/Default.
QString logsFolder(const QString& appName, const QString& logName = QString())
{
    QString folder = dataHome() + QLatin1Char('/') + appName + QStringLiteral("/logs");
    if (!logName.isEmpty())
        folder += QLatin1Char('/') + logName;
    return folder;
}

// Looks in this one folder only, not below it, and gives an empty list when the folder does not
// exist.
QStringList logFilesIn(const QString& folder)
{
    return QDir(folder).entryList({ QStringLiteral("*.log") }, QDir::Files);
}

// The index of the first line holding the fragment, or -1.
int indexOf(const QStringList& lines, const QString& fragment)
{
    for (int i = 0; i < lines.size(); ++i) {
        if (lines.at(i).contains(fragment))
            return i;
    }
    return -1;
}

// The host inherits this process's environment, and with it the same XDG_DATA_HOME that dataHome()
// reads.
ChildResult runHost(const QStringList& arguments, const QString& workingDirectory = QString())
{
    return runChild(testProgramPath(QStringLiteral("apphost")), arguments, 60000,
        QProcessEnvironment::systemEnvironment(), workingDirectory);
}

// The one dated log file of an application, found by listing its folder.
QString datedLogFile(const QString& appName, const QString& logName = QString())
{
    // No file and several files both give an empty string. The tests that read a log therefore use
    // application names of their own, so that another test's run cannot add a file or lines to
    // theirs.
    const QStringList files = logFilesIn(logsFolder(appName, logName));
    if (files.size() != 1)
        return QString();
    return logsFolder(appName, logName) + QLatin1Char('/') + files.first();
}

} // namespace

// There is no init() to clear the data folder between tests; separate application names keep their
// logs apart.
class TestAppHost : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void startUpOrder();
    void lineFormat();
    void logNameFolder();
    void logFileSwitch_data();
    void logFileSwitch();
    void defaultApplicationName();
    void cleanExit();
    void lineSurvivesKill();
    void concurrentLinesStayWhole();
    void uncreatableLogsFolder();
    void pluginPathsFromApplicationFolder();
    void highDpiScalingFollowsTheHdFlag();
    void workQueueModuleStartedAndReleased();
};

void TestAppHost::initTestCase()
{
    QVERIFY2(!testProgramPath(QStringLiteral("apphost")).isEmpty(), "apphost not built");
    // An empty value would make logsFolder() build paths from the file system's root.
    QVERIFY(!dataHome().isEmpty());
}

void TestAppHost::startUpOrder()
{
    // The action makes the host log a line of its own, whose place in the file shows when actions
    // run relative to the start-up messages.
    const ChildResult r = runHost(
        { QStringLiteral("--app-name=OrderApp"), QStringLiteral("--action=log:host action") });
    QVERIFY(r.started);
    QCOMPARE(r.exitCode, 0);

    // Before the log file opens and after it closes, lines go to stderr.
    const QStringList err = QString::fromUtf8(r.standardError).split(QLatin1Char('\n'));
    const QStringList early = { QStringLiteral("Qt Version:"), QStringLiteral("Create MyDoc:"),
        QStringLiteral("Create AppData:"), QStringLiteral("DocPath:"),
        QStringLiteral("Supported formats:"), QStringLiteral("Para:"), QStringLiteral("Stop Log."),
        QStringLiteral("Clean App Resouce...") };
    // Starting at -1 means the first fragment must be found as well. A missing fragment has index
    // -1, which is never greater than the previous one, so the single check in the loop covers
    // both absence and wrong order.
    int previous = -1;
    for (const QString& fragment : early) {
        const int at = indexOf(err, fragment);
        QVERIFY2(at > previous,
            qPrintable(
                fragment + QStringLiteral(" out of order in:\n") + err.join(QLatin1Char('\n'))));
        previous = at;
    }
    // at() has a valid index here because the loop above has already found this fragment.
    QVERIFY(err.at(indexOf(err, QStringLiteral("Qt Version:")))
                .contains(QStringLiteral("Version: " QT_VERSION_STR)));
    // These two belong to the time when the log file is open, so they must not show up on stderr.
    QCOMPARE(indexOf(err, QStringLiteral("Start Application...")), -1);
    QCOMPARE(indexOf(err, kLastLine), -1);

    // The file name comes from the listing: a date, whatever today is.
    const QStringList files = logFilesIn(logsFolder(QStringLiteral("OrderApp")));
    QCOMPARE(files.size(), 1);
    // This checks the shape of the name, and the next check that it is a real date: a month 13
    // fits the pattern but is not valid.
    QVERIFY2(QRegularExpression(QStringLiteral("^\\d{4}-\\d{2}-\\d{2}\\.log$"))
                 .match(files.first())
                 .hasMatch(),
        qPrintable(files.first()));
    QVERIFY(QDate::fromString(files.first().left(10), QStringLiteral("yyyy-MM-dd")).isValid());

    const QStringList lines = readLines(datedLogFile(QStringLiteral("OrderApp")));
    const int loadResource = indexOf(lines, QStringLiteral("RApplication::loadResource"));
    const int start = indexOf(lines, QStringLiteral("Start Application..."));
    const int action = indexOf(lines, QStringLiteral("host action"));
    // Only this index needs a test of its own; the two comparisons after it fail by themselves if
    // their line is missing, as -1 is not greater than an index.
    QVERIFY(loadResource >= 0);
    QVERIFY(start > loadResource);
    QVERIFY(action > start);
    QVERIFY(lines.last().endsWith(QStringLiteral(" ") + kLastLine));
    // The reverse of the stderr check: these messages come after the file is closed and must not
    // be in it.
    QCOMPARE(indexOf(lines, QStringLiteral("Stop Log.")), -1);
    QCOMPARE(indexOf(lines, QStringLiteral("Clean App Resouce...")), -1);
}

void TestAppHost::lineFormat()
{
    // The first text has place markers in reverse order, which must come out unchanged and not be
    // filled in while the line is put together. The second must be left out of the log, and the
    // third, which also has "::", must stay.
    const ChildResult r = runHost({ QStringLiteral("--app-name=FormatApp"),
        QStringLiteral("--action=log:keep %2 and %1 as they are"),
        QStringLiteral("--action=log:qwidget::setGeometry: dropped"),
        QStringLiteral("--action=log:Widget::kept") });
    QCOMPARE(r.exitCode, 0);
    const QStringList lines = readLines(datedLogFile(QStringLiteral("FormatApp")));
    QVERIFY(lines.size() >= 4);
    // Each of these has to occur among the library's lines, in whatever order; further library
    // lines are allowed.
    const QStringList libraryTexts = { QStringLiteral("Program Language: \"en.qm\""),
        QStringLiteral("Load qss: \":/rav.qss\""), QStringLiteral("Load qss: \":/main.qss\""),
        QStringLiteral("setMainQss finished."), QStringLiteral("RApplication::loadResource"),
        QStringLiteral("Start Application..."), kLastLine };
    QStringList hostTexts;
    QStringList libraryLines;
    for (const QString& line : lines) {
        // The groups are greedy, so a message that itself holds a dash, digits and a blank could
        // shift the captures. Keep such text out of the messages logged for these tests.
        const QRegularExpressionMatch m = kLine.match(line);
        QVERIFY2(m.hasMatch(), qPrintable(line));
        QCOMPARE(m.captured(1), QStringLiteral("Info"));
        // The library's messages carry no source position: empty file and
        // function, line 0.
        const QRegularExpressionMatch library = kLibraryLine.match(line);
        if (library.hasMatch()) {
            libraryLines << library.captured(1);
        } else {
            // The host's do: file, function and line.
            QVERIFY2(m.captured(2).endsWith(QStringLiteral("main.cpp")), qPrintable(line));
            // Tested with contains() because the function may be logged with its full signature,
            // such as "int main(int, char**)".
            QVERIFY2(m.captured(3).contains(QStringLiteral("main")), qPrintable(line));
            QVERIFY(m.captured(4).toInt() > 0);
            hostTexts << m.captured(5);
        }
    }
    // Compares the complete list of host messages, so order, number and exact text all count.
    QCOMPARE(hostTexts,
        QStringList(
            { QStringLiteral("keep %2 and %1 as they are"), QStringLiteral("Widget::kept") }));
    for (const QString& text : libraryTexts)
        QVERIFY2(libraryLines.contains(text), qPrintable(text));
    // Searches the whole log, whichever kind of line the text might have ended up in.
    QCOMPARE(indexOf(lines, QStringLiteral("dropped")), -1);
}

void TestAppHost::logNameFolder()
{
    const ChildResult r
        = runHost({ QStringLiteral("--app-name=NamedLog"), QStringLiteral("--log-name=Default") });
    QCOMPARE(r.exitCode, 0);
    const QString file = datedLogFile(QStringLiteral("NamedLog"), QStringLiteral("Default"));
    QVERIFY(!file.isEmpty());
    QVERIFY(readLines(file).last().endsWith(kLastLine));
    // The log must be in the named folder and not also directly in "logs"; the listing does not go
    // into "Default".
    QVERIFY(logFilesIn(logsFolder(QStringLiteral("NamedLog"))).isEmpty());
}

void TestAppHost::logFileSwitch_data()
{
    QTest::addColumn<QString>("argument");
    // The file the log must land in: relative to the host's working folder,
    // or empty for the dated file under the data folder.
    QTest::addColumn<QString>("expected");
    // True for the rows where the switch gives no usable path: the host then falls back to the
    // dated file and logs a warning there.
    QTest::addColumn<bool>("warned");
    const QString absolute = QDir::currentPath() + QStringLiteral("/abs/chosen.log");
    QTest::newRow("absolute path") << QStringLiteral("--log-file=") + absolute << absolute << false;
    QTest::newRow("relative path") << QStringLiteral("--log-file=rel.log")
                                   << QDir::currentPath() + QStringLiteral("/rel.log") << false;
    QTest::newRow("switch alone") << QStringLiteral("--log-file") << QString() << true;
    QTest::newRow("blank path") << QStringLiteral("--log-file= ") << QString() << true;
}

void TestAppHost::logFileSwitch()
{
    QFETCH(QString, argument);
    QFETCH(QString, expected);
    QFETCH(bool, warned);
    // The hash gives each row its own application name, so the dated file of one row is not found
    // by another.
    const QString app = QStringLiteral("SwitchApp_") + QString::number(qHash(argument));
    // Makes the folder for the absolute path row beforehand, so the row does not depend on the
    // host creating it.
    QVERIFY(QDir().mkpath(QDir::currentPath() + QStringLiteral("/abs")));
    const ChildResult r = runHost({ QStringLiteral("--app-name=") + app, argument,
                                      QStringLiteral("--action=log:to the chosen file") },
        QDir::currentPath());
    QCOMPARE(r.exitCode, 0);
    // A bare switch must never become a file named after it.
    QVERIFY(!QFileInfo::exists(QDir::currentPath() + QStringLiteral("/--log-file")));
    const QString dated = datedLogFile(app);
    // In the fallback rows this is empty if the dated file is missing or not alone, which the next
    // check reports.
    const QString file = expected.isEmpty() ? dated : expected;
    QVERIFY2(!file.isEmpty(), "no log file");
    if (!expected.isEmpty()) {
        // No dated file anywhere under the data folder.
        QDirIterator it(dataHome() + QLatin1Char('/') + app, { QStringLiteral("*.log") },
            QDir::Files, QDirIterator::Subdirectories);
        // The message may be evaluated even when the check passes, so next() is called only if
        // there is an entry.
        QVERIFY2(!it.hasNext(), qPrintable(it.hasNext() ? it.next() : QString()));
    }
    const QStringList lines = readLines(file);
    QVERIFY(indexOf(lines, QStringLiteral("Start Application...")) >= 0);
    QVERIFY(indexOf(lines, QStringLiteral("to the chosen file")) >= 0);
    QVERIFY(lines.last().endsWith(kLastLine));
    const int warning = indexOf(lines, QStringLiteral("--log-file=PATH"));
    // Checks both directions: a row with a good path must not log the warning either.
    QCOMPARE(warning >= 0, warned);
    if (warned)
        QVERIFY(lines.at(warning).contains(QStringLiteral("Warning:")));
}

void TestAppHost::defaultApplicationName()
{
    const ChildResult r = runHost({ QStringLiteral("--action=folders") });
    QCOMPARE(r.exitCode, 0);
    const QString out = QString::fromUtf8(r.standardOutput);
    // Ends in a slash, and the comparison below adds the newline, so the printed folder must have
    // exactly this ending.
    const QString dataFolder
        = QDir::toNativeSeparators(dataHome() + QStringLiteral("/ReelstoneSoft/"));
    QVERIFY2(
        out.contains(QStringLiteral("data=") + dataFolder + QLatin1Char('\n')), qPrintable(out));
    QVERIFY(QFileInfo(dataFolder).isDir());
    QVERIFY(!datedLogFile(QStringLiteral("ReelstoneSoft")).isEmpty());
    // Asked in this process, which gives the host's folder too because both have the same
    // environment.
    const QString docs = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    QVERIFY(QFileInfo(docs + QStringLiteral("/ReelstoneSoft")).isDir());
}

void TestAppHost::cleanExit()
{
    // The check-clean action makes the host print "released", which is looked for at the end of
    // this test.
    const ChildResult r = runHost(
        { QStringLiteral("--app-name=CleanApp"), QStringLiteral("--action=check-clean") });
    QVERIFY(!r.timedOut);
    QCOMPARE(r.exitStatus, QProcess::NormalExit);
    QCOMPARE(r.exitCode, 0);
    // Qt's own warning when a QThread object is destroyed before its thread has ended; it would
    // mean the shut-down left a thread running.
    QVERIFY(!r.standardError.contains("QThread: Destroyed while thread is still running"));
    // The event hub and the library-wide parent object were released by the
    // shut-down itself, not left to a loop that has already ended.
    QVERIFY2(r.standardOutput.contains("released\n"), r.standardOutput.constData());
}

void TestAppHost::lineSurvivesKill()
{
    QProcess host;
    // Started directly and not through runHost(), because the host has to be killed while it is
    // still running. "hang" comes after the log action, so the line is already logged when the
    // host stays put.
    host.start(testProgramPath(QStringLiteral("apphost")),
        { QStringLiteral("--app-name=KillApp"),
            QStringLiteral("--action=log:written before the kill"),
            QStringLiteral("--action=hang") });
    QVERIFY(host.waitForStarted());
    QVERIFY(waitFor(
        [&] {
            // The short wait lets QProcess take in new output. peek() does not consume it, so a
            // READY that arrives in pieces is still found on a later round.
            host.waitForReadyRead(50);
            return host.peek(4096).contains("READY");
        },
        30000));
    // On Unix this is SIGKILL: the host gets no chance to flush buffers or run destructors, so the
    // line survives only if it had already left the process when it was logged.
    host.kill();
    QVERIFY(host.waitForFinished());
    QCOMPARE(host.exitStatus(), QProcess::CrashExit);
    const QStringList lines = readLines(datedLogFile(QStringLiteral("KillApp")));
    const int at = indexOf(lines, QStringLiteral("written before the kill"));
    QVERIFY(at >= 0);
    // The line must be complete as well, not cut off in the middle.
    QVERIFY(kLine.match(lines.at(at)).hasMatch());
}

void TestAppHost::concurrentLinesStayWhole()
{
    // 8 threads with 10000 messages each give 80000 lines, every one with a different text made of
    // thread and message number.
    const int threads = 8;
    const int messages = 10000;
    const ChildResult r = runHost({ QStringLiteral("--app-name=ThreadsApp"),
        QStringLiteral("--action=threads:%1:%2").arg(threads).arg(messages) });
    QCOMPARE(r.exitCode, 0);
    const QStringList lines = readLines(datedLogFile(QStringLiteral("ThreadsApp")));
    const QRegularExpression text(QStringLiteral("^thread (\\d+) message (\\d+)$"));
    QSet<QString> seen;
    QSet<QString> threadIds;
    for (const QString& line : lines) {
        const QRegularExpressionMatch m = kLine.match(line);
        // A line torn apart or mixed with another thread's would not fit the format, so this runs
        // for the library's lines too.
        QVERIFY2(m.hasMatch(), qPrintable(line));
        const QRegularExpressionMatch t = text.match(m.captured(5));
        // The library's start-up and shut-down lines are in the same file and do not count.
        if (!t.hasMatch())
            continue;
        QVERIFY2(!seen.contains(m.captured(5)), qPrintable(line));
        seen.insert(m.captured(5));
        // Counted from 0, the parts between blanks are date, time, level with its colon, and
        // thread id, so part 3 is the id.
        threadIds.insert(line.section(QLatin1Char(' '), 3, 3));
    }
    // Duplicates have failed above, so this number shows that no message was lost.
    QCOMPARE(seen.size(), threads * messages);
    // Each host thread must appear under an id of its own.
    QCOMPARE(threadIds.size(), threads);
}

void TestAppHost::uncreatableLogsFolder()
{
    // A file where the logs folder belongs: the folder cannot be made.
    const QString dataFolder = dataHome() + QStringLiteral("/BlockedApp");
    QVERIFY(QDir().mkpath(dataFolder));
    QFile blocker(dataFolder + QStringLiteral("/logs"));
    // Opening for writing is enough to create the file; it stays empty.
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();

    const ChildResult r = runHost(
        { QStringLiteral("--app-name=BlockedApp"), QStringLiteral("--action=check-clean") });
    QVERIFY(!r.timedOut);
    // Without a log file the host must still run its action and exit normally.
    QCOMPARE(r.exitCode, 0);
    // The failure is reported on stderr, as there is no log file that could take it.
    QVERIFY(r.standardError.contains("MakeDir,failed:"));
    QVERIFY(r.standardOutput.contains("released\n"));
    // The host must not have removed the file or replaced it with a folder.
    QVERIFY(QFileInfo(blocker.fileName()).isFile());
}

void TestAppHost::pluginPathsFromApplicationFolder()
{
    // The host runs from a folder of its own, started from another working
    // folder; both have "plugins" folders.
    const QString root = QDir::currentPath();
    const QString appFolder = root + QStringLiteral("/install");
    const QString work = root + QStringLiteral("/work");
    // The working folder gets the same subfolders, so a lookup relative to it would find something
    // and fail the checks at the end.
    for (const QString& sub :
        { QStringLiteral("/plugins/imageformats"), QStringLiteral("/plugins/extra") }) {
        QVERIFY(QDir().mkpath(appFolder + sub));
        QVERIFY(QDir().mkpath(work + sub));
    }
    const QString program = appFolder + QStringLiteral("/apphost");
    // QFile::copy() refuses to overwrite, so a copy from an earlier run is removed first.
    QFile::remove(program);
    QVERIFY(QFile::copy(testProgramPath(QStringLiteral("apphost")), program));

    const ChildResult r = runChild(program,
        { QStringLiteral("--app-name=PluginApp"), QStringLiteral("--action=libpaths") }, 60000,
        QProcessEnvironment::systemEnvironment(), work);
    QCOMPARE(r.exitCode, 0);
    QStringList paths;
    for (const QString& line : QString::fromUtf8(r.standardOutput).split(QLatin1Char('\n'))) {
        // 8 is the length of "libpath=".
        if (line.startsWith(QLatin1String("libpath=")))
            paths << line.mid(8);
    }
    // Qt keeps library paths in canonical form; without the same conversion here a symbolic link
    // in the sandbox's path would break the comparisons.
    const QString canonicalApp = QDir(appFolder).canonicalPath();
    QVERIFY2(
        paths.contains(canonicalApp + QStringLiteral("/plugins")), qPrintable(paths.join(' ')));
    QVERIFY(paths.contains(canonicalApp + QStringLiteral("/plugins/imageformats")));
    // "extra" is no standard Qt plugin folder, so it shows that the subfolders are taken as they
    // are found.
    QVERIFY(paths.contains(canonicalApp + QStringLiteral("/plugins/extra")));
    const QString canonicalWork = QDir(work).canonicalPath();
    const QString canonicalRoot = QDir(root).canonicalPath();
    for (const QString& path : paths) {
        QVERIFY2(!path.startsWith(canonicalWork), qPrintable(path));
        QVERIFY2(path != canonicalRoot, qPrintable(path)); // the application folder's ".."
    }
}

void TestAppHost::highDpiScalingFollowsTheHdFlag()
{
    // The flag is read once per process, so each answer needs a fresh host.
    const auto hostSays = [] {
        // Each call is a new host process. The filtered list is compared whole, so the answer must
        // be printed exactly once.
        const ChildResult r = runHost({ QStringLiteral("--action=hdscale") });
        return QString::fromUtf8(r.standardOutput).split(QLatin1Char('\n')).filter("hdscale=");
    };
    // This must come before the flag is set: it checks the answer for a sandbox in which nobody
    // has switched scaling on.
    QCOMPARE(hostSays(), QStringList { QStringLiteral("hdscale=0") });
    // Set in this process but read by the next host, so the flag has to outlive the call and reach
    // another process.
    setHDScale(true);
    QCOMPARE(hostSays(), QStringList { QStringLiteral("hdscale=1") });
    // Shows that the flag can be taken back, and leaves it off for the hosts that run after this
    // test.
    setHDScale(false);
    QCOMPARE(hostSays(), QStringList { QStringLiteral("hdscale=0") });
}

void TestAppHost::workQueueModuleStartedAndReleased()
{
    // Without the module nothing is said about it.
    const ChildResult without = runHost({ QStringLiteral("--app-name=NoQueueApp") });
    QCOMPARE(without.exitCode, 0);
    // The other tests' hosts run without the module too; this one pins that its absence is not
    // reported.
    QVERIFY(!without.standardError.contains("Rtwq"));

    const QString modules = QDir::currentPath() + QStringLiteral("/modules");
    QVERIFY(QDir().mkpath(modules));
    QFile::remove(modules + QStringLiteral("/RTWorkQ.dll"));
    // The file name has to be exactly this one, as the host finds the module by name in the
    // library search path.
    QVERIFY(
        QFile::copy(QStringLiteral(FAKE_RTWQ_MODULE), modules + QStringLiteral("/RTWorkQ.dll")));
    // A working folder of its own, because the marker files checked at the end are expected there.
    const QString work = QDir::currentPath() + QStringLiteral("/queue-work");
    QVERIFY(QDir().mkpath(work));
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Set before the start, since the dynamic loader reads the variable when a process begins.
    // insert() replaces an inherited value for this host only.
    env.insert(QStringLiteral("LD_LIBRARY_PATH"), modules);
    const ChildResult r = runChild(testProgramPath(QStringLiteral("apphost")),
        { QStringLiteral("--app-name=QueueApp") }, 60000, env, work);
    QCOMPARE(r.exitCode, 0);
    const QStringList err = QString::fromUtf8(r.standardError).split(QLatin1Char('\n'));
    const int setup = indexOf(err, QStringLiteral("Setup RtwqStartup"));
    const int created = indexOf(err, QStringLiteral("Qt Version:"));
    const int cleaned = indexOf(err, QStringLiteral("Clean App Resouce..."));
    const int freed = indexOf(err, QStringLiteral("Free RtwqShutdown"));
    // Needs its own check: with a missing line setup would be -1, and the comparison after it
    // would pass.
    QVERIFY(setup >= 0);
    QVERIFY(created > setup); // before the application object
    QVERIFY(freed > cleaned); // after the shut-down
    // Besides the log lines, the two marker files must exist, one for the start and one for the
    // stop.
    QVERIFY(QFileInfo::exists(work + QStringLiteral("/rtwq-started")));
    QVERIFY(QFileInfo::exists(work + QStringLiteral("/rtwq-stopped")));
}

// This process needs no window system; what concerns the GUI happens in the host.
QTEST_GUILESS_MAIN(TestAppHost)
#include "tst_apphost.moc"
