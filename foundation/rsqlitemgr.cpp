/*
 * Runs SQL on one SQLite file, opening the connection before the work and closing it after. The
 * constructor settles the path and seeds the file, then setDB() finds or adds the named connection
 * that open() later uses. The exec methods go through the helpers at the top, which log a failure
 * and turn it into false. execSqlWithQuery() is the exception to the closing: its rows must be
 * read before another method here closes the connection under them.
 */
#include "foundation/rsqlitemgr.h"

#include "foundation/dllglobal.h"
#include "foundation/folders.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>

bool RSqliteMgr::isLoadDriver = false;

namespace {

// Below this size a file cannot hold a database and is replaced by the seed.
constexpr qint64 kSeedBelowBytes = 100;
// Below this size a file is not taken for a database at all.
constexpr qint64 kDatabaseMinBytes = 200;

// Prepares the statement and binds the values in order. A failed prepare is
// the real error (a locked file shows up here); exec would only add
// "Parameter count mismatch" after it.
bool prepareAndBind(
    QSqlQuery& query, const QString& sql, const QList<QVariant>& values, const char* label)
{
    if (!query.prepare(sql)) {
        qInfo() << label << sql << query.lastError().text();
        return false;
    }
    // Binding is by position, so the values must be in the order of the "?" marks in the
    // statement.
    for (const QVariant& value : values)
        query.addBindValue(value);
    return true;
}

bool execPrepared(
    QSqlQuery& query, const QString& sql, const QList<QVariant>& values, const char* label)
{
    if (!prepareAndBind(query, sql, values, label))
        return false;
    if (!query.exec()) {
        qInfo() << label << sql << query.lastError().text();
        return false;
    }
    return true;
}

bool execText(QSqlQuery& query, const QString& sql, const char* label)
{
    if (!query.exec(sql)) {
        qInfo() << label << sql << query.lastError().text();
        return false;
    }
    return true;
}

} // namespace

RSqliteMgr::RSqliteMgr(const QString& dbName)
    : QObject(DllGlobal::gloablObj)
{
    const QString name = dbName.isEmpty() ? QStringLiteral("config_default.db") : dbName;
    QString dataFolder = getAppDataFolder(QString());
    if (!dataFolder.endsWith(QDir::separator()))
        dataFolder += QDir::separator();
    const QString file = QDir::toNativeSeparators(dataFolder + name);

    const QFileInfo info(file);
    // An empty file or one of 99 bytes is replaced when a seed exists; one of 100 bytes stays. A
    // folder of that name is left alone, since only a plain file is measured.
    if (!info.exists() || (info.isFile() && info.size() < kSeedBelowBytes)) {
        const QString seed = appDir() + QStringLiteral("AppData/") + name;
        if (QFileInfo(seed).isFile()) {
            // QFile::copy never overwrites, so a too small file goes first.
            if (info.exists())
                QFile::remove(file);
            QFile::copy(seed, file);
        }
    }
    setDB(file, name);
}

// The connection stays registered under its name, so a later manager of the same name finds it
// again in setDB().
RSqliteMgr::~RSqliteMgr() = default;

void RSqliteMgr::setDB(const QString& file, const QString& name)
{
    if (!QFileInfo::exists(file))
        qInfo() << "RSqliteMgr::setDB,db does not exist:" << file;
    if (m_db.isOpen())
        m_db.close();
    m_connectionName = name;
    m_dbFile = QDir::toNativeSeparators(file);
    // Looked up without opening: an open connection would keep the file it
    // pointed at until closed.
    if (QSqlDatabase::contains(name))
        m_db = QSqlDatabase::database(name, false);
    else
        m_db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
    // Takes effect at the next open(), which is why an open connection is closed first.
    m_db.setDatabaseName(m_dbFile);
}

bool RSqliteMgr::open()
{
    if (m_db.isOpen())
        return true;
    const bool opened = m_db.open();
    if (!opened)
        qInfo() << "RSqliteMgr:connection with database fail" << m_db.lastError();
    return opened;
}

bool RSqliteMgr::close()
{
    if (m_db.isOpen())
        m_db.close();
    return true;
}

QString RSqliteMgr::encode(QString text)
{
    // Turns O'Brien into O''Brien; the surrounding quotes are left to the caller.
    return text.replace(QLatin1Char('\''), QStringLiteral("''"));
}

QString RSqliteMgr::get_db_file()
{
    return m_dbFile;
}

bool RSqliteMgr::check_db()
{
    const QFileInfo info(m_dbFile);
    // Tested before opening, because SQLite would create a missing file on open and the check
    // would then pass.
    if (!info.isFile() || info.size() < kDatabaseMinBytes)
        return false;
    const bool opened = open();
    if (opened)
        close();
    return opened;
}

bool RSqliteMgr::execSql(const QString& sql)
{
    if (!open())
        return false;
    // The inner block destroys the query before close(), so no statement is still active on the
    // connection when it closes. The other methods that own their query do the same.
    bool ok = false;
    {
        QSqlQuery query(m_db);
        ok = execText(query, sql, "RSqliteMgr->execSql failed:");
    }
    close();
    return ok;
}

bool RSqliteMgr::execSqlPrepare(const QString& sql, const QList<QVariant>& values)
{
    if (!open())
        return false;
    bool ok = false;
    {
        QSqlQuery query(m_db);
        ok = execPrepared(query, sql, values, "RSqliteMgr->execSqlPrepare failed:");
    }
    close();
    return ok;
}

int RSqliteMgr::execSqlReturnInt(const QString& sql)
{
    if (!open())
        return 0;
    int result = 0;
    {
        QSqlQuery query(m_db);
        query.setForwardOnly(true);
        // A NULL or non-numeric column also gives 0, so the result alone cannot tell a zero from a
        // failure.
        if (execText(query, sql, "RSqliteMgr->execSqlReturnInt failed:") && query.next())
            result = query.value(0).toInt();
    }
    close();
    return result;
}

QString RSqliteMgr::execSqlReturnString(const QString& sql, const QList<QVariant>& values)
{
    if (!open())
        return QString();
    QString result;
    {
        QSqlQuery query(m_db);
        query.setForwardOnly(true);
        if (execPrepared(query, sql, values, "RSqliteMgr->execSqlReturnString failed:")
            && query.next())
            result = query.value(0).toString();
    }
    close();
    return result;
}

bool RSqliteMgr::execSqlWithQuery(const QString& sql, QSqlQuery& query)
{
    if (!open())
        return false;
    // The query must belong to this manager's connection, the only one open() opens. The
    // connection stays open even when the statement fails, so close() is due then too.
    return execText(query, sql, "RSqliteMgr->execSqlWithQuery failed:");
}

bool RSqliteMgr::execTransaction(const QList<Statement>& statements)
{
    static const char* const label = "RSqliteMgr->execSqlPrepare failed:";
    if (!open())
        return false;
    bool ok = false;
    {
        QSqlQuery control(m_db);
        // IMMEDIATE takes the write lock at once (waiting out the busy
        // time-out), so readers see the old or the new rows, never a gap.
        if (execText(control, QStringLiteral("BEGIN IMMEDIATE"), label)) {
            ok = true;
            for (const Statement& statement : statements) {
                // A fresh query per statement is gone before COMMIT or ROLLBACK runs. If a DELETE
                // succeeds and the INSERT after it fails, the loop stops and the rollback brings
                // the deleted row back.
                QSqlQuery query(m_db);
                if (!execPrepared(query, statement.sql, statement.values, label)) {
                    ok = false;
                    break;
                }
            }
            if (ok)
                ok = execText(control, QStringLiteral("COMMIT"), label);
            // Also reached when COMMIT itself fails, as that can leave the transaction open. A
            // failed BEGIN skips this, having nothing to undo.
            if (!ok)
                control.exec(QStringLiteral("ROLLBACK"));
        }
    }
    close();
    return ok;
}
