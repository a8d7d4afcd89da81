/*
 * Asks the platform layer for the display adapters and turns the answer into two results: a
 * returned list of descriptions and a block of log lines for each adapter. Both follow the order
 * of the adapter list, so the index in a block's heading is also the position of that adapter's
 * name in the returned list.
 */
#include "foundation/graphiccards_p.h"

#include "platform/displayadapters.h"

#include <QDebug>
#include <QVector>

namespace reelkit {

QStringList describeGraphicCards(const QString& pciDevicesRoot, const QString& pciIdsFile)
{
    QVector<platform::DisplayAdapter> adapters;
    if (!platform::displayAdapters(adapters, pciDevicesRoot, pciIdsFile)) {
        qInfo() << "CreateDXGIFactory failed.";
        return {};
    }
    QStringList names;
    // A double, so the logged figures keep their fraction: 1572864 bytes come out as 1.5.
    const double mib = 1024.0 * 1024.0;
    for (int i = 0; i < adapters.size(); ++i) {
        const platform::DisplayAdapter& adapter = adapters.at(i);
        names << adapter.description;
        qInfo() << "====================== Graphic card:" << i
                << "=================================";
        qInfo() << "System Memory:" << adapter.dedicatedSystemMemory / mib << "M";
        qInfo() << "Dedicated Video Memory:" << adapter.dedicatedVideoMemory / mib << "M";
        qInfo() << "Shared System Memory:" << adapter.sharedSystemMemory / mib << "M";
        qInfo() << "Card Name:" << adapter.description;
        qInfo() << "Card ID:" << adapter.deviceId;
        qInfo() << "PCI ID:" << adapter.revision;
        qInfo() << "Sub PIC ID:" << adapter.subSysId;
        qInfo() << "Vender ID:" << adapter.vendorId;
        // Passed as a C string because QDebug would put quotes around a QString.
        qInfo() << QString(75, QLatin1Char('=')).toLatin1().constData();
    }
    return names;
}

} // namespace reelkit
