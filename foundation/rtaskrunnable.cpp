/*
 * Passes the end report to a task that still exists, or calls it directly for a deleted one.
 */
#include "foundation/rtaskrunnable_p.h"

#include "foundation/rtask.h"

RTaskRunnable::RTaskRunnable(RTask* task, std::function<void()> ended)
    : m_task(task)
    , m_ended(std::move(ended))
{
    setAutoDelete(true);
}

void RTaskRunnable::run()
{
    if (RTask* task = m_task.data())
        task->runTaskThen(std::move(m_ended));
    else if (m_ended)
        m_ended();
}
