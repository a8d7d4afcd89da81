#include "net/rgathread_p.h"

#include "net/rnetutils.h"

#include <QThread>
#include <QVariantMap>

RGAThread::RGAThread()
    : QObject(nullptr)
{ }

bool RGAThread::enqueue(const GA4Request& request)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_stop.load())
        return false;
    m_queue.append(request);
    return true;
}

void RGAThread::start()
{
    while (!m_stop.load()) {
        processRequest();
        QThread::msleep(10);
    }
    // The loop held the thread since its start; with the loop over the
    // thread has nothing more to do.
    QThread::currentThread()->quit();
}

void RGAThread::stop()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_stop.exchange(true))
        return;
    m_queue.clear();
}

void RGAThread::processRequest()
{
    GA4Request request;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_queue.isEmpty())
            return;
        request = m_queue.takeFirst();
    }
    if (request.url.isEmpty())
        return;
    QVariantMap headers;
    headers.insert(QStringLiteral("Content-Type"), QStringLiteral("application/json"));
    headers.insert(QStringLiteral("User-Agent"), request.userAgent);
    // The answer and any failure are of no interest: analytics are
    // fire-and-forget, a lost event is not sent again.
    RNetUtils::post_data(request.url, request.body, headers, true);
}

int RGAThread::getQueueCount()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_queue.size();
}
