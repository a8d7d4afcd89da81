#pragma once

#include "net/skein/skein.h"

#include <curl/curl.h>

#include <atomic>
#include <memory>
#include <mutex>
#include <vector>

namespace skein2 {

class Options;
class Slice;
class TargetFile;

// The slices of one job, its temporary file and its resume index.
class SliceManager : public std::enable_shared_from_this<SliceManager>
{
public:
    SliceManager(Options* options, const std::string& redirectUrl);
    virtual ~SliceManager();

    static std::string makeIndexFilePath(const std::string& targetPath);
    std::string indexFilePath() const { return m_indexFilePath; }

    Result makeSlices(bool rangeSupport);
    Result loadExistSlice(int64_t fileSize, const std::string& contentMd5);
    bool flushIndexFile();
    bool flushAllSlices();
    void releaseSlices();
    void dumpSlices() const;
    // Drops every slice for one unranged slice from byte 0 (a server that
    // ignores range requests); the caller has stopped the old ones.
    void switchToSingleSlice();

    int idleSliceCount() const;
    std::shared_ptr<Slice> firstSliceWithStatus(int status) const;
    std::shared_ptr<Slice> sliceByCurlHandle(CURL* handle) const;
    std::vector<std::shared_ptr<Slice>> slices() const;
    int64_t totalDownloaded() const;

    void setOriginFileSize(int64_t size) { m_fileSize = size; }
    int64_t originFileSize() const { return m_fileSize; }
    void setContentMd5(const std::string& md5) { m_contentMd5 = md5; }
    std::string redirectUrl() const { return m_redirectUrl; }
    std::shared_ptr<TargetFile> targetFile() const;
    const Options* options() const { return m_options; }

    Result finishDownloadProgress(bool verify, CURLM* multi);
    Result checkCompletedAndHash(bool verify);

private:
    // The blocks the incomplete slices have yet to write, reserved while
    // they write (TargetFile::reserveInBackground).
    void reserveRemainingSpace();

    std::string m_redirectUrl;
    std::atomic<int64_t> m_fileSize { -1 };
    std::string m_contentMd5;
    std::string m_indexFilePath;
    std::vector<std::shared_ptr<Slice>> m_slices;
    std::shared_ptr<TargetFile> m_targetFile;
    Options* m_options;
    // The reporters read the slice list from their own threads.
    mutable std::mutex m_mutex;
};

// The slice ranges for a file: (index, begin, end) triples.
struct SliceRange
{
    int index;
    int64_t begin;
    int64_t end;
};
std::vector<SliceRange> planSlices(
    int64_t fileSize, bool rangeSupport, SlicePolicy policy, int64_t policyValue);

} // namespace skein2
