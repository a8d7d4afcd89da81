#pragma once

#include "foundation/rsqlitemgr.h"
#include "reelkit_export.h"

#include <QString>

class RProject;

// The database of project rows, table "project" (id, name, thumb,
// createtime, duration, file_path, content), made when missing. Every value
// is bound as a parameter; ids compare ignoring letter case, except in
// GetProjectNewById. Failures are logged and reported only through the
// results; a load that fails leaves its list as it was.
class REELKIT_EXPORT RProjectDB : public RSqliteMgr
{
    Q_OBJECT

public:
    explicit RProjectDB(const QString& dbName);
    ~RProjectDB() override;

    // Replaces the project's row (one transaction: on failure the old row
    // stays) and moves its create time to now.
    bool InsertProjectNew(RProject* project);
    void RemoveProjectNew(const QString& id);
    // Renames the row whose id is exactly oldId, or when there is none the
    // rows whose id equals it ignoring case.
    bool UpdateProjectID(const QString& newId, const QString& oldId);
    bool UpdateProjectInfo(const QString& id, const QString& name, qint64 duration);
    // A new project object for the row of exactly this id whose project
    // file exists, not listed; null otherwise. The listed projects stay.
    RProject* GetProjectNewById(const QString& id);
    // Replaces RApplication::project_list with the rows whose project files
    // exist, newest first, one project per file; a row whose id repeats
    // another's (ignoring case) gets a new random id, in its row too.
    void LoadProjectNewExt();
    // Replaces RApplication::recent_project_list with the ten newest rows,
    // of like display names (ignoring case) only the first.
    void LoadRecentProjList();

private:
    bool hasProjectTable();
};
