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
        // An entry is a child of the library-wide parent object; when that is
        // deleted first, the cache must forget the entry rather than delete
        // it a second time.
        connect(entry, &QObject::destroyed, this, [this, key, entry] {
            if (!m_cacheBusy && m_cache.object(key) == entry)
                m_cache.take(key);
        });
        m_cacheBusy = true;
        m_cache.insert(key, entry, 1);
        m_cacheBusy = false;
    };
    if (QThread::currentThread() == thread())
        insert();
    else
        QMetaObject::invokeMethod(this, insert, Qt::QueuedConnection);
}

void RApplication::clearCache()
{
    m_cacheBusy = true;
    m_cache.clear();
    m_cacheBusy = false;
}
