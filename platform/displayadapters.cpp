/*
 * Lists display adapters from the sysfs attributes of PCI devices, with names looked up in a
 * pci.ids text. displayAdapters filters the devices by class, reads their numbers with readNumber,
 * and passes the ids through pciDeviceName and adapterDescription to get a readable name. An
 * attribute that cannot be read becomes 0 and the adapter stays in the list; the class is the
 * exception, as a device without it is skipped.
 */
#include "platform/displayadapters.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>

namespace reelkit::platform {

namespace {

const quint32 vendorNvidia = 0x10de;
const quint32 vendorIntel = 0x8086;
const quint32 vendorAmd = 0x1002;

// A sysfs attribute such as "0x030000\n"; ok false when unreadable.
quint64 readNumber(const QString& path, bool* ok = nullptr)
{
    QFile file(path);
    bool parsed = false;
    quint64 value = 0;
    // Base 0 takes the radix from the prefix: "0x10de" is read as hexadecimal, a plain "4096" as
    // decimal. The attributes come in both forms.
    if (file.open(QIODevice::ReadOnly))
        value = file.readAll().trimmed().toULongLong(&parsed, 0);
    if (ok)
        *ok = parsed;
    return parsed ? value : 0;
}

bool startsWithHex4(const QByteArray& line, int from)
{
    if (line.size() < from + 4)
        return false;
    for (int i = from; i < from + 4; ++i) {
        const char c = line.at(i);
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F')))
            return false;
    }
    return true;
}

} // namespace

QString pciDeviceName(const QByteArray& pciIds, quint32 vendorId, quint32 deviceId)
{
    bool inVendor = false;
    const QList<QByteArray> lines = pciIds.split('\n');
    for (const QByteArray& line : lines) {
        if (line.isEmpty() || line.startsWith('#'))
            continue;
        // Indentation gives the level: vendors start at column 0, their devices after one tab,
        // subsystems after two.
        if (line.at(0) != '\t') {
            // A vendor line "10de  NVIDIA Corporation"; the class lists at
            // the end ("C 03  Display controller") end the vendor lists.
            if (line.startsWith("C "))
                break;
            // The next unindented line ends the wanted vendor's block, so the device is not listed
            // and the rest need not be searched.
            if (inVendor)
                break;
            inVendor = startsWithHex4(line, 0) && line.left(4).toUInt(nullptr, 16) == vendorId;
            continue;
        }
        if (!inVendor || line.startsWith("\t\t") || !startsWithHex4(line, 1))
            continue;
        // In "\t1234  Some name" the id takes positions 1 to 4 and the name follows from 5, its
        // leading spaces trimmed.
        if (line.mid(1, 4).toUInt(nullptr, 16) == deviceId)
            return QString::fromUtf8(line.mid(5).trimmed());
    }
    return QString();
}

QString adapterDescription(quint32 vendorId, quint32 deviceId, const QString& deviceName)
{
    // "TU104GL [Tesla T4]": the bracketed part is the product's own name.
    QString name = deviceName.trimmed();
    // First "[" to last "]" keeps nested brackets whole: "A [B [C]]" gives "B [C]". Empty brackets
    // fail the test below and leave the name as it is.
    const int open = name.indexOf(QLatin1Char('['));
    const int close = name.lastIndexOf(QLatin1Char(']'));
    if (open >= 0 && close > open + 1)
        name = name.mid(open + 1, close - open - 1).trimmed();
    if (name.isEmpty())
        name = QStringLiteral("device 0x%1").arg(deviceId, 4, 16, QLatin1Char('0'));

    switch (vendorId) {
    case vendorNvidia:
        return QStringLiteral("NVIDIA ") + name;
    case vendorIntel:
        return QStringLiteral("Intel(R) ") + name;
    case vendorAmd:
        // Drops the 7 characters of "Radeon " so the prefix does not double it: "Radeon X" becomes
        // "AMD Radeon X".
        if (name.startsWith(QLatin1String("Radeon "), Qt::CaseInsensitive))
            name = name.mid(7);
        return QStringLiteral("AMD Radeon ") + name;
    default:
        return name;
    }
}

bool displayAdapters(
    QVector<DisplayAdapter>& adapters, const QString& pciDevicesRoot, const QString& pciIdsFile)
{
    adapters.clear();
    const QDir root(pciDevicesRoot);
    if (!root.exists() || !QFileInfo(pciDevicesRoot).isReadable())
        return false;
    const QStringList devices
        = root.entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::System, QDir::Name);

    QByteArray pciIds;
    bool pciIdsRead = false;
    for (const QString& device : devices) {
        const QString base = root.filePath(device) + QLatin1Char('/');
        bool ok = false;
        const quint64 deviceClass = readNumber(base + QStringLiteral("class"), &ok);
        // The top byte of the 24-bit class is the base class: 0x030000 and 0x030200 both give 0x03
        // and pass, 0x020000 gives 0x02 and is skipped.
        if (!ok || (deviceClass >> 16) != 0x03)
            continue;
        DisplayAdapter adapter;
        adapter.vendorId = quint32(readNumber(base + QStringLiteral("vendor")));
        adapter.deviceId = quint32(readNumber(base + QStringLiteral("device")));
        adapter.subSysId = quint32(readNumber(base + QStringLiteral("subsystem_device")));
        adapter.revision = quint32(readNumber(base + QStringLiteral("revision")));
        adapter.dedicatedVideoMemory = readNumber(base + QStringLiteral("mem_info_vram_total"));
        // The names file is read at the first display device and not tried again, even if it
        // failed to open; the empty text then leads to "device 0x..." names.
        if (!pciIdsRead) {
            QFile file(pciIdsFile);
            if (file.open(QIODevice::ReadOnly))
                pciIds = file.readAll();
            pciIdsRead = true;
        }
        adapter.description = adapterDescription(adapter.vendorId, adapter.deviceId,
            pciDeviceName(pciIds, adapter.vendorId, adapter.deviceId));
        adapters.append(adapter);
    }
    return true;
}

} // namespace reelkit::platform
