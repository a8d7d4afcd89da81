// Part ranges and file names of the multi-part downloader.
#include "net/multipartplan_p.h"

#include <QtTest>

// The expected column of ranges_data() holds whole lists; addColumn and QFETCH find the type of a
// cell through its meta type.
Q_DECLARE_METATYPE(QList<qint64>)

class TestMultiPartPlan : public QObject
{
    Q_OBJECT

private slots:
    void ranges_data();
    void ranges();
    void rangeHeaderOnlyAboveTenBytes();
    void targetName_data();
    void targetName();
    void pattern_data();
    void pattern();
};

void TestMultiPartPlan::ranges_data()
{
    QTest::addColumn<qint64>("size");
    QTest::addColumn<int>("parts");
    // start, end pairs in order
    QTest::addColumn<QList<qint64>>("expected");
    // Each part after the first starts one below the end before it: 10000 / 4 = 2500 gives 0-2500,
    // 2499-5000 and so on, and the last ends on the size itself.
    QTest::newRow("10000 in 4") << qint64(10000) << 4
                                << QList<qint64> { 0, 2500, 2499, 5000, 4999, 7500, 7499, 10000 };
    // The ends match 10001 * i / 3 rounded down: 3333, 6667, 10001. Doubling an already rounded
    // 3333 would give 6666 and fail.
    QTest::newRow("uneven") << qint64(10001) << 3
                            << QList<qint64> { 0, 3333, 3332, 6667, 6666, 10001 };
    QTest::newRow("one part") << qint64(10000) << 1 << QList<qint64> { 0, -1 };
    QTest::newRow("no parts") << qint64(-1) << 0 << QList<qint64> { 0, -1 };
    // Even the half, 3000000000, is above the signed 32-bit limit of 2147483647, so a bound
    // narrowed to int fails here.
    QTest::newRow("beyond 32 bits")
        << qint64(6000000000) << 2 << QList<qint64> { 0, 3000000000, 2999999999, 6000000000 };
}

void TestMultiPartPlan::ranges()
{
    QFETCH(qint64, size);
    QFETCH(int, parts);
    QFETCH(QList<qint64>, expected);
    const QList<reelkit::PartRange> ranges = reelkit::multiPartRanges(size, parts);
    // Flattened so that one compare checks bounds, order and number of parts.
    QList<qint64> got;
    for (const reelkit::PartRange& range : ranges)
        got << range.start << range.end;
    QCOMPARE(got, expected);
    // A split numbers its parts from 1; the single entry of an undivided download has number 0.
    for (int i = 0; i < ranges.size(); ++i)
        QCOMPARE(ranges[i].number, parts < 2 ? 0 : i + 1);
}

void TestMultiPartPlan::rangeHeaderOnlyAboveTenBytes()
{
    // With a start of 0, an end of 10 sends no range and 11 does; nor does the open end -1.
    QVERIFY(!reelkit::partSendsRange({ 0, 0, -1 }));
    QVERIFY(!reelkit::partSendsRange({ 1, 0, 10 }));
    QVERIFY(reelkit::partSendsRange({ 1, 0, 11 }));
}

void TestMultiPartPlan::targetName_data()
{
    QTest::addColumn<QString>("url");
    QTest::addColumn<QString>("expected");
    QTest::newRow("plain") << "http://h/files/clip.mp4"
                           << "clip.mp4";
    QTest::newRow("decoded") << "http://h/a%20b%2Bc.mp4"
                             << "a b+c.mp4";
    QTest::newRow("query ignored") << "http://h/x.bin?token=1"
                                   << "x.bin";
    // The dots show only after decoding, so the check has to look at the decoded name.
    QTest::newRow("encoded dots") << "http://h/a/%2E%2E"
                                  << "";
    QTest::newRow("dot dot") << "http://h/a/.."
                             << "";
    QTest::newRow("dot") << "http://h/a/."
                         << "";
    QTest::newRow("folder") << "http://h/a/"
                            << "";
    // Decoding gives a/../b, and only what follows the last slash is kept.
    QTest::newRow("encoded slash") << "http://h/a%2F..%2Fb"
                                   << "b";
    QTest::newRow("reserved characters") << "http://h/a%3Fb%3Ac"
                                         << "a_b_c";
}

void TestMultiPartPlan::targetName()
{
    QFETCH(QString, url);
    QFETCH(QString, expected);
    QCOMPARE(reelkit::urlTargetName(QUrl(url)), expected);
}

void TestMultiPartPlan::pattern_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("expected");
    QTest::newRow("suffix") << "x.mp4"
                            << "x_%1.mp4";
    // The base ends at the first dot and the suffix starts at the last, so "final" is dropped.
    QTest::newRow("two dots") << "clip.final.mp4"
                              << "clip_%1.mp4";
    QTest::newRow("no suffix") << "README"
                               << "README_%1";
}

void TestMultiPartPlan::pattern()
{
    QFETCH(QString, name);
    QFETCH(QString, expected);
    QCOMPARE(reelkit::numberedPattern(name), expected);
}

QTEST_GUILESS_MAIN(TestMultiPartPlan)
#include "tst_multipartplan.moc"
