/*
 * Connects the engine's curl handles to the library's shared TLS settings, curl set-up and log
 * masking.
 */
#include "net/skein/skeintls_p.h"

#include "net/logmask_p.h"
#include "net/rcurlnet.h"
#include "platform/cafile.h"

#include <QFile>

#include <string>

namespace skein2 {

void applyTlsOptions(CURL* handle)
{
    curl_easy_setopt(handle, CURLOPT_SSL_VERIFYPEER, 1L);
    // The value 2 requires the certificate to match the host name being connected to.
    curl_easy_setopt(handle, CURLOPT_SSL_VERIFYHOST, 2L);
    const QString caFile = reelkit::platform::caFile();
    // An empty path leaves libcurl's own default in place.
    if (!caFile.isEmpty()) {
        const std::string path = QFile::encodeName(caFile).toStdString();
        curl_easy_setopt(handle, CURLOPT_CAINFO, path.c_str()); // libcurl copies the text
    }
}

void initCurlOnce()
{
    // One process-wide set-up, shared with the HTTP client.
    RCurlNet::globalInit();
}

std::string maskUrl(const std::string& url)
{
    return reelkit::maskUrlForLog(QString::fromStdString(url)).toStdString();
}

} // namespace skein2
