/*
 * Qt's hooks are plain function pointers without user data, so the callbacks are static and find
 * the tracker through one file-wide pointer. The constructor saves the previous hooks and the
 * destructor puts them back; in between, a callback updates the set under the mutex and then
 * passes the object on.
 */
#include "objecttracker.h"

#include <QtGlobal>

// Qt's hook table (QtCore exports it for debugging tools): slot 3 is called
// with every new QObject, slot 4 with every QObject being destroyed.
extern quintptr Q_CORE_EXPORT qtHookData[];

namespace {
enum
{
    AddQObjectHook = 3,
    RemoveQObjectHook = 4
};
using ObjectCallback = void (*)(QObject*);
ObjectTracker* current = nullptr;
} // namespace

ObjectTracker::ObjectTracker()
{
    m_previousAdd = qtHookData[AddQObjectHook];
    m_previousRemove = qtHookData[RemoveQObjectHook];
    // Set before the hooks go in, because a callback that finds no tracker returns at once.
    current = this;
    qtHookData[AddQObjectHook] = reinterpret_cast<quintptr>(&ObjectTracker::added);
    qtHookData[RemoveQObjectHook] = reinterpret_cast<quintptr>(&ObjectTracker::removed);
}

ObjectTracker::~ObjectTracker()
{
    qtHookData[AddQObjectHook] = m_previousAdd;
    qtHookData[RemoveQObjectHook] = m_previousRemove;
    current = nullptr;
}

int ObjectTracker::alive() const
{
    QMutexLocker locker(&m_mutex);
    return m_alive.size();
}

int ObjectTracker::created() const
{
    QMutexLocker locker(&m_mutex);
    return m_created;
}

void ObjectTracker::resetCreated()
{
    QMutexLocker locker(&m_mutex);
    m_created = 0;
}

void ObjectTracker::added(QObject* object)
{
    if (!current)
        return;
    {
        // Locked for this block only: the chained hook may create QObjects and re-enter, which
        // would deadlock on a non-recursive mutex.
        QMutexLocker locker(&current->m_mutex);
        current->m_alive.insert(object);
        ++current->m_created;
    }
    if (current->m_previousAdd)
        reinterpret_cast<ObjectCallback>(current->m_previousAdd)(object);
}

void ObjectTracker::removed(QObject* object)
{
    if (!current)
        return;
    {
        QMutexLocker locker(&current->m_mutex);
        // An object older than the tracker is not in the set, so removing it changes nothing.
        current->m_alive.remove(object);
    }
    if (current->m_previousRemove)
        reinterpret_cast<ObjectCallback>(current->m_previousRemove)(object);
}
