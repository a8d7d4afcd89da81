#pragma once

#include "media/rdata.h"
#include "reelkit_export.h"

#include <QImage>
#include <QString>

// An editing project: a folder under the project library root holding the
// project file, a media folder and a thumbnail, plus one row of table
// "project" in the application's project database. A project is a data
// item, so list views can show it.
//
// Projects are made only by the static functions and by the database's
// loads; every one is a child of the library-wide parent object. The loads
// empty RApplication::project_list without deleting what it held: those
// objects live on until the application's clean-up, so a host never deletes
// a project it found in the list. The clean-up deletes the listed ones.
//
// A new project's id is its name made fit for a file name; when a stored
// row (ignoring case), a live project or a folder under the root already has
// that id, "_2", "_3", ... is appended, so two projects of one name never
// share a folder or a row. Loaded projects keep the ids of their rows.
class REELKIT_EXPORT RProject : public RData
{
    Q_OBJECT

public:
    ~RProject() override;

    // A new project, neither saved nor listed; nothing is made on disk.
    static RProject* new_project(const QString& name);
    // The listed project of the id (the list loaded first when empty), else
    // a new object for its row, which is not listed; null without a row.
    static RProject* get_project_by_id(const QString& id);
    // The listed project whose project file is this path (the list loaded
    // first when empty); otherwise a new project for the file, saved and
    // listed. A file named main takes its folder as project folder and its
    // folder's name as project name; a file named project gives an
    // untitled project.
    static RProject* get_project_by_proj_file(const QString& path);
    static void InsertRProjectInfo(RProject* project);
    static void RemoveRProjectInfo(const QString& id);
    static bool UpdateProjectInfo(const QString& id, const QString& name, qint64 duration);
    static void LoadProjectInfo();

    // Writes the content (when longer than 10 characters) to the project
    // file and the default project file, replaces the project's row, and
    // remembers the project file as "LastProj" in the application-data
    // config.
    void save();
    // Puts the project at the front of the list unless one of its id is
    // listed already.
    void insert_into_list();
    // Creates the project folder and its media folder.
    void init_project_folder();

    // Reads the content again from the project file (or the folder's
    // main.rproj when that gives nothing).
    QString get_content();
    // Keeps the content in memory until save(); the flag has no effect.
    void set_content(const QString& content, bool = false);
    QString get_create_date();
    qint64 get_duration();
    void set_duration(qint64 durationMs);
    QString get_project_file();
    // The path, or the default project file (the folder's main.rproj) for
    // an empty one.
    void set_project_file(const QString& path);
    QString get_project_folder();
    // Where a media file of that name goes in the project's media folder.
    QString get_media_file(const QString& path);
    // The thumbnail path; unless exact, ":/Skin/project.svg" while neither
    // the thumbnail nor the project folder exists.
    QString get_thumb_file(bool exact = false);
    void set_thumb_file(const QString& path);
    // Saves the image as the thumbnail (the project folder's thumb.png, or a
    // file of the cache folder when the folder is missing); a failed save is
    // silent.
    void set_thum_image(const QImage& image);
    // Renames the project, except to "" or "main".
    void set_title(const QString& name);
    QString project_title();
    // Longer than 100 ms and with a project file.
    bool isValid();
    // Shorter than a second or with less than 200 characters of content.
    bool is_empty();

signals:
    void signalLoading(bool finished);

private:
    friend class RProjectDB;

    explicit RProject(const QString& name);
    // Gives a new project an id no stored row, live project or folder under
    // the root has yet, and places its folders by it.
    void takeUniqueId();
    void placeFolders();

    QString m_thumbFile;
    QString m_createTime;
    qint64 m_duration = 0;
    QString m_projectFile;
    QString m_content;
    bool m_stored = false;
    QString m_projectFolder;
    QString m_mediaFolder;
    QString m_defaultProjectFile;
    bool m_listed = false;
};
