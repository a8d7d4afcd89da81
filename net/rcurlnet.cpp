/*
 * Puts HTTP requests on top of RCurlEasy transfers and turns their end into a return value, a
 * callback or Qt signals. The static calls make a fresh transfer each, and the blocking ones wait
 * in a nested event loop, so slots can run before they return. A job object keeps one transfer for
 * its lifetime: download() streams chunks into a QSaveFile, and the transfer's done or aborted
 * signal leads to endDownload(), which commits or discards the file and then signals. Because a
 * slot may delete the job during a wait, members are touched afterwards only once guarded pointers
 * have been checked.
 */
#include "net/rcurlnet.h"

#include "foundation/dllglobal.h"
#include "net/logmask_p.h"
#include "net/rcurleasy_p.h"
#include "net/transferpolicy_p.h"
#include "net/urlencoding_p.h"
#include "platform/cafile.h"

#include <QDebug>
#include <QEventLoop>
#include <QFileInfo>
#include <QSaveFile>
#include <QUrl>

#include <cmath>
#include <memory>

namespace {

// The GET, upload, size and job calls send this; preparePost() does not set it, so a POST names an
// agent only through its headers argument.
const char* const kUserAgent = "Mozilla/5.0 (Windows NT 10.0; Win64; x64) AppleWebKit/537.36 "
                               "(KHTML, like Gecko) Chrome/81.0.4044.122 Safari/537.36";

// Runs the transfer on the calling thread's driver and dispatches events in
// a nested loop until it ends (finished, failed or aborted).
void waitForTransfer(RCurlEasy* easy)
{
    QEventLoop loop;
    // Connected before perform(), since a transfer that cannot start may end inside that call.
    // QEventLoop::quit() has no effect on a loop not yet running, hence the isRunning() test:
    // entering exec() after such an end would wait for a signal already gone.
    QObject::connect(easy, &RCurlEasy::quit, &loop, &QEventLoop::quit);
    easy->perform(true);
    if (easy->isRunning())
        loop.exec();
}

// The POST of post_data and post_data_asyn. libcurl sends the length from
// CURLOPT_POSTFIELDSIZE; a Content-Length line of our own would stay on the
// GET that follows a 301/302/303 and make the server wait for a body.
curl_slist* preparePost(RCurlEasy* easy, const QString& url, const QByteArray& body,
    const QVariantMap& headers, int timeout)
{
    CURL* handle = easy->handle();
    easy->setUrl(url);
    curl_easy_setopt(handle, CURLOPT_POST, 1L);
    // With this option libcurl delivers the response header lines ahead of the body, through the
    // same write path.
    curl_easy_setopt(handle, CURLOPT_HEADER, 1L);
    // libcurl keeps this pointer and does not copy the bytes, so body must stay alive and
    // unchanged until the transfer has ended. Both callers wait for that before they return.
    curl_easy_setopt(handle, CURLOPT_POSTFIELDS, body.constData());
    curl_easy_setopt(handle, CURLOPT_POSTFIELDSIZE, long(body.size()));
    // Seconds. Anything below 1 falls back to a minute: 0 or -5 gives 60, while 5 stays 5. Without
    // this, 0 would mean no limit to libcurl.
    curl_easy_setopt(handle, CURLOPT_TIMEOUT, long(timeout < 1 ? 60 : timeout));
    easy->setVerbose(false);
    curl_slist* list = nullptr;
    for (auto it = headers.constBegin(); it != headers.constEnd(); ++it) {
        // An empty value has a meaning of its own: "Accept:" with nothing after the colon tells
        // libcurl to leave out its own Accept line.
        const QString line = QStringLiteral("%1:%2").arg(it.key(), it.value().toString());
        list = curl_slist_append(list, line.toUtf8().constData());
    }
    if (list)
        curl_easy_setopt(handle, CURLOPT_HTTPHEADER, list);
    // The caller owns the list. libcurl only refers to it, so it may be freed only after the
    // transfer; the result is null when there were no headers, which curl_slist_free_all()
    // accepts.
    return list;
}

// The handler of the asynchronous calls: error log, callback, release.
void finishAsync(RCurlEasy* easy, const std::function<void(const QString&)>& callback)
{
    if (easy->result() != 0)
        qInfo() << "request_content_asyn,error:" << 1 << easy->errorString();
    // Runs after a failure too, with whatever text had arrived; the error itself goes only to the
    // log.
    if (callback)
        callback(easy->responseText());
    // This runs inside the transfer's own quit signal, so a direct delete would destroy the sender
    // while it is still emitting.
    easy->deleteLater();
}

void logUploadInfo(RCurlEasy* easy)
{
    // Speed is in bytes per second and time in microseconds, so a logged time of 1500000 means 1.5
    // seconds.
    curl_off_t speed = 0;
    curl_off_t totalTime = 0;
    curl_easy_getinfo(easy->handle(), CURLINFO_SPEED_UPLOAD_T, &speed);
    curl_easy_getinfo(easy->handle(), CURLINFO_TOTAL_TIME_T, &totalTime);
    qInfo() << "Upload Info: Speed:" << qint64(speed) << ",Time:" << qint64(totalTime);
}

} // namespace

RCurlNet::RCurlNet(QObject* parent)
    : QObject(parent)
{
    m_transfer = new RCurlEasy(this);
    curl_easy_setopt(m_transfer->handle(), CURLOPT_USERAGENT, kUserAgent);
    connect(m_transfer, &RCurlEasy::done, this, &RCurlNet::slotDownloadFinished);
    connect(m_transfer, &RCurlEasy::aborted, this, &RCurlNet::slotDownloadAbort);
    connect(m_transfer, &RCurlEasy::progress, this, &RCurlNet::slotProgress);
    // This signal carries a percentage only, so speed and remaining time are reported as 0.
    connect(m_transfer, &RCurlEasy::upload_progress, this,
        [this](float percentage) { slotProgress(0, 0, percentage); });
    m_transfer->clearResponseText();
}

RCurlNet::RCurlNet(const QString& url, const QString& savePath, QObject* parent)
    : RCurlNet(parent)
{
    m_url = encodeUrl(url);
    // A file already at the save path stays until a download replaces it.
    m_savePath = savePath;
}

RCurlNet::~RCurlNet()
{
    if (m_transfer)
        m_transfer->deleteLater();
}

void RCurlNet::globalInit()
{
    reelkit::TransferPolicy::globalInit();
}

void RCurlNet::globalClean()
{
    // Releases the calling thread's driver first: it would otherwise outlive
    // libcurl (the main thread's storage goes only with the application).
    reelkit::TransferPolicy::globalCleanup();
}

void RCurlNet::setCaFile(const QString& path)
{
    reelkit::platform::setCaFile(path);
}

void RCurlNet::setVerbose(bool on)
{
    RCurlEasy::setVerboseOutput(on);
}

QString RCurlNet::encodeUrl(const QString& url)
{
    return reelkit::encodeUrl(url);
}

QString RCurlNet::encodeUrlPara(const QString& value)
{
    return reelkit::encodeUrlPara(value);
}

// Blocks until the transfer ends. A failed transfer is only logged and still returns the text
// received so far, so the result alone does not tell success from failure. The timeout is in
// seconds and passed on unchanged, 0 meaning no limit.
QString RCurlNet::request_content(const QString& url, const QString& userAgent, int timeout)
{
    try {
        const QString encoded = encodeUrl(url);
        std::unique_ptr<RCurlEasy> easy(new RCurlEasy);
        if (!userAgent.isEmpty())
            easy->setRequestHeader(QStringLiteral("User-Agent"), userAgent);
        else
            curl_easy_setopt(easy->handle(), CURLOPT_USERAGENT, kUserAgent);
        easy->setUrl(encoded);
        curl_easy_setopt(easy->handle(), CURLOPT_TIMEOUT, long(timeout));
        easy->setVerbose(false);
        waitForTransfer(easy.get());
        if (easy->result() != 0)
            qInfo() << "get_web_conent,error:" << easy->errorString()
                    << reelkit::maskUrlForLog(url);
        return easy->responseText();
    } catch (...) {
        return QStringLiteral("get_web_conent,unknow error");
    }
}

void RCurlNet::request_content_asyn(
    const QString& url, int timeout, std::function<void(const QString&)> callback)
{
    try {
        const QString encoded = encodeUrl(url);
        qInfo() << "request_content_asyn:" << reelkit::maskUrlForLog(encoded);
        auto* easy = new RCurlEasy;
        // Connected before perform(), so that an end reached inside that call still gets to the
        // callback. The lambda holds its own copy of callback, as this function returns while the
        // transfer runs.
        connect(
            easy, &RCurlEasy::quit, easy, [easy, callback] { finishAsync(easy, callback); },
            Qt::DirectConnection);
        curl_easy_setopt(easy->handle(), CURLOPT_USERAGENT, kUserAgent);
        easy->setUrl(encoded);
        curl_easy_setopt(easy->handle(), CURLOPT_TIMEOUT, long(timeout));
        easy->setVerbose(false);
        easy->perform(true);
    } catch (...) {
        qInfo() << "request_content_asyn:catch error";
        if (callback)
            callback(QString());
    }
}

QString RCurlNet::post_data(
    const QString& url, const QByteArray& body, const QVariantMap& headers, int timeout)
{
    try {
        std::unique_ptr<RCurlEasy> easy(new RCurlEasy);
        curl_slist* list = preparePost(easy.get(), url, body, headers, timeout);
        waitForTransfer(easy.get());
        // The handle must let go of the list before it is freed, or it would keep a dangling
        // pointer.
        curl_easy_setopt(easy->handle(), CURLOPT_HTTPHEADER, nullptr);
        curl_slist_free_all(list);
        return easy->responseText();
    } catch (...) {
        qInfo() << "RCurlNet::post error";
        return QString();
    }
}

// The callback runs from the quit signal while this call is still waiting in its nested loop, so
// it comes before the return to the caller. That wait also keeps body and the header list valid
// for libcurl.
void RCurlNet::post_data_asyn(const QString& url, const QByteArray& body,
    const QVariantMap& headers, int timeout, std::function<void(const QString&)> callback)
{
    try {
        qInfo() << "RCurlNet::post:" << reelkit::maskUrlForLog(url);
        auto* easy = new RCurlEasy;
        curl_slist* list = preparePost(easy, url, body, headers, timeout);
        connect(
            easy, &RCurlEasy::quit, easy, [easy, callback] { finishAsync(easy, callback); },
            Qt::DirectConnection);
        waitForTransfer(easy);
        curl_easy_setopt(easy->handle(), CURLOPT_HTTPHEADER, nullptr);
        curl_slist_free_all(list);
    } catch (...) {
        qInfo() << "RCurlNet::post error";
    }
}

// Blocks for at most 120 seconds of transfer time and returns the libcurl result, 0 for success,
// or -99 after an exception, a value no libcurl code has. A missing file still sends an empty
// POST, and the result then describes that request.
int RCurlNet::upload_file(const QString& url, const QString& filePath)
{
    try {
        const QString encoded = encodeUrl(url);
        qInfo() << "RCurlNet::uploadFile:" << reelkit::maskUrlForLog(encoded) << filePath;
        std::unique_ptr<RCurlEasy> easy(new RCurlEasy);
        CURL* handle = easy->handle();
        curl_easy_setopt(handle, CURLOPT_USERAGENT, kUserAgent);
        easy->setUrl(encoded);
        curl_easy_setopt(handle, CURLOPT_TIMEOUT, 120L);
        easy->setVerbose(true);
        curl_easy_setopt(handle, CURLOPT_POST, 1L);
        if (filePath.isEmpty() || !QFileInfo::exists(filePath)) {
            // A POST without a body would make libcurl read the process's stdin.
            curl_easy_setopt(handle, CURLOPT_POSTFIELDS, "");
            curl_easy_setopt(handle, CURLOPT_POSTFIELDSIZE, 0L);
        } else {
            easy->setUploadFile(filePath);
        }
        waitForTransfer(easy.get());
        logUploadInfo(easy.get());
        qInfo() << "Upload State:" << easy->errorString();
        return easy->result();
    } catch (...) {
        qInfo() << "RCurlNet::uploadFile error";
        return -99;
    }
}

double RCurlNet::get_remote_file_length(const QString& url)
{
    try {
        const QString encoded = encodeUrl(url);
        qInfo() << "Get Remote File Length:" << reelkit::maskUrlForLog(encoded);
        std::unique_ptr<RCurlEasy> easy(new RCurlEasy);
        easy->setUrl(encoded);
        curl_easy_setopt(easy->handle(), CURLOPT_HEADER, 1L);
        // Turns the request into a HEAD, so the length is read from the headers without fetching
        // the file.
        curl_easy_setopt(easy->handle(), CURLOPT_NOBODY, 1L);
        curl_easy_setopt(easy->handle(), CURLOPT_USERAGENT, kUserAgent);
        waitForTransfer(easy.get());
        // An error page has a length too; it is not the file's.
        if (easy->result() != 0)
            return -1;
        // libcurl also reports -1 when the server gave no length, so callers see one value for
        // both unknown and failed. A double holds sizes exactly up to 2^53 bytes.
        curl_off_t length = -1;
        curl_easy_getinfo(easy->handle(), CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
        return double(length);
    } catch (...) {
        return -1;
    }
}

void RCurlNet::download_file(
    const QString& url, const QString& savePath, std::function<void(const std::string&)> callback)
{
    auto* job = new RCurlNet(url, savePath, DllGlobal::gloablObj);
    connect(job, &RCurlNet::signalFinised, job,
        [job, url, savePath, callback](int code, const QString& error, const QVariantMap&) {
            if (code != 0)
                qInfo() << "downloadFile failed" << reelkit::maskUrlForLog(url) << error;
            else if (callback)
                callback(savePath.toUtf8().toStdString());
            // Deferred because endDownload() is still on the stack and emits signalQuit after this
            // slot returns.
            job->deleteLater();
        });
    job->download(false);
}

void RCurlNet::download(bool wait_result)
{
    if (m_transfer->isRunning())
        return; // one download per job at a time
    // Must be reset before slotProgress(), which drops falling values: after a run that ended at
    // 100, the opening 0 would otherwise never be signalled.
    m_lastProgress = 0;
    m_ended = false;
    m_stopping = false;
    m_commitFailed = false;
    slotProgress(0, 0, 0);
    emit signalStart();

    // Not opened here; writeChunk() opens it when the first data arrives, and endDownload() does
    // so for an empty body.
    m_file = new QSaveFile(m_savePath, this);
    m_transfer->setWriteFunction(
        [this](const char* data, size_t length) { return writeChunk(data, length); });
    m_transfer->setEncodedOption(CURLOPT_URL, QUrl(m_url));
    if (!wait_result) {
        m_transfer->perform(true);
        return;
    }
    // Slots run during the wait and may delete the job or its transfer. The pointers then turn
    // null and the function leaves without touching a member.
    QPointer<RCurlNet> self(this);
    QPointer<RCurlEasy> transfer(m_transfer);
    waitForTransfer(transfer);
    if (!self || !transfer)
        return;
    // Holds a libcurl code, unlike signalFinised. If the transfer succeeds but the commit fails,
    // the signal carries -10 while this becomes CURLE_WRITE_ERROR, 23.
    m_resultCode = transfer->result();
    if (m_resultCode == CURLE_OK && m_commitFailed)
        m_resultCode = CURLE_WRITE_ERROR;
}

void RCurlNet::download()
{
    download(false);
}

size_t RCurlNet::writeChunk(const char* data, size_t length)
{
    // endDownload() has already taken the file; accepting nothing makes libcurl end the transfer.
    if (!m_file)
        return 0;
    if (!m_file->isOpen() && !m_file->open(QIODevice::WriteOnly))
        return 0; // libcurl ends the transfer with its write error
    // A count smaller than length, as on a full disk, also makes libcurl stop with its write
    // error.
    const qint64 written = m_file->write(data, qint64(length));
    return written < 0 ? 0 : size_t(written);
}

// Ends the job with signalQuit but without signalFinised, and discards the partial file. The
// m_ended test makes a second call do nothing; a job not yet started passes it and still signals
// progress 0 and quit.
void RCurlNet::stop()
{
    if (m_ended)
        return;
    // Set before abort() so that slotDownloadAbort() ignores the resulting signal; otherwise
    // endDownload() would run twice and signalQuit would be emitted twice.
    m_stopping = true;
    if (m_transfer && m_transfer->isRunning())
        m_transfer->abort();
    m_ended = true;
    m_lastProgress = 0;
    slotProgress(0, 0, 0);
    endDownload(nullptr, 0, QString(), false);
    m_stopping = false;
}

void RCurlNet::setHeader(const QString& name, const QString& value)
{
    // Only stored here; upload_form() hands the headers to the transfer. A repeated name replaces
    // the earlier value, and names differing in case count as different.
    m_requestHeaders.insert(name, value);
}

void RCurlNet::setRequestHeader(const QMap<QString, QString>& headers)
{
    // Replaces the whole set, including what setHeader() stored before.
    m_requestHeaders = headers;
}

// Blocks, and uses the job's own transfer, so its progress, finished and quit signals fire before
// the text is returned. With no file pending, endDownload() skips its file step. The text is
// returned after a failed transfer too, and empty if a slot deleted the job.
QString RCurlNet::upload_form(const QString& url, const QString& fileField, const QString& filePath,
    const QMap<QString, QString>& fields)
{
    const QString encoded = encodeUrl(url);
    qInfo() << "RCurlNet::upload_form:" << reelkit::maskUrlForLog(encoded) << filePath;
    // An earlier download() leaves writeChunk() installed. With m_file null it would refuse the
    // first byte of the reply and fail the upload.
    m_transfer->setWriteFunction({});
    m_transfer->setUrl(encoded);
    m_transfer->initMime();
    m_transfer->addMimePart(fileField, filePath, true);
    for (auto it = fields.constBegin(); it != fields.constEnd(); ++it)
        m_transfer->addMimePart(it.key(), it.value(), false);
    m_transfer->setMimePost();
    for (auto it = m_requestHeaders.constBegin(); it != m_requestHeaders.constEnd(); ++it)
        m_transfer->setRequestHeader(it.key(), it.value());

    QPointer<RCurlNet> self(this);
    QPointer<RCurlEasy> transfer(m_transfer);
    waitForTransfer(transfer);
    if (!self || !transfer)
        return QString();
    logUploadInfo(transfer);
    qInfo() << "Upload State:" << transfer->result() << transfer->errorString();
    return transfer->responseText();
}

int RCurlNet::get_result_code() const
{
    // Written only by download(true). Other calls leave it alone, so it keeps the last waited
    // result, or 0 before there is one.
    return m_resultCode;
}

void RCurlNet::slotProgress(double downloadSpeed, double remainingTime, double progressPercentage)
{
    // Keeps progress from moving backwards within a run; equal values pass, so speed updates at
    // the same percentage still go out.
    if (progressPercentage < m_lastProgress)
        return;
    m_lastProgress = progressPercentage;
    // Rounded up, so 0.2 shows as 1 and 99.1 already as 100. The signal puts the percentage first,
    // the slot takes it last.
    emit signalProgress(std::ceil(progressPercentage), downloadSpeed, remainingTime, m_values);
}

void RCurlNet::slotDownloadFinished(int result)
{
    if (result != 0) {
        const QString error = QStringLiteral("Network Error:") + m_transfer->errorString();
        qInfo() << error;
        // Every transfer error is reported as -10; the cause is only in the text.
        endDownload(nullptr, -10, error, true);
        return;
    }
    // Sent before the file is committed, so 100 can still be followed by a failed finish.
    slotProgress(0, 0, 100);
    endDownload(nullptr, 0, QString(), true);
}

void RCurlNet::slotDownloadAbort()
{
    if (m_stopping)
        return; // stop() ends the job itself, once
    // The -99 reaches no signal because emitFinished is false; being nonzero, it makes
    // endDownload() discard the file.
    endDownload(nullptr, -99, QString(), false);
}

void RCurlNet::endDownload(void*, int code, const QString& error, bool emitFinished)
{
    m_ended = true;
    int finalCode = code;
    QString finalError = error;
    if (m_file) {
        QSaveFile* file = m_file;
        // Cleared before the file is closed, so a late chunk or a nested call finds no file
        // instead of one being finished.
        m_file = nullptr;
        // Both conditions matter: stop() passes code 0 but no finished signal, and its partial
        // file must not replace the target.
        if (code == 0 && emitFinished) {
            // An empty body still makes a file.
            if (!file->isOpen())
                file->open(QIODevice::WriteOnly);
            // Also fails when an earlier write to the file went wrong, so a success from libcurl
            // alone does not make the download good.
            if (!file->commit()) {
                finalCode = -10;
                finalError = QStringLiteral("Network Error:")
                    + QString::fromUtf8(curl_easy_strerror(CURLE_WRITE_ERROR));
                m_commitFailed = true;
                qInfo() << finalError << file->errorString();
            }
        } else {
            // Failed, aborted or stopped: the old target stays as it was and
            // the partial new file goes.
            file->cancelWriting();
            // After cancelWriting(), commit() removes the temporary file instead of renaming it
            // over the target.
            file->commit();
        }
        file->deleteLater();
    }
    if (emitFinished) {
        // Response headers are added after this entry, so one named "response" would replace the
        // text. The map is not cleared between runs: entries stay until overwritten and also go
        // out with later progress signals.
        m_values[QStringLiteral("response")] = m_transfer->responseText();
        const QMap<QString, QString> headers = m_transfer->responseHeaders();
        for (auto it = headers.constBegin(); it != headers.constEnd(); ++it)
            m_values[it.key()] = it.value();
        emit signalFinised(finalCode, finalError, m_values);
    }
    emit signalQuit();
}
