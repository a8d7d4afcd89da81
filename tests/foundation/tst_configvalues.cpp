/*
 * Pins how configuration values are turned into text and read back by the functions in
 * reelkit::configvalues. QtTest runs a test function once for each row its _data partner adds.
 * Integers are expected to wrap to 32 bits, fractions to carry single precision, and text that is
 * no number to read as zero. For the default texts the conversions already run while the rows are
 * built, so that test function is left with a plain string comparison.
 */
#include "foundation/configvalues_p.h"

#include <QtTest>

namespace cv = reelkit::configvalues;

class TestConfigValues : public QObject
{
    Q_OBJECT

private slots:
    void defaultTexts_data();
    void defaultTexts();
    void parsedInts_data();
    void parsedInts();
    void parsedBools_data();
    void parsedBools();
    void parsedFloats_data();
    void parsedFloats();
};

void TestConfigValues::defaultTexts_data()
{
    QTest::addColumn<QString>("actual");
    QTest::addColumn<QString>("expected");
    QTest::newRow("true") << cv::boolText(true) << "1";
    QTest::newRow("false") << cv::boolText(false) << "0";
    QTest::newRow("int -1") << cv::int32Text(-1) << "-1";
    // Only the low 32 bits survive: 5000000000 - 4294967296 = 705032704.
    QTest::newRow("int beyond 32 bits") << cv::int32Text(5000000000LL) << "705032704";
    // One past the largest int32 wraps to the smallest: 2147483648 - 4294967296 = -2147483648.
    QTest::newRow("int 2^31") << cv::int32Text(2147483648LL) << "-2147483648";
    QTest::newRow("uint max") << cv::uint32Text(4294967295ULL) << "4294967295";
    QTest::newRow("uint beyond 32 bits") << cv::uint32Text(4294967296ULL + 7) << "7";
    QTest::newRow("double 0.1") << cv::floatText(0.1) << "0.1";
    // The text has float precision: 0.33333334 is the shortest decimal that reads back as the
    // float nearest to 1/3.
    QTest::newRow("double 1/3") << cv::floatText(1.0 / 3) << "0.33333334";
    QTest::newRow("double 2.5") << cv::floatText(2.5) << "2.5";
    QTest::newRow("double 1e20") << cv::floatText(1e20) << "1e+20";
    QTest::newRow("date format") << QDate(2024, 3, 5).toString(cv::kDateFormat) << "2024-03-05";
    // The half second is cut off, not rounded up to 07:08:10.
    QTest::newRow("datetime format")
        << QDateTime(QDate(2024, 3, 5), QTime(7, 8, 9, 500)).toString(cv::kDateTimeFormat)
        << "2024-03-05 07:08:09";
    QTest::newRow("time format") << QTime(7, 8, 9).toString(cv::kTimeFormat) << "07:08:09";
}

void TestConfigValues::defaultTexts()
{
    QFETCH(QString, actual);
    QFETCH(QString, expected);
    QCOMPARE(actual, expected);
}

void TestConfigValues::parsedInts_data()
{
    QTest::addColumn<QString>("text");
    // Both results are held in 64 bits, so a value that was not narrowed to 32 bits shows up as a
    // mismatch instead of being narrowed by the test itself.
    QTest::addColumn<qint64>("asInt");
    QTest::addColumn<quint64>("asUInt");
    QTest::newRow("-1") << "-1" << qint64(-1) << quint64(4294967295u);
    QTest::newRow("4294967295") << "4294967295" << qint64(-1) << quint64(4294967295u);
    // Above the int32 range, so the signed reading wraps: 3000000000 - 4294967296 = -1294967296.
    QTest::newRow("3000000000") << "3000000000" << qint64(-1294967296LL) << quint64(3000000000u);
    QTest::newRow("int32 max") << "2147483647" << qint64(2147483647) << quint64(2147483647u);
    // Still fits 64 bits, with all bits set, so its low half is -1 signed and 4294967295 unsigned.
    QTest::newRow("uint64 max") << "18446744073709551615" << qint64(-1) << quint64(4294967295u);
    // One more no longer fits 64 bits and reads as 0, like text that is no number.
    QTest::newRow("beyond 64 bits") << "18446744073709551616" << qint64(0) << quint64(0);
    QTest::newRow("abc") << "abc" << qint64(0) << quint64(0);
    // A number followed by other characters is not read in part; the leading 12 does not count.
    QTest::newRow("12abc") << "12abc" << qint64(0) << quint64(0);
    QTest::newRow("empty") << "" << qint64(0) << quint64(0);
}

void TestConfigValues::parsedInts()
{
    QFETCH(QString, text);
    QFETCH(qint64, asInt);
    QFETCH(quint64, asUInt);
    QCOMPARE(cv::parseInt32(text), asInt);
    QCOMPARE(cv::parseUInt32(text), asUInt);
}

void TestConfigValues::parsedBools_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("expected");
    QTest::newRow("1") << "1" << true;
    QTest::newRow("true") << "true" << true;
    QTest::newRow("TRUE") << "TRUE" << true;
    QTest::newRow("yes") << "yes" << false;
    // Truth is not "anything but zero": 2 is as false as yes.
    QTest::newRow("2") << "2" << false;
    QTest::newRow("0") << "0" << false;
    QTest::newRow("empty") << "" << false;
}

void TestConfigValues::parsedBools()
{
    QFETCH(QString, text);
    QFETCH(bool, expected);
    QCOMPARE(cv::parseBool(text), expected);
}

void TestConfigValues::parsedFloats_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("expected");
    QTest::newRow("0.1 at single precision") << "0.1" << double(0.1f);
    // 0.1f widened to double is about 0.10000000149011612; cut to 15 significant digits it must
    // still read back as that float.
    QTest::newRow("sqlite real text") << "0.100000001490116" << double(0.1f);
    QTest::newRow("not a number") << "abc" << 0.0;
}

void TestConfigValues::parsedFloats()
{
    QFETCH(QString, text);
    QFETCH(double, expected);
    // QCOMPARE lets doubles differ by about 1e-12 of their value. The double 0.1 is about 1.5e-8
    // away from 0.1f, so a parser that kept double precision would fail the first row.
    QCOMPARE(cv::parseFloat(text), expected);
}

QTEST_GUILESS_MAIN(TestConfigValues)
#include "tst_configvalues.moc"
