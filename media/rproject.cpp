/*
 * Keeps an editing project in step between its files, its database row and the application's
 * project list. The constructor derives an id from the name and placeFolders() derives the paths
 * from the id. New projects then go through takeUniqueId(), which may change both, so it has to
 * run before anything is written under them. save() writes the text and then the row, while
 * insert_into_list() makes the object visible to the lookups. The database and the list are
 * reached through the running RApplication, so those steps are skipped without one.
 */
#include "media/rproject.h"

#include "foundation/dllglobal.h"
#include "foundation/folders.h"
#include "foundation/formatting.h"
#include "foundation/rappconfig.h"
#include "foundation/rhostosinfo.h"
#include "foundation/rsettings.h"
#include "foundation/textfiles.h"
#include "media/projectrules_p.h"
#include "media/rprojectdb.h"
#include "shell/rapplication.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QFileInfo>

namespace {

// The cast gives null both when no application object exists and when it is of another class, so
// callers check the result.
RApplication* application()
{
    auto* app = qobject_cast<RApplication*>(QCoreApplication::instance());
    if (!app)
        qWarning() << "RProject: the project store needs a running RApplication";
    return app;
}

RProjectDB* projectDB()
{
    RApplication* app = application();
    return app ? app->ProjectDB() : nullptr;
}

QString native(const QString& path)
{
    return QDir::toNativeSeparators(path);
}

} // namespace

// The id made here is not checked for duplicates. The parent matters beyond ownership:
// takeUniqueId() finds live projects that are not listed as children of that object.
RProject::RProject(const QString& projectName)
    : RData(DllGlobal::gloablObj)
{
    id = reelkit::projectBaseId(projectName, QDateTime::currentDateTime());
    name = QStringLiteral("Untitled Project");
    m_createTime = reelkit::projectTimeText(QDateTime::currentDateTime());
    placeFolders();
}

RProject::~RProject() = default;

void RProject::placeFolders()
{
    // The id is appended directly, so the library root has to end in a separator.
    m_projectFolder = native(get_project_lib_root() + id);
    m_mediaFolder = native(m_projectFolder + QStringLiteral("/media/"));
    m_thumbFile = native(m_projectFolder + QStringLiteral("/thumb.png"));
    m_defaultProjectFile = native(m_projectFolder + QStringLiteral("/main.rproj"));
}

// Collects unlisted projects through the common parent and listed ones from the application. A
// project found both ways is merely compared twice.
void RProject::takeUniqueId()
{
    RApplication* app = application();
    RProjectDB* db = app ? app->ProjectDB() : nullptr;
    QList<RProject*> live;
    if (DllGlobal::gloablObj)
        live = DllGlobal::gloablObj->findChildren<RProject*>(QString(), Qt::FindDirectChildrenOnly);
    if (app)
        live += app->project_list;
    const QString root = get_project_lib_root();
    // Looks in memory, then on disk, then in the database, so the query runs only for a candidate
    // that passed the first two.
    const auto taken = [&](const QString& candidate) {
        for (RProject* other : qAsConst(live)) {
            // This object is already a child of the common parent, so without the first test it
            // would find its own id taken.
            if (other != this && other->id.compare(candidate, Qt::CaseInsensitive) == 0)
                return true;
        }
        if (QFileInfo::exists(root + candidate))
            return true;
        return db
            && db->execSqlReturnString(
                     QStringLiteral("SELECT COUNT(*) FROM project WHERE id = ? COLLATE NOCASE"),
                     { candidate })
                   .toInt()
            > 0;
    };
    const QString unique = reelkit::uniqueProjectId(id, taken);
    // With a live project "trip", the id "Trip" becomes "Trip_2". The constructor placed the
    // folders by the old id, so they are derived again.
    if (unique != id) {
        id = unique;
        placeFolders();
    }
}

RProject* RProject::new_project(const QString& projectName)
{
    auto* project = new RProject(projectName);
    project->takeUniqueId();
    return project;
}

// Ids are compared with letter case here. Each call for a stored but unlisted project makes
// another object.
RProject* RProject::get_project_by_id(const QString& projectId)
{
    RApplication* app = application();
    if (!app)
        return nullptr;
    if (app->project_list.isEmpty())
        LoadProjectInfo();
    for (RProject* project : qAsConst(app->project_list)) {
        if (project->id == projectId)
            return project;
    }
    return app->ProjectDB()->GetProjectNewById(projectId);
}

RProject* RProject::get_project_by_proj_file(const QString& path)
{
    RApplication* app = application();
    if (!app)
        return nullptr;
    if (app->project_list.isEmpty())
        LoadProjectInfo();
    const Qt::CaseSensitivity sensitivity = RHostOsInfo::fileNameCaseSensitivity();
    for (RProject* project : qAsConst(app->project_list)) {
        if (reelkit::sameProjectPath(path, project->m_projectFile, sensitivity))
            return project;
    }

    const QFileInfo info(path);
    // baseName() stops at the first dot, so "trip.v2.rproj" gives "trip".
    QString projectName = info.baseName();
    bool ownFolder = false;
    if (projectName.compare(QLatin1String("main"), Qt::CaseInsensitive) == 0) {
        // For "/work/Trip/main.rproj" the project name becomes "Trip".
        projectName = info.absoluteDir().dirName();
        ownFolder = true;
    }
    if (StrEquals(projectName, QStringLiteral("project"))) {
        // set_title() ignores the empty name, so the constructor's "Untitled Project" stays.
        // Clearing ownFolder also gives a main file in a folder named "project" a new folder under
        // the library root.
        projectName.clear();
        ownFolder = false;
    }

    auto* project = new RProject(projectName);
    project->takeUniqueId();
    project->set_title(projectName);
    if (ownFolder) {
        // The paths derived from the id are replaced so that media and thumbnail stay beside the
        // opened file.
        project->m_projectFile = path;
        project->m_projectFolder = native(info.absolutePath());
        project->m_mediaFolder = native(project->m_projectFolder + QStringLiteral("/media/"));
        project->m_thumbFile = native(project->m_projectFolder + QStringLiteral("/thumb.png"));
    } else {
        project->init_project_folder();
        project->set_project_file(path);
    }
    // No content has been read yet, so this writes no project text, only the row and "LastProj".
    // The project file must be set by now because the row stores it.
    project->save();
    project->insert_into_list();
    return project;
}

void RProject::InsertRProjectInfo(RProject* project)
{
    if (RProjectDB* db = projectDB())
        db->InsertProjectNew(project);
}

void RProject::RemoveRProjectInfo(const QString& projectId)
{
    if (RProjectDB* db = projectDB())
        db->RemoveProjectNew(projectId);
}

// False stands both for a missing database and for a failed update.
bool RProject::UpdateProjectInfo(
    const QString& projectId, const QString& projectName, qint64 duration)
{
    RProjectDB* db = projectDB();
    return db && db->UpdateProjectInfo(projectId, projectName, duration);
}

void RProject::LoadProjectInfo()
{
    if (RProjectDB* db = projectDB())
        db->LoadProjectNewExt();
}

void RProject::save()
{
    // Text of 10 characters or fewer is not written, so saving a project whose content was not
    // read yet leaves its file as it is. The row below is replaced either way.
    if (!m_projectFile.isEmpty() && m_content.size() > 10) {
        SaveFileEx2(m_content, m_projectFile, QStringLiteral("UTF-8"));
        // Both paths get native separators first, so one file spelled with different slashes is
        // not written twice.
        if (native(m_projectFile) != native(m_defaultProjectFile))
            SaveFileEx2(m_content, m_defaultProjectFile, QStringLiteral("UTF-8"));
    }
    InsertRProjectInfo(this);
    if (RApplication* app = application()) {
        app->get_app_data()->save_string(QStringLiteral("LastProj"), m_projectFile);
        app->project_changed = false;
    }
}

// The database load appends projects without setting m_listed. For such a project the search finds
// its own id, and only the flag changes.
void RProject::insert_into_list()
{
    if (m_listed)
        return;
    if (RApplication* app = application()) {
        bool present = false;
        for (RProject* project : qAsConst(app->project_list)) {
            if (project->id == id) {
                present = true;
                break;
            }
        }
        if (!present)
            app->project_list.prepend(this);
    }
    m_listed = true;
}

void RProject::init_project_folder()
{
    MakeDir(m_projectFolder, true);
    MakeDir(m_mediaFolder, true);
}

// Replaces the content in memory, so text given to set_content() and not yet saved is lost.
QString RProject::get_content()
{
    QString text = ReadFileX(m_projectFile);
    // Goes by m_projectFolder, since a project opened from its own main file has its folder
    // elsewhere than m_defaultProjectFile.
    if (text.isEmpty())
        text = ReadFileX(native(m_projectFolder + QStringLiteral("/main.rproj")));
    m_content = text;
    return m_content;
}

void RProject::set_content(const QString& content, bool)
{
    m_content = content;
}

QString RProject::get_create_date()
{
    return reelkit::projectCreateDate(m_createTime);
}

qint64 RProject::get_duration()
{
    return m_duration;
}

void RProject::set_duration(qint64 durationMs)
{
    m_duration = durationMs;
}

QString RProject::get_project_file()
{
    return m_projectFile;
}

void RProject::set_project_file(const QString& path)
{
    m_projectFile = path.isEmpty() ? m_defaultProjectFile : path;
}

QString RProject::get_project_folder()
{
    return m_projectFolder;
}

// Only the file name of the path counts: "/a/clip.mp4" and "/b/clip.mp4" give the same result.
// Nothing is copied.
QString RProject::get_media_file(const QString& path)
{
    return m_mediaFolder + QLatin1Char('/') + QFileInfo(path).fileName();
}

// When the folder exists but the picture does not, the returned path names a file still to be
// made.
QString RProject::get_thumb_file(bool exact)
{
    if (!exact && !QFileInfo::exists(m_thumbFile) && !QFileInfo::exists(m_projectFolder))
        return QStringLiteral(":/Skin/project.svg");
    return m_thumbFile;
}

void RProject::set_thumb_file(const QString& path)
{
    m_thumbFile = path;
}

void RProject::set_thum_image(const QImage& picture)
{
    // placeFolders() fills the path, so it is empty only after set_thumb_file() or a loaded row
    // emptied it.
    if (m_thumbFile.isEmpty()) {
        if (QDir(m_projectFolder).exists()) {
            m_thumbFile = native(m_projectFolder + QStringLiteral("/thumb.png"));
        } else {
            RApplication* app = application();
            const QString folder = app
                ? app->get_app_settings()->get_cache_subdir(QStringLiteral("project_thumb"))
                : QString();
            if (folder.isEmpty())
                return;
            m_thumbFile = native(folder + id + QStringLiteral(".png"));
        }
    }
    // QImage takes the format from the file suffix.
    picture.save(m_thumbFile);
}

void RProject::set_title(const QString& projectName)
{
    if (projectName.isEmpty() || projectName == QLatin1String("main"))
        return;
    name = projectName;
}

QString RProject::project_title()
{
    return reelkit::projectTitle(name, m_projectFile);
}

// A duration of exactly 100 ms is not enough; 101 ms is.
bool RProject::isValid()
{
    return m_duration > 100 && !m_projectFile.isEmpty();
}

bool RProject::is_empty()
{
    // Content is read on demand, so this call can touch the disk.
    if (m_content.isEmpty())
        get_content();
    return reelkit::projectIsEmpty(m_duration, m_content);
}
