/*
 * Forms the public face of the download engine: result texts, the waitable Event, and Skein, which
 * keeps its settings in an Options and lets an EntryHandler do the work. start() refuses bad
 * calls, waits for the previous job's worker, fills in the options and installs a new job. The
 * control and state calls take a shared copy of the job pointer and forward to it, so the job
 * cannot vanish in the middle of a call. Some setters are refused while a job is busy; the others
 * take effect on the options at once.
 */
#include "net/skein/skein.h"

#include "net/skein/entryhandler_p.h"
#include "net/skein/options_p.h"
#include "net/skein/skeinfile_p.h"
#include "net/transferpolicy_p.h"

#include <condition_variable>
#include <mutex>
#include <thread>

namespace skein2 {

namespace {

// Indexed directly by result code, so the order must follow the Result enum. The assertion below
// checks the number of texts but not their order.
const char* const kResultTexts[] = {
    "SUCCESSED",
    "UNKNOWN_ERROR",
    "INVALID_URL",
    "INVALID_INDEX_FORMAT",
    "INVALID_TARGET_FILE_PATH",
    "INVALID_THREAD_NUM",
    "INVALID_HASH_POLICY",
    "INVALID_SLICE_POLICY",
    "INVALID_NETWORK_CONN_TIMEOUT",
    "INVALID_NETWORK_READ_TIMEOUT",
    "INVALID_FETCH_FILE_INFO_RETRY_TIMES",
    "ALREADY_DOWNLOADING",
    "CANCELED",
    "RENAME_TMP_FILE_FAILED",
    "OPEN_INDEX_FILE_FAILED",
    "TMP_FILE_EXPIRED",
    "INIT_CURL_FAILED",
    "INIT_CURL_MULTI_FAILED",
    "SET_CURL_OPTION_FAILED",
    "ADD_CURL_HANDLE_FAILED",
    "CREATE_TARGET_FILE_FAILED",
    "CREATE_TMP_FILE_FAILED",
    "OPEN_TMP_FILE_FAILED",
    "URL_DIFFERENT",
    "TMP_FILE_SIZE_ERROR",
    "TMP_FILE_CANNOT_RW",
    "FLUSH_TMP_FILE_FAILED",
    "UPDATE_INDEX_FILE_FAILED",
    "SLICE_DOWNLOAD_FAILED",
    "HASH_VERIFY_NOT_PASS",
    "CALCULATE_HASH_FAILED",
    "FETCH_FILE_INFO_FAILED",
    "REDIRECT_URL_DIFFERENT",
};
static_assert(sizeof kResultTexts / sizeof kResultTexts[0] == 33, "33 result codes");

} // namespace

const char* GetResultString(int code)
{
    // These bounds belong to the table: a new result code needs a new text, a new count in the
    // assertion and a new limit here.
    if (code < 0 || code > 32)
        return "Unknow";
    return kResultTexts[code];
}

// The mutex guards the flag, and both set() and unset() change it under that lock, so a waiter
// cannot miss a change between its test and its sleep.
class EventImpl
{
public:
    bool flag = false;
    std::mutex mutex;
    std::condition_variable condition;
};

Event::Event()
    : Event(false)
{ }

Event::Event(bool setted)
    : m_impl(new EventImpl)
{
    m_impl->flag = setted;
}

Event::~Event()
{
    // No thread may still be inside a call on this event, since the mutex and condition go with
    // it.
    delete m_impl;
}

void Event::set()
{
    std::lock_guard<std::mutex> lock(m_impl->mutex);
    m_impl->flag = true;
    // Wakes all waiters, not one, as several threads may share a stop event. The flag stays set
    // until unset(), so a later wait() returns at once.
    m_impl->condition.notify_all();
}

void Event::unset()
{
    std::lock_guard<std::mutex> lock(m_impl->mutex);
    m_impl->flag = false;
    // Threads woken here find the flag clear and sleep on for the rest of their time.
    m_impl->condition.notify_all();
}

bool Event::isSetted() const
{
    std::lock_guard<std::mutex> lock(m_impl->mutex);
    return m_impl->flag;
}

bool Event::wait(int ms)
{
    std::unique_lock<std::mutex> lock(m_impl->mutex);
    // The predicate absorbs spurious wake-ups and skips the sleep when the flag is already set.
    // With ms of 0 or less the call is a plain poll.
    if (ms > 0)
        m_impl->condition.wait_for(
            lock, std::chrono::milliseconds(ms), [this] { return m_impl->flag; });
    return m_impl->flag;
}

Skein::Skein()
    : m_options(new Options)
{ }

Skein::~Skein()
{
    // The job goes before the options because its worker still reads them. exchangeJob hands the
    // pointer out, so the release happens after the lock is dropped.
    m_options->exchangeJob(nullptr).reset();
    delete m_options;
}

void Skein::GlobalInit()
{
    // One process-wide set-up, shared with the HTTP client.
    reelkit::TransferPolicy::globalInit();
}

void Skein::GlobalUnInit()
{
    // The same clean-up as the HTTP client's: it lets go of the calling
    // thread's transfers first and allows a later GlobalInit to set up again.
    reelkit::TransferPolicy::globalCleanup();
}

bool Skein::busy() const
{
    // A paused job counts as busy too; only Stopped or no job at all does not.
    const std::shared_ptr<EntryHandler> job = m_options->currentJob();
    return job && job->state() != Stopped;
}

// The checks run in order and the first failure wins, so a busy engine answers ALREADY_DOWNLOADING
// even for an empty URL. A refusal changes no options and leaves the current job alone.
std::shared_future<Result> Skein::start(const std::string& url, const std::string& targetFilePath,
    ResultCallback resultCallback, ProgressCallback progressCallback, SpeedCallback speedCallback)
{
    Result refusal = SUCCESSED;
    std::string absolute;
    if (busy())
        refusal = ALREADY_DOWNLOADING;
    else if (url.empty())
        refusal = INVALID_URL;
    else if (!GetAbsolutePath(targetFilePath, absolute))
        refusal = INVALID_TARGET_FILE_PATH;
    if (refusal != SUCCESSED) {
        // Shared, because the detached thread outlives this call and must keep the promise alive
        // until the value is set.
        auto promise = std::make_shared<std::promise<Result>>();
        std::shared_future<Result> future = promise->get_future().share();
        // The callback runs on a thread of its own, so a refusal does not call back into the
        // caller from within start(). The thread captures only copies and not this object, which
        // may therefore be gone before it ends. The future becomes ready after the callback
        // returns.
        std::thread([promise, resultCallback, refusal] {
            if (resultCallback)
                resultCallback(refusal);
            promise->set_value(refusal);
        }).detach();
        return future;
    }

    // A stopped job's worker may still be finishing with these options.
    if (const std::shared_ptr<EntryHandler> previous = m_options->currentJob())
        previous->wait();
    // The options are rewritten only after the wait above, since the old worker could otherwise
    // see the new URL, path or callbacks halfway through its end.
    m_options->url = url;
    m_options->targetFilePath = absolute;
    m_options->resultCallback = std::move(resultCallback);
    m_options->progressCallback = std::move(progressCallback);
    m_options->speedCallback = std::move(speedCallback);
    // Lets go of the old job before the new one exists. Until the next exchange there is no job,
    // and state() reports Stopped.
    m_options->exchangeJob(nullptr).reset();
    const auto job = std::make_shared<EntryHandler>();
    // Installed before it starts, so that a callback of the new job which asks for state() or
    // calls stop() already finds it.
    m_options->exchangeJob(job);
    return job->start(m_options);
}

void Skein::stop()
{
    if (const std::shared_ptr<EntryHandler> job = m_options->currentJob())
        job->stop();
}

void Skein::pause()
{
    if (const std::shared_ptr<EntryHandler> job = m_options->currentJob())
        job->pause();
}

void Skein::resume()
{
    if (const std::shared_ptr<EntryHandler> job = m_options->currentJob())
        job->resume();
}

DownloadState Skein::state() const
{
    const std::shared_ptr<EntryHandler> job = m_options->currentJob();
    return job ? DownloadState(job->state()) : Stopped;
}

std::shared_future<Result> Skein::futureResult() const
{
    const std::shared_ptr<EntryHandler> job = m_options->currentJob();
    // Without a job the future is empty: valid() is false and get() must not be called on it.
    return job ? job->future() : std::shared_future<Result>();
}

int64_t Skein::originFileSize() const
{
    const std::shared_ptr<EntryHandler> job = m_options->currentJob();
    return job ? job->originFileSize() : -1;
}

std::string Skein::url() const
{
    // The URL of the last accepted start(); it stays after the job has ended.
    return m_options->url;
}

std::string Skein::targetFilePath() const
{
    return m_options->targetFilePath;
}

Result Skein::setThreadNum(int threadNum)
{
    if (busy())
        return ALREADY_DOWNLOADING;
    // Zero and negative counts become 1, while 101 and more are refused and leave the old value in
    // place.
    const int value = threadNum <= 0 ? 1 : threadNum;
    if (value > 100)
        return INVALID_THREAD_NUM;
    m_options->threadNum = value;
    return SUCCESSED;
}

int Skein::threadNum() const
{
    return m_options->threadNum;
}

Result Skein::setDiskCacheSize(int bytes)
{
    if (busy())
        return ALREADY_DOWNLOADING;
    // A negative size becomes 0 rather than an error.
    m_options->diskCacheSize = bytes < 0 ? 0 : bytes;
    return SUCCESSED;
}

int Skein::diskCacheSize() const
{
    return m_options->diskCacheSize;
}

Result Skein::setMaxDownloadSpeed(int bytesPerSecond)
{
    if (busy())
        return ALREADY_DOWNLOADING;
    // Zero and negative speeds are all stored as -1, the default, so the getter gives back -1
    // after a call with 0.
    m_options->maxSpeed = bytesPerSecond <= 0 ? -1 : bytesPerSecond;
    return SUCCESSED;
}

int Skein::maxDownloadSpeed() const
{
    return m_options->maxSpeed;
}

Result Skein::setMinDownloadSpeed(int bytesPerSecond, int durationSeconds)
{
    if (busy())
        return ALREADY_DOWNLOADING;
    // Only the speed is normalised; the duration is stored as given, even when negative.
    m_options->minSpeed = bytesPerSecond <= 0 ? -1 : bytesPerSecond;
    m_options->minSpeedDuration = durationSeconds;
    return SUCCESSED;
}

int Skein::minDownloadSpeed() const
{
    return m_options->minSpeed;
}

int Skein::minDownloadSpeedDuration() const
{
    return m_options->minSpeedDuration;
}

Result Skein::setHashVerifyPolicy(HashVerifyPolicy policy, HashType type, const std::string& hash)
{
    if (busy())
        return ALREADY_DOWNLOADING;
    // Policy and type are stored unchecked, as policy values outside the enum have a meaning of
    // their own (never verify).
    m_options->hashVerifyPolicy = policy;
    m_options->hashType = type;
    m_options->expectedHash = hash;
    return SUCCESSED;
}

void Skein::hashVerifyPolicy(HashVerifyPolicy& policy, HashType& type, std::string& hash) const
{
    policy = m_options->hashVerifyPolicy;
    type = m_options->hashType;
    hash = m_options->expectedHash;
}

Result Skein::setNetworkConnectionTimeout(int ms)
{
    // Accepted even while a job is busy, unlike the setters above. Zero or less brings back the
    // default of 3000 ms.
    m_options->connectTimeoutMs = ms <= 0 ? 3000 : ms;
    return SUCCESSED;
}

int Skein::networkConnectionTimeout() const
{
    return m_options->connectTimeoutMs;
}

Result Skein::setFetchFileInfoRetryTimes(int times)
{
    // At least one, so 0 does not switch the request off.
    m_options->fetchInfoRetryTimes = times <= 0 ? 1 : times;
    return SUCCESSED;
}

int Skein::fetchFileInfoRetryTimes() const
{
    return m_options->fetchInfoRetryTimes;
}

Result Skein::setFetchFileInfoHeadMethod(bool head)
{
    m_options->infoWithoutBody = head;
    return SUCCESSED;
}

bool Skein::fetchFileInfoHeadMethod() const
{
    return m_options->infoWithoutBody;
}

Result Skein::setContentMd5Enabled(bool enabled)
{
    m_options->contentMd5Check = enabled;
    return SUCCESSED;
}

bool Skein::contentMd5Enabled() const
{
    return m_options->contentMd5Check;
}

Result Skein::setRedirectedUrlCheckEnabled(bool enabled)
{
    m_options->redirectedUrlCheck = enabled;
    return SUCCESSED;
}

bool Skein::redirectedUrlCheckEnabled() const
{
    return m_options->redirectedUrlCheck;
}

Result Skein::setTmpFileExpiredTime(int seconds)
{
    m_options->tmpFileExpiredTime = seconds;
    return SUCCESSED;
}

int Skein::tmpFileExpiredTime() const
{
    return m_options->tmpFileExpiredTime;
}

// The meaning of value depends on the policy, so it is normalised per case before anything is
// stored: Auto ignores it and keeps 0, FixedSize replaces zero or less with 0xA00000 (10485760
// bytes), and FixedNum replaces it with 1.
Result Skein::setSlicePolicy(SlicePolicy policy, int64_t value)
{
    switch (policy) {
    case Auto:
        value = 0;
        break;
    case FixedSize:
        value = value <= 0 ? 0xA00000 : value;
        break;
    case FixedNum:
        value = value <= 0 ? 1 : value;
        break;
    default:
        // Returns before the assignments, so an unknown policy leaves the previous pair intact.
        return INVALID_SLICE_POLICY;
    }
    m_options->slicePolicy = policy;
    m_options->slicePolicyValue = value;
    return SUCCESSED;
}

void Skein::slicePolicy(SlicePolicy& policy, int64_t& value) const
{
    policy = m_options->slicePolicy;
    value = m_options->slicePolicyValue;
}

Result Skein::setHttpHeaders(const std::multimap<std::string, std::string>& headers)
{
    // Replaces the whole set instead of adding to it. A multimap lets the same header name occur
    // more than once.
    m_options->headers = headers;
    return SUCCESSED;
}

std::multimap<std::string, std::string> Skein::httpHeaders() const
{
    return m_options->headers;
}

Result Skein::setProxy(const std::string& proxy)
{
    m_options->proxy = proxy;
    return SUCCESSED;
}

std::string Skein::proxy() const
{
    return m_options->proxy;
}

Result Skein::setStopEvent(Event* event)
{
    // Only the pointer is kept and ownership stays with the caller: the event must outlive any job
    // that polls it. Null takes it away again.
    m_options->userStopEvent = event;
    return SUCCESSED;
}

Event* Skein::stopEvent() const
{
    return m_options->userStopEvent;
}

void Skein::setVerboseOutput(VerboseCallback callback)
{
    m_options->verboseCallback = std::move(callback);
}

} // namespace skein2
