/*
 * Fetches one byte range with Qt Network and writes it into a file lent by the downloader. begin()
 * sends the request; after that the reply's signals drive the part, with slotReady writing data as
 * it comes and slotFinished writing the rest. A part ends through slotFinished, fail() or abort(),
 * the last also used by the idle timeout, and each sets m_done and calls releaseReply(). m_done is
 * not reset, so an object serves for one begin() only.
 */
#include "net/rnetpartdownload_p.h"

#include "net/logmask_p.h"
#include "net/rmultidownload.h"
#include "net/rnetutils.h"
#include "net/transferpolicy_p.h"

#include <QDebug>
#include <QFile>
#include <QMutexLocker>
#include <QNetworkAccessManager>
#include <QNetworkRequest>
#include <QSslConfiguration>
#include <QTimer>

#include <atomic>

namespace reelkit {

namespace {
constexpr int kDefaultIdleTimeoutMs = 360000;
std::atomic<int> g_idleTimeoutMs { kDefaultIdleTimeoutMs };
} // namespace

void setPartIdleTimeoutForTests(int ms)
{
    g_idleTimeoutMs = ms > 0 ? ms : kDefaultIdleTimeoutMs;
}

int partIdleTimeout()
{
    return g_idleTimeoutMs;
}

} // namespace reelkit

namespace {

const char kUserAgent[] = "Mozilla/5.0 (Windows NT 10.0; Win64; x64) AppleWebKit/537.36 (KHTML, "
                          "like Gecko) Chrome/75.0.3770.142 Safari/537.36";

} // namespace

// The object id is the key under which the downloader keeps this part's byte count, so part
// numbers must differ within one download.
RNetPartDownload::RNetPartDownload(int partNumber, RMultiDownload* downloader)
    : QObject(downloader)
    , m_partNumber(partNumber)
    , m_objectId(QStringLiteral("download_%1").arg(partNumber))
    , m_idleTimer(new QTimer(this))
{
    m_idleTimer->setInterval(reelkit::partIdleTimeout());
    connect(m_idleTimer, &QTimer::timeout, this, &RNetPartDownload::slotTimeout);
}

void RNetPartDownload::begin(
    const QUrl& url, qint64 start, qint64 end, QFile* file, const QString& referer)
{
    m_written = 0;
    m_start = start;
    m_end = end;
    m_file = file;
    m_referer = referer;

    QNetworkRequest request(url);
    request.setAttribute(
        QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    // Both ends of an HTTP range are inclusive: start 5000 and end 9999 ask for 5000 bytes. An end
    // of 10 or less, -1 included, sends no Range header and so requests the whole resource.
    if (start >= 0 && end > 10)
        request.setRawHeader("Range", QStringLiteral("Bytes=%1-%2").arg(start).arg(end).toLatin1());
    request.setRawHeader("User-Agent", kUserAgent);
    // A null value would drop the header; an empty referer still goes out.
    QByteArray refererValue = referer.toUtf8();
    if (refererValue.isNull())
        refererValue = QByteArray("");
    request.setRawHeader("Referer", refererValue);
    request.setRawHeader("Connection", "keep-alive");
    // The library's CA setting, as for its libcurl transfers.
    request.setSslConfiguration(reelkit::TransferPolicy::sslConfiguration());

    // Created without a parent, so releaseReply() has to hand it to clean_net_manager().
    m_manager = RNetUtils::get_net_manager(nullptr);
    m_reply = m_manager->get(request);
    connect(m_reply, &QNetworkReply::finished, this, &RNetPartDownload::slotFinished);
    connect(m_reply, &QNetworkReply::readyRead, this, &RNetPartDownload::slotReady);
    connect(m_reply, &QNetworkReply::errorOccurred, this, &RNetPartDownload::slotFailed);
    connect(m_reply, &QNetworkReply::downloadProgress, this, &RNetPartDownload::slotProgress);
    m_idleTimer->setInterval(reelkit::partIdleTimeout());
    m_idleTimer->start();
}

// The parts share one file position, so each write needs its own seek: with start 5000 and 1200
// bytes written, the next chunk goes to 6200. Seek and write run without returning to the event
// loop, so no other part on this thread can move the position between them. m_written grows only
// after a complete write.
bool RNetPartDownload::writeAvailable(QString* error)
{
    QMutexLocker lock(&m_mutex);
    const QByteArray data = m_reply->readAll();
    if (data.isEmpty())
        return true;
    // Buffered writes may only report a full disk at the next seek or
    // flush, so both are checked as well as the count written.
    const qint64 offset = m_start + m_written;
    if (!m_file->seek(offset)) {
        *error = QStringLiteral("cannot seek to %1: %2").arg(offset).arg(m_file->errorString());
        return false;
    }
    const qint64 count = m_file->write(data);
    if (count != data.size()) {
        // A short count carries no error text of its own (past a file
        // size limit, for one).
        *error = count < 0
            ? m_file->errorString()
            : QStringLiteral("wrote %1 of %2 bytes at %3").arg(count).arg(data.size()).arg(offset);
        return false;
    }
    m_written += data.size();
    return true;
}

void RNetPartDownload::slotReady()
{
    if (m_done || !m_reply)
        return;
    // Arriving data restarts the countdown, so the timeout limits silence and not the length of
    // the whole transfer.
    m_idleTimer->start();
    if (!m_file)
        return;
    if (!m_file->isOpen()) {
        fail(m_reply->errorString());
        return;
    }
    QString error;
    if (!writeAvailable(&error))
        fail(error);
}

void RNetPartDownload::slotProgress(qlonglong bytesReceived, qlonglong bytesTotal)
{
    if (bytesTotal > 0)
        emit signalProgress(m_objectId, bytesReceived, bytesTotal);
}

void RNetPartDownload::slotFailed(QNetworkReply::NetworkError code)
{
    Q_UNUSED(code)
    if (m_done || !m_reply)
        return;
    fail(m_reply->errorString());
}

// m_done is set before the signal because the downloader answers it with stop(), which skips parts
// that are done. Releasing the reply also keeps its finished() signal, which follows an error,
// from reaching slotFinished() as a success.
void RNetPartDownload::fail(const QString& error)
{
    m_idleTimer->stop();
    m_done = true;
    // Qt's error texts quote the URL, which may carry a password or token.
    const QString masked = reelkit::maskUrlForLog(error);
    qInfo() << "Download error:" << masked;
    releaseReply();
    emit signalError(QStringLiteral("Download failed:") + masked);
}

void RNetPartDownload::slotFinished()
{
    // After a failure the reply's completion means nothing more.
    if (m_done || !m_reply)
        return;
    // The reply may still hold unread bytes when it finishes. The flush makes a late disk error
    // count as this part's failure, before signalFinished is sent.
    if (m_file && m_file->isOpen()) {
        QString error;
        if (!writeAvailable(&error)) {
            fail(error);
            return;
        }
        QMutexLocker lock(&m_mutex);
        if (!m_file->flush()) {
            const QString flushError = m_file->errorString();
            // Unlocked first because fail() emits signalError, and its receivers should not run
            // with the mutex held.
            lock.unlock();
            fail(flushError);
            return;
        }
    }
    m_idleTimer->stop();
    m_done = true;
    // Dropped before signalFinished, as the downloader closes and releases the file when the last
    // part reports.
    m_file = nullptr;
    releaseReply();
    emit signalFinished();
}

// abort() is silent, so the error is emitted here; by then m_done is set and the downloader's
// stop() passes over this part.
void RNetPartDownload::slotTimeout()
{
    m_idleTimer->stop();
    qInfo() << "Timeout";
    abort();
    emit signalError(QStringLiteral("Network error:Timeout"));
}

void RNetPartDownload::abort()
{
    if (m_done)
        return;
    m_done = true;
    m_idleTimer->stop();
    qInfo() << "RNetPartDownload::abort";
    releaseReply();
}

// The disconnect must precede abort(), which emits finished() at once and would re-enter the
// slots. Deletion is deferred because this often runs inside a signal of the reply itself. A
// second call finds both pointers null and does nothing.
void RNetPartDownload::releaseReply()
{
    if (m_reply) {
        disconnect(m_reply, nullptr, this, nullptr);
        if (m_reply->isRunning())
            m_reply->abort();
        m_reply->deleteLater();
        m_reply = nullptr;
    }
    RNetUtils::clean_net_manager(&m_manager);
}
