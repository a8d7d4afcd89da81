/*
 * Runs an nginx in a temporary folder, with one plain HTTP port and five TLS ports that serve the
 * same locations, each TLS port under a different certificate. start() makes up to three attempts;
 * each picks ports, writes a generated configuration, launches nginx and waits until every port
 * accepts connections. Each attempt has a new folder, so files to be served are written after
 * start() succeeds.
 */
#include "nginxserver.h"

#include "nettools.h"
#include "waitfor.h"

#include <QDir>
#include <QFile>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTextStream>

#include <unistd.h>

namespace {

// Free ports picked by binding to port 0; they are released right before
// nginx binds them, and a lost race only means one retry.
QList<quint16> freePorts(int count)
{
    QList<quint16> ports;
    // The sockets stay open until all ports are picked; closing each at once could let the system
    // hand out the same port twice. A failed listen leaves the list short, which startOnce()
    // checks.
    QList<QTcpServer*> holders;
    for (int i = 0; i < count; ++i) {
        auto* server = new QTcpServer;
        if (server->listen(QHostAddress::LocalHost, 0))
            ports << server->serverPort();
        holders << server;
    }
    qDeleteAll(holders);
    return ports;
}

bool answers(quint16 port)
{
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, port);
    return socket.waitForConnected(200);
}

QByteArray pattern(qint64 size)
{
    QByteArray data(int(size), Qt::Uninitialized);
    for (qint64 i = 0; i < size; ++i)
        data[int(i)] = char((i * 7 + 3) % 251);
    return data;
}

} // namespace

NginxServer::NginxServer() = default;

NginxServer::~NginxServer()
{
    stop();
}

bool NginxServer::start(QString* error, const Options& options)
{
    for (int attempt = 0; attempt < 3; ++attempt) {
        if (startOnce(error, options))
            return true;
        if (m_ports.isEmpty())
            return false; // no tool or no CA: trying again changes nothing
    }
    return false;
}

bool NginxServer::startOnce(QString* error, const Options& options)
{
    stop();
    // Emptied before the first check that can fail, because start() takes an empty list as a
    // failure not worth another attempt.
    m_ports.clear();
    const QString nginx = findNetTool("nginx", "nginx-light", error);
    if (nginx.isEmpty() || testCaDir(error).isEmpty())
        return false;
    m_dir = std::make_unique<QTemporaryDir>();
    if (!m_dir->isValid()) {
        *error = "no temporary folder for nginx";
        return false;
    }
    QDir(m_dir->path()).mkpath("files");
    // nginx makes the last folder of each temp path itself but not its parents, so "temp" has to
    // exist.
    QDir(m_dir->path()).mkpath("temp");
    m_ports = freePorts(6);
    if (m_ports.size() != 6) {
        *error = "no free ports";
        return false;
    }
    QFile conf(m_dir->path() + "/nginx.conf");
    if (!conf.open(QIODevice::WriteOnly) || conf.write(config(options).toUtf8()) < 0) {
        *error = "cannot write " + conf.fileName();
        return false;
    }
    // Closing flushes the buffered text, so nginx reads a complete file.
    conf.close();

    m_process.setProcessChannelMode(QProcess::MergedChannels);
    m_process.start(nginx,
        { "-p", m_dir->path() + "/", "-c", conf.fileName(), "-e", m_dir->path() + "/error.log" });
    if (!m_process.waitForStarted(5000)) {
        *error = "nginx did not start: " + m_process.errorString();
        return false;
    }
    const bool up = waitFor(
        [&] {
            // An nginx that has ended stops the wait early. If it lost a port to another program,
            // the wait returns true, the state check below turns that into a failure, and start()
            // tries again with new ports.
            if (m_process.state() == QProcess::NotRunning)
                return true;
            for (quint16 port : m_ports) {
                if (!answers(port))
                    return false;
            }
            return true;
        },
        10000);
    if (!up || m_process.state() == QProcess::NotRunning) {
        QFile log(m_dir->path() + "/error.log");
        log.open(QIODevice::ReadOnly);
        *error = "nginx failed: " + QString::fromLocal8Bit(m_process.readAll() + log.readAll());
        m_process.stop();
        return false;
    }
    return true;
}

QString NginxServer::config(const Options& options) const
{
    const QString dir = m_dir->path();
    const QString files = dir + "/files/";
    // Location and alias both end in a slash, so /plain/a.bin is read from files/a.bin. With
    // max_ranges 0 nginx ignores range requests and sends the whole file.
    const QString locations = QString(R"(
        location /plain/ { alias %1; }
        location /slow/ { alias %1; limit_rate %2; }
        location /norange/ { alias %1; max_ranges 0; }
        location /nonerange/ { alias %1; max_ranges 0; add_header Accept-Ranges none; }
)")
                                  .arg(files, options.slowRate);
    QString text;
    QTextStream out(&text);
    if (::geteuid() == 0)
        out << "user root;\n"; // workers would run as nobody and get 403 in a 0700 folder
    // Without a daemon fork nginx stays the direct child, so the state of m_process is that of the
    // server.
    out << "daemon off;\nworker_processes 1;\n";
    out << "pid " << dir << "/nginx.pid;\n";
    out << "error_log " << dir << "/error.log warn;\n";
    out << "events { worker_connections 256; }\n";
    out << "http {\n";
    out << "    default_type application/octet-stream;\n";
    out << "    sendfile on;\n";
    out << "    keepalive_requests " << options.keepaliveRequests << ";\n";
    out << "    keepalive_timeout " << options.keepaliveTimeout << ";\n";
    for (const char* kind : { "client_body", "proxy", "fastcgi", "uwsgi", "scgi" })
        out << "    " << kind << "_temp_path " << dir << "/temp/" << kind << ";\n";
    // The first two fields show connection reuse: lines beginning "7 1" and "7 2" are two requests
    // over one connection.
    out << "    log_format reelkit '$connection $connection_requests $status $bytes_sent "
           "$http_range $request_uri';\n";
    if (options.accessLog)
        out << "    access_log " << dir << "/access.log reelkit;\n";
    else
        out << "    access_log off;\n";
    out << "    server { listen 127.0.0.1:" << m_ports[0] << "; " << locations << "    }\n";
    const char* certs[] = { "good", "untrusted", "wronghost", "expired", "selfsigned" };
    // Port 0 is the plain server, so certificate i belongs to port i + 1: "expired", at index 3,
    // is served on m_ports[4].
    for (int i = 0; i < 5; ++i) {
        const QString base = testCaFile(certs[i]);
        out << "    server { listen 127.0.0.1:" << m_ports[i + 1] << " ssl;\n"
            << "        ssl_certificate " << base << ".pem;\n"
            << "        ssl_certificate_key " << base << ".key;\n"
            << locations << "    }\n";
    }
    out << "}\n";
    return text;
}

void NginxServer::stop()
{
    m_process.stop();
}

QString NginxServer::url(const QString& path) const
{
    return QString("http://127.0.0.1:%1%2").arg(port()).arg(path);
}

QString NginxServer::tlsUrl(Tls kind, const QString& path) const
{
    return QString("https://127.0.0.1:%1%2").arg(tlsPort(kind)).arg(path);
}

QString NginxServer::filesDir() const
{
    return m_dir ? m_dir->path() + "/files" : QString();
}

// Needs an earlier start(), which makes the folder. The file closes on return, so its bytes are on
// disk when the caller gets the path.
QString NginxServer::writeFile(const QString& name, qint64 size) const
{
    const QString path = filesDir() + "/" + name;
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return QString();
    file.write(pattern(size));
    return path;
}

QStringList NginxServer::accessLog() const
{
    QFile log(m_dir ? m_dir->path() + "/access.log" : QString());
    // Before the first start() the name is empty, and with accessLog off nginx writes no such
    // file; both give an empty list.
    if (!log.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(log.readAll()).split('\n', Qt::SkipEmptyParts);
}
