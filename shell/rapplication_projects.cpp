#include "shell/rapplication.h"

#include "media/rproject.h"
#include "media/rprojectdb.h"

#include <QDebug>
#include <QSet>

RProjectDB* RApplication::ProjectDB()
{
    if (!m_projectDB) {
        QString file = m_projectDbName;
        if (has_parameter(QStringLiteral("--record"))) {
            file = QStringLiteral("project_recorder.db");
            qInfo() << "Project db is project_recorder.db";
        }
        m_projectDB = new RProjectDB(file);
    }
    return m_projectDB;
}

// The listed projects and the database go at shut-down; projects a load
// dropped from the list stay with the library-wide parent object, and the
// recent list is left to it too.
void RApplication::cleanProjectInfo()
{
    const QList<RProject*> projects = project_list;
    project_list.clear();
    QSet<RProject*> deleted;
    for (RProject* project : projects) {
        // A project listed twice by the host is deleted once.
        if (project && !deleted.contains(project)) {
            deleted.insert(project);
            delete project;
        }
    }
    if (m_projectDB) {
        m_projectDB->deleteLater();
        m_projectDB.clear();
    }
}
