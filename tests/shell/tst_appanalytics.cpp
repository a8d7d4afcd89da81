// The application's analytics tracker: made from the settings by GA4(),
// stopped by cleanResource, with the API secret in no log and no output.
#include "childprogram.h"
#include "ga4collector.h"
#include "nettools.h"
#include "reelkit_settings_p.h"

#include <QDir>
#include <QDirIterator>
#include <QJsonArray>
#include <QJsonDocument>
#include <QtTest>

namespace {

// Gets the text after the key and one space on the first line that matches, so "LOG" on "LOG
// /a/b.log" gives "/a/b.log". The added space keeps a key from matching a longer one. A missing
// line gives "<absent>", which stays distinct from a key printed with an empty value.
QString printed(const ChildResult& result, const QString& key)
{
    for (const QString& line : QString::fromUtf8(result.standardOutput).split('\n')) {
        if (line.startsWith(key + ' '))
            return line.mid(key.size() + 1);
    }
    return QStringLiteral("<absent>");
}

// The query is an array of [key, value] pairs and the first match wins. "<absent>" makes a missing
// parameter fail a comparison even when the expected value is empty.
QString queryValue(const QJsonObject& request, const QString& key)
{
    for (const QJsonValue& pair : request["query"].toArray()) {
        if (pair.toArray()[0].toString() == key)
            return pair.toArray()[1].toString();
    }
    return QStringLiteral("<absent>");
}

// Joins the raw bytes of the *.log files at any depth under the home folder; one that cannot be
// opened is skipped without an error.
QByteArray allLogs()
{
    QByteArray text;
    QDirIterator it(QDir::homePath(), { "*.log" }, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile file(it.next());
        if (file.open(QIODevice::ReadOnly))
            text += file.readAll();
    }
    return text;
}

} // namespace

class TestAppAnalytics : public QObject
{
    Q_OBJECT

private slots:
    void trackerFromSettingsStoppedOnClean_data();
    void trackerFromSettingsStoppedOnClean();
};

void TestAppAnalytics::trackerFromSettingsStoppedOnClean_data()
{
    QTest::addColumn<bool>("send");
    QTest::newRow("GA4() then cleanResource") << true;
    QTest::newRow("cleanResource alone") << false;
}

void TestAppAnalytics::trackerFromSettingsStoppedOnClean()
{
    QFETCH(bool, send);
    Ga4Collector collector;
    QString error;
    QVERIFY2(collector.start(&error), qPrintable(error));

    // A copy of the environment, so the collector's host and the CA file reach the child alone.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("REELKIT_GA4_COLLECT_HOST", collector.host());
    env.insert("GA4APP_CA_FILE", testCaFile("ca-a.pem"));
    const QStringList arguments = send ? QStringList { "send" } : QStringList();
    const ChildResult result = runChild(testProgramPath("ga4app"), arguments, 60000, env);
    QVERIFY(result.started && !result.timedOut);
    QCOMPARE(result.exitCode, 0);
    // Printed after cleanResource has returned, so it must be 1 in both rows, whether or not an
    // event was sent.
    QCOMPARE(printed(result, "THREAD_FINISHED"), QStringLiteral("1"));

    const QString logFile = printed(result, "LOG");
    QVERIFY2(QFileInfo::exists(logFile), qPrintable(logFile));
    const QByteArray secret(REELKIT_GA4_API_SECRET);
    // QByteArray::contains() is true for an empty needle, so without this guard a build with no
    // secret would fail here.
    if (!secret.isEmpty()) {
        QVERIFY(!allLogs().contains(secret));
        QVERIFY(!result.standardError.contains(secret));
        QVERIFY(!result.standardOutput.contains(secret));
    }

    const QList<QJsonObject> requests = collector.requests();
    // The event after cleanResource is dropped; without a measurement id
    // or secret in this build nothing goes out at all.
    const bool identity = !QByteArray(REELKIT_GA4_MEASUREMENT_ID).isEmpty() && !secret.isEmpty();
    // With "send" and an identity, only "app_test" may arrive; a count of 2 would mean that
    // "after_clean" went out too.
    QCOMPARE(requests.size(), (send && identity) ? 1 : 0);
    // first() below needs a non-empty list, and the child prints "SAME" only when it was told to
    // send.
    if (requests.isEmpty())
        return;
    QCOMPARE(printed(result, "SAME"), QStringLiteral("1"));
    const QJsonObject request = requests.first();
    QCOMPARE(queryValue(request, "measurement_id"), QStringLiteral(REELKIT_GA4_MEASUREMENT_ID));
    QCOMPARE(queryValue(request, "api_secret"), QString::fromUtf8(secret));
    // The body is held as a string inside the request's JSON, so it needs a parse of its own.
    const QJsonObject payload
        = QJsonDocument::fromJson(request["body"].toString().toUtf8()).object();
    QCOMPARE(payload["client_id"].toString(), printed(result, "CLIENT"));
    const QJsonObject event = payload["events"].toArray()[0].toObject();
    QCOMPARE(event["name"].toString(), QStringLiteral("app_test"));
    // The child passes no category when it sends the event, so this one is filled in on the
    // tracker's side.
    QCOMPARE(event["params"].toObject()["event_category"].toString(), printed(result, "APP"));
}

QTEST_GUILESS_MAIN(TestAppAnalytics)
#include "tst_appanalytics.moc"
