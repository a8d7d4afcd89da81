#include "net/rga4tracker.h"

#include "foundation/randomids.h"
#include "net/ga4payload_p.h"
#include "net/rgathread_p.h"

#include <QDateTime>
#include <QDebug>
#include <QJsonDocument>
#include <QLocale>
#include <QSysInfo>
#include <QUuid>

namespace {

std::mutex g_instanceMutex;
RGA4Tracker* g_instance = nullptr;

// How long stopTracker lets queued events go out, and how long it then
// gives a request in flight before it abandons it.
constexpr int kDrainSleeps = 10;
constexpr int kDrainSleepMs = 500;
constexpr int kInFlightWaitMs = 500;

} // namespace

RGA4Tracker* RGA4Tracker::getInstance(const QString& measurementId, const QString& apiSecret,
    const QString& clientId, const QString& appName)
{
    RGA4Tracker* tracker = nullptr;
    {
        std::lock_guard<std::mutex> lock(g_instanceMutex);
        if (!g_instance)
            g_instance = new RGA4Tracker(measurementId, apiSecret, clientId, appName);
        tracker = g_instance;
    }
    tracker->startTracker();
    return tracker;
}

RGA4Tracker::RGA4Tracker(const QString& measurementId, const QString& apiSecret,
    const QString& clientId, const QString& appName)
    : QObject(nullptr)
    , m_measurementId(measurementId)
    , m_clientId(reelkit::ga4ClientId(clientId, generateSecureRandomNumber))
    , m_apiSecret(apiSecret)
    , m_appName(appName)
    , m_collectHost(reelkit::ga4CollectHost())
    , m_thread(this)
{
    m_sessionId = generateSessionId();
    getUserAgent();
    m_thread.setObjectName(QStringLiteral("RGA4Tracker"));

    m_worker = new RGAThread;
    m_worker->moveToThread(&m_thread);
    connect(&m_thread, &QThread::started, m_worker, &RGAThread::start);
    connect(&m_thread, &QThread::finished, m_worker, &RGAThread::stop);
    // The worker goes once its thread has ended, never while its loop (or
    // the nested loop of a POST) still runs.
    connect(&m_thread, &QThread::finished, m_worker, &QObject::deleteLater);
}

QString RGA4Tracker::generateSessionId()
{
    return QUuid::createUuid().toString(QUuid::Id128);
}

QString RGA4Tracker::getUserAgent()
{
    if (m_userAgent.isEmpty())
        m_userAgent = reelkit::ga4UserAgent(QSysInfo::productType(), QSysInfo::productVersion(),
            QSysInfo::currentCpuArchitecture());
    return m_userAgent;
}

QString RGA4Tracker::sanitizeEventName(const QString& name)
{
    return reelkit::sanitizeGa4EventName(name);
}

void RGA4Tracker::sendEventG4Tracker(const QString& name, const QJsonObject& params)
{
    const QString eventName = sanitizeEventName(name);
    if (eventName.isEmpty()) {
        qWarning() << "Invalid event name after sanitization:" << name;
        return;
    }
    reelkit::Ga4PayloadContext context;
    context.clientId = m_clientId;
    context.sessionId = m_sessionId;
    context.country = reelkit::ga4Country(QLocale::system().name());
    context.nowMsecs = QDateTime::currentMSecsSinceEpoch();
    context.randRange = RandRange;
    sendRequest(reelkit::ga4Payload(eventName, params, context));
}

void RGA4Tracker::sendCustomEvent(const QString& name, const QJsonObject& params)
{
    QJsonObject own = params;
    own.insert(QStringLiteral("session_id"), m_sessionId);
    own.insert(QStringLiteral("engagement_time_msec"), RandRange(20, 300));
    const QString eventName = sanitizeEventName(name);
    if (eventName.isEmpty()) {
        qWarning() << "Invalid event name after sanitization:" << name;
        return;
    }
    sendEventG4Tracker(eventName, own);
}

void RGA4Tracker::sendEventTrackerEx(
    const QString& name, const QString& label, const QString& additional)
{
    if (name.isEmpty())
        return;
    QJsonObject params;
    if (!m_appName.isEmpty())
        params.insert(QStringLiteral("event_category"), m_appName);
    if (!label.isEmpty())
        params.insert(QStringLiteral("event_label"), label);
    if (!additional.isEmpty())
        params.insert(QStringLiteral("additional"), additional);
    sendEventG4Tracker(name, params);
}

void RGA4Tracker::sendPageView(const QString& location, const QString& title)
{
    QJsonObject params;
    params.insert(QStringLiteral("page_location"), location);
    params.insert(QStringLiteral("page_title"), title);
    params.insert(QStringLiteral("session_id"), m_sessionId);
    params.insert(QStringLiteral("engagement_time_msec"), RandRange(20, 300));
    sendEventG4Tracker(QStringLiteral("page_view"), params);
}

void RGA4Tracker::sendRequest(const QJsonObject& payload)
{
    if (m_apiSecret.isEmpty() || m_measurementId.isEmpty())
        return;
    GA4Request request;
    request.url = reelkit::ga4CollectUrl(m_collectHost, m_measurementId, m_apiSecret);
    request.body = QJsonDocument(payload).toJson(QJsonDocument::Compact);
    request.userAgent = m_userAgent;
    std::lock_guard<std::mutex> lock(m_workerMutex);
    if (m_worker)
        m_worker->enqueue(request);
}

void RGA4Tracker::startTracker()
{
    std::lock_guard<std::mutex> lock(m_workerMutex);
    // A stopped tracker stays stopped: its worker is gone.
    if (m_worker)
        m_thread.start(QThread::InheritPriority);
}

void RGA4Tracker::stopTracker()
{
    RGAThread* worker = nullptr;
    {
        std::lock_guard<std::mutex> lock(m_workerMutex);
        worker = m_worker;
    }
    if (!worker)
        return;

    for (int i = 0; i < kDrainSleeps && worker->getQueueCount() > 0; ++i)
        QThread::msleep(kDrainSleepMs);

    {
        std::lock_guard<std::mutex> lock(m_workerMutex);
        m_worker = nullptr;
    }
    // The stop flag goes first: once the thread is told to quit, every event
    // loop on it returns at once, also the one a POST would wait in.
    worker->stop();

    if (!m_thread.isRunning() && !m_thread.isFinished()) {
        // Never started: no loop runs the worker, and no finished() will
        // come to release it.
        delete worker;
        return;
    }
    if (!m_thread.wait(kInFlightWaitMs)) {
        // A POST is still in flight: ending the thread's event loops
        // abandons it, and the worker loop then sees the stop flag.
        m_thread.quit();
        m_thread.wait();
    }
}
