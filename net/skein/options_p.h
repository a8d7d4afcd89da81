#pragma once

#include "net/skein/skein.h"

#include <memory>
#include <mutex>

namespace skein2 {

class EntryHandler;

// The settings of one Skein, read by its job's threads.
class Options
{
public:
    bool redirectedUrlCheck = true;
    bool contentMd5Check = false;
    bool infoWithoutBody = true;
    int threadNum = 1;
    int diskCacheSize = 0x1400000;
    int maxSpeed = -1;
    int minSpeed = -1;
    int minSpeedDuration = 0;
    int tmpFileExpiredTime = -1;
    int fetchInfoRetryTimes = 1;
    int connectTimeoutMs = 3000;
    int sliceFailureLimit = 3;
    SlicePolicy slicePolicy = Auto;
    int64_t slicePolicyValue = 0;
    HashVerifyPolicy hashVerifyPolicy = AlwaysVerify;
    HashType hashType = MD5;
    std::string expectedHash;
    Skein::ResultCallback resultCallback;
    Skein::ProgressCallback progressCallback;
    Skein::SpeedCallback speedCallback;
    Skein::VerboseCallback verboseCallback;
    Event internalStopEvent { true };
    Event* userStopEvent = nullptr;
    std::string url;
    std::string targetFilePath;
    std::multimap<std::string, std::string> headers;
    std::string proxy;

    // The current job. Callers' threads ask for it (state, stop, ...) while
    // start() may be replacing it, so the pointer is only read and written
    // under the lock; the job itself is released outside it (its end waits
    // for a worker whose callbacks may ask again).
    std::shared_ptr<EntryHandler> currentJob() const
    {
        std::lock_guard<std::mutex> lock(jobMutex);
        return job;
    }
    std::shared_ptr<EntryHandler> exchangeJob(std::shared_ptr<EntryHandler> next)
    {
        std::lock_guard<std::mutex> lock(jobMutex);
        job.swap(next);
        return next;
    }

    // Either stop event is set.
    bool stopRequested() const
    {
        return internalStopEvent.isSetted() || (userStopEvent && userStopEvent->isSetted());
    }

private:
    mutable std::mutex jobMutex;
    std::shared_ptr<EntryHandler> job;
};

} // namespace skein2
