// The analytics tracker end to end: a host program (programs/ga4client)
// sends through a tracker of its own to a local HTTPS collector with a
// certificate of the test CA; what arrives is checked against the kept
// payload schema with python3-jsonschema.
#include "childprogram.h"
#include "ga4collector.h"
#include "nettools.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

namespace {

const QString kMeasurementId = QStringLiteral("G-TEST000000");
// Distinctive enough that finding it in the client's output means the secret itself was printed.
const QString kSecret = QStringLiteral("tEsT-sEcReT_4711");

QString schemaPath()
{
    // The macro must expand to a quoted string, since it is joined to the file name as adjacent
    // literals at compile time.
    return QStringLiteral(REELKIT_TEST_DATA_DIR "/ga4_payload.schema.json");
}

// Runs check_ga4_payloads.py over a collector log: "OK <n>" or the faults.
QString checkPayloads(const QString& logPath)
{
    QProcess checker;
    // With both channels merged, a Python error message ends up in the returned text and so in the
    // test's failure output.
    checker.setProcessChannelMode(QProcess::MergedChannels);
    checker.start(QStringLiteral("python3"),
        { QStringLiteral(REELKIT_TEST_DATA_DIR "/check_ga4_payloads.py"), schemaPath(), logPath });
    // This is also false when python3 could not be started, so a missing interpreter gives a text
    // that cannot pass for "OK".
    if (!checker.waitForFinished(30000))
        return QStringLiteral("checker did not finish");
    return QString::fromUtf8(checker.readAll()).trimmed();
}

// The collector records the query as an array of key and value pairs, and the first match wins.
// "<absent>" keeps a missing key apart from one with an empty value.
QString queryValue(const QJsonObject& request, const QString& key)
{
    for (const QJsonValue& pair : request["query"].toArray()) {
        if (pair.toArray()[0].toString() == key)
            return pair.toArray()[1].toString();
    }
    return QStringLiteral("<absent>");
}

QString headerValue(const QJsonObject& request, const QString& name)
{
    for (const QJsonValue& pair : request["headers"].toArray()) {
        // HTTP header names have no case, so the spelling the client used must not matter.
        if (pair.toArray()[0].toString().compare(name, Qt::CaseInsensitive) == 0)
            return pair.toArray()[1].toString();
    }
    return QStringLiteral("<absent>");
}

// The body is recorded as text and parsed again here. Text that is not a JSON object gives an
// empty object, so the comparisons on its fields fail instead of the parsing.
QJsonObject body(const QJsonObject& request)
{
    return QJsonDocument::fromJson(request["body"].toString().toUtf8()).object();
}

QJsonObject firstEvent(const QJsonObject& request)
{
    return body(request)["events"].toArray()[0].toObject();
}

// The tests send one event per request, so the parameters of the first event are those of the
// whole request.
QJsonObject params(const QJsonObject& request)
{
    return firstEvent(request).value("params").toObject();
}

QStringList lines(const ChildResult& result)
{
    return QString::fromUtf8(result.standardOutput).split('\n', Qt::SkipEmptyParts);
}

// Reads a number from a "KEY value" line of the client's output. The blank after the key stops a
// longer key with the same beginning from matching. A missing line gives -1, which is why callers
// check for values of at least 0.
int printed(const ChildResult& result, const QString& key)
{
    for (const QString& line : lines(result)) {
        if (line.startsWith(key + ' '))
            return line.mid(key.size() + 1).toInt();
    }
    return -1;
}

} // namespace

// Each test starts a collector of its own, runs the client against it as a child process and then
// looks at both ends: the exit state and output of the child, and the requests the collector
// recorded. A separate process lets each run have its own environment and locale, and shows
// whether a program using the tracker can still end normally.
class TestGa4Tracker : public QObject
{
    Q_OBJECT

private:
    ChildResult runClient(const Ga4Collector& collector, const QString& scenario,
        const QString& id = kMeasurementId, const QString& secret = kSecret,
        const QString& client = QStringLiteral("GA1.2.111111111.222222222"))
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // Sends the tracker to the local collector in place of the built-in host, so no run may
        // leave this line out.
        env.insert("REELKIT_GA4_COLLECT_HOST", collector.host());
        // The country in the payload comes from the locale, and everySendFunction expects DE.
        // Without this line the result would depend on the machine.
        env.insert("LC_ALL", "de_DE.UTF-8");
        // Verbose output is on in every scenario, so that the searches for the secret also cover
        // what libcurl prints. The time limit has to stay above the longest stop that
        // stopWithStalledCollector accepts.
        return runChild(testProgramPath("ga4client"),
            { "--ca", testCaFile("ca-a.pem"), "--id", id, "--secret", secret, "--client", client,
                "--app", "Tracker Test", "--verbose", scenario },
            60000, env);
    }

private slots:
    void everySendFunction_data();
    void everySendFunction();
    void schemaRefusesWhatTheServiceWould();
    void nothingSent_data();
    void nothingSent();
    void stopWithEmptyQueue();
    void stopWithStalledCollector();
};

void TestGa4Tracker::everySendFunction_data()
{
    QTest::addColumn<QString>("client");
    // An empty expectation means a newly made id, of which only the form can be checked.
    QTest::addColumn<QString>("expectedClient");
    QTest::newRow("own client id") << "GA1.2.111111111.222222222"
                                   << "GA1.2.111111111.222222222";
    QTest::newRow("empty client id") << ""
                                     << "";
    QTest::newRow("foreign client id") << "GA1.3.5.6"
                                       << "";
}

void TestGa4Tracker::everySendFunction()
{
    QFETCH(QString, client);
    QFETCH(QString, expectedClient);
    Ga4Collector collector;
    QString error;
    QVERIFY2(collector.start(&error), qPrintable(error));

    const ChildResult result = runClient(collector, "events", kMeasurementId, kSecret, client);
    QVERIFY(result.started && !result.timedOut);
    // The client's error output is the failure message, cut to 8000 bytes to keep the log
    // readable.
    QVERIFY2(result.exitStatus == QProcess::NormalExit && result.exitCode == 0,
        result.standardError.left(8000).constData());
    // The name "!!!" is cleaned to nothing, so that event is reported and dropped. It is not among
    // the six requests counted below.
    QVERIFY(result.standardError.contains("Invalid event name after sanitization: \"!!!\""));
    // The secret stays out of every output, also with libcurl verbose on.
    QVERIFY(!result.standardError.contains(kSecret.toUtf8()));
    QVERIFY(!result.standardOutput.contains(kSecret.toUtf8()));

    const QList<QJsonObject> requests = collector.requests();
    QCOMPARE(requests.size(), 6);
    // The count in the verdict matters as well: it shows that the checker read all six payloads
    // and did not approve an empty log.
    QCOMPARE(checkPayloads(collector.logPath()), QStringLiteral("OK 6"));

    QStringList names;
    for (const QJsonObject& request : requests) {
        QCOMPARE(request["method"].toString(), QStringLiteral("POST"));
        QCOMPARE(request["path"].toString(), QStringLiteral("/mp/collect"));
        QCOMPARE(queryValue(request, "measurement_id"), kMeasurementId);
        QCOMPARE(queryValue(request, "api_secret"), kSecret);
        QCOMPARE(headerValue(request, "Content-Type"), QStringLiteral("application/json"));
        QVERIFY(headerValue(request, "User-Agent").startsWith("Mozilla/5.0 (debian "));
        QVERIFY(headerValue(request, "User-Agent").endsWith(" Vantreel/10.0.3.5"));
        const QJsonObject payload = body(request);
        // A made-up id has random digits, so it is matched by form: the fixed prefix and two
        // groups of nine digits.
        if (expectedClient.isEmpty())
            QVERIFY(QRegularExpression("^GA1\\.2\\.[0-9]{9}\\.[0-9]{9}$")
                        .match(payload["client_id"].toString())
                        .hasMatch());
        else
            QCOMPARE(payload["client_id"].toString(), expectedClient);
        // All six events carry the id of the first, so a new id is made once per tracker and not
        // once per event.
        QCOMPARE(payload["client_id"], body(requests[0])["client_id"]);
        QCOMPARE(payload["user_properties"]["country"]["value"].toString(), QStringLiteral("DE"));
        const int engagement = params(request)["engagement_time_msec"].toInt();
        // The bounds are the ones ga4Payload passes to its random source. A missing value reads as
        // 0 and falls outside them.
        QVERIFY2(engagement >= 20 && engagement <= 300, qPrintable(QString::number(engagement)));
        names << firstEvent(request).value("name").toString();
    }
    // First in, first out.
    QCOMPARE(names,
        QStringList({ "openapp1", "kept_session", "custom_event", "export_done", "export_failed",
            "page_view" }));

    const QString session = params(requests[0])["session_id"].toString();
    // The tracker's own session id is 32 lower-case hex digits. It is random, so it is taken from
    // the first event and then looked for in the others.
    QVERIFY(QRegularExpression("^[0-9a-f]{32}$").match(session).hasMatch());
    QCOMPARE(params(requests[0])["source"].toString(), QStringLiteral("menu"));
    // The second event brought its own session id. It is kept for that event alone; the later ones
    // are back to the tracker's id.
    QCOMPARE(params(requests[1])["session_id"].toString(), QStringLiteral("caller-session"));
    for (int i : { 2, 3, 4, 5 })
        QCOMPARE(params(requests[i])["session_id"].toString(), session);
    QCOMPARE(params(requests[2])["detail"].toString(), QStringLiteral("x"));

    const QJsonObject bare = params(requests[3]);
    // The keys come sorted, so the full list can be compared. It shows that a label and an
    // additional value that were not given are left out, not sent empty.
    QCOMPARE(bare.keys(), QStringList({ "engagement_time_msec", "event_category", "session_id" }));
    // The category is the name passed with --app, not something the event itself supplied.
    QCOMPARE(bare["event_category"].toString(), QStringLiteral("Tracker Test"));
    const QJsonObject full = params(requests[4]);
    QCOMPARE(full["event_label"].toString(), QStringLiteral("codec"));
    QCOMPARE(full["additional"].toString(), QStringLiteral("h264"));
    const QJsonObject page = params(requests[5]);
    QCOMPARE(page["page_location"].toString(), QStringLiteral("https://app.example/main"));
    QCOMPARE(page["page_title"].toString(), QStringLiteral("Main window"));
}

void TestGa4Tracker::schemaRefusesWhatTheServiceWould()
{
    // The checker is only worth something if it refuses: a reserved name, a
    // missing session id and a timestamp written as a float.
    QTemporaryDir dir;
    // This imitates the collector's log as far as the checker needs it: one JSON object per line
    // with the payload as text under "body".
    QFile log(dir.filePath("collector.log"));
    QVERIFY(log.open(QIODevice::WriteOnly));
    // The 1.5e15 in the last body is a whole number in value. What must be refused is the way it
    // is written, so the checker has to look at the literal and not only at the parsed number.
    const QStringList bodies = {
        R"({"client_id":"GA1.2.1.2","events":[{"name":"session_start","params":{"session_id":"a","engagement_time_msec":30}}],"timestamp_micros":1})",
        R"({"client_id":"GA1.2.1.2","events":[{"name":"fine","params":{"engagement_time_msec":30}}]})",
        R"({"client_id":"GA1.2.1.2","events":[{"name":"fine","params":{"session_id":"a","engagement_time_msec":30}}],"timestamp_micros":1.5e15})",
    };
    // The compact form has no line breaks, so each record stays on the one line that the checker
    // counts as a request.
    for (const QString& text : bodies)
        log.write(
            QJsonDocument(QJsonObject { { "body", text } }).toJson(QJsonDocument::Compact) + "\n");
    // Closing writes out the buffered lines. The checker is another process and would otherwise
    // read an incomplete file.
    log.close();
    const QString verdict = checkPayloads(log.fileName());
    QVERIFY2(verdict.contains("request 1: 'session_start'"), qPrintable(verdict));
    QVERIFY2(
        verdict.contains("request 2: 'session_id' is a required property"), qPrintable(verdict));
    QVERIFY2(verdict.contains("request 3: timestamp_micros is not an integer literal"),
        qPrintable(verdict));
}

void TestGa4Tracker::nothingSent_data()
{
    QTest::addColumn<QString>("certificate");
    QTest::addColumn<QString>("id");
    QTest::addColumn<QString>("secret");
    QTest::newRow("empty secret") << "good" << kMeasurementId << "";
    QTest::newRow("empty measurement id") << "good"
                                          << "" << kSecret;
    // Here the id and the secret are good and the collector is running, but the client must give
    // up during the TLS handshake, before any request is written.
    QTest::newRow("collector with an untrusted certificate")
        << "untrusted" << kMeasurementId << kSecret;
}

void TestGa4Tracker::nothingSent()
{
    QFETCH(QString, certificate);
    QFETCH(QString, id);
    QFETCH(QString, secret);
    Ga4Collector collector;
    QString error;
    QVERIFY2(collector.start(&error, certificate), qPrintable(error));

    const ChildResult result = runClient(collector, "events", id, secret);
    QVERIFY(result.started && !result.timedOut);
    // Events that cannot be sent are no failure of the host program, so it still ends with 0.
    QCOMPARE(result.exitCode, 0);
    QCOMPARE(collector.requests().size(), 0);
    // A search for an empty text always succeeds, so the row with the empty secret would fail here
    // without this condition.
    if (!secret.isEmpty())
        QVERIFY(!result.standardError.contains(secret.toUtf8()));
}

void TestGa4Tracker::stopWithEmptyQueue()
{
    Ga4Collector collector;
    QString error;
    QVERIFY2(collector.start(&error), qPrintable(error));
    const ChildResult result = runClient(collector, "empty");
    QCOMPARE(result.exitCode, 0);
    QCOMPARE(printed(result, "THREAD_FINISHED"), 1);
    // Nothing to drain: stopTracker does not sit out the 5 s it would give
    // queued events (generous bound, not a speed goal).
    const int stopMs = printed(result, "STOP_MS");
    QVERIFY2(stopMs >= 0 && stopMs < 4000, qPrintable(QString::number(stopMs)));
    // The line is printed only once the second stop has returned, so its presence shows that
    // stopping twice does not hang.
    QVERIFY(printed(result, "SECOND_STOP_MS") >= 0);
    QCOMPARE(collector.requests().size(), 0);
}

void TestGa4Tracker::stopWithStalledCollector()
{
    Ga4Collector collector;
    QString error;
    QVERIFY2(collector.start(&error, "good", 90), qPrintable(error));
    const ChildResult result = runClient(collector, "stall");
    QVERIFY(!result.timedOut);
    // Qt aborts a program that destroys a QThread still running, so a normal exit also speaks for
    // the thread having ended in time.
    QCOMPARE(result.exitStatus, QProcess::NormalExit);
    QCOMPARE(result.exitCode, 0);
    // The queue never drained, so the drain wait ran to its end; the POST
    // in flight was abandoned well before its 30 s time-out and the thread
    // ended by itself.
    const int stopMs = printed(result, "STOP_MS");
    // The lower bound is the full 5 s drain wait; the upper one stays under the 30 s time-out, so
    // waiting for the POST to run out would fail.
    QVERIFY2(stopMs >= 5000 && stopMs < 25000, qPrintable(QString::number(stopMs)));
    QCOMPARE(printed(result, "THREAD_FINISHED"), 1);
    // Only the request in flight reached the collector: the two queued ones
    // and the event sent after the stop were dropped.
    const QList<QJsonObject> requests = collector.requests();
    QCOMPARE(requests.size(), 1);
    QCOMPARE(params(requests[0])["index"].toInt(), 0);
}

QTEST_GUILESS_MAIN(TestGa4Tracker)
#include "tst_ga4tracker.moc"
