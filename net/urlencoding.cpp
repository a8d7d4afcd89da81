#include "net/urlencoding_p.h"

#include <QUrl>

namespace reelkit {

QString encodeUrl(const QString& url)
{
    if (url.isEmpty())
        return QString();
    QString encoded = url;
    return encoded.replace(QLatin1Char(' '), QLatin1String("%20"));
}

QString encodeUrlPara(const QString& value)
{
    if (value.isEmpty())
        return QString();
    return QString::fromLatin1(QUrl::toPercentEncoding(value));
}

} // namespace reelkit
