/*
 * Tests the key and value store RAppConfig from two sides: through its own setters and getters,
 * and through the sqlite3 command line tool working on the same database file. The tables name a
 * setter and getter as text, which the helpers write and read turn into calls, and the raw row is
 * then compared as well. Further tests cover several writers at once, a locked database, files
 * that cannot be used and the loss of the shared parent object. That last one ends the library's
 * state for the whole process, so it has to run after the others.
 */
#include "foundation/dllglobal.h"
#include "foundation/folders.h"
#include "foundation/rappconfig.h"

#include "childprogram.h"
#include "logcapture.h"
#include "systemtool.h"
#include "testfiles.h"

#include <QDir>
#include <QFile>
#include <QPointer>
#include <QProcess>
#include <QThread>
#include <QtTest>

#include <cstdlib>
#include <memory>
#include <vector>

namespace {

// Gives the path at which the tool finds a store's file. The name is appended without a separator,
// so the folder has to end in one.
QString dataFile(const QString& name)
{
    return QDir::toNativeSeparators(getAppDataFolder(QString()) + name);
}

// Reads a key with the getter the kind names.
QVariant read(Config& config, const QString& kind, const QString& key, const QVariant& def)
{
    if (kind == QLatin1String("bool"))
        return config.config_get_bool(key, def.toBool());
    if (kind == QLatin1String("string"))
        return config.config_get_string(key, def.toString());
    // The integer defaults go in at 64 bits, so a table can pass one that does not fit in 32 and
    // see what the getter makes of it.
    if (kind == QLatin1String("int"))
        return config.config_get_int(key, def.toLongLong());
    if (kind == QLatin1String("uint"))
        return config.config_get_uint(key, def.toULongLong());
    if (kind == QLatin1String("double"))
        return config.config_get_double(key, def.toDouble());
    if (kind == QLatin1String("date"))
        return config.config_get_date(key, def.toDate());
    if (kind == QLatin1String("datetime"))
        return config.config_get_datetime(key, def.toDateTime());
    if (kind == QLatin1String("time"))
        return config.config_get_time(key, def.toTime());
    if (kind == QLatin1String("char")) {
        // Kept in a local so that the pointer handed to the getter stays valid during the call. A
        // null QVariant becomes a null pointer, which is a different case from an empty default.
        const QByteArray defBytes = def.toByteArray();
        char* copy = config.config_get_char(key, def.isNull() ? nullptr : defBytes.constData());
        const QString text = QString::fromUtf8(copy);
        // The getter's buffer belongs to the caller and comes from the C heap, so it is released
        // with free, after the text has been copied out.
        std::free(copy);
        return text;
    }
    // QFAIL contains a plain return and cannot be used in a function with a result, so a misspelt
    // kind is reported through the returned text.
    return QStringLiteral("<unknown getter %1>").arg(kind);
}

// Takes two kinds that read does not know: "float", which the tables read back as "double", and
// "data", which passes the QVariant on unconverted. QFAIL leaves only this function, not the test
// that called it.
void write(Config& config, const QString& kind, const QString& key, const QVariant& value)
{
    if (kind == QLatin1String("bool"))
        config.config_set_bool(key, value.toBool());
    else if (kind == QLatin1String("string"))
        config.config_set_string(key, value.toString());
    else if (kind == QLatin1String("int"))
        config.config_set_int(key, value.toInt());
    else if (kind == QLatin1String("uint"))
        config.config_set_uint(key, value.toUInt());
    else if (kind == QLatin1String("double"))
        config.config_set_double(key, value.toDouble());
    else if (kind == QLatin1String("float"))
        config.config_set_float(key, value.toFloat());
    else if (kind == QLatin1String("date"))
        config.config_set_date(key, value.toDate());
    else if (kind == QLatin1String("datetime"))
        config.config_set_datetime(key, value.toDateTime());
    else if (kind == QLatin1String("time"))
        config.config_set_time(key, value.toTime());
    else if (kind == QLatin1String("data"))
        config.config_set_data(key, value);
    else
        QFAIL(qPrintable(QStringLiteral("unknown setter %1").arg(kind)));
}

} // namespace

// Qt Test runs the slots in the order they are declared. Tests keep to database files of their
// own, and the rows of one table that share a file use their data tag as the key, so values from
// one case do not show up in another.
class TestConfigStore : public QObject
{
    Q_OBJECT

private slots:
    void freshStoreAsTheCliSeesIt();
    void cliSeededRows_data();
    void cliSeededRows();
    void roundTrips_data();
    void roundTrips();
    void settingTwiceLeavesOneRow();
    void storesOfOneFileShareTheirRows();
    void concurrentWritersKeepOneRowPerKey();
    void writeUnderCliLock_data();
    void writeUnderCliLock();
    void unusableFiles_data();
    void unusableFiles();
    // Takes the library-wide parent object away: keep it last.
    void managerGoneAfterParentCleaned();
};

void TestConfigStore::freshStoreAsTheCliSeesIt()
{
    RAppConfig config(QStringLiteral("fresh.db"));
    config.config_set_bool(QStringLiteral("b"), true);
    config.config_set_int(QStringLiteral("i"), -1);
    config.config_set_double(QStringLiteral("d"), 0.1);
    config.config_set_datetime(QStringLiteral("t"), QDateTime(QDate(2024, 3, 5), QTime(7, 8, 9)));

    const QString file = dataFile(QStringLiteral("fresh.db"));
    // The table has no unique constraint on name, so SQLite itself would accept a key twice. One
    // row per key is a rule the setters have to keep, and later tests check it.
    QCOMPARE(sqlite(file, QStringLiteral(".schema")),
        QStringLiteral("CREATE TABLE config_table(name TEXT NOT NULL,val TEXT NOT NULL);"));
    // The tool prints one row per line with | between the columns. The typeof column shows that
    // numbers and dates are stored as text too: true as 1, and a datetime with a space between
    // date and time.
    QCOMPARE(sqlite(file,
                 QStringLiteral("SELECT name, typeof(val), val FROM config_table ORDER BY name;")),
        QStringLiteral("b|text|1\nd|text|0.1\ni|text|-1\nt|text|2024-03-05 07:08:09"));
}

void TestConfigStore::cliSeededRows_data()
{
    // The tag of a row is also its key in the database. Tag and stored text are put between single
    // quotes in an SQL statement, so neither may contain a quote.
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("getter");
    QTest::addColumn<QVariant>("def");
    QTest::addColumn<QVariant>("expected");

    QTest::newRow("TRUE") << "TRUE"
                          << "bool" << QVariant(false) << QVariant(true);
    QTest::newRow("true mixed case") << "tRuE"
                                     << "bool" << QVariant(false) << QVariant(true);
    // Text that is present but not recognised counts as false. The default is true here to show
    // that it is not used.
    QTest::newRow("yes") << "yes"
                         << "bool" << QVariant(true) << QVariant(false);
    // An empty stored value is treated like a missing one and gives the default, for bool and for
    // string alike.
    QTest::newRow("empty bool") << ""
                                << "bool" << QVariant(true) << QVariant(true);
    QTest::newRow("empty string") << ""
                                  << "string" << QVariant("fallback") << QVariant("fallback");
    // Text that is no number reads as 0 and not as the default 7. The next row shows that leading
    // digits are not picked out either.
    QTest::newRow("abc int") << "abc"
                             << "int" << QVariant(qint64(7)) << QVariant(qint64(0));
    QTest::newRow("12abc int") << "12abc"
                               << "int" << QVariant(qint64(7)) << QVariant(qint64(0));
    // Integers are reduced to 32 bits: -1 read as unsigned is 4294967296 - 1 = 4294967295. Two
    // rows further on the same number read as signed gives -1 again.
    QTest::newRow("-1 uint") << "-1"
                             << "uint" << QVariant(quint64(0)) << QVariant(quint64(4294967295u));
    QTest::newRow("4294967295 uint")
        << "4294967295"
        << "uint" << QVariant(quint64(0)) << QVariant(quint64(4294967295u));
    QTest::newRow("4294967295 int") << "4294967295"
                                    << "int" << QVariant(qint64(0)) << QVariant(qint64(-1));
    QTest::newRow("3000000000 uint")
        << "3000000000"
        << "uint" << QVariant(quint64(0)) << QVariant(quint64(3000000000u));
    QTest::newRow("abc double") << "abc"
                                << "double" << QVariant(1.5) << QVariant(0.0);
    // A stored date that cannot be parsed gives an invalid QDate, not the default of 2000-01-01.
    QTest::newRow("bad month") << "2024-13-01"
                               << "date" << QVariant(QDate(2000, 1, 1)) << QVariant(QDate());
    QTest::newRow("time") << "23:59:58"
                          << "time" << QVariant(QTime()) << QVariant(QTime(23, 59, 58));
    QTest::newRow("utf-8 char") << "café"
                                << "char" << QVariant() << QVariant(QStringLiteral("café"));
}

void TestConfigStore::cliSeededRows()
{
    QFETCH(QString, stored);
    QFETCH(QString, getter);
    QFETCH(QVariant, def);
    QFETCH(QVariant, expected);

    // Opening the store first creates the table that the tool's INSERT needs. It also means that
    // the getter has to find a row added after the store was opened.
    RAppConfig config(QStringLiteral("seeded.db"));
    const QString key = QString::fromLatin1(QTest::currentDataTag());
    // The row comes from the tool, as another program would write it.
    QCOMPARE(sqlite(dataFile(QStringLiteral("seeded.db")),
                 QStringLiteral("INSERT INTO config_table VALUES('%1', '%2');").arg(key, stored)),
        QString());
    QCOMPARE(read(config, getter, key, def), expected);
}

void TestConfigStore::roundTrips_data()
{
    QTest::addColumn<QString>("setter"); // empty: the key is never set
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QString>("getter");
    QTest::addColumn<QVariant>("def");
    QTest::addColumn<QVariant>("expected");
    QTest::addColumn<QString>("cliText"); // the stored text; empty: no row expected

    QTest::newRow("bool") << "bool" << QVariant(true) << "bool" << QVariant(false) << QVariant(true)
                          << "1";
    QTest::newRow("absent string")
        << "" << QVariant() << "string" << QVariant("def") << QVariant("def") << "";
    // Setting an empty or a null string cannot be told from never setting the key: both read as
    // the default.
    QTest::newRow("empty string reads default")
        << "string" << QVariant("") << "string" << QVariant("def") << QVariant("def") << "";
    QTest::newRow("null string reads default")
        << "string" << QVariant(QString()) << "string" << QVariant("def") << QVariant("def") << "";
    QTest::newRow("-1 as int") << "int" << QVariant(-1) << "int" << QVariant(qint64(0))
                               << QVariant(qint64(-1)) << "-1";
    QTest::newRow("-1 as uint") << "int" << QVariant(-1) << "uint" << QVariant(quint64(0))
                                << QVariant(quint64(4294967295u)) << "-1";
    // The default is cut to 32 bits as well, although nothing is stored: 5000000000 - 4294967296 =
    // 705032704.
    QTest::newRow("default beyond 32 bits")
        << "" << QVariant() << "int" << QVariant(qint64(5000000000LL))
        << QVariant(qint64(705032704)) << "";
    QTest::newRow("uint 3000000000")
        << "uint" << QVariant(3000000000u) << "uint" << QVariant(quint64(0))
        << QVariant(quint64(3000000000u)) << "3000000000";
    // The text keeps the full number, and only the signed getter wraps it: 3000000000 - 4294967296
    // = -1294967296.
    QTest::newRow("uint 3000000000 as int")
        << "uint" << QVariant(3000000000u) << "int" << QVariant(qint64(0))
        << QVariant(qint64(-1294967296LL)) << "3000000000";
    // The row holds 0.1, but the getter goes through float, so the result equals double(0.1f) and
    // not the double 0.1. The next row shows the same for a default.
    QTest::newRow("double at single precision") << "double" << QVariant(0.1) << "double"
                                                << QVariant(0.0) << QVariant(double(0.1f)) << "0.1";
    QTest::newRow("double default at single precision")
        << "" << QVariant() << "double" << QVariant(0.1) << QVariant(double(0.1f)) << "";
    // 2.5 is exact in binary, so single precision loses nothing here.
    QTest::newRow("float") << "float" << QVariant(2.5f) << "double" << QVariant(0.0)
                           << QVariant(2.5) << "2.5";
    // The stored format ends at seconds, so the 500 ms set here are gone when the value is read
    // back.
    QTest::newRow("datetime drops ms")
        << "datetime" << QVariant(QDateTime(QDate(2024, 3, 5), QTime(7, 8, 9, 500))) << "datetime"
        << QVariant(QDateTime()) << QVariant(QDateTime(QDate(2024, 3, 5), QTime(7, 8, 9)))
        << "2024-03-05 07:08:09";
    QTest::newRow("date") << "date" << QVariant(QDate(2023, 12, 31)) << "date" << QVariant(QDate())
                          << QVariant(QDate(2023, 12, 31)) << "2023-12-31";
    QTest::newRow("time") << "time" << QVariant(QTime(1, 2, 3)) << "time" << QVariant(QTime())
                          << QVariant(QTime(1, 2, 3)) << "01:02:03";
    QTest::newRow("absent char, null default")
        << "" << QVariant() << "char" << QVariant() << QVariant(QString()) << "";
    // Characters outside Latin-1 show whether the text stays UTF-8 on the whole way. The default
    // "d" would show up if the row were not found.
    QTest::newRow("char") << "string" << QVariant("日本語") << "char" << QVariant(QByteArray("d"))
                          << QVariant(QStringLiteral("日本語")) << "日本語";
    QTest::newRow("variant") << "data" << QVariant(42) << "string" << QVariant("") << QVariant("42")
                             << "42";
}

void TestConfigStore::roundTrips()
{
    QFETCH(QString, setter);
    QFETCH(QVariant, value);
    QFETCH(QString, getter);
    QFETCH(QVariant, def);
    QFETCH(QVariant, expected);
    QFETCH(QString, cliText);

    RAppConfig config(QStringLiteral("roundtrip.db"));
    const QString key = QString::fromLatin1(QTest::currentDataTag());
    // An empty setter leaves the key absent, so that the getter is tested on its default alone.
    if (!setter.isEmpty())
        write(config, setter, key, value);
    QCOMPARE(read(config, getter, key, def), expected);
    // Comparing the raw text too catches a setter and getter that share the same mistake and so
    // cancel each other out.
    QCOMPARE(sqlite(dataFile(QStringLiteral("roundtrip.db")),
                 QStringLiteral("SELECT val FROM config_table WHERE name = '%1';").arg(key)),
        cliText);
}

void TestConfigStore::settingTwiceLeavesOneRow()
{
    RAppConfig config(QStringLiteral("twice.db"));
    config.config_set_string(QStringLiteral("k"), QStringLiteral("first"));
    config.config_set_string(QStringLiteral("k"), QStringLiteral("second"));
    // Without a WHERE the whole table is printed, so a leftover "first" would appear as a second
    // line. This needs a file that no other test writes to.
    QCOMPARE(sqlite(dataFile(QStringLiteral("twice.db")),
                 QStringLiteral("SELECT val FROM config_table;")),
        QStringLiteral("second"));
}

void TestConfigStore::storesOfOneFileShareTheirRows()
{
    // Both stores are open before the first one writes, so the second must see a row that came
    // after its own opening.
    RAppConfig first(QStringLiteral("sharedstore.db"));
    RAppConfig second(QStringLiteral("sharedstore.db"));
    first.config_set_string(QStringLiteral("k"), QStringLiteral("from first"));
    QCOMPARE(
        second.config_get_string(QStringLiteral("k"), QString()), QStringLiteral("from first"));

    // An empty name is the plain store's file.
    RAppConfig unnamed { QString() };
    unnamed.config_set_int(QStringLiteral("answer"), 42);
    // Reads the whole table, so this fails if another test ever writes to the plain store's file,
    // profile.db.
    QCOMPARE(sqlite(dataFile(QStringLiteral("profile.db")),
                 QStringLiteral("SELECT val FROM config_table;")),
        QStringLiteral("42"));
}

// Lets 4 processes and 8 threads write to one file for 40 rounds each while this thread keeps
// counting the rows of the shared key through the tool. The threads share a single store object,
// while the child processes open their own. Afterwards every writer's own keys must be there
// exactly once.
void TestConfigStore::concurrentWritersKeepOneRowPerKey()
{
    const QString name = QStringLiteral("concurrent.db");
    const QString file = dataFile(name);
    const int rounds = 40;
    const int processes = 4;
    const int threads = 8;
    // Stores are made on this thread: their parent lives here.
    RAppConfig config(name);
    // Set before any writer starts, so the count must be 1 from the first poll on. Without it an
    // early poll could rightly find 0.
    config.config_set_string(QStringLiteral("shared"), QStringLiteral("start"));

    const QString writer = testProgramPath(QStringLiteral("config_writer"));
    QVERIFY(!writer.isEmpty());
    std::vector<std::unique_ptr<QProcess>> children;
    for (int i = 0; i < processes; ++i) {
        auto child = std::make_unique<QProcess>();
        // The child takes over this application name, since the data folder depends on it. With
        // another name it would write to a different file.
        child->start(writer,
            { QCoreApplication::applicationName(), name, QStringLiteral("p%1").arg(i),
                QString::number(rounds) });
        QVERIFY(child->waitForStarted());
        children.push_back(std::move(child));
    }
    std::vector<std::unique_ptr<QThread>> workers;
    for (int i = 0; i < threads; ++i) {
        // The store is captured by reference, so it must outlive the threads. They are waited for
        // below, before this function can return.
        workers.emplace_back(QThread::create([&config, i, rounds] {
            for (int round = 0; round < rounds; ++round) {
                config.config_set_string(
                    QStringLiteral("shared"), QStringLiteral("t%1-%2").arg(i).arg(round));
                config.config_set_int(QStringLiteral("t%1_%2").arg(i).arg(round), round);
            }
        }));
        workers.back()->start();
    }

    // True while at least one child or thread is still at work.
    auto running = [&] {
        // Without an event loop a child's end is only noticed by waiting.
        for (const auto& child : children)
            if (child->state() != QProcess::NotRunning && !child->waitForFinished(0))
                return true;
        for (const auto& worker : workers)
            if (!worker->isFinished())
                return true;
        return false;
    };
    int polls = 0;
    // Odd counts are collected and compared only later. A failing QCOMPARE returns at once, which
    // here would destroy QThread objects whose threads are still running.
    QStringList badPolls;
    while (running()) {
        const QString rows = sqlite(
            file, QStringLiteral("SELECT count(*) FROM config_table WHERE name = 'shared';"));
        if (rows != QLatin1String("1"))
            badPolls << rows;
        ++polls;
    }
    for (const auto& worker : workers)
        worker->wait();
    for (const auto& child : children) {
        QCOMPARE(child->state(), QProcess::NotRunning);
        QCOMPARE(child->exitStatus(), QProcess::NormalExit);
        QCOMPARE(child->exitCode(), 0);
        QCOMPARE(child->readAllStandardOutput().trimmed(), QByteArray("done"));
    }
    // If the writers had finished before the first poll, an empty list of bad polls would prove
    // nothing.
    QVERIFY(polls > 0);
    QCOMPARE(badPolls, QStringList());

    // Lists keys that have more than one row, so a failure names them.
    QCOMPARE(
        sqlite(file,
            QStringLiteral("SELECT name FROM config_table GROUP BY name HAVING count(*) <> 1;")),
        QString());
    // One shared row plus one per writer and round: 1 + (4 + 8) * 40 = 481. A lost write shows up
    // here.
    QCOMPARE(sqlite(file, QStringLiteral("SELECT count(*) FROM config_table;")),
        QString::number(1 + (processes + threads) * rounds));
    for (int round = 0; round < rounds; ++round) {
        // The default -1 is never a round number, so a missing key cannot pass. The final value of
        // "shared" is left unchecked, as it depends on which writer came last.
        for (int i = 0; i < threads; ++i)
            QCOMPARE(config.config_get_int(QStringLiteral("t%1_%2").arg(i).arg(round), -1),
                qint64(round));
        for (int i = 0; i < processes; ++i)
            QCOMPARE(config.config_get_int(QStringLiteral("p%1_%2").arg(i).arg(round), -1),
                qint64(round));
    }
}

void TestConfigStore::writeUnderCliLock_data()
{
    QTest::addColumn<int>("holdSeconds");
    QTest::addColumn<QString>("expected");
    // The two times lie on either side of how long the store waits for a lock: 1 s is within it, 6
    // s is beyond it.
    QTest::newRow("1 s: waits, then writes") << 1 << "new";
    QTest::newRow("6 s: gives up, keeps the old value") << 6 << "old";
}

void TestConfigStore::writeUnderCliLock()
{
    QFETCH(int, holdSeconds);
    QFETCH(QString, expected);
    const QString name = QStringLiteral("locked.db");
    RAppConfig config(name);
    // Both table rows use the same file, so this also puts back the "new" that the first row left
    // behind.
    config.config_set_string(QStringLiteral("k"), QStringLiteral("old"));

    QProcess holder;
    holder.start(QStringLiteral("sqlite3"), { dataFile(name) });
    QVERIFY(holder.waitForStarted());
    // The tool takes the exclusive lock, reports it by printing "locked", keeps it during the
    // sleep and lets go with COMMIT.
    holder.write(QStringLiteral("BEGIN EXCLUSIVE;\nSELECT 'locked';\n.shell sleep %1\nCOMMIT;\n")
                     .arg(holdSeconds)
                     .toUtf8());
    // The end of input makes the tool quit after its last command. Without it waitForFinished
    // below would run into its timeout.
    holder.closeWriteChannel();
    // Seeing the word proves that the lock is held before the store tries to write.
    QVERIFY(holder.waitForReadyRead(10000));
    QCOMPARE(holder.readAllStandardOutput().trimmed(), QByteArray("locked"));

    LogCapture log;
    config.config_set_string(QStringLiteral("k"), QStringLiteral("new"));
    // The lock has to be gone before the checks below read the file, above all in the 6 s case,
    // where the setter returns while it is still held.
    QVERIFY(holder.waitForFinished(20000));
    // The log must name the lock exactly when the write was given up: a write that got through
    // after waiting leaves no such message.
    QCOMPARE(log.contains(QStringLiteral("database is locked")), expected == QLatin1String("old"));
    QCOMPARE(config.config_get_string(QStringLiteral("k"), QString()), expected);
    QCOMPARE(sqlite(dataFile(name), QStringLiteral("SELECT val FROM config_table;")), expected);
}

void TestConfigStore::unusableFiles_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("expectLog");
    QTest::addColumn<int>("openErrorLines");
    // SQLite does not check a file's content on opening, so garbage only fails at the first
    // statement and gives no open error. A folder already fails to open.
    QTest::newRow("garbage") << "garbage"
                             << "file is not a database" << 0;
    QTest::newRow("folder") << "folder"
                            << "RSqliteMgr:connection with database fail" << 1;
}

void TestConfigStore::unusableFiles()
{
    QFETCH(QString, kind);
    QFETCH(QString, expectLog);
    QFETCH(int, openErrorLines);
    const QString name = QStringLiteral("unusable_%1.db").arg(kind);
    const QString file = dataFile(name);
    if (kind == QLatin1String("folder")) {
        QVERIFY(QDir().mkpath(file));
    } else {
        QVERIFY(writeBytes(file, QByteArray(300, '\x5a')));
    }

    LogCapture log;
    {
        // Two stores on the same bad file, yet the table expects at most one open error line: the
        // failure must not be reported once per store.
        RAppConfig config(name);
        RAppConfig again(name);
        config.config_set_string(QStringLiteral("k"), QStringLiteral("lost"));
        // A store without a usable file still answers, with the caller's default, and the value
        // set before is lost.
        QCOMPARE(config.config_get_string(QStringLiteral("k"), QStringLiteral("default")),
            QStringLiteral("default"));
        QCOMPARE(again.config_get_int(QStringLiteral("n"), 3), qint64(3));
    }
    QVERIFY2(log.contains(expectLog), qPrintable(log.messages().join('\n')));
    QCOMPARE(log.messages().filter(QStringLiteral("Error:!!!,Can not open config db:")).size(),
        openErrorLines);
    // The store must not replace or extend a file that is not its own kind of database.
    if (kind == QLatin1String("garbage"))
        QCOMPARE(QFileInfo(file).size(), qint64(300));
}

void TestConfigStore::managerGoneAfterParentCleaned()
{
    const QString name = QStringLiteral("gone.db");
    // Has no delete of its own: cleaning the library's parent object has to destroy it, and the
    // QPointer turns null when that happens.
    QPointer<RAppConfig> before = new RAppConfig(name);
    before->config_set_string(QStringLiteral("k"), QStringLiteral("kept"));

    DllGlobal::Clean();
    // No event loop runs here, so pending deferred deletions are delivered by hand.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(before.isNull());

    LogCapture log;
    // A store made after the cleaning can still be called, but it reads defaults and drops writes.
    RAppConfig after(name);
    QCOMPARE(after.config_get_string(QStringLiteral("k"), QStringLiteral("default")),
        QStringLiteral("default"));
    after.config_set_string(QStringLiteral("k"), QStringLiteral("dropped"));
    after.config_set_string(QStringLiteral("k2"), QStringLiteral("dropped"));
    // One read and two writes went nowhere, yet only one warning may be logged.
    QCOMPARE(log.messages(QtWarningMsg).size(), 1);
    // The value from before the cleaning is still in the file, untouched by the dropped writes.
    QCOMPARE(sqlite(dataFile(name), QStringLiteral("SELECT val FROM config_table;")),
        QStringLiteral("kept"));
}

QTEST_GUILESS_MAIN(TestConfigStore)
#include "tst_configstore.moc"
