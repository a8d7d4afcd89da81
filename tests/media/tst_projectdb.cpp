/*
 * Exercises the project database through the application object and checks the outcome from
 * outside, by running SQL on the same SQLite file with sqlite(). Tests either seed rows and then
 * load them through the code under test, or save projects and then read the rows back. The
 * database file, the application object and its two in-memory lists are shared by the whole run,
 * so init() empties them before each test. Expected failures are recognised by text caught in a
 * LogCapture, which is therefore created before the call that fails.
 */
#include "foundation/dllglobal.h"
#include "foundation/folders.h"
#include "media/rproject.h"
#include "media/rprojectdb.h"
#include "media/rrecentproject.h"
#include "shell/rapplication.h"

#include "apptest.h"
#include "logcapture.h"
#include "systemtool.h"
#include "testfiles.h"

#include <QDir>
#include <QPointer>
#include <QSet>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

namespace {

// The cast is unchecked, so it holds only while the running application object really is an
// RApplication.
RApplication* app()
{
    return static_cast<RApplication*>(QCoreApplication::instance());
}

// The path is asked for on each call, so it follows the current database object even after
// schemaOnFirstUse() has deleted an earlier one.
QString dbFile()
{
    return app()->ProjectDB()->get_db_file();
}

// A text long enough to be written to the project file.
QString content(const QString& tag)
{
    // The tag goes in unescaped, so it must hold no quote or backslash if the text is to stay
    // valid JSON.
    return QStringLiteral("{\"project\":\"%1\",\"tracks\":[]}").arg(tag);
}

// SQL text of a quoted literal, for the seeding scripts.
QString literal(const QString& text)
{
    // A quote inside a SQL literal is written twice, so O'Brien becomes 'O''Brien'. The copy is
    // needed because replace() changes the string it is called on.
    return QLatin1Char('\'') + QString(text).replace(QLatin1Char('\''), QStringLiteral("''"))
        + QLatin1Char('\'');
}

// Builds one INSERT line with values given by position, so their order must match the columns
// checked in schemaOnFirstUse(). The id also goes into the thumb path without escaping and must
// not contain a single quote.
QString seedRow(
    const QString& id, const QString& name, const QString& time, int duration, const QString& file)
{
    // Passing all values to a single arg() call fills the places in one pass, so a percent sign
    // with a digit inside a value is not replaced again.
    return QStringLiteral(
        "INSERT INTO project VALUES (%1, %2, '/thumbs/%3.png', %4, %5, %6, '');\n")
        .arg(literal(id), literal(name), id, literal(time), QString::number(duration),
            literal(file));
}

// Keeps the order of the list, so comparing the result checks sorting as well as membership.
QStringList ids(const QList<RProject*>& projects)
{
    QStringList out;
    for (RProject* project : projects)
        out << project->id;
    return out;
}

} // namespace

class TestProjectDB : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this slot before each of the test slots, which run in the order they are
    // declared.
    void init();
    void schemaOnFirstUse();
    void foreignAndBrokenFiles();
    void savedTwiceKeepsOneRow();
    void valuesAreBound();
    void failedInsertKeepsOldRow();
    void loadSkipsMissingFilesAndRepeats();
    void caseVariantIdsRepairedOnce();
    void recentListTenNewestDistinct();
    void lookupsKeepTheList();
    void updateInfo();

private:
    // Lives as long as the test object, so tests share it and keep apart by using different
    // subfolders.
    QTemporaryDir m_files;
};

void TestProjectDB::init()
{
    // dbFile() fetches the database object before the statement runs, and constructing that object
    // creates the table, so the DELETE works in the very first test too.
    QCOMPARE(sqlite(dbFile(), QStringLiteral("DELETE FROM project;")), QString());
    // Clearing drops the pointers only; the objects behind them are not deleted here.
    app()->project_list.clear();
    app()->recent_project_list.clear();
}

void TestProjectDB::schemaOnFirstUse()
{
    RProjectDB* db = app()->ProjectDB();
    QVERIFY(db);
    QCOMPARE(QFileInfo(db->get_db_file()).fileName(), QStringLiteral("project_new.db"));
    QCOMPARE(QDir::toNativeSeparators(QFileInfo(db->get_db_file()).absolutePath() + "/"),
        getAppDataFolder());
    // The fields are position, name, type, not-null flag, default and primary key flag. Only id
    // carries the key flag.
    QCOMPARE(sqlite(db->get_db_file(), QStringLiteral("PRAGMA table_info(project);")),
        QStringLiteral("0|id|TEXT|0||1\n"
                       "1|name|TEXT|0||0\n"
                       "2|thumb|TEXT|0||0\n"
                       "3|createtime|TEXT|0||0\n"
                       "4|duration|INTEGER|0||0\n"
                       "5|file_path|TEXT|0||0\n"
                       "6|content|TEXT|0||0"));
    QCOMPARE(db->parent(), DllGlobal::gloablObj);
    QCOMPARE(app()->ProjectDB(), db);

    // A QPointer turns null when its object is destroyed, which makes the deletion visible without
    // touching freed memory.
    QPointer<RProjectDB> old = db;
    delete db;
    QVERIFY(old.isNull());
    // The accessor must notice that its object is gone and build another. The new address is not
    // compared with the old one, because the allocator may hand out the same memory again.
    RProjectDB* again = app()->ProjectDB();
    QVERIFY(again);
    QCOMPARE(app()->ProjectDB(), again);
    QCOMPARE(again->get_db_file(), dbFile());
}

void TestProjectDB::foreignAndBrokenFiles()
{
    // A real database of another program: the table is added beside its own.
    const QString foreign = getAppDataFolder() + QStringLiteral("foreign.db");
    QCOMPARE(sqlite(foreign,
                 QStringLiteral("CREATE TABLE other (x TEXT); INSERT INTO other "
                                "VALUES ('kept');")),
        QString());
    QVERIFY(QFileInfo(foreign).size() >= 200);
    {
        // A bare file name is resolved in the application data folder, and construction alone adds
        // the project table. The inner scope destroys this object before the broken file is tried.
        RProjectDB db(QStringLiteral("foreign.db"));
        QCOMPARE(sqlite(foreign,
                     QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' ORDER "
                                    "BY name; SELECT x FROM other;")),
            QStringLiteral("other\nproject\nkept"));
    }

    // Not a database at all: statements fail and say why; nothing is lost.
    const QString broken = getAppDataFolder() + QStringLiteral("broken.db");
    // The file needs some content, because SQLite accepts an empty file as a new database.
    const QByteArray garbage = randomBytes(300);
    QVERIFY(writeBytes(broken, garbage));
    // Capturing starts before construction, so messages from statements run there are caught as
    // well.
    LogCapture log;
    RProjectDB db(QStringLiteral("broken.db"));
    RProject* project = RProject::new_project(QStringLiteral("Broken"));
    QVERIFY(!db.InsertProjectNew(project));
    QVERIFY(log.contains(QStringLiteral("file is not a database")));
    // The failed statements must leave the bytes on disk exactly as they were.
    QCOMPARE(readBytes(broken), garbage);
    QVERIFY(!db.InsertProjectNew(nullptr));
}

void TestProjectDB::savedTwiceKeepsOneRow()
{
    RProject* project = RProject::new_project(QStringLiteral("Twice"));
    // With the path cleared, the project is expected to end up as Twice/main.rproj in the project
    // library, which is checked further down.
    project->set_project_file(QString());
    project->init_project_folder();
    project->set_content(content(QStringLiteral("first")));
    // Raised by hand so that the check after save() proves that saving resets it.
    app()->project_changed = true;
    project->save();
    QVERIFY(!app()->project_changed);
    // The table should hold one row, so this is one line of text. The pattern is anchored at both
    // ends and would also fail if a second row were printed.
    const QString first = sqlite(dbFile(), QStringLiteral("SELECT createtime FROM project;"));
    QVERIFY(QRegularExpression(QStringLiteral("^\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d$"))
                .match(first)
                .hasMatch());

    // Times are stored in whole seconds, so a wait of more than one second guarantees a different
    // value: 10:00:00.950 becomes 10:00:02.050.
    QThread::msleep(1100);
    project->set_content(content(QStringLiteral("second")));
    project->save();
    // The two content expressions tell an empty string from NULL: 1 and 0 mean empty but not NULL.
    // One row has six separators and gives seven fields, while a second row would raise that to
    // thirteen.
    const QString rows = sqlite(dbFile(),
        QStringLiteral("SELECT id, name, createtime, content = '', content IS NULL, file_path, "
                       "duration FROM project;"));
    const QStringList fields = rows.split(QLatin1Char('|'));
    QCOMPARE(fields.size(), 7);
    QCOMPARE(fields.at(0), QStringLiteral("Twice"));
    QCOMPARE(fields.at(1), QStringLiteral("Untitled Project"));
    // Year-first times with fixed width sort as text in the same order as in time.
    QVERIFY2(fields.at(2) > first, qPrintable(rows));
    QCOMPARE(fields.at(3), QStringLiteral("1"));
    QCOMPARE(fields.at(4), QStringLiteral("0"));
    QCOMPARE(fields.at(5), project->get_project_file());
    QCOMPARE(fields.at(6), QStringLiteral("0"));
    QCOMPARE(project->get_project_file(),
        QDir::toNativeSeparators(get_project_lib_root() + QStringLiteral("Twice/main.rproj")));
    // The project text goes to the project file, while the content column stays empty.
    QCOMPARE(readBytes(project->get_project_file()), content(QStringLiteral("second")).toUtf8());
    // Saving also records the path as the last project in a separate configuration database.
    QCOMPARE(sqlite(getAppDataFolder() + QStringLiteral("property_config.db"),
                 QStringLiteral("SELECT val FROM config_table WHERE name = 'LastProj';")),
        project->get_project_file());
}

void TestProjectDB::valuesAreBound()
{
    // If values were pasted into the SQL text, the apostrophe would end the literal and the rest
    // would run as statements.
    const QString hostile = QStringLiteral("O'Brien\"; DROP TABLE project;--");
    RProject* project = RProject::new_project(hostile);
    project->set_title(hostile);
    project->set_project_file(QString());
    QVERIFY(app()->ProjectDB()->InsertProjectNew(project));
    // The id has its double quote and semicolons replaced by underscores but keeps the apostrophe,
    // so statements that look up by id meet a quote too. The title is stored unchanged.
    QCOMPARE(sqlite(dbFile(), QStringLiteral("SELECT id FROM project; SELECT name FROM project;")),
        QStringLiteral("O'Brien__ DROP TABLE project_--\n") + hostile);
    QVERIFY(app()->ProjectDB()->UpdateProjectInfo(project->id, hostile + hostile, 5000));
    // The raw text differs from the cleaned id, so this removal matches nothing and the row must
    // survive it.
    app()->ProjectDB()->RemoveProjectNew(hostile);
    QCOMPARE(sqlite(dbFile(),
                 QStringLiteral("SELECT count(*) FROM sqlite_master WHERE name = 'project'; "
                                "SELECT name, duration FROM project;")),
        QStringLiteral("1\n") + hostile + hostile + QStringLiteral("|5000"));
}

// Saving over an existing row must be all or nothing: if the old row were removed before a failing
// insert, the project would vanish from the database.
void TestProjectDB::failedInsertKeepsOldRow()
{
    RProject* project = RProject::new_project(QStringLiteral("Guarded"));
    project->set_project_file(QString());
    project->set_duration(4000);
    project->save();
    const QString before
        = sqlite(dbFile(), QStringLiteral("SELECT id, name, createtime, duration FROM project;"));
    QVERIFY(before.startsWith(QStringLiteral("Guarded|Untitled Project|")));

    // The trigger makes SQLite itself refuse each insert into the table, which forces the failure
    // without damaging the file.
    QCOMPARE(sqlite(dbFile(),
                 QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON project "
                                "BEGIN SELECT RAISE(ABORT, 'inserts refused'); END;")),
        QString());
    project->set_title(QStringLiteral("Renamed"));
    project->set_duration(9000);
    // Without the wait, a creation time that was wrongly updated could fall in the same second and
    // go unnoticed.
    QThread::msleep(1100);
    LogCapture log;
    project->save();
    QVERIFY(!app()->ProjectDB()->InsertProjectNew(project));
    QVERIFY(log.contains(QStringLiteral("inserts refused")));
    const QString after
        = sqlite(dbFile(), QStringLiteral("SELECT id, name, createtime, duration FROM project;"));
    // Dropped before the comparison, because a failing QCOMPARE leaves the function at once and
    // the trigger would then refuse the inserts of later tests.
    QCOMPARE(sqlite(dbFile(), QStringLiteral("DROP TRIGGER refuse;")), QString());
    QCOMPARE(after, before);
}

void TestProjectDB::loadSkipsMissingFilesAndRepeats()
{
    const QString shared = m_files.filePath(QStringLiteral("shared/main.rproj"));
    QVERIFY(writeBytes(shared, content(QStringLiteral("shared")).toUtf8()));
    // Gone points to a file that was never written and Empty has no path. Older and Newer name the
    // same file in two spellings, so only the more recent of them may be listed.
    const QString script = seedRow(QStringLiteral("Gone"), QStringLiteral("Gone"),
                               QStringLiteral("2024-05-03 10:00:00"), 3000,
                               m_files.filePath(QStringLiteral("missing/main.rproj")))
        + seedRow(QStringLiteral("Older"), QStringLiteral("Older"),
            QStringLiteral("2024-05-01 10:00:00"), 1000, shared)
        + seedRow(QStringLiteral("Newer"), QStringLiteral("Newer"),
            QStringLiteral("2024-05-02 10:00:00"), 2000,
            m_files.filePath(QStringLiteral("shared//./main.rproj")))
        + seedRow(QStringLiteral("Empty"), QStringLiteral("Empty"),
            QStringLiteral("2024-05-04 10:00:00"), 2000, QString());
    QCOMPARE(sqlite(dbFile(), script), QString());

    LogCapture log;
    RProject::LoadProjectInfo();
    QCOMPARE(ids(app()->project_list), QStringList { QStringLiteral("Newer") });
    RProject* project = app()->project_list.first();
    QCOMPARE(project->name, QStringLiteral("Newer"));
    QCOMPARE(project->get_duration(), qint64(2000));
    QCOMPARE(project->get_create_date(), QStringLiteral("2024-05-02"));
    QCOMPARE(project->get_thumb_file(true), QStringLiteral("/thumbs/Newer.png"));
    // The path is handed back as it was stored; normalising serves the comparison only.
    QCOMPARE(project->get_project_file(), m_files.filePath(QStringLiteral("shared//./main.rproj")));
    // The seeded content column is empty, so this text can only have come from the file.
    QCOMPARE(project->get_content(), content(QStringLiteral("shared")));
    QCOMPARE(project->parent(), DllGlobal::gloablObj);
    QVERIFY(log.contains(QStringLiteral("RSqliteMgr::loadProjectNewExt->count: 1")));
}

// Two ids that differ only in case count as a repeat. The newer row keeps its id, the older one
// gets a new id in the list and in the table, and a second load finds nothing left to change.
void TestProjectDB::caseVariantIdsRepairedOnce()
{
    const QString upper = m_files.filePath(QStringLiteral("Upper/main.rproj"));
    const QString lower = m_files.filePath(QStringLiteral("lower/main.rproj"));
    QVERIFY(writeBytes(upper, content(QStringLiteral("Upper")).toUtf8()));
    QVERIFY(writeBytes(lower, content(QStringLiteral("lower")).toUtf8()));
    // The key column compares text by case, so SQLite accepts both rows. Their files differ, so
    // neither is dropped as a repeated path.
    QCOMPARE(sqlite(dbFile(),
                 seedRow(QStringLiteral("Trip"), QStringLiteral("Trip"),
                     QStringLiteral("2024-05-02 10:00:00"), 1000, upper)
                     + seedRow(QStringLiteral("trip"), QStringLiteral("trip"),
                         QStringLiteral("2024-05-01 10:00:00"), 1000, lower)),
        QString());

    RProject::LoadProjectInfo();
    const QStringList first = ids(app()->project_list);
    QCOMPARE(first.size(), 2);
    QCOMPARE(first.at(0), QStringLiteral("Trip"));
    // The exact replacement is left open; it only has to differ from the old id even when case is
    // ignored.
    QVERIFY(first.at(1).compare(QStringLiteral("trip"), Qt::CaseInsensitive) != 0);
    QCOMPARE(app()->project_list.at(1)->get_project_file(), lower);
    // The row of the repeated id carries the new one.
    QCOMPARE(sqlite(dbFile(), QStringLiteral("SELECT id FROM project ORDER BY createtime DESC;")),
        first.join(QLatin1Char('\n')));

    RProject::LoadProjectInfo();
    QCOMPARE(ids(app()->project_list), first);
}

void TestProjectDB::recentListTenNewestDistinct()
{
    struct Seed
    {
        const char* id;
        const char* name;
        const char* day;
    };
    // Fifteen rows; the ten newest hold six display names, ignoring case.
    const Seed seeds[]
        = { { "r01", "Beach", "15" }, { "r02", "BEACH", "15" }, { "r03", "beach ", "15" },
              { "r04", "Hike", "14" }, { "r05", "hike", "14" }, { "r06", "City", "13" },
              { "r07", "Lake", "12" }, { "r08", "LAKE", "12" }, { "r09", "Farm", "11" },
              { "r10", "Park", "10" }, { "r11", "PARK", "10" }, { "r12", "Zoo", "09" },
              { "r13", "Snow", "08" }, { "r14", "Sun", "07" }, { "r15", "Rain", "06" } };
    // The limit of ten applies before repeats are dropped. Days 15 to 11 give nine rows and one
    // Park row is the tenth, so Zoo and later names stay out although only six entries remain.
    QString script;
    for (const Seed& seed : seeds)
        script += seedRow(QString::fromUtf8(seed.id), QString::fromUtf8(seed.name),
            QStringLiteral("2024-05-%1 10:00:00").arg(QString::fromUtf8(seed.day)), 1000,
            QStringLiteral("/projects/%1/main.rproj").arg(QString::fromUtf8(seed.id)));
    QCOMPARE(sqlite(dbFile(), script), QString());

    LogCapture log;
    app()->ProjectDB()->LoadRecentProjList();
    const QList<RRecentProject*>& recent = app()->recent_project_list;
    QStringList names;
    for (RRecentProject* entry : recent) {
        // Rows with equal times have no fixed order, so any spelling of a name may win; lower case
        // makes the result comparable.
        names << entry->display_name.toLower();
        QCOMPARE(entry->parent(), DllGlobal::gloablObj);
        // These files are never created, so unlike project loading, the recent list does not drop
        // entries whose file is missing.
        QCOMPARE(entry->file_path, QStringLiteral("/projects/%1/main.rproj").arg(entry->id));
        QVERIFY(entry->display_name.endsWith(QLatin1Char(' ') + entry->create_time));
    }
    QCOMPARE(names,
        QStringList({ QStringLiteral("beach 2024-05-15 10:00:00"),
            QStringLiteral("hike 2024-05-14 10:00:00"), QStringLiteral("city 2024-05-13 10:00:00"),
            QStringLiteral("lake 2024-05-12 10:00:00"), QStringLiteral("farm 2024-05-11 10:00:00"),
            QStringLiteral("park 2024-05-10 10:00:00") }));
    QVERIFY(log.contains(QStringLiteral("RSqliteMgr::LoadRecentProjList->count: 6")));
}

void TestProjectDB::lookupsKeepTheList()
{
    const QString file = m_files.filePath(QStringLiteral("Kept/main.rproj"));
    QVERIFY(writeBytes(file, content(QStringLiteral("kept")).toUtf8()));
    QCOMPARE(sqlite(dbFile(),
                 seedRow(QStringLiteral("Kept"), QStringLiteral("Kept"),
                     QStringLiteral("2024-05-01 10:00:00"), 1500, file)),
        QString());
    RProject::LoadProjectInfo();
    // A copy of the list, so a lookup that added or removed an entry would show up as a
    // difference.
    const QList<RProject*> listed = app()->project_list;
    QCOMPARE(listed.size(), 1);

    QVERIFY(!RProject::get_project_by_id(QStringLiteral("nope")));
    QCOMPARE(app()->project_list, listed);
    QCOMPARE(RProject::get_project_by_id(QStringLiteral("Kept")), listed.first());
    // This lookup respects case, unlike the update and removal in updateInfo().
    QVERIFY(!RProject::get_project_by_id(QStringLiteral("kept")));

    // The row itself, as a second object that is not listed.
    RProject* row = app()->ProjectDB()->GetProjectNewById(QStringLiteral("Kept"));
    QVERIFY(row);
    // The database lookup builds a fresh object from the row, so the pointer differs although the
    // id is equal.
    QVERIFY(row != listed.first());
    QCOMPARE(row->id, QStringLiteral("Kept"));
    QCOMPARE(row->get_duration(), qint64(1500));
    QCOMPARE(app()->project_list, listed);
}

void TestProjectDB::updateInfo()
{
    QCOMPARE(sqlite(dbFile(),
                 seedRow(QStringLiteral("Info"), QStringLiteral("Info"),
                     QStringLiteral("2024-05-01 10:00:00"), 1500, QStringLiteral("/p/x"))),
        QString());
    // INFO has to find the row Info, so the match ignores case.
    QVERIFY(RProject::UpdateProjectInfo(QStringLiteral("INFO"), QStringLiteral("Renamed"), 7000));
    // The time is compared inside SQL, where 1 means that the update also moved createtime forward
    // from its seeded value.
    const QStringList fields = sqlite(dbFile(),
        QStringLiteral("SELECT name, duration, createtime > '2024-05-01 "
                       "10:00:00' FROM project;"))
                                   .split(QLatin1Char('|'));
    QCOMPARE(fields,
        QStringList({ QStringLiteral("Renamed"), QStringLiteral("7000"), QStringLiteral("1") }));
    RProject::RemoveRProjectInfo(QStringLiteral("info"));
    QCOMPARE(
        sqlite(dbFile(), QStringLiteral("SELECT count(*) FROM project;")), QStringLiteral("0"));
}

APP_TEST_MAIN(TestProjectDB)

#include "tst_projectdb.moc"
