#include "foundation/zipwalk_p.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDebug>
#include <QFile>
#include <QFileInfo>

#include <JlCompress.h>
#include <quazip.h>
#include <quazipfile.h>
#include <quazipnewinfo.h>

#include <zlib.h>

namespace reelkit {

namespace {

// Files up to this size are read whole, deflated here and stored as ready
// entries; larger ones stream through QuaZip's own deflate.
constexpr qint64 kWholeFileLimit = 1 << 20;
constexpr int kStreamBuffer = 1 << 20;

bool isOpenForWriting(const QuaZip* zip)
{
    if (!zip)
        return false;
    const QuaZip::Mode mode = zip->getMode();
    return mode == QuaZip::mdCreate || mode == QuaZip::mdAppend || mode == QuaZip::mdAdd;
}

QString absoluteArchivePath(const QuaZip* zip)
{
    const QFileInfo info(zip->getZipName());
    const QString canonical = info.canonicalFilePath();
    return canonical.isEmpty() ? info.absoluteFilePath() : canonical;
}

// What the walk keeps from file to file: one deflate stream, reset for each
// entry rather than set up and torn down again, and its buffers.
class EntryWriter
{
public:
    explicit EntryWriter(QuaZip* zip)
        : m_zip(zip)
    {
        // The parameters QuaZip uses for its own entries, so the data is the same.
        m_ready = deflateInit2(&m_stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, -MAX_WBITS, 8,
                      Z_DEFAULT_STRATEGY)
            == Z_OK;
    }
    ~EntryWriter()
    {
        if (m_ready)
            deflateEnd(&m_stream);
    }
    EntryWriter(const EntryWriter&) = delete;
    EntryWriter& operator=(const EntryWriter&) = delete;

    QuaZip* zip() const { return m_zip; }
    bool addFile(const QString& filePath, const QString& entryName, const QFileInfo* listed);

private:
    bool deflateWhole(const char* data, qint64 size);
    bool addStreamed(QFile& source, const QuaZipNewInfo& info);

    QuaZip* m_zip;
    z_stream m_stream {};
    bool m_ready = false;
    QByteArray m_input;
    QByteArray m_output;
};

// The entry facts QuaZipNewInfo(name, file) takes from a file, read from
// what the folder listing already knows: the modification time and the
// owner, group and other permission bits of a regular file.
QuaZipNewInfo entryInfoFor(const QString& entryName, const QFileInfo& file)
{
    // Copied from one made once: QuaZipNewInfo(name) reads the local time,
    // which looks at the time zone files each time.
    static const QuaZipNewInfo blank { QString() };
    QuaZipNewInfo info = blank;
    info.name = entryName;
    info.dateTime = file.lastModified();
    // One bit at a time: QFileInfo::permissions() would also ask for the
    // calling user's rights, three more system calls that the entry does
    // not record.
    static const QFile::Permission bits[] = { QFile::ReadOwner, QFile::WriteOwner, QFile::ExeOwner,
        QFile::ReadGroup, QFile::WriteGroup, QFile::ExeGroup, QFile::ReadOther, QFile::WriteOther,
        QFile::ExeOther };
    QFile::Permissions permissions;
    for (QFile::Permission bit : bits) {
        if (file.permission(bit))
            permissions |= bit;
    }
    info.setPermissions(permissions);
    return info;
}

bool EntryWriter::deflateWhole(const char* data, qint64 size)
{
    if (!m_ready || deflateReset(&m_stream) != Z_OK)
        return false;
    const uLong bound = deflateBound(&m_stream, uLong(size));
    if (m_output.size() < int(bound))
        m_output.resize(int(bound));
    m_stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data));
    m_stream.avail_in = uInt(size);
    m_stream.next_out = reinterpret_cast<Bytef*>(m_output.data());
    m_stream.avail_out = uInt(bound);
    return deflate(&m_stream, Z_FINISH) == Z_STREAM_END;
}

bool EntryWriter::addStreamed(QFile& source, const QuaZipNewInfo& info)
{
    QuaZipFile entry(m_zip);
    if (!entry.open(QIODevice::WriteOnly, info, nullptr, 0, Z_DEFLATED, Z_DEFAULT_COMPRESSION))
        return false;
    if (m_input.size() < kStreamBuffer)
        m_input.resize(kStreamBuffer);
    bool ok = true;
    for (;;) {
        const qint64 n = source.read(m_input.data(), m_input.size());
        if (n < 0) {
            ok = false;
            break;
        }
        if (n == 0)
            break;
        if (entry.write(m_input.constData(), n) != n) {
            ok = false;
            break;
        }
    }
    entry.close();
    return ok && entry.getZipError() == UNZ_OK;
}

bool EntryWriter::addFile(
    const QString& filePath, const QString& entryName, const QFileInfo* listed)
{
    if (!isOpenForWriting(m_zip))
        return false;
    // Open the source first: an entry once begun stays in the archive.
    QFile source(filePath);
    if (!source.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        return false;
    // A link keeps QuaZip's own reading of it (its entry records the link's
    // type); so does a file the walk did not list.
    const bool fromListing = listed && !listed->isSymLink();
    const QuaZipNewInfo info
        = fromListing ? entryInfoFor(entryName, *listed) : QuaZipNewInfo(entryName, filePath);
    const qint64 listedSize = fromListing ? listed->size() : QFileInfo(filePath).size();
    if (listedSize > kWholeFileLimit)
        return addStreamed(source, info);

    // Read one byte more than listed (QFile reads on to the end of the file
    // or the count): a file that grew since is streamed.
    if (m_input.size() < listedSize + 1)
        m_input.resize(int(listedSize + 1));
    const qint64 size = source.read(m_input.data(), listedSize + 1);
    if (size < 0)
        return false;
    if (size > listedSize) {
        if (!source.seek(0))
            return false;
        return addStreamed(source, info);
    }
    if (!deflateWhole(m_input.constData(), size))
        return false;
    QuaZipNewInfo rawInfo = info;
    rawInfo.uncompressedSize = ulong(size);
    // QuaZip marks an entry as text when its deflate stream found text; a
    // ready entry gets the mark from ours.
    if (m_stream.data_type == Z_TEXT)
        rawInfo.internalAttr |= 1;
    const quint32 crc = quint32(crc32(
        crc32(0L, Z_NULL, 0), reinterpret_cast<const Bytef*>(m_input.constData()), uInt(size)));
    QuaZipFile entry(m_zip);
    if (!entry.open(QIODevice::WriteOnly, rawInfo, nullptr, crc, Z_DEFLATED, Z_DEFAULT_COMPRESSION,
            true, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY))
        return false;
    const qint64 compressed = qint64(m_stream.total_out);
    const bool written = entry.write(m_output.constData(), compressed) == compressed;
    entry.close();
    return written && entry.getZipError() == UNZ_OK;
}

bool isTheArchive(const QFileInfo& file, const QString& archivePath, const QString& archiveName)
{
    if (file.absoluteFilePath() == archivePath)
        return true;
    // Resolving the path costs a system call per folder of it; only a link,
    // or a file named as the archive, can be the archive under another path.
    if (!file.isSymLink() && file.fileName() != archiveName)
        return false;
    const QString canonical = file.canonicalFilePath();
    return !canonical.isEmpty() && canonical == archivePath;
}

struct Walk
{
    EntryWriter& writer;
    QDir root;
    QString rootPath;
    bool recursive;
    QDir::Filters filters;
    QString archivePath;
    QString archiveName;
};

bool walk(Walk& w, const QString& dir)
{
    const QDir directory(dir);
    if (!directory.exists())
        return false;

    if (directory.absolutePath() != w.rootPath) {
        QuaZipFile entry(w.writer.zip());
        const QString name = w.root.relativeFilePath(dir) + QLatin1Char('/');
        if (!entry.open(QIODevice::WriteOnly, QuaZipNewInfo(name, dir), nullptr, 0, 0,
                Z_DEFAULT_COMPRESSION, false, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY))
            return false;
        entry.close();
        if (entry.getZipError() != UNZ_OK)
            return false;
    }

    // One listing serves both passes: the sub-folders (all of them, as
    // QDir::AllDirs lists them), then the files beside them, each in the
    // order the file system gives.
    const QFileInfoList entries = directory.entryInfoList(
        w.filters | QDir::AllDirs | QDir::Files | QDir::NoDotAndDotDot, QDir::Unsorted);
    if (w.recursive) {
        for (const QFileInfo& folder : entries) {
            if (folder.isDir() && !(folder.isSymLink() && (w.filters & QDir::NoSymLinks)))
                walk(w, folder.absoluteFilePath());
        }
    }
    for (const QFileInfo& file : entries) {
        if (!file.isFile() || isTheArchive(file, w.archivePath, w.archiveName))
            continue;
        const QString path = file.absoluteFilePath();
        if (w.writer.addFile(path, w.root.relativeFilePath(path), &file))
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        else
            qInfo() << "Failed,Compress file failed:" << path;
    }
    return true;
}

} // namespace

bool addFileToZip(QuaZip* zip, const QString& filePath, const QString& entryName)
{
    if (!isOpenForWriting(zip))
        return false;
    EntryWriter writer(zip);
    return writer.addFile(filePath, entryName, nullptr);
}

bool addFolderToZip(
    QuaZip* zip, const QString& dir, const QString& rootDir, bool recursive, QDir::Filters filters)
{
    if (!isOpenForWriting(zip))
        return false;
    EntryWriter writer(zip);
    const QString archivePath = absoluteArchivePath(zip);
    Walk w { writer, QDir(rootDir), QString(), recursive, filters, archivePath,
        QFileInfo(archivePath).fileName() };
    w.rootPath = w.root.absolutePath();
    return walk(w, dir);
}

} // namespace reelkit

// The folder walk under QuaZip's own name, for hosts that drive JlCompress
// themselves: unreadable files are logged and skipped rather than ending the
// walk. The library's own packing calls reelkit::addFolderToZip directly, so
// it does not depend on which definition the loader binds.
bool JlCompress::compressSubDir(
    QuaZip* zip, QString dir, QString origDir, bool recursive, QDir::Filters filters)
{
    return reelkit::addFolderToZip(zip, dir, origDir, recursive, filters);
}
