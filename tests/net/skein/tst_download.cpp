// Whole downloads against nginx and the fault server on 127.0.0.1.
#include "net/skein/skein.h"

#include "net/rcurlnet.h"

#include "childprogram.h"
#include "faultserver.h"
#include "nettools.h"
#include "nginxserver.h"
#include "systemtool.h"
#include "waitfor.h"

#include <QCryptographicHash>
#include <QFile>
#include <QJsonArray>
#include <QSet>
#include <QTemporaryDir>
#include <QtTest>

#include <atomic>
#include <fcntl.h>
#include <mutex>
#include <thread>
#include <unistd.h>

using namespace skein2;

namespace {

std::string local(const QString& path)
{
    return QFile::encodeName(path).toStdString();
}

QByteArray patternDigest(qint64 size, QCryptographicHash::Algorithm algorithm)
{
    return QCryptographicHash::hash(FaultServer::pattern(size), algorithm).toHex();
}

// One engine job whose log lines and progress reports are kept.
class Job
{
public:
    Job()
    {
        skein.setVerboseOutput(
            [this](const std::string& line) { add(QString::fromStdString(line)); });
    }

    Result run(const QString& url, const QString& path) { return start(url, path).get(); }
    std::shared_future<Result> start(const QString& url, const QString& path)
    {
        return skein.start(url.toStdString(), local(path), Skein::ResultCallback(),
            [this](int64_t total, int64_t done) {
                std::lock_guard<std::mutex> lock(mutex);
                totals << total;
                downloaded = done;
            });
    }
    QString log() const
    {
        std::lock_guard<std::mutex> lock(mutex);
        return lines.join("");
    }
    qint64 done() const
    {
        std::lock_guard<std::mutex> lock(mutex);
        return downloaded;
    }
    QList<qint64> reportedTotals() const
    {
        std::lock_guard<std::mutex> lock(mutex);
        return totals;
    }

    Skein skein;

private:
    void add(const QString& line)
    {
        std::lock_guard<std::mutex> lock(mutex);
        lines << line;
    }
    mutable std::mutex mutex;
    QStringList lines;
    QList<qint64> totals;
    qint64 downloaded = 0;
};

} // namespace

class TestSkeinDownload : public QObject
{
    Q_OBJECT

    NginxServer m_nginx;
    FaultServer m_fault;
    QTemporaryDir m_dir;
    int m_logSeen = 0;

    QString target(const QString& name) const { return m_dir.filePath(name); }

    // nginx access-log lines since the last call.
    QStringList newAccessLines()
    {
        const QStringList all = m_nginx.accessLog();
        const QStringList fresh = all.mid(m_logSeen);
        m_logSeen = all.size();
        return fresh;
    }

    // The Range headers of the fault server's GETs for `key`.
    QStringList faultRanges(const QString& key)
    {
        QStringList ranges;
        for (const QJsonObject& entry : m_fault.log()) {
            if (entry.value("method").toString() != "GET"
                || !entry.value("target").toString().contains("key=" + key))
                continue;
            QString range = "-";
            for (const QJsonValue& header : entry.value("headers").toArray()) {
                if (header.toArray().at(0).toString().compare("Range", Qt::CaseInsensitive) == 0)
                    range = header.toArray().at(1).toString();
            }
            ranges << range;
        }
        return ranges;
    }

    static void verifyNoLeftovers(const QString& path)
    {
        QVERIFY2(!QFile::exists(path + ".skein"), qPrintable(path));
        QVERIFY2(!QFile::exists(path + ".pffindex"), qPrintable(path));
    }

private slots:
    void initTestCase();
    void ranges_data();
    void ranges();
    void sharesOfCacheAndSpeed();
    void missingFile();
    void emptyFile();
    void chunked();
    void stoppedWithoutSizeKeepsTheOldFile();
    void noRanges_data();
    void noRanges();
    void faults_data();
    void faults();
    void redirectThenChunked();
    void digests_data();
    void digests();
    void contentMd5_data();
    void contentMd5();
    void stopDuringInformationRequest();
    void unverifiedIndexIsVerifiedOnResume();
    void pauseStopAndResume();
    void questionsWhileStarting();
    void secondStartIsRefused();
    void resultCallbackStartsOrDeletes_data();
    void resultCallbackStartsOrDeletes();
    void tls_data();
    void tls();
    void systemStoreDoesNotTrustTheLocalCa();
    void manyOpenDescriptors();
    void fullDisk();
    void secretsAreMasked();
};

void TestSkeinDownload::initTestCase()
{
    Skein::GlobalInit();
    QString error;
    QVERIFY2(m_nginx.start(&error), qPrintable(error));
    QVERIFY2(m_fault.start(&error), qPrintable(error));
    QVERIFY(m_dir.isValid());
}

void TestSkeinDownload::ranges_data()
{
    QTest::addColumn<qint64>("size");
    QTest::addColumn<int>("policy");
    QTest::addColumn<qint64>("value");
    QTest::addColumn<int>("threads");
    QTest::addColumn<QStringList>("ranges");
    const qint64 mib40 = 40 << 20;
    QTest::newRow("1 B, auto, 1") << qint64(1) << 0 << qint64(0) << 1
                                  << QStringList { "bytes=0-0" };
    QTest::newRow("15 MiB, auto, 4")
        << qint64(15728640) << 0 << qint64(0) << 4 << QStringList { "bytes=0-15728639" };
    QTest::newRow("15 MiB + 1, auto, 10")
        << qint64(15728641) << 0 << qint64(0) << 10
        << QStringList { "bytes=0-10485759", "bytes=10485760-15728640" };
    QTest::newRow("15 MiB + 1, count 3, 1")
        << qint64(15728641) << 2 << qint64(3) << 1
        << QStringList { "bytes=0-5242879", "bytes=5242880-10485759", "bytes=10485760-15728640" };
    QTest::newRow("40 MiB, auto, 1") << mib40 << 0 << qint64(0) << 1
                                     << QStringList { "bytes=0-10485759", "bytes=10485760-20971519",
                                            "bytes=20971520-31457279", "bytes=31457280-41943039" };
    QTest::newRow("40 MiB, auto, 4") << mib40 << 0 << qint64(0) << 4
                                     << QStringList { "bytes=0-10485759", "bytes=10485760-20971519",
                                            "bytes=20971520-31457279", "bytes=31457280-41943039" };
    QTest::newRow("40 MiB, 16 MiB slices, 10")
        << mib40 << 1 << qint64(16 << 20) << 10
        << QStringList { "bytes=0-16777215", "bytes=16777216-33554431", "bytes=33554432-41943039" };
    QTest::newRow("40 MiB, count 10, 4") << mib40 << 2 << qint64(10) << 4 << QStringList();
    QTest::newRow("15 MiB, 4 MiB slices, 4")
        << qint64(15728640) << 1 << qint64(4 << 20) << 4
        << QStringList { "bytes=0-4194303", "bytes=4194304-8388607", "bytes=8388608-12582911",
               "bytes=12582912-15728639" };
}

void TestSkeinDownload::ranges()
{
    QFETCH(qint64, size);
    QFETCH(int, policy);
    QFETCH(qint64, value);
    QFETCH(int, threads);
    QFETCH(QStringList, ranges);
    if (ranges.isEmpty()) {
        for (qint64 i = 0; i < value; ++i) {
            const qint64 b = size / value;
            ranges << QString("bytes=%1-%2")
                          .arg(i * b)
                          .arg(i == value - 1 ? size - 1 : (i + 1) * b - 1);
        }
    }
    const QString name = QString("r%1-%2-%3.bin").arg(size).arg(policy).arg(threads);
    m_nginx.writeFile(name, size);
    newAccessLines();
    Job job;
    QCOMPARE(job.skein.setThreadNum(threads), SUCCESSED);
    QCOMPARE(job.skein.setSlicePolicy(SlicePolicy(policy), value), SUCCESSED);
    const QString path = target(name);
    QCOMPARE(job.run(m_nginx.url("/plain/" + name), path), SUCCESSED);
    QCOMPARE(sha256sumOf(path), sha256sumOf(m_nginx.filesDir() + "/" + name));
    verifyNoLeftovers(path);
    QVERIFY(waitFor([&] { return m_nginx.accessLog().size() >= m_logSeen + ranges.size() + 1; }));
    QStringList got;
    QSet<QString> connections;
    for (const QString& line : newAccessLines()) {
        const QStringList f = line.split(' ');
        if (f.value(4) == "-")
            continue; // the information request
        got << f.value(4);
        connections << f.value(0);
        QCOMPARE(f.value(2), QString("206"));
    }
    got.sort();
    ranges.sort();
    QCOMPARE(got, ranges);
    QVERIFY2(connections.size() <= threads, qPrintable(QString::number(connections.size())));
}

void TestSkeinDownload::sharesOfCacheAndSpeed()
{
    // Two slices, four connections: each running slice gets half of the
    // cache and half of the speed limit.
    m_nginx.writeFile("shares.bin", 2000000);
    Job job;
    job.skein.setThreadNum(4);
    job.skein.setSlicePolicy(FixedNum, 2);
    job.skein.setDiskCacheSize(3000000);
    job.skein.setMaxDownloadSpeed(40000000);
    QCOMPARE(job.run(m_nginx.url("/plain/shares.bin"), target("shares.bin")), SUCCESSED);
    QVERIFY(job.log().contains("[skein] Disk cache per slice: 1500000.\n"));
    QVERIFY(job.log().contains("[skein] Max speed per slice: 20000000.\n"));
}

void TestSkeinDownload::missingFile()
{
    newAccessLines();
    Job job;
    const QString path = target("missing.bin");
    QCOMPARE(job.run(m_nginx.url("/plain/missing.bin"), path), FETCH_FILE_INFO_FAILED);
    QVERIFY(waitFor([&] { return m_nginx.accessLog().size() >= m_logSeen + 2; }));
    const QStringList lines = newAccessLines();
    QCOMPARE(lines.size(), 2);
    for (const QString& line : lines)
        QCOMPARE(line.split(' ').value(2), QString("404"));
    QVERIFY(!QFile::exists(path));
    QVERIFY(job.log().contains("[skein] HTTP response code error, code: 404.\n"));
    verifyNoLeftovers(path);
}

void TestSkeinDownload::emptyFile()
{
    m_nginx.writeFile("empty.bin", 0);
    const QString path = target("empty.bin");
    QFile old(path);
    QVERIFY(old.open(QIODevice::WriteOnly));
    old.write("old content");
    old.close();
    Job job;
    QCOMPARE(job.run(m_nginx.url("/plain/empty.bin"), path), SUCCESSED);
    QCOMPARE(QFileInfo(path).size(), 0);
    verifyNoLeftovers(path);
    QVERIFY(job.log().contains("[skein] File size is 0.\n"));
}

void TestSkeinDownload::chunked()
{
    const qint64 size = 300000;
    Job job;
    const QString path = target("chunked.bin");
    QCOMPARE(job.run(m_fault.url(QString("/chunked?size=%1&chunks=20&secs=1").arg(size)), path),
        SUCCESSED);
    QCOMPARE(sha256sumOf(path), patternDigest(size, QCryptographicHash::Sha256));
    QVERIFY(job.log().contains("<0> [0~-1] (*), Disk: 0, Buffer: 0\r\n"));
    QVERIFY(!job.reportedTotals().isEmpty());
    for (qint64 total : job.reportedTotals())
        QCOMPARE(total, qint64(-1));
    verifyNoLeftovers(path);
}

void TestSkeinDownload::stoppedWithoutSizeKeepsTheOldFile()
{
    // No size to check against: only a transfer that ended well may
    // replace the target.
    const QString path = target("unsized.bin");
    QFile old(path);
    QVERIFY(old.open(QIODevice::WriteOnly));
    old.write("the previous file");
    old.close();
    Job job;
    auto future = job.start(m_fault.url("/chunked?size=400000&chunks=40&secs=8"), path);
    QVERIFY(waitFor([&] { return job.done() > 0; }, 20000));
    job.skein.stop();
    QCOMPARE(future.get(), SLICE_DOWNLOAD_FAILED);
    QFile kept(path);
    QVERIFY(kept.open(QIODevice::ReadOnly));
    QCOMPARE(kept.readAll(), QByteArray("the previous file"));
}

void TestSkeinDownload::noRanges_data()
{
    QTest::addColumn<QString>("location");
    QTest::newRow("max_ranges 0") << "/norange/";
    QTest::newRow("Accept-Ranges none") << "/nonerange/";
}

void TestSkeinDownload::noRanges()
{
    // Stopped half-way and started again: the second run cannot resume
    // on such a server and fetches the file whole.
    QFETCH(QString, location);
    const qint64 size = 6 << 20;
    const QString name = "nr" + location.mid(1, 3) + ".bin";
    m_nginx.writeFile(name, size);
    const QString path = target(name);
    {
        Job job;
        job.skein.setMaxDownloadSpeed(4 << 20);
        job.skein.setDiskCacheSize(0);
        auto future = job.start(m_nginx.url(location + name), path);
        QVERIFY(waitFor([&] { return job.done() > 0; }, 20000));
        job.skein.stop();
        QCOMPARE(future.get(), SLICE_DOWNLOAD_FAILED);
        QVERIFY(QFile::exists(path + ".pffindex"));
        QVERIFY(QFileInfo(path + ".skein").size() <= size);
        QVERIFY(!QFile::exists(path));
    }
    Job again;
    QCOMPARE(again.run(m_nginx.url(location + name), path), SUCCESSED);
    QCOMPARE(sha256sumOf(path), sha256sumOf(m_nginx.filesDir() + "/" + name));
    verifyNoLeftovers(path);
}

void TestSkeinDownload::faults_data()
{
    QTest::addColumn<QString>("query");
    QTest::addColumn<int>("result");
    QTest::addColumn<QString>("retryFrom");
    // 4000000 bytes in four slices of 1000000; the fault hits slice 2.
    QTest::newRow("drop once") << "fault=drop&at=1000000&after=300000&times=1" << 0 << "resumed";
    QTest::newRow("drop three times, nothing kept")
        << "fault=drop&at=1000000&after=0&times=3" << 28 << "bytes=1000000-1999999";
    QTest::newRow("503 on a slice")
        << "fault=code&code=503&at=1000000&times=1" << 0 << "bytes=1000000-1999999";
    QTest::newRow("416 on a slice")
        << "fault=code&code=416&at=1000000&times=1" << 0 << "bytes=1000000-1999999";
    QTest::newRow("bad Content-Range")
        << "fault=badrange&at=1000000&times=1" << 0 << "bytes=1000000-1999999";
    QTest::newRow("200 to a range") << "fault=full&at=1000000&times=1" << 0 << "";
    QTest::newRow("bare LF headers") << "bare=1" << 0 << "";
}

void TestSkeinDownload::faults()
{
    QFETCH(QString, query);
    QFETCH(int, result);
    QFETCH(QString, retryFrom);
    const qint64 size = 4000000;
    const QString key = QString("k%1").arg(QTest::currentDataTag()).remove(' ').remove(',');
    const QString url = m_fault.url(QString("/range?size=%1&key=%2&%3").arg(size).arg(key, query));
    const QString path = target(key + ".bin");
    {
        Job job;
        job.skein.setSlicePolicy(FixedNum, 4);
        QCOMPARE(int(job.run(url, path)), result);
        if (result == 0) {
            QCOMPARE(sha256sumOf(path), patternDigest(size, QCryptographicHash::Sha256));
            verifyNoLeftovers(path);
        }
        if (query.startsWith("fault=full"))
            QVERIFY(job.log().contains("Server ignores ranges"));
    }
    // A server that ignored a range gets one request without a range.
    const bool whole = query.startsWith("fault=full");
    QVERIFY(waitFor(
        [&] { return whole ? faultRanges(key).contains("-") : faultRanges(key).size() >= 4; }));
    const QStringList ranges = faultRanges(key);
    if (whole)
        QCOMPARE(ranges.last(), QString("-"));
    if (retryFrom == "resumed") {
        // The retry starts where the bytes on disk end.
        const QString retry = ranges.filter(QRegularExpression("^bytes=1[0-9]{6}-1999999$"))
                                  .filter(QRegularExpression("^(?!bytes=1000000-)"))
                                  .value(0);
        QVERIFY2(!retry.isEmpty(), qPrintable(ranges.join(", ")));
        const qint64 from = retry.mid(6).section('-', 0, 0).toLongLong();
        QVERIFY(from > 1000000 && from <= 1300000);
    } else if (!retryFrom.isEmpty()) {
        QCOMPARE(ranges.count(retryFrom), result == 28 ? 3 : 2);
    }
    if (result == 28) {
        QVERIFY(QFile::exists(path + ".pffindex"));
        Job rerun;
        rerun.skein.setSlicePolicy(FixedNum, 4);
        QCOMPARE(rerun.run(url, path), SUCCESSED);
        QCOMPARE(sha256sumOf(path), patternDigest(size, QCryptographicHash::Sha256));
        verifyNoLeftovers(path);
        QVERIFY(rerun.log().contains("[skein] Load exist slice success.\n"));
    }
}

void TestSkeinDownload::redirectThenChunked()
{
    const qint64 size = 123457;
    Job job;
    const QString path = target("redirected.bin");
    QCOMPARE(job.run(m_fault.url(QString("/range?size=%1&redirect=1").arg(size)), path), SUCCESSED);
    QCOMPARE(sha256sumOf(path), patternDigest(size, QCryptographicHash::Sha256));
    QVERIFY(job.log().contains("<0> [0~-1] (*)"));
}

void TestSkeinDownload::digests_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("algorithm");
    QTest::newRow("md5") << 0 << int(QCryptographicHash::Md5);
    QTest::newRow("sha1") << 2 << int(QCryptographicHash::Sha1);
    QTest::newRow("sha256") << 3 << int(QCryptographicHash::Sha256);
}

void TestSkeinDownload::digests()
{
    QFETCH(int, type);
    QFETCH(int, algorithm);
    const qint64 size = 3000001;
    const QString name = QString("digest%1.bin").arg(type);
    m_nginx.writeFile(name, size);
    const QByteArray right = patternDigest(size, QCryptographicHash::Algorithm(algorithm));
    const QString path = target(name);
    QFile old(path);
    QVERIFY(old.open(QIODevice::WriteOnly));
    old.write("the previous file");
    old.close();
    {
        Job wrong;
        wrong.skein.setHashVerifyPolicy(
            AlwaysVerify, HashType(type), std::string(right.size(), '0'));
        QCOMPARE(wrong.run(m_nginx.url("/plain/" + name), path), HASH_VERIFY_NOT_PASS);
        // The old file stays; the failed one is kept aside and not resumed.
        QFile kept(path);
        QVERIFY(kept.open(QIODevice::ReadOnly));
        QCOMPARE(kept.readAll(), QByteArray("the previous file"));
        QVERIFY(QFile::exists(path + ".skein"));
        QVERIFY(!QFile::exists(path + ".pffindex"));
    }
    newAccessLines();
    Job ok;
    ok.skein.setHashVerifyPolicy(AlwaysVerify, HashType(type), right.toUpper().toStdString());
    QCOMPARE(ok.run(m_nginx.url("/plain/" + name), path), SUCCESSED);
    QCOMPARE(sha256sumOf(path), patternDigest(size, QCryptographicHash::Sha256));
    verifyNoLeftovers(path);
    QVERIFY(!ok.log().contains("Load exist slice success"));
    QVERIFY(waitFor([&] { return m_nginx.accessLog().size() >= m_logSeen + 2; }));
    QVERIFY(newAccessLines().filter(" bytes=0-3000000 ").size() == 1);
}

void TestSkeinDownload::contentMd5_data()
{
    QTest::addColumn<QString>("sent");
    QTest::addColumn<bool>("check");
    QTest::addColumn<int>("result");
    QTest::newRow("right") << "right" << true << 0;
    QTest::newRow("right, upper case") << "RIGHT" << true << 0;
    QTest::newRow("wrong") << "wrong" << true << 29;
    QTest::newRow("wrong, check off") << "wrong" << false << 0;
    QTest::newRow("right, base64") << "base64" << true << 0;
    QTest::newRow("wrong, base64") << "wrong base64" << true << 29;
}

void TestSkeinDownload::contentMd5()
{
    // The server's Content-MD5 (hexadecimal digest of the whole file)
    // is checked after the last slice when the check is on.
    QFETCH(QString, sent);
    QFETCH(bool, check);
    QFETCH(int, result);
    const qint64 size = 3000001;
    const QString right = QString::fromLatin1(patternDigest(size, QCryptographicHash::Md5));
    // The header's standard form is the base64 of the digest's bytes.
    const QString base64Right
        = QString::fromLatin1(QByteArray::fromHex(right.toLatin1()).toBase64());
    const QString value = sent == "wrong" ? QString(32, 'e')
        : sent == "RIGHT"                 ? right.toUpper()
        : sent == "base64"                ? base64Right
        : sent == "wrong base64"          ? QString("7u7u7u7u7u7u7u7u7u7u7g==")
                                          : right;
    const QString key = QString("md5%1%2").arg(QString(sent).remove(' ')).arg(int(check));
    const QString base = QString("/range?size=%1&key=%2").arg(size).arg(key);
    const QString path = target(key + ".bin");
    QFile old(path);
    QVERIFY(old.open(QIODevice::WriteOnly));
    old.write("the previous file");
    old.close();
    {
        Job job;
        job.skein.setSlicePolicy(FixedNum, 3);
        job.skein.setContentMd5Enabled(check);
        const QString header = QString::fromLatin1(QUrl::toPercentEncoding(value));
        QCOMPARE(int(job.run(m_fault.url(base + "&hdr=Content-MD5:" + header), path)), result);
        QVERIFY(job.log().contains("[skein] Content MD5: " + value + ".\n"));
        QCOMPARE(job.log().contains("[skein] Temp file md5: " + right + ".\n"), check);
        if (result == 0) {
            QCOMPARE(sha256sumOf(path), patternDigest(size, QCryptographicHash::Sha256));
            verifyNoLeftovers(path);
            return;
        }
        // The old file stays; the failed one is kept aside and not resumed.
        QFile kept(path);
        QVERIFY(kept.open(QIODevice::ReadOnly));
        QCOMPARE(kept.readAll(), QByteArray("the previous file"));
        QVERIFY(QFile::exists(path + ".skein"));
        QVERIFY(!QFile::exists(path + ".pffindex"));
    }
    // The server mends its header: the next start fetches the file afresh.
    Job again;
    again.skein.setSlicePolicy(FixedNum, 3);
    again.skein.setContentMd5Enabled(true);
    QCOMPARE(again.run(m_fault.url(base + "&hdr=Content-MD5:" + right), path), SUCCESSED);
    QCOMPARE(sha256sumOf(path), patternDigest(size, QCryptographicHash::Sha256));
    verifyNoLeftovers(path);
    QVERIFY(!again.log().contains("Load exist slice success"));
}

void TestSkeinDownload::stopDuringInformationRequest()
{
    // The server holds its answer to the first request for a minute; a
    // stop cuts the request short and the job makes no files.
    const QString url = m_fault.url("/range?size=3000000&key=held&wait=60");
    const QString path = target("held.bin");
    auto heldWith = [this](const QString& end) {
        int count = 0;
        for (const QJsonObject& entry : m_fault.log()) {
            if (entry.value("target").toString().contains("key=held")
                && entry.value("end").toString() == end)
                ++count;
        }
        return count;
    };
    {
        Job job;
        auto future = job.start(url, path);
        QVERIFY(waitFor([&] { return heldWith("waiting") == 1; }, 20000));
        QCOMPARE(int(job.skein.state()), int(Downloading));
        job.skein.stop();
        QCOMPARE(future.wait_for(std::chrono::seconds(10)), std::future_status::ready);
        QCOMPARE(future.get(), FETCH_FILE_INFO_FAILED);
        QCOMPARE(int(job.skein.state()), int(Stopped));
        QVERIFY(job.log().contains("[skein] Fetch file size failed.\n"));
        QVERIFY(!job.log().contains("[skein] URL:"));
    }
    QVERIFY(!QFile::exists(path));
    verifyNoLeftovers(path);
    // One request only: the stop is not followed by the retry.
    QVERIFY(waitFor([&] { return heldWith("client-closed") == 1; }));
    QCOMPARE(heldWith("waiting"), 1);
}

void TestSkeinDownload::unverifiedIndexIsVerifiedOnResume()
{
    // A stop during the final digest leaves a complete index; the next
    // start must check the digest before moving the file into place.
    const qint64 size = 2000000;
    m_nginx.writeFile("complete.bin", size);
    const QString path = target("complete.bin");
    {
        Job first;
        Event userStop;
        first.skein.setStopEvent(&userStop);
        first.skein.setHashVerifyPolicy(AlwaysVerify, SHA256, "00");
        // Stopped as the digest starts: its first block sees the event.
        first.skein.setVerboseOutput([&](const std::string& line) {
            if (line.find("Start calculate temp file hash") != std::string::npos)
                userStop.set();
        });
        QCOMPARE(first.run(m_nginx.url("/plain/complete.bin"), path), CALCULATE_HASH_FAILED);
        QVERIFY(QFile::exists(path + ".pffindex"));
    }
    Job wrong;
    wrong.skein.setHashVerifyPolicy(AlwaysVerify, SHA256, "00");
    QCOMPARE(wrong.run(m_nginx.url("/plain/complete.bin"), path), HASH_VERIFY_NOT_PASS);
    QVERIFY(wrong.log().contains("[skein] All of slices been downloaded.\n"));
    QVERIFY(!QFile::exists(path));
}

void TestSkeinDownload::pauseStopAndResume()
{
    const qint64 size = 8 << 20;
    m_nginx.writeFile("paused.bin", size);
    const QString path = target("paused.bin");
    {
        Job job;
        job.skein.setThreadNum(2);
        job.skein.setMaxDownloadSpeed(2 << 20);
        job.skein.setDiskCacheSize(0);
        auto future = job.start(m_nginx.url("/plain/paused.bin"), path);
        QVERIFY(waitFor([&] { return job.done() > 0; }, 20000));
        job.skein.pause();
        QCOMPARE(int(job.skein.state()), int(Paused));
        QTest::qWait(700);
        const qint64 atPause = job.done();
        QTest::qWait(1200);
        QCOMPARE(job.done(), atPause);
        job.skein.resume();
        QCOMPARE(int(job.skein.state()), int(Downloading));
        QVERIFY(waitFor([&] { return job.done() > atPause; }, 20000));
        job.skein.pause();
        job.skein.stop();
        QCOMPARE(future.wait_for(std::chrono::seconds(5)), std::future_status::ready);
        QCOMPARE(future.get(), SLICE_DOWNLOAD_FAILED);
        QCOMPARE(job.skein.originFileSize(), int64_t(-1));
    }
    QFile index(path + ".pffindex");
    QVERIFY(index.open(QIODevice::ReadOnly));
    const QByteArray bytes = index.readAll();
    const auto json = QJsonDocument::fromJson(bytes.mid(29)).object();
    qint64 kept = 0;
    for (const QJsonValue& slice : json.value("slices").toArray())
        kept += slice.toObject().value("capacity").toVariant().toLongLong();
    QVERIFY(kept > 0 && kept < size);
    newAccessLines();
    Job again;
    QCOMPARE(again.run(m_nginx.url("/plain/paused.bin"), path), SUCCESSED);
    QCOMPARE(sha256sumOf(path), sha256sumOf(m_nginx.filesDir() + "/paused.bin"));
    QVERIFY(waitFor([&] { return m_nginx.accessLog().size() > m_logSeen + 1; }));
    qint64 fetched = 0;
    for (const QString& line : newAccessLines()) {
        const QString range = line.split(' ').value(4);
        if (range.startsWith("bytes="))
            fetched += range.section('-', 1, 1).toLongLong()
                - range.mid(6).section('-', 0, 0).toLongLong() + 1;
    }
    QCOMPARE(fetched, size - kept);
}

void TestSkeinDownload::questionsWhileStarting()
{
    // Another thread asks for the state (and what else a caller reads)
    // while this one starts job after job, each replacing the last.
    m_nginx.writeFile("race.bin", 1000);
    Skein skein;
    std::atomic<bool> finished { false };
    std::atomic<int> asked { 0 };
    std::thread asker([&] {
        while (!finished) {
            const DownloadState state = skein.state();
            skein.futureResult();
            skein.originFileSize();
            if (state == Stopped || state == Downloading)
                ++asked;
        }
    });
    QList<int> results;
    for (int i = 0; i < 30; ++i) {
        results << skein
                       .start(m_nginx.url("/plain/race.bin").toStdString(),
                           local(target(QString("race%1.bin").arg(i))))
                       .get();
    }
    finished = true;
    asker.join();
    QCOMPARE(results.count(int(SUCCESSED)), 30);
    QVERIFY(asked > 0);
    QCOMPARE(skein.state(), Stopped);
}

void TestSkeinDownload::secondStartIsRefused()
{
    m_nginx.writeFile("busy.bin", 4 << 20);
    Job job;
    job.skein.setMaxDownloadSpeed(1 << 20);
    auto first = job.start(m_nginx.url("/plain/busy.bin"), target("busy.bin"));
    std::atomic<int> refused { -1 };
    auto second = job.skein.start(m_nginx.url("/plain/busy.bin").toStdString(),
        local(target("other.bin")), [&](Result r) { refused = r; });
    QCOMPARE(second.get(), ALREADY_DOWNLOADING);
    QCOMPARE(refused.load(), int(ALREADY_DOWNLOADING));
    QCOMPARE(job.skein.setThreadNum(3), ALREADY_DOWNLOADING);
    QCOMPARE(job.skein.targetFilePath(), local(target("busy.bin")));
    QVERIFY(waitFor([&] { return job.done() > 0; }, 20000));
    job.skein.stop();
    QCOMPARE(first.get(), SLICE_DOWNLOAD_FAILED);
}

void TestSkeinDownload::resultCallbackStartsOrDeletes_data()
{
    QTest::addColumn<bool>("deleteInCallback");
    QTest::newRow("starts the next download") << false;
    QTest::newRow("deletes the Skein") << true;
}

void TestSkeinDownload::resultCallbackStartsOrDeletes()
{
    // The callback runs on the finished job's own thread, which then lets go
    // of that job: it must neither be joined from itself nor used after.
    QFETCH(bool, deleteInCallback);
    m_nginx.writeFile("first.bin", 300000);
    m_nginx.writeFile("second.bin", 200000);
    auto* skein = new Skein;
    skein->setThreadNum(2);
    std::atomic<int> firstResult { -1 };
    std::atomic<int> secondResult { -1 };
    std::atomic<bool> callbackEnded { false };
    const std::string secondUrl = m_nginx.url("/plain/second.bin").toStdString();
    const std::string secondPath = local(target("second.bin"));
    skein->start(m_nginx.url("/plain/first.bin").toStdString(), local(target("first.bin")),
        [&, skein](Result r) {
            firstResult = r;
            if (deleteInCallback)
                delete skein;
            else
                skein->start(secondUrl, secondPath, [&](Result r2) { secondResult = r2; });
            callbackEnded = true;
        });
    QVERIFY(waitFor([&] { return callbackEnded.load(); }, 20000));
    QCOMPARE(firstResult.load(), int(SUCCESSED));
    QCOMPARE(sha256sumOf(target("first.bin")), sha256sumOf(m_nginx.filesDir() + "/first.bin"));
    if (deleteInCallback)
        return;
    QVERIFY(waitFor([&] { return secondResult.load() >= 0; }, 20000));
    QCOMPARE(secondResult.load(), int(SUCCESSED));
    QCOMPARE(sha256sumOf(target("second.bin")), sha256sumOf(m_nginx.filesDir() + "/second.bin"));
    verifyNoLeftovers(target("second.bin"));
    delete skein;
}

void TestSkeinDownload::tls_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("result");
    QTest::newRow("local CA") << int(NginxServer::Trusted) << 0;
    QTest::newRow("other CA") << int(NginxServer::Untrusted) << 31;
    QTest::newRow("wrong host") << int(NginxServer::WrongHost) << 31;
    QTest::newRow("expired") << int(NginxServer::Expired) << 31;
}

void TestSkeinDownload::tls()
{
    QFETCH(int, kind);
    QFETCH(int, result);
    RCurlNet::setCaFile(testCaFile("ca-a.pem"));
    m_nginx.writeFile("tls.bin", 1500000);
    const QString path = target(QString("tls%1.bin").arg(kind));
    Job job;
    job.skein.setThreadNum(2);
    job.skein.setSlicePolicy(FixedNum, 2);
    QCOMPARE(int(job.run(m_nginx.tlsUrl(NginxServer::Tls(kind), "/plain/tls.bin"), path)), result);
    if (result == 0)
        QCOMPARE(sha256sumOf(path), sha256sumOf(m_nginx.filesDir() + "/tls.bin"));
    else
        QVERIFY(!QFile::exists(path));
}

void TestSkeinDownload::systemStoreDoesNotTrustTheLocalCa()
{
    RCurlNet::setCaFile(QString());
    m_nginx.writeFile("tls.bin", 1500000);
    Job job;
    QCOMPARE(job.run(m_nginx.tlsUrl(NginxServer::Trusted, "/plain/tls.bin"), target("sys.bin")),
        FETCH_FILE_INFO_FAILED);
}

void TestSkeinDownload::manyOpenDescriptors()
{
    // Sockets above 1023 are out of select's reach; the loop still runs them.
    QList<int> fds;
    for (int i = 0; i < 1100; ++i)
        fds << ::open("/dev/null", O_RDONLY | O_CLOEXEC);
    QVERIFY(fds.last() >= 1024);
    m_nginx.writeFile("fds.bin", 40 << 20);
    Job job;
    job.skein.setThreadNum(10);
    job.skein.setSlicePolicy(FixedNum, 10);
    const QString path = target("fds.bin");
    const Result result = job.run(m_nginx.url("/plain/fds.bin"), path);
    for (int fd : fds)
        ::close(fd);
    QCOMPARE(result, SUCCESSED);
    QCOMPARE(sha256sumOf(path), sha256sumOf(m_nginx.filesDir() + "/fds.bin"));
}

void TestSkeinDownload::fullDisk()
{
    // A 1 MiB file system: sizing the 2 MiB temporary file fails at once.
    m_nginx.writeFile("big.bin", 2 << 20);
    QTemporaryDir mount;
    const QString script
        = QString("mount -t tmpfs -o size=1m tmpfs '%1' && exec '%2' '%3' '%1/big.bin'")
              .arg(mount.path(), testProgramPath("skein_get"), m_nginx.url("/plain/big.bin"));
    const ChildResult r = runChild("unshare", { "-m", "sh", "-c", script }, 60000);
    QVERIFY2(r.exitCode == CREATE_TARGET_FILE_FAILED,
        qPrintable(QString::number(r.exitCode) + r.standardOutput + r.standardError));
    QVERIFY(r.standardOutput.contains("[skein] Create target file failed, GLE: 28.\n"));
}

void TestSkeinDownload::secretsAreMasked()
{
    m_nginx.writeFile("masked.bin", 1000);
    Job job;
    const QString url = QString("http://user:hunter2@127.0.0.1:%1/plain/masked.bin?token=abc")
                            .arg(m_nginx.port());
    QCOMPARE(job.run(url, target("masked.bin")), SUCCESSED);
    QVERIFY(!job.log().contains("hunter2"));
    QVERIFY(!job.log().contains("abc"));
    QVERIFY(job.log().contains("[skein] URL: http://user:***@127.0.0.1"));
}

QTEST_GUILESS_MAIN(TestSkeinDownload)
#include "tst_download.moc"
