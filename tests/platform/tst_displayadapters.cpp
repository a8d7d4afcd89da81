/*
 * Checks how display adapters are found in a sysfs-like folder of PCI devices and how they are
 * described with the help of a pci.ids list. The name lookup is first tested on its own from text
 * in memory, then the whole scan runs on a temporary folder built by addDevice. The last tests
 * cover a root that doesn't exist and the machine's real PCI bus.
 */
#include "platform/displayadapters.h"

#include "testfiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// The indent carries the meaning: no tab for a vendor, one for a device of the vendor above, two
// for a subsystem of that device. The class section at the end uses the same indent, so its "00"
// line must not be taken for an Intel device.
const QByteArray fakePciIds = "# comment\n"
                              "1002  Advanced Micro Devices, Inc. [AMD/ATI]\n"
                              "\t67df  Ellesmere [Radeon RX 470/480/570/570X/580/580X/590]\n"
                              "\t\t1002 0b31  Radeon RX 580\n"
                              "10de  NVIDIA Corporation\n"
                              "\t1eb8  TU104GL [Tesla T4]\n"
                              "\t\t10de 12a2  Tesla T4\n"
                              "\t2504  GA106 [GeForce RTX 3060 Lite Hash Rate]\n"
                              "8086  Intel Corporation\n"
                              "\t3e92  CoffeeLake-S GT2 [UHD Graphics 630]\n"
                              "\t1234  Plain name\n"
                              "C 03  Display controller\n"
                              "\t00  VGA compatible controller\n";

// Writes one device folder with the same subsystem and revision for each device. A failing QVERIFY
// marks the running test as failed but returns only from this helper, not from its caller.
void addDevice(const QString& root, const QString& address, const QByteArray& cls,
    const QByteArray& vendor, const QByteArray& device)
{
    const QString dir = root + "/" + address;
    QVERIFY(QDir().mkpath(dir));
    QVERIFY(writeBytes(dir + "/class", cls + "\n"));
    QVERIFY(writeBytes(dir + "/vendor", vendor + "\n"));
    QVERIFY(writeBytes(dir + "/device", device + "\n"));
    QVERIFY(writeBytes(dir + "/subsystem_device", "0x12a2\n"));
    QVERIFY(writeBytes(dir + "/revision", "0xa1\n"));
}

} // namespace

class TestDisplayAdapters : public QObject
{
    Q_OBJECT

private slots:
    void descriptions_data();
    void descriptions();
    void fakeSysfs();
    void unreadableRoot();
    void realRoot();
};

void TestDisplayAdapters::descriptions_data()
{
    QTest::addColumn<uint>("vendor");
    QTest::addColumn<uint>("device");
    QTest::addColumn<QString>("expected");
    // Only the text in brackets is used, after a short vendor name: "GA106 [GeForce RTX 3060 Lite
    // Hash Rate]" loses its chip name.
    QTest::newRow("nvidia") << 0x10deu << 0x2504u << "NVIDIA GeForce RTX 3060 Lite Hash Rate";
    QTest::newRow("intel") << 0x8086u << 0x3e92u << "Intel(R) UHD Graphics 630";
    QTest::newRow("amd") << 0x1002u << 0x67dfu << "AMD Radeon RX 470/480/570/570X/580/580X/590";
    QTest::newRow("intel no brackets") << 0x8086u << 0x1234u << "Intel(R) Plain name";
    // The vendor is in the list but the device isn't, so the vendor's short name stays and the id
    // stands in for the device name.
    QTest::newRow("unknown device") << 0x10deu << 0xbeefu << "NVIDIA device 0xbeef";
    // This vendor isn't in the list either, so no prefix is put before the id.
    QTest::newRow("unknown vendor") << 0x1af4u << 0x1050u << "device 0x1050";
}

void TestDisplayAdapters::descriptions()
{
    QFETCH(uint, vendor);
    QFETCH(uint, device);
    QFETCH(QString, expected);
    using namespace reelkit::platform;
    QCOMPARE(
        adapterDescription(vendor, device, pciDeviceName(fakePciIds, vendor, device)), expected);
}

void TestDisplayAdapters::fakeSysfs()
{
    QTemporaryDir root;
    addDevice(root.path(), "0000:00:01.0", "0x060400", "0x8086", "0x3e92"); // a bridge
    addDevice(root.path(), "0000:01:00.0", "0x030000", "0x10de", "0x1eb8");
    // Its class differs from the 0x030000 of the card before, but both start with 0x03, which
    // makes both count as display devices. The bridge's 0x06 does not.
    addDevice(root.path(), "0000:02:00.0", "0x038000", "0x1002", "0x67df");
    // 8589934592 is 8 * 1024^3 and needs more than 32 bits. The first card gets no such file, so
    // its memory must come back as 0.
    QVERIFY(writeBytes(root.path() + "/0000:02:00.0/mem_info_vram_total", "8589934592\n"));
    QVERIFY(writeBytes(root.path() + "/pci.ids", fakePciIds));

    QVector<reelkit::platform::DisplayAdapter> adapters;
    QVERIFY(reelkit::platform::displayAdapters(adapters, root.path(), root.path() + "/pci.ids"));
    // Three devices were made and the bridge is left out. The checks below index the list, so they
    // rely on this size and on the adapters coming in address order.
    QCOMPARE(adapters.size(), 2);
    QCOMPARE(adapters[0].description, QString("NVIDIA Tesla T4"));
    QCOMPARE(adapters[0].vendorId, 0x10deu);
    QCOMPARE(adapters[0].deviceId, 0x1eb8u);
    QCOMPARE(adapters[0].subSysId, 0x12a2u);
    QCOMPARE(adapters[0].revision, 0xa1u);
    QCOMPARE(adapters[0].dedicatedVideoMemory, quint64(0));
    QCOMPARE(adapters[1].description, QString("AMD Radeon RX 470/480/570/570X/580/580X/590"));
    QCOMPARE(adapters[1].dedicatedVideoMemory, quint64(8589934592ULL));

    // Without a pci.ids file the device is named by its id.
    QVERIFY(reelkit::platform::displayAdapters(adapters, root.path(), root.path() + "/none"));
    QCOMPARE(adapters.value(0).description, QString("NVIDIA device 0x1eb8"));
}

void TestDisplayAdapters::unreadableRoot()
{
    // Starts with one element, so the empty list below shows that a failed scan clears old
    // results.
    QVector<reelkit::platform::DisplayAdapter> adapters(1);
    QVERIFY(!reelkit::platform::displayAdapters(adapters, QDir::tempPath() + "/no-such-root"));
    QVERIFY(adapters.isEmpty());
}

void TestDisplayAdapters::realRoot()
{
    const QDir root("/sys/bus/pci/devices");
    if (!root.exists())
        QSKIP("no PCI bus in this system");
    // Counts the devices with display class 0x03 independently of the tested code. A machine with
    // none expects 0, and the call must still succeed.
    int expected = 0;
    for (const QString& device : root.entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::System)) {
        QFile cls(root.filePath(device) + "/class");
        if (cls.open(QIODevice::ReadOnly) && cls.readAll().trimmed().startsWith("0x03"))
            ++expected;
    }
    QVector<reelkit::platform::DisplayAdapter> adapters;
    QVERIFY(reelkit::platform::displayAdapters(adapters));
    QCOMPARE(adapters.size(), expected);
}

QTEST_GUILESS_MAIN(TestDisplayAdapters)
#include "tst_displayadapters.moc"
