// The libcurl transfer core on the Qt event loop, against local servers.
#include "faultserver.h"
#include "logcapture.h"
#include "nginxserver.h"
#include "waitfor.h"

#include "net/rcurleasy_p.h"
#include "net/rcurlmulti_p.h"

#include <QEventLoop>
#include <QThread>
#include <QTimer>
#include <QtTest>

#include <atomic>

namespace {

// Runs an asynchronous transfer to its end in a nested loop.
void runToEnd(RCurlEasy& easy)
{
    QEventLoop loop;
    QObject::connect(&easy, &RCurlEasy::quit, &loop, &QEventLoop::quit);
    easy.perform(true);
    if (easy.isRunning())
        loop.exec();
}

struct SignalCounts
{
    std::atomic<int> aborted { 0 };
    std::atomic<int> done { 0 };
    std::atomic<int> quit { 0 };

    void watch(RCurlEasy* easy)
    {
        QObject::connect(easy, &RCurlEasy::aborted, [this] { ++aborted; });
        QObject::connect(easy, &RCurlEasy::done, [this] { ++done; });
        QObject::connect(easy, &RCurlEasy::quit, [this] { ++quit; });
    }
};

} // namespace

class TestCurlCore : public QObject
{
    Q_OBJECT

private:
    int requestsTo(const QString& target) const
    {
        int n = 0;
        for (const QJsonObject& entry : m_fault.log())
            n += entry["target"].toString() == target;
        return n;
    }

    FaultServer m_fault;
    NginxServer m_nginx;

private slots:
    void initTestCase();
    void responseHeadersAcrossRedirect();
    void httpErrorStatus();
    void redirectLoopEnds();
    void secondPerformWhileRunningAddsNothing();
    void synchronousPerformEmitsNothing();
    void abortIdleEmitsNothing();
    void abortRunning();
    void refusedAddEndsAtOnce();
    void abortFromProgressSlot();
    void progressWithoutSizeIsZero();
    void connectionReused();
    void threadEndAbortsRunningTransfers();
    void verboseOffByDefault();
    void verboseMasksSecrets();
};

void TestCurlCore::initTestCase()
{
    QString error;
    QVERIFY2(m_fault.start(&error), qPrintable(error));
    QVERIFY2(m_nginx.start(&error), qPrintable(error));
    QVERIFY(!m_nginx.writeFile("small.bin", 2000).isEmpty());
    QVERIFY(!m_nginx.writeFile("slow.bin", 1024 * 1024).isEmpty());
}

void TestCurlCore::responseHeadersAcrossRedirect()
{
    const QString last
        = QUrl::toPercentEncoding("/bytes?size=1&hdr=X-R:last&hdr=X-V:a:b&hdr=x-v:c");
    RCurlEasy easy;
    easy.setUrl(
        m_fault.url("/redirect?code=302&hops=1&hdr=X-R:first&hdr=X-Only:redirect&to=" + last));
    runToEnd(easy);
    QCOMPARE(easy.result(), 0);
    const QMap<QString, QString> headers = easy.responseHeaders();
    QCOMPARE(headers.value("X-R"), QString("last"));
    QCOMPARE(headers.value("X-Only"), QString("redirect"));
    QCOMPARE(headers.value("X-V"), QString("a:b"));
    QCOMPARE(headers.value("x-v"), QString("c"));
    QCOMPARE(easy.responseText().size(), 1);
}

void TestCurlCore::httpErrorStatus()
{
    RCurlEasy easy;
    QSignalSpy done(&easy, &RCurlEasy::done);
    easy.setUrl(m_fault.url("/status?code=404"));
    runToEnd(easy);
    QCOMPARE(done.count(), 1);
    QCOMPARE(done.first().first().toInt(), 22);
    QCOMPARE(easy.errorString(), QString("HTTP Error:404"));
    QVERIFY(easy.responseText().isEmpty());
}

void TestCurlCore::redirectLoopEnds()
{
    RCurlEasy easy;
    easy.setUrl(m_fault.url("/redirect?loop=1&key=core"));
    runToEnd(easy);
    QCOMPARE(easy.result(), 47);
}

void TestCurlCore::secondPerformWhileRunningAddsNothing()
{
    RCurlEasy easy;
    SignalCounts counts;
    counts.watch(&easy);
    easy.setUrl(m_fault.url("/stall?size=10&after=1&secs=0.5&key=twice"));
    easy.perform(true);
    easy.perform(true);
    QVERIFY(waitFor([&] { return counts.quit > 0; }, 10000));
    QCOMPARE(counts.done.load(), 1);
    QCOMPARE(requestsTo("/stall?size=10&after=1&secs=0.5&key=twice"), 1);
}

void TestCurlCore::synchronousPerformEmitsNothing()
{
    RCurlEasy easy;
    SignalCounts counts;
    counts.watch(&easy);
    easy.setUrl(m_fault.url("/bytes?size=5000"));
    easy.perform(false);
    QCOMPARE(easy.result(), 0);
    QCOMPARE(easy.responseText().toLatin1(), FaultServer::pattern(5000));
    QCOMPARE(counts.quit + counts.done + counts.aborted, 0);
}

void TestCurlCore::abortIdleEmitsNothing()
{
    RCurlEasy easy;
    SignalCounts counts;
    counts.watch(&easy);
    easy.abort();
    QCOMPARE(counts.quit + counts.aborted, 0);
}

void TestCurlCore::abortRunning()
{
    RCurlEasy easy;
    SignalCounts counts;
    counts.watch(&easy);
    easy.setUrl(m_fault.url("/stall?size=100&after=10&secs=30"));
    easy.perform(true);
    QVERIFY(waitFor([&] { return !easy.responseHeaders().isEmpty(); }, 10000));
    easy.abort();
    QCOMPARE(counts.aborted.load(), 1);
    QCOMPARE(counts.quit.load(), 1);
    QCOMPARE(counts.done.load(), 0);
    QVERIFY(!easy.isRunning());
    // Idle again: it can run once more.
    easy.setUrl(m_fault.url("/bytes?size=3"));
    runToEnd(easy);
    QCOMPARE(easy.result(), 0);
    QCOMPARE(counts.done.load(), 1);
}

void TestCurlCore::refusedAddEndsAtOnce()
{
    // libcurl refuses a handle that another multi handle holds.
    RCurlEasy easy;
    SignalCounts counts;
    counts.watch(&easy);
    easy.setUrl(m_fault.url("/bytes?size=7"));
    CURLM* other = curl_multi_init();
    QCOMPARE(curl_multi_add_handle(other, easy.handle()), CURLM_OK);
    easy.perform(true);
    QVERIFY(!easy.isRunning());
    QCOMPARE(counts.done.load(), 1);
    QCOMPARE(counts.quit.load(), 1);
    QCOMPARE(easy.result(), int(CURLE_FAILED_INIT));
    curl_multi_remove_handle(other, easy.handle());
    curl_multi_cleanup(other);
    // Free again, the same object runs.
    runToEnd(easy);
    QCOMPARE(easy.result(), 0);
    QCOMPARE(easy.responseText().toLatin1(), FaultServer::pattern(7));
}

void TestCurlCore::abortFromProgressSlot()
{
    RCurlEasy easy;
    SignalCounts counts;
    counts.watch(&easy);
    connect(&easy, &RCurlEasy::progress, &easy, [&] { easy.abort(); });
    easy.setUrl(m_nginx.url("/slow/slow.bin"));
    easy.perform(true);
    QVERIFY(waitFor([&] { return counts.quit > 0; }, 10000));
    QTest::qWait(100); // let libcurl finish the handle it was told to drop
    QCOMPARE(counts.aborted.load(), 1);
    QCOMPARE(counts.quit.load(), 1);
    QCOMPARE(counts.done.load(), 0);
    // The thread's driver still works.
    RCurlEasy next;
    next.setUrl(m_nginx.url("/plain/small.bin"));
    runToEnd(next);
    QCOMPARE(next.result(), 0);
}

void TestCurlCore::progressWithoutSizeIsZero()
{
    RCurlEasy easy;
    QList<QList<double>> reports;
    connect(
        &easy, &RCurlEasy::progress, &easy, [&](double speed, double remaining, double percentage) {
            reports << QList<double> { speed, remaining, percentage };
        });
    easy.setUrl(m_fault.url("/chunked?size=20000&chunks=20&secs=2.5"));
    runToEnd(easy);
    QCOMPARE(easy.result(), 0);
    QVERIFY(reports.size() >= 1);
    QVERIFY(reports.size() <= 4); // at most one per wall-clock second
    for (const QList<double>& r : reports) {
        QCOMPARE(r[1], 0.0);
        QCOMPARE(r[2], 0.0);
    }
}

void TestCurlCore::connectionReused()
{
    const int before = m_nginx.accessLog().size();
    for (int i = 0; i < 50; ++i) {
        RCurlEasy easy;
        easy.setUrl(m_nginx.url("/plain/small.bin"));
        runToEnd(easy);
        QCOMPARE(easy.result(), 0);
    }
    QVERIFY(waitFor([&] { return m_nginx.accessLog().size() >= before + 50; }));
    QSet<QString> connections;
    for (const QString& line : m_nginx.accessLog().mid(before))
        connections << line.section(' ', 0, 0);
    QCOMPARE(connections.size(), 1);
}

void TestCurlCore::threadEndAbortsRunningTransfers()
{
    SignalCounts first;
    SignalCounts second;
    QList<RCurlEasy*> easies;
    QThread* thread = QThread::create([&] {
        for (SignalCounts* counts : { &first, &second }) {
            auto* easy = new RCurlEasy;
            counts->watch(easy);
            easy->setUrl(m_fault.url("/stall?size=100&after=5&secs=30"));
            easy->perform(true);
            easies << easy;
        }
        QEventLoop loop;
        QTimer::singleShot(300, &loop, &QEventLoop::quit);
        loop.exec();
        // Returning ends the thread and with it the thread's driver.
    });
    thread->start();
    QVERIFY(thread->wait(10000));
    delete thread;
    for (SignalCounts* counts : { &first, &second }) {
        QCOMPARE(counts->aborted.load(), 1);
        QCOMPARE(counts->quit.load(), 1);
        QCOMPARE(counts->done.load(), 0);
    }
    qDeleteAll(easies);
}

void TestCurlCore::verboseOffByDefault()
{
    LogCapture log;
    RCurlEasy easy;
    easy.setRequestHeader("Authorization", QByteArray("Bearer SECRET-AUTH"));
    easy.setUrl(m_fault.url("/bytes?size=1"));
    runToEnd(easy);
    QCOMPARE(easy.result(), 0);
    QVERIFY(!log.contains("[curl]"));
}

void TestCurlCore::verboseMasksSecrets()
{
    RCurlEasy::setVerboseOutput(true);
    LogCapture log;
    {
        RCurlEasy easy;
        easy.setRequestHeader("Authorization", QByteArray("Bearer SECRET-AUTH"));
        easy.setRequestHeader("Cookie", QByteArray("sid=SECRET-COOKIE"));
        easy.setUrl(m_fault.url("/bytes?size=1&token=SECRET-TOKEN&hdr=Set-Cookie:sid%3DRECEIVED"));
        runToEnd(easy);
        QCOMPARE(easy.result(), 0);
    }
    RCurlEasy::setVerboseOutput(false);
    QVERIFY(log.contains("[curl]"));
    QVERIFY(log.contains("Authorization: ***"));
    QVERIFY(log.contains("token=***"));
    QVERIFY(log.contains("< Set-Cookie: ***"));
    for (const QString& m : log.messages()) {
        QVERIFY2(!m.contains("SECRET"), qPrintable(m));
        QVERIFY2(!(m.contains("< ") && m.contains("RECEIVED")), qPrintable(m));
    }
}

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    curl_global_init(CURL_GLOBAL_ALL);
    TestCurlCore test;
    const int rc = QTest::qExec(&test, argc, argv);
    RCurlMulti::releaseThreadInstance();
    curl_global_cleanup();
    return rc;
}

#include "tst_curlcore.moc"
