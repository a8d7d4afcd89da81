// Start-up analytics as a host sends them: the test host runs traceApp()
// with a test identity against the local collector (tests/support/net),
// trusting the test CA; nothing leaves the machine.

#include "childprogram.h"
#include "ga4collector.h"
#include "nettools.h"
#include "testfiles.h"
#include "waitfor.h"

#include "foundation/formatting.h"

#include <QDir>
#include <QDirIterator>
#include <QRegularExpression>
#include <QSysInfo>
#include <QtTest>

#include <algorithm>

namespace {

// Searched for in the host's logs and output, where it must not appear. The search only proves
// something while the host really uses this value.
const QByteArray kTestSecret("apphost-test-secret");

QString dataFolder()
{
    return qEnvironmentVariable("XDG_DATA_HOME") + QStringLiteral("/ReelstoneSoft");
}

QString hostPath()
{
    return testProgramPath(QStringLiteral("apphost"));
}

// Starting from this process's environment passes XDG_DATA_HOME on, so the host writes to the same
// folder that dataFolder() reads.
QProcessEnvironment traceEnvironment(const Ga4Collector& collector)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("REELKIT_GA4_COLLECT_HOST"), collector.host());
    env.insert(QStringLiteral("APPHOST_CA_FILE"), testCaFile(QStringLiteral("ca-a.pem")));
    return env;
}

ChildResult runTrace(const Ga4Collector& collector, const QString& program = hostPath(),
    const QProcessEnvironment& extra = QProcessEnvironment())
{
    QProcessEnvironment env = traceEnvironment(collector);
    // Inserted last, so an extra entry replaces an inherited or collector setting of the same
    // name.
    for (const QString& key : extra.keys())
        env.insert(key, extra.value(key));
    return runChild(program, { QStringLiteral("--action=trace") }, 60000, env);
}

QStringList hostLog()
{
    const QDir logs(dataFolder() + QStringLiteral("/logs"));
    const QStringList files = logs.entryList({ QStringLiteral("*.log") }, QDir::Files);
    // With no log file or several, the list is empty and a following logHas() fails, instead of
    // reading an arbitrary file.
    return files.size() == 1 ? readLines(logs.filePath(files.first())) : QStringList();
}

// Only line ends are compared, so whatever the log writes ahead of a message does not matter.
bool logHas(const QStringList& lines, const QString& ending)
{
    return std::any_of(lines.cbegin(), lines.cend(),
        [&ending](const QString& line) { return line.endsWith(ending); });
}

// Takes in log files at any depth, unlike hostLog(), so the search for the secret misses no
// subfolder and does not depend on there being a single file.
QByteArray allLogs()
{
    QByteArray text;
    QDirIterator it(
        dataFolder(), { QStringLiteral("*.log") }, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        text += readBytes(it.next());
    return text;
}

QString os()
{
    return QSysInfo::productType() + QStringLiteral(" (") + QSysInfo::productVersion()
        + QLatin1Char(')');
}

} // namespace

class TestAppTrace : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void firstRunThenActive();
    void openglModuleBesideTheProgram();
    void languageLabel();
    void stalledCollectorDoesNotHoldTheHost();
};

void TestAppTrace::initTestCase()
{
    QVERIFY2(!hostPath().isEmpty(), "apphost not built");
}

// Qt Test calls this before each test function. Without the data folder there is no first-run
// marker, language file or old log, so every test begins with a first run and hostLog() finds one
// file.
void TestAppTrace::init()
{
    QDir(dataFolder()).removeRecursively();
}

void TestAppTrace::firstRunThenActive()
{
    Ga4Collector collector;
    QString error;
    QVERIFY2(collector.start(&error), qPrintable(error));

    const ChildResult first = runTrace(collector);
    QVERIFY(first.started && !first.timedOut);
    QCOMPARE(first.exitCode, 0);
    // The whole list is compared below, so an extra, missing or reordered event fails the test.
    const QString version = getVer();
    // The host is offscreen: an 800 x 600 screen, under 900 pixels high.
    QCOMPARE(collector.eventLines(),
        QStringList({ QStringLiteral("newuser|%1|no_app_id").arg(version),
            QStringLiteral("version|%1|").arg(version),
            QStringLiteral("language|en|%1").arg(version),
            QStringLiteral("resolution|800x600|0.96"), QStringLiteral("os|%1|").arg(os()),
            QStringLiteral("active|%1|").arg(version) }));
    for (const QJsonObject& request : collector.requests()) {
        // Each query entry is a name and value pair: element 0 is the name, element 1 the value.
        for (const QJsonValue& pair : request[QStringLiteral("query")].toArray()) {
            if (pair.toArray()[0].toString() == QLatin1String("measurement_id"))
                QCOMPARE(pair.toArray()[1].toString(), QStringLiteral("G-APPHOST01"));
        }
    }
    const QString marker
        = QString::fromUtf8(readBytes(dataFolder() + QStringLiteral("/configs/first.txt")));
    // The hexadecimal part cannot be known beforehand, so only its form is checked. The text
    // itself is kept, because the second start must leave the file unchanged.
    QVERIFY2(QRegularExpression(QStringLiteral("^harbor:[0-9a-f]{32}$")).match(marker).hasMatch(),
        qPrintable(marker));
    const QStringList lines = hostLog();
    QVERIFY(logHas(lines, QStringLiteral(" First Run")));
    QVERIFY(logHas(lines, QStringLiteral(" traceApp returned")));
    QVERIFY(!allLogs().contains(kTestSecret));
    QVERIFY(!first.standardError.contains(kTestSecret));
    QVERIFY(!first.standardOutput.contains(kTestSecret));

    // The second start is no first run; the machine's language is logged as
    // Qt names it.
    const int before = collector.requests().size();
    // LC_ALL takes precedence over LANG and the other LC_ variables, so the result does not depend
    // on the locale of the machine running the test.
    QProcessEnvironment german;
    german.insert(QStringLiteral("LC_ALL"), QStringLiteral("de_DE.UTF-8"));
    const ChildResult second = runTrace(collector, hostPath(), german);
    QCOMPARE(second.exitCode, 0);
    // The collector still holds the first run's requests, so the list is cut at the count taken
    // before this start: after six events, mid(6) leaves only the new one. This counts on one
    // event line per request.
    QCOMPARE(collector.eventLines().mid(before),
        QStringList { QStringLiteral("active|%1|").arg(version) });
    QCOMPARE(
        QString::fromUtf8(readBytes(dataFolder() + QStringLiteral("/configs/first.txt"))), marker);
    QVERIFY(logHas(hostLog(), QStringLiteral(" Local Lang: QLocale::German")));
}

void TestAppTrace::openglModuleBesideTheProgram()
{
    // The host is copied to a folder of its own, so the module lies beside this copy and not
    // beside the program the other tests start.
    const QString folder = QDir::currentPath() + QStringLiteral("/withgl");
    QVERIFY(QDir().mkpath(folder));
    const QString program = folder + QStringLiteral("/apphost");
    // QFile::copy() does not overwrite, so a copy left by an earlier run would make it fail.
    QFile::remove(program);
    QVERIFY(QFile::copy(hostPath(), program));
    // An empty file is enough, since the event depends on the file being there and not on its
    // content.
    QVERIFY(writeBytes(folder + QStringLiteral("/opengl32.dll"), QByteArray()));

    Ga4Collector collector;
    QString error;
    QVERIFY2(collector.start(&error), qPrintable(error));
    const ChildResult r = runTrace(collector, program);
    QCOMPARE(r.exitCode, 0);
    const QStringList sent = collector.eventLines();
    // The six events of a first run plus opengldll, which goes out first and moves newuser to
    // index 1.
    QCOMPARE(sent.size(), 7);
    QCOMPARE(
        sent.first(), QStringLiteral("opengldll|%1|%2").arg(getVer(), QSysInfo::productVersion()));
    QVERIFY(sent.at(1).startsWith(QStringLiteral("newuser|")));
}

void TestAppTrace::languageLabel()
{
    // Written after init() has emptied the folder and before the host starts. The marker is still
    // absent, so this counts as a first run and the language event is sent. "zh-CN.qm" becomes
    // "zh-cn": the suffix is dropped and the rest lowercased.
    QVERIFY(writeBytes(dataFolder() + QStringLiteral("/configs/shared_lang.txt"), "zh-CN.qm"));
    Ga4Collector collector;
    QString error;
    QVERIFY2(collector.start(&error), qPrintable(error));
    const ChildResult r = runTrace(collector);
    QCOMPARE(r.exitCode, 0);
    QVERIFY(collector.eventLines().contains(QStringLiteral("language|zh-cn|%1").arg(getVer())));
}

// A collector that holds its answer: the host goes on at once.
void TestAppTrace::stalledCollectorDoesNotHoldTheHost()
{
    Ga4Collector collector;
    QString error;
    // The last argument is the stall. If it ended during the waits below, a host that blocks on
    // the answer could pass as well.
    QVERIFY2(collector.start(&error, QStringLiteral("good"), 120), qPrintable(error));
    // Started directly and not through runTrace(), because the checks need the host still running;
    // the second action keeps it alive after the trace.
    QProcess host;
    host.setProcessEnvironment(traceEnvironment(collector));
    host.start(hostPath(), { QStringLiteral("--action=trace"), QStringLiteral("--action=hang") });
    QVERIFY(host.waitForStarted());
    // Well inside the collector's stall.
    QVERIFY(waitFor(
        [&host] {
            // Without an event loop, this call is what moves the host's output into the buffer.
            // peek() then leaves it there, so a "READY" that arrives in two pieces is still found
            // on a later pass.
            host.waitForReadyRead(50);
            return host.peek(4096).contains("READY");
        },
        60000));
    QVERIFY(waitFor([&collector] { return !collector.requests().isEmpty(); }, 60000));
    QVERIFY(collector.eventLines().first().startsWith(QStringLiteral("newuser|")));
    // The request has arrived but its answer is still held back, so this line shows that
    // traceApp() returned without waiting for it.
    QVERIFY(logHas(hostLog(), QStringLiteral(" traceApp returned")));
    host.kill();
    QVERIFY(host.waitForFinished());
}

// This process needs only a core application, as the screen that the resolution event reports
// belongs to the host it starts.
QTEST_GUILESS_MAIN(TestAppTrace)

#include "tst_apptrace.moc"
