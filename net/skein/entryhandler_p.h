#pragma once

#include "net/skein/headerparse_p.h"
#include "net/skein/skein.h"

#include <curl/curl.h>

#include <atomic>
#include <future>
#include <memory>
#include <mutex>
#include <thread>

namespace skein2 {

class Options;
class SliceManager;
class Reporters;

// The wait of one transfer-loop pass, in ms, from libcurl's own time-out.
long pollTimeoutMs(long curlTimeoutMs);

// One download of one URL to one path, run on a worker thread of its own.
class EntryHandler
{
public:
    EntryHandler();
    virtual ~EntryHandler();
    EntryHandler(const EntryHandler&) = delete;
    EntryHandler& operator=(const EntryHandler&) = delete;

    std::shared_future<Result> start(Options* options);
    void stop();
    void pause();
    void resume();
    int state() const { return m_state; }
    int64_t originFileSize() const;
    std::shared_future<Result> future() const { return m_future; }
    // Blocks until the worker has ended.
    void wait();

private:
    void run();
    Result download();
    bool fetchFileInfo(const std::string& url, RemoteFileInfo& info);
    // Returns true when a server ignored ranges and the slices were replaced.
    bool checkFinishedSlices(CURLM* multi);
    void wakeUp();
    static int infoProgress(void* self, curl_off_t, curl_off_t, curl_off_t, curl_off_t);
    static size_t infoHeader(char* data, size_t size, size_t count, void* info);
    static size_t infoWrite(char* data, size_t size, size_t count, void* info);

    std::shared_future<Result> m_future;
    std::promise<Result> m_promise;
    Options* m_options = nullptr;
    std::shared_ptr<SliceManager> m_sliceManager;
    mutable std::mutex m_managerMutex;
    std::unique_ptr<Reporters> m_reporters;
    CURLM* m_multi = nullptr;
    // Guards m_multi against a wake-up from another thread during clean-up.
    std::mutex m_multiMutex;
    std::shared_ptr<CURL> m_infoCurl;
    std::atomic<bool> m_stop { false };
    std::atomic<bool> m_pause { false };
    std::atomic<int> m_state { Stopped };
    std::thread m_thread;
};

} // namespace skein2
