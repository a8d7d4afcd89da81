/*
 * Wraps a function in a thread object; the factory refuses an empty function up front, and run()
 * checks again for objects constructed directly.
 */
#include "foundation/quickthread.h"

#include <QDebug>

QuickThread::QuickThread(std::function<void()> fn, QObject* parent)
    : QThread(parent)
    , m_fn(std::move(fn))
{ }

void QuickThread::run()
{
    if (!m_fn) {
        qWarning() << "QuickThread::run,no function to run";
        return;
    }
    m_fn();
}

QThread* CreateQThread(std::function<void()> fn)
{
    if (!fn) {
        qWarning() << "CreateQThread,no function given";
        return nullptr;
    }
    return new QuickThread(std::move(fn));
}
