#pragma once

#include "serverprocess.h"

#include <QStringList>
#include <QTemporaryDir>

#include <memory>

// nginx on 127.0.0.1 with a configuration written for this run into a
// temporary folder (pid, temp paths, logs and served files all inside it).
// One plain port and five TLS ports whose certificates come from the test CA
// folder (Trusted, Untrusted, WrongHost, Expired, SelfSigned).
// Every port serves the same files folder under these locations:
//   /plain/      static files, byte ranges honoured
//   /slow/       the same at limit_rate (default 256k bytes per second)
//   /norange/    max_ranges 0: a Range request gets the full 200
//   /nonerange/  as /norange/, plus "Accept-Ranges: none"
class NginxServer
{
public:
    enum Tls
    {
        Trusted,
        Untrusted,
        WrongHost,
        Expired,
        SelfSigned
    };

    struct Options
    {
        bool accessLog = true;
        int keepaliveRequests = 1000;
        QString keepaliveTimeout = "75s";
        QString slowRate = "256k";
    };

    NginxServer();
    ~NginxServer();

    // Starts nginx and waits until it answers; false with *error set when the
    // tool, the test CA or the start failed.
    bool start(QString* error, const Options& options);
    bool start(QString* error) { return start(error, Options()); }
    void stop();

    quint16 port() const { return m_ports.value(0); }
    quint16 tlsPort(Tls kind) const { return m_ports.value(1 + kind); }
    // "http://127.0.0.1:<port>" + path, and the same for a TLS port.
    QString url(const QString& path) const;
    QString tlsUrl(Tls kind, const QString& path) const;

    // Where a test puts the files it wants served: filesDir() + "/" + name is
    // served as /plain/name, /slow/name, ...
    QString filesDir() const;
    // Writes a file of that size (bytes (i * 7 + 3) % 251, as the fault
    // server's /bytes) and returns its path.
    QString writeFile(const QString& name, qint64 size) const;

    // Access log lines: "$connection $connection_requests $status
    // $bytes_sent $http_range $request_uri", one per request served so far.
    QStringList accessLog() const;

private:
    bool startOnce(QString* error, const Options& options);
    QString config(const Options& options) const;

    std::unique_ptr<QTemporaryDir> m_dir;
    ServerProcess m_process;
    QList<quint16> m_ports;
};
