#pragma once

#include "net/rnetutils.h"
#include "reelkit_export.h"

#include <QList>
#include <QMap>
#include <QString>
#include <QUrl>

class QFile;
class RNetPartDownload;

// Downloads one URL into one file over Qt Network, cut into N ranged GETs
// that run in parallel, each writing at its own offset. Everything runs on
// the thread that calls download(), which needs a running event loop.
//
// The new file is written as target + ".part" and replaces the target only
// when complete, so a failed or stopped download leaves an existing target
// as it was (and no ".part" behind). HTTPS parts trust the library's CA
// setting (RCurlNet::setCaFile), as its libcurl transfers do. A download that started (signalStart)
// ends with exactly one signalEnd, after either signalFinished or signalError; the checks made
// before it starts (empty URL, remote size, the file cannot be made) give
// signalError alone.
class REELKIT_EXPORT RMultiDownload : public RNetUtils
{
    Q_OBJECT

public:
    explicit RMultiDownload(QObject* parent = nullptr);
    RMultiDownload(QObject* parent, const QString& file);
    ~RMultiDownload() override;

    // With parts > 1 the remote size is asked first (a blocking HEAD).
    void download(const QString& url, int parts);
    qint64 get_remote_file_size(const QString& url);
    void set_download_folder(const QString& folder);
    // true: an existing target is replaced (on success); false: a free
    // numbered name beside it is taken.
    void set_override_file(bool on);
    void set_ref_url(const QString& referer);
    QString get_download_fileName();

public slots:
    // Aborts the parts and deletes the partial file, without a signal.
    void stop();

signals:
    void signalFinished();
    void signalError(QString error);
    void signalProgress(int progress);
    void signalStart();
    void signalEnd();

private slots:
    void slotPartFinished();
    void slotProgress(QString objId, qlonglong bytesReceived, qlonglong bytesTotal);
    void slotFailed(QString error);

private:
    // Closes and deletes the partial file.
    void discardFile();
    QString chooseTarget(const QString& url);
    // Closes the shared file; false when its last data could not be written.
    bool closeFile();
    // Stops the download and reports the error and the end.
    void endWithError(const QString& error);

    int m_partCount = 0;
    int m_finishedParts = 0;
    qint64 m_remoteSize = -1;
    QUrl m_url;
    QFile* m_file = nullptr;
    QString m_targetPath;
    QString m_downloadFolder;
    bool m_overrideFile = false;
    QList<RNetPartDownload*> m_parts;
    QMap<QString, qint64> m_receivedPerPart;
    QString m_referer;
    // Set once the current download has reported its end: later part
    // completions and errors are ignored.
    bool m_ended = true;
};
