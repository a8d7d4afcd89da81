// HTTP requests, download jobs and the network front end against local
// servers (nginx, the fault server) and the curl command-line tool; the TLS
// table also runs the download engine and the multi-part downloader, which
// share the client's trust setting.
#include "childprogram.h"
#include "faultserver.h"
#include "logcapture.h"
#include "nettools.h"
#include "nginxserver.h"
#include "testfiles.h"
#include "tlscases.h"
#include "waitfor.h"

#include "net/rcurlnet.h"
#include "net/rmultidownload.h"
#include "net/rnetutils.h"

#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QScopeGuard>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <QtTest>

#include <atomic>

namespace {

QByteArray sha256(const QByteArray& data)
{
    return QCryptographicHash::hash(data, QCryptographicHash::Sha256).toHex();
}

// The JSON body of a response text that starts with its header blocks.
QJsonObject bodyAfterHeaders(const QString& response)
{
    const int start = response.lastIndexOf("\r\n\r\n");
    return QJsonDocument::fromJson(response.mid(start + 4).toLatin1()).object();
}

QStringList headerNames(const QJsonObject& echo)
{
    QStringList names;
    for (const QJsonValue& pair : echo["headers"].toArray())
        names << pair.toArray()[0].toString();
    return names;
}

struct JobSignals
{
    std::atomic<int> quit { 0 };
    std::atomic<int> finished { 0 };
    int code = 1;
    QString error;
    QList<double> progress;

    void watch(RCurlNet* job)
    {
        QObject::connect(job, &RCurlNet::signalQuit, [this] { ++quit; });
        QObject::connect(
            job, &RCurlNet::signalFinised, [this](int c, const QString& e, const QVariantMap&) {
                ++finished;
                code = c;
                error = e;
            });
        QObject::connect(job, &RCurlNet::signalProgress,
            [this](double p, double, double, const QVariantMap&) { progress << p; });
    }
};

} // namespace

class TestCurlNet : public QObject
{
    Q_OBJECT

private:
    QStringList filesIn(const QString& dir) const
    {
        return QDir(dir).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
    }

    FaultServer m_fault;
    NginxServer m_nginx;
    QString m_caFile;
    QByteArray m_file100k;

private slots:
    void initTestCase();
    void tls_data();
    void tls();
    void blockingCallFromASlot_data();
    void blockingCallFromASlot();
    void httpErrorThroughEachApi();
    void downloadMatchesCurl();
    void failedDownloadKeepsOldTarget_data();
    void failedDownloadKeepsOldTarget();
    void emptyBodyMakesEmptyFile();
    void stopKeepsOldTarget();
    void threadEndWithTwoRunningJobs();
    void progressIsWholeMonotoneAndEndsAt100();
    void uploadFileAsMultipart();
    void uploadFileParts();
    void uploadFileLegacyFormParts();
    void uploadWithoutFileSendsEmptyBody();
    void postKeepsCallerLinesInKeyOrder();
    void postJsonReplacesContentType_data();
    void postJsonReplacesContentType();
    void postFollowsRedirects_data();
    void postFollowsRedirects();
    void postAsynCallsBackBeforeReturning();
    void userAgent_data();
    void userAgent();
    void blockingCallDispatchesEvents();
    void downloadFileCallsBackOnSuccessOnly();
    void secretsNeverLogged();
    void netManagers();
};

void TestCurlNet::initTestCase()
{
    QString error;
    QVERIFY2(m_fault.start(&error), qPrintable(error));
    QVERIFY2(m_nginx.start(&error), qPrintable(error));
    m_caFile = testCaFile("ca-a.pem");
    QVERIFY(!m_caFile.isEmpty());
    RCurlNet::setCaFile(m_caFile);
    m_file100k = readBytes(m_nginx.writeFile("100k.bin", 100 * 1024));
    m_nginx.writeFile("slow.bin", 768 * 1024);
}

// Only RCurlNet::setCaFile is set: every download path of the library
// trusts what it names, and nothing else.
void TestCurlNet::tls_data()
{
    addTlsCases();
}

void TestCurlNet::tls()
{
    QFETCH(int, kind);
    QFETCH(bool, withCa);
    QFETCH(int, code);
    const bool trusted = code == 0;
    const QString url = m_nginx.tlsUrl(NginxServer::Tls(kind), "/plain/100k.bin");
    QTemporaryDir dir;
    RCurlNet::setCaFile(withCa ? m_caFile : QString());
    const auto restore = qScopeGuard([this] { RCurlNet::setCaFile(m_caFile); });

    // The curl client: a GET, a download job, and download_small_file.
    QCOMPARE(RNetUtils::get_request(url, 20).toLatin1(), trusted ? m_file100k : QByteArray());
    const QString jobTarget = dir.filePath("job.bin");
    QVERIFY(writeBytes(jobTarget, "OLD"));
    RCurlNet job(url, jobTarget);
    job.download(true);
    QCOMPARE(job.get_result_code(), code);
    QCOMPARE(readBytes(jobTarget), trusted ? m_file100k : QByteArray("OLD"));
    const QString smallTarget = dir.filePath("small.bin");
    QCOMPARE(RNetUtils::download_small_file(url, smallTarget), trusted);
    QCOMPARE(QFileInfo::exists(smallTarget), trusted);

    // The download engine: its information request and its slices.
    int engineResult = -1;
    const QString engineTarget = dir.filePath("engine.bin");
    RNetUtils::download_by_skein(
        url.toStdString(), QFile::encodeName(engineTarget).toStdString(),
        [&](int result) { engineResult = result; }, nullptr, nullptr);
    QCOMPARE(engineResult, trusted ? 0 : 31);
    QCOMPARE(readBytes(engineTarget), trusted ? m_file100k : QByteArray("<unreadable>"));

    // The multi-part downloader over Qt Network. A trusted server is
    // asked for its size (libcurl) and then sent four parts; one part
    // sends no size probe, so the refusal is Qt's own.
    const QString multiTarget = dir.filePath("multi.bin");
    RMultiDownload multi(nullptr, multiTarget);
    multi.set_override_file(true);
    int finished = 0;
    int ends = 0;
    QStringList errors;
    connect(&multi, &RMultiDownload::signalFinished, [&] { ++finished; });
    connect(&multi, &RMultiDownload::signalEnd, [&] { ++ends; });
    connect(&multi, &RMultiDownload::signalError, [&](const QString& e) { errors << e; });
    multi.download(url, trusted ? 4 : 1);
    QVERIFY(waitFor([&] { return ends > 0; }, 20000));
    QCOMPARE(finished, trusted ? 1 : 0);
    QCOMPARE(errors.size(), trusted ? 0 : 1);
    if (!trusted)
        QVERIFY2(errors[0].startsWith("Download failed:"), qPrintable(errors[0]));
    QCOMPARE(readBytes(multiTarget), trusted ? m_file100k : QByteArray("<unreadable>"));

    // The same answer from curl.
    QStringList args { "-s", "-o", "/dev/null", url };
    if (withCa)
        args << "--cacert" << m_caFile;
    QCOMPARE(runChild(findNetTool("curl", "curl", nullptr), args).exitCode, code);
}

// A slot of one transfer's signal makes a blocking request: libcurl
// forbids adding a transfer from inside its callbacks, so the signal
// must not come from there. Both requests complete, the inner first.
void TestCurlNet::blockingCallFromASlot_data()
{
    QTest::addColumn<QString>("signal");
    QTest::newRow("download progress") << "progress";
    QTest::newRow("upload progress") << "upload";
    QTest::newRow("finished") << "finished";
}

void TestCurlNet::blockingCallFromASlot()
{
    QFETCH(QString, signal);
    // A hang would never return to the test; the nested loops still
    // run timers, so this one ends the run with a message instead.
    QTimer watchdog;
    watchdog.setSingleShot(true);
    connect(&watchdog, &QTimer::timeout, [] { qFatal("the nested blocking call hung"); });
    watchdog.start(60000);

    QStringList order;
    bool asked = false;
    auto innerRequest = [&] {
        if (asked)
            return; // the outer transfer reports again while the inner one runs
        asked = true;
        const QString text
            = RNetUtils::get_request(m_fault.url("/bytes?size=10&key=inner-" + signal), 10);
        order << (text.toLatin1() == FaultServer::pattern(10) ? "inner done" : "inner failed");
    };

    QTemporaryDir dir;
    RCurlNet job(m_fault.url("/chunked?size=20000&chunks=20&secs=3"), dir.filePath("out.bin"));
    int progressSignals = 0;
    if (signal == "finished") {
        connect(&job, &RCurlNet::signalFinised, innerRequest);
    } else {
        // The first report is the job's own 0 at the start; those after
        // it come from the running transfer.
        connect(&job, &RCurlNet::signalProgress, [&] {
            if (++progressSignals >= (signal == "upload" ? 1 : 2))
                innerRequest();
        });
    }
    if (signal == "upload") {
        // The server reads the form, then holds its answer 2 s while the
        // upload stands at 100 %.
        const QString path = dir.filePath("form.bin");
        QVERIFY(writeBytes(path, FaultServer::pattern(200000)));
        const QString response
            = job.upload_form(m_fault.url("/multipart?wait=2&key=outer-upload"), "file", path, {});
        const QJsonArray parts
            = QJsonDocument::fromJson(response.toLatin1()).object()["parts"].toArray();
        order << (parts.size() == 1 ? "outer done" : "outer failed");
    } else {
        job.download(true);
        order << (job.get_result_code() == 0
                    && readBytes(dir.filePath("out.bin")) == FaultServer::pattern(20000)
                ? "outer done"
                : "outer failed");
    }
    watchdog.stop();
    QCOMPARE(order, QStringList({ "inner done", "outer done" }));
}

void TestCurlNet::httpErrorThroughEachApi()
{
    const QString url = m_fault.url("/status?code=404");
    QTemporaryDir dir;
    const QString target = dir.filePath("404.bin");
    {
        RCurlNet job(url, target);
        JobSignals s;
        s.watch(&job);
        job.download(true);
        QCOMPARE(s.finished.load(), 1);
        QCOMPARE(s.code, -10);
        QCOMPARE(s.error, QString("Network Error:HTTP Error:404"));
        QCOMPARE(job.get_result_code(), 22);
        QVERIFY(filesIn(dir.path()).isEmpty());
    }
    QCOMPARE(RCurlNet::get_remote_file_length(url), -1.0);
    QCOMPARE(RNetUtils::get_remote_file_size(url), qint64(-1));
    {
        LogCapture log;
        QCOMPARE(RNetUtils::get_request(url, 10), QString());
        QVERIFY(log.contains("get_web_conent,error:"));
    }
    int asynCode = 1;
    QString asynText = "x";
    bool called = false;
    RNetUtils::get_request_asyn(
        url,
        [&](int c, const QString& t) {
            asynCode = c;
            asynText = t;
            called = true;
        },
        10);
    QVERIFY(waitFor([&] { return called; }, 10000));
    QCOMPARE(asynCode, -1);
    QCOMPARE(asynText, QString());
    QCOMPARE(RCurlNet::upload_file(m_fault.url("/status?code=404&key=up"), QString()), 22);
    QVERIFY(!RNetUtils::download_small_file(url, target));
    QVERIFY(filesIn(dir.path()).isEmpty());
}

void TestCurlNet::downloadMatchesCurl()
{
    QTemporaryDir dir;
    const QString target = dir.filePath("mine.bin");
    QVERIFY(writeBytes(target, "OLD"));
    QVERIFY(RNetUtils::download_small_file(m_nginx.url("/plain/100k.bin"), target));
    const QString theirs = dir.filePath("curl.bin");
    QCOMPARE(runChild(findNetTool("curl", "curl", nullptr),
                 { "-s", "-o", theirs, m_nginx.url("/plain/100k.bin") })
                 .exitCode,
        0);
    QCOMPARE(sha256(readBytes(target)), sha256(readBytes(theirs)));
    QCOMPARE(sha256(readBytes(target)), sha256(m_file100k));
    QCOMPARE(filesIn(dir.path()), QStringList({ "curl.bin", "mine.bin" }));
}

void TestCurlNet::failedDownloadKeepsOldTarget_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<int>("resultCode");
    QTest::newRow("dropped") << "/drop?size=100000&after=30000" << 56;
    QTest::newRow("shorter than announced") << "/lie?size=1000&claim=5000" << 18;
    QTest::newRow("server error") << "/status?code=500" << 22;
}

void TestCurlNet::failedDownloadKeepsOldTarget()
{
    QFETCH(QString, path);
    QFETCH(int, resultCode);
    QTemporaryDir dir;
    const QString target = dir.filePath("keep.bin");
    QVERIFY(writeBytes(target, "OLD"));
    RCurlNet job(m_fault.url(path), target);
    JobSignals s;
    s.watch(&job);
    job.download(true);
    QCOMPARE(job.get_result_code(), resultCode);
    QCOMPARE(s.code, -10);
    QCOMPARE(s.quit.load(), 1);
    QCOMPARE(readBytes(target), QByteArray("OLD"));
    QCOMPARE(filesIn(dir.path()), QStringList { "keep.bin" });
}

void TestCurlNet::emptyBodyMakesEmptyFile()
{
    QTemporaryDir dir;
    const QString target = dir.filePath("empty.bin");
    QVERIFY(writeBytes(target, "OLD"));
    QVERIFY(RNetUtils::download_small_file(m_fault.url("/bytes?size=0"), target));
    QVERIFY(QFileInfo::exists(target));
    QCOMPARE(QFileInfo(target).size(), qint64(0));
}

void TestCurlNet::stopKeepsOldTarget()
{
    QTemporaryDir dir;
    const QString target = dir.filePath("stop.bin");
    QVERIFY(writeBytes(target, "OLD"));
    // Data keeps coming, slowly, so progress reports arrive.
    RCurlNet job(m_fault.url("/chunked?size=100000&chunks=40&secs=20"), target);
    JobSignals s;
    s.watch(&job);
    job.download(false);
    // Part of the body has arrived once the transfer reports progress.
    QVERIFY(waitFor([&] { return s.progress.size() >= 2; }, 10000));
    job.stop();
    QCOMPARE(s.quit.load(), 1);
    QCOMPARE(s.finished.load(), 0);
    QCOMPARE(s.progress.last(), 0.0);
    QCOMPARE(readBytes(target), QByteArray("OLD"));
    QCOMPARE(filesIn(dir.path()), QStringList { "stop.bin" });
    job.stop(); // ended: nothing more
    QCOMPARE(s.quit.load(), 1);
}

void TestCurlNet::threadEndWithTwoRunningJobs()
{
    QTemporaryDir dir;
    JobSignals first;
    JobSignals second;
    QList<RCurlNet*> jobs;
    QThread* thread = QThread::create([&] {
        int i = 0;
        for (JobSignals* s : { &first, &second }) {
            const QString target = dir.filePath(QString("t%1.bin").arg(i++));
            QVERIFY(writeBytes(target, "OLD"));
            auto* job = new RCurlNet(m_fault.url("/stall?size=1000&after=100&secs=30"), target);
            s->watch(job);
            job->download(false);
            jobs << job;
        }
        QEventLoop loop;
        QTimer::singleShot(300, &loop, &QEventLoop::quit);
        loop.exec();
    });
    thread->start();
    QVERIFY(thread->wait(10000));
    delete thread;
    for (JobSignals* s : { &first, &second }) {
        QCOMPARE(s->quit.load(), 1);
        QCOMPARE(s->finished.load(), 0);
    }
    qDeleteAll(jobs);
    QCOMPARE(readBytes(dir.filePath("t0.bin")), QByteArray("OLD"));
    QCOMPARE(readBytes(dir.filePath("t1.bin")), QByteArray("OLD"));
    QCOMPARE(filesIn(dir.path()).size(), 2);
}

void TestCurlNet::progressIsWholeMonotoneAndEndsAt100()
{
    QTemporaryDir dir;
    RCurlNet job(m_nginx.url("/slow/slow.bin"), dir.filePath("slow.bin"));
    JobSignals s;
    s.watch(&job);
    QElapsedTimer clock;
    clock.start();
    job.download(true);
    const double seconds = clock.elapsed() / 1000.0;
    QCOMPARE(job.get_result_code(), 0);
    QVERIFY(s.progress.size() >= 3); // 0 at the start, at least one report, 100
    QCOMPARE(s.progress.first(), 0.0);
    QCOMPARE(s.progress.last(), 100.0);
    for (int i = 0; i < s.progress.size(); ++i) {
        QCOMPARE(s.progress[i], std::floor(s.progress[i]));
        if (i > 0)
            QVERIFY(s.progress[i] >= s.progress[i - 1]);
    }
    // At most one report per wall-clock second between start and end.
    QVERIFY(s.progress.size() - 2 <= int(std::ceil(seconds)) + 1);
}

void TestCurlNet::uploadFileAsMultipart()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("clip.bin");
    const QByteArray data = FaultServer::pattern(2 * 1024 * 1024);
    QVERIFY(writeBytes(path, data));
    QCOMPARE(RCurlNet::upload_file(m_fault.url("/multipart?key=uf"), path), 0);
    QVERIFY(waitFor([&] {
        return !m_fault.log().isEmpty() && m_fault.log().last()["target"] == "/multipart?key=uf";
    }));
    const QJsonObject entry = m_fault.log().last();
    QCOMPARE(entry["end"].toString(), QString("complete"));
    QCOMPARE(RNetUtils::upload_file(m_fault.url("/multipart?key=uf2"), path), QString());
}

void TestCurlNet::uploadFileParts()
{
    // upload_file's answer is only a code; upload_form shows what arrived.
    QTemporaryDir dir;
    const QString path = dir.filePath("clip.bin");
    const QByteArray data = FaultServer::pattern(300000);
    QVERIFY(writeBytes(path, data));
    RCurlNet job;
    JobSignals s;
    s.watch(&job);
    job.setHeader("X-Client", "reelkit-test");
    const QString response = job.upload_form(
        m_fault.url("/multipart"), "clip", path, { { "title", "hello" }, { "album", "ü" } });
    const QJsonArray parts
        = QJsonDocument::fromJson(response.toLatin1()).object()["parts"].toArray();
    QCOMPARE(parts.size(), 3);
    QCOMPARE(parts[0].toObject()["name"].toString(), QString("clip"));
    QCOMPARE(parts[0].toObject()["filename"].toString(), QString("clip.bin"));
    QCOMPARE(parts[0].toObject()["sha256"].toString().toLatin1(), sha256(data));
    QCOMPARE(parts[1].toObject()["name"].toString(), QString("album"));
    QCOMPARE(parts[1].toObject()["text"].toString(), QString("ü"));
    QCOMPARE(parts[2].toObject()["text"].toString(), QString("hello"));
    QCOMPARE(s.finished.load(), 1);
    QCOMPARE(s.code, 0);
    QCOMPARE(s.quit.load(), 1);
    QVERIFY(waitFor([&] { return m_fault.log().last()["target"] == "/multipart"; }));
    QVERIFY(headerNames(m_fault.log().last()).contains("X-Client"));
}

void TestCurlNet::uploadFileLegacyFormParts()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("legacy.bin");
    const QByteArray data = FaultServer::pattern(150000);
    QVERIFY(writeBytes(path, data));
    // The legacy form is sent to /echo so the raw body can be checked.
    QCOMPARE(RCurlNet::upload_file(m_fault.url("/echo?key=legacy"), path), 0);
    QVERIFY(waitFor([&] { return m_fault.log().last()["target"] == "/echo?key=legacy"; }));
    const QJsonObject entry = m_fault.log().last();
    QVERIFY(entry["body_size"].toInt() > data.size());
    QVERIFY(!headerNames(entry).contains("Expect"));
}

void TestCurlNet::uploadWithoutFileSendsEmptyBody()
{
    QProcess child;
    child.start(testProgramPath("uploadnobody"), { m_fault.url("/echo?key=nobody") });
    QVERIFY(child.waitForStarted());
    child.write("MARKER-FROM-STDIN\n");
    child.closeWriteChannel();
    QVERIFY(child.waitForFinished(20000));
    QCOMPARE(child.readAllStandardOutput().trimmed(), QByteArray("0"));
    QVERIFY(waitFor([&] { return m_fault.log().last()["target"] == "/echo?key=nobody"; }));
    const QJsonObject entry = m_fault.log().last();
    QCOMPARE(entry["method"].toString(), QString("POST"));
    QCOMPARE(entry["body_size"].toInt(), 0);
}

void TestCurlNet::postKeepsCallerLinesInKeyOrder()
{
    const QVariantMap headers { { "X-B", "2" }, { "X-A", "1" }, { "Content-Type", "text/plain" } };
    const QString response = RCurlNet::post_data(m_fault.url("/echo"), "body-1", headers, 0);
    QVERIFY(response.startsWith("HTTP/1.1 200"));
    const QJsonObject echo = bodyAfterHeaders(response);
    QCOMPARE(echo["body"].toString(), QString("body-1"));
    QStringList callers;
    for (const QString& name : headerNames(echo)) {
        if (headers.contains(name))
            callers << name;
    }
    QCOMPARE(callers, QStringList({ "Content-Type", "X-A", "X-B" }));
    QCOMPARE(headerNames(echo).count("Content-Length"), 1);
}

void TestCurlNet::postJsonReplacesContentType_data()
{
    QTest::addColumn<bool>("json");
    QTest::addColumn<QString>("contentType");
    QTest::newRow("plain") << false << "text/plain";
    QTest::newRow("json") << true << "application/json";
}

void TestCurlNet::postJsonReplacesContentType()
{
    QFETCH(bool, json);
    QFETCH(QString, contentType);
    const QString response = RNetUtils::post_data(
        m_fault.url("/echo"), "{}", { { "Content-Type", "text/plain" } }, json);
    QStringList types;
    for (const QJsonValue& pair : bodyAfterHeaders(response)["headers"].toArray()) {
        if (pair.toArray()[0].toString() == "Content-Type")
            types << pair.toArray()[1].toString();
    }
    QCOMPARE(types, QStringList { contentType });
}

void TestCurlNet::postFollowsRedirects_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("method");
    QTest::addColumn<QString>("body");
    QTest::newRow("302 turns into GET") << 302 << "GET"
                                        << "";
    QTest::newRow("307 sends the body again") << 307 << "POST"
                                              << "payload";
}

void TestCurlNet::postFollowsRedirects()
{
    QFETCH(int, code);
    QFETCH(QString, method);
    QFETCH(QString, body);
    const QString response = RCurlNet::post_data(
        m_fault.url(QString("/redirect?code=%1&hops=1").arg(code)), "payload", {}, 20);
    QVERIFY(response.startsWith(QString("HTTP/1.1 %1").arg(code)));
    const QJsonObject echo = bodyAfterHeaders(response);
    QCOMPARE(echo["method"].toString(), method);
    QCOMPARE(echo["body"].toString(), body);
}

void TestCurlNet::postAsynCallsBackBeforeReturning()
{
    QString answer;
    RCurlNet::post_data_asyn(
        m_fault.url("/echo"), "x", {}, 10, [&](const QString& text) { answer = text; });
    QVERIFY(answer.startsWith("HTTP/1.1 200"));
}

void TestCurlNet::userAgent_data()
{
    QTest::addColumn<QString>("given");
    QTest::addColumn<QString>("sent");
    QTest::newRow("library's") << ""
                               << "Mozilla/5.0 (Windows NT 10.0; Win64; x64) AppleWebKit/537.36 "
                                  "(KHTML, like Gecko) Chrome/81.0.4044.122 Safari/537.36";
    QTest::newRow("caller's") << "Probe/1.0"
                              << "Probe/1.0";
}

void TestCurlNet::userAgent()
{
    QFETCH(QString, given);
    QFETCH(QString, sent);
    const QJsonObject echo = QJsonDocument::fromJson(
        RCurlNet::request_content(m_fault.url("/echo"), given, 10).toLatin1())
                                 .object();
    QStringList agents;
    for (const QJsonValue& pair : echo["headers"].toArray()) {
        if (pair.toArray()[0].toString() == "User-Agent")
            agents << pair.toArray()[1].toString();
    }
    QCOMPARE(agents, QStringList { sent });
}

void TestCurlNet::blockingCallDispatchesEvents()
{
    QString inner;
    bool innerDone = false;
    QTimer::singleShot(100, [&] {
        RNetUtils::get_request_asyn(
            m_fault.url("/bytes?size=10"),
            [&](int code, const QString& text) {
                innerDone = code == 0;
                inner = text;
            },
            10);
    });
    const QString outer = RNetUtils::get_request(m_fault.url("/stall?size=10&after=0&secs=1"), 10);
    QVERIFY(innerDone); // finished while the blocking GET was waiting
    QCOMPARE(inner.toLatin1(), FaultServer::pattern(10));
    QCOMPARE(outer.toLatin1(), FaultServer::pattern(10));
}

void TestCurlNet::downloadFileCallsBackOnSuccessOnly()
{
    QTemporaryDir dir;
    const QString target = dir.filePath("cb.bin");
    std::string path;
    RNetUtils::download(
        m_nginx.url("/plain/100k.bin"), target, [&](const std::string& p) { path = p; });
    QVERIFY(waitFor([&] { return !path.empty(); }, 10000));
    QCOMPARE(QString::fromStdString(path), target);
    QCOMPARE(readBytes(target), m_file100k);

    QTcpServer closed;
    QVERIFY(closed.listen(QHostAddress::LocalHost, 0));
    const quint16 port = closed.serverPort();
    closed.close();
    LogCapture log;
    bool called = false;
    RCurlNet::download_file(QString("http://127.0.0.1:%1/x").arg(port), dir.filePath("no.bin"),
        [&](const std::string&) { called = true; });
    QVERIFY(waitFor([&] { return log.contains("downloadFile failed"); }, 10000));
    QVERIFY(!called);
}

void TestCurlNet::secretsNeverLogged()
{
    LogCapture log;
    const QString url = QString("http://user:PW-SECRET@127.0.0.1:%1/status?code=404&token=TK-SECRET"
                                "&api_secret=API-SECRET&password=P2-SECRET")
                            .arg(m_fault.port());
    RNetUtils::get_request(url, 10);
    bool done = false;
    RNetUtils::get_request_asyn(
        url, [&](int, const QString&) { done = true; }, 10);
    QVERIFY(waitFor([&] { return done; }, 10000));
    RNetUtils::get_remote_file_size(url);
    RNetUtils::upload_file(url, QString());
    RCurlNet::post_data_asyn(url, "x", {}, 10, nullptr);
    QTemporaryDir dir;
    RCurlNet job;
    job.upload_form(url, "file", dir.filePath("none"), {});
    RNetUtils::download(url, dir.filePath("d.bin"), nullptr);
    QVERIFY(waitFor([&] { return log.contains("downloadFile failed"); }, 10000));
    QVERIFY(log.contains("***"));
    for (const QString& line : log.messages())
        QVERIFY2(!line.contains("SECRET"), qPrintable(line));
}

void TestCurlNet::netManagers()
{
    RNetUtils::initSsl = false;
    QPointer<QNetworkAccessManager> manager = RNetUtils::get_net_manager(nullptr);
    QVERIFY(RNetUtils::initSsl);
    QPointer<RNetUtils> owner = new RNetUtils(nullptr);
    manager->setProperty("parent_obj", QVariant::fromValue<QObject*>(owner.data()));
    QNetworkAccessManager* pointer = manager;
    RNetUtils::clean_net_manager(&pointer);
    QVERIFY(pointer == nullptr);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(manager.isNull());
    QVERIFY(owner.isNull());
    RNetUtils::clean_net_manager(&pointer); // null: nothing
    RNetUtils::clean_net_manager(nullptr);
}

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    RCurlNet::globalInit();
    TestCurlNet test;
    const int rc = QTest::qExec(&test, argc, argv);
    RCurlNet::globalClean();
    return rc;
}

#include "testfiles.h"
#include "tst_curlnet.moc"
