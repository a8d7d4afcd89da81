#pragma once

#include "reelkit_export.h"

#include <QMutex>
#include <QObject>
#include <QPointer>
#include <QSharedPointer>
#include <QString>
#include <QVariant>

class RSqliteMgr;

// The one database agent of a config file: every Config object naming the
// file shares it. It owns the file's SQLite manager and runs every statement
// under its mutex, so the store may be used from any thread.
class REELKIT_EXPORT RConfigAgent : public QObject
{
    Q_OBJECT

public:
    ~RConfigAgent() override;

    // The registered agent of the file name ("profile.db" when empty), made
    // and registered on first use.
    static QSharedPointer<RConfigAgent> get_agent(const QString& fileName);
    // Forgets every registered agent; those still held live on.
    static void clean_registry();

    // The stored text of the key, or defaultText when it is absent or empty.
    QString get_value(const QString& key, const QString& defaultText);
    int get_int_value(const QString& key, int defaultValue);
    // Replaces the key's row; on failure the previous value stays.
    void save_value(const QString& key, const QVariant& value);

    QString fileName() const;

private:
    explicit RConfigAgent(const QString& fileName);
    // The manager, or null (with one warning) once the library-wide parent
    // object has taken it away.
    RSqliteMgr* manager();

    QString m_fileName;
    bool m_open = false;
    // The manager belongs to the library-wide parent object, which may
    // delete it while this agent is still registered.
    QPointer<RSqliteMgr> m_manager;
    QMutex m_mutex;
    bool m_warnedGone = false;
};
