#include "foundation/fileutils.h"

#include "platform/filecopy.h"
#include "platform/memorystatus.h"
#include "platform/readonlyattribute.h"
#include "platform/replacefile.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegExp>
#include <QTemporaryFile>
#include <QThread>

namespace {

constexpr qint64 kMinSmartChunk = 20480;
constexpr qint64 kMaxSmartChunk = 10485760;
constexpr qint64 kCopyBlock = 1048576;

bool sameFile(const QFileInfo& a, const QFileInfo& b)
{
    return a.exists() && b.exists() && a.canonicalFilePath() == b.canonicalFilePath();
}

// Copies the bytes of one open file into another; false with the reason when
// a read or a write fails.
bool copyBytes(QFile& in, QFileDevice& out, qint64 blockSize, bool pause, QString& error)
{
    QByteArray block(int(blockSize), Qt::Uninitialized);
    for (;;) {
        const qint64 n = in.read(block.data(), blockSize);
        if (n == 0)
            break;
        if (n < 0) {
            error = in.errorString();
            return false;
        }
        if (out.write(block.constData(), n) != n) {
            error = out.errorString();
            return false;
        }
        if (pause)
            QThread::msleep(1);
    }
    if (!out.flush()) {
        error = out.errorString();
        return false;
    }
    return true;
}

// Copies the source beside the existing target under a temporary name, then
// puts the copy in the target's place; until then the old target stays.
bool replaceByCopy(const QString& source, const QString& target, QString& error)
{
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly)) {
        error = in.errorString();
        return false;
    }
    const QFileInfo targetInfo(target);
    QTemporaryFile copy(targetInfo.absoluteDir().filePath(
        QStringLiteral(".") + targetInfo.fileName() + QStringLiteral(".XXXXXX")));
    if (!copy.open()) {
        error = copy.errorString();
        return false;
    }
    if (!copyBytes(in, copy, kCopyBlock, false, error))
        return false;
    copy.setPermissions(in.permissions());
    copy.close();
    if (!reelkit::platform::replaceFile(copy.fileName(), target, &error))
        return false;
    copy.setAutoRemove(false);
    return true;
}

// The chunk loop of copyFileWithSmart with each chunk's bytes moved inside
// the kernel (platform/filecopy.h): no copy through a buffer of ours, and a
// file system that can copy or share blocks itself does so.
bool copyChunks(QFile& in, QFile& out, qint64 chunkSize)
{
    reelkit::platform::FileCopyState state;
    for (;;) {
        const qint64 n = reelkit::platform::copyFileChunk(in, out, chunkSize, state);
        if (n < 0)
            return false;
        if (n == 0)
            return true;
        QThread::msleep(1);
    }
}

qint64 smartChunkSize()
{
    const qint64 available = reelkit::platform::memoryStatus().availableBytes;
    return qBound(kMinSmartChunk, available / 100, kMaxSmartChunk);
}

} // namespace

bool copyFileToPath(const QString& source, QString target, bool overwrite)
{
    target = QDir::toNativeSeparators(target);
    if (target == source)
        return true;
    const QFileInfo from(source);
    const QFileInfo to(target);
    if (!from.exists())
        return false;
    // Another spelling of the same file ("d/./f", a relative path, a link):
    // removing the target first would remove the source.
    if (sameFile(from, to))
        return true;
    QString error;
    bool ok;
    if (to.exists() && overwrite) {
        ok = replaceByCopy(source, target, error);
    } else {
        QFile file(source);
        ok = file.copy(target);
        error = file.errorString();
    }
    if (!ok)
        qInfo() << "Copy File Failed:" << error;
    return ok;
}

bool copyFileWithSmart(const QString& source, const QString& target)
{
    // Opening the target truncates it, which would destroy the source.
    if (sameFile(QFileInfo(source), QFileInfo(target)))
        return false;
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly))
        return false;
    QFile out(target);
    if (!out.open(QIODevice::WriteOnly))
        return false;
    bool ok;
    if (in.handle() >= 0 && out.handle() >= 0) {
        ok = copyChunks(in, out, smartChunkSize());
    } else {
        // A file without a descriptor (a resource, say) goes through Qt.
        QString error;
        ok = copyBytes(in, out, smartChunkSize(), true, error);
    }
    out.close();
    ok = ok && out.error() == QFileDevice::NoError;
    // A partial copy is removed, but never a device, a FIFO or a link.
    const QFileInfo written(target);
    if (!ok && written.isFile() && !written.isSymLink())
        out.remove();
    return ok;
}

bool deleteDirFiles(const QString& folder)
{
    if (!QDir(folder).exists())
        return true;
    QString base = QDir::toNativeSeparators(folder);
    if (!base.endsWith(QDir::separator()))
        base += QDir::separator();
    // System: broken links, FIFOs and sockets are listed only with it.
    const QFileInfoList entries = QDir(base).entryInfoList(
        QDir::Files | QDir::Dirs | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
        QDir::NoSort);
    bool ok = true;
    for (const QFileInfo& entry : entries) {
        const QString path = base + entry.fileName();
        // A link is removed itself: following it (a link to a folder counts as
        // a folder) would reach files outside the tree.
        if (entry.isSymLink()) {
            ok = QFile::remove(path) && ok;
        } else if (entry.isDir()) {
            ok = deleteDirFiles(path) && ok;
        } else {
            reelkit::platform::clearReadOnlyAttribute(path);
            ok = QFile::remove(path) && ok;
        }
    }
    return ok;
}

QStringList getFilesFromDir(const QString& folder, const QStringList& nameFilters, bool withFolder)
{
    QStringList names = QDir(folder).entryList(nameFilters, QDir::Files, QDir::NoSort);
    if (withFolder) {
        for (QString& name : names)
            name = folder + QLatin1Char('/') + name;
    }
    return names;
}

QString getFile(const QString& folder, const QString& pattern, int& n)
{
    const QString number = QStringLiteral("%1");
    QString numbered = pattern;
    // Without a place for the number every candidate would be the same name.
    if (!numbered.contains(number)) {
        const int dot = numbered.lastIndexOf(QLatin1Char('.'));
        numbered.insert(dot < 0 ? numbered.size() : dot, QStringLiteral("_%1"));
    }
    const bool endsInSeparator
        = folder.endsWith(QLatin1Char('/')) || folder.endsWith(QDir::separator());
    const QString stem = endsInSeparator ? folder : folder + QLatin1Char('/');

    QString plain = numbered;
    for (const char* part : { "_%1", " %1", "-%1", "%1" })
        plain.remove(QLatin1String(part));
    QString path = QDir::toNativeSeparators(stem + plain);
    if (!QFile::exists(path))
        return path;
    for (;;) {
        path = QDir::toNativeSeparators(
            stem + QString(numbered).replace(number, QString::number(n)));
        if (!QFile::exists(path))
            return path;
        ++n;
    }
}

QString checkAndRenameFileName(const QString& path)
{
    const QFileInfo info(path);
    if (!info.exists())
        return path;
    const QDir dir = info.dir();
    const QString base = info.baseName();
    const QString suffix = info.suffix();
    for (int i = 1;; ++i) {
        // One arg() call: chained calls would also fill a "%2" in the name.
        const QString number = QString::number(i);
        const QString candidate = suffix.isEmpty()
            ? QStringLiteral("%1_%2").arg(base, number)
            : QStringLiteral("%1_%2.%3").arg(base, number, suffix);
        if (!dir.exists(candidate))
            return dir.filePath(candidate);
    }
}

QString legalFileName(const QString& name)
{
    QString result = QString(name)
                         .replace(QRegExp(QStringLiteral("[/*?:<>|\",;#]")), QStringLiteral("_"))
                         .trimmed();
    // "." and ".." would name this folder or the one above it.
    if (!result.isEmpty() && result.count(QLatin1Char('.')) == result.size())
        result.fill(QLatin1Char('_'));
    return result;
}

QString ExtractFileName(QString name)
{
    const int dot = name.indexOf(QLatin1Char('.'));
    return dot < 0 ? name : name.left(dot);
}
