#pragma once

#include "reelkit_export.h"

#include <QJsonObject>
#include <QObject>
#include <QString>
#include <QThread>

#include <mutex>

class RGAThread;

// Usage events for the GA4 Measurement Protocol. One tracker per process,
// made by the first getInstance(); events may be sent from any thread and
// are posted over HTTPS by a worker on a thread of its own, so a caller
// never waits for the network. Nothing is sent without both a measurement id
// and an API secret, and nothing after stopTracker().
class REELKIT_EXPORT RGA4Tracker : public QObject
{
    Q_OBJECT

public:
    // The tracker, made on the first call with these values (the arguments
    // of later calls are ignored); every call starts its thread.
    static RGA4Tracker* getInstance(const QString& measurementId, const QString& apiSecret,
        const QString& clientId, const QString& appName);

    void sendEventG4Tracker(const QString& name, const QJsonObject& params);
    // As sendEventG4Tracker, with "session_id" and "engagement_time_msec"
    // always the tracker's own.
    void sendCustomEvent(const QString& name, const QJsonObject& params);
    // An event with "event_category" (the application name), "event_label"
    // and "additional", each only when not empty.
    void sendEventTrackerEx(const QString& name, const QString& label, const QString& additional);
    void sendPageView(const QString& location, const QString& title);

    void startTracker();
    // Gives queued events up to 5 s to go out, then stops the worker (what
    // is still queued is dropped) and ends the thread. A request in flight is
    // abandoned, the thread is never terminated. Later events are dropped.
    void stopTracker();

private:
    RGA4Tracker(const QString& measurementId, const QString& apiSecret, const QString& clientId,
        const QString& appName);

    QString generateSessionId();
    QString getUserAgent();
    QString sanitizeEventName(const QString& name);
    void sendRequest(const QJsonObject& payload);

    QString m_measurementId;
    QString m_clientId;
    QString m_sessionId;
    QString m_userAgent;
    QString m_apiSecret;
    QString m_appName;
    QString m_collectHost;
    QThread m_thread;
    // Guards m_worker: events are sent from any thread while stopTracker
    // takes the worker away.
    std::mutex m_workerMutex;
    RGAThread* m_worker = nullptr;
};
