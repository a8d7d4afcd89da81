/*
 * Tests the system information functions: fixed Windows version answers, memory, processor,
 * graphics cards and the choice of a network hardware address. Card and address logic is first fed
 * made-up input, a fake sysfs tree or a list of interface records, so that each rule can be
 * checked on any machine. Further tests then compare the public functions with what the running
 * system reports through /proc, /sys, free and Qt, and skip where some of these sources are
 * absent.
 */
#include "foundation/graphiccards_p.h"
#include "foundation/hardwareaddress_p.h"
#include "foundation/sysinfo.h"

#include <QDir>
#include <QFileInfo>
#include <QNetworkInterface>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include "logcapture.h"
#include "testfiles.h"

using reelkit::platform::NetworkInterfaceRecord;
using Records = QVector<NetworkInterfaceRecord>;
// Lets addColumn and QFETCH carry a whole list of interfaces as one test value.
Q_DECLARE_METATYPE(Records)

namespace {

// Flags of an interface in normal use; the rows add further bits or leave these out.
const int up = QNetworkInterface::IsUp | QNetworkInterface::IsRunning;

// Fills one interface record. The human name is kept apart from the system name because the
// adapter rows depend on the former.
NetworkInterfaceRecord record(
    const QString& name, const QString& human, int flags, const QString& address, bool physical)
{
    NetworkInterfaceRecord r;
    r.name = name;
    r.humanName = human;
    r.flags = flags;
    r.hardwareAddress = address;
    r.physical = physical;
    return r;
}

// Fails on two counts: it has the loopback flag and an all-zero address.
NetworkInterfaceRecord loopback()
{
    return record("lo", "lo", up | QNetworkInterface::IsLoopBack, "00:00:00:00:00:00", false);
}

} // namespace

class TestSysInfo : public QObject
{
    Q_OBJECT

private slots:
    void versionsAnswerAsWindows10();
    void freeMemoryMatchesFree();
    void cpuNumberIsFixed();
    void cpuDetailsCarryTheModelName();
    void graphicCardsFromFakeSysfs();
    void graphicCardsUnreadableRoot();
    void graphicCardsRealRoot();
    void hardwareAddressPick_data();
    void hardwareAddressPick();
    void onlyUnusableInterfacesGiveRandomTexts();
    void realMachineGivesPhysicalAddress();
};

// The answers are fixed: Windows 10 is reported whatever argument isWin10 gets, and the older and
// newer versions are denied.
void TestSysInfo::versionsAnswerAsWindows10()
{
    QVERIFY(!isWin7());
    QVERIFY(!isWin8());
    QVERIFY(isWin10(true));
    QVERIFY(isWin10(false));
    QVERIFY(!isWindows11OrGreater());
}

void TestSysInfo::freeMemoryMatchesFree()
{
    QProcess free;
    // The -b option prints bytes, the unit that getFreeMemory is compared in.
    free.start("free", { "-b" });
    if (!free.waitForFinished(10000))
        QSKIP("free(1) is not available");
    // "Mem:  total used free shared buff/cache available"
    const QStringList lines = QString::fromLocal8Bit(free.readAllStandardOutput()).split('\n');
    const QStringList header = lines.value(0).simplified().split(' ');
    const QStringList values = lines.value(1).simplified().split(' ');
    const int column = header.indexOf("available");
    QVERIFY(column >= 0);
    // The value row starts with the label "Mem:", which the header lacks, so values sit one place
    // further right: "available" is at index 5 in the header and its number at index 6.
    const qint64 expected = values.value(column + 1).toLongLong();
    QVERIFY(expected > 0);
    // Memory use changes between the two readings, so a difference below 64 MiB is accepted.
    QVERIFY2(qAbs(getFreeMemory() - expected) < 64LL * 1024 * 1024,
        qPrintable(QString("%1 vs %2").arg(getFreeMemory()).arg(expected)));
}

void TestSysInfo::cpuNumberIsFixed()
{
    // The expected value is a constant and does not depend on the machine's processors.
    QCOMPARE(GetCPUNumber(), 3u);
}

void TestSysInfo::cpuDetailsCarryTheModelName()
{
    QFile cpuinfo("/proc/cpuinfo");
    QVERIFY(cpuinfo.open(QIODevice::ReadOnly));
    QString modelName;
    for (const QByteArray& line : cpuinfo.readAll().split('\n')) {
        // The line is repeated for each logical processor; the first one is enough. Without such a
        // line the name stays empty, and the details must then end right after "CPU Name:".
        if (line.startsWith("model name")) {
            modelName = QString::fromUtf8(line.mid(line.indexOf(':') + 1).trimmed());
            break;
        }
    }
    const QString details = getCPUDetails();
    QVERIFY2(details.startsWith("CPU ID:"), qPrintable(details));
    QVERIFY2(details.endsWith(" ,CPU Name:" + modelName), qPrintable(details));
    if (QSysInfo::currentCpuArchitecture() == "x86_64")
        QVERIFY2(details.startsWith("CPU ID:x86_64 Family "), qPrintable(details));
}

void TestSysInfo::graphicCardsFromFakeSysfs()
{
    QTemporaryDir root;
    // One folder per device, named by its PCI address, as under /sys/bus/pci/devices.
    const QString dev = root.path() + "/0000:01:00.0";
    QVERIFY(QDir().mkpath(dev));
    const QList<QPair<QString, QByteArray>> files { { "class", "0x030000" }, { "vendor", "0x10de" },
        { "device", "0x2504" }, { "subsystem_device", "0x1234" }, { "revision", "0xa1" } };
    for (const auto& f : files) {
        // Sysfs attributes end in a newline, so the fake files do too, and the reader has to cope
        // with it.
        QVERIFY(writeBytes(dev + "/" + f.first, f.second + "\n"));
    }
    const QString ids = root.path() + "/pci.ids";
    // In the pci.ids format a vendor starts at the line's beginning, and its devices follow,
    // indented by a tab.
    QVERIFY(writeBytes(
        ids, "10de  NVIDIA Corporation\n\t2504  GA106 [GeForce RTX 3060 Lite Hash Rate]\n"));

    LogCapture log;
    const QStringList cards = reelkit::describeGraphicCards(root.path(), ids);
    // The name joins the vendor without "Corporation" and the text inside the square brackets; the
    // chip code before the brackets is dropped.
    QCOMPARE(cards, QStringList { "NVIDIA GeForce RTX 3060 Lite Hash Rate" });
    // The IDs are logged in decimal: 0x2504 is 9476, 0x1234 is 4660 and 0x10de is 4318. "PCI ID"
    // carries the revision, 0xa1 or 161. The whole list is compared, so an extra or reordered info
    // message fails the test.
    const QStringList expected {
        "====================== Graphic card: 0 =================================",
        "System Memory: 0 M", "Dedicated Video Memory: 0 M", "Shared System Memory: 0 M",
        "Card Name: \"NVIDIA GeForce RTX 3060 Lite Hash Rate\"", "Card ID: 9476", "PCI ID: 161",
        "Sub PIC ID: 4660", "Vender ID: 4318", QString(75, '=')
    };
    QCOMPARE(log.messages(QtInfoMsg), expected);
}

void TestSysInfo::graphicCardsUnreadableRoot()
{
    LogCapture log;
    QVERIFY(reelkit::describeGraphicCards(QDir::tempPath() + "/missing", "/none").isEmpty());
    // A missing root gives an empty list and this one message, unlike a readable root without
    // cards.
    QCOMPARE(log.messages(QtInfoMsg), QStringList { "CreateDXGIFactory failed." });
}

void TestSysInfo::graphicCardsRealRoot()
{
    // No display-class device on a machine without graphics: an empty list,
    // no failure message.
    int expected = 0;
    const QDir root("/sys/bus/pci/devices");
    for (const QString& device : root.entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::System)) {
        QFile cls(root.filePath(device) + "/class");
        // Class codes starting with 0x03 are display controllers, the same devices that the
        // function should list.
        if (cls.open(QIODevice::ReadOnly) && cls.readAll().trimmed().startsWith("0x03"))
            ++expected;
    }
    if (!root.exists())
        QSKIP("no PCI bus in this system");
    QCOMPARE(getGraphicCardInfo().size(), expected);
}

void TestSysInfo::hardwareAddressPick_data()
{
    QTest::addColumn<Records>("records");
    QTest::addColumn<QString>("expected");

    const NetworkInterfaceRecord eth
        = record("eth0", "eth0", up | QNetworkInterface::CanBroadcast, "02:FC:00:00:00:01", true);
    // Not up, only able to broadcast, and not physical. Several rows still expect it to be picked,
    // so an interface need not be up to qualify.
    const NetworkInterfaceRecord ifb
        = record("ifb0", "ifb0", QNetworkInterface::CanBroadcast, "4E:E1:BE:C8:8A:F7", false);
    // The virtual interface comes before the physical one, yet the physical one wins: order counts
    // only among equals.
    QTest::newRow("loopback first, then physical")
        << Records { loopback(), ifb, eth } << "02:FC:00:00:00:01";
    QTest::newRow("vmware adapter passed over") << Records {
        record("vmnet1", "VMware Network Adapter VMnet1", up, "00:50:56:C0:00:01", true), eth
    } << "02:FC:00:00:00:01";
    // The system name gives no hint here, so the match has to use the human name and ignore case.
    QTest::newRow("VMWARE1 in capitals")
        << Records { record("v1", "VMWARE1", up, "00:50:56:C0:00:02", true), eth }
        << "02:FC:00:00:00:01";
    // The two names have different beginnings, so what rules them out must be the part they share.
    QTest::newRow("host-only adapter passed over") << Records {
        record("vbox0", "VirtualBox Host-Only Ethernet Adapter", up, "0A:00:27:00:00:00", true),
        record("vh", "Virtual Host-Only Adapter", up, "0A:00:27:00:00:01", true), eth
    } << "02:FC:00:00:00:01";
    QTest::newRow("random-address virtual when nothing physical")
        << Records { loopback(), ifb } << "4E:E1:BE:C8:8A:F7";
    QTest::newRow("empty address passed over")
        << Records { record("tun0", "tun0", up | QNetworkInterface::IsPointToPoint, "", true), ifb }
        << "4E:E1:BE:C8:8A:F7";
    QTest::newRow("all-zero non-loopback passed over")
        << Records { record("dummy", "dummy", up, "00:00:00:00:00:00", true), ifb }
        << "4E:E1:BE:C8:8A:F7";
    // Physical and with a valid address, but a flags value of 0 is enough to rule it out.
    QTest::newRow("no flags passed over")
        << Records { record("eth9", "eth9", 0, "02:00:00:00:00:09", true), ifb }
        << "4E:E1:BE:C8:8A:F7";
}

void TestSysInfo::hardwareAddressPick()
{
    QFETCH(Records, records);
    QFETCH(QString, expected);
    QCOMPARE(reelkit::pickHardwareAddress(records), expected);
}

void TestSysInfo::onlyUnusableInterfacesGiveRandomTexts()
{
    // Each record breaks a different rule: loopback, virtual adapter name, empty address. With no
    // candidate left, a random text is returned, and it is made anew on each call.
    const Records records { loopback(),
        record("vm", "VMware Virtual Ethernet", up, "00:50:56:C0:00:08", true),
        record("e", "e", up, "", true) };
    const QString first = reelkit::pickHardwareAddress(records);
    const QString second = reelkit::pickHardwareAddress(records);
    QVERIFY(!first.isEmpty());
    QVERIFY(!second.isEmpty());
    QVERIFY(first != second);
    QVERIFY(first != "00:00:00:00:00:00");
}

void TestSysInfo::realMachineGivesPhysicalAddress()
{
    // The first interface with a device link, in the kernel's order.
    QString expected;
    const QList<QNetworkInterface> interfaces = QNetworkInterface::allInterfaces();
    for (const QNetworkInterface& iface : interfaces) {
        const QString address = iface.hardwareAddress();
        // The device link exists only for interfaces backed by a device, which is how physical
        // ones are told from virtual ones.
        if (!(iface.flags() & QNetworkInterface::IsLoopBack) && !address.isEmpty()
            && address != "00:00:00:00:00:00"
            && QFileInfo::exists("/sys/class/net/" + iface.name() + "/device")) {
            expected = address;
            break;
        }
    }
    if (expected.isEmpty())
        QSKIP("this machine has no network interface with a device link");
    QCOMPARE(GetMacAddress(), expected);
    // Asked twice because the answer has to be stable, unlike the random fallback.
    QCOMPARE(GetMacAddress(), expected);
}

QTEST_GUILESS_MAIN(TestSysInfo)
#include "tst_sysinfo.moc"
