/*
 * Checks the conversions between QColor and a packed number with alpha in the top byte, then blue,
 * green and red, where Qt's own layout has red above green and blue. The table rows are run in
 * both directions.
 */
#include "foundation/colorvalues.h"

#include <QtTest>

class TestColorValues : public QObject
{
    Q_OBJECT

private slots:
    void packedColours_data();
    void packedColours();
    void rgbaIsNotQtsLayout();
};

void TestColorValues::packedColours_data()
{
    QTest::addColumn<QColor>("color");
    QTest::addColumn<qint64>("packed");
    QTest::newRow("opaque red") << QColor(255, 0, 0) << qint64(4278190335);
    QTest::newRow("opaque white") << QColor(255, 255, 255) << qint64(4294967295);
    QTest::newRow("transparent black") << QColor(0, 0, 0, 0) << qint64(0);
    // Four different bytes expose a swapped channel: red 0C is lowest, then green 22, blue 38 and
    // alpha 4E.
    QTest::newRow("mixed") << QColor(0x0C, 0x22, 0x38, 0x4E) << qint64(0x4E38220C);
}

void TestColorValues::packedColours()
{
    QFETCH(QColor, color);
    QFETCH(qint64, packed);
    QCOMPARE(color_to_int(color), packed);
    QCOMPARE(color_from_int(packed), color);
    QCOMPARE(rgba_to_color(unsigned(packed)), color);
    // Only the low 32 bits count.
    QCOMPARE(color_from_int(packed | (qint64(1) << 40)), color);
}

void TestColorValues::rgbaIsNotQtsLayout()
{
    const QColor c = rgba_to_color(0x80FF0000u);
    QCOMPARE(c.red(), 0);
    QCOMPARE(c.green(), 0);
    QCOMPARE(c.blue(), 255);
    QCOMPARE(c.alpha(), 128);
}

QTEST_MAIN(TestColorValues)
#include "tst_colorvalues.moc"
