#pragma once

#include "net/progressthrottle_p.h"

#include <QByteArray>
#include <QMap>
#include <QObject>
#include <QString>
#include <QUrl>

#include <curl/curl.h>

#include <functional>

class RCurlMulti;

// One libcurl easy handle with the library's defaults, its callbacks, request
// and response headers and upload set-up. An asynchronous transfer runs on
// the calling thread's RCurlMulti; its end comes as done() or aborted(),
// followed by quit() in both cases.
class RCurlEasy : public QObject
{
    Q_OBJECT

public:
    using Sink = std::function<size_t(const char* data, size_t length)>;

    explicit RCurlEasy(QObject* parent = nullptr);
    ~RCurlEasy() override;

    CURL* handle() const { return m_handle; }

    void setUrl(const QString& url);
    bool setEncodedOption(int option, const QUrl& url);
    void setRequestHeader(const QString& name, const QByteArray& value);
    void setRequestHeader(const QString& name, const QString& value);
    // An empty function restores the default sink (append to the response text).
    void setWriteFunction(Sink sink);
    void setUploadFile(const QString& path);
    void initMime();
    void addMimePart(const QString& name, const QString& value, bool isFile);
    void setMimePost();
    // Verbose output only when wanted here and switched on process-wide
    // (setVerboseOutput); it then goes to the log at debug level, masked.
    void setVerbose(bool wanted);

    void perform(bool async);
    void abort();
    bool isRunning() const { return m_multi != nullptr; }

    int result() const { return m_result; }
    QString errorString() const;
    QString responseText() const { return m_response; }
    void clearResponseText() { m_response.clear(); }
    QMap<QString, QString> responseHeaders() const { return m_responseHeaders; }

    // Called by the driver for each message it reads for this transfer.
    void onTransferDone(CURLMsg* message);
    // Called by the driver when libcurl refused the transfer: it ends at once
    // with that result, done() and quit().
    void failToStart(int result);
    // Called by the driver once libcurl has returned: the progress that the
    // transfer-progress callback noted goes out now. Slots may start and
    // wait for other transfers, which libcurl forbids inside its callbacks.
    void emitPendingProgress();
    // The driver took the handle out of libcurl after a removal that had to
    // wait for libcurl to return.
    void removalDone() { m_removalDriver = nullptr; }

    static void setVerboseOutput(bool on);
    static bool verboseOutput();

public slots:
    // Leaves the attached driver first, then QObject::deleteLater().
    void deleteLater();

signals:
    void aborted();
    void progress(double downloadSpeed, double remainingTime, double progressPercentage);
    void upload_progress(float precent);
    void done(int result);
    void quit();

private:
    static size_t bodyTrampoline(char* data, size_t size, size_t count, void* user);
    static size_t headerTrampoline(char* data, size_t size, size_t count, void* user);
    static int xferInfoCallback(
        void* user, curl_off_t dlTotal, curl_off_t dlNow, curl_off_t ulTotal, curl_off_t ulNow);
    static int debugCallback(CURL* handle, curl_infotype type, char* data, size_t size, void* user);
    void applyRequestHeaders();
    void leaveDriver();

    CURL* m_handle = nullptr;
    QString m_response;
    RCurlMulti* m_multi = nullptr;
    int m_result = 0;
    Sink m_bodySink;
    Sink m_headerSink;
    curl_mime* m_mime = nullptr;
    curl_httppost* m_formFirst = nullptr;
    curl_httppost* m_formLast = nullptr;
    curl_slist* m_uploadHeaders = nullptr;
    reelkit::ProgressThrottle m_throttle;
    QMap<QString, QByteArray> m_requestHeaders;
    bool m_requestHeadersSet = false;
    bool m_verboseWanted = true;
    curl_slist* m_requestHeaderList = nullptr;
    QMap<QString, QString> m_responseHeaders;
    // The figures of the last progress report, waiting for libcurl to return.
    bool m_progressPending = false;
    reelkit::ProgressFigures m_pendingFigures;
    float m_pendingUpload = -1; // percentage, or -1 when nothing is uploaded
    // Left its driver while libcurl was running: the handle stays in that
    // driver's multi handle until the driver takes it out once libcurl has
    // returned; meanwhile its transfer is stopped.
    RCurlMulti* m_removalDriver = nullptr;
};
