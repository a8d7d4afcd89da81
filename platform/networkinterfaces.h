#pragma once

#include <QString>
#include <QVector>

namespace reelkit::platform {

// One network interface as the system lists it.
struct NetworkInterfaceRecord
{
    QString name; // kernel name ("eth0")
    QString humanName; // name shown to users; the kernel name here
    int flags = 0; // QNetworkInterface::InterfaceFlags
    QString hardwareAddress; // "AA:BB:..." or empty
    bool physical = false; // backed by a device, not a virtual one
};

// The interfaces in the system's order. An interface counts as physical when
// <sysfsNetRoot>/<name>/device exists (a link to the bus device behind it).
QVector<NetworkInterfaceRecord> networkInterfaces(
    const QString& sysfsNetRoot = QStringLiteral("/sys/class/net"));

} // namespace reelkit::platform
