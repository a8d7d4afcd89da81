/*
 * Puts queued tasks on real threads and checks how many run at once, in what order they run, and
 * what becomes of them when a task or the queue is stopped, removed or deleted. Task bodies report
 * through atomics, mostly the counters of a Gauge, while a QSemaphore keeps blocking tasks in
 * their slots until the test hands out permits. The test thread polls with the QTRY macros, which
 * also turn its event loop so that posted work and deferred deletions can happen. QtTest calls the
 * slots in the order of their declaration within one process, so the default queue made by the
 * first is used again by the second.
 */
#include "foundation/dllglobal.h"
#include "foundation/quickthread.h"
#include "foundation/rtask.h"
#include "foundation/rtaskqueue.h"

#include "waitfor.h"

#include <QElapsedTimer>
#include <QMutex>
#include <QPointer>
#include <QSemaphore>
#include <QSignalSpy>
#include <QThreadPool>
#include <QtTest>

#include <atomic>
#include <memory>

namespace {

// How many tasks run at once, and the most that ever did.
struct Gauge
{
    std::atomic<int> now { 0 };
    std::atomic<int> peak { 0 };
    std::atomic<int> started { 0 };
    std::atomic<int> ended { 0 };

    // Raises peak without a lock. A failed exchange reloads seen, so the loop ends once this value
    // is stored or another thread has stored one at least as high: with value 3 and seen 2, a
    // thread that puts 4 there first makes the exchange fail, seen becomes 4 and the loop stops.
    void enter()
    {
        ++started;
        const int value = ++now;
        int seen = peak;
        while (value > seen && !peak.compare_exchange_weak(seen, value)) { }
    }
    // now falls before ended rises, so a test that has seen ended reach its count can rely on
    // those tasks having left now.
    void leave()
    {
        --now;
        ++ended;
    }
};

// Work that holds its slot until the test lets it go.
std::function<void()> blocking(Gauge& gauge, QSemaphore& release)
{
    // Both objects are held by reference and must outlive the task. One permit lets one task go,
    // so a test has to release as many permits as it has started blocking tasks.
    return [&gauge, &release] {
        gauge.enter();
        release.acquire();
        gauge.leave();
    };
}

// Runs until it is stopped, as long-running work should.
class UntilStopped : public RTask
{
public:
    explicit UntilStopped(Gauge& gauge)
        : m_gauge(gauge)
    { }
    void executeTask() override
    {
        m_gauge.enter();
        // isStop() is the sole way out of this loop, so a test that starts such a task must also
        // stop it or the task keeps its pool thread.
        while (!isStop())
            QThread::msleep(2);
        m_gauge.leave();
    }

private:
    Gauge& m_gauge;
};

// Counts the calls of its stop(), which reaches back into its queue.
class CountsStops : public RTask
{
public:
    CountsStops(std::atomic<int>& stops, std::atomic<int>& runs, RTaskQueue* queue = nullptr)
        : m_stops(stops)
        , m_runs(runs)
        , m_queue(queue)
    {
        // The tests own these objects through unique_ptr, the stack or a plain delete, so a
        // release after a run would delete them twice.
        setAutoDelete(false);
    }
    void stop() override
    {
        ++m_stops;
        if (m_queue) // takes the queue's lock: must not be called under it
            m_queue->removeTask(&m_unrelated);
        // The call has to be passed on, since the base class is what marks the task as stopped;
        // without it the stop would be counted but have no effect.
        RTask::stop();
    }
    void executeTask() override { ++m_runs; }

private:
    std::atomic<int>& m_stops;
    std::atomic<int>& m_runs;
    RTaskQueue* m_queue;
    // Not appended to a queue, so removing it finds no entry and serves just to enter the queue
    // from within stop().
    RTask m_unrelated;
};

} // namespace

class TestTaskQueue : public QObject
{
    Q_OBJECT

private slots:
    // Must come first: it makes the default queue.
    void defaultQueueFirstMadeInThreadWithoutLoop();
    void defaultQueueRunsTenAtOnce();
    void capOneKeepsOrder();
    void taskAppendedAgainKeepsCap();
    void stoppedRunningTasksGiveTheirSlotsBack();
    void removedTaskNeverRuns();
    void stopStopsWaitingTasks();
    void inMainThreadTask();
    void inMainThreadTaskHoldsSlotUntilItsWorkEnds();
    void stoppedTaskDoesNotStart();
    void deletingQueueWaitsForDispatcher();
    void deletedWaitingTaskIsForgotten();
    void taskDeletedInItsFinishedSlot();
    void queueDestroyedWithTasksWaiting();
    void deletedInMainThreadTaskGivesItsSlotBack();
    void quickThread();
};

// The worker thread ends as soon as its lambda returns, so a queue left living there would have no
// thread to handle its events. The test therefore checks that the queue has moved to the thread of
// gloablObj. The thread is compared at once, while the parent is polled for.
void TestTaskQueue::defaultQueueFirstMadeInThreadWithoutLoop()
{
    Gauge gauge;
    RTaskQueue* queue = nullptr;
    std::unique_ptr<QThread> thread(QThread::create([&] {
        queue = RTaskQueue::defaultTaskQueue();
        for (int i = 0; i < 12; ++i) {
            RTask* task = RTask::CreateTask([&gauge] {
                gauge.enter();
                QThread::msleep(5);
                gauge.leave();
            });
            // An auto-deleting task is released through its thread's event
            // loop, which this thread does not run.
            task->moveToThread(QCoreApplication::instance()->thread());
            // The move has to come before this call: moveToThread() must be made from the thread
            // the object lives in, and a queued task may already be running elsewhere.
            queue->appendTask(task);
        }
    }));
    thread->start();
    // This wait handles no events in the test thread, so making the queue must not depend on its
    // event loop, or the wait would run into its timeout.
    QVERIFY(thread->wait(10000));
    QVERIFY(queue);
    QCOMPARE(queue->thread(), DllGlobal::gloablObj->thread());
    QTRY_COMPARE(queue->parent(), DllGlobal::gloablObj);
    QTRY_COMPARE_WITH_TIMEOUT(gauge.ended.load(), 12, 10000);
    QCOMPARE(RTaskQueue::defaultTaskQueue(), queue);
}

// Of 12 tasks, 10 fill the slots and 2 wait. One permit ends one task and lets the eleventh start;
// the other 11 permits make up the 12 that are needed for all to end.
void TestTaskQueue::defaultQueueRunsTenAtOnce()
{
    Gauge gauge;
    QSemaphore release;
    RTaskQueue* queue = RTaskQueue::defaultTaskQueue();
    for (int i = 0; i < 12; ++i)
        queue->appendTask(RTask::CreateTask(blocking(gauge, release)));
    QTRY_COMPARE_WITH_TIMEOUT(gauge.now.load(), 10, 10000);
    // The poll above returns the moment 10 tasks are in, so this fixed wait gives an eleventh the
    // time to show itself if the cap were not kept.
    QTest::qWait(200);
    QCOMPARE(gauge.started.load(), 10);
    release.release(1);
    QTRY_COMPARE_WITH_TIMEOUT(gauge.started.load(), 11, 10000);
    QCOMPARE(gauge.now.load(), 10);
    release.release(11);
    QTRY_COMPARE_WITH_TIMEOUT(gauge.ended.load(), 12, 10000);
    QCOMPARE(gauge.peak.load(), 10);
}

void TestTaskQueue::capOneKeepsOrder()
{
    RTaskQueue queue(1);
    Gauge gauge;
    QMutex mutex;
    QList<int> order;
    for (int i = 0; i < 5; ++i) {
        // i is captured by value because the loop changes it before the task may run; the rest is
        // shared by reference.
        queue.appendTask(RTask::CreateTask([&, i] {
            gauge.enter();
            {
                QMutexLocker locker(&mutex);
                order << i;
            }
            QThread::msleep(10);
            gauge.leave();
        }));
    }
    // Each task adds its number before it calls leave(), so once ended is 5 the list is complete
    // and is read without the mutex.
    QTRY_COMPARE_WITH_TIMEOUT(gauge.ended.load(), 5, 10000);
    QCOMPARE(order, QList<int>({ 0, 1, 2, 3, 4 }));
    QCOMPARE(gauge.peak.load(), 1);
}

void TestTaskQueue::taskAppendedAgainKeepsCap()
{
    // A task that is not released may run again; each run must count once.
    RTaskQueue queue(2);
    std::atomic<int> quickRuns { 0 };
    RTask quick([&] { ++quickRuns; });
    quick.setAutoDelete(false);
    for (int i = 1; i <= 3; ++i) {
        queue.appendTask(&quick);
        QTRY_COMPARE(quickRuns.load(), i);
        // quickRuns rises inside the work, before the queue has dealt with the end of the run, so
        // the next append has to wait a little longer than the poll.
        QTest::qWait(20); // its end is counted
    }
    Gauge gauge;
    QSemaphore release;
    // This fourth run goes just ahead of the blocking tasks. If an earlier end had been counted
    // twice, the queue would take itself for emptier than it is and let a third blocking task in,
    // giving a peak of 3. quick does not touch the gauge, so it does not disturb that figure.
    queue.appendTask(&quick);
    for (int i = 0; i < 4; ++i)
        queue.appendTask(RTask::CreateTask(blocking(gauge, release)));
    QTRY_COMPARE_WITH_TIMEOUT(gauge.now.load(), 2, 10000);
    QTest::qWait(200);
    QCOMPARE(gauge.peak.load(), 2);
    release.release(4);
    QTRY_COMPARE_WITH_TIMEOUT(gauge.ended.load(), 4, 10000);
    QCOMPARE(gauge.peak.load(), 2);
}

void TestTaskQueue::stoppedRunningTasksGiveTheirSlotsBack()
{
    RTaskQueue queue(10);
    Gauge gauge;
    // Auto-deleting tasks vanish after their end; QPointer turns null then, which is what the last
    // check waits for.
    QList<QPointer<RTask>> tasks;
    for (int i = 0; i < 11; ++i) {
        auto* task = new UntilStopped(gauge);
        tasks << task;
        queue.appendTask(task);
    }
    QTRY_COMPARE_WITH_TIMEOUT(gauge.now.load(), 10, 10000);
    // The pointers are still valid here, as these tasks cannot end before stop() is called. The
    // eleventh can start only if a stopped task gives its slot back even with its connections cut.
    for (int i = 0; i < 10; ++i)
        tasks.at(i)->stop(); // cuts the task's connections too
    QTRY_COMPARE_WITH_TIMEOUT(gauge.started.load(), 11, 10000);
    tasks.at(10)->stop();
    QTRY_COMPARE_WITH_TIMEOUT(gauge.ended.load(), 11, 10000);
    QTRY_VERIFY(std::all_of(
        tasks.begin(), tasks.end(), [](const QPointer<RTask>& t) { return t.isNull(); }));
}

void TestTaskQueue::removedTaskNeverRuns()
{
    RTaskQueue queue(1);
    Gauge gauge;
    QSemaphore release;
    queue.appendTask(RTask::CreateTask(blocking(gauge, release)));
    std::atomic<bool> ran { false };
    // The caller keeps ownership of a removed task: it does not run, so the release that follows a
    // run does not happen and unique_ptr deletes it.
    std::unique_ptr<RTask> removed(RTask::CreateTask([&] { ran = true; }));
    QSignalSpy started(removed.get(), &RTask::taskStart);
    QSignalSpy finished(removed.get(), &RTask::taskFinished);
    queue.appendTask(removed.get());
    std::atomic<bool> after { false };
    // With one slot and order kept, this task starts only once the queue has passed the place
    // where the removed one stood, so its run marks the time to check.
    queue.appendTask(RTask::CreateTask([&] { after = true; }));
    // The removal must meet a waiting task, so the blocking one has to hold the slot first.
    QTRY_COMPARE(gauge.now.load(), 1);
    queue.removeTask(removed.get());
    QVERIFY(removed->isStop());
    release.release();
    QTRY_VERIFY_WITH_TIMEOUT(after.load(), 10000);
    QTest::qWait(50);
    QVERIFY(!ran);
    QCOMPARE(started.count(), 0);
    QCOMPARE(finished.count(), 0);
}

void TestTaskQueue::stopStopsWaitingTasks()
{
    auto queue = std::make_unique<RTaskQueue>(1);
    Gauge gauge;
    QSemaphore release;
    queue->appendTask(RTask::CreateTask(blocking(gauge, release)));
    QTRY_COMPARE(gauge.now.load(), 1);
    std::atomic<int> stops { 0 };
    std::atomic<int> runs { 0 };
    std::vector<std::unique_ptr<CountsStops>> waiting;
    for (int i = 0; i < 3; ++i) {
        waiting.push_back(std::make_unique<CountsStops>(stops, runs, queue.get()));
        queue->appendTask(waiting.back().get());
    }
    // Each of the three waiting tasks gets one stop(), and each of those calls goes back into the
    // queue, so a lock held here would block the test.
    queue->stop();
    QCOMPARE(stops.load(), 3);
    // Appending to a stopped queue and removing again must together call stop() once, which takes
    // the count from 3 to 4.
    auto* removed = new CountsStops(stops, runs, queue.get());
    queue->appendTask(removed);
    queue->removeTask(removed);
    QCOMPARE(stops.load(), 4);
    delete removed;
    QTRY_VERIFY(!queue->is_running());
    // Given no queue pointer, so a stop() made while the queue is being destroyed does not call
    // back into it.
    CountsStops later(stops, runs);
    queue->appendTask(&later);
    release.release();
    QTRY_COMPARE(gauge.ended.load(), 1); // the running task goes on
    QTest::qWait(100);
    QCOMPARE(runs.load(), 0);
    // Destroyed by hand, because later is declared after the queue and would otherwise leave scope
    // while the queue might still know its address.
    queue.reset();
}

void TestTaskQueue::inMainThreadTask()
{
    QThread* const own = QThread::currentThread();
    QThread* startThread = nullptr;
    QThread* workThread = nullptr;
    QThread* finishThread = nullptr;
    QPointer<RTask> task = RTask::CreateTask([&] { workThread = QThread::currentThread(); });
    task->setInMainThread(true);
    // A direct connection runs the lambda in the thread that emits, which is what gets recorded. A
    // queued one would run in the task's own thread and hide where taskStart came from.
    connect(
        task, &RTask::taskStart, task, [&] { startThread = QThread::currentThread(); },
        Qt::DirectConnection);
    connect(
        task, &RTask::taskFinished, task, [&] { finishThread = QThread::currentThread(); },
        Qt::DirectConnection);
    task->start();
    QTRY_VERIFY(task.isNull()); // released after its end
    QVERIFY(startThread && startThread != own);
    QCOMPARE(workThread, own);
    QCOMPARE(finishThread, own);
}

void TestTaskQueue::inMainThreadTaskHoldsSlotUntilItsWorkEnds()
{
    RTaskQueue queue(1);
    std::atomic<bool> firstDone { false };
    std::atomic<bool> secondSawFirstDone { false };
    std::atomic<bool> secondRan { false };
    // The sleep leaves time for the second task to start too early, as it would if the slot were
    // freed when the work is posted and not when it ends.
    RTask* first = RTask::CreateTask([&] {
        QThread::msleep(50);
        firstDone = true;
    });
    first->setInMainThread(true);
    queue.appendTask(first);
    queue.appendTask(RTask::CreateTask([&] {
        // Stored before secondRan, so that the value is final once the poll sees secondRan.
        secondSawFirstDone = firstDone.load();
        secondRan = true;
    }));
    QTRY_VERIFY_WITH_TIMEOUT(secondRan.load(), 10000);
    QVERIFY(secondSawFirstDone);
}

void TestTaskQueue::stoppedTaskDoesNotStart()
{
    std::atomic<bool> ran { false };
    RTask task([&] { ran = true; });
    task.setAutoDelete(false);
    task.stop();
    task.start();
    // If start() had given the task to the global pool in spite of the stop, this wait would let
    // it run before ran is read.
    QThreadPool::globalInstance()->waitForDone(5000);
    QVERIFY(!ran);
}

void TestTaskQueue::deletingQueueWaitsForDispatcher()
{
    auto* queue = new RTaskQueue(2);
    std::atomic<bool> threadEnded { false };
    // Connected directly, so the lambda runs in the ending thread. A queued call would be
    // addressed to the queue and be lost with it.
    connect(
        queue, &QThread::finished, queue, [&] { threadEnded = true; }, Qt::DirectConnection);
    std::atomic<bool> workStarted { false };
    std::atomic<bool> workEnded { false };
    queue->appendTask(RTask::CreateTask([&] {
        workStarted = true;
        QThread::msleep(200);
        workEnded = true;
    }));
    // A task still waiting when the queue goes is dropped; this one must run.
    QTRY_VERIFY(workStarted);
    delete queue;
    QVERIFY(threadEnded);
    QVERIFY(workEnded); // the pool waited for the running task
}

// A task its owner deletes while it waits is never run, and the tasks
// behind it still are.
void TestTaskQueue::deletedWaitingTaskIsForgotten()
{
    RTaskQueue queue(1);
    Gauge gauge;
    QSemaphore release;
    queue.appendTask(RTask::CreateTask(blocking(gauge, release)));
    QTRY_COMPARE(gauge.now.load(), 1);
    std::atomic<int> ran { 0 };
    RTask* deleted = RTask::CreateTask([&] { ran += 100; });
    queue.appendTask(deleted);
    queue.appendTask(deleted); // queued twice: both entries go
    std::atomic<bool> after { false };
    // Stands behind both entries of the deleted task, so its run shows that the queue got past
    // them and that its single slot is free again.
    queue.appendTask(RTask::CreateTask([&] { after = true; }));
    delete deleted;
    release.release();
    QTRY_VERIFY_WITH_TIMEOUT(after.load(), 10000);
    QCOMPARE(ran.load(), 0);
}

// A receiver of taskFinished may delete the task: the queue goes on, the
// slot comes back and nothing of the task is touched afterwards.
void TestTaskQueue::taskDeletedInItsFinishedSlot()
{
    RTaskQueue queue(1);
    std::atomic<int> deleted { 0 };
    // With auto-delete on, the task would also be released after its run, so the deletion in the
    // slot must not lead to a second one; with it off, the slot's is the only one.
    for (bool autoDelete : { true, false }) {
        RTask* task = RTask::CreateTask([] {});
        task->setAutoDelete(autoDelete);
        connect(
            task, &RTask::taskFinished, task,
            [task, &deleted] {
                // Runs in the middle of the emission, so whatever follows the signal in the
                // emitting code already finds the task gone.
                delete task;
                ++deleted;
            },
            Qt::DirectConnection);
        queue.appendTask(task);
    }
    std::atomic<bool> after { false };
    queue.appendTask(RTask::CreateTask([&] { after = true; }));
    QTRY_VERIFY_WITH_TIMEOUT(after.load(), 10000);
    QCOMPARE(deleted.load(), 2);
}

// Tasks left waiting when the queue goes are stopped and may be deleted
// afterwards without reaching the queue.
void TestTaskQueue::queueDestroyedWithTasksWaiting()
{
    auto queue = std::make_unique<RTaskQueue>(1);
    Gauge gauge;
    QSemaphore release;
    queue->appendTask(RTask::CreateTask(blocking(gauge, release)));
    QTRY_COMPARE(gauge.now.load(), 1);
    std::atomic<int> ran { 0 };
    std::vector<std::unique_ptr<RTask>> waiting;
    for (int i = 0; i < 3; ++i) {
        waiting.push_back(std::make_unique<RTask>([&] { ++ran; }));
        waiting.back()->setAutoDelete(false);
        queue->appendTask(waiting.back().get());
    }
    // The permit has to come before the reset: destroying the queue waits for the running task,
    // which would otherwise sit in acquire() for good.
    release.release();
    queue.reset();
    for (const auto& task : waiting)
        QVERIFY(task->isStop());
    // Runs the task destructors after the queue is gone; one that still held a link to the queue
    // would use freed memory here.
    waiting.clear();
    QCOMPARE(ran.load(), 0);
}

// A task whose work runs in its own thread holds its slot until that work
// runs; deleted before it does, it gives the slot back.
void TestTaskQueue::deletedInMainThreadTaskGivesItsSlotBack()
{
    RTaskQueue queue(1);
    std::atomic<bool> ran { false };
    QPointer<RTask> first = RTask::CreateTask([&] { ran = true; });
    first->setInMainThread(true);
    std::atomic<bool> started { false };
    connect(
        first, &RTask::taskStart, first, [&] { started = true; }, Qt::DirectConnection);
    queue.appendTask(first);
    // taskStart comes from the pool thread; the work itself is posted to this
    // thread, which handles no event until the task is gone.
    QElapsedTimer waited;
    waited.start();
    // Sleeps instead of using a QTRY macro, which would turn the event loop and so run the posted
    // work this test has to keep from running.
    while (!started && waited.elapsed() < 10000)
        QThread::msleep(2);
    QVERIFY(started);
    delete first.data();
    std::atomic<bool> after { false };
    // The queue has one slot and the deleted task held it, so this task runs only if the deletion
    // gave it back.
    queue.appendTask(RTask::CreateTask([&] { after = true; }));
    QTRY_VERIFY_WITH_TIMEOUT(after.load(), 10000);
    QVERIFY(!ran);
}

void TestTaskQueue::quickThread()
{
    std::atomic<bool> ran { false };
    // The thread comes back unstarted and without a parent, so the caller starts it and owns it.
    std::unique_ptr<QThread> thread(CreateQThread([&] { ran = true; }));
    QVERIFY(thread);
    QVERIFY(!thread->isRunning());
    QVERIFY(!thread->parent());
    thread->start();
    QVERIFY(thread->wait(5000));
    QVERIFY(ran);
    // Has to be set before the call that logs, and the test fails if the message does not come.
    QTest::ignoreMessage(QtWarningMsg, "CreateQThread,no function given");
    QCOMPARE(CreateQThread({}), nullptr);
}

QTEST_GUILESS_MAIN(TestTaskQueue)
#include "tst_taskqueue.moc"
