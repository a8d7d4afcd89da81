#pragma once

#include "serverprocess.h"

#include <QJsonObject>
#include <QList>
#include <QTemporaryDir>

#include <memory>

// The project's fault-injecting HTTP server (faultserver.py beside this
// file) on 127.0.0.1 at a port of its own choice. It ends when the test
// closes its stdin (stop(), the destructor) or when the test process dies.
// README.md lists its paths (/bytes, /drop, /stall, /echo, /multipart, ...).
class FaultServer
{
public:
    FaultServer();
    ~FaultServer();

    // false with *error set when python3 is missing or the server did not come up.
    bool start(QString* error);
    void stop();

    quint16 port() const { return m_port; }
    // "http://127.0.0.1:<port>" + pathAndQuery
    QString url(const QString& pathAndQuery) const;

    // One object per request answered so far: "connection", "method",
    // "target", "headers" ([name, value] pairs as received), "body_size",
    // "body_sha256", "end" ("complete", "closed", "dropped", "client-closed").
    QList<QJsonObject> log() const;

    // The body /bytes?size=N sends: byte i is (i * 7 + 3) % 251.
    static QByteArray pattern(qint64 size);

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    ServerProcess m_process;
    quint16 m_port = 0;
};
