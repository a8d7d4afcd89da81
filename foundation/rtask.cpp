#include "foundation/rtask.h"

#include "foundation/rtaskrunnable_p.h"

#include <QThreadPool>

RTask::RTask(std::function<void()> fn)
    : m_fn(std::move(fn))
{ }

RTask::RTask() = default;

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
    emit taskFinished();
    const bool release = m_autoDelete;
    if (ended)
        ended();
    if (release)
        deleteLater();
}

void RTask::runTaskThen(std::function<void()> ended)
{
    if (!isStop()) {
        m_running = true;
        emit taskStart();
        if (m_inMainThread) {
            QMetaObject::invokeMethod(
                this,
                [this, ended = std::move(ended)] {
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
