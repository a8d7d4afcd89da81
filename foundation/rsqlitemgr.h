#pragma once

#include "reelkit_export.h"

#include <QList>
#include <QObject>
#include <QSqlDatabase>
#include <QString>
#include <QVariant>

class QSqlQuery;
class RConfigAgent;

// One SQLite file of the data folder, reached through Qt SQL's "QSQLITE"
// driver. The file is seeded from the application folder's "AppData" folder
// when it is missing or too small to be a database. Every statement opens the
// connection and closes it again, so the file is free between statements.
// Failed statements are logged with their SQL and the driver's error text and
// reported only through the result; nothing throws.
//
// The connection is named after the file name: every manager of one name in
// the process shares it. The manager takes no lock of its own; an owner that
// uses it from several threads serialises its calls (the config store's agent
// does) and runs them on this manager's handle.
class REELKIT_EXPORT RSqliteMgr : public QObject
{
    Q_OBJECT

public:
    explicit RSqliteMgr(const QString& dbName);
    ~RSqliteMgr() override;

    // The file exists, is at least 200 bytes long and opens.
    bool check_db();
    bool execSql(const QString& sql);
    // Runs the statement with the values bound to its placeholders in order.
    bool execSqlPrepare(const QString& sql, const QList<QVariant>& values);
    // First column of the first row; 0 when the statement fails or has no row.
    int execSqlReturnInt(const QString& sql);
    // First column of the first row as text; "" on failure or without a row.
    QString execSqlReturnString(const QString& sql, const QList<QVariant>& values);
    // Runs the statement on the caller's query and leaves the connection open
    // for reading the rows; the caller closes it with close() afterwards.
    bool execSqlWithQuery(const QString& sql, QSqlQuery& query);
    // Full path of the database file, native separators.
    QString get_db_file();

    static bool isLoadDriver;

protected:
    bool open();
    bool close();
    // Doubles every "'" for use inside a quoted SQL literal. Prefer bound
    // values; this is only for statement text built around a known id.
    QString encode(QString text);

    struct Statement
    {
        QString sql;
        QList<QVariant> values;
    };
    // Runs the statements, each with its values bound, in one immediate
    // transaction on one open connection; any failure rolls the whole group
    // back and gives false. Leaves the connection closed.
    bool execTransaction(const QList<Statement>& statements);

    QString m_connectionName;
    QString m_dbFile;
    QSqlDatabase m_db;
    // Free for subclasses to record whether their schema check passed.
    bool m_ready = false;

private:
    // The config store's agent runs its replace-a-key pairs as transactions.
    friend class RConfigAgent;

    void setDB(const QString& file, const QString& name);
};
