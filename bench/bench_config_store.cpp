// Config store throughput against the sqlite3 tool running the same
// statements from one script in one process, on the same file system.
// Gets: SELECT. Sets: BEGIN IMMEDIATE; DELETE; INSERT; COMMIT.
// Ratios are tool time / store time (1.0: as fast as the tool).
#include "foundation/rappconfig.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextStream>

namespace {

constexpr int kKeys = 50;
constexpr int kGets = 10000;
constexpr int kSets = 2000;

QString key(int i)
{
    return QStringLiteral("key_%1").arg(i % kKeys);
}

// Milliseconds the tool takes for the script.
qint64 runTool(const QString& file, const QString& script)
{
    QElapsedTimer timer;
    timer.start();
    QProcess tool;
    tool.start(QStringLiteral("sqlite3"), { file });
    tool.write(script.toUtf8());
    tool.closeWriteChannel();
    tool.waitForFinished(-1);
    return timer.elapsed();
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // Keep the user's data folder out of it: the store lives in a scratch
    // data folder beside the tool's file.
    QTemporaryDir scratch(QDir::currentPath() + QStringLiteral("/bench_config_store-XXXXXX"));
    qputenv("XDG_DATA_HOME", scratch.path().toUtf8());
    QCoreApplication::setApplicationName(QStringLiteral("bench_config_store"));
    QTextStream out(stdout);

    RAppConfig config(QStringLiteral("bench.db"));
    for (int i = 0; i < kKeys; ++i)
        config.config_set_int(key(i), i);

    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < kSets; ++i)
        config.config_set_int(key(i), i);
    const qint64 storeSets = timer.restart();
    qint64 checksum = 0;
    for (int i = 0; i < kGets; ++i)
        checksum += config.config_get_int(key(i), -1);
    const qint64 storeGets = timer.elapsed();

    const QString toolFile = scratch.filePath(QStringLiteral("tool.db"));
    QString setup
        = QStringLiteral("CREATE TABLE config_table(name TEXT NOT NULL,val TEXT NOT NULL);\n");
    for (int i = 0; i < kKeys; ++i)
        setup += QStringLiteral("INSERT INTO config_table VALUES('%1', %2);\n").arg(key(i)).arg(i);
    runTool(toolFile, setup);
    QString sets;
    for (int i = 0; i < kSets; ++i)
        sets += QStringLiteral("BEGIN IMMEDIATE;\nDELETE FROM config_table WHERE name = '%1';\n"
                               "INSERT INTO config_table (name, val) VALUES ('%1', %2);\nCOMMIT;\n")
                    .arg(key(i))
                    .arg(i);
    QString gets = QStringLiteral(".output /dev/null\n");
    for (int i = 0; i < kGets; ++i)
        gets += QStringLiteral("SELECT val FROM config_table WHERE name = '%1' LIMIT 1;\n")
                    .arg(key(i));
    const qint64 toolSets = runTool(toolFile, sets);
    const qint64 toolGets = runTool(toolFile, gets);

    const auto ratio
        = [](qint64 tool, qint64 store) { return store > 0 ? double(tool) / double(store) : 0.0; };
    out << "config store, " << kSets << " sets over " << kKeys << " keys: " << storeSets
        << " ms; sqlite3 tool: " << toolSets << " ms; ratio "
        << QString::number(ratio(toolSets, storeSets), 'f', 2) << " (target >= 0.80)\n";
    out << "config store, " << kGets << " gets over " << kKeys << " keys: " << storeGets
        << " ms; sqlite3 tool: " << toolGets << " ms; ratio "
        << QString::number(ratio(toolGets, storeGets), 'f', 2) << " (target >= 0.15)\n";
    out << "checksum " << checksum << "\n";
    return 0;
}
