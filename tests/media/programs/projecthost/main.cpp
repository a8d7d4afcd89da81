// A small host program for the project store's tests: it starts up in the
// library's order, carries out the actions named on its command line and
// shuts down with cleanResource().
//
//   projecthost [--record] [--action=ACTION]...
//
// Actions:
//   db      print "db=" and the project database's file
//   clean   make a saved and listed project, a listed one and one that is
//           not listed, load the recent list, shut down, and print what the
//           clean-up released:
//             listed-deleted=N (of the 2 listed), unlisted-deleted=0|1,
//             db-released=0|1, list-empty=0|1, recent=BEFORE AFTER
//
// Library messages go to standard error (no log file is opened).

#include "foundation/dllglobal.h"
#include "media/rproject.h"
#include "media/rprojectdb.h"
#include "printline.h"
#include "programargs.h"
#include "shell/rapplication.h"

#include <QPointer>
#include <QTimer>

#include <cstdio>

int main(int argc, char** argv)
{
    const QStringList todo = programActions(argc, argv);
    PrepareApp();
    int code = 0;
    {
        RApplication app(argc, argv);
        app.setApplicationName(QStringLiteral("ProjectHost"));
        app.loadLibary();
        app.loadResource();
        app.start();

        QList<QPointer<RProject>> listed;
        QPointer<RProject> unlisted;
        QPointer<RProjectDB> db;
        int recentBefore = -1;
        for (const QString& action : todo) {
            if (action == QLatin1String("db")) {
                printLine(QStringLiteral("db=") + app.ProjectDB()->get_db_file());
            } else if (action == QLatin1String("clean")) {
                RProject* kept = RProject::new_project(QStringLiteral("Kept"));
                kept->set_project_file(QString());
                kept->init_project_folder();
                kept->set_content(QStringLiteral("kept project content"));
                kept->save();
                kept->insert_into_list();
                RProject* draft = RProject::new_project(QStringLiteral("Draft"));
                draft->insert_into_list();
                listed << kept << draft;
                unlisted = RProject::new_project(QStringLiteral("Stray"));
                db = app.ProjectDB();
                db->LoadRecentProjList();
                recentBefore = app.recent_project_list.size();
            }
        }
        QTimer::singleShot(0, &app, [] { QCoreApplication::quit(); });
        code = app.exec();
        app.cleanResource();

        if (todo.contains(QStringLiteral("clean"))) {
            int deleted = 0;
            for (const QPointer<RProject>& project : qAsConst(listed))
                deleted += project.isNull() ? 1 : 0;
            printLine(QStringLiteral("listed-deleted=%1").arg(deleted));
            printLine(QStringLiteral("unlisted-deleted=%1").arg(unlisted.isNull() ? 1 : 0));
            printLine(QStringLiteral("db-released=%1").arg(db.isNull() ? 1 : 0));
            printLine(QStringLiteral("list-empty=%1").arg(app.project_list.isEmpty() ? 1 : 0));
            // The recent list is the host's to clear; its entries went with
            // the library-wide parent object, so only its size is read.
            printLine(QStringLiteral("recent=%1 %2")
                          .arg(recentBefore)
                          .arg(app.recent_project_list.size()));
        }
    }
    ExitApp();
    return code;
}
