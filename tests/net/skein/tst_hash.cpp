// File digests, the engine log, and the engine's interface: setters, events,
// result texts and the refusals of start.
#include "net/skein/filehash_p.h"
#include "net/skein/options_p.h"
#include "net/skein/skein.h"
#include "net/skein/targetfile_p.h"
#include "net/skein/verbose_p.h"

#include "childprogram.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <thread>

using namespace skein2;

namespace {

std::string local(const QString& path)
{
    return QFile::encodeName(path).toStdString();
}

QByteArray patternBytes(qint64 size)
{
    QByteArray bytes(int(size), '\0');
    for (qint64 i = 0; i < size; ++i)
        bytes[int(i)] = char((i * 7 + 3) % 251);
    return bytes;
}

QString coreutils(const QString& tool, const QString& path)
{
    const ChildResult r = runChild(tool, { path });
    return QString::fromLatin1(r.standardOutput).section(' ', 0, 0);
}

using FileDigest = Result (*)(const std::string&, std::string&, const Options*);
using StreamDigest = Result (*)(FILE*, std::string&, const Options*);

} // namespace

Q_DECLARE_METATYPE(FileDigest)
Q_DECLARE_METATYPE(StreamDigest)

class TestSkeinHash : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

private slots:
    void vectors_data();
    void vectors();
    void coreutilsAgree_data();
    void coreutilsAgree();
    void stopCancels();
    void hashTypes();
    void longLogLine();
    void resultTexts_data();
    void resultTexts();
    void setters();
    void events();
    void startRefusals_data();
    void startRefusals();
};

void TestSkeinHash::vectors_data()
{
    QTest::addColumn<FileDigest>("digest");
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<QString>("expected");
    const FileDigest md5 = ComputeFileMd5;
    const FileDigest sha1 = ComputeFileSha1;
    const FileDigest sha256 = ComputeFileSha256;
    QTest::newRow("md5 empty") << md5 << QByteArray() << "d41d8cd98f00b204e9800998ecf8427e";
    QTest::newRow("md5 abc") << md5 << QByteArray("abc") << "900150983cd24fb0d6963f7d28e17f72";
    QTest::newRow("md5 digits") << md5
                                << QByteArray("123456789012345678901234567890123456789012345678"
                                              "90123456789012345678901234567890")
                                << "57edf4a22be3c955ac49da2e2107b67a";
    QTest::newRow("sha1 abc") << sha1 << QByteArray("abc")
                              << "a9993e364706816aba3e25717850c26c9cd0d89d";
    QTest::newRow("sha1 two blocks")
        << sha1 << QByteArray("abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq")
        << "84983e441c3bd26ebaae4aa1f95129e5e54670f1";
    QTest::newRow("sha256 abc")
        << sha256 << QByteArray("abc")
        << "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad";
    QTest::newRow("sha256 two blocks")
        << sha256 << QByteArray("abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq")
        << "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1";
    QTest::newRow("sha256 million a")
        << sha256 << QByteArray(1000000, 'a')
        << "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0";
}

void TestSkeinHash::vectors()
{
    QFETCH(FileDigest, digest);
    QFETCH(QByteArray, input);
    QFETCH(QString, expected);
    const QString path = m_dir.filePath("vector.bin");
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(input);
    file.close();
    std::string out;
    QCOMPARE(digest(local(path), out, nullptr), SUCCESSED);
    QCOMPARE(QString::fromStdString(out), expected);
}

void TestSkeinHash::coreutilsAgree_data()
{
    QTest::addColumn<qint64>("size");
    for (qint64 size : { 0, 1, 55, 56, 63, 64, 65, 1000003, 64 * 1024 * 1024 })
        QTest::newRow(qPrintable(QString::number(size))) << size;
}

void TestSkeinHash::coreutilsAgree()
{
    QFETCH(qint64, size);
    const QString path = m_dir.filePath("sized.bin");
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(patternBytes(size));
    file.close();
    const struct
    {
        FileDigest byPath;
        StreamDigest byStream;
        const char* tool;
    } kinds[] = { { ComputeFileMd5, ComputeStreamMd5, "md5sum" },
        { ComputeFileSha1, ComputeStreamSha1, "sha1sum" },
        { ComputeFileSha256, ComputeStreamSha256, "sha256sum" } };
    for (const auto& kind : kinds) {
        const QString expected = coreutils(kind.tool, path);
        QVERIFY(!expected.isEmpty());
        std::string byPath;
        QCOMPARE(kind.byPath(local(path), byPath, nullptr), SUCCESSED);
        QCOMPARE(QString::fromStdString(byPath), expected);
        FILE* stream = std::fopen(local(path).c_str(), "rb");
        std::fseek(stream, 17, SEEK_SET); // the stream form starts at 0 itself
        std::string byStream;
        QCOMPARE(kind.byStream(stream, byStream, nullptr), SUCCESSED);
        QCOMPARE(QString::fromStdString(byStream), expected);
        QCOMPARE(qint64(std::ftell(stream)), size); // left at its end
        std::fclose(stream);
    }
}

void TestSkeinHash::stopCancels()
{
    const QString path = m_dir.filePath("stop.bin");
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(QByteArray(5000, 'x'));
    file.close();
    Options options; // its internal stop event starts set
    std::string out = "untouched";
    QCOMPARE(ComputeFileSha256(local(path), out, &options), CANCELED);
    QCOMPARE(out, std::string("untouched"));
    options.internalStopEvent.unset();
    Event user;
    options.userStopEvent = &user;
    QCOMPARE(ComputeFileMd5(local(path), out, &options), SUCCESSED);
    user.set();
    QCOMPARE(ComputeFileSha1(local(path), out, &options), CANCELED);
    // Nothing to read, nothing to cancel.
    QFile::resize(path, 0);
    QCOMPARE(ComputeFileSha1(local(path), out, &options), SUCCESSED);
    QCOMPARE(ComputeFileMd5(local(m_dir.filePath("none")), out, nullptr), CALCULATE_HASH_FAILED);
    QCOMPARE(ComputeStreamMd5(nullptr, out, nullptr), CALCULATE_HASH_FAILED);
}

void TestSkeinHash::hashTypes()
{
    const QString path = m_dir.filePath("typed.bin");
    TargetFile file(local(path));
    QVERIFY(file.createFixedSize(3));
    QCOMPARE(file.write(0, "abc", 3), int64_t(3));
    Options options;
    options.internalStopEvent.unset();
    std::string out;
    options.hashType = SHA256;
    QCOMPARE(file.calculateFileHash(&options, out), SUCCESSED);
    QCOMPARE(out, std::string("ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"));
    // The stream moved; a write still lands where it is asked to.
    QCOMPARE(file.write(0, "x", 1), int64_t(1));
    options.hashType = NoDigest;
    out = "x";
    QCOMPARE(file.calculateFileHash(&options, out), SUCCESSED);
    QCOMPARE(out, std::string());
    options.hashType = HashType(7);
    QCOMPARE(file.calculateFileHash(&options, out), CALCULATE_HASH_FAILED);
    QCOMPARE(file.calculateFileMd5(&options, out), SUCCESSED);
    QCOMPARE(out, std::string("c9efacca293ef80d861dd2796de1acb7")); // md5("xbc")
}

void TestSkeinHash::longLogLine()
{
    std::string received;
    const std::string text(5000, 'z');
    OutputVerbose([&](const std::string& line) { received = line; }, "[skein] %s.\n", text.c_str());
    QCOMPARE(received, "[skein] " + text + ".\n");
    OutputVerbose(Skein::VerboseCallback(), "[skein] no callback %d.\n", 1);
}

void TestSkeinHash::resultTexts_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("text");
    const char* texts[] = { "SUCCESSED", "UNKNOWN_ERROR", "INVALID_URL", "INVALID_INDEX_FORMAT",
        "INVALID_TARGET_FILE_PATH", "INVALID_THREAD_NUM", "INVALID_HASH_POLICY",
        "INVALID_SLICE_POLICY", "INVALID_NETWORK_CONN_TIMEOUT", "INVALID_NETWORK_READ_TIMEOUT",
        "INVALID_FETCH_FILE_INFO_RETRY_TIMES", "ALREADY_DOWNLOADING", "CANCELED",
        "RENAME_TMP_FILE_FAILED", "OPEN_INDEX_FILE_FAILED", "TMP_FILE_EXPIRED", "INIT_CURL_FAILED",
        "INIT_CURL_MULTI_FAILED", "SET_CURL_OPTION_FAILED", "ADD_CURL_HANDLE_FAILED",
        "CREATE_TARGET_FILE_FAILED", "CREATE_TMP_FILE_FAILED", "OPEN_TMP_FILE_FAILED",
        "URL_DIFFERENT", "TMP_FILE_SIZE_ERROR", "TMP_FILE_CANNOT_RW", "FLUSH_TMP_FILE_FAILED",
        "UPDATE_INDEX_FILE_FAILED", "SLICE_DOWNLOAD_FAILED", "HASH_VERIFY_NOT_PASS",
        "CALCULATE_HASH_FAILED", "FETCH_FILE_INFO_FAILED", "REDIRECT_URL_DIFFERENT" };
    for (int i = 0; i < 33; ++i)
        QTest::newRow(texts[i]) << i << texts[i];
    QTest::newRow("-1") << -1 << "Unknow";
    QTest::newRow("33") << 33 << "Unknow";
}

void TestSkeinHash::resultTexts()
{
    QFETCH(int, code);
    QFETCH(QString, text);
    QCOMPARE(QString(GetResultString(code)), text);
}

void TestSkeinHash::setters()
{
    Skein skein;
    QCOMPARE(skein.threadNum(), 1);
    QCOMPARE(skein.setThreadNum(0), SUCCESSED);
    QCOMPARE(skein.threadNum(), 1);
    QCOMPARE(skein.setThreadNum(100), SUCCESSED);
    QCOMPARE(skein.setThreadNum(101), INVALID_THREAD_NUM);
    QCOMPARE(skein.threadNum(), 100);

    QCOMPARE(skein.diskCacheSize(), 0x1400000);
    skein.setDiskCacheSize(-5);
    QCOMPARE(skein.diskCacheSize(), 0);
    QCOMPARE(skein.maxDownloadSpeed(), -1);
    skein.setMaxDownloadSpeed(0);
    QCOMPARE(skein.maxDownloadSpeed(), -1);
    skein.setMaxDownloadSpeed(1000);
    QCOMPARE(skein.maxDownloadSpeed(), 1000);
    skein.setMinDownloadSpeed(0, 30);
    QCOMPARE(skein.minDownloadSpeed(), -1);
    QCOMPARE(skein.minDownloadSpeedDuration(), 30);

    SlicePolicy policy;
    int64_t value;
    skein.slicePolicy(policy, value);
    QCOMPARE(int(policy), 0);
    QCOMPARE(skein.setSlicePolicy(FixedSize, 0), SUCCESSED);
    skein.slicePolicy(policy, value);
    QCOMPARE(value, int64_t(0xA00000));
    skein.setSlicePolicy(FixedNum, -3);
    skein.slicePolicy(policy, value);
    QCOMPARE(int(policy), 2);
    QCOMPARE(value, int64_t(1));
    skein.setSlicePolicy(Auto, 12345);
    skein.slicePolicy(policy, value);
    QCOMPARE(value, int64_t(0));
    QCOMPARE(skein.setSlicePolicy(SlicePolicy(3), 1), INVALID_SLICE_POLICY);
    skein.slicePolicy(policy, value);
    QCOMPARE(int(policy), 0);

    QCOMPARE(skein.networkConnectionTimeout(), 3000);
    skein.setNetworkConnectionTimeout(-1);
    QCOMPARE(skein.networkConnectionTimeout(), 3000);
    skein.setFetchFileInfoRetryTimes(0);
    QCOMPARE(skein.fetchFileInfoRetryTimes(), 1);
    QVERIFY(skein.fetchFileInfoHeadMethod());
    QVERIFY(!skein.contentMd5Enabled());
    QVERIFY(skein.redirectedUrlCheckEnabled());
    QCOMPARE(skein.tmpFileExpiredTime(), -1);
    skein.setHashVerifyPolicy(OnlyNoFileSize, SHA256, "ABC");
    HashVerifyPolicy hp;
    HashType ht;
    std::string hash;
    skein.hashVerifyPolicy(hp, ht, hash);
    QCOMPARE(int(hp), 1);
    QCOMPARE(int(ht), 3);
    QCOMPARE(hash, std::string("ABC"));
    QCOMPARE(skein.originFileSize(), int64_t(-1));
    QCOMPARE(int(skein.state()), 0);
    QVERIFY(!skein.futureResult().valid());
}

void TestSkeinHash::events()
{
    QElapsedTimer timer;
    timer.start();
    QVERIFY(!Event().wait(0));
    QVERIFY(Event(true).wait(5000));
    QVERIFY(timer.elapsed() < 1000);
    Event event;
    QVERIFY(!event.wait(30));
    QVERIFY(timer.elapsed() >= 25);
    std::thread setter([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        event.set();
    });
    QVERIFY(event.wait(20000));
    setter.join();
    QVERIFY(event.isSetted());
    event.unset();
    QVERIFY(!event.isSetted());
}

void TestSkeinHash::startRefusals_data()
{
    QTest::addColumn<QString>("url");
    QTest::addColumn<QString>("path");
    QTest::addColumn<int>("result");
    QTest::newRow("empty url") << ""
                               << "a.bin" << 2;
    QTest::newRow("trailing backslash") << "http://127.0.0.1:1/x"
                                        << "dir\\" << 4;
    QTest::newRow("question mark") << "http://127.0.0.1:1/x"
                                   << "what?.bin" << 4;
}

void TestSkeinHash::startRefusals()
{
    QFETCH(QString, url);
    QFETCH(QString, path);
    QFETCH(int, result);
    Skein skein;
    std::atomic<int> called { -1 };
    std::thread::id callbackThread;
    std::atomic<bool> readyBeforeCallback { false };
    std::shared_future<Result> future;
    std::mutex mutex;
    std::unique_lock<std::mutex> hold(mutex);
    future = skein.start(url.toStdString(), path.toStdString(), [&](Result r) {
        std::lock_guard<std::mutex> wait(mutex);
        callbackThread = std::this_thread::get_id();
        readyBeforeCallback = future.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
        called = int(r);
    });
    hold.unlock();
    QCOMPARE(int(future.get()), result);
    QCOMPARE(called.load(), result);
    QVERIFY(callbackThread != std::this_thread::get_id());
    QVERIFY(!readyBeforeCallback);
    QVERIFY(!skein.futureResult().valid());
    QCOMPARE(skein.url(), std::string());
}

QTEST_GUILESS_MAIN(TestSkeinHash)
#include "tst_hash.moc"
