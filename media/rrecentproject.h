#pragma once

#include "reelkit_export.h"

#include <QObject>
#include <QString>

// One entry of the recent-projects list (RApplication::recent_project_list).
class REELKIT_EXPORT RRecentProject : public QObject
{
    Q_OBJECT

public:
    explicit RRecentProject(QObject* parent = nullptr);
    ~RRecentProject() override;

    // The trimmed project name, a blank and the create time.
    QString display_name;
    // The project file as stored in the database.
    QString file_path;
    // "yyyy-MM-dd HH:mm:ss", the time of the project's last save.
    QString create_time;
    QString id;
};
