#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>

#include <atomic>
#include <mutex>

// One queued analytics request.
struct GA4Request
{
    QString url;
    QByteArray body;
    QString userAgent;
};

// The analytics worker: lives in the tracker's thread and posts the queued
// requests one at a time, first in first out, until it is stopped. Requests
// are appended from any thread.
class RGAThread : public QObject
{
    Q_OBJECT

public:
    RGAThread();

    // Appends a request; refused (false) once the worker is stopped.
    bool enqueue(const GA4Request& request);
    bool isStopped() const { return m_stop.load(); }

public slots:
    // The worker loop: runs in the tracker's thread until the stop flag is
    // set, then quits that thread.
    void start();
    // Sets the stop flag and drops the queued requests; safe from any
    // thread. Deletes nothing: the worker goes when its thread has finished.
    void stop();
    // One pass of the loop: posts the first queued request, if any.
    void processRequest();
    int getQueueCount();

private:
    std::atomic<bool> m_stop { false };
    QList<GA4Request> m_queue;
    // std::mutex rather than QMutex: its locking is visible to thread
    // sanitizers, which cannot see into an uninstrumented Qt.
    std::mutex m_mutex;
};
