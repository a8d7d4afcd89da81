/*
 * Starts the projecthost program as a child process and judges it by its exit code, its error
 * output and the key=value lines it prints. A separate process gives each run fresh global state,
 * which start-up switches and final clean-up need. The printed database path lets the tests open
 * the file after the child has ended.
 */
#include "childprogram.h"
#include "systemtool.h"

#include <QFileInfo>
#include <QtTest>

namespace {

ChildResult runHost(const QStringList& arguments)
{
    return runChild(testProgramPath(QStringLiteral("projecthost")), arguments, 60000);
}

// The value printed after "key=" on a line of its own.
QString printed(const ChildResult& result, const QString& key)
{
    // The equals sign is part of the match, so the key db does not pick up the line db-released=1.
    // The first matching line wins.
    for (const QString& line : QString::fromUtf8(result.standardOutput).split(QLatin1Char('\n'))) {
        if (line.startsWith(key + QLatin1Char('=')))
            return line.mid(key.size() + 1);
    }
    // A marker that differs from an empty value, so a failed comparison shows that the line was
    // absent.
    return QStringLiteral("<not printed>");
}

} // namespace

class TestProjectHost : public QObject
{
    Q_OBJECT

private slots:
    void recordSwitchOpensRecorderDatabase();
    void cleanResourceReleasesProjects();
};

void TestProjectHost::recordSwitchOpensRecorderDatabase()
{
    // The run without the switch is the baseline: ordinary file name and no recorder message.
    const ChildResult plain = runHost({ QStringLiteral("--action=db") });
    QCOMPARE(plain.exitCode, 0);
    QCOMPARE(QFileInfo(printed(plain, QStringLiteral("db"))).fileName(),
        QStringLiteral("project_new.db"));
    QVERIFY(!plain.standardError.contains("Project db is project_recorder.db"));

    const ChildResult recorded
        = runHost({ QStringLiteral("--record"), QStringLiteral("--action=db") });
    QCOMPARE(recorded.exitStatus, QProcess::NormalExit);
    QCOMPARE(recorded.exitCode, 0);
    const QString file = printed(recorded, QStringLiteral("db"));
    QCOMPARE(QFileInfo(file).fileName(), QStringLiteral("project_recorder.db"));
    QVERIFY(QFileInfo(file).isFile());
    QVERIFY2(recorded.standardError.contains("Project db is project_recorder.db"),
        recorded.standardError.constData());
    // The recorder database gets a project table with the same number of columns as the ordinary
    // one.
    QCOMPARE(sqlite(file, QStringLiteral("SELECT count(*) FROM pragma_table_info('project');")),
        QStringLiteral("7"));
}

void TestProjectHost::cleanResourceReleasesProjects()
{
    // Both actions run in one process, so the clean-up has an open database to release.
    const ChildResult r
        = runHost({ QStringLiteral("--action=db"), QStringLiteral("--action=clean") });
    QVERIFY2(r.exitStatus == QProcess::NormalExit && r.exitCode == 0, r.standardError.constData());
    // Deletion must reach the two listed projects and also the one that is in no list.
    QCOMPARE(printed(r, QStringLiteral("listed-deleted")), QStringLiteral("2"));
    QCOMPARE(printed(r, QStringLiteral("unlisted-deleted")), QStringLiteral("1"));
    QCOMPARE(printed(r, QStringLiteral("db-released")), QStringLiteral("1"));
    QCOMPARE(printed(r, QStringLiteral("list-empty")), QStringLiteral("1"));
    QCOMPARE(printed(r, QStringLiteral("recent")), QStringLiteral("1 1"));
    // What was saved stays saved.
    QCOMPARE(
        sqlite(printed(r, QStringLiteral("db")), QStringLiteral("SELECT id, name FROM project;")),
        QStringLiteral("Kept|Untitled Project"));
    // In a build with AddressSanitizer, a double delete or a use after deletion is reported here;
    // in other builds this check simply passes.
    QVERIFY(!r.standardError.contains("ERROR: AddressSanitizer"));
}

QTEST_GUILESS_MAIN(TestProjectHost)

#include "tst_projecthost.moc"
