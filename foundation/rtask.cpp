#include "foundation/rtask.h"

#include "foundation/rtaskqueuelink_p.h"
#include "foundation/rtaskrunnable_p.h"

#include <QPointer>
#include <QThreadPool>

#include <utility>

RTask::RTask(std::function<void()> fn)
    : m_fn(std::move(fn))
{ }

RTask::RTask() = default;

RTask::~RTask()
{
    if (const std::shared_ptr<reelkit::TaskQueueLink> link = m_queue.lock())
        link->forget(this);
    // Work posted to this thread that will now never run still ends the run.
    if (m_pendingEnded)
        std::exchange(m_pendingEnded, {})();
}

RTask* RTask::CreateTask(std::function<void()> fn)
{
    return new RTask(std::move(fn));
}

void RTask::start()
{
    start(nullptr);
}

void RTask::start(QThreadPool* pool)
{
    if (isStop())
        return;
    (pool ? pool : QThreadPool::globalInstance())->start(new RTaskRunnable(this));
}

void RTask::stop()
{
    QObject::disconnect(this, nullptr, nullptr, nullptr);
    m_stopped = true;
}

bool RTask::isStop()
{
    return m_stopped;
}

bool RTask::isRunning()
{
    return m_running;
}

bool RTask::inMainThread()
{
    return m_inMainThread;
}

void RTask::setAutoDelete(bool on)
{
    m_autoDelete = on;
}

void RTask::setInMainThread(bool on)
{
    m_inMainThread = on;
}

void RTask::executeTask() { }

void RTask::runTask()
{
    runTaskThen({});
}

void RTask::work()
{
    if (m_fn)
        m_fn();
    else
        executeTask();
}

void RTask::finish(const std::function<void()>& ended)
{
    // A receiver of taskFinished may delete the task: nothing of it is used
    // after the signal unless it is still there.
    const bool release = m_autoDelete;
    const QPointer<RTask> self(this);
    emit taskFinished();
    if (ended)
        ended();
    if (release && self)
        deleteLater();
}

void RTask::runTaskThen(std::function<void()> ended)
{
    if (!isStop()) {
        m_running = true;
        emit taskStart();
        if (m_inMainThread) {
            // Kept by the task until its posted work runs: a task deleted
            // before that gives its end report from its destructor.
            m_pendingEnded = std::move(ended);
            QMetaObject::invokeMethod(
                this,
                [this] {
                    const std::function<void()> ended = std::exchange(m_pendingEnded, {});
                    work();
                    m_running = false;
                    finish(ended);
                },
                Qt::QueuedConnection);
            return;
        }
        work();
        m_running = false;
    }
    finish(ended);
}
