#pragma once

#include "reelkit_export.h"

#include <QMutex>
#include <QNetworkReply>
#include <QObject>
#include <QString>

class QFile;
class QNetworkAccessManager;
class QTimer;
class RMultiDownload;

namespace reelkit {
// The idle time after which a part without data gives up: 360000 ms. For
// tests only; a value <= 0 restores the default.
REELKIT_AUTOTEST_EXPORT void setPartIdleTimeoutForTests(int ms);
int partIdleTimeout();
} // namespace reelkit

// One ranged GET of the multi-part downloader, with a network manager of its
// own (Qt opens at most six connections per host and manager), writing what
// arrives at its own offset into the shared file. Lives in the downloader's
// thread.
class RNetPartDownload : public QObject
{
    Q_OBJECT

public:
    RNetPartDownload(int partNumber, RMultiDownload* downloader);

    // Sends the GET; start and end as in the range header (end -1: whole).
    void begin(const QUrl& url, qint64 start, qint64 end, QFile* file, const QString& referer);
    // Drops the request without a signal; nothing when the part is done.
    void abort();
    bool isDone() const { return m_done; }
    QString objectId() const { return m_objectId; }

signals:
    void signalFinished();
    void signalError(QString error);
    void signalProgress(QString objId, qlonglong bytesReceived, qlonglong bytesTotal);

private slots:
    void slotFinished();
    void slotReady();
    void slotFailed(QNetworkReply::NetworkError code);
    void slotProgress(qlonglong bytesReceived, qlonglong bytesTotal);
    void slotTimeout();

private:
    // Writes what the reply holds at start + written; false (with the
    // file's error text) when the seek or the write failed.
    bool writeAvailable(QString* error);
    // Ends the part with "Download failed:" + the text.
    void fail(const QString& error);
    void releaseReply();

    QMutex m_mutex;
    QNetworkAccessManager* m_manager = nullptr;
    QNetworkReply* m_reply = nullptr;
    QFile* m_file = nullptr;
    int m_partNumber = 0;
    qint64 m_written = 0;
    qint64 m_start = 0;
    qint64 m_end = -1;
    QString m_objectId;
    QString m_referer;
    QTimer* m_idleTimer = nullptr;
    bool m_done = false;
};
