#include "net/ga4payload_p.h"

#include "reelkit_settings_p.h"

#include <QJsonArray>

namespace reelkit {

QString sanitizeGa4EventName(const QString& name)
{
    QString kept;
    kept.reserve(name.size());
    for (const QChar c : name) {
        if (c.isLetterOrNumber() || c == QLatin1Char('_'))
            kept += c;
    }
    return kept.toLower();
}

QString ga4ClientId(const QString& given, const std::function<QString(int)>& digits)
{
    if (given.startsWith(QLatin1String("GA1.2.")))
        return given;
    return QStringLiteral("GA1.2.%1.%2").arg(digits(9), digits(9));
}

QString ga4Country(const QString& localeName)
{
    const int cut = localeName.lastIndexOf(QLatin1Char('_'));
    return cut < 0 ? localeName : localeName.mid(cut + 1);
}

QString ga4UserAgent(
    const QString& productType, const QString& productVersion, const QString& cpuArchitecture)
{
    return QStringLiteral("Mozilla/5.0 (%1 %2; %3) AppleWebKit/537.36 (KHTML, like Gecko) "
                          "Vantreel/%4")
        .arg(productType, productVersion, cpuArchitecture, QStringLiteral("10.0.3.5"));
}

QString ga4CollectUrl(const QString& host, const QString& measurementId, const QString& apiSecret)
{
    // One pass: a "%n" inside a value is not filled in again.
    return QStringLiteral("https://%1/mp/collect?measurement_id=%2&api_secret=%3")
        .arg(host, measurementId, apiSecret);
}

QString ga4CollectHost()
{
    const QString fromEnvironment = qEnvironmentVariable("REELKIT_GA4_COLLECT_HOST");
    if (!fromEnvironment.isEmpty())
        return fromEnvironment;
    return QStringLiteral(REELKIT_GA4_COLLECT_HOST);
}

QJsonObject ga4Payload(
    const QString& eventName, QJsonObject params, const Ga4PayloadContext& context)
{
    if (!params.contains(QLatin1String("session_id")))
        params.insert(QStringLiteral("session_id"), context.sessionId);
    if (!params.contains(QLatin1String("engagement_time_msec")))
        params.insert(QStringLiteral("engagement_time_msec"), context.randRange(20, 300));

    QJsonObject event;
    event.insert(QStringLiteral("name"), eventName);
    event.insert(QStringLiteral("params"), params);

    QJsonObject country;
    country.insert(QStringLiteral("value"), context.country);
    QJsonObject userProperties;
    userProperties.insert(QStringLiteral("country"), country);

    QJsonObject payload;
    payload.insert(QStringLiteral("client_id"), context.clientId);
    payload.insert(QStringLiteral("events"), QJsonArray { event });
    payload.insert(QStringLiteral("timestamp_micros"), context.nowMsecs * 1000);
    payload.insert(QStringLiteral("user_properties"), userProperties);
    return payload;
}

} // namespace reelkit
