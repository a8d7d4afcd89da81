/*
 * Gives callers one set of network helpers, nearly all of which pass the work on to RCurlNet and
 * adapt arguments or results. The exception is the pair get_net_manager() and clean_net_manager(),
 * which creates and releases the Qt managers used by the ranged downloads.
 */
#include "net/rnetutils.h"

#include "net/rcurlnet.h"
#include "net/urlencoding_p.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>

bool RNetUtils::initSsl = false;

RNetUtils::RNetUtils(QObject* parent)
    : QObject(parent)
{ }

QString RNetUtils::encode_url(const QString& url)
{
    return reelkit::encodeUrl(url);
}

QString RNetUtils::encode_url_para(const QString& value)
{
    return RCurlNet::encodeUrlPara(value);
}

QString RNetUtils::get_request(const QString& url, int timeout)
{
    return RCurlNet::request_content(url, QString(), timeout);
}

void RNetUtils::get_request_asyn(
    const QString& url, std::function<void(int, const QString&)> callback, int timeout)
{
    RCurlNet::request_content_asyn(url, timeout, [callback](const QString& text) {
        if (!callback)
            return;
        // An empty text is reported as -1 whatever its cause, so an empty but successful answer
        // looks like a failure to the callback.
        if (text.isEmpty())
            callback(-1, QString());
        else
            callback(0, text);
    });
}

QString RNetUtils::post_data(
    const QString& url, const QByteArray& body, const QVariantMap& headers, bool json)
{
    // Works on a copy, so the caller's map stays as it was. With json set, an existing
    // "Content-Type" entry is overwritten; keys are case-sensitive, so "content-type" would remain
    // beside it.
    QVariantMap sent = headers;
    if (json)
        sent[QStringLiteral("Content-Type")] = QStringLiteral("application/json");
    return RCurlNet::post_data(url, body, sent, 30);
}

QString RNetUtils::upload_file(const QString& url, const QString& filePath)
{
    RCurlNet::upload_file(url, filePath);
    // The returned string is always empty and says nothing about the outcome.
    return QString();
}

qint64 RNetUtils::get_remote_file_size(const QString& url)
{
    return qint64(RCurlNet::get_remote_file_length(url));
}

void RNetUtils::download(
    const QString& url, const QString& savePath, std::function<void(const std::string&)> callback)
{
    RCurlNet::download_file(url, savePath, std::move(callback));
}

bool RNetUtils::download_small_file(const QString& url, const QString& savePath)
{
    auto* job = new RCurlNet(url, savePath);
    job->download(true);
    // Read before the job is handed to deleteLater(); only result code 0 counts as success.
    const bool ok = job->get_result_code() == 0;
    job->deleteLater();
    return ok;
}

// Makes a new manager on each call. With a null parent the caller owns it and gives it back
// through clean_net_manager().
QNetworkAccessManager* RNetUtils::get_net_manager(QObject* parent)
{
    initSsl = true;
    return new QNetworkAccessManager(parent);
}

// Also releases the objects stored in the manager's "parent_obj" and "reply_obj" properties; an
// unset property yields null and is skipped. The caller's pointer is nulled, so a repeated call is
// a no-op.
void RNetUtils::clean_net_manager(QNetworkAccessManager** manager)
{
    if (!manager || !*manager)
        return;
    QNetworkAccessManager* target = *manager;
    if (auto* owner = qobject_cast<RNetUtils*>(target->property("parent_obj").value<QObject*>()))
        owner->deleteLater();
    if (auto* reply = qobject_cast<QNetworkReply*>(target->property("reply_obj").value<QObject*>()))
        reply->deleteLater();
    target->deleteLater();
    *manager = nullptr;
}

void RNetUtils::initSslConfig()
{
    initSsl = true;
}
