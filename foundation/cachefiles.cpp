/*
 * Reads and writes small text caches by name. Both directions get their path from cachePath, so a
 * refused name is neither read nor written.
 */
#include "foundation/cachefiles.h"

#include "foundation/folders.h"
#include "foundation/textfiles.h"

#include <QDateTime>
#include <QDebug>
#include <QDir>
#include <QFileInfo>

namespace {

constexpr qint64 kMinCacheSize = 50;

// The cache file's path, or "" when the name would leave the cache folder.
QString cachePath(const QString& name)
{
    const QString folder = QDir::cleanPath(getAppDataFolder(QStringLiteral("cache_data")));
    // Cleaning resolves any ".." before the prefix test. The slash in that test matters:
    // "../cache_data2/x" would pass a comparison with the bare folder name.
    const QString path = QDir::cleanPath(folder + QLatin1Char('/') + name);
    if (name.isEmpty() || !path.startsWith(folder + QLatin1Char('/')))
        return QString();
    return QDir::toNativeSeparators(path);
}

} // namespace

QString get_cache_from_file(const QString& name, int days)
{
    const QString path = cachePath(name);
    if (path.isEmpty())
        return QString();
    const QFileInfo info(path);
    // A file of exactly 50 bytes is still rejected. With days 0 the limit is the present moment,
    // so a file written earlier counts as expired.
    if (!info.exists() || info.size() <= kMinCacheSize
        || info.lastModified() <= QDateTime::currentDateTime().addDays(-days))
        return QString();
    return ReadFileX(path);
}

bool set_cache_file(const QString& name, const QString& content)
{
    const QString path = cachePath(name);
    if (path.isEmpty()) {
        qInfo() << "set_cache_file refused:" << name;
        return false;
    }
    return SaveFile(content, path);
}
