#pragma once

#include <QJsonObject>
#include <QString>

#include <functional>

namespace reelkit {

// The rules of the analytics payloads as pure functions, so that clock,
// random source, locale and platform can be given by a test.

// Every letter, digit (any script) and "_" of the name, lower-cased; all
// other characters dropped.
QString sanitizeGa4EventName(const QString& name);

// A client id that begins with "GA1.2." is kept; any other (also the empty
// one) is replaced by "GA1.2.<9 digits>.<9 digits>" from `digits(9)`.
QString ga4ClientId(const QString& given, const std::function<QString(int)>& digits);

// The country of a locale name: the part after the last "_" ("en_US" gives
// "US"); a name without "_" is taken whole.
QString ga4Country(const QString& localeName);

QString ga4UserAgent(
    const QString& productType, const QString& productVersion, const QString& cpuArchitecture);

// "https://" + host + "/mp/collect?measurement_id=..&api_secret=..". It
// carries the secret: never log it.
QString ga4CollectUrl(const QString& host, const QString& measurementId, const QString& apiSecret);

// The collect host: the environment variable REELKIT_GA4_COLLECT_HOST when
// set and not empty, else the built-in deployment setting.
QString ga4CollectHost();

struct Ga4PayloadContext
{
    QString clientId;
    QString sessionId;
    QString country;
    qint64 nowMsecs = 0;
    std::function<int(int, int)> randRange;
};

// One Measurement Protocol payload for an already sanitised event name: the
// caller's parameters plus "session_id" and "engagement_time_msec" where
// missing.
QJsonObject ga4Payload(
    const QString& eventName, QJsonObject params, const Ga4PayloadContext& context);

} // namespace reelkit
