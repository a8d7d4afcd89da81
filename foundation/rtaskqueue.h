#pragma once

#include "reelkit_export.h"

#include <QList>
#include <QMutex>
#include <QThread>
#include <QWaitCondition>

#include <atomic>
#include <memory>

class QThreadPool;
class RTask;

namespace reelkit {
struct TaskQueueLink;
}

// Runs queued tasks on a private pool in the order they were appended, never
// more than `maxRunning` at once. The dispatcher is the queue's own thread; it
// sleeps until a task is appended, a running one has been counted as finished
// or the queue is stopped. A finished task is counted in the queue object's
// thread, whose event loop must be running.
class REELKIT_EXPORT RTaskQueue : public QThread
{
    Q_OBJECT

public:
    explicit RTaskQueue(int maxRunning = 10, QObject* parent = nullptr);
    ~RTaskQueue() override;

    // The library's default queue (at most 10 tasks at once), a child of the
    // library-wide parent object and living in its thread.
    static RTaskQueue* defaultTaskQueue();

    // Queues a task (ignored when null) and starts the dispatcher when idle.
    void appendTask(RTask* task);
    // Stops a task and takes it off the waiting list.
    void removeTask(RTask* task);
    // Stops the queue for good: waiting tasks are stopped and dropped, tasks
    // not yet begun never run, running ones go on.
    void stop();
    bool is_running();
    QThreadPool* pool() const;

    static RTaskQueue* singletong;

protected:
    void run() override;

private slots:
    void task_count_decrease();

private:
    friend struct reelkit::TaskQueueLink;
    // Takes a task that is being deleted off the waiting list.
    void forgetTask(RTask* task);

    int m_cap;
    std::atomic<int> m_runningCount { 0 };
    std::atomic<bool> m_dispatching { false };
    QList<RTask*> m_tasks;
    QThreadPool* m_pool;
    bool m_stopFlag = false;
    QMutex m_mutex;
    QWaitCondition m_wake;
    std::shared_ptr<reelkit::TaskQueueLink> m_link;
};
