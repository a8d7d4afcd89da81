#pragma once

#include <QString>
#include <QVector>
#include <QtGlobal>

namespace reelkit::platform {

// One graphics adapter, with the figures other systems report for it.
struct DisplayAdapter
{
    // Begins with "NVIDIA ", "Intel(R) " or "AMD Radeon " for those makers.
    QString description;
    quint32 vendorId = 0;
    quint32 deviceId = 0;
    quint32 subSysId = 0;
    quint32 revision = 0;
    quint64 dedicatedVideoMemory = 0;
    quint64 dedicatedSystemMemory = 0;
    quint64 sharedSystemMemory = 0;
};

// The display-class PCI devices (class 0x03xxxx) under pciDevicesRoot, in
// the order of their bus addresses, named from the pci.ids file when it is
// there, else "device 0x<id>". Video memory comes from the driver's
// mem_info_vram_total where the driver gives it (amdgpu), else 0. Returns
// false, with an empty list, when the device folder cannot be read.
bool displayAdapters(QVector<DisplayAdapter>& adapters,
    const QString& pciDevicesRoot = QStringLiteral("/sys/bus/pci/devices"),
    const QString& pciIdsFile = QStringLiteral("/usr/share/misc/pci.ids"));

// The device name that a pci.ids text gives for vendor and device; empty
// when it has none.
QString pciDeviceName(const QByteArray& pciIds, quint32 vendorId, quint32 deviceId);

// The adapter description from the maker and the device name.
QString adapterDescription(quint32 vendorId, quint32 deviceId, const QString& deviceName);

} // namespace reelkit::platform
