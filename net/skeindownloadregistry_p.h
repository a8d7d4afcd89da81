#pragma once

#include "net/skein/skein.h"

#include <future>
#include <memory>
#include <mutex>

namespace reelkit {

// What a download task shares with the library's shut-down: its engine job
// and whether it was asked to stop. The task registers it for its lifetime.
struct DownloadTaskHandle
{
    std::mutex mutex;
    skein2::Skein* skein = nullptr; // null once the task is going away
    bool stopRequested = false;
    bool started = false;
    std::shared_future<skein2::Result> future;
};

void registerDownloadTask(const std::shared_ptr<DownloadTaskHandle>& handle);
void unregisterDownloadTask(const std::shared_ptr<DownloadTaskHandle>& handle);

// Stops every download task of the process and waits until each running
// job has delivered its result; tasks still waiting in the queue will start
// no job. Called at shut-down before libcurl is cleaned up.
void stopRunningDownloadTasks();

} // namespace reelkit
