#pragma once

#include <QDateTime>
#include <QList>
#include <QString>

#include <functional>

// The rules of the project store that need no database, folder or
// application object, kept apart so they can be tested on made-up input.
namespace reelkit {

// The time text of the project store.
QString projectTimeText(const QDateTime& time);

// The id a project of this name starts from: legalFileName(name), or
// "Proj_" + the time as yyMMdd-HHmmss when that is empty (an empty or blank
// name), so that a project folder never is the library root itself.
QString projectBaseId(const QString& name, const QDateTime& now);

// base, or the first of base + "_2", "_3", ... that `taken` does not hold;
// past 10,000 numbered tries a random suffix is used.
QString uniqueProjectId(const QString& base, const std::function<bool(const QString&)>& taken);

// The text two project file paths are compared by: the cleaned absolute
// path (no "//", "/./" or "/x/.."), lower-cased where file names ignore
// case. Empty for an empty path.
QString projectPathKey(const QString& path, Qt::CaseSensitivity sensitivity);
// Whether the two paths name one file; an empty path names none.
bool sameProjectPath(const QString& a, const QString& b, Qt::CaseSensitivity sensitivity);

// The date part of a create time (the first of two or more parts split at
// blanks), else the whole text.
QString projectCreateDate(const QString& createTime);

// The name unless it is empty or "main" in any case; else the project
// file's base name, or the name of its folder when that base name is main.
QString projectTitle(const QString& name, const QString& projectFile);

// A project shorter than a second, or with less than 200 characters of
// content, counts as empty.
bool projectIsEmpty(qint64 durationMs, const QString& content);

// One row of table "project" as the loads read it.
struct ProjectRow
{
    QString id;
    QString name;
    QString thumb;
    QString createTime;
    int duration = 0; // read as 32 bits, as stored by earlier versions
    QString filePath;
};

// One entry of the recent-projects list.
struct RecentEntry
{
    QString displayName;
    QString filePath;
    QString createTime;
    QString id;
};

// The recent-projects entries of the rows, in their order: rows without an
// id are skipped, and of entries whose display names (trimmed name, a blank,
// create time) are equal ignoring case only the first is kept.
QList<RecentEntry> recentEntries(const QList<ProjectRow>& rows);

} // namespace reelkit
