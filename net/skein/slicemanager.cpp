/*
 * Plans the slices of a download, saves their progress for resuming and turns the temporary file
 * into the target. loadExistSlice() rebuilds slices from the index file, or makeSlices() plans new
 * ones; the slices write to the shared temporary file, flushIndexFile() records how far each got,
 * and finishDownloadProgress() stops them, checks the result if asked, renames the file and drops
 * the index. m_mutex guards the slice list and the file pointer, and methods loop over copies
 * taken under it. Slices and manager own each other through shared pointers, so releaseSlices() is
 * needed to free them.
 */
#include "net/skein/slicemanager_p.h"

#include "net/skein/options_p.h"
#include "net/skein/resumeindex_p.h"
#include "net/skein/skeinfile_p.h"
#include "net/skein/slice_p.h"
#include "net/skein/targetfile_p.h"
#include "net/skein/verbose_p.h"
#include "platform/durablefile.h"

#include <QByteArray>

#include <cerrno>
#include <ctime>

namespace skein2 {

namespace {

// The server's Content-MD5 as lower-case hexadecimal. Servers send either
// the hexadecimal digest or, as the header's standard has it, the base64 of
// the 16 digest bytes; the latter is turned into hexadecimal so that a
// correct header is never taken for a mismatch.
std::string contentMd5AsHex(const std::string& value)
{
    // 16 bytes encode to 24 base64 characters, the last two being "==", while a hexadecimal MD5
    // has 32, so the length tells them apart.
    if (value.size() == 24 && value.compare(22, 2, "==") == 0) {
        const QByteArray digest = QByteArray::fromBase64(
            QByteArray::fromStdString(value), QByteArray::AbortOnBase64DecodingErrors);
        if (digest.size() == 16)
            return digest.toHex().toStdString();
    }
    return asciiToLower(value);
}

} // namespace

// Returns inclusive ranges that follow each other without gaps, numbered from 1. An unknown size
// or a server without ranges gives a single open-ended slice, index 0 with end -1. Auto keeps
// files up to 15 MiB whole and cuts larger ones every 10 MiB: 25 MiB gives 10, 10 and 5.
std::vector<SliceRange> planSlices(
    int64_t fileSize, bool rangeSupport, SlicePolicy policy, int64_t policyValue)
{
    std::vector<SliceRange> ranges;
    if (fileSize < 0 || !rangeSupport) {
        ranges.push_back({ 0, 0, -1 });
        return ranges;
    }
    int64_t length = 0;
    if (policy == Auto)
        length = fileSize <= 15728640 ? fileSize : 0xA00000;
    else if (policy == FixedSize)
        length = policyValue;
    else if (policy == FixedNum)
        length = policyValue < 1 ? 0 : fileSize / policyValue;
    // The list stays empty for an empty file under Auto, a policy value below 1, or more FixedNum
    // parts than the file has bytes.
    if (length <= 0)
        return ranges;
    int64_t begin = 0;
    for (int index = 1;; ++index) {
        int64_t end = std::min(begin + length, fileSize) - 1;
        // The last part takes the remainder of the division: 10 bytes in 3 parts give 0-2, 3-5 and
        // 6-9.
        if (policy == FixedNum && index == policyValue)
            end = fileSize - 1;
        ranges.push_back({ index, begin, end });
        if (end >= fileSize - 1)
            break;
        begin = end + 1;
    }
    return ranges;
}

SliceManager::SliceManager(Options* options, const std::string& redirectUrl)
    : m_redirectUrl(redirectUrl)
    , m_indexFilePath(makeIndexFilePath(options ? options->targetFilePath : std::string()))
    , m_options(options)
{ }

SliceManager::~SliceManager() = default;

std::string SliceManager::makeIndexFilePath(const std::string& targetPath)
{
    if (targetPath.empty())
        return std::string();
    return JoinPath(GetFileDir(targetPath), GetFileName(targetPath) + ".pffindex");
}

std::shared_ptr<TargetFile> SliceManager::targetFile() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_targetFile;
}

// Hands out a copy so that callers can loop without m_mutex. Flushing a slice calls targetFile(),
// which locks the same non-recursive mutex and would deadlock if the loop held it.
std::vector<std::shared_ptr<Slice>> SliceManager::slices() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_slices;
}

// Needs m_fileSize set, and a manager owned by a shared_ptr for shared_from_this(). The slices are
// published before reserveRemainingSpace() is called, because it reads them.
Result SliceManager::makeSlices(bool rangeSupport)
{
    auto file = std::make_shared<TargetFile>(m_options->targetFilePath + ".skein");
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_slices.clear();
        m_targetFile = file;
    }
    if (!file->createFixedSize(m_fileSize)) {
        OutputVerbose(
            m_options->verboseCallback, "[skein] Create target file failed, GLE: %d.\n", errno);
        return CREATE_TARGET_FILE_FAILED;
    }
    std::vector<std::shared_ptr<Slice>> made;
    for (const SliceRange& r :
        planSlices(m_fileSize, rangeSupport, m_options->slicePolicy, m_options->slicePolicyValue))
        made.push_back(std::make_shared<Slice>(r.index, r.begin, r.end, 0, shared_from_this()));
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_slices = std::move(made);
    }
    reserveRemainingSpace();
    dumpSlices();
    return SUCCESSED;
}

void SliceManager::reserveRemainingSpace()
{
    const std::shared_ptr<TargetFile> file = targetFile();
    if (!file || m_fileSize <= 0)
        return;
    // Slice order is start order, so the first slices to write come first.
    std::vector<std::pair<int64_t, int64_t>> ranges;
    for (const auto& slice : slices()) {
        if (slice->end() == -1 || slice->end() >= m_fileSize)
            continue;
        // For a slice of 100 to 199 with 40 bytes written, 60 bytes from 140 on are reserved. A
        // full one gives 200, past its end, and is skipped.
        const int64_t from = slice->begin() + slice->capacity();
        if (from <= slice->end())
            ranges.emplace_back(from, slice->end() + 1 - from);
    }
    file->reserveInBackground(std::move(ranges));
}

// Replaces the plan by one open-ended slice that writes from byte 0 over whatever the old slices
// left in the same temporary file. The old slices need stop() first, as that takes their handles
// off the multi handle.
void SliceManager::switchToSingleSlice()
{
    auto single = std::make_shared<Slice>(0, 0, -1, 0, shared_from_this());
    std::lock_guard<std::mutex> lock(m_mutex);
    m_slices.clear();
    m_slices.push_back(single);
}

// Members change only after every check has passed, so a failed load leaves the manager as it was.
Result SliceManager::loadExistSlice(int64_t fileSize, const std::string& contentMd5)
{
    const auto& log = m_options->verboseCallback;
    FILE* stream = OpenFile(m_indexFilePath, "rb");
    if (!stream)
        return OPEN_INDEX_FILE_FAILED;
    std::string bytes;
    char buffer[4096];
    size_t n = 0;
    while ((n = std::fread(buffer, 1, sizeof buffer, stream)) > 0)
        bytes.append(buffer, n);
    CloseFile(stream);

    IndexRecord record;
    std::string error;
    switch (parseIndex(bytes, m_options->targetFilePath + ".skein", &record, &error)) {
    case IndexParse::BadMagic:
        return INVALID_INDEX_FORMAT;
    case IndexParse::BadContent:
        OutputVerbose(log, "[skein] Load exist slice exception: %s.\n", error.c_str());
        return INVALID_INDEX_FORMAT;
    case IndexParse::Ok:
        break;
    }

    // A negative limit turns expiry off. With a limit of 600, a record 600 seconds old still loads
    // and one of 601 does not.
    if (m_options->tmpFileExpiredTime >= 0
        && int64_t(std::time(nullptr)) - record.updateTime > m_options->tmpFileExpiredTime)
        return TMP_FILE_EXPIRED;
    if (record.fileSize != fileSize) {
        OutputVerbose(log, "[skein] File size has changed, tmp file expired: %lld -> %lld.\n",
            (long long)record.fileSize, (long long)fileSize);
        return TMP_FILE_EXPIRED;
    }
    if (m_options->contentMd5Check && asciiToLower(record.contentMd5) != asciiToLower(contentMd5)) {
        OutputVerbose(log, "[skein] Content md5 has changed, tmp file expired: %s -> %s.\n",
            record.contentMd5.c_str(), contentMd5.c_str());
        return TMP_FILE_EXPIRED;
    }
    if (record.tmpFilePath.empty() || !IsFileReadWritable(record.tmpFilePath))
        return TMP_FILE_CANNOT_RW;
    auto file = std::make_shared<TargetFile>(record.tmpFilePath);
    if (!file->open())
        return OPEN_TMP_FILE_FAILED;
    // The temporary file is given its full length when it is created. A differing size therefore
    // means it is not the file the index describes, while a matching one says nothing about
    // progress, which comes from each slice's capacity.
    if (file->fileSize() != fileSize)
        return TMP_FILE_SIZE_ERROR;
    if (record.url != m_options->url)
        return URL_DIFFERENT;
    if (m_options->redirectedUrlCheck && record.redirectUrl != m_redirectUrl)
        return REDIRECT_URL_DIFFERENT;

    std::vector<std::shared_ptr<Slice>> rebuilt;
    for (const IndexSlice& s : record.slices)
        rebuilt.push_back(
            std::make_shared<Slice>(s.index, s.begin, s.end, s.capacity, shared_from_this()));
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_slices = std::move(rebuilt);
        m_targetFile = file;
    }
    m_contentMd5 = contentMd5;
    m_fileSize = fileSize;
    // A job that ended before its file was reserved whole reserves the rest.
    reserveRemainingSpace();
    OutputVerbose(log, "[skein] Load exist slice success.\n");
    dumpSlices();
    return SUCCESSED;
}

bool SliceManager::flushIndexFile()
{
    if (m_indexFilePath.empty())
        return false;
    const std::shared_ptr<TargetFile> file = targetFile();
    // The index must never claim bytes that are not on disk yet.
    if (file && file->isOpen() && !file->sync())
        return false;

    IndexRecord record;
    record.contentMd5 = m_contentMd5;
    record.fileSize = m_fileSize;
    record.redirectUrl = m_redirectUrl;
    record.tmpFilePath = file ? file->filePath() : std::string();
    record.updateTime = int64_t(std::time(nullptr));
    record.url = m_options->url;
    // Only capacity is recorded, not the cached bytes, so a resume after a crash fetches those
    // again.
    for (const auto& slice : slices())
        record.slices.push_back(
            { slice->index(), slice->begin(), slice->end(), slice->capacity() });

    std::string bytes;
    std::string error;
    if (!serializeIndex(record, &bytes, &error)) {
        OutputVerbose(m_options->verboseCallback, "[skein] Skip writing the index file: %s.\n",
            error.c_str());
        return false;
    }
    // Written beside and renamed over, readable by the user alone: it holds
    // the full URL.
    return reelkit::platform::writeFileReplacing(m_indexFilePath, bytes, 0600);
}

bool SliceManager::flushAllSlices()
{
    bool ok = true;
    for (const auto& slice : slices()) {
        if (!slice->flushToDisk())
            ok = false;
    }
    return ok;
}

// The members are swapped out under the lock but destroyed after it is released, when the locals
// go out of scope, so no slice or file destructor started here runs while m_mutex is held.
void SliceManager::releaseSlices()
{
    std::vector<std::shared_ptr<Slice>> dropped;
    std::shared_ptr<TargetFile> file;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        dropped.swap(m_slices);
        file.swap(m_targetFile);
    }
}

void SliceManager::dumpSlices() const
{
    std::string text;
    for (const auto& slice : slices()) {
        text += "<" + std::to_string(slice->index()) + "> [" + std::to_string(slice->begin()) + "~"
            + std::to_string(slice->end());
        if (slice->end() != -1)
            text += "] (" + std::to_string(slice->end() - slice->begin()) + "), Disk: ";
        else
            text += "] (*), Disk: ";
        text += std::to_string(slice->capacity())
            + ", Buffer: " + std::to_string(slice->cachedSize()) + "\r\n";
    }
    OutputVerbose(m_options->verboseCallback, "%s", text.c_str());
}

int SliceManager::idleSliceCount() const
{
    int count = 0;
    for (const auto& slice : slices()) {
        if (!slice->isCompleted() && slice->status() == SliceIdle)
            ++count;
    }
    return count;
}

std::shared_ptr<Slice> SliceManager::firstSliceWithStatus(int status) const
{
    for (const auto& slice : slices()) {
        // A resumed slice that is already full is idle too, so its status alone is not enough:
        // without the completeness check it would be started again.
        if (!slice->isCompleted() && slice->status() == status)
            return slice;
    }
    return nullptr;
}

// Pass the handle of a running transfer: a null one matches the first slice that has no transfer.
std::shared_ptr<Slice> SliceManager::sliceByCurlHandle(CURL* handle) const
{
    for (const auto& slice : slices()) {
        if (slice->curlHandle() == handle)
            return slice;
    }
    return nullptr;
}

int64_t SliceManager::totalDownloaded() const
{
    int64_t total = 0;
    for (const auto& slice : slices())
        total += slice->capacity() + slice->cachedSize();
    return total;
}

// Every failure except a digest mismatch returns with the index still in place, so the download
// can be resumed. With verify false neither completeness nor digest is checked here, so the caller
// has to have settled both before.
Result SliceManager::finishDownloadProgress(bool verify, CURLM* multi)
{
    const auto& log = m_options->verboseCallback;
    OutputVerbose(log, "[skein] Start flushing cache to disk.\n");
    Result result = SUCCESSED;
    for (const auto& slice : slices()) {
        // The loop goes on after a failure so that no slice keeps its handle or misses its flush;
        // the last failure is the one returned.
        const Result r = slice->stop(multi);
        if (r != SUCCESSED)
            result = r;
    }
    if (!flushIndexFile())
        OutputVerbose(log, "[skein] Flush index file failed.\n");
    if (result != SUCCESSED)
        return result;
    if (verify) {
        const Result checked = checkCompletedAndHash(true);
        if (checked != SUCCESSED) {
            // A file that failed its digest is not resumed: the next start
            // fetches it afresh.
            if (checked == HASH_VERIFY_NOT_PASS)
                RemoveFile(m_indexFilePath);
            return checked;
        }
    }
    const std::shared_ptr<TargetFile> file = targetFile();
    if (!file)
        return RENAME_TMP_FILE_FAILED;
    file->close();
    if (!file->renameTo(m_options->targetFilePath)) {
        OutputVerbose(log, "[skein] Rename file failed, GLE: %u, %s => %s.\n", unsigned(errno),
            file->filePath().c_str(), m_options->targetFilePath.c_str());
        return RENAME_TMP_FILE_FAILED;
    }
    // The index goes last: until the rename succeeds it is needed to resume, and after that the
    // target is in place, so a leftover index is only logged.
    if (!RemoveFile(m_indexFilePath))
        OutputVerbose(log, "[skein] Remove index file failed.\n");
    return SUCCESSED;
}

// totalDownloaded() counts cached bytes too, but the digest is taken from the file, so the slices
// must be flushed before a call with verify set.
Result SliceManager::checkCompletedAndHash(bool verify)
{
    const auto& log = m_options->verboseCallback;
    bool complete = m_fileSize == -1 || totalDownloaded() == m_fileSize;
    // Without a size only a transfer that ended well proves the file whole;
    // a stopped or broken one must not replace the target.
    for (const auto& slice : slices()) {
        if (m_fileSize == -1 && slice->status() != SliceCompleted)
            complete = false;
    }
    if (!complete) {
        OutputVerbose(log, "[skein] Slice total size error.\n");
        return SLICE_DOWNLOAD_FAILED;
    }
    if (!verify) {
        OutputVerbose(log, "[skein] Do not need check hash.\n");
        return SUCCESSED;
    }
    const std::shared_ptr<TargetFile> file = targetFile();
    // An expected hash takes precedence over the server's Content-MD5. When its policy does not
    // call for a check, the method succeeds without falling back to the MD5.
    if (!m_options->expectedHash.empty()) {
        const bool due = m_options->hashVerifyPolicy == AlwaysVerify
            || (m_options->hashVerifyPolicy == OnlyNoFileSize && m_fileSize == -1);
        if (!due || !file)
            return SUCCESSED;
        OutputVerbose(log, "[skein] Start calculate temp file hash.\n");
        std::string digest;
        if (file->calculateFileHash(m_options, digest) != SUCCESSED) {
            OutputVerbose(log, "[skein] Calculate temp file hash failed.\n");
            return CALCULATE_HASH_FAILED;
        }
        digest = asciiToLower(digest);
        OutputVerbose(log, "[skein] Temp file hash: %s.\n", digest.c_str());
        return digest == asciiToLower(m_options->expectedHash) ? SUCCESSED : HASH_VERIFY_NOT_PASS;
    }
    if (!m_contentMd5.empty() && m_options->contentMd5Check && file) {
        OutputVerbose(log, "[skein] Start calculate temp file md5.\n");
        std::string digest;
        if (file->calculateFileMd5(m_options, digest) != SUCCESSED) {
            OutputVerbose(log, "[skein] Calculate temp file md5 failed.\n");
            return CALCULATE_HASH_FAILED;
        }
        digest = asciiToLower(digest);
        OutputVerbose(log, "[skein] Temp file md5: %s.\n", digest.c_str());
        return digest == contentMd5AsHex(m_contentMd5) ? SUCCESSED : HASH_VERIFY_NOT_PASS;
    }
    return SUCCESSED;
}

} // namespace skein2
