// Slices, the write cache, the temporary file and the resume index; the
// header parsing, wait time-out and URL masking of the job.
#include "net/logmask_p.h"
#include "net/skein/entryhandler_p.h"
#include "net/skein/headerparse_p.h"
#include "net/skein/options_p.h"
#include "net/skein/resumeindex_p.h"
#include "net/skein/slice_p.h"
#include "net/skein/slicemanager_p.h"
#include "net/skein/targetfile_p.h"

#include "testfiles.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

using namespace skein2;

namespace {

std::string local(const QString& path)
{
    return QFile::encodeName(path).toStdString();
}

const int64_t kSize = 20971520;

} // namespace

class TestSkeinIndex : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    QString m_target;
    QStringList m_log;

    // Options of a job for `url` into the test's target, logging into m_log.
    std::unique_ptr<Options> options(const std::string& url = "http://127.0.0.1/f.bin")
    {
        auto o = std::make_unique<Options>();
        o->url = url;
        o->targetFilePath = local(m_target);
        o->verboseCallback
            = [this](const std::string& line) { m_log << QString::fromStdString(line); };
        return o;
    }

    // A fresh index of a 20 MiB file (and its temporary file) in the folder.
    void makeFreshIndex(Options* o)
    {
        auto manager = std::make_shared<SliceManager>(o, "");
        manager->setOriginFileSize(kSize);
        QCOMPARE(manager->makeSlices(true), SUCCESSED);
        QVERIFY(manager->flushIndexFile());
        manager->releaseSlices();
    }

    QString indexPath() const { return m_target + ".pffindex"; }

private slots:
    void init();
    void planSlices_data();
    void planSlices();
    void freshIndexBytes();
    void nonAsciiStaysRaw();
    void invalidUtf8SkipsTheWrite();
    void loadIndex_data();
    void loadIndex();
    void loadIndexFileProblems_data();
    void loadIndexFileProblems();
    void dumpAndTotals();
    void cacheWritesAroundABigBlock();
    void targetFileWrites();
    void infoHeaders_data();
    void infoHeaders();
    void sliceReplyHeaders();
    void pollTimeout_data();
    void pollTimeout();
    void maskUrl_data();
    void maskUrl();
};

void TestSkeinIndex::init()
{
    QVERIFY(m_dir.isValid());
    m_target = m_dir.filePath("film.mp4");
    QFile::remove(m_target + ".skein");
    QFile::remove(indexPath());
    m_log.clear();
}

void TestSkeinIndex::planSlices_data()
{
    QTest::addColumn<qint64>("size");
    QTest::addColumn<bool>("ranges");
    QTest::addColumn<int>("policy");
    QTest::addColumn<qint64>("value");
    QTest::addColumn<QString>("expected");
    QTest::newRow("auto, 15 MiB") << qint64(15728640) << true << 0 << qint64(0) << "1:0-15728639";
    QTest::newRow("auto, 15 MiB + 1")
        << qint64(15728641) << true << 0 << qint64(0) << "1:0-10485759 2:10485760-15728640";
    QTest::newRow("auto, 40 MiB") << qint64(41943040) << true << 0 << qint64(0)
                                  << "1:0-10485759 2:10485760-20971519 3:20971520-31457279 "
                                     "4:31457280-41943039";
    QTest::newRow("auto, 1 byte") << qint64(1) << true << 0 << qint64(0) << "1:0-0";
    QTest::newRow("fixed size") << qint64(10000000) << true << 1 << qint64(4000000)
                                << "1:0-3999999 2:4000000-7999999 3:8000000-9999999";
    QTest::newRow("fixed count") << qint64(10) << true << 2 << qint64(3) << "1:0-2 2:3-5 3:6-9";
    QTest::newRow("count above size") << qint64(10) << true << 2 << qint64(11) << "";
    QTest::newRow("count 0") << qint64(10) << true << 2 << qint64(0) << "";
    QTest::newRow("no ranges") << qint64(10) << false << 0 << qint64(0) << "0:0--1";
    QTest::newRow("unknown size") << qint64(-1) << true << 1 << qint64(100) << "0:0--1";
}

void TestSkeinIndex::planSlices()
{
    QFETCH(qint64, size);
    QFETCH(bool, ranges);
    QFETCH(int, policy);
    QFETCH(qint64, value);
    QFETCH(QString, expected);
    QStringList got;
    for (const SliceRange& r : skein2::planSlices(size, ranges, SlicePolicy(policy), value))
        got << QString("%1:%2-%3").arg(r.index).arg(r.begin).arg(r.end);
    QCOMPARE(got.join(' '), expected);
}

void TestSkeinIndex::freshIndexBytes()
{
    auto o = options();
    makeFreshIndex(o.get());
    const QByteArray bytes = readBytes(indexPath());
    const QRegularExpression time("\"update_time\":(\\d+),");
    const auto match = time.match(QString::fromUtf8(bytes));
    QVERIFY(match.hasMatch());
    QVERIFY(qAbs(match.captured(1).toLongLong() - QDateTime::currentSecsSinceEpoch()) < 60);
    const QByteArray expected
        = "SKEIN:PLAIN-FILE-FETCHER(2.0){\"content_md5\":\"\",\"file_size\":"
          "20971520,\"redirect_url\":\"\",\"slices\":[{\"begin\":0,\"capacity\":"
          "0,\"end\":10485759,\"index\":1},{\"begin\":10485760,\"capacity\":0,"
          "\"end\":20971519,\"index\":2}],\"target_tmp_file_path\":\""
        + QFile::encodeName(m_target) + ".skein\",\"update_time\":" + match.captured(1).toUtf8()
        + ",\"url\":\"http://127.0.0.1/f.bin\"}";
    QCOMPARE(bytes, expected);
    QCOMPARE(QFileInfo(m_target + ".skein").size(), kSize);
    struct stat info
    {
    };
    QCOMPARE(::stat(local(indexPath()).c_str(), &info), 0);
    QCOMPARE(int(info.st_mode & 0777), 0600);
}

void TestSkeinIndex::nonAsciiStaysRaw()
{
    auto o = options("http://127.0.0.1/f\xc3\xa4.bin");
    makeFreshIndex(o.get());
    QVERIFY(readBytes(indexPath()).contains("\"url\":\"http://127.0.0.1/f\xc3\xa4.bin\""));
}

void TestSkeinIndex::invalidUtf8SkipsTheWrite()
{
    auto o = options();
    auto manager = std::make_shared<SliceManager>(o.get(), "");
    manager->setOriginFileSize(100);
    manager->setContentMd5("\xff\xfe");
    QCOMPARE(manager->makeSlices(true), SUCCESSED);
    QVERIFY(!manager->flushIndexFile());
    QVERIFY(!QFile::exists(indexPath()));
    QVERIFY(m_log.join("").contains("[skein] Skip writing the index file: "));
    manager->releaseSlices();
}

void TestSkeinIndex::loadIndex_data()
{
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::addColumn<int>("expiry");
    QTest::addColumn<int>("result");
    QTest::addColumn<QString>("logged");
    QTest::newRow("intact") << ""
                            << "" << -1 << 0 << "[skein] Load exist slice success.";
    QTest::newRow("magic flipped") << "SKEIN:"
                                   << "SKEIM:" << -1 << 3 << "";
    QTest::newRow("cut JSON") << "\"url\":"
                              << "\"url" << -1 << 3 << "Load exist slice exception";
    QTest::newRow("size is text") << "\"file_size\":20971520"
                                  << "\"file_size\":\"x\"" << -1 << 3
                                  << "Load exist slice exception";
    QTest::newRow("size is 1.5") << "\"file_size\":20971520"
                                 << "\"file_size\":1.5" << -1 << 3 << "Load exist slice exception";
    QTest::newRow("size is 2^64-1")
        << "\"file_size\":20971520"
        << "\"file_size\":18446744073709551615" << -1 << 3 << "Load exist slice exception";
    QTest::newRow("member missing") << "\"content_md5\":\"\","
                                    << "" << -1 << 3 << "Load exist slice exception";
    QTest::newRow("capacity above length")
        << "\"capacity\":0,\"end\":10485759"
        << "\"capacity\":10485761,\"end\":10485759" << -1 << 3 << "claims more bytes";
    QTest::newRow("gap") << "\"begin\":10485760"
                         << "\"begin\":10485761" << -1 << 3 << "does not start where";
    QTest::newRow("overlap") << "\"begin\":10485760"
                             << "\"begin\":10485700" << -1 << 3 << "does not start where";
    QTest::newRow("stale, expiry 3600") << "STALE"
                                        << "" << 3600 << 15 << "";
    QTest::newRow("stale, no expiry") << "STALE"
                                      << "" << -1 << 0 << "";
    QTest::newRow("url changed") << "\"url\":\"http://127.0.0.1/f.bin\""
                                 << "\"url\":\"http://127.0.0.1/g.bin\"" << -1 << 23 << "";
    QTest::newRow("redirect changed")
        << "\"redirect_url\":\"\""
        << "\"redirect_url\":\"http://127.0.0.1/r\"" << -1 << 32 << "";
}

void TestSkeinIndex::loadIndex()
{
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(int, expiry);
    QFETCH(int, result);
    QFETCH(QString, logged);
    auto o = options();
    o->tmpFileExpiredTime = expiry;
    makeFreshIndex(o.get());
    QByteArray bytes = readBytes(indexPath());
    if (from == "STALE")
        bytes.replace(QRegularExpression("\"update_time\":\\d+")
                          .match(QString::fromUtf8(bytes))
                          .captured(0)
                          .toUtf8(),
            "\"update_time\":1000");
    else if (!from.isEmpty())
        bytes.replace(from.toUtf8(), to.toUtf8());
    QVERIFY(writeBytes(indexPath(), bytes));
    m_log.clear();
    auto manager = std::make_shared<SliceManager>(o.get(), "");
    QCOMPARE(int(manager->loadExistSlice(kSize, "")), result);
    if (!logged.isEmpty())
        QVERIFY2(m_log.join("").contains(logged), qPrintable(m_log.join("")));
    if (result != 0) {
        QVERIFY(manager->slices().empty());
        QVERIFY(m_log.filter("success").isEmpty());
    } else {
        QCOMPARE(int(manager->slices().size()), 2);
    }
    if (from == "STALE")
        QVERIFY(m_log.filter("expired").isEmpty());
    manager->releaseSlices();
}

void TestSkeinIndex::loadIndexFileProblems_data()
{
    QTest::addColumn<QString>("problem");
    QTest::addColumn<int>("result");
    QTest::newRow("no index") << "no index" << 14;
    QTest::newRow("10 bytes") << "10 bytes" << 3;
    QTest::newRow("temp deleted") << "temp deleted" << 25;
    QTest::newRow("temp truncated") << "temp truncated" << 24;
    QTest::newRow("size changed") << "size changed" << 15;
    QTest::newRow("md5 changed") << "md5 changed" << 15;
    QTest::newRow("temp names another file") << "other file" << 3;
}

void TestSkeinIndex::loadIndexFileProblems()
{
    QFETCH(QString, problem);
    QFETCH(int, result);
    auto o = options();
    o->contentMd5Check = true;
    makeFreshIndex(o.get());
    int64_t size = kSize;
    const QString other = m_dir.filePath("precious.bin");
    QByteArray otherBytes(int(kSize), 'p');
    if (problem == "no index")
        QFile::remove(indexPath());
    else if (problem == "10 bytes")
        QVERIFY(writeBytes(indexPath(), "SKEIN:PLAI"));
    else if (problem == "temp deleted")
        QFile::remove(m_target + ".skein");
    else if (problem == "temp truncated")
        QVERIFY(QFile::resize(m_target + ".skein", 100));
    else if (problem == "size changed")
        size = kSize + 1;
    else if (problem == "other file") {
        QVERIFY(writeBytes(other, otherBytes));
        QByteArray bytes = readBytes(indexPath());
        bytes.replace(QFile::encodeName(m_target) + ".skein", QFile::encodeName(other));
        QVERIFY(writeBytes(indexPath(), bytes));
    }
    m_log.clear();
    auto manager = std::make_shared<SliceManager>(o.get(), "");
    QCOMPARE(int(manager->loadExistSlice(size, problem == "md5 changed" ? "abc" : "")), result);
    if (problem == "size changed")
        QVERIFY(m_log.join("").contains(
            "[skein] File size has changed, tmp file expired: 20971520 -> 20971521.\n"));
    if (problem == "md5 changed")
        QVERIFY(m_log.join("").contains(
            "[skein] Content md5 has changed, tmp file expired:  -> abc.\n"));
    if (problem == "other file")
        QCOMPARE(readBytes(other), otherBytes);
    manager->releaseSlices();
}

void TestSkeinIndex::dumpAndTotals()
{
    auto o = options();
    auto manager = std::make_shared<SliceManager>(o.get(), "");
    manager->setOriginFileSize(kSize);
    m_log.clear();
    QCOMPARE(manager->makeSlices(true), SUCCESSED);
    QCOMPARE(m_log.join(""),
        QString("<1> [0~10485759] (10485759), Disk: 0, Buffer: 0\r\n"
                "<2> [10485760~20971519] (10485759), Disk: 0, Buffer: 0\r\n"));
    QCOMPARE(manager->idleSliceCount(), 2);
    QCOMPARE(manager->firstSliceWithStatus(SliceIdle)->index(), 1);
    QCOMPARE(manager->totalDownloaded(), int64_t(0));
    manager->switchToSingleSlice();
    m_log.clear();
    manager->dumpSlices();
    QCOMPARE(m_log.join(""), QString("<0> [0~-1] (*), Disk: 0, Buffer: 0\r\n"));
    manager->releaseSlices();
}

void TestSkeinIndex::cacheWritesAroundABigBlock()
{
    // A 3 MiB block reaches a slice whose 1 MiB cache holds 0.5 MiB: the
    // half is written, then the block directly, in two writes.
    const QString strace = QStandardPaths::findExecutable("strace");
    QVERIFY2(!strace.isEmpty(), "strace is missing (Debian package strace)");
    auto o = options();
    auto manager = std::make_shared<SliceManager>(o.get(), "");
    manager->setOriginFileSize(8 << 20);
    QCOMPARE(manager->makeSlices(true), SUCCESSED);
    const std::shared_ptr<Slice> slice = manager->firstSliceWithStatus(SliceIdle);
    CURLM* multi = curl_multi_init();
    QCOMPARE(slice->start(multi, 1 << 20, -1), SUCCESSED);

    QByteArray half(512 * 1024, 'h');
    QByteArray block(3 * 1024 * 1024, 'b');
    QVERIFY(slice->onNewData(half.constData(), half.size()));
    QCOMPARE(slice->cachedSize(), int64_t(half.size()));
    QCOMPARE(slice->capacity(), int64_t(0));

    const QString log = m_dir.filePath("strace.log");
    QProcess tracer;
    tracer.start(strace,
        { "-e", "trace=write,pwrite64", "-e", "signal=none", "-o", log, "-p",
            QString::number(::syscall(SYS_gettid)) });
    QVERIFY(tracer.waitForStarted());
    QVERIFY(QTest::qWaitFor(
        [&] {
            tracer.waitForReadyRead(50);
            return tracer.readAllStandardError().contains("attached") || QFile::exists(log);
        },
        10000));
    QTest::qWait(200);
    QVERIFY(slice->onNewData(block.constData(), block.size()));
    tracer.terminate();
    QVERIFY(tracer.waitForFinished(10000));

    QCOMPARE(slice->capacity(), int64_t(half.size() + block.size()));
    QCOMPARE(slice->cachedSize(), int64_t(0));
    QStringList sizes;
    for (const QString& line : QString::fromUtf8(readBytes(log)).split('\n')) {
        const auto m = QRegularExpression("write\\(\\d+, .*, (\\d+)\\) += (\\d+)").match(line);
        if (m.hasMatch() && m.captured(1).toInt() >= 4096)
            sizes << m.captured(2);
    }
    QVERIFY2(sizes == QStringList({ "524288", "3145728" }), qPrintable(sizes.join(" ")));
    QCOMPARE(slice->stop(multi), SUCCESSED);
    curl_multi_cleanup(multi);
    const QByteArray written = readBytes(m_target + ".skein").left(half.size() + block.size());
    QCOMPARE(written, half + block);
    manager->releaseSlices();
}

void TestSkeinIndex::targetFileWrites()
{
    const QString path = m_dir.filePath("t.bin");
    TargetFile file(local(path));
    QVERIFY(!file.open());
    QVERIFY(file.createFixedSize(10));
    QVERIFY(!file.createFixedSize(10));
    QCOMPARE(file.write(4, "xy", 2), int64_t(2));
    QCOMPARE(file.write(0, "ab", 2), int64_t(2));
    QCOMPARE(file.write(-1, "ab", 2), int64_t(0));
    QCOMPARE(file.write(0, nullptr, 2), int64_t(0));
    QCOMPARE(file.fileSize(), int64_t(10));
    QCOMPARE(file.write(2, "cd", 2), int64_t(2));
    file.close();
    QCOMPARE(readBytes(path), QByteArray("abcdxy\0\0\0\0", 10));
    QCOMPARE(file.write(0, "zz", 2), int64_t(0));
    QCOMPARE(file.fileSize(), int64_t(10));
    QVERIFY(file.renameTo(local(m_dir.filePath("moved.bin"))));
    QCOMPARE(file.filePath(), local(path));
    QVERIFY(QFile::exists(m_dir.filePath("moved.bin")));
}

void TestSkeinIndex::infoHeaders_data()
{
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<qint64>("size");
    QTest::addColumn<bool>("ranges");
    QTest::addColumn<QString>("md5");
    QTest::newRow("plain") << QStringList { "HTTP/1.1 200 OK\r\n", "Content-Length: 12345\r\n",
        "Content-MD5: AbC\r\n", "\r\n" }
                           << qint64(12345) << true << "AbC";
    QTest::newRow("bare LF") << QStringList { "HTTP/1.1 200 OK\n", "content-length: 12345\n", "\n" }
                             << qint64(12345) << true << "";
    QTest::newRow("blanks") << QStringList { "HTTP/1.1 200 OK\r\n", "Content-Length:   77  \r\n" }
                            << qint64(77) << true << "";
    QTest::newRow("not digits") << QStringList { "HTTP/1.1 200 OK\r\n", "Content-Length: 12a\r\n" }
                                << qint64(-1) << true << "";
    QTest::newRow("negative") << QStringList { "HTTP/1.1 200 OK\r\n", "Content-Length: -5\r\n" }
                              << qint64(-1) << true << "";
    QTest::newRow("redirect then chunked") << QStringList { "HTTP/1.1 302 Found\r\n",
        "Content-Length: 0\r\n", "Accept-Ranges: none\r\n", "\r\n", "HTTP/1.1 200 OK\r\n",
        "Transfer-Encoding: chunked\r\n", "\r\n" }
                                           << qint64(-1) << true << "";
    QTest::newRow("no ranges") << QStringList { "HTTP/1.1 200 OK\r\n", "Accept-Ranges: NONE\r\n",
        "Content-Length: 9\r\n" }
                               << qint64(9) << false << "";
}

void TestSkeinIndex::infoHeaders()
{
    QFETCH(QStringList, lines);
    QFETCH(qint64, size);
    QFETCH(bool, ranges);
    QFETCH(QString, md5);
    RemoteFileInfo info;
    for (const QString& line : lines) {
        const QByteArray bytes = line.toLatin1();
        parseInfoHeaderLine(info, bytes.constData(), size_t(bytes.size()));
    }
    QCOMPARE(qint64(info.fileSize), size);
    QCOMPARE(info.rangeSupport, ranges);
    QCOMPARE(QString::fromStdString(info.contentMd5), md5);
}

void TestSkeinIndex::sliceReplyHeaders()
{
    auto status = [](const char* s) { return parseStatusLine(s, strlen(s)); };
    auto range = [](const char* s) { return parseContentRangeStart(s, strlen(s)); };
    QCOMPARE(status("HTTP/1.1 206 Partial Content\r\n"), 206);
    QCOMPARE(status("HTTP/2 200\r\n"), 200);
    QCOMPARE(status("Content-Length: 5\r\n"), -1);
    QCOMPARE(range("Content-Range: bytes 100-199/1000\r\n"), int64_t(100));
    QCOMPARE(range("content-range: bytes 0-0/1\n"), int64_t(0));
    QCOMPARE(range("Content-Range: bytes */1000\r\n"), int64_t(-1));
    QCOMPARE(range("Content-Length: 100\r\n"), int64_t(-1));
}

void TestSkeinIndex::pollTimeout_data()
{
    QTest::addColumn<int>("curl");
    QTest::addColumn<int>("wait");
    QTest::newRow("none") << -1 << 100;
    QTest::newRow("zero") << 0 << 100;
    QTest::newRow("1 ms") << 1 << 1;
    QTest::newRow("999 ms") << 999 << 999;
    QTest::newRow("1500 ms") << 1500 << 1500;
    QTest::newRow("1999 ms") << 1999 << 1999;
    QTest::newRow("2000 ms") << 2000 << 1000;
    QTest::newRow("an hour") << 3600000 << 1000;
}

void TestSkeinIndex::pollTimeout()
{
    QFETCH(int, curl);
    QFETCH(int, wait);
    QCOMPARE(int(pollTimeoutMs(curl)), wait);
}

void TestSkeinIndex::maskUrl_data()
{
    QTest::addColumn<QString>("url");
    QTest::addColumn<QString>("masked");
    QTest::newRow("plain") << "http://127.0.0.1/a.bin?x=1"
                           << "http://127.0.0.1/a.bin?x=1";
    QTest::newRow("password") << "https://user:hunter2@host/a"
                              << "https://user:***@host/a";
    QTest::newRow("user only") << "https://user@host/a"
                               << "https://user@host/a";
    QTest::newRow("token") << "http://h/a?x=1&access_token=abc&api_secret=s#f"
                           << "http://h/a?x=1&access_token=***&api_secret=***#f";
    QTest::newRow("Password key") << "http://h/a?Password=p&y=2"
                                  << "http://h/a?Password=***&y=2";
    QTest::newRow("TOKEN key, no user info") << "http://h/a?TOKEN=t"
                                             << "http://h/a?TOKEN=***";
    QTest::newRow("word in the path only") << "http://h/token/a?x=1"
                                           << "http://h/token/a?x=1";
    QTest::newRow("empty") << ""
                           << "";
}

void TestSkeinIndex::maskUrl()
{
    QFETCH(QString, url);
    QFETCH(QString, masked);
    QCOMPARE(QString::fromStdString(reelkit::maskUrlForLog(url.toStdString())), masked);
}

QTEST_GUILESS_MAIN(TestSkeinIndex)
#include "tst_index.moc"
