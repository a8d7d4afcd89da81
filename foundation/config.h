#pragma once

#include "reelkit_export.h"

#include <QDate>
#include <QDateTime>
#include <QObject>
#include <QSharedPointer>
#include <QString>
#include <QTime>
#include <QVariant>

class RConfigAgent;

// A typed key-value store in one SQLite file of the data folder (table
// "config_table", columns "name" and "val", values kept as text). Every
// Config naming the same file shares one agent, which serialises the
// statements, so stores may be used from any thread and from several
// processes at once.
//
// A missing key and an empty stored value both read as the default. Text that
// does not parse gives 0, false or an invalid date or time. Integers are kept
// to 32 bits. Nothing here reports an error: a failed read gives the default,
// a failed write is logged and lost.
class REELKIT_EXPORT Config : public QObject
{
    Q_OBJECT

public:
    ~Config() override;

    // Forgets every registered agent; stores still alive keep theirs.
    static void clean_agent();

    bool config_get_bool(const QString& key, bool def);
    // A copy of the value's UTF-8 bytes with a terminating NUL, allocated
    // with malloc; the caller releases it with free. A null default counts
    // as empty.
    char* config_get_char(const QString& key, const char* def);
    QString config_get_string(const QString& key, const QString& def);
    QString config_get_qstring(const QString& key, const QString& def);
    // The stored 32-bit value, sign-extended.
    qint64 config_get_int(const QString& key, qint64 def);
    // The stored 32-bit value, zero-extended: a stored -1 reads 4294967295.
    quint64 config_get_uint(const QString& key, quint64 def);
    // Read at single precision.
    double config_get_double(const QString& key, double def);
    QDate config_get_date(const QString& key, const QDate& def);
    QDateTime config_get_datetime(const QString& key, const QDateTime& def);
    QTime config_get_time(const QString& key, const QTime& def);

    void config_set_bool(const QString& key, bool value);
    void save_bool(const QString& key, bool value);
    void config_set_string(const QString& key, const QString& value);
    void save_string(const QString& key, const QString& value);
    void config_set_int(const QString& key, int value);
    void save_int(const QString& key, int value);
    void config_set_uint(const QString& key, unsigned int value);
    void save_uint(const QString& key, unsigned int value);
    void config_set_double(const QString& key, double value);
    void save_double(const QString& key, double value);
    void config_set_float(const QString& key, float value);
    void save_float(const QString& key, float value);
    // Dates and times are stored without milliseconds.
    void config_set_date(const QString& key, const QDate& value);
    void config_set_datetime(const QString& key, const QDateTime& value);
    void config_set_time(const QString& key, const QTime& value);
    // The variant is bound as it is; read it back with a string getter.
    void config_set_data(const QString& key, const QVariant& value);
    void save_data(const QString& key, const QVariant& value);

protected:
    // The file name is relative to the data folder; empty means "profile.db".
    explicit Config(const QString& file = QStringLiteral("profile.db"));

private:
    QString m_fileName;
    QSharedPointer<RConfigAgent> m_agent;
};
