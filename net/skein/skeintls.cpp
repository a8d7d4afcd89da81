#include "net/skein/skeintls_p.h"

#if __has_include("platform/cafile.h")
#include "platform/cafile.h"
#include <QFile>
#define SKEIN_HAS_CA_SETTING 1
#endif

#include <mutex>
#include <string>

namespace skein2 {

void applyTlsOptions(CURL* handle)
{
    curl_easy_setopt(handle, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(handle, CURLOPT_SSL_VERIFYHOST, 2L);
#ifdef SKEIN_HAS_CA_SETTING
    const QString caFile = reelkit::platform::caFile();
    if (!caFile.isEmpty()) {
        const std::string path = QFile::encodeName(caFile).toStdString();
        curl_easy_setopt(handle, CURLOPT_CAINFO, path.c_str()); // libcurl copies the text
    }
#endif
}

void initCurlOnce()
{
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_ALL); });
}

} // namespace skein2
