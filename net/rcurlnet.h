#pragma once

#include "reelkit_export.h"

#include <QByteArray>
#include <QMap>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantMap>

#include <functional>
#include <string>

class QSaveFile;
class RCurlEasy;

// HTTP over libcurl on the calling thread's event loop. The static functions
// GET, POST, upload, ask a remote size and download; the blocking ones wait
// in a nested event loop, so the thread keeps dispatching its events. A job
// object downloads one URL into one file with start, progress, finished and
// quit signals.
class REELKIT_EXPORT RCurlNet : public QObject
{
    Q_OBJECT

public:
    explicit RCurlNet(QObject* parent = nullptr);
    RCurlNet(const QString& url, const QString& savePath, QObject* parent = nullptr);
    ~RCurlNet() override;

    // Process-wide libcurl set-up; globalInit runs once until globalClean.
    // globalClean first ends the calling thread's transfers (aborted + quit).
    static void globalInit();
    static void globalClean();

    // The CA bundle every transfer trusts (this client, the download engine
    // and the multi-part downloader's parts); empty means the system's
    // store. Peer and host verification are always on.
    static void setCaFile(const QString& path);
    // libcurl's verbose output, off by default; when on it goes to the log
    // at debug level with URLs, Authorization and cookies masked.
    static void setVerbose(bool on);

    static QString encodeUrlPara(const QString& value);

    static QString request_content(const QString& url, const QString& userAgent, int timeout);
    static void request_content_asyn(
        const QString& url, int timeout, std::function<void(const QString&)> callback);
    static QString post_data(
        const QString& url, const QByteArray& body, const QVariantMap& headers, int timeout);
    static void post_data_asyn(const QString& url, const QByteArray& body,
        const QVariantMap& headers, int timeout, std::function<void(const QString&)> callback);
    static int upload_file(const QString& url, const QString& filePath);
    static double get_remote_file_length(const QString& url);
    static void download_file(const QString& url, const QString& savePath,
        std::function<void(const std::string&)> callback);

    void setHeader(const QString& name, const QString& value);
    void setRequestHeader(const QMap<QString, QString>& headers);
    QString upload_form(const QString& url, const QString& fileField, const QString& filePath,
        const QMap<QString, QString>& fields);
    int get_result_code() const;

public slots:
    void download(bool wait_result);
    void download();
    void stop();
    void slotProgress(double downloadSpeed, double remainingTime, double progressPercentage);

signals:
    void signalStart();
    void signalQuit();
    void signalProgress(double progress, double speedByte, double remainSec, QVariantMap values);
    void signalFinised(int resultCode, QString error, QVariantMap values);
    void signalGetFinished(QString content);

private slots:
    void slotDownloadFinished(int result);
    void slotDownloadAbort();

private:
    static QString encodeUrl(const QString& url);
    void endDownload(void* reserved, int code, const QString& error, bool emitFinished);
    size_t writeChunk(const char* data, size_t length);

    QString m_url;
    QString m_savePath;
    // The new file is written beside the target and replaces it only when
    // the download succeeded; the old file survives every failure.
    QPointer<QSaveFile> m_file;
    double m_lastProgress = 0;
    int m_resultCode = 0;
    QPointer<RCurlEasy> m_transfer;
    QVariantMap m_values;
    bool m_ended = false;
    bool m_stopping = false;
    bool m_commitFailed = false;
    QMap<QString, QString> m_requestHeaders;
};
