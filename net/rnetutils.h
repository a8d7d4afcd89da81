#pragma once

#include "reelkit_export.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QVariantMap>

#include <functional>
#include <string>

class QNetworkAccessManager;

// The library's simple entry points for HTTP requests and downloads, and the
// Qt Network managers of the multi-part downloader. The libcurl-based calls
// run on the calling thread: the blocking ones dispatch its events while they
// wait, the asynchronous ones call back from its event loop.
class REELKIT_EXPORT RNetUtils : public QObject
{
    Q_OBJECT

public:
    explicit RNetUtils(QObject* parent = nullptr);

    static bool initSsl;

    static QString encode_url(const QString& url);
    static QString encode_url_para(const QString& value);
    static QString get_request(const QString& url, int timeout);
    static void get_request_asyn(
        const QString& url, std::function<void(int, const QString&)> callback, int timeout);
    static QString post_data(
        const QString& url, const QByteArray& body, const QVariantMap& headers, bool json);
    static QString upload_file(const QString& url, const QString& filePath);
    static qint64 get_remote_file_size(const QString& url);
    static void download(const QString& url, const QString& savePath,
        std::function<void(const std::string&)> callback);
    static bool download_small_file(const QString& url, const QString& savePath);
    // Runs one download-engine job to its end. It blocks the calling thread
    // without dispatching its events (called from the GUI thread it freezes
    // the UI): call it from a worker thread. The callbacks run on the
    // engine's threads; result gets every result code (0 on success).
    static void download_by_skein(const std::string& url, const std::string& targetPath,
        std::function<void(int)> result,
        std::function<void(qint64 total, qint64 downloaded)> progress,
        std::function<void(qint64 bytesPerSecond)> speed);
    static QNetworkAccessManager* get_net_manager(QObject* parent);
    static void clean_net_manager(QNetworkAccessManager** manager);
    static void initSslConfig();
};
