#pragma once

#include <QPointer>
#include <QRunnable>

#include <functional>

class RTask;

// Runs one task on a pool thread; made per run and deleted by its pool. A
// task deleted before its turn is skipped, and its end still reported.
class RTaskRunnable : public QRunnable
{
public:
    // `ended` is called once the task has announced its end.
    explicit RTaskRunnable(RTask* task, std::function<void()> ended = {});
    void run() override;

private:
    QPointer<RTask> m_task;
    std::function<void()> m_ended;
};
