#pragma once

#include "reelkit_export.h"

#include <QObject>

#include <atomic>
#include <functional>

class QThreadPool;
class RTaskRunnable;

// A unit of background work: runs a stored function, or the virtual
// executeTask() of a subclass, once on a pool thread and announces the start
// and the end. With auto-delete on (the default) the task releases itself
// after taskFinished.
class REELKIT_EXPORT RTask : public QObject
{
    Q_OBJECT

public:
    explicit RTask(std::function<void()> fn);
    RTask();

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
};
