#include "ga4collector.h"

#include "nettools.h"
#include "testfiles.h"

Ga4Collector::Ga4Collector() = default;

Ga4Collector::~Ga4Collector()
{
    stop();
}

bool Ga4Collector::start(QString* error, const QString& certificate, double stallSeconds)
{
    stop();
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
