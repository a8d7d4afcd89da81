// The rules of the analytics payloads with a fixed clock, random source and
// locale.
#include "net/ga4payload_p.h"
#include "reelkit_settings_p.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QtTest>

// Checks the functions that turn an event into an analytics request: cleaning the name, choosing
// the client id, reading the country from a locale, and building the URL and the JSON body.
// Nothing is sent. Whatever would vary between runs comes in from the test, as a digit source for
// the client id and as a context with clock, ids, country and random range for the payload, so
// results can be compared exactly. The host test alone touches process-wide state, an environment
// variable, and unsets it before reading the default.
class TestGa4Payload : public QObject
{
    Q_OBJECT

private slots:
    void sanitize_data();
    void sanitize();
    void clientId_data();
    void clientId();
    void country_data();
    void country();
    void collectUrl();
    void collectHostFromEnvironment();
    void payload();
    void callerValuesKept();
};

void TestGa4Payload::sanitize_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("expected");
    // Letters are lowered and the blank, hyphen and bang are dropped, not replaced, so the words
    // run together.
    QTest::newRow("words, hyphen, digit, bang") << "Open App-1!"
                                                << "openapp1";
    QTest::newRow("underscore kept") << "page_view"
                                     << "page_view";
    // Nothing is left of such a name, so a caller has to be ready for an empty result.
    QTest::newRow("punctuation only") << "!?-. "
                                      << "";
    // Letters are judged by Unicode and not by ASCII range: the capital is lowered and the last
    // two characters stay.
    QTest::newRow("other scripts are letters") << "Ünïcode_名前"
                                               << "ünïcode_名前";
    QTest::newRow("empty") << ""
                           << "";
}

void TestGa4Payload::sanitize()
{
    QFETCH(QString, name);
    QFETCH(QString, expected);
    QCOMPARE(reelkit::sanitizeGa4EventName(name), expected);
}

void TestGa4Payload::clientId_data()
{
    QTest::addColumn<QString>("given");
    QTest::addColumn<QString>("expected");
    QTest::newRow("own") << "GA1.2.1.2"
                         << "GA1.2.1.2";
    QTest::newRow("empty") << ""
                           << "GA1.2.123456789.123456789";
    // Only an id that starts with exactly "GA1.2." is kept. This row and the next each miss that
    // prefix by a little and get a new id.
    QTest::newRow("case matters") << "ga1.2.1.2"
                                  << "GA1.2.123456789.123456789";
    QTest::newRow("other prefix") << "GA1.3.1.2"
                                  << "GA1.2.123456789.123456789";
}

void TestGa4Payload::clientId()
{
    QFETCH(QString, given);
    QFETCH(QString, expected);
    // The digit source returns the first n digits of a fixed text, so asking for fewer than nine
    // would show up as a shorter group in the id.
    QCOMPARE(
        reelkit::ga4ClientId(given, [](int n) { return QString("123456789").left(n); }), expected);
}

void TestGa4Payload::country_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("expected");
    QTest::newRow("language and country") << "en_US"
                                          << "US";
    // The country is the part after the last underscore, not the second part, which is the script
    // here. Without an underscore the whole text comes back, as for "C" below.
    QTest::newRow("script too") << "zh_Hant_TW"
                                << "TW";
    QTest::newRow("no country") << "C"
                                << "C";
}

void TestGa4Payload::country()
{
    QFETCH(QString, locale);
    QFETCH(QString, expected);
    QCOMPARE(reelkit::ga4Country(locale), expected);
}

void TestGa4Payload::collectUrl()
{
    QCOMPARE(reelkit::ga4CollectUrl("127.0.0.1:4443", "G-TEST000000", "s3cret"),
        QStringLiteral(
            "https://127.0.0.1:4443/mp/collect?measurement_id=G-TEST000000&api_secret=s3cret"));
    // A placeholder inside a value is not filled again.
    QCOMPARE(reelkit::ga4CollectUrl("h", "G-%3", "x%2"),
        QStringLiteral("https://h/mp/collect?measurement_id=G-%3&api_secret=x%2"));
}

void TestGa4Payload::collectHostFromEnvironment()
{
    // The variable wins over the built-in host, and it is read at each call: a cached value would
    // fail the second comparison.
    qputenv("REELKIT_GA4_COLLECT_HOST", "127.0.0.1:9999");
    QCOMPARE(reelkit::ga4CollectHost(), QStringLiteral("127.0.0.1:9999"));
    qunsetenv("REELKIT_GA4_COLLECT_HOST");
    // The argument is the macro with the built-in default, which merely shares its name with the
    // environment variable above.
    QCOMPARE(reelkit::ga4CollectHost(), QStringLiteral(REELKIT_GA4_COLLECT_HOST));
}

void TestGa4Payload::payload()
{
    reelkit::Ga4PayloadContext context;
    context.clientId = "GA1.2.1.2";
    context.sessionId = "0123456789abcdef0123456789abcdef";
    context.country = "DE";
    // Milliseconds come in and microseconds go out: 1766728800123 becomes 1766728800123000. That
    // is still below 2^53, so a JSON number held as a double keeps it exactly.
    context.nowMsecs = 1766728800123;
    int low = 0, high = 0;
    context.randRange = [&](int a, int b) {
        low = a;
        high = b;
        return 77;
    };
    const QJsonObject payload = reelkit::ga4Payload("open_app", { { "from", "menu" } }, context);
    QCOMPARE(low, 20);
    QCOMPARE(high, 300);
    // QJsonObject keeps its keys sorted, so the compact text is stable and can be compared byte
    // for byte. This also pins the timestamp to a plain integer without exponent.
    QCOMPARE(QJsonDocument(payload).toJson(QJsonDocument::Compact),
        QByteArray(
            R"({"client_id":"GA1.2.1.2","events":[{"name":"open_app","params":)"
            R"({"engagement_time_msec":77,"from":"menu","session_id":"0123456789abcdef0123456789abcdef"}}],)"
            R"("timestamp_micros":1766728800123000,"user_properties":{"country":{"value":"DE"}}})"));
}

void TestGa4Payload::callerValuesKept()
{
    reelkit::Ga4PayloadContext context;
    // The context has a session id of its own, so a payload that let it replace the caller's would
    // fail below.
    context.sessionId = "tracker";
    bool drawn = false;
    context.randRange = [&](int, int) {
        drawn = true;
        return 1;
    };
    const QJsonObject payload = reelkit::ga4Payload(
        "e", { { "session_id", "caller" }, { "engagement_time_msec", 9 } }, context);
    const QJsonObject params = payload["events"].toArray()[0].toObject()["params"].toObject();
    QCOMPARE(params["session_id"].toString(), QStringLiteral("caller"));
    QCOMPARE(params["engagement_time_msec"].toInt(), 9);
    // The default is not drawn and then thrown away: with the caller's value present the random
    // source is not called at all.
    QVERIFY(!drawn);
}

QTEST_GUILESS_MAIN(TestGa4Payload)
#include "tst_ga4payload.moc"
