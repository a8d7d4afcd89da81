/*
 * Checks how a project gets its id, name, folder and files, and when it reaches the disk, the
 * application's list and the database. new_project() only builds an object; init_project_folder()
 * and save() put it on disk and into the database, while get_project_by_proj_file() lists and
 * stores what it opens at once. The tests compare three views of the same state: the object's
 * getters, the files themselves and rows read by SQL without going through RProject. The list and
 * the table are shared by the whole run and emptied before each test.
 */
#include "foundation/dllglobal.h"
#include "foundation/folders.h"
#include "foundation/rsettings.h"
#include "media/rproject.h"
#include "media/rprojectdb.h"
#include "shell/rapplication.h"

#include "apptest.h"
#include "systemtool.h"
#include "testfiles.h"

#include <QDir>
#include <QImage>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// The cast is unchecked, so the running application object has to be an RApplication.
RApplication* app()
{
    return static_cast<RApplication*>(QCoreApplication::instance());
}

QString dbFile()
{
    return app()->ProjectDB()->get_db_file();
}

// One id per line with no newline at the end, and an empty string for an empty table; the tests
// compare this text as a whole.
QString rows()
{
    return sqlite(dbFile(), QStringLiteral("SELECT id FROM project ORDER BY id;"));
}

// The folders directly under the project library root.
QStringList rootFolders()
{
    return QDir(get_project_lib_root()).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
}

// The id is appended directly, so the library root has to end in a separator.
QString nativeRoot(const QString& id)
{
    return QDir::toNativeSeparators(get_project_lib_root() + id);
}

// A project of its own folder with content, saved.
RProject* savedProject(const QString& name, const QString& text)
{
    // new_project() leaves the disk alone, so the folder is made here before the save. Afterwards
    // the project has a file with the text and a row in the database, which the tests on equal
    // names rely on.
    RProject* project = RProject::new_project(name);
    project->set_project_file(QString());
    project->init_project_folder();
    project->set_content(text);
    project->save();
    return project;
}

// The id of a project without a usable name. The optional tail is a counter like the one in
// Trip_2, so two such projects made right after each other both match.
const QRegularExpression kStampedId(QStringLiteral("^Proj_\\d{6}-\\d{6}(_\\d+)?$"));

} // namespace

class TestProject : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this before each test function. Clearing the list drops pointers and deletes
    // no project, and folders under the library root stay. Since an existing folder makes
    // new_project() choose another id, a test that expects an exact id needs a name that no other
    // test has used there.
    void init();
    void newProjectPlaces();
    void sameNameTwiceKeepsBoth();
    void blankAndEmptyNames();
    void dotNamesStayInsideRoot();
    void mainFileTakesItsFolder();
    void samePathFindsListedProject();
    void distinctPathsStayApart();
    void fileNamedProjectIsUntitled();
    void smallRules();
    void thumbnails();
    void listAndContent();

private:
    // One directory for the whole run, so each test keeps to subfolders of its own.
    QTemporaryDir m_files;
};

void TestProject::init()
{
    QCOMPARE(sqlite(dbFile(), QStringLiteral("DELETE FROM project;")), QString());
    app()->project_list.clear();
}

void TestProject::newProjectPlaces()
{
    const QStringList before = rootFolders();
    RProject* project = RProject::new_project(QStringLiteral("a:b/c? d"));
    // The colon, the slash and the question mark each become an underscore, and the space stays. A
    // slash kept as it is would split the id into nested folders.
    QCOMPARE(project->id, QStringLiteral("a_b_c_ d"));
    // The given name shapes only the id; the visible name stays the default until something sets
    // it.
    QCOMPARE(project->name, QStringLiteral("Untitled Project"));
    QCOMPARE(project->get_project_folder(), nativeRoot(QStringLiteral("a_b_c_ d")));
    // With true the call names the place of the thumbnail even though no such file exists yet.
    QCOMPARE(project->get_thumb_file(true),
        QDir::toNativeSeparators(nativeRoot(QStringLiteral("a_b_c_ d")) + "/thumb.png"));
    QVERIFY(project->get_project_file().isEmpty());
    QCOMPARE(project->parent(), DllGlobal::gloablObj);
    // Nothing is made on disk, listed or stored.
    QCOMPARE(rootFolders(), before);
    QVERIFY(app()->project_list.isEmpty());
    QCOMPARE(rows(), QString());

    project->init_project_folder();
    QVERIFY(QFileInfo(project->get_project_folder()).isDir());
    QVERIFY(QFileInfo(project->get_project_folder() + QStringLiteral("/media")).isDir());
    // Only the last part of the given path is used, with its leading slash. The expected text
    // therefore has two separators after media, which matters because strings are compared here,
    // not files.
    QCOMPARE(project->get_media_file(QStringLiteral("/clips/take1.mp4")),
        QDir::toNativeSeparators(project->get_project_folder() + QStringLiteral("/media/"))
            + QStringLiteral("/take1.mp4"));
}

void TestProject::sameNameTwiceKeepsBoth()
{
    RProject* first = savedProject(QStringLiteral("Trip"), QStringLiteral("first project text"));
    RProject* second = savedProject(QStringLiteral("Trip"), QStringLiteral("second project text"));
    QCOMPARE(first->id, QStringLiteral("Trip"));
    QCOMPARE(second->id, QStringLiteral("Trip_2"));
    QVERIFY(first->get_project_folder() != second->get_project_folder());
    // Both rows are there, and the two reads below show that the second save did not write over
    // the first file.
    QCOMPARE(rows(), QStringLiteral("Trip\nTrip_2"));
    QCOMPARE(readBytes(first->get_project_file()), QByteArray("first project text"));
    QCOMPARE(readBytes(second->get_project_file()), QByteArray("second project text"));

    // A folder of that name under the root counts too, and a row in another
    // letter case.
    QVERIFY(QDir(get_project_lib_root()).mkpath(QStringLiteral("Walk")));
    // The folder alone is enough: Walk has no row, yet the id moves on to Walk_2.
    QCOMPARE(RProject::new_project(QStringLiteral("Walk"))->id, QStringLiteral("Walk_2"));
    QCOMPARE(
        sqlite(dbFile(), QStringLiteral("INSERT INTO project (id, name) VALUES ('lake', 'lake');")),
        QString());
    QCOMPARE(RProject::new_project(QStringLiteral("Lake"))->id, QStringLiteral("Lake_2"));
}

void TestProject::blankAndEmptyNames()
{
    RProject* blank = RProject::new_project(QStringLiteral("  "));
    QVERIFY2(kStampedId.match(blank->id).hasMatch(), qPrintable(blank->id));
    // An empty id would make the library root itself the project's folder.
    QVERIFY(blank->get_project_folder() != QDir::toNativeSeparators(get_project_lib_root()));

    RProject* one = savedProject(QString(), QStringLiteral("project one text"));
    RProject* two = savedProject(QString(), QStringLiteral("project two text"));
    QVERIFY(kStampedId.match(one->id).hasMatch());
    QVERIFY(kStampedId.match(two->id).hasMatch());
    QVERIFY(one->id != two->id);
    QCOMPARE(one->name, QStringLiteral("Untitled Project"));
    // The blank project above was never saved, so only the other two have rows.
    QCOMPARE(
        sqlite(dbFile(), QStringLiteral("SELECT count(*) FROM project;")), QStringLiteral("2"));
    QCOMPARE(readBytes(one->get_project_file()), QByteArray("project one text"));
    QCOMPARE(readBytes(two->get_project_file()), QByteArray("project two text"));
}

void TestProject::dotNamesStayInsideRoot()
{
    const QString root = QDir(get_project_lib_root()).canonicalPath();
    // Taken literally as folder names, these would point to the parent of the library root and to
    // the root itself.
    for (const QString& name : { QStringLiteral(".."), QStringLiteral(".") }) {
        RProject* project = savedProject(name, QStringLiteral("text of a dot project"));
        const QFileInfo folder(project->get_project_folder());
        QVERIFY(folder.isDir());
        // absolutePath() leaves off the last part, so this asks for a folder directly under the
        // root. Both sides are canonical so that a symbolic link in the path makes no difference.
        QCOMPARE(QDir(folder.absolutePath()).canonicalPath(), root);
        QVERIFY(QFileInfo(project->get_project_file()).isFile());
    }
}

void TestProject::mainFileTakesItsFolder()
{
    const QString folder = m_files.filePath(QStringLiteral("Holiday"));
    const QString path = folder + QStringLiteral("/main.rproj");
    QVERIFY(writeBytes(path, QByteArray("holiday text")));
    const QStringList before = rootFolders();

    RProject* project = RProject::get_project_by_proj_file(path);
    QVERIFY(project);
    // For a file called main.rproj the name comes from the folder around it, and that folder
    // becomes the project's own, so nothing is added under the library root.
    QCOMPARE(project->name, QStringLiteral("Holiday"));
    QCOMPARE(project->project_title(), QStringLiteral("Holiday"));
    QCOMPARE(project->get_project_folder(), QDir::toNativeSeparators(folder));
    QCOMPARE(project->get_project_file(), path);
    QCOMPARE(project->get_thumb_file(true), QDir::toNativeSeparators(folder + "/thumb.png"));
    QCOMPARE(rootFolders(), before);
    QCOMPARE(app()->project_list, QList<RProject*> { project });
    QCOMPARE(sqlite(dbFile(), QStringLiteral("SELECT id, name, file_path FROM project;")),
        project->id + QStringLiteral("|Holiday|") + path);
    // Opening must leave the user's file as it was.
    QCOMPARE(readBytes(path), QByteArray("holiday text"));
}

void TestProject::samePathFindsListedProject()
{
    const QString path = m_files.filePath(QStringLiteral("Same/cut.rproj"));
    QVERIFY(writeBytes(path, QByteArray("cut text")));
    RProject* project = RProject::get_project_by_proj_file(path);
    // Any file name other than main gives the project its own base name, unless it is the reserved
    // one in fileNamedProjectIsUntitled().
    QCOMPARE(project->name, QStringLiteral("cut"));
    const QString doubled = m_files.filePath(QStringLiteral("Same//cut.rproj"));
    const QString dotted = m_files.filePath(QStringLiteral("Same/./cut.rproj"));
    // Doubled separators and a dot step are the same file, so the same object comes back and no
    // second row is made.
    QCOMPARE(RProject::get_project_by_proj_file(doubled), project);
    QCOMPARE(RProject::get_project_by_proj_file(dotted), project);
    QCOMPARE(app()->project_list.size(), 1);
    QCOMPARE(
        sqlite(dbFile(), QStringLiteral("SELECT count(*) FROM project;")), QStringLiteral("1"));

    // After a restart of the list the stored row is found the same way.
    app()->project_list.clear();
    RProject* loaded = RProject::get_project_by_proj_file(doubled);
    // A new object is built from the stored row, but with the id it had before.
    QVERIFY(loaded != project);
    QCOMPARE(loaded->id, project->id);
    QCOMPARE(app()->project_list, QList<RProject*> { loaded });
}

void TestProject::distinctPathsStayApart()
{
    // Without separators these read alike; and file names differ in case here.
    const QStringList paths { m_files.filePath(QStringLiteral("p/ab/c")),
        m_files.filePath(QStringLiteral("p/a/bc")),
        m_files.filePath(QStringLiteral("p/A/Film.rproj")),
        m_files.filePath(QStringLiteral("p/a/Film.rproj")) };
    QList<RProject*> projects;
    for (const QString& path : paths) {
        // Each file holds its own path as text, so the last loop notices a file that was
        // overwritten or mixed up with another.
        QVERIFY(writeBytes(path, path.toUtf8()));
        projects << RProject::get_project_by_proj_file(path);
    }
    for (int i = 0; i < projects.size(); ++i)
        QCOMPARE(projects.at(i)->get_project_file(), paths.at(i));
    QCOMPARE(projects.at(2)->id, QStringLiteral("Film"));
    // Same base name in another folder: the path keeps the two projects apart and the id gets a
    // counter.
    QCOMPARE(projects.at(3)->id, QStringLiteral("Film_2"));
    QCOMPARE(app()->project_list.size(), 4);
    // SQLite compares the ids byte by byte, so capitals sort before small letters and Film comes
    // before bc.
    QCOMPARE(rows(), QStringLiteral("Film\nFilm_2\nbc\nc"));
    for (const QString& path : paths)
        QCOMPARE(readBytes(path), path.toUtf8());
}

void TestProject::fileNamedProjectIsUntitled()
{
    const QString path = m_files.filePath(QStringLiteral("Named/Project.rproj"));
    QVERIFY(writeBytes(path, QByteArray("x")));
    RProject* project = RProject::get_project_by_proj_file(path);
    QCOMPARE(project->name, QStringLiteral("Untitled Project"));
    QVERIFY(kStampedId.match(project->id).hasMatch());
    // Not a main file: the project has a folder of its own under the root.
    QCOMPARE(project->get_project_folder(), nativeRoot(project->id));
    QVERIFY(QFileInfo(project->get_project_folder()).isDir());
    QCOMPARE(project->get_project_file(), path);
}

void TestProject::smallRules()
{
    RProject* project = RProject::new_project(QString());
    QVERIFY2(kStampedId.match(project->id).hasMatch(), qPrintable(project->id));
    QCOMPARE(project->name, QStringLiteral("Untitled Project"));
    // Both this title and the empty one are ignored. The comparison respects case, which is why
    // MAIN is accepted below.
    project->set_title(QStringLiteral("main"));
    project->set_title(QString());
    QCOMPARE(project->name, QStringLiteral("Untitled Project"));
    project->set_title(QStringLiteral("MAIN"));
    QCOMPARE(project->name, QStringLiteral("MAIN"));
    project->set_project_file(m_files.filePath(QStringLiteral("Lake/main.rproj")));
    // With a main.rproj path the title is the folder's name, although MAIN was set before. The
    // path is only read as text; the file is never created.
    QCOMPARE(project->project_title(), QStringLiteral("Lake"));
    QCOMPARE(project->get_create_date(), QDate::currentDate().toString(Qt::ISODate));

    // No folder and no thumbnail: the library's placeholder.
    QVERIFY(!QFileInfo::exists(project->get_project_folder()));
    QCOMPARE(project->get_thumb_file(false), QStringLiteral(":/Skin/project.svg"));
    // Makes sure the placeholder is built into the program and can be decoded, not just named.
    QVERIFY(!QImage(QStringLiteral(":/Skin/project.svg")).isNull());
    QVERIFY(project->get_thumb_file(true).endsWith(QStringLiteral("thumb.png")));

    // The content stays at 500 characters, so the duration alone decides: 999 still counts as
    // empty and 1000 does not. Validity has a lower limit of its own, which 999 passes and 100
    // fails.
    project->set_duration(999);
    project->set_content(QString(500, QLatin1Char('x')));
    QVERIFY(project->is_empty());
    QVERIFY(project->isValid());
    project->set_duration(100);
    QVERIFY(!project->isValid());
    project->set_duration(1000);
    QVERIFY(!project->is_empty());
}

void TestProject::thumbnails()
{
    QImage picture(64, 36, QImage::Format_RGB32);
    // A new QImage has undefined pixels until it is filled.
    picture.fill(Qt::darkCyan);

    RProject* placed = RProject::new_project(QStringLiteral("Thumbed"));
    placed->init_project_folder();
    // With no thumbnail path set, set_thum_image() has to choose the place itself: the project
    // folder if there is one.
    placed->set_thumb_file(QString());
    placed->set_thum_image(picture);
    QCOMPARE(placed->get_thumb_file(),
        QDir::toNativeSeparators(placed->get_project_folder() + "/thumb.png"));
    QCOMPARE(QImage(placed->get_thumb_file()).size(), QSize(64, 36));

    // Without a folder the picture goes to the cache folder.
    RProject* loose = RProject::new_project(QStringLiteral("Loose"));
    loose->set_thumb_file(QString());
    loose->set_thum_image(picture);
    const QString expected = QDir::toNativeSeparators(
        app()->get_app_settings()->get_cache_subdir(QStringLiteral("project_thumb"))
        + QStringLiteral("Loose.png"));
    QCOMPARE(loose->get_thumb_file(true), expected);
    QCOMPARE(QImage(expected).size(), QSize(64, 36));
    // Storing the picture must not create the project folder as a side effect.
    QVERIFY(!QFileInfo::exists(loose->get_project_folder()));
    // A real picture now exists, so even false gives its path and not the placeholder.
    QCOMPARE(loose->get_thumb_file(false), expected);
}

void TestProject::listAndContent()
{
    RProject* project
        = savedProject(QStringLiteral("Listed"), QStringLiteral("listed content text"));
    project->insert_into_list();
    // Inserting a project that is already listed changes nothing.
    project->insert_into_list();
    QCOMPARE(app()->project_list, QList<RProject*> { project });
    RProject* other = RProject::new_project(QStringLiteral("Front"));
    other->insert_into_list();
    // New entries go to the front, and a project need not be saved to be listed.
    QCOMPARE(app()->project_list, QList<RProject*>({ other, project }));
    QCOMPARE(RProject::get_project_by_id(QStringLiteral("Listed")), project);

    // The content is read again from the file; an empty project file falls
    // back to the folder's main.rproj.
    QVERIFY(writeBytes(project->get_project_file(), QByteArray("changed on disk")));
    QCOMPARE(project->get_content(), QStringLiteral("changed on disk"));
    // No test may create this file: the check needs a path with nothing behind it.
    project->set_project_file(m_files.filePath(QStringLiteral("absent.rproj")));
    QCOMPARE(project->get_content(), QStringLiteral("changed on disk"));
}

APP_TEST_MAIN(TestProject)

#include "tst_project.moc"
