#include "shell/rapplication.h"

#include "shell/rcacheobj.h"

#include <QMetaObject>
#include <QThread>

void* RApplication::get_cache(const QString& key)
{
    RCacheObj* entry = m_cache.object(key);
    return entry ? entry->data : nullptr;
}

void RApplication::insert_cache(const QString& key, void* data)
{
    // The cache is not locked: every change happens in the GUI thread.
    auto insert = [this, key, data] {
        auto* entry = new RCacheObj;
        entry->data = data;
        m_cache.insert(key, entry, 1);
    };
    if (QThread::currentThread() == thread())
        insert();
    else
        QMetaObject::invokeMethod(this, insert, Qt::QueuedConnection);
}
