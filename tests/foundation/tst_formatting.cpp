/*
 * Checks the text formatting, parsing and version functions, mainly through tables. In the size,
 * duration and frame tables the function is called while the row is being built, so the matching
 * test slot only compares two finished strings. The other tables store the arguments and make the
 * call in the slot. Version comparison is also run against random versions with a separately
 * computed answer. The tests share no state and can run in any order.
 */
#include "foundation/formatting.h"

#include <QtTest>

class TestFormatting : public QObject
{
    Q_OBJECT

private slots:
    void sizes_data();
    void sizes();
    void durations_data();
    void durations();
    void frames_data();
    void frames();
    void belowOneFramePerSecond();
    void timeTexts();
    void formatNumber_data();
    void formatNumber();
    void compareVersion_data();
    void compareVersion();
    void compareVersionAgainstReference();
    void texts();
    void splitString_data();
    void splitString();
};

// The calls run here, during table building, so a crash in one of these functions shows up before
// any row has started.
void TestFormatting::sizes_data()
{
    QTest::addColumn<QString>("actual");
    QTest::addColumn<QString>("expected");
    QTest::newRow("bytes") << bytesToSize(1023) << "1023.00 B";
    QTest::newRow("kb") << bytesToSize(1024) << "1.00 KB";
    // The unit is picked before rounding. 1048575 is one byte short of a megabyte, so it stays in
    // KB, and 1023.999 rounds to "1024.00".
    QTest::newRow("mb edge") << bytesToSize(1048575) << "1024.00 KB";
    QTest::newRow("mb") << bytesToSize(1048576 * 3 / 2) << "1.50 MB";
    QTest::newRow("gb") << bytesToSize(1073741824) << "1.00 GB";
    // A negative size gives an empty text, not a number with a minus sign.
    QTest::newRow("negative") << bytesToSize(-1) << "";
    QTest::newRow("human kb") << HumanSize(1536) << "1.50 KB";
    QTest::newRow("human bytes") << HumanSize(500) << "500.00 bytes";
    // TB is the largest unit, so bigger values keep growing in front of it. The LL suffix makes
    // the whole product 64-bit; as an int it would overflow.
    QTest::newRow("human tb cap") << HumanSize(2048LL * 1024 * 1024 * 1024 * 1024) << "2048.00 TB";
    QTest::newRow("sizetostr") << SizeToStr(1536) << "1.50 KB";
}

void TestFormatting::sizes()
{
    QFETCH(QString, actual);
    QFETCH(QString, expected);
    QCOMPARE(actual, expected);
}

void TestFormatting::durations_data()
{
    QTest::addColumn<QString>("actual");
    QTest::addColumn<QString>("expected");
    // 3723000 ms is 3600 + 120 + 3 seconds.
    QTest::newRow("hms") << durationToStr(3723000) << "01:02:03";
    QTest::newRow("minutes only") << durationToStr(3723000, true) << "02:03";
    // 90000000 ms is 25 hours and comes out as one hour, so durationToStr is limited to a clock
    // day. durToTimeFormatSimple below counts on and shows 100 hours in full.
    QTest::newRow("wraps at 24h") << durationToStr(90000000) << "01:00:00";
    QTest::newRow("ext ms") << durationToStrExt(3723004, true) << "01:02:03.004";
    QTest::newRow("ext plain") << durationToStrExt(3723004, false) << "01:02:03";
    QTest::newRow("simple zero") << durToTimeFormatSimple(0) << "00:00:00";
    QTest::newRow("simple negative") << durToTimeFormatSimple(-5) << "00:00:00";
    QTest::newRow("simple 100h") << durToTimeFormatSimple(360000000) << "100:00:00";
    QTest::newRow("sec") << secToStrExt(3723) << "01:02:03";
}

void TestFormatting::durations()
{
    QFETCH(QString, actual);
    QFETCH(QString, expected);
    QCOMPARE(actual, expected);
}

void TestFormatting::frames_data()
{
    QTest::addColumn<QString>("actual");
    QTest::addColumn<QString>("expected");
    // 125 / 25 is 5 seconds. Minutes and hours appear only when they are needed, as the next two
    // rows show with 60 and 3600 seconds.
    QTest::newRow("seconds only") << frameToTimeEx(125, 25) << "05";
    QTest::newRow("minutes") << frameToTimeEx(1500, 25) << "01:00";
    QTest::newRow("hours") << frameToTimeEx(90000, 25) << "01:00:00";
    QTest::newRow("no fps") << frameToTimeEx(10, 0) << "00:00:00";
    // The last field counts frames, not hundredths: 30 frames at 25 fps are one second and 5
    // frames left over.
    QTest::newRow("format") << frameToTimeFormat(30, 25) << "00:00:01.05";
    QTest::newRow("format no fps") << frameToTimeFormat(30, -1) << "00:00:00.00";
    QTest::newRow("format simple") << frameToTimeFormatSimple(90000, 25) << "01:00:00";
    // Single precision on purpose: 29.97 fps truncates as a float.
    QTest::newRow("ntsc") << frameToTimeFormat(1799, 29.97f) << "00:01:00.01";
}

void TestFormatting::frames()
{
    QFETCH(QString, actual);
    QFETCH(QString, expected);
    QCOMPARE(actual, expected);
}

// 7 frames at 0.5 fps last 14 seconds. Cutting the rate to a whole number gives 0, which must not
// be used as a divisor for the frame field.
void TestFormatting::belowOneFramePerSecond()
{
    // The frame field has no whole frame rate to count in: it is 0, no crash.
    QCOMPARE(frameToTimeFormat(7, 0.5f), QStringLiteral("00:00:14.00"));
}

void TestFormatting::timeTexts()
{
    QCOMPARE(timeStringToMilliseconds("00:01:02.500"), qint64(62500));
    // Fields without leading zeros and milliseconds are rejected. -1 marks the failure, since 0 is
    // a valid time.
    QCOMPARE(timeStringToMilliseconds("1:2:3"), qint64(-1));
    QCOMPARE(timeToMSec(msecToTime(3723004)), qint64(3723004));
    // The milliseconds field is padded to two digits here, so 4 becomes "04" and not "004".
    QCOMPARE(timeToStrExt(QTime(1, 2, 3, 4), "%1h%2m%3s%4"), QStringLiteral("01h02m03s04"));
    // A placeholder-like text in the pattern is not substituted twice.
    QCOMPARE(timeToStrExt(QTime(1, 2, 3), "%1 %5"), QStringLiteral("01 %5"));
}

// The width follows the number of digits in max, so numbers up to that limit line up: 120 has
// three digits and turns 7 into "007".
void TestFormatting::formatNumber_data()
{
    QTest::addColumn<int>("n");
    QTest::addColumn<int>("max");
    QTest::addColumn<QString>("expected");
    QTest::newRow("three") << 7 << 120 << "007";
    QTest::newRow("two") << 7 << 12 << "07";
    QTest::newRow("plain") << 7 << 9 << "7";
}

void TestFormatting::formatNumber()
{
    QFETCH(int, n);
    QFETCH(int, max);
    QFETCH(QString, expected);
    QCOMPARE(FormatNumber(n, max), expected);
}

// Parts are compared as numbers and missing ones count as zero. A version with an empty, negative
// or non-numeric part cannot be ordered, and the result is then 0, the same value as for equal
// versions.
void TestFormatting::compareVersion_data()
{
    QTest::addColumn<QString>("a");
    QTest::addColumn<QString>("b");
    QTest::addColumn<int>("expected");
    // A text comparison would put "1.10" before "1.9".
    QTest::newRow("newer minor") << "1.10"
                                 << "1.9" << 1;
    QTest::newRow("padded equal") << "1.2"
                                  << "1.2.0" << 0;
    QTest::newRow("unusable") << "1.2.x"
                              << "9" << 0;
    QTest::newRow("empty") << ""
                           << "1" << 0;
    QTest::newRow("older") << "2"
                           << "10" << -1;
    QTest::newRow("negative part") << "1.-1"
                                   << "1" << 0;
    QTest::newRow("empty part") << "1..2"
                                << "1" << 0;
    QTest::newRow("library") << getVer() << "10.0.3.4" << 1;
}

void TestFormatting::compareVersion()
{
    QFETCH(QString, a);
    QFETCH(QString, b);
    QFETCH(int, expected);
    // The leading :: is required because this slot has the same name and would otherwise hide the
    // library function.
    QCOMPARE(::compareVersion(a, b), expected);
    // Swapping the arguments must flip the sign, which lets every row check both directions.
    QCOMPARE(::compareVersion(b, a), -expected);
}

// The fixed seed makes every run use the same 2000 pairs, so a failure can be repeated.
void TestFormatting::compareVersionAgainstReference()
{
    // An independent reference: versions as fixed-length tuples of numbers.
    QRandomGenerator rng(20261226);
    for (int round = 0; round < 2000; ++round) {
        // The upper bound is exclusive: one to four parts with values 0 to 3. The small range
        // makes equal prefixes and trailing zeros frequent, which is where mistakes are likely.
        QVector<int> left(int(rng.bounded(1, 5)));
        QVector<int> right(int(rng.bounded(1, 5)));
        for (int& v : left)
            v = int(rng.bounded(0, 4));
        for (int& v : right)
            v = int(rng.bounded(0, 4));
        // The arrays start out as zeros, so copying a shorter version into one pads it: 1.2 and
        // 1.2.0 become the same tuple. Four elements are enough for the longest version made
        // above.
        std::array<int, 4> l {}, r {};
        std::copy(left.begin(), left.end(), l.begin());
        std::copy(right.begin(), right.end(), r.begin());
        // std::array compares element by element from the left, which is the order wanted for
        // versions.
        const int expected = l < r ? -1 : (r < l ? 1 : 0);
        QStringList lt, rt;
        for (int v : left)
            lt << QString::number(v);
        for (int v : right)
            rt << QString::number(v);
        QCOMPARE(::compareVersion(lt.join('.'), rt.join('.')), expected);
    }
}

void TestFormatting::texts()
{
    QVERIFY(StrEquals("  Abc ", "abc"));
    // Outer blanks and letter case are ignored, but an empty text equals nothing, not even another
    // empty text.
    QVERIFY(!StrEquals("", ""));
    QVERIFY(!StrEquals("a", ""));
    QVERIFY(IsValidUrl("FTP://host/x"));
    QVERIFY(!IsValidUrl("c://x"));
    // The pattern matches twice, with "b" and then "bbb" in the second group, and the later match
    // is returned. With only one group, or with no match, the result is empty.
    QCOMPARE(extractString("(a)(b+)", "ab abbb"), QStringLiteral("bbb"));
    QCOMPARE(extractString("(a)", "a"), QString());
    QCOMPARE(extractString("(x)(y)", "ab"), QString());
    // The separator pattern takes a whole run of blanks and commas at once, so ",," leaves no
    // empty part.
    QCOMPARE(split("a, b,,c", "[ ,]+"), QStringList({ "a", "b", "c" }));
    // Items are trimmed and joined with one blank, and the result is UTF-8: "ü" becomes two bytes.
    QCOMPARE(QVectorToStr({ " a", "b", "ü " }), QByteArray("a b \xc3\xbc"));
}

// A separator between the opening and closing marks does not split. An empty part in the middle is
// kept, but nothing is added after a trailing separator.
void TestFormatting::splitString_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("pair kept") << "a,(b,c),d" << QStringList { "a", "(b,c)", "d" };
    QTest::newRow("empty part") << "a,,b" << QStringList { "a", "", "b" };
    QTest::newRow("empty") << "" << QStringList {};
    QTest::newRow("trailing separator") << "a," << QStringList { "a" };
}

void TestFormatting::splitString()
{
    QFETCH(QString, text);
    QFETCH(QStringList, expected);
    QCOMPARE(::splitString(text, ",", "(", ")"), expected);
}

QTEST_GUILESS_MAIN(TestFormatting)
#include "tst_formatting.moc"
