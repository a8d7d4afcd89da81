#pragma once

#include <QMutex>
#include <QSet>

class QObject;

// Counts the QObjects created while it exists that have not been destroyed
// yet, through Qt's object hooks (the ones debugging tools use). Shows that
// code which owns no visible handle released what it made.
class ObjectTracker
{
public:
    ObjectTracker();
    ~ObjectTracker();
    ObjectTracker(const ObjectTracker&) = delete;
    ObjectTracker& operator=(const ObjectTracker&) = delete;

    int alive() const;
    // How many QObjects were made since construction (or the last reset),
    // destroyed or not.
    int created() const;
    void resetCreated();

private:
    static void added(QObject* object);
    static void removed(QObject* object);

    mutable QMutex m_mutex;
    QSet<QObject*> m_alive;
    int m_created = 0;
    quintptr m_previousAdd = 0;
    quintptr m_previousRemove = 0;
};
