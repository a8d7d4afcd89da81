/*
 * Compares the interface list from networkInterfaces with the kernel's entries in /sys/class/net,
 * then repeats the call on a made-up root. Both tests use the interfaces of the running machine,
 * and an interface counts as physical exactly when its folder has a "device" entry.
 */
#include "platform/networkinterfaces.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

class TestNetworkInterfaces : public QObject
{
    Q_OBJECT

private slots:
    void listsTheKernelsInterfaces();
    void physicalFollowsDeviceLink();
};

void TestNetworkInterfaces::listsTheKernelsInterfaces()
{
    const QStringList kernel
        = QDir("/sys/class/net").entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    const auto records = reelkit::platform::networkInterfaces();
    QStringList names;
    for (const auto& r : records) {
        names << r.name;
        QVERIFY(!r.humanName.isEmpty());
        QCOMPARE(r.physical, QFileInfo::exists("/sys/class/net/" + r.name + "/device"));
    }
    // Both lists are sorted because only the set of names matters here, not the order.
    names.sort();
    QStringList expected = kernel;
    expected.sort();
    QCOMPARE(names, expected);
}

void TestNetworkInterfaces::physicalFollowsDeviceLink()
{
    // A fake sysfs root in which every interface but the first has a device.
    QTemporaryDir root;
    QVERIFY(root.isValid());
    const auto real = reelkit::platform::networkInterfaces();
    // The checks below read element 0, so an empty list must stop the test here.
    QVERIFY(!real.isEmpty());
    for (int i = 0; i < real.size(); ++i) {
        QVERIFY(QDir().mkpath(root.path() + "/" + real[i].name));
        if (i > 0)
            QVERIFY(QDir().mkpath(root.path() + "/" + real[i].name + "/device"));
    }
    // Results are matched by position, so this call must list the interfaces in the same order as
    // the first.
    const auto faked = reelkit::platform::networkInterfaces(root.path());
    QCOMPARE(faked.size(), real.size());
    QVERIFY(!faked[0].physical);
    for (int i = 1; i < faked.size(); ++i)
        QVERIFY(faked[i].physical);
}

QTEST_GUILESS_MAIN(TestNetworkInterfaces)
#include "tst_networkinterfaces.moc"
