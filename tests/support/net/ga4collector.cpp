/*
 * Runs a Python HTTPS server and offers its request log in three steps that build on each other:
 * requests() reads the log, events() parses the body of each request, and eventLines() flattens
 * the events to text that a test can compare. Each call reads the log afresh, so results grow
 * while the server runs. A new start() begins with a new folder and so an empty log.
 */
#include "ga4collector.h"

#include "nettools.h"
#include "testfiles.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonValue>

Ga4Collector::Ga4Collector() = default;

Ga4Collector::~Ga4Collector()
{
    stop();
}

bool Ga4Collector::start(QString* error, const QString& certificate, double stallSeconds)
{
    stop();
    // Checked first because testCaFile() gives only an empty text on failure, without the reason.
    if (testCaDir(error).isEmpty())
        return false;
    m_dir = std::make_unique<QTemporaryDir>();
    m_port = m_process.startPythonServer(QStringLiteral("ga4collector.py"),
        { "--cert", testCaFile(certificate + ".pem"), "--key", testCaFile(certificate + ".key"),
            "--log", logPath(), "--stall", QString::number(stallSeconds) },
        error);
    return m_port != 0;
}

void Ga4Collector::stop()
{
    m_process.closeAndWait();
}

QString Ga4Collector::host() const
{
    return QStringLiteral("127.0.0.1:%1").arg(m_port);
}

QString Ga4Collector::logPath() const
{
    return m_dir ? m_dir->path() + "/collector.log" : QString();
}

QList<QJsonObject> Ga4Collector::requests() const
{
    return readJsonLines(logPath());
}

QList<QJsonObject> Ga4Collector::events() const
{
    QList<QJsonObject> out;
    for (const QJsonObject& request : requests()) {
        // A body that is not a JSON object parses to an empty object and so adds no events.
        const QJsonObject payload
            = QJsonDocument::fromJson(request[QStringLiteral("body")].toString().toUtf8()).object();
        for (const QJsonValue& value : payload[QStringLiteral("events")].toArray())
            out << value.toObject();
    }
    return out;
}

QStringList Ga4Collector::eventLines() const
{
    QStringList out;
    for (const QJsonObject& event : events()) {
        const QJsonObject params = event[QStringLiteral("params")].toObject();
        out << event[QStringLiteral("name")].toString() + QLatin1Char('|')
                + params[QStringLiteral("event_label")].toString() + QLatin1Char('|')
                + params[QStringLiteral("additional")].toString();
    }
    return out;
}
