// Identifiers and random values: formats, ranges and bounds.

#include "foundation/randomids.h"

#include <QRegularExpression>
#include <QSet>
#include <QtTest>

#include <climits>

class TestRandomIds : public QObject
{
    Q_OBJECT

private slots:
    void guidFormats();
    void randRange_data();
    void randRange();
    void randRangeWideBounds();
    void randomTexts();
    void securePools();
};

void TestRandomIds::guidFormats()
{
    const QRegularExpression guid(QStringLiteral("^[0-9a-f]{32}$"));
    const QRegularExpression id(QStringLiteral("^rwidget:[0-9a-f]{32}$"));
    QSet<QString> seen;
    for (int i = 0; i < 200; ++i) {
        const QString g = GUIDStr();
        QVERIFY2(guid.match(g).hasMatch(), qPrintable(g));
        const QString n = NewID(QStringLiteral("rwidget"));
        QVERIFY2(id.match(n).hasMatch(), qPrintable(n));
        // Position 8 skips "rwidget:", seven letters and the colon, and leaves the bare 32 digits.
        // With two identifiers per round, 200 rounds must give 400 different ones.
        seen << g << n.mid(8);
    }
    QCOMPARE(seen.size(), 400);
    // An empty prefix still gets its colon: 1 + 32 = 33 characters.
    QCOMPARE(NewID(QString()).size(), 33);
    QVERIFY(NewID(QString()).startsWith(QLatin1Char(':')));
}

void TestRandomIds::randRange_data()
{
    QTest::addColumn<int>("a");
    QTest::addColumn<int>("b");
    QTest::newRow("equal") << 5 << 5;
    QTest::newRow("ordered") << 1 << 3;
    QTest::newRow("reversed") << 9 << 3;
    QTest::newRow("negative") << -4 << -1;
    // The upper bound is part of the range, so code that computes "bound + 1" in an int would
    // overflow in this row.
    QTest::newRow("top of int") << INT_MAX - 2 << INT_MAX;
    QTest::newRow("bottom of int") << INT_MIN << INT_MIN + 2;
}

void TestRandomIds::randRange()
{
    QFETCH(int, a);
    QFETCH(int, b);
    const int low = qMin(a, b);
    const int high = qMax(a, b);
    QSet<int> seen;
    for (int i = 0; i < 2000; ++i) {
        const int v = RandRange(a, b);
        QVERIFY2(v >= low && v <= high, qPrintable(QString::number(v)));
        seen << v;
    }
    // Small spans: every value, both bounds included, turns up.
    QCOMPARE(seen.size(), high - low + 1);
}

void TestRandomIds::randRangeWideBounds()
{
    // The span of the whole int range does not fit in an int.
    bool below = false;
    bool above = false;
    for (int i = 0; i < 2000; ++i) {
        const int v = RandRange(INT_MIN, INT_MAX);
        // Roughly a quarter of the int range lies beyond each of these marks, so 2000 even draws
        // practically cannot miss either side.
        below = below || v < -1000000000;
        above = above || v > 1000000000;
        // Reversed bounds with a span of 4000000000, above INT_MAX, join both difficulties in one
        // call.
        const int w = RandRange(2000000000, -2000000000);
        QVERIFY2(w >= -2000000000 && w <= 2000000000, qPrintable(QString::number(w)));
    }
    QVERIFY(below);
    QVERIFY(above);
}

void TestRandomIds::randomTexts()
{
    const QRegularExpression digits(QStringLiteral("^[0-9]+$"));
    // Ten characters from 0-9 and A-F, followed by at least one decimal digit.
    const QRegularExpression mixed(QStringLiteral("^[0-9A-F]{10}[0-9]+$"));
    for (int i = 0; i < 100; ++i) {
        QVERIFY(digits.match(RandNumber()).hasMatch());
        QVERIFY(digits.match(Rand(false)).hasMatch());
        const QString m = Rand(true);
        QVERIFY2(mixed.match(m).hasMatch(), qPrintable(m));
    }
    // The call counter leads the text and grows by one per call.
    const QString first = RandNumber();
    const QString second = RandNumber();
    QVERIFY(first != second);
}

void TestRandomIds::securePools()
{
    const QString letters
        = QStringLiteral("0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
    const QString s = generateSecureRandomString(20000);
    QCOMPARE(s.size(), 20000);
    QSet<QChar> seen;
    for (QChar c : s) {
        QVERIFY(letters.contains(c));
        seen << c;
    }
    // The pool has 10 + 26 + 26 = 62 characters, and 20000 draws give each about 320 hits. A
    // missing one therefore points to a wrong bound, not to chance.
    QCOMPARE(seen.size(), 62); // both ends of the pool, '0' and 'z', included
    const QString n = generateSecureRandomNumber(5000);
    QCOMPARE(n.size(), 5000);
    QVERIFY(QRegularExpression(QStringLiteral("^[0-9]+$")).match(n).hasMatch());
    // A length of zero or below gives an empty text; QCOMPARE treats null and empty strings as
    // equal here.
    QCOMPARE(generateSecureRandomString(0), QString());
    QCOMPARE(generateSecureRandomNumber(-3), QString());
}

QTEST_GUILESS_MAIN(TestRandomIds)
#include "tst_randomids.moc"
