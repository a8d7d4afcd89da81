#pragma once

#include <QHash>
#include <QObject>
#include <QSet>

#include <curl/curl.h>

class QTimer;
class RCurlEasy;
struct CurlSocketRecord;

// The calling thread's libcurl multi handle, driven from the thread's event
// loop by socket notifiers and one single-shot timer; it never polls. All
// transfers of a thread share it and its connection cache.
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

    void addEasy(RCurlEasy* easy);
    void removeEasy(RCurlEasy* easy);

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

    QTimer* m_timer = nullptr;
    CURLM* m_multi = nullptr;
    QSet<RCurlEasy*> m_easies;
    QHash<curl_socket_t, CurlSocketRecord*> m_records;
};
