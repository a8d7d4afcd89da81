#include "net/transferpolicy_p.h"

#include "platform/cafile.h"

#include <QByteArray>
#include <QDebug>
#include <QFile>
#include <QMutex>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslSocket>

#include <atomic>

namespace reelkit {

namespace {

QMutex g_globalMutex;
bool g_globalInitDone = false;
std::atomic<void (*)()> g_cleanupHook { nullptr };

// libcurl's built-in CA bundle, read once from a fresh handle, so that a
// reused handle can go back to it when the setting is cleared.
const QByteArray& builtInCaInfo()
{
    static const QByteArray path = [] {
        QByteArray found;
#if LIBCURL_VERSION_NUM >= 0x075400
        if (CURL* scratch = curl_easy_init()) {
            char* info = nullptr;
            if (curl_easy_getinfo(scratch, CURLINFO_CAINFO, &info) == CURLE_OK && info)
                found = info;
            curl_easy_cleanup(scratch);
        }
#endif
        return found;
    }();
    return path;
}

} // namespace

void TransferPolicy::globalInit()
{
    QMutexLocker lock(&g_globalMutex);
    if (g_globalInitDone)
        return;
    curl_global_init(CURL_GLOBAL_ALL);
    g_globalInitDone = true;
}

void TransferPolicy::globalCleanup()
{
    if (void (*hook)() = g_cleanupHook.load())
        hook();
    QMutexLocker lock(&g_globalMutex);
    if (!g_globalInitDone)
        return;
    curl_global_cleanup();
    g_globalInitDone = false;
}

void TransferPolicy::setCleanupHook(void (*hook)())
{
    g_cleanupHook = hook;
}

bool TransferPolicy::applyTo(CURL* handle)
{
    bool ok = curl_easy_setopt(handle, CURLOPT_NOSIGNAL, 1L) == CURLE_OK;
    ok = curl_easy_setopt(handle, CURLOPT_SSL_VERIFYPEER, 1L) == CURLE_OK && ok;
    ok = curl_easy_setopt(handle, CURLOPT_SSL_VERIFYHOST, 2L) == CURLE_OK && ok;
    const QString caFile = platform::caFile();
    // libcurl copies the text.
    if (!caFile.isEmpty()) {
        ok = curl_easy_setopt(handle, CURLOPT_CAINFO, QFile::encodeName(caFile).constData())
                == CURLE_OK
            && ok;
    } else {
        const QByteArray& builtIn = builtInCaInfo();
        ok = curl_easy_setopt(
                 handle, CURLOPT_CAINFO, builtIn.isEmpty() ? nullptr : builtIn.constData())
                == CURLE_OK
            && ok;
    }
    return ok;
}

QSslConfiguration TransferPolicy::sslConfiguration()
{
    QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
    const QString caFile = platform::caFile();
    if (caFile.isEmpty())
        return configuration;
    const QList<QSslCertificate> certificates = QSslCertificate::fromPath(caFile);
    // An unreadable file trusts nobody, as it does for libcurl.
    if (certificates.isEmpty())
        qWarning() << "No CA certificate in" << caFile;
    configuration.setCaCertificates(certificates);
    configuration.setPeerVerifyMode(QSslSocket::VerifyPeer);
    return configuration;
}

} // namespace reelkit
