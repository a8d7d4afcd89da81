#pragma once

#include "net/skein/skein.h"

#include <atomic>
#include <cstdio>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace skein2 {

class Options;

// The pre-sized temporary file that every slice writes into at its offset.
// Each operation holds the file's lock, so a seek and its write never
// interleave with another slice's.
class TargetFile
{
public:
    explicit TargetFile(const std::string& path);
    virtual ~TargetFile();
    TargetFile(const TargetFile&) = delete;
    TargetFile& operator=(const TargetFile&) = delete;

    // Creates the file at its full size (refused at once when the disk
    // cannot hold it) and opens it; its blocks are reserved by
    // reserveInBackground.
    bool createFixedSize(int64_t size);
    // Reserves the blocks of the given (offset, length) ranges, in that
    // order, on a thread of its own, while the slices already write there;
    // the thread ends at close. The slices need not wait for the whole
    // reservation, which on some file systems takes long (tmpfs fills every
    // page); the disk's room was checked when the file was made.
    void reserveInBackground(std::vector<std::pair<int64_t, int64_t>> ranges);
    bool open();
    void close();
    bool isOpen() const;
    int64_t fileSize();
    std::string filePath() const;
    // Bytes written at `offset` (0 when nothing was).
    int64_t write(int64_t offset, const char* data, int64_t length);
    // Flushes and asks the OS to put the data on disk.
    bool sync();
    bool renameTo(const std::string& newPath);
    Result calculateFileHash(const Options* options, std::string& digest);
    Result calculateFileMd5(const Options* options, std::string& digest);

private:
    void stopReserving();

    int64_t m_position = 0;
    std::string m_path;
    FILE* m_stream = nullptr;
    mutable std::recursive_timed_mutex m_mutex;
    std::thread m_reserver;
    std::atomic<bool> m_stopReserving { false };
    std::atomic<int> m_writersWaiting { 0 };
};

} // namespace skein2
