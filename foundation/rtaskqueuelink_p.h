#pragma once

#include <QMutex>

class RTask;
class RTaskQueue;

namespace reelkit {

// What ties a queue to its tasks while both live. A running task reports its
// end through it, and a task deleted while it waits takes itself off the
// list through it. The queue cuts the link first thing in its destructor, so
// a task that ends or goes later reaches no queue that is going away.
struct TaskQueueLink
{
    QMutex mutex;
    RTaskQueue* queue = nullptr;

    void taskEnded();
    void forget(RTask* task);
};

} // namespace reelkit
