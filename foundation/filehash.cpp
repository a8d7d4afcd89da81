/*
 * Computes MD5 digests of file contents and of strings, both through one hexadecimal form, and
 * leaves the digest of a file's identity to RFileInfo.
 */
#include "foundation/filehash.h"

#include "foundation/rfileinfo.h"

#include <QCryptographicHash>
#include <QFile>

namespace {

constexpr qint64 kBlockSize = 10240;

QString upperHex(const QByteArray& digest)
{
    return QString::fromLatin1(digest.toHex().toUpper());
}

} // namespace

QString getFileMD5(const QString& path)
{
    QFile file(path);
    // Unbuffered: the blocks go straight from the system into the hash.
    if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        return QString();
    QCryptographicHash hash(QCryptographicHash::Md5);
    QByteArray block(int(kBlockSize), Qt::Uninitialized);
    // The size is taken once, so bytes appended while reading are not hashed.
    qint64 remaining = file.size();
    while (remaining > 0) {
        // The last request is cut to what remains: with full reads, 25000 bytes come as 10240,
        // 10240 and 4520.
        const qint64 n = file.read(block.data(), qMin(remaining, kBlockSize));
        if (n <= 0)
            break;
        hash.addData(block.constData(), int(n));
        remaining -= n;
    }
    return upperHex(hash.result());
}

QString getMD5String(const QString& text)
{
    return upperHex(QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Md5));
}

QString getFileMD5ByFilePath(const QString& path)
{
    return RFileInfo(path).getMD5(true);
}
