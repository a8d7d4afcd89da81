#include "net/skein/targetfile_p.h"

#include "net/skein/filehash_p.h"
#include "net/skein/options_p.h"
#include "net/skein/skeinfile_p.h"
#include "platform/filespace.h"

#include <algorithm>
#include <chrono>
#include <unistd.h>

namespace skein2 {

namespace {

// Each reservation call holds the file's lock in the kernel for its length
// (a tmpfs fills and clears the pages meanwhile), and a write waits for it.
constexpr int64_t kReservePiece = 128 * 1024;

} // namespace

TargetFile::TargetFile(const std::string& path)
    : m_path(path)
{ }

TargetFile::~TargetFile()
{
    close();
}

bool TargetFile::createFixedSize(int64_t size)
{
    std::lock_guard<std::recursive_timed_mutex> lock(m_mutex);
    if (m_stream)
        return false;
    if (!CreateSizedFile(m_path, size < 0 ? 0 : size))
        return false;
    return open();
}

void TargetFile::reserveInBackground(std::vector<std::pair<int64_t, int64_t>> ranges)
{
    std::lock_guard<std::recursive_timed_mutex> lock(m_mutex);
    if (!m_stream || m_reserver.joinable() || ranges.empty())
        return;
    const int fd = fileno(m_stream);
    m_stopReserving = false;
    m_reserver = std::thread([this, fd, ranges = std::move(ranges)] {
        for (const auto& range : ranges) {
            for (int64_t done = 0; done < range.second; done += kReservePiece) {
                // Each piece under the file's own lock: a write waits for
                // the piece asleep, where the kernel's lock would have it
                // spin. The lock is taken in short tries so that close(),
                // which holds it, can end this thread.
                while (!m_mutex.try_lock_for(std::chrono::milliseconds(1))) {
                    if (m_stopReserving)
                        return;
                }
                std::unique_lock<std::recursive_timed_mutex> lock(m_mutex, std::adopt_lock);
                if (m_stopReserving)
                    return;
                // A file system that cannot reserve keeps the file sparse; a
                // disk that filled up since the file was made fails the
                // writes there in their turn, and they keep what they wrote.
                const bool reserved = reelkit::platform::reserveFileRange(
                    fd, range.first + done, std::min(kReservePiece, range.second - done));
                lock.unlock();
                if (!reserved)
                    return;
                // A write that waited goes first.
                while (m_writersWaiting > 0 && !m_stopReserving)
                    std::this_thread::yield();
            }
        }
    });
}

void TargetFile::stopReserving()
{
    m_stopReserving = true;
    if (m_reserver.joinable())
        m_reserver.join();
}

bool TargetFile::open()
{
    std::lock_guard<std::recursive_timed_mutex> lock(m_mutex);
    if (m_stream)
        return false;
    m_stream = OpenFile(m_path, "rb+");
    m_position = 0;
    if (!m_stream)
        return false;
    // Every write is flushed at once anyway; unbuffered, each one reaches
    // the file as one system call and is not copied again.
    std::setvbuf(m_stream, nullptr, _IONBF, 0);
    return true;
}

void TargetFile::close()
{
    std::lock_guard<std::recursive_timed_mutex> lock(m_mutex);
    // The reserving thread uses the descriptor: it ends first.
    stopReserving();
    if (!m_stream)
        return;
    std::fflush(m_stream);
    CloseFile(m_stream);
    m_stream = nullptr;
}

bool TargetFile::isOpen() const
{
    std::lock_guard<std::recursive_timed_mutex> lock(m_mutex);
    return m_stream != nullptr;
}

int64_t TargetFile::fileSize()
{
    std::lock_guard<std::recursive_timed_mutex> lock(m_mutex);
    if (!m_stream)
        return GetFileSize(m_path);
    const int64_t size = GetStreamSize(m_stream);
    SeekFile(m_stream, m_position, SEEK_SET);
    return size;
}

std::string TargetFile::filePath() const
{
    std::lock_guard<std::recursive_timed_mutex> lock(m_mutex);
    return m_path;
}

int64_t TargetFile::write(int64_t offset, const char* data, int64_t length)
{
    ++m_writersWaiting;
    std::lock_guard<std::recursive_timed_mutex> lock(m_mutex);
    --m_writersWaiting;
    if (!m_stream || !data || length <= 0 || offset < 0)
        return 0;
    if (offset != m_position) {
        if (SeekFile(m_stream, offset, SEEK_SET) != 0)
            return 0;
        m_position = offset;
    }
    const size_t written = std::fwrite(data, 1, size_t(length), m_stream);
    if (std::fflush(m_stream) != 0 && written == size_t(length)) {
        // The bytes did not leave the stream buffer: where they stand is unknown.
        m_position = -1;
        return 0;
    }
    m_position += int64_t(written);
    return int64_t(written);
}

bool TargetFile::sync()
{
    std::lock_guard<std::recursive_timed_mutex> lock(m_mutex);
    if (!m_stream)
        return false;
    return std::fflush(m_stream) == 0 && ::fdatasync(fileno(m_stream)) == 0;
}

bool TargetFile::renameTo(const std::string& newPath)
{
    std::lock_guard<std::recursive_timed_mutex> lock(m_mutex);
    close();
    return RenameFile(m_path, newPath);
}

Result TargetFile::calculateFileHash(const Options* options, std::string& digest)
{
    std::lock_guard<std::recursive_timed_mutex> lock(m_mutex);
    const HashType type = options ? options->hashType : MD5;
    // A digest of the open stream moves it; the next write seeks again.
    m_position = -1;
    switch (type) {
    case MD5:
        return m_stream ? ComputeStreamMd5(m_stream, digest, options)
                        : ComputeFileMd5(m_path, digest, options);
    case NoDigest:
        digest.clear();
        return SUCCESSED;
    case SHA1:
        return m_stream ? ComputeStreamSha1(m_stream, digest, options)
                        : ComputeFileSha1(m_path, digest, options);
    case SHA256:
        return m_stream ? ComputeStreamSha256(m_stream, digest, options)
                        : ComputeFileSha256(m_path, digest, options);
    }
    return CALCULATE_HASH_FAILED;
}

Result TargetFile::calculateFileMd5(const Options* options, std::string& digest)
{
    std::lock_guard<std::recursive_timed_mutex> lock(m_mutex);
    m_position = -1;
    return m_stream ? ComputeStreamMd5(m_stream, digest, options)
                    : ComputeFileMd5(m_path, digest, options);
}

} // namespace skein2
