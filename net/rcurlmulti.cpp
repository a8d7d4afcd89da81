#include "net/rcurlmulti_p.h"

#include "net/rcurleasy_p.h"
#include "net/transferpolicy_p.h"

#include <QDebug>
#include <QSocketNotifier>
#include <QThreadStorage>
#include <QTimer>

#include <memory>
#include <utility>

// What the driver keeps for one socket libcurl watches; attached to the
// socket with curl_multi_assign. The notifiers have no Qt parent.
struct CurlSocketRecord
{
    curl_socket_t socket = CURL_SOCKET_BAD;
    QSocketNotifier* readNotifier = nullptr;
    QSocketNotifier* writeNotifier = nullptr;

    ~CurlSocketRecord()
    {
        delete readNotifier;
        delete writeNotifier;
    }
};

namespace {
QThreadStorage<std::shared_ptr<RCurlMulti>> g_drivers;
}

RCurlMulti::RCurlMulti()
{
    m_timer = new QTimer(this);
    m_timer->setSingleShot(true);
    connect(m_timer, &QTimer::timeout, this, &RCurlMulti::curlMultiTimeout);
    m_multi = curl_multi_init();
    curl_multi_setopt(m_multi, CURLMOPT_SOCKETFUNCTION, &RCurlMulti::onSocket);
    curl_multi_setopt(m_multi, CURLMOPT_SOCKETDATA, this);
    curl_multi_setopt(m_multi, CURLMOPT_TIMERFUNCTION, &RCurlMulti::onTimer);
    curl_multi_setopt(m_multi, CURLMOPT_TIMERDATA, this);
}

RCurlMulti::~RCurlMulti()
{
    // Each transfer still attached learns that it ended (aborted + quit).
    while (!m_easies.isEmpty()) {
        RCurlEasy* easy = *m_easies.begin();
        m_easies.remove(easy);
        if (!m_pendingAdds.removeOne(easy))
            curl_multi_remove_handle(m_multi, easy->handle());
        easy->abort();
    }
    for (RCurlEasy* easy : qAsConst(m_pendingRemovals)) {
        curl_multi_remove_handle(m_multi, easy->handle());
        easy->removalDone();
    }
    m_pendingRemovals.clear();
    curl_multi_cleanup(m_multi);
    m_multi = nullptr;
    qDeleteAll(m_records);
    m_records.clear();
}

RCurlMulti* RCurlMulti::threadInstance()
{
    if (!g_drivers.hasLocalData() || !g_drivers.localData()) {
        // libcurl's clean-up, from whichever door it comes, first lets go of
        // the calling thread's driver.
        static const bool hooked
            = (reelkit::TransferPolicy::setCleanupHook(&RCurlMulti::releaseThreadInstance), true);
        Q_UNUSED(hooked)
        g_drivers.setLocalData(std::shared_ptr<RCurlMulti>(new RCurlMulti));
    }
    return g_drivers.localData().get();
}

void RCurlMulti::releaseThreadInstance()
{
    if (g_drivers.hasLocalData())
        g_drivers.setLocalData(nullptr);
}

void RCurlMulti::addEasy(RCurlEasy* easy)
{
    m_easies.insert(easy);
    if (m_inCurl > 0) {
        m_pendingAdds.append(easy);
        scheduleDrain();
        return;
    }
    addNow(easy);
}

void RCurlMulti::addNow(RCurlEasy* easy)
{
    const CURLMcode code = curl_multi_add_handle(m_multi, easy->handle());
    if (code == CURLM_OK)
        return;
    if (code == CURLM_RECURSIVE_API_CALL) {
        m_pendingAdds.append(easy);
        scheduleDrain();
        return;
    }
    qInfo() << "curl_multi_add_handle failed:" << curl_multi_strerror(code);
    m_easies.remove(easy);
    easy->failToStart(code == CURLM_OUT_OF_MEMORY ? CURLE_OUT_OF_MEMORY : CURLE_FAILED_INIT);
}

bool RCurlMulti::removeEasy(RCurlEasy* easy)
{
    if (!m_easies.remove(easy))
        return true;
    if (m_pendingAdds.removeOne(easy))
        return true; // never reached libcurl
    if (m_inCurl == 0) {
        const CURLMcode code = curl_multi_remove_handle(m_multi, easy->handle());
        if (code != CURLM_RECURSIVE_API_CALL)
            return true;
    }
    m_pendingRemovals.append(easy);
    scheduleDrain();
    return false;
}

void RCurlMulti::removeNow(RCurlEasy* easy)
{
    if (m_pendingRemovals.removeOne(easy))
        curl_multi_remove_handle(m_multi, easy->handle());
    easy->removalDone();
}

void RCurlMulti::noteProgress(RCurlEasy* easy)
{
    m_progressQueue.append(easy);
}

void RCurlMulti::scheduleDrain()
{
    // A refusal met while draining waits for the next return of libcurl
    // instead of being retried at once, over and over.
    if (m_drainScheduled || m_draining)
        return;
    m_drainScheduled = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            m_drainScheduled = false;
            if (m_inCurl == 0)
                drainPending();
        },
        Qt::QueuedConnection);
}

void RCurlMulti::drainPending()
{
    if (m_pendingRemovals.isEmpty() && m_pendingAdds.isEmpty())
        return;
    m_draining = true;
    // Removals first: an object aborted and started again inside one
    // libcurl call is taken out before it goes in anew.
    const QList<RCurlEasy*> removals = std::exchange(m_pendingRemovals, {});
    for (RCurlEasy* easy : removals) {
        if (curl_multi_remove_handle(m_multi, easy->handle()) == CURLM_RECURSIVE_API_CALL)
            m_pendingRemovals.append(easy); // still refused: at the next return
        else
            easy->removalDone();
    }
    const QList<RCurlEasy*> adds = std::exchange(m_pendingAdds, {});
    for (RCurlEasy* easy : adds) {
        if (m_easies.contains(easy))
            addNow(easy); // may end the transfer with failToStart
    }
    m_draining = false;
}

void RCurlMulti::curlMultiTimeout()
{
    socketAction(CURL_SOCKET_TIMEOUT, 0);
}

void RCurlMulti::socketReadyRead(int socketDescriptor)
{
    socketAction(socketDescriptor, CURL_CSELECT_IN);
}

void RCurlMulti::socketReadyWrite(int socketDescriptor)
{
    socketAction(socketDescriptor, CURL_CSELECT_OUT);
}

int RCurlMulti::onTimer(CURLM*, long timeoutMs, void* userp)
{
    auto* self = static_cast<RCurlMulti*>(userp);
    if (!self)
        return -1;
    if (timeoutMs >= 0)
        self->m_timer->start(int(timeoutMs));
    else
        self->m_timer->stop();
    return 0;
}

int RCurlMulti::onSocket(CURL*, curl_socket_t socket, int what, void* userp, void* socketp)
{
    auto* self = static_cast<RCurlMulti*>(userp);
    auto* record = static_cast<CurlSocketRecord*>(socketp);
    if (!record) {
        if (what == CURL_POLL_REMOVE || what == CURL_POLL_NONE)
            return 0;
        record = new CurlSocketRecord;
        record->socket = socket;
        self->m_records.insert(socket, record);
        curl_multi_assign(self->m_multi, socket, record);
    }
    if (what == CURL_POLL_REMOVE) {
        curl_multi_assign(self->m_multi, socket, nullptr);
        self->releaseRecord(record);
        return 0;
    }
    // Follow libcurl's mask exactly: a read notifier left on at end of file
    // would fire without pause.
    if (what == CURL_POLL_IN || what == CURL_POLL_INOUT) {
        if (!record->readNotifier) {
            record->readNotifier = new QSocketNotifier(socket, QSocketNotifier::Read);
            connect(record->readNotifier, &QSocketNotifier::activated, self,
                [self](QSocketDescriptor fd) { self->socketReadyRead(int(fd)); });
        }
        record->readNotifier->setEnabled(true);
    } else if (record->readNotifier) {
        record->readNotifier->setEnabled(false);
    }
    if (what == CURL_POLL_OUT || what == CURL_POLL_INOUT) {
        if (!record->writeNotifier) {
            record->writeNotifier = new QSocketNotifier(socket, QSocketNotifier::Write);
            connect(record->writeNotifier, &QSocketNotifier::activated, self,
                [self](QSocketDescriptor fd) { self->socketReadyWrite(int(fd)); });
        }
        record->writeNotifier->setEnabled(true);
    } else if (record->writeNotifier) {
        record->writeNotifier->setEnabled(false);
    }
    return 0;
}

void RCurlMulti::releaseRecord(CurlSocketRecord* record)
{
    if (m_records.value(record->socket) == record)
        m_records.remove(record->socket);
    // The notifier may be the one whose activation is running; deleting it
    // here is safe (Qt 5.15 defers nothing it still needs).
    delete record;
}

void RCurlMulti::socketAction(curl_socket_t socket, int mask)
{
    int running = 0;
    ++m_inCurl;
    curl_multi_socket_action(m_multi, socket, mask, &running);
    --m_inCurl;
    drainPending();
    // Progress first, then the ends: a transfer's last report comes before
    // its done(). Slots may wait for other transfers, which runs this
    // driver again from their nested event loop.
    // A slot may also end the thread's driver (libcurl's clean-up).
    QPointer<RCurlMulti> alive;
    const QList<QPointer<RCurlEasy>> progress = std::exchange(m_progressQueue, {});
    if (!progress.isEmpty()) {
        alive = this;
        for (const QPointer<RCurlEasy>& easy : progress) {
            if (easy)
                easy->emitPendingProgress();
            if (!alive)
                return;
        }
    }
    try {
        int left = 0;
        while (CURLMsg* message = curl_multi_info_read(m_multi, &left)) {
            if (!message->easy_handle)
                continue;
            RCurlEasy* easy = nullptr;
            curl_easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &easy);
            if (!easy)
                continue;
            if (!alive)
                alive = this;
            easy->onTransferDone(message);
            if (!alive)
                return;
        }
    } catch (...) { }
}
