/*
 * Checks the conversion of the "cpu" line of Linux's /proc/stat into idle, kernel and user times,
 * first on fixed lines and then on the running system. Kernel time includes idle time, so kernel
 * plus user is the total. Tables supply the line and clock rate, and rejected input is checked by
 * the return value alone.
 */
#include "platform/systemtimes.h"

#include <QtTest>

using namespace reelkit::platform;

class TestSystemTimes : public QObject
{
    Q_OBJECT

private slots:
    void parse_data();
    void parse();
    void readsTheSystem();
};

void TestSystemTimes::parse_data()
{
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<int>("hz");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<quint64>("idle");
    QTest::addColumn<quint64>("kernel");
    QTest::addColumn<quint64>("user");
    // Fields: user nice system idle iowait irq softirq steal guest guest_nice;
    // one tick at 100 Hz is 100000 units of 100 ns.
    const quint64 tick = 100000;
    // Idle is 400 + 5 = 405 ticks with iowait, kernel 30 + 6 + 7 + 8 + 405 = 456, user 10 + 2 =
    // 12. The guest fields 9 and 1 are not added, as Linux already counts them in user and nice.
    QTest::newRow("all fields") << QByteArray("cpu  10 2 30 400 5 6 7 8 9 1") << 100 << true
                                << 405 * tick << (30 + 6 + 7 + 8 + 405) * tick << 12 * tick;
    QTest::newRow("four fields") << QByteArray("cpu 1 0 2 3") << 100 << true << 3 * tick << 5 * tick
                                 << 1 * tick;
    // 250 ticks at 250 Hz make one second, which is 10000000 units of 100 ns.
    QTest::newRow("other clock rate")
        << QByteArray("cpu 250 0 0 0") << 250 << true << quint64(0) << quint64(0) << 10000000ULL;
    QTest::newRow("one processor's line")
        << QByteArray("cpu0 1 2 3 4") << 100 << false << quint64(0) << quint64(0) << quint64(0);
    QTest::newRow("too few fields")
        << QByteArray("cpu 1 2 3") << 100 << false << quint64(0) << quint64(0) << quint64(0);
    QTest::newRow("not a number") << QByteArray("cpu 1 2 x 4") << 100 << false << quint64(0)
                                  << quint64(0) << quint64(0);
    QTest::newRow("no clock rate")
        << QByteArray("cpu 1 2 3 4") << 0 << false << quint64(0) << quint64(0) << quint64(0);
}

void TestSystemTimes::parse()
{
    QFETCH(QByteArray, line);
    QFETCH(int, hz);
    QFETCH(bool, ok);
    SystemTimes times;
    QCOMPARE(parseSystemTimes(line, hz, times), ok);
    if (!ok)
        return;
    QFETCH(quint64, idle);
    QFETCH(quint64, kernel);
    QFETCH(quint64, user);
    QCOMPARE(times.idle, idle);
    QCOMPARE(times.kernel, kernel);
    QCOMPARE(times.user, user);
}

void TestSystemTimes::readsTheSystem()
{
    SystemTimes first;
    QVERIFY(systemTimes(first));
    QVERIFY(first.kernel >= first.idle);
    QTest::qSleep(50);
    SystemTimes second;
    QVERIFY(systemTimes(second));
    // Idle may stand still on a busy machine, but the total must grow: 50 ms spans several ticks
    // at 100 Hz.
    QVERIFY(second.idle >= first.idle);
    QVERIFY(second.kernel + second.user > first.kernel + first.user);
}

QTEST_GUILESS_MAIN(TestSystemTimes)
#include "tst_systemtimes.moc"
