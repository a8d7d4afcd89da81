#pragma once

#include "reelkit_export.h"

#include <cstdint>
#include <functional>
#include <future>
#include <map>
#include <string>

// The resumable download engine: one URL to one file, fetched in byte-range
// slices over several connections into a pre-sized temporary file beside the
// target, with a resume index so that a stopped or killed download carries
// on. Texts are UTF-8; callbacks run on the engine's own threads.
namespace skein2 {

enum Result : int
{
    SUCCESSED = 0,
    UNKNOWN_ERROR = 1,
    INVALID_URL = 2,
    INVALID_INDEX_FORMAT = 3,
    INVALID_TARGET_FILE_PATH = 4,
    INVALID_THREAD_NUM = 5,
    INVALID_HASH_POLICY = 6,
    INVALID_SLICE_POLICY = 7,
    INVALID_NETWORK_CONN_TIMEOUT = 8,
    INVALID_NETWORK_READ_TIMEOUT = 9,
    INVALID_FETCH_FILE_INFO_RETRY_TIMES = 10,
    ALREADY_DOWNLOADING = 11,
    CANCELED = 12,
    RENAME_TMP_FILE_FAILED = 13,
    OPEN_INDEX_FILE_FAILED = 14,
    TMP_FILE_EXPIRED = 15,
    INIT_CURL_FAILED = 16,
    INIT_CURL_MULTI_FAILED = 17,
    SET_CURL_OPTION_FAILED = 18,
    ADD_CURL_HANDLE_FAILED = 19,
    CREATE_TARGET_FILE_FAILED = 20,
    CREATE_TMP_FILE_FAILED = 21,
    OPEN_TMP_FILE_FAILED = 22,
    URL_DIFFERENT = 23,
    TMP_FILE_SIZE_ERROR = 24,
    TMP_FILE_CANNOT_RW = 25,
    FLUSH_TMP_FILE_FAILED = 26,
    UPDATE_INDEX_FILE_FAILED = 27,
    SLICE_DOWNLOAD_FAILED = 28,
    HASH_VERIFY_NOT_PASS = 29,
    CALCULATE_HASH_FAILED = 30,
    FETCH_FILE_INFO_FAILED = 31,
    REDIRECT_URL_DIFFERENT = 32,
};

enum DownloadState : int
{
    Stopped = 0,
    Downloading = 1,
    Paused = 2
};

// 0: one slice up to 15728640 bytes, else slices of 0xA00000 bytes;
// 1: slices of a fixed size; 2: a fixed number of slices.
enum SlicePolicy : int
{
    Auto = 0,
    FixedSize = 1,
    FixedNum = 2
};

// 0: always verify; 1: only when the server gave no size; other: never.
enum HashVerifyPolicy : int
{
    AlwaysVerify = 0,
    OnlyNoFileSize = 1
};

// 1 computes no digest, so verification against an expected hash fails.
enum HashType : int
{
    MD5 = 0,
    NoDigest = 1,
    SHA1 = 2,
    SHA256 = 3
};

// The text of a result code ("SUCCESSED" ...); "Unknow" outside 0-32.
REELKIT_EXPORT const char* GetResultString(int code);

class EventImpl;

// A flag that threads can wait for. Not copyable.
class REELKIT_EXPORT Event
{
public:
    Event();
    explicit Event(bool setted);
    ~Event();
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

    void set();
    void unset();
    bool isSetted() const;
    // Waits up to ms milliseconds for the flag (returns at once for ms <= 0);
    // the flag as it is on return.
    bool wait(int ms);

private:
    EventImpl* m_impl;
};

class Options;

class REELKIT_EXPORT Skein
{
public:
    using ResultCallback = std::function<void(Result)>;
    using ProgressCallback = std::function<void(int64_t total, int64_t downloaded)>;
    using SpeedCallback = std::function<void(int64_t bytesPerSecond)>;
    using VerboseCallback = std::function<void(const std::string&)>;

    Skein();
    // Waits for a running worker to end (it does not stop it).
    ~Skein();
    Skein(const Skein&) = delete;
    Skein& operator=(const Skein&) = delete;

    // Process-wide libcurl set-up (once per process) and clean-up.
    static void GlobalInit();
    static void GlobalUnInit();

    std::shared_future<Result> start(const std::string& url, const std::string& targetFilePath,
        ResultCallback resultCallback = ResultCallback(),
        ProgressCallback progressCallback = ProgressCallback(),
        SpeedCallback speedCallback = SpeedCallback());
    void stop();
    void pause();
    void resume();
    DownloadState state() const;
    std::shared_future<Result> futureResult() const;
    int64_t originFileSize() const;
    std::string url() const;
    std::string targetFilePath() const;

    // Refused with ALREADY_DOWNLOADING while a job is busy.
    Result setThreadNum(int threadNum);
    int threadNum() const;
    Result setDiskCacheSize(int bytes);
    int diskCacheSize() const;
    Result setMaxDownloadSpeed(int bytesPerSecond);
    int maxDownloadSpeed() const;
    Result setMinDownloadSpeed(int bytesPerSecond, int durationSeconds);
    int minDownloadSpeed() const;
    int minDownloadSpeedDuration() const;
    Result setHashVerifyPolicy(HashVerifyPolicy policy, HashType type, const std::string& hash);
    void hashVerifyPolicy(HashVerifyPolicy& policy, HashType& type, std::string& hash) const;

    Result setNetworkConnectionTimeout(int ms);
    int networkConnectionTimeout() const;
    Result setFetchFileInfoRetryTimes(int times);
    int fetchFileInfoRetryTimes() const;
    Result setFetchFileInfoHeadMethod(bool head);
    bool fetchFileInfoHeadMethod() const;
    Result setContentMd5Enabled(bool enabled);
    bool contentMd5Enabled() const;
    Result setRedirectedUrlCheckEnabled(bool enabled);
    bool redirectedUrlCheckEnabled() const;
    Result setTmpFileExpiredTime(int seconds);
    int tmpFileExpiredTime() const;
    Result setSlicePolicy(SlicePolicy policy, int64_t value);
    void slicePolicy(SlicePolicy& policy, int64_t& value) const;
    Result setHttpHeaders(const std::multimap<std::string, std::string>& headers);
    std::multimap<std::string, std::string> httpHeaders() const;
    Result setProxy(const std::string& proxy);
    std::string proxy() const;
    Result setStopEvent(Event* event);
    Event* stopEvent() const;
    void setVerboseOutput(VerboseCallback callback);

private:
    bool busy() const;

    Options* m_options;
};

} // namespace skein2
