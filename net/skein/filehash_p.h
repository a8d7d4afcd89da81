#pragma once

#include "net/skein/skein.h"

#include <QCryptographicHash>

#include <cstdio>
#include <string>

namespace skein2 {

class Options;

// Incremental digests, printed as lower-case hexadecimal.
class DigestContext
{
public:
    explicit DigestContext(QCryptographicHash::Algorithm algorithm)
        : m_hash(algorithm)
    { }
    virtual ~DigestContext() = default;
    void update(const char* data, size_t length) { m_hash.addData(data, int(length)); }
    std::string hexDigest() const { return m_hash.result().toHex().toStdString(); }

private:
    QCryptographicHash m_hash;
};

class Md5Context : public DigestContext
{
public:
    Md5Context()
        : DigestContext(QCryptographicHash::Md5)
    { }
};

class CSHA1 : public DigestContext
{
public:
    CSHA1()
        : DigestContext(QCryptographicHash::Sha1)
    { }
};

class CSHA256 : public DigestContext
{
public:
    CSHA256()
        : DigestContext(QCryptographicHash::Sha256)
    { }
};

// Digest of a file or of an open stream (read from offset 0). 30 when there
// is no file, 12 when a stop event of `options` is set (checked after each
// 1024-byte block), else 0 with the digest in `digest`.
Result ComputeFileMd5(
    const std::string& path, std::string& digest, const Options* options = nullptr);
Result ComputeStreamMd5(FILE* stream, std::string& digest, const Options* options = nullptr);
Result ComputeFileSha1(
    const std::string& path, std::string& digest, const Options* options = nullptr);
Result ComputeStreamSha1(FILE* stream, std::string& digest, const Options* options = nullptr);
Result ComputeFileSha256(
    const std::string& path, std::string& digest, const Options* options = nullptr);
Result ComputeStreamSha256(FILE* stream, std::string& digest, const Options* options = nullptr);

} // namespace skein2
