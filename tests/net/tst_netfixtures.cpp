// Self-check of the network fixtures: every scenario the library's tests
// rely on, shown with the curl command-line tool against the same servers.
#include "childprogram.h"
#include "faultserver.h"
#include "nettools.h"
#include "nginxserver.h"
#include "tlscases.h"
#include "waitfor.h"

#include <QCryptographicHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTemporaryDir>
#include <QtTest>

// Fetches from an nginx server and a fault server with curl and checks the exit code, headers,
// body or server log that each scenario leaves. initTestCase() has to succeed first: it finds
// curl, starts both servers and writes small.bin, which the TLS, range and keep-alive tests fetch.
// The servers are members and serve all tests, so their logs grow from one test to the next;
// keepAliveInAccessLog() therefore counts from where it began, and multipartParts() looks at the
// last entry.
class TestNetFixtures : public QObject
{
    Q_OBJECT

private:
    // Reaches the servers directly even if the environment sets a proxy, since "*" exempts every
    // host. An HTTP error status alone still ends in exit code 0, so a test that cares about the
    // status must pass -f or read the headers.
    ChildResult curl(const QStringList& arguments, int timeoutMs = 30000)
    {
        return runChild(m_curl, QStringList { "-s", "--noproxy", "*" } + arguments, timeoutMs);
    }

    QString m_curl;
    NginxServer m_nginx;
    FaultServer m_fault;
    QString m_ca;

private slots:
    void initTestCase();
    void tls_data();
    void tls();
    void ranges_data();
    void ranges();
    void keepAliveInAccessLog();
    void bytesBody();
    void headersAsGiven();
    void faults_data();
    void faults();
    void dropTimesThenServes();
    void statusOnNthRequest();
    void redirect307KeepsBody();
    void multipartParts();
};

// When a check fails here, QtTest skips the test functions, so they need not ask whether curl or a
// server is there.
void TestNetFixtures::initTestCase()
{
    QString error;
    m_curl = findNetTool("curl", "curl", &error);
    QVERIFY2(!m_curl.isEmpty(), qPrintable(error));
    QVERIFY2(!testCaDir(&error).isEmpty(), qPrintable(error));
    m_ca = testCaFile("ca-a.pem");
    QVERIFY2(m_nginx.start(&error), qPrintable(error));
    QVERIFY2(m_fault.start(&error), qPrintable(error));
    QVERIFY(!m_nginx.writeFile("small.bin", 5000).isEmpty());
}

void TestNetFixtures::tls_data()
{
    // Has to add the columns kind, withCa and code, which tls() fetches by name.
    addTlsCases();
}

void TestNetFixtures::tls()
{
    QFETCH(int, kind);
    QFETCH(bool, withCa);
    QFETCH(int, code);
    QStringList args { "-o", "/dev/null",
        m_nginx.tlsUrl(NginxServer::Tls(kind), "/plain/small.bin") };
    // --cacert makes curl check against this file; without it curl falls back on its default
    // certificates.
    if (withCa)
        args << "--cacert" << m_ca;
    QCOMPARE(curl(args).exitCode, code);
}

void TestNetFixtures::ranges_data()
{
    QTest::addColumn<QString>("location");
    QTest::addColumn<QString>("status");
    QTest::addColumn<bool>("acceptRangesNone");
    QTest::newRow("plain") << "/plain/"
                           << "206" << false;
    QTest::newRow("slow") << "/slow/"
                          << "206" << false;
    // This location and the next both answer a range request with 200, but only /nonerange/ also
    // says so in an Accept-Ranges header.
    QTest::newRow("norange") << "/norange/"
                             << "200" << false;
    QTest::newRow("nonerange") << "/nonerange/"
                               << "200" << true;
}

void TestNetFixtures::ranges()
{
    QFETCH(QString, location);
    QFETCH(QString, status);
    QFETCH(bool, acceptRangesNone);
    // "-D -" puts the response headers on standard output while -o drops the body, so the output
    // starts with the status line. The range asks for the first 100 of 5000 bytes.
    const ChildResult r
        = curl({ "-D", "-", "-o", "/dev/null", "-r", "0-99", m_nginx.url(location + "small.bin") });
    QCOMPARE(r.exitCode, 0);
    const QString head = QString::fromLatin1(r.standardOutput);
    QVERIFY2(head.startsWith("HTTP/1.1 " + status), qPrintable(head));
    QCOMPARE(head.contains("Accept-Ranges: none"), acceptRangesNone);
}

void TestNetFixtures::keepAliveInAccessLog()
{
    const int before = m_nginx.accessLog().size();
    QStringList args;
    // All five URLs go into one curl run, because a connection can be reused only within one
    // process. Each URL needs its own -o.
    for (int i = 0; i < 5; ++i)
        args << "-o"
             << "/dev/null" << m_nginx.url("/plain/small.bin");
    QCOMPARE(curl(args).exitCode, 0);
    // nginx logs a request when it has finished with it, which can be after curl has exited.
    QVERIFY(waitFor([&] { return m_nginx.accessLog().size() == before + 5; }));
    QSet<QString> connections;
    // The first field of a line serves as the connection's identity; five equal values leave one
    // entry in the set.
    for (const QString& line : m_nginx.accessLog().mid(before))
        connections << line.section(' ', 0, 0);
    QCOMPARE(connections.size(), 1);
}

void TestNetFixtures::bytesBody()
{
    QTemporaryDir dir;
    const QString out = dir.filePath("out.bin");
    QCOMPARE(curl({ "-o", out, m_fault.url("/bytes?size=102400") }).exitCode, 0);
    QFile file(out);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // The expected body is computed by the same pattern function, so every byte is checked and not
    // just the length.
    QCOMPARE(file.readAll(), FaultServer::pattern(102400));
}

void TestNetFixtures::headersAsGiven()
{
    const ChildResult r = curl({ "-D", "-", "-o", "/dev/null",
        m_fault.url("/bytes?size=1&hdr=X-A:1:2&hdr=X-A:3&hdr=x-a:4") });
    const QString head = QString::fromLatin1(r.standardOutput);
    // The header name ends at the first colon, so X-A:1:2 gives the value 1:2. Repeated names must
    // stay separate lines, in order and in the case given.
    QVERIFY(head.contains("X-A: 1:2\r\nX-A: 3\r\nx-a: 4\r\n"));
}

void TestNetFixtures::faults_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("code");
    // -f turns a status of 400 or more into exit code 22.
    QTest::newRow("404 with -f") << QStringList { "-f", "/status?code=404" } << 22;
    // Exit code 56 is a failed receive, while 18 in the next row is a body that ended short: 100
    // bytes where 1000 were claimed.
    QTest::newRow("drop") << QStringList { "/drop?size=100000&after=1000" } << 56;
    QTest::newRow("lie") << QStringList { "/lie?size=100&claim=1000" } << 18;
    QTest::newRow("close") << QStringList { "/close?size=100" } << 0;
    QTest::newRow("chunked") << QStringList { "/chunked?size=1000" } << 0;
    // The loop has no end, so curl gives up at the redirect limit with 47.
    QTest::newRow("redirect loop")
        << QStringList { "-L", "--max-redirs", "30", "/redirect?loop=1" } << 47;
    // curl's limit of one second runs out before the five seconds of the stall.
    QTest::newRow("stall past a time-out")
        << QStringList { "-m", "1", "/stall?size=100&after=10&secs=5" } << 28;
}

void TestNetFixtures::faults()
{
    QFETCH(QStringList, args);
    QFETCH(int, code);
    // The last argument of a row is a path and becomes a full URL here, so options must stand
    // before it.
    args.last() = m_fault.url(args.last());
    QCOMPARE(curl(QStringList { "-o", "/dev/null" } + args).exitCode, code);
}

void TestNetFixtures::dropTimesThenServes()
{
    // With times=1 only the first request under this key is dropped. The key must not be used by
    // another test, or its count would not start fresh.
    const QString url = m_fault.url("/drop?size=1000&after=10&times=1&key=once");
    QVERIFY(curl({ "-o", "/dev/null", url }).exitCode != 0);
    QCOMPARE(curl({ "-o", "/dev/null", url }).exitCode, 0);
}

void TestNetFixtures::statusOnNthRequest()
{
    const QString url = m_fault.url("/status?code=503&nth=2&key=nth");
    // Only the second of the three requests may fail; the third shows that the count moves past
    // nth.
    QCOMPARE(curl({ "-f", "-o", "/dev/null", url }).exitCode, 0);
    QCOMPARE(curl({ "-f", "-o", "/dev/null", url }).exitCode, 22);
    QCOMPARE(curl({ "-f", "-o", "/dev/null", url }).exitCode, 0);
}

void TestNetFixtures::redirect307KeepsBody()
{
    // -d makes this a POST. After a 307 curl repeats both method and body, so the echo behind two
    // hops must still show them.
    const ChildResult r = curl({ "-L", "-d", "abc", m_fault.url("/redirect?code=307&hops=2") });
    const QJsonObject echo = QJsonDocument::fromJson(r.standardOutput).object();
    QCOMPARE(echo["method"].toString(), QString("POST"));
    QCOMPARE(echo["body"].toString(), QString("abc"));
}

void TestNetFixtures::multipartParts()
{
    QTemporaryDir dir;
    QFile file(dir.filePath("clip.bin"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(FaultServer::pattern(2 * 1024 * 1024)); // above 1 MiB: Expect: 100-continue
    file.close();
    const ChildResult r = curl(
        { "-F", "file=@" + file.fileName(), "-F", "title=hello", m_fault.url("/multipart") });
    const QJsonArray parts = QJsonDocument::fromJson(r.standardOutput).object()["parts"].toArray();
    QCOMPARE(parts.size(), 2);
    // curl sends the base name of the file, not its path in the temporary directory.
    QCOMPARE(parts[0].toObject()["filename"].toString(), QString("clip.bin"));
    QCOMPARE(parts[0].toObject()["sha256"].toString(),
        QString(QCryptographicHash::hash(
            FaultServer::pattern(2 * 1024 * 1024), QCryptographicHash::Sha256)
                    .toHex()));
    QCOMPARE(parts[1].toObject()["text"].toString(), QString("hello"));
    const QList<QJsonObject> log = m_fault.log();
    QVERIFY(!log.isEmpty());
    QCOMPARE(log.last()["target"].toString(), QString("/multipart"));
}

QTEST_GUILESS_MAIN(TestNetFixtures)
#include "tst_netfixtures.moc"
