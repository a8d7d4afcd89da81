#include "faultserver.h"

#include "nettools.h"

#include <QElapsedTimer>
#include <QFile>
#include <QJsonDocument>

FaultServer::FaultServer() = default;

FaultServer::~FaultServer()
{
    stop();
}

bool FaultServer::start(QString* error)
{
    stop();
    const QString python = findNetTool("python3", "python3", error);
    if (python.isEmpty())
        return false;
    m_dir = std::make_unique<QTemporaryDir>();
    m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_process.start(python,
        { QStringLiteral(REELKIT_SOURCE_DIR "/tests/support/net/faultserver.py"), "--port", "0",
            "--log", m_dir->path() + "/fault.log" });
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
        *error = "faultserver.py did not report its port";
        stop();
        return false;
    }
    m_port = quint16(line.mid(5).trimmed().toUInt());
    return m_port != 0;
}

void FaultServer::stop()
{
    if (m_process.state() == QProcess::NotRunning)
        return;
    m_process.closeWriteChannel();
    if (!m_process.waitForFinished(3000))
        m_process.stop();
}

QString FaultServer::url(const QString& pathAndQuery) const
{
    return QString("http://127.0.0.1:%1%2").arg(m_port).arg(pathAndQuery);
}

QList<QJsonObject> FaultServer::log() const
{
    QList<QJsonObject> entries;
    QFile file(m_dir ? m_dir->path() + "/fault.log" : QString());
    if (!file.open(QIODevice::ReadOnly))
        return entries;
    for (const QByteArray& line : file.readAll().split('\n')) {
        if (!line.trimmed().isEmpty())
            entries << QJsonDocument::fromJson(line).object();
    }
    return entries;
}

QByteArray FaultServer::pattern(qint64 size)
{
    QByteArray data(int(size), Qt::Uninitialized);
    for (qint64 i = 0; i < size; ++i)
        data[int(i)] = char((i * 7 + 3) % 251);
    return data;
}
