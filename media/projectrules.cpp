/*
 * Works out project ids, titles, path keys and the recent list from plain values. An id is made in
 * two steps: projectBaseId gives a legal name, then uniqueProjectId adds to it until the caller's
 * taken function says it is free. Paths are compared through projectPathKey and not as they are
 * written.
 */
#include "media/projectrules_p.h"

#include "foundation/fileutils.h"
#include "foundation/formatting.h"
#include "foundation/randomids.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>

namespace reelkit {

namespace {
// Far more same-named projects than anyone keeps; past it a random suffix
// ends the search.
constexpr int kMaxNumberedIds = 10000;
} // namespace

QString projectTimeText(const QDateTime& time)
{
    return time.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

QString projectBaseId(const QString& name, const QDateTime& now)
{
    const QString legal = name.isEmpty() ? QString() : legalFileName(name);
    if (!legal.isEmpty())
        return legal;
    return QStringLiteral("Proj_") + now.toString(QStringLiteral("yyMMdd-HHmmss"));
}

// With "Trip" and "Trip_2" taken the result is "Trip_3". Nothing is reserved here: the id is only
// known to be free at the time of the check.
QString uniqueProjectId(const QString& base, const std::function<bool(const QString&)>& taken)
{
    if (!taken(base))
        return base;
    for (int n = 2; n <= kMaxNumberedIds; ++n) {
        const QString candidate = base + QLatin1Char('_') + QString::number(n);
        if (!taken(candidate))
            return candidate;
    }
    QString candidate;
    do
        candidate = base + QLatin1Char('_') + Rand(true);
    while (taken(candidate));
    return candidate;
}

QString projectPathKey(const QString& path, Qt::CaseSensitivity sensitivity)
{
    // A path of blanks would otherwise turn into one under the current folder.
    if (path.trimmed().isEmpty())
        return QString();
    const QString key
        = QDir::cleanPath(QFileInfo(QDir::fromNativeSeparators(path)).absoluteFilePath());
    return sensitivity == Qt::CaseInsensitive ? key.toLower() : key;
}

bool sameProjectPath(const QString& a, const QString& b, Qt::CaseSensitivity sensitivity)
{
    const QString keyA = projectPathKey(a, sensitivity);
    // Without the empty check, two empty paths would count as the same project.
    return !keyA.isEmpty() && keyA == projectPathKey(b, sensitivity);
}

QString projectCreateDate(const QString& createTime)
{
    const QStringList parts = createTime.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    return parts.size() >= 2 ? parts.first() : createTime;
}

QString projectTitle(const QString& name, const QString& projectFile)
{
    if (!name.isEmpty() && name.compare(QLatin1String("main"), Qt::CaseInsensitive) != 0)
        return name;
    const QFileInfo info(projectFile);
    const QString base = info.baseName();
    // /work/Trip/main.dat is thus titled "Trip".
    if (StrEquals(base, QStringLiteral("main")))
        return info.absoluteDir().dirName();
    return base;
}

bool projectIsEmpty(qint64 durationMs, const QString& content)
{
    // Either limit is enough: 999 ms with 5000 characters is empty.
    return durationMs < 1000 || content.size() < 200;
}

QList<RecentEntry> recentEntries(const QList<ProjectRow>& rows)
{
    QList<RecentEntry> entries;
    QStringList seen;
    for (const ProjectRow& row : rows) {
        if (row.id.isEmpty())
            continue;
        // The create time is part of the key, so projects of one name made at different times both
        // stay.
        const QString display = row.name.trimmed() + QLatin1Char(' ') + row.createTime;
        if (seen.contains(display, Qt::CaseInsensitive))
            continue;
        seen << display;
        entries.append({ display, row.filePath, row.createTime, row.id });
    }
    return entries;
}

} // namespace reelkit
