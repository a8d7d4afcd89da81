// The ranged multi-part downloader against nginx (ranges, rate limits, TLS
// with the local CA) and the fault server (drops, error statuses, stalls),
// with sha256sum as the judge of what was written.
#include "childprogram.h"
#include "faultserver.h"
#include "nettools.h"
#include "nginxserver.h"
#include "systemtool.h"
#include "waitfor.h"

#include "net/rcurlnet.h"
#include "net/rmultidownload.h"
#include "net/rnetpartdownload_p.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// "<missing>" keeps a file that cannot be opened apart from an empty one and shows up plainly in a
// failed comparison.
QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

void writeFile(const QString& path, const QByteArray& data)
{
    QFile file(path);
    // QVERIFY returns from this helper only. The test is marked as failed, but the caller goes on.
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(data);
}

// What one download reported.
struct Outcome
{
    // Signals are counted and not just noted, so the tests can demand exactly one end or error and
    // catch a doubled one.
    int starts = 0;
    int finished = 0;
    int ends = 0;
    QStringList errors;
    // Stays at -1 when no progress was reported at all, which differs from a reported 0.
    int maxProgress = -1;
};

// Runs one download to its end (or its early error) and lingers a little,
// so that a late second signal would still be counted.
Outcome run(RMultiDownload& downloader, const QString& url, int parts, int timeoutMs = 30000)
{
    Outcome outcome;
    // The connections are made before download() is called, because a start or an early error can
    // come while that call is still running.
    QList<QMetaObject::Connection> connections {
        QObject::connect(&downloader, &RMultiDownload::signalStart, [&] { ++outcome.starts; }),
        QObject::connect(&downloader, &RMultiDownload::signalFinished, [&] { ++outcome.finished; }),
        QObject::connect(&downloader, &RMultiDownload::signalEnd, [&] { ++outcome.ends; }),
        QObject::connect(&downloader, &RMultiDownload::signalError,
            [&](const QString& error) { outcome.errors << error; }),
        QObject::connect(&downloader, &RMultiDownload::signalProgress,
            [&](int progress) { outcome.maxProgress = qMax(outcome.maxProgress, progress); }),
    };
    downloader.download(url, parts);
    // A refused download reports an error without a start and never an end, so waiting for one
    // would use up the whole time-out.
    if (outcome.starts > 0)
        waitFor([&] { return outcome.ends > 0; }, timeoutMs);
    QTest::qWait(300);
    // The lambdas hold references to the local outcome, while the downloader belongs to the caller
    // and lives on. A later signal would write to a variable that is gone.
    for (const auto& connection : connections)
        QObject::disconnect(connection);
    return outcome;
}

// The GET lines of the access log: connection, range.
QList<QStringList> accessEntries(const NginxServer& nginx)
{
    QList<QStringList> entries;
    for (const QString& line : nginx.accessLog()) {
        const QStringList fields = line.split(' ');
        // Tests read entry[0] as the connection and entry[1] as the range, "-" standing for none.
        // The field numbers follow the server's log format and have to change with it. value()
        // gives an empty text on a short line.
        entries << QStringList { fields.value(0), fields.value(4), fields.value(5) };
    }
    return entries;
}

} // namespace

// Both servers, and with them the nginx access log, are shared by all tests, and the log keeps
// growing. A test that counts requests therefore notes the size beforehand and looks only at what
// came after. The exception is fourRangesAsComputed, which reads the whole log and so has to stay
// the first test that makes requests. The download folder is emptied between tests, so that
// listings of it show only what one test left.
class TestMultiDownload : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void fourRangesAsComputed();
    void tenPartsOnTenConnections();
    void singlePartAsksNoSizeNoRange_data();
    void singlePartAsksNoSizeNoRange();
    void httpsWithTheLocalCa();
    void refererAlwaysSent_data();
    void refererAlwaysSent();
    void refusedBeforeStart_data();
    void refusedBeforeStart();
    void unwritableTargetRefusedBeforeAnyRequest();
    void failureKeepsOldTarget_data();
    void failureKeepsOldTarget();
    void writeFailureKeepsOldTarget_data();
    void writeFailureKeepsOldTarget();
    void stopDeletesPartialFile();
    void nameFromUrl_data();
    void nameFromUrl();
    void numberedNamesCountOnPerProcess();

private:
    NginxServer m_nginx;
    FaultServer m_fault;
    QTemporaryDir m_dir;
    QString m_downloads;
};

void TestMultiDownload::initTestCase()
{
    QString error;
    QVERIFY2(m_nginx.start(&error), qPrintable(error));
    QVERIFY2(m_fault.start(&error), qPrintable(error));
    QVERIFY(m_dir.isValid());
    // The library's one CA setting: the size probe (libcurl) and the parts
    // (Qt Network) both trust the local test CA through it.
    RCurlNet::setCaFile(testCaFile("ca-a.pem"));
}

// Qt Test calls this after each test and row but not before the first, and initTestCase does not
// make the folder. That is why the tests also call it themselves at their start.
void TestMultiDownload::cleanup()
{
    // The idle time belongs to the process and not to a downloader, so the 300 ms of the stall row
    // would otherwise reach the tests after it.
    reelkit::setPartIdleTimeoutForTests(0);
    QDir(m_dir.path() + "/dl").removeRecursively();
    m_downloads = m_dir.path() + "/dl";
    QVERIFY(QDir().mkpath(m_downloads));
}

void TestMultiDownload::fourRangesAsComputed()
{
    cleanup();
    // 10000 bytes in 4 parts makes steps of 2500. Each part ends on a multiple of the step and the
    // next begins one byte before it, so 0-2500 and 2499-5000 share two bytes. The last range ends
    // at 10000, one past the final byte 9999, which HTTP lets a server cut to the real end.
    const QString served = m_nginx.writeFile("ten.bin", 10000);
    RMultiDownload downloader;
    downloader.set_download_folder(m_downloads);
    const Outcome outcome = run(downloader, m_nginx.url("/plain/ten.bin"), 4);
    QCOMPARE(outcome.errors, QStringList());
    QCOMPARE(outcome.finished, 1);
    QCOMPARE(outcome.ends, 1);
    QCOMPARE(outcome.maxProgress, 100);
    QCOMPARE(
        downloader.get_download_fileName(), QDir::toNativeSeparators(m_downloads + "/ten.bin"));
    // The checksum shows that the bytes fetched twice at the seams do not disturb the result.
    QCOMPARE(sha256sumOf(downloader.get_download_fileName()), sha256sumOf(served));
    QVERIFY(!QFile::exists(downloader.get_download_fileName() + ".part"));

    // A log line can appear shortly after the client has its data, so the test waits for all five:
    // the size probe and four parts.
    QVERIFY(waitFor([&] { return m_nginx.accessLog().size() >= 5; }));
    QSet<QString> ranges;
    for (const QStringList& entry : accessEntries(m_nginx))
        ranges << entry[1];
    // The size probe (no range) and the four overlapping ranges, case kept.
    QCOMPARE(ranges,
        QSet<QString>(
            { "-", "Bytes=0-2500", "Bytes=2499-5000", "Bytes=4999-7500", "Bytes=7499-10000" }));
}

void TestMultiDownload::tenPartsOnTenConnections()
{
    cleanup();
    // Ten parts of 250000 bytes take about a second each at the limited rate, long enough for all
    // ten to be under way at once.
    const QString served = m_nginx.writeFile("slow.bin", 2500000);
    const int before = m_nginx.accessLog().size();
    RMultiDownload downloader;
    downloader.set_download_folder(m_downloads);
    const Outcome outcome = run(downloader, m_nginx.url("/slow/slow.bin"), 10);
    QCOMPARE(outcome.errors, QStringList());
    QCOMPARE(outcome.finished, 1);
    QCOMPARE(sha256sumOf(downloader.get_download_fileName()), sha256sumOf(served));

    // Eleven lines are due, one for the size probe and ten for the parts.
    QVERIFY(waitFor([&] { return m_nginx.accessLog().size() >= before + 11; }));
    QSet<QString> connections;
    for (const QStringList& entry : accessEntries(m_nginx).mid(before)) {
        // The size probe carries no range and may have a connection of its own, which would spoil
        // the count.
        if (entry[1].startsWith("Bytes="))
            connections << entry[0];
    }
    // At 256 kB/s per connection the parts overlap in time; one manager
    // would have held them to six connections.
    QCOMPARE(connections.size(), 10);
}

void TestMultiDownload::singlePartAsksNoSizeNoRange_data()
{
    QTest::addColumn<int>("parts");
    // Zero parts is accepted and behaves like one.
    QTest::newRow("N = 0") << 0;
    QTest::newRow("N = 1") << 1;
}

void TestMultiDownload::singlePartAsksNoSizeNoRange()
{
    QFETCH(int, parts);
    cleanup();
    const QString served = m_nginx.writeFile("single.bin", 50000);
    const int before = m_nginx.accessLog().size();
    RMultiDownload downloader;
    downloader.set_download_folder(m_downloads);
    const Outcome outcome = run(downloader, m_nginx.url("/plain/single.bin"), parts);
    QCOMPARE(outcome.finished, 1);
    QCOMPARE(sha256sumOf(downloader.get_download_fileName()), sha256sumOf(served));
    // A needless second request could reach the log late. The pause gives it time to do so before
    // the lines are counted exactly.
    QTest::qWait(200);
    const QList<QStringList> entries = accessEntries(m_nginx).mid(before);
    QCOMPARE(entries.size(), 1);
    QCOMPARE(entries[0][1], QStringLiteral("-"));
}

void TestMultiDownload::httpsWithTheLocalCa()
{
    cleanup();
    const QString served = m_nginx.writeFile("secure.bin", 300000);
    RMultiDownload downloader;
    downloader.set_download_folder(m_downloads);
    // Four parts are asked for so that both network stacks are used: a single part makes no size
    // probe, and then the CA setting would be tested with Qt Network alone.
    const Outcome outcome
        = run(downloader, m_nginx.tlsUrl(NginxServer::Trusted, "/plain/secure.bin"), 4);
    QCOMPARE(outcome.errors, QStringList());
    QCOMPARE(outcome.finished, 1);
    QCOMPARE(sha256sumOf(downloader.get_download_fileName()), sha256sumOf(served));
}

void TestMultiDownload::refererAlwaysSent_data()
{
    QTest::addColumn<QString>("referer");
    // With no referer set the header is still sent, with an empty value.
    QTest::newRow("none set") << QString();
    QTest::newRow("set") << "https://site.example/page";
}

void TestMultiDownload::refererAlwaysSent()
{
    QFETCH(QString, referer);
    cleanup();
    RMultiDownload downloader(nullptr, m_downloads + "/echo.json");
    downloader.set_ref_url(referer);
    const Outcome outcome = run(downloader, m_fault.url("/echo"), 1);
    QCOMPARE(outcome.finished, 1);
    const QJsonObject echo = QJsonDocument::fromJson(readAll(m_downloads + "/echo.json")).object();
    QStringList refererValues;
    QString userAgent;
    for (const QJsonValue& pair : echo["headers"].toArray()) {
        if (pair.toArray()[0].toString().compare("Referer", Qt::CaseInsensitive) == 0)
            refererValues << pair.toArray()[1].toString();
        if (pair.toArray()[0].toString().compare("User-Agent", Qt::CaseInsensitive) == 0)
            userAgent = pair.toArray()[1].toString();
    }
    // Comparing the list of values demands exactly one Referer header; a doubled one would fail as
    // well.
    QCOMPARE(refererValues, QStringList { referer.isNull() ? QString("") : referer });
    QVERIFY(userAgent.contains("Chrome/75.0.3770.142"));
}

void TestMultiDownload::refusedBeforeStart_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<int>("parts");
    QTest::addColumn<QString>("error");
    QTest::newRow("empty URL") << "" << 1 << "Url is empty.";
    // The file is 1999 bytes, one short of the limit. It gets the same message as a missing file,
    // because the downloader treats both as having no usable size.
    QTest::newRow("size below 2000")
        << "/plain/small.bin" << 4 << "Remote file size is 0,please check your network.";
    // Four parts are needed here, since a single part never asks for the size.
    QTest::newRow("no size at all")
        << "/plain/missing.bin" << 4 << "Remote file size is 0,please check your network.";
}

void TestMultiDownload::refusedBeforeStart()
{
    QFETCH(QString, path);
    QFETCH(int, parts);
    QFETCH(QString, error);
    cleanup();
    m_nginx.writeFile("small.bin", 1999);
    RMultiDownload downloader;
    downloader.set_download_folder(m_downloads);
    const Outcome outcome = run(downloader, path.isEmpty() ? QString() : m_nginx.url(path), parts);
    QCOMPARE(outcome.errors, QStringList { error });
    QCOMPARE(outcome.starts, 0);
    QCOMPARE(outcome.ends, 0);
    // The folder is still empty, so a refusal leaves no partial file behind either.
    QCOMPARE(QDir(m_downloads).entryList(QDir::Files), QStringList());
}

void TestMultiDownload::unwritableTargetRefusedBeforeAnyRequest()
{
    cleanup();
    m_nginx.writeFile("nowhere.bin", 5000);
    const int before = m_nginx.accessLog().size();
    // The parent folders do not exist and are not created, so the target cannot be opened.
    RMultiDownload downloader(nullptr, m_downloads + "/missing/folder/nowhere.bin");
    const Outcome outcome = run(downloader, m_nginx.url("/plain/nowhere.bin"), 1);
    QCOMPARE(outcome.errors.size(), 1);
    QVERIFY2(outcome.errors[0].startsWith("Download failed:"), qPrintable(outcome.errors[0]));
    QCOMPARE(outcome.starts, 0);
    QCOMPARE(outcome.ends, 0);
    QTest::qWait(200);
    // The unchanged log shows that the target is tried before the network: no request is spent on
    // data that could not be stored.
    QCOMPARE(m_nginx.accessLog().size(), before);
}

// The rows already contain server addresses. This works because Qt Test runs initTestCase, which
// starts the servers, before it builds a table.
void TestMultiDownload::failureKeepsOldTarget_data()
{
    QTest::addColumn<QString>("url");
    QTest::addColumn<int>("parts");
    QTest::addColumn<QString>("errorStart");
    QTest::addColumn<int>("idleMs");
    const QString drop = "/range?size=200000&fault=drop&after=30000";
    QTest::newRow("drop mid-body, one part") << m_fault.url(drop) << 1 << "Download failed:" << 0;
    // All four parts can lose their connection here, yet the test allows only one error and one
    // end for the whole download.
    QTest::newRow("drop mid-body, four parts") << m_fault.url(drop) << 4 << "Download failed:" << 0;
    // One part answered with an error is enough to fail the download, even if the other three
    // arrive.
    QTest::newRow("500 on one part")
        << m_fault.url("/range?size=200000&fault=code&code=500&times=1&key=five") << 4
        << "Download failed:" << 0;
    // The server stalls for far longer than the 300 ms idle time, so the downloader has to give up
    // by itself. This is the one row with a different message for a lost transfer.
    QTest::newRow("stall past the idle time")
        << m_fault.url("/stall?size=200000&after=1000&secs=20") << 1 << "Network error:Timeout"
        << 300;
    // With one part there is no size probe beforehand, so the certificate is refused only after
    // the start, as the test expects. The same holds for the next row.
    QTest::newRow("untrusted certificate")
        << m_nginx.tlsUrl(NginxServer::Untrusted, "/plain/keep.bin") << 1
        << "Download failed:" << 0;
    QTest::newRow("wrong host name") << m_nginx.tlsUrl(NginxServer::WrongHost, "/plain/keep.bin")
                                     << 1 << "Download failed:" << 0;
    // A server that ignores ranges sends the whole file to every part.
    QTest::newRow("size mismatch")
        << m_nginx.url("/norange/keep.bin") << 4 << "Failed,file size is incorrect." << 0;
}

void TestMultiDownload::failureKeepsOldTarget()
{
    QFETCH(QString, url);
    QFETCH(int, parts);
    QFETCH(QString, errorStart);
    QFETCH(int, idleMs);
    cleanup();
    m_nginx.writeFile("keep.bin", 200000);
    // This must come after cleanup(), which sets the idle time back to 0.
    reelkit::setPartIdleTimeoutForTests(idleMs);
    const QString target = m_downloads + "/keep.bin";
    writeFile(target, "old content");
    RMultiDownload downloader(nullptr, target);
    // Without this an existing target is left alone and a numbered name is taken, as
    // numberedNamesCountOnPerProcess shows, and the test would say nothing about replacing a file.
    downloader.set_override_file(true);
    const Outcome outcome = run(downloader, url, parts);
    QCOMPARE(outcome.starts, 1);
    QCOMPARE(outcome.errors.size(), 1);
    QVERIFY2(outcome.errors[0].startsWith(errorStart), qPrintable(outcome.errors[0]));
    // The end is reported after a failure too; only the finished signal tells success.
    QCOMPARE(outcome.ends, 1);
    QCOMPARE(outcome.finished, 0);
    QCOMPARE(readAll(target), QByteArray("old content"));
    // The old file is the only one left, so the partial file was removed as well.
    QCOMPARE(QDir(m_downloads).entryList(QDir::Files), QStringList { "keep.bin" });
}

void TestMultiDownload::writeFailureKeepsOldTarget_data()
{
    QTest::addColumn<int>("parts");
    QTest::newRow("one part") << 1;
    QTest::newRow("four parts") << 4;
}

void TestMultiDownload::writeFailureKeepsOldTarget()
{
    QFETCH(int, parts);
    cleanup();
    // Four times the size limit set below, so the write has to fail partway in both rows.
    m_nginx.writeFile("big.bin", 4000000);
    const QString target = m_downloads + "/big.bin";
    writeFile(target, "old content");
    QString error;
    const QString prlimit = findNetTool("prlimit", "util-linux", &error);
    QVERIFY2(!prlimit.isEmpty(), qPrintable(error));
    // prlimit caps the size of any file the program may write at 1000000 bytes. The limit holds
    // for a whole process, so the download runs in a child and the test's own files are not
    // affected. prlimit then becomes the program it starts, so the exit code is that of multidl.
    const ChildResult result = runChild(prlimit,
        { "--fsize=1000000", testProgramPath("multidl"), "--url", m_nginx.url("/plain/big.bin"),
            "--parts", QString::number(parts), "--folder", m_downloads, "--override" });
    QCOMPARE(result.exitCode, 0);
    const QStringList lines
        = QString::fromUtf8(result.standardOutput).split('\n', Qt::SkipEmptyParts);
    // Exactly one error line is wanted, also with four parts that may all run into the limit.
    QCOMPARE(lines.filter(QRegularExpression("^ERROR Download failed:")).size(), 1);
    QCOMPARE(lines.filter("END").size(), 1);
    QCOMPARE(lines.filter("FINISHED").size(), 0);
    QCOMPARE(readAll(target), QByteArray("old content"));
    QCOMPARE(QDir(m_downloads).entryList(QDir::Files), QStringList { "big.bin" });
}

void TestMultiDownload::stopDeletesPartialFile()
{
    cleanup();
    m_nginx.writeFile("long.bin", 4000000);
    const QString target = m_downloads + "/long.bin";
    writeFile(target, "old content");
    RMultiDownload downloader(nullptr, target);
    downloader.set_override_file(true);
    int reported = 0;
    int progress = 0;
    connect(&downloader, &RMultiDownload::signalProgress, [&](int p) { progress = p; });
    // At the limited rate each of the four parts has about 1000000 bytes to fetch and needs
    // several seconds, so the download is still running when it is stopped.
    downloader.download(m_nginx.url("/slow/long.bin"), 4);
    // Stopping before any data has arrived would prove little, so the test waits for the first
    // real progress.
    QVERIFY(waitFor([&] { return progress > 0; }));
    // These two signals share one signature and fit in a loop. signalError carries a text, so its
    // type differs and it is connected separately.
    for (auto signal : { &RMultiDownload::signalEnd, &RMultiDownload::signalFinished })
        connect(&downloader, signal, [&] { ++reported; });
    connect(&downloader, &RMultiDownload::signalError, [&] { ++reported; });
    // Makes sure there is a partial file to delete; otherwise the listing at the end would pass
    // without testing anything.
    QVERIFY(QFile::exists(target + ".part"));
    downloader.stop();
    // The pause runs the event loop, so that signals still queued at the stop would be delivered
    // and counted. A stopped download reports neither an end nor an error.
    QTest::qWait(500);
    QCOMPARE(reported, 0);
    QCOMPARE(readAll(target), QByteArray("old content"));
    QCOMPARE(QDir(m_downloads).entryList(QDir::Files), QStringList { "long.bin" });
}

void TestMultiDownload::nameFromUrl_data()
{
    QTest::addColumn<QString>("given");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("expected");
    // "%2E%2E" decodes to "..", which names the parent folder and not a file, so the fallback name
    // is used. A URL ending in a slash has no name to offer and gets the same one.
    QTest::newRow("encoded dots") << ""
                                  << "/plain/%2E%2E"
                                  << "untitled_download_file";
    QTest::newRow("folder URL") << ""
                                << "/plain/"
                                << "untitled_download_file";
    // A given name as short as "a.b" is not taken; the name from the URL replaces it.
    QTest::newRow("short given name replaced") << "a.b"
                                               << "/plain/named.bin"
                                               << "named.bin";
}

void TestMultiDownload::nameFromUrl()
{
    QFETCH(QString, given);
    QFETCH(QString, path);
    QFETCH(QString, expected);
    cleanup();
    m_nginx.writeFile("named.bin", 3000);
    RMultiDownload downloader(nullptr, given);
    downloader.set_download_folder(m_downloads);
    // The outcome is ignored on purpose: not every path here leads to a served file, and only the
    // chosen name is of interest.
    run(downloader, m_nginx.url(path), 1);
    QCOMPARE(
        downloader.get_download_fileName(), QDir::toNativeSeparators(m_downloads + "/" + expected));
}

void TestMultiDownload::numberedNamesCountOnPerProcess()
{
    cleanup();
    m_nginx.writeFile("x.mp4", 5000);
    writeFile(m_downloads + "/x.mp4", "old content");
    // The number is counted per process, so a child is used to have it start at 0 whatever this
    // process has downloaded before. The two repeats then take x_0 and x_1.
    const ChildResult result = runChild(testProgramPath("multidl"),
        { "--url", m_nginx.url("/plain/x.mp4"), "--parts", "1", "--folder", m_downloads, "--repeat",
            "2" });
    QCOMPARE(result.exitCode, 0);
    const QStringList targets = QString::fromUtf8(result.standardOutput)
                                    .split('\n', Qt::SkipEmptyParts)
                                    .filter(QRegularExpression("^TARGET "));
    QCOMPARE(targets,
        QStringList({ "TARGET " + QDir::toNativeSeparators(m_downloads + "/x_0.mp4"),
            "TARGET " + QDir::toNativeSeparators(m_downloads + "/x_1.mp4") }));
    // Without --override the file that was there first must keep its content.
    QCOMPARE(readAll(m_downloads + "/x.mp4"), QByteArray("old content"));
    QCOMPARE(readAll(m_downloads + "/x_0.mp4"), readAll(m_nginx.filesDir() + "/x.mp4"));
    QCOMPARE(readAll(m_downloads + "/x_1.mp4"), readAll(m_nginx.filesDir() + "/x.mp4"));
}

QTEST_MAIN(TestMultiDownload)
#include "tst_multidownload.moc"
