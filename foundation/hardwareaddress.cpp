/*
 * Walks the interface records once, in the order given, and settles on one address text. Each
 * record reached must pass the usability filter; a physical one then ends the search at once,
 * while the first of the others is only remembered in case no physical one follows. The order of
 * the records therefore decides between equals.
 */
#include "foundation/hardwareaddress_p.h"

#include "foundation/randomids.h"

#include <QNetworkInterface>

namespace reelkit {

namespace {

bool isAllZero(const QString& address)
{
    // Separators are skipped like zeros, so "00-00" counts as all zero, and so does an empty text.
    for (const QChar c : address) {
        if (c != QLatin1Char('0') && c != QLatin1Char(':') && c != QLatin1Char('-'))
            return false;
    }
    return true;
}

} // namespace

bool isUsableHardwareAddress(const platform::NetworkInterfaceRecord& record)
{
    const QString human = record.humanName.toLower();
    if (human.contains(QLatin1String("vmware")) || human.contains(QLatin1String("virtual")))
        return false;
    if (record.flags == 0 || (record.flags & QNetworkInterface::IsLoopBack))
        return false;
    // Every machine's loopback and many tunnels report 00:00:00:00:00:00;
    // taking one would give all machines the same id.
    return !record.hardwareAddress.isEmpty() && !isAllZero(record.hardwareAddress);
}

QString pickHardwareAddress(const QVector<platform::NetworkInterfaceRecord>& records)
{
    const platform::NetworkInterfaceRecord* other = nullptr;
    for (const platform::NetworkInterfaceRecord& record : records) {
        if (!isUsableHardwareAddress(record))
            continue;
        if (record.physical)
            return record.hardwareAddress;
        if (!other)
            other = &record;
    }
    if (other)
        return other->hardwareAddress;
    return Rand(true);
}

} // namespace reelkit
