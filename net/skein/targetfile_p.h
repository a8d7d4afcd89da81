#pragma once

#include "net/skein/skein.h"

#include <cstdio>
#include <mutex>
#include <string>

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

    bool createFixedSize(int64_t size);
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
    int64_t m_position = 0;
    std::string m_path;
    FILE* m_stream = nullptr;
    mutable std::recursive_mutex m_mutex;
};

} // namespace skein2
