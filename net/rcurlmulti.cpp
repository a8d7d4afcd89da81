#include "net/rcurlmulti_p.h"

#include "net/rcurleasy_p.h"
#include "net/transferpolicy_p.h"

#include <QSocketNotifier>
#include <QThreadStorage>
#include <QTimer>

#include <memory>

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
        curl_multi_remove_handle(m_multi, easy->handle());
        easy->abort();
    }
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
    curl_multi_add_handle(m_multi, easy->handle());
}

void RCurlMulti::removeEasy(RCurlEasy* easy)
{
    if (!m_easies.remove(easy))
        return;
    curl_multi_remove_handle(m_multi, easy->handle());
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
    curl_multi_socket_action(m_multi, socket, mask, &running);
    try {
        int left = 0;
        while (CURLMsg* message = curl_multi_info_read(m_multi, &left)) {
            if (!message->easy_handle)
                continue;
            RCurlEasy* easy = nullptr;
            curl_easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &easy);
            if (easy)
                easy->onTransferDone(message);
        }
    } catch (...) { }
}
