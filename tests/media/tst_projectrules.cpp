/*
 * Checks the rules for project ids, paths, dates, titles, emptiness and recent entries by calling
 * free functions with plain values, without a database or an application object of the program.
 * Where a slot has a partner ending in _data, the partner fills a table and the slot runs once per
 * row, fetching columns by name, so names and types must agree in both. The id search takes a
 * predicate that says whether an id is in use, which lets the same function be tried against a
 * set, a pattern and real folders.
 */
#include "media/projectrules_p.h"

#include <QDir>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QtTest>

using namespace reelkit;

class TestProjectRules : public QObject
{
    Q_OBJECT

private slots:
    void baseId_data();
    void baseId();
    void uniqueIdOverTakenIds();
    void uniqueIdOverFolders();
    void pathKey_data();
    void pathKey();
    void samePath();
    void createDate_data();
    void createDate();
    void title_data();
    void title();
    void emptiness_data();
    void emptiness();
    void recentDedupe();
};

void TestProjectRules::baseId_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("id");
    // The fallback id for the fixed time passed in baseId(): 2024-05-01 09:30:05 becomes
    // 240501-093005.
    const QString stamp = QStringLiteral("Proj_240501-093005");
    QTest::newRow("plain") << QStringLiteral("Trip") << QStringLiteral("Trip");
    // Each reserved character becomes one underscore and the inner blank stays, so the length does
    // not change.
    QTest::newRow("reserved") << QStringLiteral("a:b/c? d") << QStringLiteral("a_b_c_ d");
    QTest::newRow("empty") << QString() << stamp;
    // A name of blanks only counts as no name.
    QTest::newRow("blank") << QStringLiteral("  ") << stamp;
    // As folder names, one or two dots would mean the current or the parent folder, so the dots
    // are replaced too.
    QTest::newRow("dot") << QStringLiteral(".") << QStringLiteral("_");
    QTest::newRow("dots") << QStringLiteral("..") << QStringLiteral("__");
    QTest::newRow("quotes") << QStringLiteral("O'Brien\"; DROP TABLE project;--")
                            << QStringLiteral("O'Brien__ DROP TABLE project_--");
}

void TestProjectRules::baseId()
{
    QFETCH(QString, name);
    QFETCH(QString, id);
    // The time is an argument rather than read from the clock, which makes the stamped ids
    // predictable.
    QCOMPARE(projectBaseId(name, QDateTime(QDate(2024, 5, 1), QTime(9, 30, 5))), id);
}

void TestProjectRules::uniqueIdOverTakenIds()
{
    QSet<QString> taken { QStringLiteral("Trip"), QStringLiteral("Trip_2") };
    // The set is captured by reference, so the removal further down changes what the predicate
    // answers.
    const auto isTaken = [&taken](const QString& id) { return taken.contains(id); };
    QCOMPARE(uniqueProjectId(QStringLiteral("Walk"), isTaken), QStringLiteral("Walk"));
    // Numbering starts at 2, and with Trip and Trip_2 in use the next candidate is Trip_3.
    QCOMPARE(uniqueProjectId(QStringLiteral("Trip"), isTaken), QStringLiteral("Trip_3"));
    taken.remove(QStringLiteral("Trip_2"));
    // The gap is filled: the search takes the lowest free number, not one above the highest.
    QCOMPARE(uniqueProjectId(QStringLiteral("Trip"), isTaken), QStringLiteral("Trip_2"));

    // Everything numbered taken: a random suffix still ends the search.
    const auto allNumbered = [](const QString& id) {
        // Matches Full itself and Full with any number, so counting alone could never find a free
        // id.
        return QRegularExpression(QStringLiteral("^Full(_\\d+)?$")).match(id).hasMatch();
    };
    const QString last = uniqueProjectId(QStringLiteral("Full"), allNumbered);
    QVERIFY(last.startsWith(QStringLiteral("Full_")));
    // The suffix must therefore contain something other than digits.
    QVERIFY(!allNumbered(last));
}

void TestProjectRules::uniqueIdOverFolders()
{
    QTemporaryDir root;
    QVERIFY(QDir(root.path()).mkpath(QStringLiteral("Trip")));
    QVERIFY(QDir(root.path()).mkpath(QStringLiteral("Trip_2")));
    // The same search with the disk as the authority: an id is in use when an entry of that name
    // exists under the root.
    const auto folderExists
        = [&root](const QString& id) { return QFileInfo::exists(root.filePath(id)); };
    QCOMPARE(uniqueProjectId(QStringLiteral("Trip"), folderExists), QStringLiteral("Trip_3"));
    QCOMPARE(uniqueProjectId(QStringLiteral("Hike"), folderExists), QStringLiteral("Hike"));
}

void TestProjectRules::pathKey_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("ignoreCase");
    QTest::addColumn<QString>("key");
    QTest::newRow("plain") << QStringLiteral("/p/Trip/main.rproj") << false
                           << QStringLiteral("/p/Trip/main.rproj");
    QTest::newRow("doubled") << QStringLiteral("/p//Trip/main.rproj") << false
                             << QStringLiteral("/p/Trip/main.rproj");
    QTest::newRow("dot") << QStringLiteral("/p/./Trip/main.rproj") << false
                         << QStringLiteral("/p/Trip/main.rproj");
    // The folder before the two dots is cancelled as text; none of these paths has to exist.
    QTest::newRow("up") << QStringLiteral("/p/x/../Trip/main.rproj") << false
                        << QStringLiteral("/p/Trip/main.rproj");
    QTest::newRow("case kept") << QStringLiteral("/p/Trip/Main.rproj") << false
                               << QStringLiteral("/p/Trip/Main.rproj");
    // Folding covers the whole path, folders included, not just the file name.
    QTest::newRow("case folded") << QStringLiteral("/p/Trip/Main.rproj") << true
                                 << QStringLiteral("/p/trip/main.rproj");
    // A relative path is resolved against the current directory, so the expected key is computed
    // at run time.
    QTest::newRow("relative") << QStringLiteral("Trip/main.rproj") << false
                              << QDir::current().absoluteFilePath(
                                     QStringLiteral("Trip/main.rproj"));
    // An empty path stays empty and does not turn into the current directory.
    QTest::newRow("empty") << QString() << false << QString();
}

void TestProjectRules::pathKey()
{
    QFETCH(QString, path);
    QFETCH(bool, ignoreCase);
    QFETCH(QString, key);
    QCOMPARE(projectPathKey(path, ignoreCase ? Qt::CaseInsensitive : Qt::CaseSensitive), key);
}

void TestProjectRules::samePath()
{
    // Dropping the separators would make these two one file.
    QVERIFY(!sameProjectPath(
        QStringLiteral("/p/ab/c"), QStringLiteral("/p/a/bc"), Qt::CaseInsensitive));
    QVERIFY(!sameProjectPath(QStringLiteral("/p/A"), QStringLiteral("/p/a"), Qt::CaseSensitive));
    QVERIFY(sameProjectPath(QStringLiteral("/p/A"), QStringLiteral("/p/a"), Qt::CaseInsensitive));
    QVERIFY(sameProjectPath(QStringLiteral("/p/x/main.rproj"), QStringLiteral("/p//x/./main.rproj"),
        Qt::CaseSensitive));
    // Two missing paths are not the same file; otherwise all projects without a path would count
    // as repeats of one another.
    QVERIFY(!sameProjectPath(QString(), QString(), Qt::CaseSensitive));
}

void TestProjectRules::createDate_data()
{
    QTest::addColumn<QString>("createTime");
    QTest::addColumn<QString>("date");
    QTest::newRow("full") << QStringLiteral("2024-05-01 10:20:30") << QStringLiteral("2024-05-01");
    // With several parts, the first one is taken and the blanks around it disappear.
    QTest::newRow("blanks") << QStringLiteral("  2024-05-01   10:20 ")
                            << QStringLiteral("2024-05-01");
    QTest::newRow("date only") << QStringLiteral("2024-05-01") << QStringLiteral("2024-05-01");
    // Without a second part there is nothing to cut off, so the text comes back unchanged, blanks
    // included.
    QTest::newRow("one part padded")
        << QStringLiteral(" 2024-05-01 ") << QStringLiteral(" 2024-05-01 ");
    QTest::newRow("empty") << QString() << QString();
}

void TestProjectRules::createDate()
{
    QFETCH(QString, createTime);
    QFETCH(QString, date);
    QCOMPARE(projectCreateDate(createTime), date);
}

// The title is the name, unless that is empty or "main" in any case. Then the file name without
// its suffix is used, and if that is "main" as well, the name of the folder.
void TestProjectRules::title_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("title");
    QTest::newRow("name") << QStringLiteral("Trip") << QStringLiteral("/p/x/main.rproj")
                          << QStringLiteral("Trip");
    QTest::newRow("MAIN in folder")
        << QStringLiteral("MAIN") << QStringLiteral("/p/Holiday/main.rproj")
        << QStringLiteral("Holiday");
    QTest::newRow("empty, named file")
        << QString() << QStringLiteral("/p/x/Walk.rproj") << QStringLiteral("Walk");
    // Both the name and the file are rejected here, which leaves the folder Lake.
    QTest::newRow("main, Main file")
        << QStringLiteral("main") << QStringLiteral("/p/Lake/Main.rproj") << QStringLiteral("Lake");
    // With nothing to fall back on, the title is empty.
    QTest::newRow("no file") << QString() << QString() << QString();
}

void TestProjectRules::title()
{
    QFETCH(QString, name);
    QFETCH(QString, file);
    QFETCH(QString, title);
    QCOMPARE(projectTitle(name, file), title);
}

// A project is empty when it is shorter than 1000 ms or its content has fewer than 200 characters;
// either is enough. The rows sit on both sides of each limit.
void TestProjectRules::emptiness_data()
{
    QTest::addColumn<qint64>("duration");
    QTest::addColumn<int>("contentLength");
    QTest::addColumn<bool>("empty");
    // Qt Test requires the streamed type to match the column exactly, hence the explicit qint64.
    QTest::newRow("999 ms, long content") << qint64(999) << 5000 << true;
    QTest::newRow("1 s, 200 characters") << qint64(1000) << 200 << false;
    QTest::newRow("long, 199 characters") << qint64(60000) << 199 << true;
}

void TestProjectRules::emptiness()
{
    QFETCH(qint64, duration);
    QFETCH(int, contentLength);
    QFETCH(bool, empty);
    QCOMPARE(projectIsEmpty(duration, QString(contentLength, QLatin1Char('x'))), empty);
}

void TestProjectRules::recentDedupe()
{
    // The path is derived from the id, so a mixed-up entry would show in its path.
    const auto row = [](const char* id, const char* name, const char* time) {
        ProjectRow r;
        r.id = QString::fromUtf8(id);
        r.name = QString::fromUtf8(name);
        r.createTime = QString::fromUtf8(time);
        r.filePath = QStringLiteral("/p/") + r.id + QStringLiteral("/main.rproj");
        return r;
    };
    // Row b equals row a once blanks and case are ignored, and the row without an id is skipped.
    // Row c has the same name but another time, so it stays.
    const QList<RecentEntry> entries = recentEntries({
        row("a", "Beach", "2024-05-02 10:00:00"),
        row("b", " BEACH ", "2024-05-02 10:00:00"),
        row("", "Nameless", "2024-05-02 09:00:00"),
        row("c", "Beach", "2024-05-01 10:00:00"),
        row("d", "Hike", "2024-05-01 09:00:00"),
    });
    QCOMPARE(entries.size(), 3);
    // The display name joins name and time, and it is this joined text that decides what is a
    // repeat. The first row of a repeat wins and keeps its own spelling.
    QCOMPARE(entries.at(0).displayName, QStringLiteral("Beach 2024-05-02 10:00:00"));
    QCOMPARE(entries.at(0).id, QStringLiteral("a"));
    QCOMPARE(entries.at(0).filePath, QStringLiteral("/p/a/main.rproj"));
    QCOMPARE(entries.at(0).createTime, QStringLiteral("2024-05-02 10:00:00"));
    QCOMPARE(entries.at(1).displayName, QStringLiteral("Beach 2024-05-01 10:00:00"));
    QCOMPARE(entries.at(2).id, QStringLiteral("d"));
}

QTEST_GUILESS_MAIN(TestProjectRules)

#include "tst_projectrules.moc"
