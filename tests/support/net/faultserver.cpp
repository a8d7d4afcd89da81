/*
 * Runs a Python server process and reads back the requests it logs to a temporary folder. The
 * folder outlives stop(), so log() still works then; the next start() replaces it.
 */
#include "faultserver.h"

#include "nettools.h"
#include "testfiles.h"

FaultServer::FaultServer() = default;

FaultServer::~FaultServer()
{
    stop();
}

bool FaultServer::start(QString* error)
{
    stop();
    m_dir = std::make_unique<QTemporaryDir>();
    m_port = m_process.startPythonServer(QStringLiteral("faultserver.py"),
        { "--port", "0", "--log", m_dir->path() + "/fault.log" }, error);
    return m_port != 0;
}

void FaultServer::stop()
{
    m_process.closeAndWait();
}

QString FaultServer::url(const QString& pathAndQuery) const
{
    return QString("http://127.0.0.1:%1%2").arg(m_port).arg(pathAndQuery);
}

QList<QJsonObject> FaultServer::log() const
{
    return readJsonLines(m_dir ? m_dir->path() + "/fault.log" : QString());
}

QByteArray FaultServer::pattern(qint64 size)
{
    QByteArray data(int(size), Qt::Uninitialized);
    // Values repeat every 251 bytes, out of step with power-of-two blocks: byte 36 gives 255 % 251
    // = 4.
    for (qint64 i = 0; i < size; ++i)
        data[int(i)] = char((i * 7 + 3) % 251);
    return data;
}
