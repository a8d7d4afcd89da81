/*
 * Downloads one byte range over its own curl handle and writes it into the temporary file shared
 * by the slices. start() adds the handle to the multi handle; libcurl then feeds the header
 * callback, which notes status and range start, and the write callback, which checks the reply
 * once, trims surplus bytes and passes the rest to onNewData(). m_capacity counts bytes written
 * and m_cachedSize those waiting behind them in memory, so the next write goes to m_begin +
 * m_capacity. stop() has to follow a successful start(), since it detaches the handle and flushes
 * the cache.
 */
#include "net/skein/slice_p.h"

#include "net/skein/headerparse_p.h"
#include "net/skein/options_p.h"
#include "net/skein/slicemanager_p.h"
#include "net/skein/targetfile_p.h"
#include "net/skein/verbose_p.h"
#include "net/transferpolicy_p.h"

#include <cstdlib>
#include <cstring>
#include <new>
#include <string>

namespace skein2 {

Slice::Slice(
    int index, int64_t begin, int64_t end, int64_t capacity, std::shared_ptr<SliceManager> manager)
    : m_index(index)
    , m_begin(begin)
    , m_end(end)
    , m_capacity(capacity)
    , m_manager(std::move(manager))
{ }

// Frees without flushing: bytes still in the cache are lost unless stop() ran before.
Slice::~Slice()
{
    if (m_curl) {
        curl_easy_cleanup(m_curl);
        m_curl = nullptr;
    }
    curl_slist_free_all(m_headerList);
    std::free(m_cache);
}

bool Slice::isCompleted() const
{
    // m_end is inclusive: 0 to 99 is complete at 100 bytes, such as 60 on disk and 40 cached. With
    // m_end at -1 the length is unknown, so counting cannot complete the slice.
    return m_end != -1 && m_end - m_begin + 1 == m_capacity.load() + m_cachedSize.load();
}

bool Slice::onNewData(const char* data, int64_t length)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    if (!data || length <= 0)
        return true;
    const std::shared_ptr<TargetFile> file = m_manager ? m_manager->targetFile() : nullptr;
    if (!file)
        return false;

    if (!m_cache) {
        const int64_t written = file->write(m_begin + m_capacity, data, length);
        m_capacity += written;
        return written == length;
    }

    const int64_t cached = m_cachedSize;
    if (m_cacheCapacity - cached >= length) {
        std::memcpy(m_cache + cached, data, size_t(length));
        m_cachedSize += length;
        return true;
    }
    // The new bytes do not fit, so the older cached ones go out first to keep the file order. With
    // a cache of 100 holding 80, an arriving 30 causes the 80 to be written and the 30 to be
    // cached.
    if (cached > 0) {
        m_cachedSize = 0;
        const int64_t written = file->write(m_begin + m_capacity, m_cache, cached);
        m_capacity += written;
        if (written != cached)
            return false;
    }
    // A block larger than the whole cache goes straight to the file, which is in order because the
    // cache was just emptied.
    if (length > m_cacheCapacity) {
        const int64_t written = file->write(m_begin + m_capacity, data, length);
        m_capacity += written;
        if (written != length) {
            OutputVerbose(m_manager->options()->verboseCallback,
                "[skein] Warning: only write a part of buffer to file: %lld/%lld.\n",
                (long long)written, (long long)length);
            return false;
        }
        return true;
    }
    std::memcpy(m_cache, data, size_t(length));
    m_cachedSize = length;
    return true;
}

bool Slice::flushToDisk()
{
    if (!m_cache)
        return true;
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    // The count drops to zero even if the write falls short. m_capacity grows only by what was
    // written, so the next start() asks for the lost tail again.
    const int64_t cached = m_cachedSize.exchange(0);
    if (cached <= 0)
        return true;
    const std::shared_ptr<TargetFile> file = m_manager ? m_manager->targetFile() : nullptr;
    const int64_t written = file ? file->write(m_begin + m_capacity, m_cache, cached) : 0;
    m_capacity += written;
    if (written != cached) {
        if (m_manager) {
            OutputVerbose(m_manager->options()->verboseCallback,
                "[skein] Slice[%d] flush to disk failed: %lld/%lld.\n", m_index, (long long)written,
                (long long)cached);
        }
        return false;
    }
    return true;
}

void Slice::restartFromZero()
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    m_cachedSize = 0;
    m_capacity = 0;
    m_restartFromZero = false;
}

// Decides once per transfer and remembers the answer until start() clears it. A body may be kept
// only if it begins at m_requestOffset: a 206 has to name that offset, while a 200 begins at byte
// 0. So a 200 marks a ranged slice as refused, even at offset 0, and an unranged slice resuming at
// 5000 as one to restart. responseAccepted() runs the same check for a reply that had no body.
bool Slice::acceptResponse()
{
    if (m_responseChecked)
        return m_responseAccepted;
    m_responseChecked = true;
    m_responseAccepted = false;
    if (m_end != -1) {
        if (m_responseStatus == 206 && m_contentRangeStart == m_requestOffset)
            m_responseAccepted = true;
        else if (m_responseStatus == 200)
            m_rangeRefused = true;
    } else if (m_requestOffset == 0) {
        m_responseAccepted
            = m_responseStatus == 200 || (m_responseStatus == 206 && m_contentRangeStart == 0);
    } else if (m_responseStatus == 206 && m_contentRangeStart == m_requestOffset) {
        m_responseAccepted = true;
    } else if (m_responseStatus == 200) {
        m_restartFromZero = true;
    }
    return m_responseAccepted;
}

size_t Slice::takeData(const char* data, size_t length)
{
    if (!acceptResponse())
        return 0;
    // Never more than the slice (or a known file) holds: whatever a server
    // sends past it is not this slice's data.
    int64_t room = -1;
    // For bytes 100 to 199 with 60 on disk and 30 cached, 200 - 100 - 60 - 30 leaves room for 10.
    // If 16 arrive, 10 are kept and 10 is returned; libcurl takes the short count as a write error
    // and ends the transfer, so a complete slice can still end with an error.
    if (m_end != -1)
        room = m_end + 1 - m_begin - m_capacity - m_cachedSize;
    else if (m_manager && m_manager->originFileSize() >= 0)
        room = m_manager->originFileSize() - m_capacity - m_cachedSize;
    size_t take = length;
    if (room >= 0 && int64_t(length) > room)
        take = size_t(room);
    if (take > 0 && !onNewData(data, int64_t(take)))
        return 0;
    return take;
}

size_t Slice::SliceWriteCallback(char* data, size_t size, size_t count, void* slice)
{
    return static_cast<Slice*>(slice)->takeData(data, size * count);
}

size_t Slice::SliceHeaderCallback(char* data, size_t size, size_t count, void* slice)
{
    Slice* self = static_cast<Slice*>(slice);
    const size_t length = size * count;
    const int status = parseStatusLine(data, length);
    // libcurl passes on the headers of every response, redirects included. Each status line
    // therefore clears the range start of the response before it, so that the last one is judged
    // on its own headers.
    if (status >= 0) {
        self->m_responseStatus = status;
        self->m_contentRangeStart = -1;
    } else {
        const int64_t start = parseContentRangeStart(data, length);
        if (start >= 0)
            self->m_contentRangeStart = start;
    }
    return length;
}

Result Slice::start(CURLM* multi, int64_t cacheSize, int64_t maxSpeed)
{
    if (!m_manager || !m_manager->options())
        return UNKNOWN_ERROR;
    const Options* options = m_manager->options();
    const auto& log = options->verboseCallback;

    m_status = SliceDownloading;
    {
        std::lock_guard<std::recursive_mutex> lock(m_mutex);
        // A restart needs stop() first: it writes out the cache that is freed here and releases
        // the handle that curl_easy_init() replaces below.
        std::free(m_cache);
        m_cache = nullptr;
        m_cacheCapacity = 0;
        if (cacheSize > 0) {
            m_cache = static_cast<char*>(std::malloc(size_t(cacheSize)));
            if (m_cache)
                m_cacheCapacity = cacheSize;
        }
    }

    auto giveUp = [this](Result result) {
        if (m_curl) {
            curl_easy_cleanup(m_curl);
            m_curl = nullptr;
        }
        curl_slist_free_all(m_headerList);
        m_headerList = nullptr;
        std::lock_guard<std::recursive_mutex> lock(m_mutex);
        std::free(m_cache);
        m_cache = nullptr;
        m_cacheCapacity = 0;
        m_status = SliceCannotStart;
        return result;
    };

    m_curl = curl_easy_init();
    if (!m_curl) {
        OutputVerbose(log, "[skein] curl_easy_init failed.\n");
        return giveUp(INIT_CURL_FAILED);
    }
    const std::string redirect = m_manager->redirectUrl();
    const std::string& url = redirect.empty() ? options->url : redirect;
    curl_easy_setopt(m_curl, CURLOPT_VERBOSE, 0L);
    curl_easy_setopt(m_curl, CURLOPT_URL, url.c_str());
    if (!options->proxy.empty())
        curl_easy_setopt(m_curl, CURLOPT_PROXY, options->proxy.c_str());
    // No signals, verification on, the library's CA file.
    reelkit::TransferPolicy::applyTo(m_curl);
    curl_easy_setopt(m_curl, CURLOPT_FOLLOWLOCATION, 1L);
    if (options->minSpeed == -1) {
        curl_easy_setopt(m_curl, CURLOPT_LOW_SPEED_LIMIT, 0L);
        curl_easy_setopt(m_curl, CURLOPT_LOW_SPEED_TIME, 0L);
    } else {
        curl_easy_setopt(m_curl, CURLOPT_LOW_SPEED_LIMIT, long(options->minSpeed));
        curl_easy_setopt(m_curl, CURLOPT_LOW_SPEED_TIME, long(options->minSpeedDuration));
    }
    curl_easy_setopt(m_curl, CURLOPT_NOPROGRESS, 1L);
    if (maxSpeed > 0)
        curl_easy_setopt(m_curl, CURLOPT_MAX_RECV_SPEED_LARGE, curl_off_t(maxSpeed));
    curl_easy_setopt(m_curl, CURLOPT_FORBID_REUSE, 0L);
    curl_easy_setopt(m_curl, CURLOPT_WRITEFUNCTION, &Slice::SliceWriteCallback);
    curl_easy_setopt(m_curl, CURLOPT_WRITEDATA, this);
    curl_easy_setopt(m_curl, CURLOPT_HEADERFUNCTION, &Slice::SliceHeaderCallback);
    curl_easy_setopt(m_curl, CURLOPT_HEADERDATA, this);
    curl_slist_free_all(m_headerList);
    m_headerList = nullptr;
    // libcurl keeps a pointer to this list instead of copying it, so it is a member that lives
    // until the transfer ends.
    for (const auto& header : options->headers)
        m_headerList
            = curl_slist_append(m_headerList, (header.first + ": " + header.second).c_str());
    if (m_headerList)
        curl_easy_setopt(m_curl, CURLOPT_HTTPHEADER, m_headerList);

    // Resumes behind the bytes already written: m_begin 1000 with 250 written gives 1250. The
    // reply fields are cleared too, so that the last transfer's verdict cannot pass for this
    // one's.
    m_requestOffset = m_begin + m_capacity;
    m_responseStatus = -1;
    m_contentRangeStart = -1;
    m_responseChecked = false;
    m_responseAccepted = false;
    m_rangeRefused = false;
    m_restartFromZero = false;
    if (m_end == -1) {
        const CURLcode code
            = curl_easy_setopt(m_curl, CURLOPT_RESUME_FROM_LARGE, curl_off_t(m_requestOffset));
        OutputVerbose(log, "[skein] CURLOPT_RESUME_FROM_LARGE: %ld.\n", long(m_requestOffset));
        if (code != CURLE_OK) {
            OutputVerbose(log, "[skein] CURLOPT_RESUME_FROM_LARGE failed: %ld(%s).\n", long(code),
                curl_easy_strerror(code));
            return giveUp(SET_CURL_OPTION_FAILED);
        }
    } else {
        // Both ends are inclusive. A full slice of 100 to 199 would ask for "200-199", so only
        // incomplete slices may be started.
        const std::string range = std::to_string(m_requestOffset) + "-" + std::to_string(m_end);
        const CURLcode code = curl_easy_setopt(m_curl, CURLOPT_RANGE, range.c_str());
        OutputVerbose(log, "[skein] CURLOPT_RANGE: %s.\n", range.c_str());
        if (code != CURLE_OK) {
            OutputVerbose(log, "[skein] CURLOPT_RANGE failed: %ld(%s).\n", long(code),
                curl_easy_strerror(code));
            return giveUp(SET_CURL_OPTION_FAILED);
        }
    }

    const CURLMcode added = curl_multi_add_handle(multi, m_curl);
    if (added != CURLM_OK) {
        OutputVerbose(log, "[skein] curl_multi_add_handle failed: %ld(%s).\n", long(added),
            curl_multi_strerror(added));
        return giveUp(ADD_CURL_HANDLE_FAILED);
    }
    return SUCCESSED;
}

Result Slice::stop(CURLM* multi)
{
    if (m_curl) {
        if (multi) {
            const CURLMcode code = curl_multi_remove_handle(multi, m_curl);
            if (code != CURLM_OK && code != CURLM_CALL_MULTI_PERFORM && m_manager) {
                OutputVerbose(m_manager->options()->verboseCallback,
                    "[skein] curl_multi_remove_handle failed: %ld(%s).\n", long(code),
                    curl_multi_strerror(code));
            }
        }
        curl_slist_free_all(m_headerList);
        m_headerList = nullptr;
        curl_easy_cleanup(m_curl);
        m_curl = nullptr;
    }
    // Flushing waits until the handle is gone, so no callback of this transfer can add bytes
    // afterwards. A second stop() finds no handle and no cache and succeeds.
    const bool flushed = flushToDisk();
    {
        std::lock_guard<std::recursive_mutex> lock(m_mutex);
        std::free(m_cache);
        m_cache = nullptr;
        m_cacheCapacity = 0;
    }
    return flushed ? SUCCESSED : FLUSH_TMP_FILE_FAILED;
}

bool Slice::responseAccepted()
{
    return acceptResponse();
}

} // namespace skein2
