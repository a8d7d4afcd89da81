#pragma once

#include "reelkit_export.h"

#include <QObject>

#include <atomic>
#include <functional>
#include <memory>

class QThreadPool;
class RTaskQueue;
class RTaskRunnable;

namespace reelkit {
struct TaskQueueLink;
}

// A unit of background work: runs a stored function, or the virtual
// executeTask() of a subclass, once on a pool thread and announces the start
// and the end. With auto-delete on (the default) the task releases itself
// after taskFinished, through deleteLater: the thread it lives in must run
// an event loop (move a task made elsewhere to one that does).
class REELKIT_EXPORT RTask : public QObject
{
    Q_OBJECT

public:
    explicit RTask(std::function<void()> fn);
    RTask();
    // A task deleted while it waits in a queue is taken off that queue; one
    // deleted after its queue gave it a slot gives the slot back.
    ~RTask() override;

    // A parentless task running fn, auto-delete on, in-main-thread off.
    static RTask* CreateTask(std::function<void()> fn);

    // Runs the task once on the global pool; nothing when it is stopped.
    void start();
    // Runs the task once on `pool` (the global pool when null).
    void start(QThreadPool* pool);
    // Cuts every connection of the task and marks it stopped. Work already
    // running goes on; it should look at isStop() to end early.
    virtual void stop();

    bool isStop();
    bool isRunning();
    bool inMainThread();
    void setAutoDelete(bool on);
    // When on, the work runs in the task object's own thread (through its
    // event loop) instead of the pool thread.
    void setInMainThread(bool on);

public slots:
    // The work of a subclass; empty here.
    virtual void executeTask();
    // Runs the task in the calling thread.
    void runTask();

signals:
    void taskStart();
    void taskFinished();

private:
    friend class RTaskQueue;
    friend class RTaskRunnable;
    // runTask, then `ended` once the task has announced its end (for a task
    // whose work runs in its own thread, when that posted work is over).
    void runTaskThen(std::function<void()> ended);
    void finish(const std::function<void()>& ended);
    void work();

    std::function<void()> m_fn;
    bool m_autoDelete = true;
    std::atomic<bool> m_stopped { false };
    bool m_inMainThread = false;
    std::atomic<bool> m_running { false };
    // The queue the task waits in (cut when the queue goes first), and the
    // end report of work posted to the task's own thread that has not run.
    std::weak_ptr<reelkit::TaskQueueLink> m_queue;
    std::function<void()> m_pendingEnded;
};
