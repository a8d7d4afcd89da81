#pragma once

#include "net/skein/skein.h"

#include <curl/curl.h>

#include <atomic>
#include <memory>
#include <mutex>

namespace skein2 {

class SliceManager;

enum SliceStatus : int
{
    SliceIdle = 0,
    SliceStarting = 1,
    SliceDownloading = 2,
    SliceFailed = 3,
    SliceCannotStart = 4,
    SliceCompleted = 5,
};

// One byte range of the file with its own transfer and write cache.
// `capacity` counts the bytes of the range already in the temporary file.
class Slice
{
public:
    Slice(int index, int64_t begin, int64_t end, int64_t capacity,
        std::shared_ptr<SliceManager> manager);
    virtual ~Slice();
    Slice(const Slice&) = delete;
    Slice& operator=(const Slice&) = delete;

    int index() const { return m_index; }
    int64_t begin() const { return m_begin; }
    int64_t end() const { return m_end; }
    int64_t capacity() const { return m_capacity.load(); }
    int64_t cachedSize() const { return m_cachedSize.load(); }
    int status() const { return m_status; }
    void setStatus(int status) { m_status = status; }
    int failedTimes() const { return m_failedTimes; }
    void increaseFailedTimes() { ++m_failedTimes; }
    bool isCompleted() const;
    CURL* curlHandle() const { return m_curl; }

    bool onNewData(const char* data, int64_t length);
    bool flushToDisk();

    Result start(CURLM* multi, int64_t cacheSize, int64_t maxSpeed);
    Result stop(CURLM* multi);

    // After a transfer: the server ignored the range request (a 200 to a
    // ranged GET), or refused to resume an unranged one, so the slice has
    // to be fetched again from its first byte.
    bool rangeRefused() const { return m_rangeRefused; }
    bool mustRestartFromZero() const { return m_restartFromZero; }
    // Whether the reply of the last transfer was one the slice may keep.
    bool responseAccepted();
    // Forgets the bytes on disk so the next transfer starts at `begin`.
    void restartFromZero();

    static size_t SliceWriteCallback(char* data, size_t size, size_t count, void* slice);
    static size_t SliceHeaderCallback(char* data, size_t size, size_t count, void* slice);

private:
    bool acceptResponse();
    size_t takeData(const char* data, size_t length);

    const int m_index;
    const int64_t m_begin;
    const int64_t m_end;
    std::atomic<int64_t> m_capacity;
    CURL* m_curl = nullptr;
    curl_slist* m_headerList = nullptr;
    int64_t m_cacheCapacity = 0;
    std::atomic<int64_t> m_cachedSize { 0 };
    char* m_cache = nullptr;
    int m_status = SliceIdle;
    int m_failedTimes = 0;
    std::shared_ptr<SliceManager> m_manager;
    std::recursive_mutex m_mutex;

    // The reply of the current transfer, checked before its first byte is kept.
    int64_t m_requestOffset = 0;
    int m_responseStatus = -1;
    int64_t m_contentRangeStart = -1;
    bool m_responseChecked = false;
    bool m_responseAccepted = false;
    bool m_rangeRefused = false;
    bool m_restartFromZero = false;
};

} // namespace skein2
