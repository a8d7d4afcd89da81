#include "foundation/rtaskqueue.h"

#include "foundation/dllglobal.h"
#include "foundation/rtask.h"
#include "foundation/rtaskqueuelink_p.h"
#include "foundation/rtaskrunnable_p.h"

#include <QCoreApplication>
#include <QDebug>
#include <QThreadPool>

namespace reelkit {

void TaskQueueLink::taskEnded()
{
    QMutexLocker locker(&mutex);
    if (queue)
        QMetaObject::invokeMethod(queue, "task_count_decrease", Qt::QueuedConnection);
}

void TaskQueueLink::forget(RTask* task)
{
    QMutexLocker locker(&mutex);
    if (queue)
        queue->forgetTask(task);
}

} // namespace reelkit

namespace {
QMutex defaultQueueMutex;
}

RTaskQueue* RTaskQueue::singletong = nullptr;

RTaskQueue::RTaskQueue(int maxRunning, QObject* parent)
    : QThread(parent)
    , m_cap(maxRunning)
    , m_pool(new QThreadPool(this))
    , m_link(std::make_shared<reelkit::TaskQueueLink>())
{
    m_pool->setMaxThreadCount(qMax(1, maxRunning) + 5);
    m_link->queue = this;
}

RTaskQueue::~RTaskQueue()
{
    {
        QMutexLocker locker(&m_link->mutex);
        m_link->queue = nullptr;
    }
    {
        QMutexLocker locker(&defaultQueueMutex);
        if (singletong == this)
            singletong = nullptr;
    }
    stop();
    requestInterruption();
    {
        QMutexLocker locker(&m_mutex);
        m_wake.wakeAll();
    }
    wait();
}

RTaskQueue* RTaskQueue::defaultTaskQueue()
{
    QMutexLocker locker(&defaultQueueMutex);
    if (singletong)
        return singletong;
    auto* queue = new RTaskQueue(10);
    // Finished tasks are counted through the queue object's event loop, so it
    // must live in a thread that has one, whoever asks first.
    QObject* owner = DllGlobal::gloablObj;
    QThread* home = owner
        ? owner->thread()
        : (QCoreApplication::instance() ? QCoreApplication::instance()->thread() : nullptr);
    if (home && home != queue->thread())
        queue->moveToThread(home);
    if (owner && owner->thread() == QThread::currentThread())
        queue->setParent(owner);
    else if (owner) // children lists change only in their own thread
        QMetaObject::invokeMethod(
            owner, [queue, owner] { queue->setParent(owner); }, Qt::QueuedConnection);
    singletong = queue;
    return queue;
}

void RTaskQueue::appendTask(RTask* task)
{
    if (!task)
        return;
    task->m_queue = m_link;
    QMutexLocker locker(&m_mutex);
    m_tasks.append(task);
    if (!m_dispatching && !isRunning()) {
        start(QThread::InheritPriority);
        qInfo() << "RTaskQueue start";
    }
    m_wake.wakeAll();
}

void RTaskQueue::removeTask(RTask* task)
{
    if (!task)
        return;
    {
        QMutexLocker locker(&m_mutex);
        m_tasks.removeOne(task);
    }
    // Outside the lock: a subclass's stop() may call back into the queue.
    task->stop();
}

void RTaskQueue::forgetTask(RTask* task)
{
    QMutexLocker locker(&m_mutex);
    m_tasks.removeAll(task);
}

void RTaskQueue::stop()
{
    QList<RTask*> dropped;
    {
        QMutexLocker locker(&m_mutex);
        m_stopFlag = true;
        dropped.swap(m_tasks);
        m_pool->clear();
        m_runningCount = 0;
        m_wake.wakeAll();
    }
    for (RTask* task : qAsConst(dropped)) {
        if (task)
            task->stop();
    }
    qInfo() << "RTaskQueue stopped";
}

bool RTaskQueue::is_running()
{
    return m_dispatching;
}

QThreadPool* RTaskQueue::pool() const
{
    return m_pool;
}

void RTaskQueue::run()
{
    m_dispatching = true;
    const std::shared_ptr<reelkit::TaskQueueLink> link = m_link;
    QMutexLocker locker(&m_mutex);
    while (!m_stopFlag && !isInterruptionRequested()) {
        if (m_runningCount >= m_cap || m_tasks.isEmpty()) {
            m_wake.wait(&m_mutex);
            continue;
        }
        RTask* task = m_tasks.takeFirst();
        // A task stopped while it waited is dropped: it takes no slot and
        // emits nothing.
        if (!task || task->isStop())
            continue;
        ++m_runningCount;
        // The task reports its end through the link, not through a signal
        // connection, so a stop() that cuts its connections cannot lose the
        // slot.
        m_pool->start(new RTaskRunnable(task, [link] { link->taskEnded(); }));
    }
    m_dispatching = false;
}

void RTaskQueue::task_count_decrease()
{
    QMutexLocker locker(&m_mutex);
    if (m_runningCount > 0)
        --m_runningCount;
    m_wake.wakeAll();
}
