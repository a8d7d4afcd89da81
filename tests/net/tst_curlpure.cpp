// Offline tables for the pure functions of the HTTP client: response header
// lines, URL encoding, log masking and the progress throttle.
#include "net/httpheaderline_p.h"
#include "net/logmask_p.h"
#include "net/progressthrottle_p.h"
#include "net/rnetutils.h"
#include "net/urlencoding_p.h"

#include <QtTest>

using HeaderMap = QMap<QString, QString>;
// The macro takes a single argument, and the comma in QMap<QString, QString> would split it in
// two, so the type is registered through the alias.
Q_DECLARE_METATYPE(HeaderMap)

class TestCurlPure : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test pairs a slot with its table by the _data suffix and runs the slot once per row.
    // Rename both together, or the slot runs without its columns.
    void headerLines_data();
    void headerLines();
    void encodeUrl_data();
    void encodeUrl();
    void encodeUrlPara_data();
    void encodeUrlPara();
    void maskUrl_data();
    void maskUrl();
    void maskDebugLine_data();
    void maskDebugLine();
    void throttle();
    void figures_data();
    void figures();
};

void TestCurlPure::headerLines_data()
{
    QTest::addColumn<QList<QByteArray>>("lines");
    QTest::addColumn<HeaderMap>("expected");
    // The value has colons of its own, so the line must be split at the first colon only.
    QTest::newRow("value with colons") << QList<QByteArray> { "Location: http://h:80/a:b\r\n" }
                                       << HeaderMap { { "Location", "http://h:80/a:b" } };
    // The first two lines have no name and value to split, and ":odd" has its colon at position 0,
    // which leaves an empty name. None of them may reach the map.
    QTest::newRow("status and end lines store nothing")
        << QList<QByteArray> { "HTTP/1.1 200 OK\r\n", "\r\n", ":odd\r\n" } << HeaderMap {};
    QTest::newRow("repeat keeps the last")
        << QList<QByteArray> { "X-A: 1\r\n", "X-A: 2\r\n" } << HeaderMap { { "X-A", "2" } };
    QTest::newRow("names differ by case") << QList<QByteArray> { "X-A: 1\r\n", "x-a: 2\r\n" }
                                          << HeaderMap { { "X-A", "1" }, { "x-a", "2" } };
    // Blanks around the name and the value go, the ones inside "v w" stay. A header with nothing
    // after the colon is still stored, unlike the status line above.
    QTest::newRow("blanks trimmed, empty value kept")
        << QList<QByteArray> { "  Name  :   v w  \r\n", "Empty:\r\n" }
        << HeaderMap { { "Name", "v w" }, { "Empty", "" } };
    // The byte e9 is a letter in Latin-1 but no complete UTF-8 sequence, so decoding the line as
    // UTF-8 would fail this row.
    QTest::newRow("latin-1 bytes") << QList<QByteArray> { "X-L: caf\xe9\r\n" }
                                   << HeaderMap { { "X-L", QString::fromLatin1("caf\xe9") } };
}

void TestCurlPure::headerLines()
{
    QFETCH(QList<QByteArray>, lines);
    QFETCH(HeaderMap, expected);
    HeaderMap headers;
    for (const QByteArray& line : lines)
        reelkit::parseHeaderLine(line, headers);
    // Comparing whole maps also catches an entry that should not have been stored.
    QCOMPARE(headers, expected);
}

void TestCurlPure::encodeUrl_data()
{
    QTest::addColumn<QString>("url");
    QTest::addColumn<QString>("encoded");
    QTest::newRow("empty") << ""
                           << "";
    QTest::newRow("blanks") << "http://h/a b c?q=x y"
                            << "http://h/a%20b%20c?q=x%20y";
    // "%41" is a valid escape and "%zz" is not, yet both pass unchanged. Escaping the percent sign
    // would encode a URL a second time if it came in already encoded.
    QTest::newRow("percent and others kept") << "http://h/%zz?a=%41&b=ü#f"
                                             << "http://h/%zz?a=%41&b=ü#f";
}

void TestCurlPure::encodeUrl()
{
    QFETCH(QString, url);
    QFETCH(QString, encoded);
    QCOMPARE(reelkit::encodeUrl(url), encoded);
    // The internal function and the RNetUtils entry point are held to one table, so a change to
    // either that makes them differ shows up here.
    QCOMPARE(RNetUtils::encode_url(url), encoded);
}

void TestCurlPure::encodeUrlPara_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("encoded");
    QTest::newRow("empty") << ""
                           << "";
    // The delimiters are escaped here, while encodeUrl keeps them: a value holding & or = would
    // otherwise split into further parameters.
    QTest::newRow("reserved") << "a b&c=d/e?f"
                              << "a%20b%26c%3Dd%2Fe%3Ff";
    QTest::newRow("unreserved kept") << "AZaz09-._~"
                                     << "AZaz09-._~";
    // The escape works on UTF-8 bytes, not characters: U+00FC is the two bytes C3 BC and gives two
    // escapes, with upper-case hex digits.
    QTest::newRow("utf-8") << "ü"
                           << "%C3%BC";
}

void TestCurlPure::encodeUrlPara()
{
    QFETCH(QString, value);
    QFETCH(QString, encoded);
    QCOMPARE(reelkit::encodeUrlPara(value), encoded);
    QCOMPARE(RNetUtils::encode_url_para(value), encoded);
}

void TestCurlPure::maskUrl_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("masked");
    QTest::newRow("nothing secret") << "get http://h/p?a=1&b=2 done"
                                    << "get http://h/p?a=1&b=2 done";
    // Only the text between the user's colon and the @ is replaced. The colon before port 80 comes
    // after the @ and must not be taken for the start of a password.
    QTest::newRow("user-info password") << "http://user:pa55@h:80/p"
                                        << "http://user:***@h:80/p";
    QTest::newRow("user without password") << "http://user@h/p"
                                           << "http://user@h/p";
    QTest::newRow("api_secret") << "https://h/mp/collect?measurement_id=G-1&api_secret=abc"
                                << "https://h/mp/collect?measurement_id=G-1&api_secret=***";
    // A key counts as secret when such a word is only part of it, in either case, as in
    // userPassword. The x parameter and the words around the URL stay readable.
    QTest::newRow("keys naming a secret, any case")
        << "u=http://h/?Access_Token=t1&userPassword=p2&client_secret=s3&x=4 tail"
        << "u=http://h/?Access_Token=***&userPassword=***&client_secret=***&x=4 tail";
    QTest::newRow("request line") << "GET /a?token=t HTTP/1.1"
                                  << "GET /a?token=*** HTTP/1.1";
    QTest::newRow("fragment kept") << "http://h/?token=t#frag"
                                   << "http://h/?token=***#frag";
    // Every URL in the text is masked, and a match in the first must stop before the second
    // begins.
    QTest::newRow("two urls") << "from http://a:b@h1/ to http://h2/?password=c"
                              << "from http://a:***@h1/ to http://h2/?password=***";
}

void TestCurlPure::maskUrl()
{
    QFETCH(QString, text);
    QFETCH(QString, masked);
    QCOMPARE(reelkit::maskUrlForLog(text), masked);
}

void TestCurlPure::maskDebugLine_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("masked");
    QTest::newRow("authorization") << "Authorization: Bearer abc"
                                   << "Authorization: ***";
    QTest::newRow("proxy") << "proxy-authorization: Basic x"
                           << "proxy-authorization: ***";
    QTest::newRow("cookie") << "Cookie: sid=1"
                            << "Cookie: ***";
    // The whole value goes, attributes such as Path included, while the header name keeps its
    // spelling.
    QTest::newRow("set-cookie") << "Set-Cookie: sid=1; Path=/"
                                << "Set-Cookie: ***";
    QTest::newRow("other header") << "Accept: */*"
                                  << "Accept: */*";
    // A line that is none of the credential headers still has its query masked, as in the maskUrl
    // rows.
    QTest::newRow("target") << "POST /c?api_secret=s HTTP/1.1"
                            << "POST /c?api_secret=*** HTTP/1.1";
}

void TestCurlPure::maskDebugLine()
{
    QFETCH(QString, line);
    QFETCH(QString, masked);
    QCOMPARE(reelkit::maskCurlDebugLine(line), masked);
}

void TestCurlPure::throttle()
{
    // The clock is passed in as a number, so the test needs no waiting. Each call can change the
    // state, so the order of the checks below matters.
    reelkit::ProgressThrottle throttle(100);
    QVERIFY(!throttle.due(100)); // not in the second it was made
    QVERIFY(throttle.due(101));
    // The call before let 101 through and made it the last second used, so a second call in the
    // same second is refused.
    QVERIFY(!throttle.due(101));
    QVERIFY(!throttle.due(99)); // a clock going back lets nothing through
    QVERIFY(throttle.due(105));
}

void TestCurlPure::figures_data()
{
    // Each value must have exactly its column's type, hence the qint64 casts and the f suffixes:
    // Qt Test stops the program on a mismatch.
    QTest::addColumn<qint64>("total");
    QTest::addColumn<qint64>("done");
    QTest::addColumn<double>("speed");
    QTest::addColumn<double>("remaining");
    QTest::addColumn<float>("percentage");
    // Remaining time is (1000 - 250) / 50 = 15, and the percentage is 250 of 1000, so 25.
    QTest::newRow("known") << qint64(1000) << qint64(250) << 50.0 << 15.0 << 25.0f;
    // With a total of 0 the percentage would divide by zero and the remaining time would be (0 -
    // 250) / 50 = -5. Both are reported as 0.
    QTest::newRow("unknown size") << qint64(0) << qint64(250) << 50.0 << 0.0 << 0.0f;
    // A speed of 0 cannot be divided by, so the remaining time is 0 here although nothing has been
    // fetched.
    QTest::newRow("no speed yet") << qint64(1000) << qint64(0) << 0.0 << 0.0 << 0.0f;
    QTest::newRow("complete") << qint64(1000) << qint64(1000) << 10.0 << 0.0 << 100.0f;
}

void TestCurlPure::figures()
{
    QFETCH(qint64, total);
    QFETCH(qint64, done);
    QFETCH(double, speed);
    QFETCH(double, remaining);
    QFETCH(float, percentage);
    const reelkit::ProgressFigures f = reelkit::progressFigures(total, done, speed);
    QCOMPARE(f.speed, speed);
    // QCOMPARE allows floating-point values a relative tolerance, which shrinks to nothing at
    // zero, so the rows expecting 0 need an exact 0.
    QCOMPARE(f.remainingTime, remaining);
    QCOMPARE(f.percentage, percentage);
}

QTEST_GUILESS_MAIN(TestCurlPure)
#include "tst_curlpure.moc"
