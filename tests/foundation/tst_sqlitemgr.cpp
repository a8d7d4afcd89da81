/*
 * Tests the SQLite manager: where its file lies, when a seed database is copied in, and how
 * statements, bound values and failures behave. Most tests build a ProbeMgr, which opens up
 * protected members, run statements through it and then check that the connection is closed again.
 * Results are often read back with the separate sqlite helper, so the manager is not its own
 * witness. Files must be in place before a manager is constructed, because seeding happens in the
 * constructor, and managers given the same file name share one connection.
 */
#include "foundation/folders.h"
#include "foundation/rsqlitemgr.h"

#include "logcapture.h"
#include "systemtool.h"
#include "testfiles.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSqlQuery>
#include <QtTest>

namespace {

// Opens the protected part of the manager to the test.
class ProbeMgr : public RSqliteMgr
{
public:
    using RSqliteMgr::RSqliteMgr;
    // Reads the state of the connection handle, which the tests use to show that a statement
    // closed the database behind itself.
    bool isOpen() const { return m_db.isOpen(); }
    QString quote(const QString& text) { return encode(text); }
    using RSqliteMgr::close;
    QSqlDatabase& handle() { return m_db; }
};

// Builds the path that get_db_file is expected to return, native separators included. The name is
// appended directly, so the folder text has to end in a separator.
QString dataFile(const QString& name)
{
    return QDir::toNativeSeparators(getAppDataFolder(QString()) + name);
}

// Where the manager looks for a seed: same file name as the database, but in AppData under the
// application's folder.
QString seedFile(const QString& name)
{
    return appDir() + QStringLiteral("AppData/") + name;
}

// truncate creates a missing file and fills it with zero bytes up to the size, so the result has a
// length but no SQLite header.
void makeSized(const QString& file, qint64 size)
{
    QProcess::execute(
        QStringLiteral("truncate"), { QStringLiteral("-s"), QString::number(size), file });
}

} // namespace

class TestSqliteMgr : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void emptyNameUsesDefault();
    void seeding_data();
    void seeding();
    void sharedConnectionClosedBetweenStatements();
    void boundValuesReachTheFileUnchanged();
    void returnIntWithoutRowIsZero();
    void tooFewValuesFailsAndLogs();
    void queryStaysOpenForTheCaller();
    void unusableFiles_data();
    void unusableFiles();
    void encodeDoublesQuotes();

private:
    // Paths of the seeds made so far, removed in cleanupTestCase.
    QStringList m_seeds;
};

// The seed folder must exist before a seeding row writes into it; mkpath also succeeds when it is
// already there.
void TestSqliteMgr::initTestCase()
{
    QVERIFY(QDir().mkpath(appDir() + QStringLiteral("AppData")));
}

void TestSqliteMgr::cleanupTestCase()
{
    // The seeds live in the shared build folder; leave nothing behind.
    for (const QString& seed : qAsConst(m_seeds))
        QFile::remove(seed);
}

void TestSqliteMgr::emptyNameUsesDefault()
{
    RSqliteMgr mgr { QString() };
    QCOMPARE(mgr.get_db_file(), dataFile(QStringLiteral("config_default.db")));
}

void TestSqliteMgr::seeding_data()
{
    QTest::addColumn<qint64>("existingSize"); // -1: no file
    QTest::addColumn<bool>("withSeed");
    QTest::addColumn<bool>("expectSeedCopy");
    QTest::addColumn<qint64>("expectSize"); // when not the seed; -1: no file
    QTest::addColumn<bool>("expectCheck");

    QTest::newRow("missing, seed") << qint64(-1) << true << true << qint64(0) << true;
    // A file of 50 bytes counts as unusable and is replaced by the seed, while one of 150 bytes is
    // kept. The rows place the limit somewhere between the two sizes without fixing it exactly.
    QTest::newRow("50 bytes, seed") << qint64(50) << true << true << qint64(0) << true;
    // Without a seed the short file is left as it is, and check_db reports false.
    QTest::newRow("50 bytes, no seed") << qint64(50) << false << false << qint64(50) << false;
    QTest::newRow("150 bytes, seed") << qint64(150) << true << false << qint64(150) << false;
    QTest::newRow("missing, no seed") << qint64(-1) << false << false << qint64(-1) << false;
}

void TestSqliteMgr::seeding()
{
    QFETCH(qint64, existingSize);
    QFETCH(bool, withSeed);
    QFETCH(bool, expectSeedCopy);
    QFETCH(qint64, expectSize);
    QFETCH(bool, expectCheck);

    // One name per row: the file names the connection, which outlives the
    // manager.
    const QString name = QStringLiteral("seedcase_%1.db")
                             .arg(QTest::currentDataTag())
                             .replace(' ', '_')
                             .remove(',');
    const QString file = dataFile(name);
    if (existingSize >= 0)
        makeSized(file, existingSize);
    const QString seed = seedFile(name);
    if (withSeed) {
        // Noted before the file is created, so cleanup also covers a seed whose creation fails.
        m_seeds << seed;
        // A seed left by an aborted run would make CREATE TABLE fail.
        QFile::remove(seed);
        QCOMPARE(sqlite(seed,
                     QStringLiteral(
                         "CREATE TABLE seeded(x TEXT); INSERT INTO seeded VALUES('from seed');")),
            QString());
    }

    // Capture starts before the manager is built, because the constructor is what logs the missing
    // database.
    LogCapture log;
    ProbeMgr mgr(name);
    QCOMPARE(mgr.get_db_file(), file);
    // Reading the row back proves that the seed's content arrived, whatever its size, which is why
    // expectSize is not used in this branch.
    if (expectSeedCopy) {
        QCOMPARE(
            sqlite(file, QStringLiteral("SELECT x FROM seeded;")), QStringLiteral("from seed"));
    } else if (expectSize < 0) {
        // With neither file nor seed, the constructor must only log and not leave an empty
        // database behind.
        QVERIFY(!QFileInfo::exists(file));
        QVERIFY(log.contains(QStringLiteral("RSqliteMgr::setDB,db does not exist:")));
    } else {
        QCOMPARE(QFileInfo(file).size(), expectSize);
    }
    QCOMPARE(mgr.check_db(), expectCheck);
    QVERIFY(!mgr.isOpen());
}

void TestSqliteMgr::sharedConnectionClosedBetweenStatements()
{
    ProbeMgr first(QStringLiteral("shared.db"));
    ProbeMgr second(QStringLiteral("shared.db"));
    QCOMPARE(first.get_db_file(), second.get_db_file());
    // The same file name gives the same connection name, so closing through one manager affects
    // the other.
    QCOMPARE(first.handle().connectionName(), second.handle().connectionName());

    QVERIFY(first.execSql(QStringLiteral("CREATE TABLE t(v TEXT NOT NULL);")));
    QVERIFY(!first.isOpen());
    // The second manager sees the table at once, and the first then reads the second's row: each
    // statement reopens the shared connection and closes it again.
    QVERIFY(second.execSqlPrepare(
        QStringLiteral("INSERT INTO t(v) VALUES(?);"), { QStringLiteral("seen") }));
    QVERIFY(!second.isOpen());
    QCOMPARE(
        first.execSqlReturnString(QStringLiteral("SELECT v FROM t;"), {}), QStringLiteral("seen"));
    QVERIFY(!first.isOpen());
    QCOMPARE(first.execSqlReturnInt(QStringLiteral("SELECT count(*) FROM t;")), 1);
    // Closed between statements: the file can be removed and made anew.
    QVERIFY(QFile::remove(first.get_db_file()));
    // Creating t again succeeds only if the connection starts on a new file; the old one already
    // had that table. The count of 0 confirms that the earlier row is gone.
    QVERIFY(first.execSql(QStringLiteral("CREATE TABLE t(v TEXT NOT NULL);")));
    QCOMPARE(second.execSqlReturnInt(QStringLiteral("SELECT count(*) FROM t;")), 0);
}

void TestSqliteMgr::boundValuesReachTheFileUnchanged()
{
    RSqliteMgr mgr(QStringLiteral("bound.db"));
    QVERIFY(mgr.execSql(QStringLiteral("CREATE TABLE t(k TEXT NOT NULL, v TEXT NOT NULL);")));
    // Spliced into the statement, this text would end the string and drop the table; bound as a
    // value, it is just data.
    const QString hostile = QStringLiteral("x'); DROP TABLE t; --");
    QVERIFY(mgr.execSqlPrepare(QStringLiteral("INSERT INTO t(k, v) VALUES(?, ?);"),
        { hostile, QStringLiteral("café 日本語") }));
    QCOMPARE(mgr.execSqlReturnString(QStringLiteral("SELECT v FROM t WHERE k = ?;"), { hostile }),
        QStringLiteral("café 日本語"));
    // Reads the file from outside the manager, so matching encoding errors on writing and reading
    // cannot cancel each other out.
    QCOMPARE(sqlite(mgr.get_db_file(), QStringLiteral("SELECT k || '|' || v FROM t;")),
        hostile + QStringLiteral("|café 日本語"));
}

void TestSqliteMgr::returnIntWithoutRowIsZero()
{
    ProbeMgr mgr(QStringLiteral("norow.db"));
    QVERIFY(mgr.execSql(QStringLiteral("CREATE TABLE t(v INTEGER);")));
    // An empty result gives 0, so callers cannot tell it from a stored 0. The connection must be
    // closed on this path as well.
    QCOMPARE(mgr.execSqlReturnInt(QStringLiteral("SELECT v FROM t;")), 0);
    QVERIFY(!mgr.isOpen());
    QCOMPARE(mgr.execSqlReturnString(QStringLiteral("SELECT v FROM t;"), {}), QString());
    QVERIFY(!mgr.isOpen());
}

void TestSqliteMgr::tooFewValuesFailsAndLogs()
{
    ProbeMgr mgr(QStringLiteral("fewvalues.db"));
    QVERIFY(mgr.execSql(QStringLiteral("CREATE TABLE t(a TEXT, b TEXT);")));
    LogCapture log;
    // Two placeholders but one value: the statement fails as a whole, the connection is still
    // closed, and the count of 0 below shows that no half-filled row was stored.
    QVERIFY(!mgr.execSqlPrepare(
        QStringLiteral("INSERT INTO t VALUES(?, ?);"), { QStringLiteral("only one") }));
    QVERIFY(!mgr.isOpen());
    QVERIFY(log.contains(QStringLiteral("RSqliteMgr->execSqlPrepare failed:")));
    // This part of the message comes from Qt's SQL driver, so the manager has to pass the driver's
    // error text on to the log.
    QVERIFY(log.contains(QStringLiteral("Parameter count mismatch")));
    QCOMPARE(
        sqlite(mgr.get_db_file(), QStringLiteral("SELECT count(*) FROM t;")), QStringLiteral("0"));
}

void TestSqliteMgr::queryStaysOpenForTheCaller()
{
    ProbeMgr mgr(QStringLiteral("withquery.db"));
    QCOMPARE(sqlite(mgr.get_db_file(),
                 QStringLiteral("CREATE TABLE t(v INTEGER); INSERT INTO t VALUES(1),(2),(3);")),
        QString());
    int sum = 0;
    {
        // execSqlWithQuery leaves the connection open because the caller still has to step through
        // the rows. The inner scope destroys the query before close() is called, so no statement
        // is left on the connection.
        QSqlQuery query(mgr.handle());
        QVERIFY(mgr.execSqlWithQuery(QStringLiteral("SELECT v FROM t ORDER BY v;"), query));
        QVERIFY(mgr.isOpen());
        while (query.next())
            sum += query.value(0).toInt();
    }
    // 1 + 2 + 3, so all three rows were read.
    QCOMPARE(sum, 6);
    QVERIFY(mgr.close());
    QVERIFY(!mgr.isOpen());
}

void TestSqliteMgr::unusableFiles_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("expectCheck");
    QTest::addColumn<QString>("expectLog");
    // SQLite reads the header only when a statement needs it, so opening garbage succeeds and the
    // error comes with the first statement. A true check_db is therefore no proof of a usable
    // database. A folder already fails on opening.
    QTest::newRow("garbage") << "garbage" << true << "file is not a database";
    QTest::newRow("folder") << "folder" << false << "RSqliteMgr:connection with database fail";
}

void TestSqliteMgr::unusableFiles()
{
    QFETCH(QString, kind);
    QFETCH(bool, expectCheck);
    QFETCH(QString, expectLog);
    const QString name = QStringLiteral("unusable_%1.db").arg(kind);
    const QString file = dataFile(name);
    if (kind == QLatin1String("folder")) {
        QVERIFY(QDir().mkpath(file));
    } else {
        QVERIFY(writeBytes(file, QByteArray(300, 'g')));
    }
    LogCapture log;
    ProbeMgr mgr(name);
    QCOMPARE(mgr.check_db(), expectCheck);
    QVERIFY(!mgr.execSql(QStringLiteral("CREATE TABLE t(v TEXT);")));
    // A failed read gives the same empty text as a missing row; only the log tells them apart.
    QCOMPARE(mgr.execSqlReturnString(QStringLiteral("SELECT 'x' FROM t;"), {}), QString());
    QVERIFY(!mgr.isOpen());
    QVERIFY2(log.contains(expectLog), qPrintable(log.messages().join('\n')));
    // Nothing was written over what lay there.
    if (kind == QLatin1String("garbage"))
        QCOMPARE(QFileInfo(file).size(), qint64(300));
}

void TestSqliteMgr::encodeDoublesQuotes()
{
    ProbeMgr mgr(QStringLiteral("encode.db"));
    QCOMPARE(mgr.quote(QStringLiteral("it's")), QStringLiteral("it''s"));
    // Each quote is doubled, even in text that looks encoded already, so two quotes become four.
    // Encoding must therefore be applied exactly once.
    QCOMPARE(mgr.quote(QStringLiteral("''")), QStringLiteral("''''"));
}

QTEST_GUILESS_MAIN(TestSqliteMgr)
#include "tst_sqlitemgr.moc"
