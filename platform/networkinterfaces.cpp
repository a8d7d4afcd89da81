/*
 * Copies Qt's list of network interfaces into plain records and looks in sysfs to tell those
 * backed by a device from virtual ones.
 */
#include "platform/networkinterfaces.h"

#include <QFileInfo>
#include <QNetworkInterface>

namespace reelkit::platform {

QVector<NetworkInterfaceRecord> networkInterfaces(const QString& sysfsNetRoot)
{
    QVector<NetworkInterfaceRecord> records;
    const QList<QNetworkInterface> interfaces = QNetworkInterface::allInterfaces();
    for (const QNetworkInterface& iface : interfaces) {
        if (!iface.isValid())
            continue;
        NetworkInterfaceRecord record;
        record.name = iface.name();
        record.humanName = iface.humanReadableName();
        record.flags = int(iface.flags());
        record.hardwareAddress = iface.hardwareAddress();
        // For eth0 under the default root this looks for /sys/class/net/eth0/device. The check
        // follows links, so one whose target is gone counts as not physical.
        record.physical = !record.name.isEmpty()
            && QFileInfo::exists(
                sysfsNetRoot + QLatin1Char('/') + record.name + QStringLiteral("/device"));
        records.append(record);
    }
    return records;
}

} // namespace reelkit::platform
