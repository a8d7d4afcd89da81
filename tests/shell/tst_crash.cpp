// Crashes of a real host: the test host fails in each way a program can and
// the suite reads what it leaves behind (the dump, read by python3; the
// report in the log; the "--crash" instance it starts, which this process
// reaps as the children's subreaper; the analytics events at a local
// collector). Also RCrashStack without records, in this process.

#include "childprogram.h"
#include "ga4collector.h"
#include "nettools.h"
#include "systemtool.h"
#include "testfiles.h"
#include "waitfor.h"

#include "foundation/formatting.h"
#include "shell/rcrashstack.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <memory>

#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

struct InstanceEnd
{
    int pid = 0;
    bool signaled = false;
    int code = 0; // the exit status, or the signal
};

// One run of the host and of whatever it started.
struct CrashRun
{
    std::unique_ptr<QTemporaryDir> home;
    bool finished = false;
    QProcess::ExitStatus status = QProcess::NormalExit;
    int exitCode = 0; // the signal after a crash
    QStringList out; // standard output of the host and its instances
    QStringList err; // their standard error
    QList<InstanceEnd> instances;

    QString dataFolder() const { return home->filePath(QStringLiteral("data/ReelstoneSoft")); }
    QString dumpFolder() const { return dataFolder() + QStringLiteral("/logs/dump"); }
    QStringList dumps() const
    {
        return QDir(dumpFolder()).entryList({ QStringLiteral("*.dmp") }, QDir::Files);
    }
    QStringList log() const
    {
        const QDir logs(dataFolder() + QStringLiteral("/logs"));
        const QStringList files = logs.entryList({ QStringLiteral("*.log") }, QDir::Files);
        return files.size() == 1 ? readLines(logs.filePath(files.first())) : QStringList();
    }
    // The log lines ending with the text.
    int logCount(const QString& ending) const
    {
        int n = 0;
        for (const QString& line : log())
            n += line.endsWith(ending) ? 1 : 0;
        return n;
    }
    bool logHas(const QString& ending) const { return logCount(ending) > 0; }
};

QString hostPath()
{
    return testProgramPath(QStringLiteral("apphost"));
}

// The processes whose parent is this one and which run the host: after the
// host itself has been reaped, only instances it started (reparented here,
// the subreaper) are left.
QList<int> hostChildren()
{
    QList<int> pids;
    const QString me = QString::number(::getpid());
    const QStringList entries = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs);
    for (const QString& entry : entries) {
        bool number = false;
        const int pid = entry.toInt(&number);
        if (!number)
            continue;
        const QByteArray stat = readBytes(QStringLiteral("/proc/%1/stat").arg(pid));
        const int close = stat.lastIndexOf(')');
        const int open = stat.indexOf('(');
        if (close < 0 || open < 0)
            continue;
        const QByteArray comm = stat.mid(open + 1, close - open - 1);
        const QList<QByteArray> fields = stat.mid(close + 2).split(' ');
        if (fields.size() > 1 && fields.at(1) == me.toLatin1() && comm == "apphost")
            pids << pid;
    }
    return pids;
}

// Waits for every instance to end (each may start another before it ends),
// then, when asked, watches `quietMs` more for one that starts late.
QList<InstanceEnd> reapInstances(int quietMs = 0)
{
    QList<InstanceEnd> ended;
    QElapsedTimer timer;
    timer.start();
    qint64 lastEnd = 0;
    while (timer.elapsed() < 90000) {
        const QList<int> pids = hostChildren();
        if (pids.isEmpty() && timer.elapsed() - lastEnd >= quietMs)
            break;
        for (int pid : pids) {
            int status = 0;
            if (::waitpid(pid, &status, WNOHANG) != pid)
                continue;
            InstanceEnd end;
            end.pid = pid;
            end.signaled = WIFSIGNALED(status);
            end.code = end.signaled ? WTERMSIG(status) : WEXITSTATUS(status);
            ended << end;
            lastEnd = timer.elapsed();
        }
        QThread::msleep(20);
    }
    return ended;
}

CrashRun runHost(const QStringList& arguments,
    const QProcessEnvironment& extra = QProcessEnvironment(), int quietMs = 0)
{
    CrashRun run;
    run.home.reset(new QTemporaryDir);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_DATA_HOME"), run.home->filePath(QStringLiteral("data")));
    // The instance a crash starts shows the crash message: the host closes
    // it once it is up, after printing its texts.
    env.insert(QStringLiteral("APPHOST_CLOSE_CRASH_MESSAGE"), QStringLiteral("1"));
    for (const QString& key : extra.keys())
        env.insert(key, extra.value(key));
    QProcess host;
    host.setProgram(hostPath());
    host.setArguments(arguments);
    host.setProcessEnvironment(env);
    // Files, not pipes: the instances the host starts write into them too.
    const QString out = run.home->filePath(QStringLiteral("out.txt"));
    const QString err = run.home->filePath(QStringLiteral("err.txt"));
    host.setStandardOutputFile(out);
    host.setStandardErrorFile(err);
    host.start();
    run.finished = host.waitForFinished(60000);
    if (!run.finished)
        host.kill();
    run.status = host.exitStatus();
    run.exitCode = host.exitCode();
    run.instances = reapInstances(quietMs);
    run.out = readLines(out);
    run.err = readLines(err);
    return run;
}

// The crash message instance: its command line, as it logs it early.
int crashInstanceStarts(const CrashRun& run)
{
    int n = 0;
    for (const QString& line : run.err)
        n += line.startsWith(QStringLiteral("Para:"))
            && line.contains(QStringLiteral("\"--crash\""));
    return n;
}

QJsonObject readDump(const QString& path)
{
    const QByteArray json = systemTool(
        QStringLiteral("python3"), { QStringLiteral(REELKIT_TEST_DATA_DIR "/readdump.py"), path });
    return QJsonDocument::fromJson(json).object();
}

QString reportLine(const CrashRun& run, const QString& start)
{
    for (const QString& line : run.log()) {
        const int at = line.indexOf(QStringLiteral(" --0 \"") + start);
        if (at >= 0)
            return line.mid(at + 6).chopped(1);
    }
    return QStringLiteral("<absent>");
}

bool sanitized()
{
#if defined(__SANITIZE_ADDRESS__)
    return true;
#else
    return false;
#endif
}

const QString kStart
    = QStringLiteral("======================Start Exception============================");
const QString kEnd
    = QStringLiteral("======================End Exception==============================");

} // namespace

class TestCrash : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void writeFaultLeavesDumpReportAndOneInstance();
    void endsWithoutAnAccess_data();
    void endsWithoutAnAccess();
    void crashInsideQtStartsNothing();
    void stackOverflowOfTheGuiThread();
    void doubleFreeWithASecondThread();
    void crashInstanceThatCrashesStartsNothing();
    void quietFilter();
    void filterOnARecordInALivingHost_data();
    void filterOnARecordInALivingHost();
    void crashStackWithoutRecords();
};

void TestCrash::initTestCase()
{
    QVERIFY2(!hostPath().isEmpty(), "apphost not built");
    // Instances a crashed host starts become this process's children.
    QCOMPARE(::prctl(PR_SET_CHILD_SUBREAPER, 1), 0);
}

void TestCrash::writeFaultLeavesDumpReportAndOneInstance()
{
    const CrashRun run = runHost({ QStringLiteral("--action=crash:segv") });
    QVERIFY(run.finished);
    // The parent sees the crash as a crash.
    QCOMPARE(run.status, QProcess::CrashExit);
    QCOMPARE(run.exitCode, SIGSEGV);

    // One dump, in the data folder's logs/dump.
    const QStringList dumps = run.dumps();
    QCOMPARE(dumps.size(), 1);
    QVERIFY2(dumps.first().contains(QRegularExpression(QStringLiteral("^\\d+\\.dmp$"))),
        qPrintable(dumps.first()));
    const QJsonObject dump = readDump(run.dumpFolder() + QLatin1Char('/') + dumps.first());
    QCOMPARE(dump[QStringLiteral("signal")].toInt(), SIGSEGV);
    QCOMPARE(dump[QStringLiteral("si_code")].toInt(), SEGV_MAPERR);
    QCOMPARE(dump[QStringLiteral("fault_address")].toInt(), 0x10);
    QCOMPARE(dump[QStringLiteral("exception_code")].toDouble(), double(0xC0000005u));
    QCOMPARE(QFileInfo(dump[QStringLiteral("exe")].toString()).canonicalFilePath(),
        QFileInfo(hostPath()).canonicalFilePath());
    QCOMPARE(dump[QStringLiteral("pid")].toInt(), dump[QStringLiteral("tid")].toInt());
    QVERIFY(dump[QStringLiteral("maps_lines")].toInt() > 10);
    QVERIFY(dump[QStringLiteral("stack_bytes")].toInt() > 0);
    QVERIFY(dump[QStringLiteral("stack_bytes")].toInt() <= 256 * 1024);
    QVERIFY(dump[QStringLiteral("stack_complete")].toBool());
    QCOMPARE(dump[QStringLiteral("end")].toString(), QStringLiteral("\nEND\n"));
    QCOMPARE(dump[QStringLiteral("stack_sp")].toDouble(),
        dump[QStringLiteral("registers")].toObject()[QStringLiteral("rsp")].toDouble());
    QCOMPARE(dump[QStringLiteral("rip_perms")].toString(), QStringLiteral("r-xp"));
    // The failed instruction, found back in the program by its offset.
    const QString function = QString::fromUtf8(systemTool(QStringLiteral("addr2line"),
        { QStringLiteral("-f"), QStringLiteral("-e"),
            dump[QStringLiteral("rip_mapping")].toString(),
            QStringLiteral("0x")
                + QString::number(
                    qint64(dump[QStringLiteral("rip_file_offset")].toDouble()), 16) }));
    QVERIFY2(function.contains(QStringLiteral("writeToLowAddress")), qPrintable(function));

    // The report at the log's end, with the host as the module.
    QCOMPARE(run.logCount(kStart), 1);
    QCOMPARE(run.logCount(kEnd), 1);
    QCOMPARE(reportLine(run, QStringLiteral("Exception Code:")),
        QStringLiteral("Exception Code:  C0000005"));
    QCOMPARE(reportLine(run, QStringLiteral("Write Address:")),
        QStringLiteral("Write Address:  00000010"));
    QCOMPARE(QFileInfo(reportLine(run, QStringLiteral("Module: ")).mid(8)).canonicalFilePath(),
        QFileInfo(hostPath()).canonicalFilePath());
    QCOMPARE(reportLine(run, QStringLiteral("Windows Version:")),
        QStringLiteral("Windows Version:") + QSysInfo::productVersion());
    // The stack's first line is the failed instruction, in the host.
    const QString rip = QStringLiteral("%1  ").arg(
        quint32(dump[QStringLiteral("exception_address")].toDouble()), 8, 16, QLatin1Char('0'));
    QVERIFY2(reportLine(run, rip.toUpper()).startsWith(rip.toUpper()), qPrintable(rip));

    // One instance, started with "--crash": it reports the crash and does not
    // start normally.
    QCOMPARE(run.instances.size(), 1);
    QVERIFY(!run.instances.first().signaled);
    QCOMPARE(crashInstanceStarts(run), 1);
    QCOMPARE(run.logCount(QStringLiteral("Start Application...")), 1);
    // The crash message, with the link to the log folder and the address to
    // write to.
    QVERIFY2(run.out.contains(QStringLiteral("modal: Program crashed")),
        qPrintable(run.out.join(QLatin1Char('\n'))));
    const QStringList message
        = run.out.filter(QStringLiteral("modal: Sorry,your program has crashed"));
    QCOMPARE(message.size(), 1);
    QVERIFY(message.first().contains(
        QStringLiteral("<a href='open' style='color:#3379f4;'>Open Log folder</a>")));
    QVERIFY(message.first().endsWith(QStringLiteral("send to us support@example.invalid")));
}

void TestCrash::endsWithoutAnAccess_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("code");
    QTest::newRow("abort") << "abort"
                           << "40000015";
    QTest::newRow("uncaught exception") << "throw"
                                        << "E06D7363";
}

void TestCrash::endsWithoutAnAccess()
{
    QFETCH(QString, kind);
    QFETCH(QString, code);
    const CrashRun run = runHost({ QStringLiteral("--action=crash:") + kind });
    QVERIFY(run.finished);
    QCOMPARE(run.status, QProcess::CrashExit);
    QCOMPARE(run.exitCode, SIGABRT);
    QCOMPARE(run.logCount(kStart), 1);
    QCOMPARE(reportLine(run, QStringLiteral("Exception Code:")),
        QStringLiteral("Exception Code:  ") + code);
    QCOMPARE(reportLine(run, QStringLiteral("Write Address:")), QStringLiteral("<absent>"));
    QCOMPARE(reportLine(run, QStringLiteral("Read Address:")), QStringLiteral("<absent>"));
    QCOMPARE(run.dumps().size(), 1);
    QCOMPARE(run.instances.size(), 1);
    QCOMPARE(crashInstanceStarts(run), 1);
}

void TestCrash::crashInsideQtStartsNothing()
{
    const CrashRun run = runHost({ QStringLiteral("--action=crash:qt") }, {}, 2000);
    QVERIFY(run.finished);
    QCOMPARE(run.status, QProcess::CrashExit);
    QCOMPARE(run.exitCode, SIGSEGV);
    QCOMPARE(reportLine(run, QStringLiteral("Read Address:")),
        QStringLiteral("Read Address:  00000018"));
    QCOMPARE(QFileInfo(reportLine(run, QStringLiteral("Module: ")).mid(8)).fileName(),
        QStringLiteral("libQt5Core.so.5.15.8"));
    QCOMPARE(run.dumps().size(), 1);
    QCOMPARE(run.instances.size(), 0);
    QCOMPARE(crashInstanceStarts(run), 0);
}

// The GUI thread's stack is gone: the report is written from the alternate
// stack.
void TestCrash::stackOverflowOfTheGuiThread()
{
    const CrashRun run = runHost({ QStringLiteral("--action=crash:recursion") });
    QVERIFY(run.finished);
    QCOMPARE(run.status, QProcess::CrashExit);
    QCOMPARE(run.exitCode, SIGSEGV);
    QCOMPARE(run.logCount(kStart), 1);
    QCOMPARE(run.logCount(kEnd), 1);
    QCOMPARE(reportLine(run, QStringLiteral("Exception Code:")),
        QStringLiteral("Exception Code:  C0000005"));
    QCOMPARE(run.dumps().size(), 1);
    QCOMPARE(run.instances.size(), 1);
}

// The allocator finds the second free while it holds its arena's lock, and
// aborts with it held: the events would wait for it for ever. Report and
// restart come first, allocation-free; the events' watchdog ends the process.
void TestCrash::doubleFreeWithASecondThread()
{
    if (sanitized())
        QSKIP("the address sanitizer reports a double free itself");
    const CrashRun run = runHost(
        { QStringLiteral("--action=test-tracker"), QStringLiteral("--action=crash:doublefree") });
    QVERIFY(run.finished);
    QCOMPARE(run.status, QProcess::CrashExit);
    QCOMPARE(run.exitCode, SIGABRT);
    QCOMPARE(run.logCount(kStart), 1);
    QCOMPARE(run.logCount(kEnd), 1);
    QCOMPARE(reportLine(run, QStringLiteral("Exception Code:")),
        QStringLiteral("Exception Code:  40000015"));
    QCOMPARE(run.dumps().size(), 1);
    QCOMPARE(run.instances.size(), 1);
    QCOMPARE(crashInstanceStarts(run), 1);
}

// An instance started to report a crash that crashes itself writes its own
// dump and report and starts no third.
void TestCrash::crashInstanceThatCrashesStartsNothing()
{
    QProcessEnvironment env;
    env.insert(QStringLiteral("APPHOST_CRASH_AGAIN"), QStringLiteral("segv"));
    const CrashRun run = runHost({ QStringLiteral("--action=crash:segv") }, env, 2000);
    QVERIFY(run.finished);
    QCOMPARE(run.exitCode, SIGSEGV);
    QCOMPARE(run.instances.size(), 1);
    QVERIFY(run.instances.first().signaled);
    QCOMPARE(run.instances.first().code, SIGSEGV);
    QCOMPARE(crashInstanceStarts(run), 1);
    QCOMPARE(run.dumps().size(), 2);
    QCOMPARE(run.logCount(kStart), 2);
    QCOMPARE(run.logCount(kEnd), 2);
}

void TestCrash::quietFilter()
{
    const CrashRun run = runHost(
        { QStringLiteral("--action=quiet-filter"), QStringLiteral("--action=crash:segv") }, {},
        2000);
    QVERIFY(run.finished);
    QCOMPARE(run.exitCode, SIGSEGV);
    QCOMPARE(run.dumps().size(), 1);
    QCOMPARE(reportLine(run, QStringLiteral("Write Address:")),
        QStringLiteral("Write Address:  00000010"));
    QCOMPARE(run.instances.size(), 0);
    QCOMPARE(crashInstanceStarts(run), 0);
}

void TestCrash::filterOnARecordInALivingHost_data()
{
    QTest::addColumn<bool>("quiet");
    QTest::newRow("full filter") << false;
    QTest::newRow("quiet filter") << true;
}

// The events go out when the host lives on: with the full filter the
// collector gets both, with the quiet one none. The record names Qt, so
// nothing restarts.
void TestCrash::filterOnARecordInALivingHost()
{
    QFETCH(bool, quiet);
    Ga4Collector collector;
    QString error;
    QVERIFY2(collector.start(&error), qPrintable(error));
    QProcessEnvironment env;
    env.insert(QStringLiteral("REELKIT_GA4_COLLECT_HOST"), collector.host());
    env.insert(QStringLiteral("APPHOST_CA_FILE"), testCaFile(QStringLiteral("ca-a.pem")));
    QStringList arguments
        = { QStringLiteral("--action=test-tracker"), QStringLiteral("--action=crash-record") };
    if (quiet)
        arguments.prepend(QStringLiteral("--action=quiet-filter"));
    const CrashRun run = runHost(arguments, env);
    QVERIFY(run.finished);
    QCOMPARE(run.status, QProcess::NormalExit);
    QCOMPARE(run.exitCode, 0);
    QVERIFY(run.out.contains(QStringLiteral("filter=1")));
    QCOMPARE(run.logCount(kStart), 1);
    QCOMPARE(reportLine(run, QStringLiteral("Write Address:")),
        QStringLiteral("Write Address:  00000010"));
    QCOMPARE(run.dumps().size(), 1);
    QCOMPARE(run.instances.size(), 0);
    if (quiet) {
        QCOMPARE(collector.eventLines(), QStringList());
        return;
    }
    QVERIFY(waitFor([&collector] { return collector.eventLines().size() >= 2; }, 10000));
    const QStringList sent = collector.eventLines();
    QCOMPARE(sent.size(), 2);
    QCOMPARE(sent.at(0), QStringLiteral("crashos|%1|%2").arg(getVer(), QSysInfo::productVersion()));
    QVERIFY2(sent.at(1).startsWith(QStringLiteral("crashdetails|%1|libQt5Core:").arg(getVer())),
        qPrintable(sent.at(1)));
}

void TestCrash::crashStackWithoutRecords()
{
    RCrashStack stack(nullptr);
    QCOMPARE(stack.GetExceptionInfo(),
        QStringLiteral("Windows Version:") + QSysInfo::productVersion()
            + QStringLiteral("\nProcess:")
            + QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget()
            + QStringLiteral("\n\nCallStack:"));
    const QString path = QDir::current().filePath(QStringLiteral("none.dmp"));
    stack.DumpMiniDump(path);
    QVERIFY(!QFileInfo::exists(path));
}

QTEST_GUILESS_MAIN(TestCrash)
#include "tst_crash.moc"
