#include "ga4collector.h"

#include "nettools.h"

#include <QElapsedTimer>
#include <QFile>
#include <QJsonDocument>

Ga4Collector::Ga4Collector() = default;

Ga4Collector::~Ga4Collector()
{
    stop();
}

bool Ga4Collector::start(QString* error, const QString& certificate, double stallSeconds)
{
    stop();
    const QString python = findNetTool("python3", "python3", error);
    if (python.isEmpty())
        return false;
    if (testCaDir(error).isEmpty())
        return false;
    m_dir = std::make_unique<QTemporaryDir>();
    m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_process.start(python,
        { QStringLiteral(REELKIT_SOURCE_DIR "/tests/support/net/ga4collector.py"), "--cert",
            testCaFile(certificate + ".pem"), "--key", testCaFile(certificate + ".key"), "--log",
            logPath(), "--stall", QString::number(stallSeconds) });
    if (!m_process.waitForStarted(5000)) {
        *error = "python3 did not start: " + m_process.errorString();
        return false;
    }
    QElapsedTimer timer;
    timer.start();
    while (!m_process.canReadLine() && timer.elapsed() < 10000) {
        if (!m_process.waitForReadyRead(200) && m_process.state() == QProcess::NotRunning)
            break;
    }
    const QByteArray line = m_process.readLine();
    if (!line.startsWith("PORT ")) {
        *error = "ga4collector.py did not report its port";
        stop();
        return false;
    }
    m_port = quint16(line.mid(5).trimmed().toUInt());
    return m_port != 0;
}

void Ga4Collector::stop()
{
    if (m_process.state() == QProcess::NotRunning)
        return;
    m_process.closeWriteChannel();
    if (!m_process.waitForFinished(3000))
        m_process.stop();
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
    QList<QJsonObject> entries;
    QFile file(logPath());
    if (!file.open(QIODevice::ReadOnly))
        return entries;
    for (const QByteArray& line : file.readAll().split('\n')) {
        if (!line.trimmed().isEmpty())
            entries << QJsonDocument::fromJson(line).object();
    }
    return entries;
}
