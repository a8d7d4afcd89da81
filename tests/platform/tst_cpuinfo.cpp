/*
 * Feeds processor listings in the layout of Linux's /proc/cpuinfo to parseCpuInfo and checks the
 * identifier and name it returns. parse_data fills a table of texts and expected results, and
 * QtTest runs parse once for each row. The texts are fixed, so the results don't depend on the
 * machine running the test.
 */
#include "platform/cpuinfo.h"

#include <QtTest>

class TestCpuInfo : public QObject
{
    Q_OBJECT

private slots:
    void parse_data();
    void parse();
};

void TestCpuInfo::parse_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QString>("identifier");
    QTest::addColumn<QString>("name");

    // The second processor block has other values on purpose: if later blocks overwrote the first,
    // the identifier would read "Family 7 Model 1 Stepping 2". "model" and "model name" are
    // separate keys, so a match on the prefix alone would mix them up.
    const QByteArray x86 = "processor\t: 0\n"
                           "vendor_id\t: GenuineIntel\n"
                           "cpu family\t: 6\n"
                           "model\t\t: 158\n"
                           "model name\t: Intel(R) Core(TM) i7-8700 CPU @ 3.20GHz\n"
                           "stepping\t: 10\n"
                           "flags\t\t: fpu vme\n"
                           "\n"
                           "processor\t: 1\n"
                           "cpu family\t: 7\n"
                           "model\t\t: 1\n"
                           "model name\t: Second\n"
                           "stepping\t: 2\n\n";
    QTest::newRow("x86 first processor") << x86 << "x86_64 Family 6 Model 158 Stepping 10"
                                         << "Intel(R) Core(TM) i7-8700 CPU @ 3.20GHz";

    // With neither a "cpu family" nor a "model name" key, both results stay empty.
    const QByteArray arm64 = "processor\t: 0\n"
                             "BogoMIPS\t: 48.00\n"
                             "Features\t: fp asimd evtstrm\n"
                             "CPU implementer\t: 0x41\n"
                             "CPU architecture: 8\n"
                             "CPU part\t: 0xd0c\n"
                             "\n"
                             "processor\t: 1\n"
                             "BogoMIPS\t: 48.00\n";
    QTest::newRow("arm64 without family or name") << arm64 << ""
                                                  << "";

    // The name is kept even though no identifier can be built, so the two results are independent
    // of each other.
    const QByteArray arm32 = "processor\t: 0\n"
                             "model name\t: ARMv7 Processor rev 4 (v7l)\n"
                             "BogoMIPS\t: 38.40\n\n"
                             "Hardware\t: BCM2835\n";
    QTest::newRow("arm32 with a name") << arm32 << ""
                                       << "ARMv7 Processor rev 4 (v7l)";

    // A family alone is enough for an identifier. Missing values leave their places empty, hence
    // the two spaces after "Model" and the one at the end.
    const QByteArray partial = "processor : 0\ncpu family : 23\nmodel name : Some CPU\n";
    QTest::newRow("missing model and stepping") << partial << "x86_64 Family 23 Model  Stepping "
                                                << "Some CPU";
    QTest::newRow("empty") << QByteArray() << ""
                           << "";
    QTest::newRow("garbage") << QByteArray("\x01\x02::\n:\n\n\n") << ""
                             << "";
}

void TestCpuInfo::parse()
{
    QFETCH(QByteArray, text);
    QFETCH(QString, identifier);
    QFETCH(QString, name);
    const auto cpu = reelkit::platform::parseCpuInfo(text, "x86_64");
    QCOMPARE(cpu.identifier, identifier);
    QCOMPARE(cpu.name, name);
}

QTEST_GUILESS_MAIN(TestCpuInfo)
#include "tst_cpuinfo.moc"
