#include "net/rcurleasy_p.h"

#include "net/httpheaderline_p.h"
#include "net/logmask_p.h"
#include "net/rcurlmulti_p.h"
#include "net/transferpolicy_p.h"

#include <QDateTime>
#include <QDebug>
#include <QFileInfo>
#include <QPointer>

#include <atomic>

namespace {

std::atomic<bool> g_verboseOutput { false };

qint64 currentSecond()
{
    return QDateTime::currentSecsSinceEpoch();
}

// libcurl's older option names stay readable where they are still in use.
#if defined(__GNUC__)
#define REELKIT_NO_DEPRECATED_BEGIN                                                                \
    _Pragma("GCC diagnostic push") _Pragma("GCC diagnostic ignored \"-Wdeprecated-declarations\"")
#define REELKIT_NO_DEPRECATED_END _Pragma("GCC diagnostic pop")
#else
#define REELKIT_NO_DEPRECATED_BEGIN
#define REELKIT_NO_DEPRECATED_END
#endif

} // namespace

RCurlEasy::RCurlEasy(QObject* parent)
    : QObject(parent)
    , m_throttle(currentSecond())
{
    m_handle = curl_easy_init();
    curl_easy_setopt(m_handle, CURLOPT_PRIVATE, this);
    curl_easy_setopt(m_handle, CURLOPT_XFERINFOFUNCTION, &RCurlEasy::xferInfoCallback);
    curl_easy_setopt(m_handle, CURLOPT_XFERINFODATA, this);
    curl_easy_setopt(m_handle, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(m_handle, CURLOPT_DEBUGFUNCTION, &RCurlEasy::debugCallback);
    setVerbose(true);
    // No signals, verification on, the library's CA file: applied again
    // before every transfer, since the setting may change in between.
    reelkit::TransferPolicy::applyTo(m_handle);
    curl_easy_setopt(m_handle, CURLOPT_FAILONERROR, 1L);
    curl_easy_setopt(m_handle, CURLOPT_FOLLOWLOCATION, 1L);
    // Without a limit a redirect loop would never end.
    curl_easy_setopt(m_handle, CURLOPT_MAXREDIRS, 30L);
    curl_easy_setopt(m_handle, CURLOPT_CONNECTTIMEOUT, 120L);
    curl_easy_setopt(m_handle, CURLOPT_WRITEFUNCTION, &RCurlEasy::bodyTrampoline);
    curl_easy_setopt(m_handle, CURLOPT_WRITEDATA, this);
    curl_easy_setopt(m_handle, CURLOPT_HEADERFUNCTION, &RCurlEasy::headerTrampoline);
    curl_easy_setopt(m_handle, CURLOPT_HEADERDATA, this);
    setWriteFunction({});
    m_headerSink = [this](const char* data, size_t length) {
        reelkit::parseHeaderLine(QByteArray::fromRawData(data, int(length)), m_responseHeaders);
        return length;
    };
}

RCurlEasy::~RCurlEasy()
{
    leaveDriver();
    if (m_removalDriver)
        m_removalDriver->removeNow(this);
    curl_easy_cleanup(m_handle);
    REELKIT_NO_DEPRECATED_BEGIN
    if (m_formFirst)
        curl_formfree(m_formFirst);
    REELKIT_NO_DEPRECATED_END
    curl_slist_free_all(m_uploadHeaders);
    curl_slist_free_all(m_requestHeaderList);
    curl_mime_free(m_mime);
}

void RCurlEasy::setUrl(const QString& url)
{
    const QUrl parsed(url.trimmed(), QUrl::TolerantMode);
    setEncodedOption(CURLOPT_URL, parsed);
}

bool RCurlEasy::setEncodedOption(int option, const QUrl& url)
{
    const QByteArray encoded = url.toEncoded();
    return curl_easy_setopt(m_handle, CURLoption(option), encoded.constData()) == CURLE_OK;
}

void RCurlEasy::setRequestHeader(const QString& name, const QByteArray& value)
{
    m_requestHeaders.insert(name, value);
    m_requestHeadersSet = true;
}

void RCurlEasy::setRequestHeader(const QString& name, const QString& value)
{
    setRequestHeader(name, value.toUtf8());
}

void RCurlEasy::setWriteFunction(Sink sink)
{
    if (sink) {
        m_bodySink = std::move(sink);
        return;
    }
    m_bodySink = [this](const char* data, size_t length) {
        m_response.append(QString::fromLatin1(data, int(length)));
        return length;
    };
}

void RCurlEasy::setUploadFile(const QString& path)
{
    if (path.isEmpty() || !QFileInfo::exists(path))
        return;
    const QByteArray nativePath = QFileInfo(path).absoluteFilePath().toLocal8Bit();
    REELKIT_NO_DEPRECATED_BEGIN
    if (m_formFirst) {
        curl_formfree(m_formFirst);
        m_formFirst = m_formLast = nullptr;
    }
    curl_formadd(&m_formFirst, &m_formLast, CURLFORM_COPYNAME, "file", CURLFORM_FILE,
        nativePath.constData(), CURLFORM_END);
    curl_easy_setopt(m_handle, CURLOPT_HTTPPOST, m_formFirst);
    REELKIT_NO_DEPRECATED_END
    curl_slist_free_all(m_uploadHeaders);
    m_uploadHeaders = curl_slist_append(nullptr, "Expect:");
    curl_easy_setopt(m_handle, CURLOPT_HTTPHEADER, m_uploadHeaders);
    curl_easy_setopt(m_handle, CURLOPT_POSTFIELDSIZE, long(QFileInfo(path).size()));
}

void RCurlEasy::initMime()
{
    curl_mime_free(m_mime);
    m_mime = curl_mime_init(m_handle);
}

void RCurlEasy::addMimePart(const QString& name, const QString& value, bool isFile)
{
    if (!m_mime)
        initMime();
    curl_mimepart* part = curl_mime_addpart(m_mime);
    curl_mime_name(part, name.toUtf8().constData());
    if (isFile)
        curl_mime_filedata(part, value.toLocal8Bit().constData());
    else
        curl_mime_data(part, value.toUtf8().constData(), CURL_ZERO_TERMINATED);
}

void RCurlEasy::setMimePost()
{
    curl_easy_setopt(m_handle, CURLOPT_MIMEPOST, m_mime);
}

void RCurlEasy::setVerbose(bool wanted)
{
    // Verbose output shows request headers (cookies, authorization), so it
    // is off unless switched on, and then only reaches the log masked.
    m_verboseWanted = wanted;
    curl_easy_setopt(m_handle, CURLOPT_VERBOSE, (wanted && verboseOutput()) ? 1L : 0L);
}

void RCurlEasy::setVerboseOutput(bool on)
{
    g_verboseOutput = on;
}

bool RCurlEasy::verboseOutput()
{
    return g_verboseOutput;
}

void RCurlEasy::applyRequestHeaders()
{
    if (!m_requestHeadersSet)
        return;
    curl_slist_free_all(m_requestHeaderList);
    m_requestHeaderList = nullptr;
    for (auto it = m_requestHeaders.constBegin(); it != m_requestHeaders.constEnd(); ++it) {
        const QByteArray line = it.key().toUtf8() + ": " + it.value();
        m_requestHeaderList = curl_slist_append(m_requestHeaderList, line.constData());
    }
    curl_easy_setopt(m_handle, CURLOPT_HTTPHEADER, m_requestHeaderList);
}

void RCurlEasy::perform(bool async)
{
    if (async) {
        if (m_multi)
            return;
        applyRequestHeaders();
        reelkit::TransferPolicy::applyTo(m_handle);
        setVerbose(m_verboseWanted); // the switch may have changed since
        m_progressPending = false;
        m_multi = RCurlMulti::threadInstance();
        // The driver may end the transfer at once (libcurl refused it).
        m_multi->addEasy(this);
        return;
    }
    applyRequestHeaders();
    reelkit::TransferPolicy::applyTo(m_handle);
    setVerbose(m_verboseWanted);
    try {
        m_result = curl_easy_perform(m_handle);
    } catch (...) { }
}

void RCurlEasy::leaveDriver()
{
    if (!m_multi)
        return;
    RCurlMulti* multi = m_multi;
    m_multi = nullptr;
    m_progressPending = false;
    if (!multi->removeEasy(this))
        m_removalDriver = multi; // libcurl is running: taken out once it returns
}

void RCurlEasy::onTransferDone(CURLMsg* message)
{
    if (message->msg != CURLMSG_DONE || m_removalDriver || !m_multi)
        return;
    const int code = message->data.result;
    leaveDriver();
    m_result = code;
    emit done(m_result);
    emit quit();
}

void RCurlEasy::failToStart(int result)
{
    m_multi = nullptr;
    m_progressPending = false;
    m_result = result;
    emit done(m_result);
    emit quit();
}

void RCurlEasy::emitPendingProgress()
{
    if (!m_progressPending || !m_multi)
        return;
    m_progressPending = false;
    const reelkit::ProgressFigures figures = m_pendingFigures;
    const float upload = m_pendingUpload;
    // A slot may abort the transfer, release this object or wait for
    // another transfer (the driver runs again meanwhile).
    QPointer<RCurlEasy> self(this);
    if (upload >= 0)
        emit upload_progress(upload);
    if (self && m_multi)
        emit progress(figures.speed, figures.remainingTime, figures.percentage);
}

void RCurlEasy::abort()
{
    if (!m_multi)
        return;
    leaveDriver();
    emit aborted();
    emit quit();
}

void RCurlEasy::deleteLater()
{
    leaveDriver();
    QObject::deleteLater();
}

QString RCurlEasy::errorString() const
{
    switch (m_result) {
    case CURLE_OK:
        return QString();
    case CURLE_HTTP_RETURNED_ERROR: {
        long status = 0;
        curl_easy_getinfo(m_handle, CURLINFO_RESPONSE_CODE, &status);
        return QStringLiteral("HTTP Error:") + QString::number(status);
    }
    case CURLE_ABORTED_BY_CALLBACK:
        return QStringLiteral("CURLE_ABORTED_BY_CALLBACK");
    default:
        return QString::fromUtf8(curl_easy_strerror(CURLcode(m_result)));
    }
}

size_t RCurlEasy::bodyTrampoline(char* data, size_t size, size_t count, void* user)
{
    auto* self = static_cast<RCurlEasy*>(user);
    if (!self || self->m_removalDriver)
        return 0; // aborted while libcurl was running: stop the transfer
    if (!self->m_bodySink)
        return size * count;
    return self->m_bodySink(data, size * count);
}

size_t RCurlEasy::headerTrampoline(char* data, size_t size, size_t count, void* user)
{
    auto* self = static_cast<RCurlEasy*>(user);
    if (!self)
        return 0;
    if (!self->m_headerSink)
        return size * count;
    return self->m_headerSink(data, size * count);
}

int RCurlEasy::xferInfoCallback(
    void* user, curl_off_t dlTotal, curl_off_t dlNow, curl_off_t ulTotal, curl_off_t ulNow)
{
    auto* self = static_cast<RCurlEasy*>(user);
    if (!self)
        return 0;
    if (self->m_removalDriver)
        return 1; // aborted while libcurl was running: stop the transfer
    // A synchronous transfer emits nothing.
    if (!self->m_multi || !self->m_throttle.due(currentSecond()))
        return 0;
    curl_off_t speed = 0;
    curl_easy_getinfo(self->m_handle, CURLINFO_SPEED_DOWNLOAD_T, &speed);
    // Noted only: the signals go out when libcurl has returned, since their
    // slots may start and wait for other transfers of this driver.
    self->m_pendingFigures = reelkit::progressFigures(dlTotal, dlNow, double(speed));
    self->m_pendingUpload = ulTotal > 0 ? float(ulNow) / float(ulTotal) * 100.0f : -1.0f;
    if (!self->m_progressPending) {
        self->m_progressPending = true;
        self->m_multi->noteProgress(self);
    }
    return 0;
}

int RCurlEasy::debugCallback(CURL*, curl_infotype type, char* data, size_t size, void*)
{
    // Bodies and TLS records are not logged; texts and headers are, masked.
    if (type != CURLINFO_TEXT && type != CURLINFO_HEADER_IN && type != CURLINFO_HEADER_OUT)
        return 0;
    const char* prefix = type == CURLINFO_TEXT ? "*" : (type == CURLINFO_HEADER_IN ? "<" : ">");
    const QString text = QString::fromLatin1(data, int(size));
    for (const QString& line : text.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        const QString trimmed = line.trimmed();
        if (!trimmed.isEmpty())
            qDebug().noquote() << "[curl]" << prefix << reelkit::maskCurlDebugLine(trimmed);
    }
    return 0;
}
