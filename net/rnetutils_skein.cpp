/*
 * Runs one download-engine job synchronously: it encodes the URL, wraps the caller's callbacks for
 * the engine and blocks on the job's future until the result is there.
 */
#include "net/rnetutils.h"

#include "net/logmask_p.h"
#include "net/rskeindownload.h"
#include "net/skein/skein.h"

#include <QDebug>

void RNetUtils::download_by_skein(const std::string& url, const std::string& targetPath,
    std::function<void(int)> result, std::function<void(qint64 total, qint64 downloaded)> progress,
    std::function<void(qint64 bytesPerSecond)> speed)
{
    skein2::Skein skein;
    skein.setThreadNum(4);
    skein.setTmpFileExpiredTime(3600);
    skein.setDiskCacheSize(0x200000);

    const std::string encoded = encode_url(QString::fromStdString(url)).toStdString();
    auto onResult = [result, encoded](skein2::Result code) {
        if (code != skein2::SUCCESSED)
            qInfo() << "Download Failed:" << download_result_name(code)
                    << reelkit::maskUrlForLog(QString::fromStdString(encoded));
        if (result)
            result(code);
    };
    // An empty callback stays empty here: a wrapper around an empty std::function would throw
    // std::bad_function_call when the engine reports.
    skein2::Skein::ProgressCallback onProgress;
    if (progress)
        onProgress = [progress](int64_t total, int64_t downloaded) { progress(total, downloaded); };
    skein2::Skein::SpeedCallback onSpeed;
    if (speed)
        onSpeed = [speed](int64_t bytesPerSecond) { speed(bytesPerSecond); };

    // The wait also keeps the local skein alive for as long as the job runs.
    skein.start(encoded, targetPath, onResult, onProgress, onSpeed).wait();
}
