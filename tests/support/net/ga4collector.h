#pragma once

#include "serverprocess.h"

#include <QJsonObject>
#include <QList>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>

// A stand-in analytics collect service (ga4collector.py beside this file):
// HTTPS on 127.0.0.1 with a certificate of the test CA ("good" is trusted
// through ca-a.pem, "untrusted" is not). Answers 204, optionally only after
// stallSeconds. Ends with stop(), the destructor or the test process.
class Ga4Collector
{
public:
    Ga4Collector();
    ~Ga4Collector();

    bool start(QString* error, const QString& certificate = QStringLiteral("good"),
        double stallSeconds = 0);
    void stop();

    quint16 port() const { return m_port; }
    // The value for REELKIT_GA4_COLLECT_HOST: "127.0.0.1:<port>".
    QString host() const;
    // One object per request read so far: "method", "path", "query"
    // ([key, value] pairs), "headers" ([name, value] pairs), "body" (text),
    // "body_size".
    QList<QJsonObject> requests() const;
    // Every event of every request body so far, in order.
    QList<QJsonObject> events() const;
    // "name|event_label|additional" of each of those events.
    QStringList eventLines() const;
    QString logPath() const;

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    ServerProcess m_process;
    quint16 m_port = 0;
};
