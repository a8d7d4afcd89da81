/*
 * Keeps key/value settings in one SQLite table per file and hands out a shared agent per file
 * name. get_agent() finds or makes the agent in a process-wide map under the registry's own lock;
 * reads and writes then take the agent's mutex and fetch the manager through manager(). That mutex
 * is not recursive, so get_value(), get_int_value() and save_value() must not be called while it
 * is held.
 */
#include "foundation/rconfigagent.h"

#include "foundation/rsqlitemgr.h"

#include <QDebug>
#include <QMap>
#include <QMutexLocker>

namespace {

QMutex g_registryMutex;

QMap<QString, QSharedPointer<RConfigAgent>>& registry()
{
    static QMap<QString, QSharedPointer<RConfigAgent>> agents;
    return agents;
}

} // namespace

RConfigAgent::RConfigAgent(const QString& fileName)
    : m_fileName(fileName)
    , m_manager(new RSqliteMgr(fileName))
{
    m_open = m_manager->check_db();
    // A result of 1 needs an existing table with at least one row. An empty table may therefore
    // reach the CREATE too, which IF NOT EXISTS turns into a no-op.
    if (!m_open
        || m_manager->execSqlReturnInt(QStringLiteral("Select 1 from config_table;")) <= 0) {
        m_manager->execSql(QStringLiteral(
            "CREATE TABLE IF NOT EXISTS config_table(name TEXT NOT NULL,val TEXT NOT NULL);"));
        m_open = m_manager->check_db();
    }
    if (!m_open)
        qInfo() << "Error:!!!,Can not open config db:" << fileName;
}

RConfigAgent::~RConfigAgent() = default;

QSharedPointer<RConfigAgent> RConfigAgent::get_agent(const QString& fileName)
{
    const QString name = fileName.isEmpty() ? QStringLiteral("profile.db") : fileName;
    QMutexLocker lock(&g_registryMutex);
    // This refers to the map's own slot: operator[] inserts a null pointer for a new name, and the
    // reset below fills it in place. Names are compared as plain text.
    QSharedPointer<RConfigAgent>& agent = registry()[name];
    if (!agent)
        agent.reset(new RConfigAgent(name));
    return agent;
}

void RConfigAgent::clean_registry()
{
    QMutexLocker lock(&g_registryMutex);
    registry().clear();
}

QString RConfigAgent::fileName() const
{
    return m_fileName;
}

// Called with m_mutex held, which also guards m_warnedGone.
RSqliteMgr* RConfigAgent::manager()
{
    if (!m_manager && !m_warnedGone) {
        m_warnedGone = true;
        qWarning() << "RConfigAgent: the database manager is gone, reads give defaults and writes "
                      "are dropped:"
                   << m_fileName;
    }
    return m_manager.data();
}

QString RConfigAgent::get_value(const QString& key, const QString& defaultText)
{
    QMutexLocker lock(&m_mutex);
    RSqliteMgr* mgr = manager();
    if (!mgr)
        return defaultText;
    // The key is bound to the placeholder, so quotes in it need no escaping.
    const QString value = mgr->execSqlReturnString(
        QStringLiteral("SELECT val from config_table where name=? limit 1 "), { key });
    return value.isEmpty() ? defaultText : value;
}

int RConfigAgent::get_int_value(const QString& key, int defaultValue)
{
    // The default travels as text and back: 5 becomes "5" and then 5 again. A stored text that is
    // no decimal integer gives 0, not the default.
    return get_value(key, QString::number(defaultValue)).toInt(nullptr, 10);
}

void RConfigAgent::save_value(const QString& key, const QVariant& value)
{
    QMutexLocker lock(&m_mutex);
    RSqliteMgr* mgr = manager();
    if (!mgr)
        return;
    // The column is NOT NULL: a null value (an unset text, an invalid date)
    // is stored as the empty text, which reads back as the default.
    const QVariant bound = value.isNull() ? QVariant(QStringLiteral("")) : value;
    // Delete and insert commit together: a reader never finds the key
    // missing or doubled, and a failed insert keeps the old row.
    mgr->execTransaction({
        { QStringLiteral("DELETE FROM config_table WHERE name = ? ;"), { key } },
        { QStringLiteral("INSERT INTO config_table (name, val)  VALUES (?,?); "), { key, bound } },
    });
}
