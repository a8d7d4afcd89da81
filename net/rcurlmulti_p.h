#pragma once

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSet>

#include <curl/curl.h>

class QTimer;
class RCurlEasy;
struct CurlSocketRecord;

// The calling thread's libcurl multi handle, driven from the thread's event
// loop by socket notifiers and one single-shot timer; it never polls. All
// transfers of a thread share it and its connection cache.
//
// libcurl refuses to add or remove a handle while one of its callbacks runs,
// so nothing of the host runs inside them: progress is noted there and
// signalled once libcurl has returned, and an add or removal that still
// reaches the driver while libcurl runs waits in a list drained right after.
class RCurlMulti : public QObject
{
    Q_OBJECT

public:
    ~RCurlMulti() override;

    // The calling thread's driver, made on first use; it lives until the
    // thread ends (or releaseThreadInstance).
    static RCurlMulti* threadInstance();
    // Destroys the calling thread's driver now (running transfers end with
    // aborted() and quit()); the next threadInstance() makes a new one.
    static void releaseThreadInstance();

    // Adds the transfer; when libcurl refuses it, the transfer ends at once
    // (RCurlEasy::failToStart), never left waiting.
    void addEasy(RCurlEasy* easy);
    // false when libcurl is running: the handle is taken out once it returns.
    bool removeEasy(RCurlEasy* easy);
    // Takes a handle whose removal waits out of libcurl now (its object is
    // being destroyed).
    void removeNow(RCurlEasy* easy);
    // A transfer's progress callback noted figures to signal.
    void noteProgress(RCurlEasy* easy);

protected slots:
    void curlMultiTimeout();
    void socketReadyRead(int socketDescriptor);
    void socketReadyWrite(int socketDescriptor);

private:
    RCurlMulti();
    static int onSocket(CURL* easy, curl_socket_t socket, int what, void* userp, void* socketp);
    static int onTimer(CURLM* multi, long timeoutMs, void* userp);
    void socketAction(curl_socket_t socket, int mask);
    void releaseRecord(CurlSocketRecord* record);
    void addNow(RCurlEasy* easy);
    // Removals and adds that waited for libcurl, then the progress signals.
    void drainPending();
    void scheduleDrain();

    QTimer* m_timer = nullptr;
    CURLM* m_multi = nullptr;
    QSet<RCurlEasy*> m_easies;
    QHash<curl_socket_t, CurlSocketRecord*> m_records;
    // Depth of curl_multi_socket_action calls in progress.
    int m_inCurl = 0;
    bool m_drainScheduled = false;
    bool m_draining = false;
    QList<RCurlEasy*> m_pendingAdds;
    QList<RCurlEasy*> m_pendingRemovals;
    QList<QPointer<RCurlEasy>> m_progressQueue;
};
