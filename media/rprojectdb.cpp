/*
 * Stores projects as table rows and turns rows back into objects for the application's lists. A
 * read opens the shared connection, copies the rows into plain ProjectRow values and closes it
 * before objects are built, because building a list may run further statements that close the
 * connection themselves. Single changes go through the base class's statement helpers with bound
 * values. The two list loads need a running RApplication, whose lists they replace only once the
 * rows have been read.
 */
#include "media/rprojectdb.h"

#include "foundation/dllglobal.h"
#include "foundation/randomids.h"
#include "foundation/rhostosinfo.h"
#include "media/projectrules_p.h"
#include "media/rproject.h"
#include "media/rrecentproject.h"
#include "shell/rapplication.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>

using reelkit::ProjectRow;

namespace {

// The key compares ids with letter case, SQLite's default, so "Trip" and "trip" can be two rows.
// Statements that should treat them as one say COLLATE NOCASE.
const char* const kCreateTable = "CREATE TABLE IF NOT EXISTS project (id TEXT PRIMARY KEY, "
                                 "name TEXT, thumb TEXT, createtime TEXT, duration INTEGER, "
                                 "file_path TEXT, content TEXT)";
// readRows() takes the columns by position, so a change of order here must be made there too. The
// blank at the end lets callers append their clause.
const char* const kRowColumns = "SELECT id, name, thumb, createtime, duration, file_path "
                                "FROM project ";

RApplication* application()
{
    auto* app = qobject_cast<RApplication*>(QCoreApplication::instance());
    if (!app)
        qWarning() << "RProjectDB: the project store needs a running RApplication";
    return app;
}

// Copies everything out of the query, so the rows stay usable after the query and the connection
// are gone.
QList<ProjectRow> readRows(QSqlQuery& query)
{
    QList<ProjectRow> rows;
    while (query.next()) {
        ProjectRow row;
        row.id = query.value(0).toString();
        row.name = query.value(1).toString();
        row.thumb = query.value(2).toString();
        row.createTime = query.value(3).toString();
        row.duration = query.value(4).toInt();
        row.filePath = query.value(5).toString();
        rows.append(row);
    }
    return rows;
}

// Letter case counts as it does in the host's file names, so paths differing only in case can be
// one file on one platform and two on another.
bool containsPath(const QStringList& paths, const QString& path)
{
    const Qt::CaseSensitivity sensitivity = RHostOsInfo::fileNameCaseSensitivity();
    for (const QString& seen : paths) {
        if (reelkit::sameProjectPath(seen, path, sensitivity))
            return true;
    }
    return false;
}

} // namespace

RProjectDB::RProjectDB(const QString& dbName)
    : RSqliteMgr(dbName)
{
    // A database of the right size may still lack the table (a foreign
    // seed), so the table is part of the check.
    m_ready = check_db() && hasProjectTable();
    // IF NOT EXISTS leaves a present table and its rows alone when only check_db() failed. The
    // second check decides m_ready.
    if (!m_ready) {
        execSql(QString::fromLatin1(kCreateTable));
        m_ready = check_db() && hasProjectTable();
    }
}

RProjectDB::~RProjectDB() = default;

bool RProjectDB::hasProjectTable()
{
    return execSqlReturnInt(QStringLiteral(
               "SELECT COUNT(*) FROM sqlite_master WHERE type = 'table' AND name = 'project'"))
        > 0;
}

bool RProjectDB::InsertProjectNew(RProject* project)
{
    if (!project)
        return false;
    project->m_createTime = reelkit::projectTimeText(QDateTime::currentDateTime());
    project->m_stored = true;
    // Delete and insert commit together: an insert that fails after the
    // delete would otherwise lose the row.
    return execTransaction({
        { QStringLiteral("DELETE FROM project WHERE id = ? COLLATE NOCASE"), { project->id } },
        { QStringLiteral("INSERT INTO project (id, name, thumb, createtime, duration, file_path, "
                         "content) VALUES (?, ?, ?, ?, ?, ?, ?)"),
            { project->id, project->name, project->m_thumbFile, project->m_createTime,
                project->m_duration, project->m_projectFile, QStringLiteral("") } },
    });
}

// Removes only the row; the files on disk, the live objects and the project list stay as they are.
void RProjectDB::RemoveProjectNew(const QString& id)
{
    execSqlPrepare(QStringLiteral("DELETE FROM project WHERE id = ? COLLATE NOCASE"), { id });
}

// With rows "Trip" and "trip", an oldId of "trip" finds an exact match and renames that row alone.
// With only "Trip" stored, the comparison without case applies. The old id is bound three times,
// once for each placeholder after the first.
bool RProjectDB::UpdateProjectID(const QString& newId, const QString& oldId)
{
    // Of two rows that differ only in letter case, only the one asked for
    // is renamed: renaming both would break the key and change neither.
    return execSqlPrepare(
        QStringLiteral("UPDATE project SET id = ? WHERE CASE WHEN EXISTS (SELECT 1 FROM project "
                       "WHERE id = ?) THEN id = ? ELSE id = ? COLLATE NOCASE END"),
        { newId, oldId, oldId, oldId });
}

// Moving createtime to now puts the project at the front of the next load. A live object of that
// project is not changed.
bool RProjectDB::UpdateProjectInfo(const QString& id, const QString& name, qint64 duration)
{
    return execSqlPrepare(QStringLiteral("UPDATE project SET name = ?, createtime = ?, "
                                         "duration = ? WHERE id = ? COLLATE NOCASE"),
        { name, reelkit::projectTimeText(QDateTime::currentDateTime()), duration, id });
}

// Returns null alike for a failed query, an unknown id and a project file that no longer exists.
RProject* RProjectDB::GetProjectNewById(const QString& id)
{
    if (!open())
        return nullptr;
    bool ok = false;
    QList<ProjectRow> rows;
    {
        // The query sits in its own block so that it is destroyed before close(); Qt wants no
        // query left on a connection being closed.
        QSqlQuery query(m_db);
        query.setForwardOnly(true);
        const QString sql = QString::fromLatin1(kRowColumns) + QStringLiteral("WHERE id = ?");
        ok = query.prepare(sql);
        if (ok) {
            query.addBindValue(id);
            ok = query.exec();
        }
        if (ok)
            rows = readRows(query);
        else
            qInfo() << "RSqliteMgr->execSqlPrepare failed:" << sql << query.lastError().text();
    }
    close();
    if (!ok)
        return nullptr;

    RProject* found = nullptr;
    // The id is the table's key and is matched exactly, so at most one row arrives here.
    for (const ProjectRow& row : qAsConst(rows)) {
        const QString path = QDir::toNativeSeparators(row.filePath);
        if (!QFileInfo::exists(path))
            continue;
        // The constructor derives the id and the folder paths from the argument; the stored values
        // then replace its default name, time and thumbnail. The folders themselves are not in the
        // row.
        auto* project = new RProject(row.id);
        project->name = row.name;
        project->m_createTime = row.createTime;
        project->m_thumbFile = row.thumb;
        project->m_duration = row.duration;
        project->m_projectFile = path;
        project->m_stored = true;
        found = project;
    }
    return found;
}

void RProjectDB::LoadProjectNewExt()
{
    RApplication* app = application();
    if (!app || !open())
        return;
    bool ok = false;
    QList<ProjectRow> rows;
    {
        QSqlQuery query(m_db);
        query.setForwardOnly(true);
        // The time is text with the year first, so sorting it as text sorts by time. The id
        // settles the order of projects saved in the same second.
        ok = execSqlWithQuery(
            QString::fromLatin1(kRowColumns) + QStringLiteral("ORDER BY createtime DESC, id DESC"),
            query);
        if (ok)
            rows = readRows(query);
    }
    // Closed before any row is renamed: every statement closes the shared
    // connection when it ends.
    close();
    if (!ok)
        return;

    app->project_list.clear();
    QStringList seenPaths;
    QStringList seenIds;
    for (const ProjectRow& row : qAsConst(rows)) {
        const QString path = QDir::toNativeSeparators(row.filePath);
        // Rows come newest first, so of several rows for one file the latest saved one is kept.
        // Skipped rows stay in the table, and their ids do not count as seen.
        if (path.isEmpty() || !QFileInfo::exists(path) || containsPath(seenPaths, path))
            continue;
        // If "Trip" was kept and "trip" follows, the second project gets a random id.
        const bool repeated = seenIds.contains(row.id, Qt::CaseInsensitive);
        const QString projectId = repeated ? Rand(true) : row.id;
        auto* project = new RProject(projectId);
        project->name = row.name;
        project->m_createTime = row.createTime;
        project->m_thumbFile = row.thumb;
        project->m_duration = row.duration;
        project->m_projectFile = path;
        seenPaths << path;
        // Records the id the constructor settled on, which is also the one written to the row
        // below, so object and row agree.
        seenIds << project->id;
        // Passing the id exactly as stored makes UpdateProjectID() rename this row and not the one
        // that differs only in letter case.
        if (repeated)
            UpdateProjectID(project->id, row.id);
        project->m_stored = true;
        app->project_list.append(project);
    }
    qInfo() << "RSqliteMgr::loadProjectNewExt->count:" << app->project_list.size();
}

void RProjectDB::LoadRecentProjList()
{
    RApplication* app = application();
    if (!app || !open())
        return;
    bool ok = false;
    QList<ProjectRow> rows;
    {
        QSqlQuery query(m_db);
        query.setForwardOnly(true);
        // The limit applies before like names are dropped, so the list can end up shorter than
        // ten. Unlike LoadProjectNewExt(), this load does not check that the project files exist.
        ok = execSqlWithQuery(
            QString::fromLatin1(kRowColumns) + QStringLiteral("ORDER BY createtime DESC LIMIT 10"),
            query);
        if (ok)
            rows = readRows(query);
    }
    close();
    if (!ok)
        return;

    // Drops the pointers only; the earlier entries remain children of the library-wide parent.
    app->recent_project_list.clear();
    for (const reelkit::RecentEntry& entry : reelkit::recentEntries(rows)) {
        auto* recent = new RRecentProject(DllGlobal::gloablObj);
        recent->id = entry.id;
        recent->display_name = entry.displayName;
        recent->create_time = entry.createTime;
        recent->file_path = entry.filePath;
        app->recent_project_list.append(recent);
    }
    qInfo() << "RSqliteMgr::LoadRecentProjList->count:" << app->recent_project_list.size();
}
