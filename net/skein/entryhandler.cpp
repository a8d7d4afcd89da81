/*
 * Carries out one download on a worker thread: it asks the server for the file's size and range
 * support, splits the file into slices and drives their transfers through one libcurl multi
 * handle. start() launches run(), which calls download() and then reports the result. Other
 * threads steer the worker through atomic flags, the options' stop event and a wake-up of the
 * multi handle. Two mutexes guard the pointers to the slice manager and the multi handle, which
 * exist only during part of the job. An object serves one start, since its promise can hand out
 * its future only once.
 */
#include "net/skein/entryhandler_p.h"

#include "net/logmask_p.h"
#include "net/skein/options_p.h"
#include "net/skein/reporters_p.h"
#include "net/skein/skeinfile_p.h"
#include "net/skein/slice_p.h"
#include "net/skein/slicemanager_p.h"
#include "net/skein/verbose_p.h"
#include "net/transferpolicy_p.h"

#include <chrono>

namespace skein2 {

// Values from 1 to 1999 come back unchanged: -1 (no time-out set) and 0 give 100, 1500 gives 1500,
// and 2000 or more gives 1000.
long pollTimeoutMs(long t)
{
    if (t < 1)
        return 100;
    if (t / 1000 >= 2)
        return 1000;
    return (t / 1000) * 1000 + t % 1000;
}

EntryHandler::EntryHandler() = default;

EntryHandler::~EntryHandler()
{
    // The last owner can let go from the job's own result callback (a new
    // start on the same Skein, or the Skein deleted there). The worker
    // touches nothing of this object after that callback, so it is left to
    // end by itself.
    if (m_thread.joinable() && m_thread.get_id() == std::this_thread::get_id())
        m_thread.detach();
    // After a detach the thread is no longer joinable and this returns at once. Otherwise it
    // blocks until the worker has ended, because destroying a joinable std::thread terminates the
    // program.
    wait();
}

void EntryHandler::wait()
{
    if (m_thread.joinable() && m_thread.get_id() != std::this_thread::get_id())
        m_thread.join();
}

std::shared_future<Result> EntryHandler::start(Options* options)
{
    m_options = options;
    // The future is taken before the thread exists, because run() moves the promise away at its
    // end.
    m_future = m_promise.get_future().share();
    // The stop event is unset before the worker runs, so a stop right after
    // start is not lost.
    m_options->internalStopEvent.unset();
    // Set before the thread starts, so that it cannot overwrite the Stopped that a quickly ending
    // worker leaves.
    m_state = Downloading;
    m_thread = std::thread([this] { run(); });
    return m_future;
}

// Reaches the worker wherever it is: m_stop aborts the info request through infoProgress(), the
// event ends the transfer loop or a pause, and the wake-up cuts a running poll short. The state
// reads Stopped at once, although the worker may still be finishing; wait() or the future tells
// when it has ended.
void EntryHandler::stop()
{
    m_stop = true;
    if (m_options)
        m_options->internalStopEvent.set();
    wakeUp();
    m_state = Stopped;
}

// Takes effect only while a slice manager exists, that is, after the file info has arrived and
// before run() lets the manager go; outside that span the call changes nothing. The transfer loop
// then stops calling curl_multi_perform, so the transfers stand still without being removed.
void EntryHandler::pause()
{
    std::lock_guard<std::mutex> lock(m_managerMutex);
    if (!m_sliceManager)
        return;
    m_pause = true;
    m_state = Paused;
}

void EntryHandler::resume()
{
    {
        std::lock_guard<std::mutex> lock(m_managerMutex);
        if (!m_sliceManager)
            return;
        m_pause = false;
        m_state = Downloading;
    }
    wakeUp();
}

// curl_multi_wakeup may be called from another thread, but not on a handle that is being
// destroyed. download() therefore clears m_multi under this lock before it cleans the handle up.
void EntryHandler::wakeUp()
{
    std::lock_guard<std::mutex> lock(m_multiMutex);
    if (m_multi)
        curl_multi_wakeup(m_multi);
}

int64_t EntryHandler::originFileSize() const
{
    std::lock_guard<std::mutex> lock(m_managerMutex);
    return m_sliceManager ? m_sliceManager->originFileSize() : -1;
}

void EntryHandler::run()
{
    m_pause = false;
    if (!m_stop)
        m_state = Downloading;
    const Result result = download();
    m_options->internalStopEvent.set();
    m_state = Stopped;
    m_reporters.reset();
    std::shared_ptr<SliceManager> manager;
    {
        // The manager is swapped out under the lock, so pause(), resume() and originFileSize()
        // find none from now on, and the slices are released without holding up those callers.
        std::lock_guard<std::mutex> lock(m_managerMutex);
        manager.swap(m_sliceManager);
    }
    if (manager)
        manager->releaseSlices();
    manager.reset();
    // The callback may start the next job on these options, which replaces
    // the callback, or destroy this object: from here on only copies are used.
    const Skein::ResultCallback callback = m_options->resultCallback;
    std::promise<Result> promise = std::move(m_promise);
    if (callback)
        callback(result);
    // Fulfilled after the callback, so whoever waits on the future knows that the callback has
    // returned.
    promise.set_value(result);
}

// A non-zero return makes libcurl abort the request, which fetchFileInfo() then sees as a failed
// one.
int EntryHandler::infoProgress(void* self, curl_off_t, curl_off_t, curl_off_t, curl_off_t)
{
    return static_cast<EntryHandler*>(self)->m_stop ? 1 : 0;
}

size_t EntryHandler::infoHeader(char* data, size_t size, size_t count, void* info)
{
    parseInfoHeaderLine(*static_cast<RemoteFileInfo*>(info), data, size * count);
    return size * count;
}

// Drops the body of an info request made with GET. The full byte count must be returned, since
// libcurl treats a smaller one as a write error.
size_t EntryHandler::infoWrite(char*, size_t size, size_t count, void*)
{
    return size * count;
}

bool EntryHandler::fetchFileInfo(const std::string& url, RemoteFileInfo& info)
{
    const auto& log = m_options->verboseCallback;
    if (!m_infoCurl) {
        CURL* handle = curl_easy_init();
        if (!handle)
            return false;
        m_infoCurl.reset(handle, curl_easy_cleanup);
    }
    CURL* curl = m_infoCurl.get();
    // The handle is kept between attempts: a reset clears its options but keeps open connections
    // for reuse. The info is cleared as well, so headers of a failed attempt do not mix with the
    // new ones.
    curl_easy_reset(curl);
    info = RemoteFileInfo();
    curl_easy_setopt(curl, CURLOPT_VERBOSE, 0L);
    // No signals, verification on, the library's CA file.
    reelkit::TransferPolicy::applyTo(curl);
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_NOBODY, m_options->infoWithoutBody ? 1L : 0L);
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, long(m_options->connectTimeoutMs));
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &EntryHandler::infoWrite);
    curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, &EntryHandler::infoHeader);
    curl_easy_setopt(curl, CURLOPT_HEADERDATA, &info);
    // A stop from another thread ends the request at libcurl's next progress call.
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, &EntryHandler::infoProgress);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, this);
    if (!m_options->proxy.empty())
        curl_easy_setopt(curl, CURLOPT_PROXY, m_options->proxy.c_str());
    curl_slist* headers = nullptr;
    for (const auto& header : m_options->headers)
        headers = curl_slist_append(headers, (header.first + ": " + header.second).c_str());
    if (headers)
        curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);

    const CURLcode code = curl_easy_perform(curl);
    // libcurl does not copy the header list, so it has to live until the transfer is over. The
    // option is then cleared, because the kept handle would still point to the freed list.
    curl_slist_free_all(headers);
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, nullptr);
    if (code != CURLE_OK) {
        OutputVerbose(log, "[skein] curl_easy_perform failed, CURLcode: %ld(%s).\n", long(code),
            curl_easy_strerror(code));
        return false;
    }
    char* redirect = nullptr;
    if (curl_easy_getinfo(curl, CURLINFO_REDIRECT_URL, &redirect) == CURLE_OK && redirect)
        info.redirectUrl = redirect;
    long status = 0;
    const CURLcode infoCode = curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    if (infoCode != CURLE_OK) {
        OutputVerbose(log, "[skein] Get CURLINFO_RESPONSE_CODE failed, CURLcode: %ld(%s).\n",
            long(infoCode), curl_easy_strerror(infoCode));
        return false;
    }
    if (status == 200 || status == 350)
        return true;
    OutputVerbose(log, "[skein] HTTP response code error, code: %ld.\n", status);
    return false;
}

// Empties libcurl's queue of finished transfers and marks each slice it finds as completed or
// failed. A failed slice has its failure count raised and can be started again by download().
bool EntryHandler::checkFinishedSlices(CURLM* multi)
{
    const auto& log = m_options->verboseCallback;
    bool rangeRefused = false;
    int pending = 0;
    while (CURLMsg* message = curl_multi_info_read(multi, &pending)) {
        if (message->msg != CURLMSG_DONE)
            continue;
        const std::shared_ptr<Slice> slice
            = m_sliceManager->sliceByCurlHandle(message->easy_handle);
        if (!slice)
            continue;
        const CURLcode code = message->data.result;
        // Needed for an open-ended slice (end -1): with a size of 1000, a capacity of 900 plus 100
        // cached bytes is whole, while 900 plus 50 is a failure. With an unknown size there is
        // nothing to compare, and a transfer that libcurl ended without error counts as whole.
        const int64_t size = m_sliceManager->originFileSize();
        const bool accepted = slice->responseAccepted();
        if (slice->rangeRefused())
            rangeRefused = true;
        // A reply that was not the asked-for range, or one that ended before
        // the slice was whole, is a failed transfer to retry.
        const bool complete = slice->isCompleted()
            || (slice->end() == -1
                && (size < 0 || slice->capacity() + slice->cachedSize() == size));
        if (code == CURLE_OK && accepted && complete) {
            slice->setStatus(SliceCompleted);
            slice->stop(multi);
            continue;
        }
        // A slice that has all its bytes is kept even if its transfer ended with an error, for
        // instance a connection that broke after the last byte.
        if (slice->isCompleted()) {
            slice->setStatus(SliceCompleted);
            slice->stop(multi);
            continue;
        }
        if (code != CURLE_OK) {
            OutputVerbose(log, "[skein] Slice<%d> download failed %ld(%s).\n", slice->index(),
                long(code), curl_easy_strerror(code));
        } else {
            OutputVerbose(log, "[skein] Slice<%d> download failed: %s.\n", slice->index(),
                accepted ? "the transfer ended early" : "unexpected reply");
        }
        slice->setStatus(SliceFailed);
        slice->increaseFailedTimes();
        slice->stop(multi);
        // A server that cannot resume an unranged transfer sends it whole.
        if (slice->end() == -1 && (slice->mustRestartFromZero() || code == CURLE_RANGE_ERROR))
            slice->restartFromZero();
    }
    // Done after the queue is empty, because the switch replaces the slices that the messages are
    // matched to. The old transfers are stopped first, and the caller learns from true that none
    // is running any more.
    if (rangeRefused && m_sliceManager->originFileSize() > 0) {
        OutputVerbose(log, "[skein] Server ignores ranges, downloading as one slice.\n");
        for (const auto& slice : m_sliceManager->slices())
            slice->stop(multi);
        m_sliceManager->switchToSingleSlice();
        return true;
    }
    return false;
}

Result EntryHandler::download()
{
    const auto& log = m_options->verboseCallback;
    RemoteFileInfo info;
    bool fetched = false;
    // The option counts retries, not attempts: a value of 3 allows up to 4 requests.
    for (int attempt = 0; attempt <= m_options->fetchInfoRetryTimes && !m_stop; ++attempt) {
        if (fetchFileInfo(m_options->url, info)) {
            fetched = true;
            break;
        }
    }
    if (!fetched) {
        OutputVerbose(log, "[skein] Fetch file size failed.\n");
        return FETCH_FILE_INFO_FAILED;
    }
    // An empty file needs no transfer, only an empty target. An unknown size is -1 and goes on
    // below.
    if (info.fileSize == 0) {
        OutputVerbose(log, "[skein] File size is 0.\n");
        return CreateFixedSizeFile(m_options->targetFilePath, 0) ? SUCCESSED
                                                                 : CREATE_TARGET_FILE_FAILED;
    }

    OutputVerbose(log, "[skein] URL: %s.\n", reelkit::maskUrlForLog(m_options->url).c_str());
    OutputVerbose(log, "[skein] Content MD5: %s.\n", info.contentMd5.c_str());
    OutputVerbose(
        log, "[skein] Redirect URL: %s.\n", reelkit::maskUrlForLog(info.redirectUrl).c_str());
    OutputVerbose(log, "[skein] Thread number: %d.\n", m_options->threadNum);
    OutputVerbose(log, "[skein] Disk Cache Size: %ld.\n", long(m_options->diskCacheSize));
    OutputVerbose(log, "[skein] Target file path: %s.\n", m_options->targetFilePath.c_str());

    auto manager = std::make_shared<SliceManager>(m_options, info.redirectUrl);
    {
        std::lock_guard<std::mutex> lock(m_managerMutex);
        m_sliceManager = manager;
    }
    // Slices of an earlier run are taken up if they can be loaded; otherwise the size and hash are
    // set first and new slices are made from them.
    if (manager->loadExistSlice(info.fileSize, info.contentMd5) != SUCCESSED) {
        manager->setOriginFileSize(info.fileSize);
        manager->setContentMd5(info.contentMd5);
        const Result made = manager->makeSlices(info.rangeSupport);
        if (made != SUCCESSED)
            return made;
    }

    // With every slice already present no multi handle is needed. This shortcut requires a known
    // size.
    if (info.fileSize != -1 && manager->checkCompletedAndHash(false) == SUCCESSED) {
        OutputVerbose(log, "[skein] All of slices been downloaded.\n");
        return manager->finishDownloadProgress(true, nullptr);
    }

    CURLM* multi = curl_multi_init();
    if (!multi) {
        OutputVerbose(log, "[skein] curl_multi_init failed.\n");
        return INIT_CURL_MULTI_FAILED;
    }
    {
        std::lock_guard<std::mutex> lock(m_multiMutex);
        m_multi = multi;
    }
    auto cleanupMulti = [this, multi] {
        {
            std::lock_guard<std::mutex> lock(m_multiMutex);
            m_multi = nullptr;
        }
        curl_multi_cleanup(multi);
    };

    const int threadNum = m_options->threadNum;
    const int shares = std::min(manager->idleSliceCount(), threadNum);
    int64_t cachePerSlice = m_options->diskCacheSize;
    int64_t speedPerSlice = m_options->maxSpeed;
    // Cache and speed limit are split among the slices about to start: 2097152 bytes for 4 idle
    // slices and 10 threads give 524288 each. Without idle slices the totals stay, which avoids a
    // division by zero, and a speed of -1 is passed on undivided.
    if (shares > 0) {
        cachePerSlice = m_options->diskCacheSize / shares;
        if (m_options->maxSpeed != -1)
            speedPerSlice = m_options->maxSpeed / shares;
    }
    OutputVerbose(log, "[skein] Disk cache per slice: %ld.\n", long(cachePerSlice));
    OutputVerbose(log, "[skein] Max speed per slice: %ld.\n", long(speedPerSlice));

    int started = 0;
    while (started < threadNum) {
        const std::shared_ptr<Slice> slice = manager->firstSliceWithStatus(SliceIdle);
        if (!slice)
            break;
        // The slice leaves the idle status before it is started, so that the next search finds
        // another one. A failed start does not count towards threadNum.
        slice->setStatus(SliceStarting);
        const Result r = slice->start(multi, cachePerSlice, speedPerSlice);
        if (r != SUCCESSED) {
            OutputVerbose(log, "[skein] Slice<%d> start downloading failed: %s.\n", slice->index(),
                GetResultString(r));
            continue;
        }
        OutputVerbose(log, "[skein] Slice<%d> start downloading.\n", slice->index());
        ++started;
    }
    if (started == 0) {
        OutputVerbose(log, "[skein] No available slice.\n");
        cleanupMulti();
        return UNKNOWN_ERROR;
    }

    // One thread serves both reports.
    if (m_options->progressCallback || m_options->speedCallback)
        m_reporters.reset(new Reporters(m_options, manager, bool(m_options->progressCallback),
            bool(m_options->speedCallback), manager->totalDownloaded()));

    long curlTimeout = -1;
    curl_multi_timeout(multi, &curlTimeout);
    // Taken once, as the upper limit of each poll in the loop; socket activity or wakeUp() ends a
    // poll earlier.
    const int waitMs = int(pollTimeoutMs(curlTimeout));

    int running = 0;
    curl_multi_perform(multi, &running);
    OutputVerbose(log, "[skein] Start downloading.\n");
    using Clock = std::chrono::steady_clock;
    auto noted = Clock::now();

    // Set when a slice started in a pass had already ended by its end: the
    // running count is then 0 although slices are left, and the next pass
    // has nothing to wait for.
    bool startedAndDone = false;
    for (;;) {
        // A pause holds the worker here in short waits, and a stop gets it out without a resume().
        while (m_pause && !m_options->stopRequested())
            m_options->internalStopEvent.wait(50);
        if (m_options->stopRequested())
            break;
        if (Clock::now() - noted >= std::chrono::milliseconds(10000)) {
            // Data goes out before the index; the other way round, an index on disk could describe
            // bytes not yet written.
            manager->flushAllSlices();
            manager->flushIndexFile();
            noted = Clock::now();
        }
        if (!startedAndDone) {
            const CURLMcode polled = curl_multi_poll(multi, nullptr, 0, waitMs, nullptr);
            if (polled != CURLM_OK) {
                OutputVerbose(log, "[skein] curl_multi_poll failed, code: %ld(%s).\n", long(polled),
                    curl_multi_strerror(polled));
                break;
            }
        }
        startedAndDone = false;
        // A pause may have come during the poll; going back to the top keeps the transfers from
        // moving on.
        if (m_pause)
            continue;
        curl_multi_perform(multi, &running);
        // Fewer transfers than threads means a free place, which at most one slice fills per pass.
        // Idle slices go first, then a failed one whose failure count is below the limit.
        if (running < threadNum) {
            if (checkFinishedSlices(multi))
                running = 0;
            std::shared_ptr<Slice> slice = manager->firstSliceWithStatus(SliceIdle);
            if (!slice) {
                slice = manager->firstSliceWithStatus(SliceFailed);
                if (slice && slice->failedTimes() >= m_options->sliceFailureLimit)
                    slice.reset();
            }
            if (slice) {
                slice->setStatus(SliceStarting);
                // The new slice gets its share by the current load: with 3 transfers running, a
                // quarter of the cache and of the speed limit.
                const int64_t cache = m_options->diskCacheSize / (running + 1);
                const int64_t speed
                    = m_options->maxSpeed == -1 ? -1 : m_options->maxSpeed / (running + 1);
                const Result r = slice->start(multi, cache, speed);
                // Matters only when nothing else runs, since the count then decides whether the
                // loop goes on. With other transfers active, the next pass drives the new slice
                // and updates the count.
                if (running < 1) {
                    if (r != SUCCESSED) {
                        OutputVerbose(log, "[skein] Slice<%d> start downloading failed: %s.\n",
                            slice->index(), GetResultString(r));
                        // Not a real transfer: the 1 keeps the loop alive for another pass, in
                        // which curl_multi_perform sets the true count and another slice can be
                        // tried.
                        running = 1;
                    } else {
                        curl_multi_perform(multi, &running);
                        OutputVerbose(
                            log, "[skein] Slice<%d> start downloading.\n", slice->index());
                        // A small slice can be whole within that call.
                        startedAndDone = running < 1;
                    }
                }
            }
        }
        if (!(running > 0 || m_pause || startedAndDone))
            break;
    }

    OutputVerbose(log, "[skein] Downloading end.\n");
    // Also reached after a stop or a failed poll, so the manager settles the result in each case.
    // It is given the multi handle, which therefore has to be cleaned up afterwards.
    const Result result = manager->finishDownloadProgress(true, multi);
    cleanupMulti();
    if (result == SUCCESSED)
        OutputVerbose(log, "[skein] All success!\n");
    return result;
}

} // namespace skein2
