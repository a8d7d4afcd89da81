/*
 * Computes MD5, SHA-1 and SHA-256 digests of files and open streams, with a way to cancel in
 * between. The public functions only choose the digest class; digestFile() opens the path and
 * hands over to digestStream(), which reads, digests and watches for a stop. The digest string is
 * written on success alone, so on any other result it keeps its old content.
 */
#include "net/skein/filehash_p.h"

#include "net/skein/options_p.h"
#include "net/skein/skeinfile_p.h"

#include <algorithm>
#include <vector>

namespace skein2 {

namespace {

template <typename Context>
Result digestStream(FILE* stream, std::string& digest, const Options* options)
{
    if (!stream || SeekFile(stream, 0, SEEK_SET) != 0)
        return CALCULATE_HASH_FAILED;
    Context context;
    // Read in large pieces (the stream may be unbuffered) and digest them in
    // 1024-byte blocks, checking for a stop after each block.
    std::vector<char> buffer(64 * 1024);
    for (;;) {
        const size_t n = std::fread(buffer.data(), 1, buffer.size(), stream);
        if (n == 0)
            break;
        // The last block may be shorter: 1500 bytes read are digested as 1024 and then 476.
        for (size_t at = 0; at < n; at += 1024) {
            if (options && options->stopRequested())
                return CANCELED;
            context.update(buffer.data() + at, std::min<size_t>(1024, n - at));
        }
    }
    // fread returns 0 at the end of the file and on an error alike; only ferror tells them apart.
    if (std::ferror(stream))
        return CALCULATE_HASH_FAILED;
    digest = context.hexDigest();
    return SUCCESSED;
}

// Closes the stream it opened whatever the result. The stream variants leave theirs open, with its
// position moved.
template <typename Context>
Result digestFile(const std::string& path, std::string& digest, const Options* options)
{
    FILE* stream = OpenFile(path, "rb");
    if (!stream)
        return CALCULATE_HASH_FAILED;
    const Result result = digestStream<Context>(stream, digest, options);
    CloseFile(stream);
    return result;
}

} // namespace

Result ComputeFileMd5(const std::string& path, std::string& digest, const Options* options)
{
    return digestFile<Md5Context>(path, digest, options);
}

Result ComputeStreamMd5(FILE* stream, std::string& digest, const Options* options)
{
    return digestStream<Md5Context>(stream, digest, options);
}

Result ComputeFileSha1(const std::string& path, std::string& digest, const Options* options)
{
    return digestFile<CSHA1>(path, digest, options);
}

Result ComputeStreamSha1(FILE* stream, std::string& digest, const Options* options)
{
    return digestStream<CSHA1>(stream, digest, options);
}

Result ComputeFileSha256(const std::string& path, std::string& digest, const Options* options)
{
    return digestFile<CSHA256>(path, digest, options);
}

Result ComputeStreamSha256(FILE* stream, std::string& digest, const Options* options)
{
    return digestStream<CSHA256>(stream, digest, options);
}

} // namespace skein2
