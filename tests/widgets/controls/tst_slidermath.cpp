// The sliders' arithmetic: whole steps out of decimal products, the groove
// jump and the real-valued mapping of RFloatSlider.

#include "widgets/controls/slidermath_p.h"

#include <QtTest>

#include <climits>
#include <cmath>
#include <limits>

using namespace reelkit;

// Checks the sliders' arithmetic as plain functions, without a slider or a window. Each test reads
// its inputs and expected results from the rows of its _data() partner. wholeSteps() covers the
// rounding of quotients, grooveJump() the way from a pressed pixel to a value, and floatSlider()
// the way from real values to int positions and back. The numbers are chosen at the limits, where
// a slightly different formula would give another result.
class TestSliderMath : public QObject
{
    Q_OBJECT

private slots:
    void wholeSteps_data();
    void wholeSteps();
    void grooveJump_data();
    void grooveJump();
    void noTrackNoJump_data();
    void noTrackNoJump();
    void floatSlider_data();
    void floatSlider();
};

void TestSliderMath::wholeSteps_data()
{
    QTest::addColumn<double>("x");
    QTest::addColumn<int>("expected");

    // Decimal products that binary doubles miss by a hair.
    QTest::newRow("0.3 / 0.1") << (0.3 - 0.0) / 0.1 << 3;
    // The quotient is 6.999999999999999 in doubles, which a plain cast to int would turn into 6.
    QTest::newRow("0.7 / 0.1") << 0.7 / 0.1 << 7;
    QTest::newRow("1.15 x 100") << 1.15 * 100 << 115;
    // The float nearest to 2.3 is about 2.29999995, so the product misses 23 by some 5e-7, far
    // more than a double's own error. The tolerance has to cover that as well.
    QTest::newRow("float 2.3 x 10") << double(2.3f) * 10 << 23;
    QTest::newRow("-0.3 / 0.1") << -0.3 / 0.1 << -3;
    // Real fractions still truncate toward zero.
    QTest::newRow("4.56 x 10") << 4.56 * 10 << 45;
    QTest::newRow("2.5") << 2.5 << 2;
    // Toward zero, not down: flooring would give -5.
    QTest::newRow("-4.5") << -4.5 << -4;
    // This row and the next enclose the tolerance near 1: a gap of 2e-6 is a real fraction, one of
    // 5e-7 is an error to be rounded away.
    QTest::newRow("0.999998") << 0.999998 << 0;
    QTest::newRow("0.9999995") << 0.9999995 << 1;
    // The tolerance grows with the size of x.
    QTest::newRow("1e5 - 0.5") << 1e5 - 0.5 << 99999;
    // The same gap of 0.5 as in the row before, but relative to 1e6 it is 5e-7 and counts as an
    // error; relative to 1e5 it is 5e-6 and does not.
    QTest::newRow("1e6 - 0.5") << 1e6 - 0.5 << 1000000;
    QTest::newRow("NaN") << std::numeric_limits<double>::quiet_NaN() << 0;
    // Converting a double beyond the range of int is undefined in C++, so such values have to end
    // at the limits instead of being cast.
    QTest::newRow("beyond int") << 1e300 << INT_MAX;
    QTest::newRow("below int") << -1e300 << INT_MIN;
    QTest::newRow("infinity") << std::numeric_limits<double>::infinity() << INT_MAX;
}

void TestSliderMath::wholeSteps()
{
    QFETCH(double, x);
    QFETCH(int, expected);
    // The qualified name is needed: inside the class, the test method of the same name hides the
    // function.
    QCOMPARE(reelkit::wholeSteps(x), expected);
}

void TestSliderMath::grooveJump_data()
{
    QTest::addColumn<int>("press");
    QTest::addColumn<int>("length");
    QTest::addColumn<int>("handle");
    QTest::addColumn<int>("minimum");
    QTest::addColumn<int>("maximum");
    QTest::addColumn<bool>("inverted");
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("moved");

    // 200 px with a 20 px handle: h = 10.5, a track of 179 px.
    QTest::newRow("middle") << 110 << 200 << 20 << 0 << 100 << false << 55 << 55;
    // A press within half a handle of the end counts as the end, so the offset does not go
    // negative.
    QTest::newRow("held at the left end") << 5 << 200 << 20 << 0 << 100 << false << 0 << 0;
    QTest::newRow("held at the right end") << 199 << 200 << 20 << 0 << 100 << false << 99 << 99;
    // (110 - 10.5) / 179 x 100 is 55.6, cut to 55 and added to the minimum of 50.
    QTest::newRow("minimum 50") << 110 << 200 << 20 << 50 << 150 << false << 105 << 105;
    // The offset is 0.5 / 179 x 200 = 0.56, cut to 0 before the minimum is added. Cutting the sum,
    // -99.44, toward zero would give -99.
    QTest::newRow("negative range") << 11 << 200 << 20 << -100 << 100 << false << -100 << -100;
    // Inverted, the value is mirrored within 50-150, not below the maximum.
    QTest::newRow("inverted left end") << 5 << 200 << 20 << 50 << 150 << true << 150 << 50;
    QTest::newRow("inverted right end") << 199 << 200 << 20 << 50 << 150 << true << 51 << 149;
    // Mirroring is minimum + maximum - moved: 50 + 150 - 105 = 95.
    QTest::newRow("inverted middle") << 110 << 200 << 20 << 50 << 150 << true << 95 << 105;
    QTest::newRow("inverted 0-100") << 110 << 200 << 20 << 0 << 100 << true << 45 << 55;
    // Fusion's 15 px handle: h = 8.
    QTest::newRow("15 px handle") << 100 << 200 << 15 << 0 << 1000 << false << 500 << 500;
}

void TestSliderMath::grooveJump()
{
    QFETCH(int, press);
    QFETCH(int, length);
    QFETCH(int, handle);
    QFETCH(int, minimum);
    QFETCH(int, maximum);
    QFETCH(bool, inverted);
    QFETCH(int, value);
    QFETCH(int, moved);

    const auto jump = reelkit::grooveJump(press, length, handle, minimum, maximum, inverted);
    // Returns from the test when there is no jump, so the empty optional is not dereferenced
    // below.
    QVERIFY(jump.has_value());
    QCOMPARE(jump->value, value);
    // moved is the result before mirroring, so it differs from value in the inverted rows.
    QCOMPARE(jump->moved, moved);
}

void TestSliderMath::noTrackNoJump_data()
{
    QTest::addColumn<int>("length");
    QTest::addColumn<int>("handle");

    QTest::newRow("as long as the handle") << 20 << 20;
    // The track is the length less the handle less 1: here 0, which would be a division by zero,
    // and -1 in the other two rows.
    QTest::newRow("one pixel more") << 21 << 20;
    QTest::newRow("empty slider") << 0 << 0;
}

void TestSliderMath::noTrackNoJump()
{
    QFETCH(int, length);
    QFETCH(int, handle);
    QVERIFY(!reelkit::grooveJump(length / 2, length, handle, 0, 100, false).has_value());
}

void TestSliderMath::floatSlider_data()
{
    QTest::addColumn<double>("minimum");
    QTest::addColumn<double>("maximum");
    QTest::addColumn<double>("step");
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("steps");
    QTest::addColumn<int>("position");
    QTest::addColumn<int>("movedTo");
    QTest::addColumn<double>("movedValue");

    // 0.25 / 0.1 is 2.5; the nearest step rounds halves away from zero.
    QTest::newRow("0-1 by 0.1") << 0.0 << 1.0 << 0.1 << 0.25 << 10 << 3 << 4 << 0.4;
    // 0.3 / 0.1 falls just short of 3 in doubles; cutting it would lose the last step and make the
    // maximum unreachable.
    QTest::newRow("0-0.3 by 0.1") << 0.0 << 0.3 << 0.1 << 0.3 << 3 << 3 << 3 << 0.3;
    QTest::newRow("0-0.7 by 0.1") << 0.0 << 0.7 << 0.1 << 0.7 << 7 << 7 << 7 << 0.7;
    // (1.1 - 0.5) / 0.25 is 2.4, so position 2; step 6 leads back to 0.5 + 1.5 = 2.
    QTest::newRow("0.5-2 by 0.25") << 0.5 << 2.0 << 0.25 << 1.1 << 6 << 2 << 6 << 2.0;
    // (-0.25 + 1) / 0.5 is 1.5, a half that goes up to position 2.
    QTest::newRow("-1-1 by 0.5") << -1.0 << 1.0 << 0.5 << -0.25 << 4 << 2 << 1 << -0.5;
    QTest::newRow("one point") << 3.0 << 3.0 << 1.0 << 3.0 << 0 << 0 << 0 << 3.0;
}

void TestSliderMath::floatSlider()
{
    QFETCH(double, minimum);
    QFETCH(double, maximum);
    QFETCH(double, step);
    QFETCH(double, value);
    QFETCH(int, steps);
    QFETCH(int, position);
    QFETCH(int, movedTo);
    QFETCH(double, movedValue);

    QCOMPARE(reelkit::floatSliderSteps(minimum, maximum, step), steps);
    QCOMPARE(reelkit::floatSliderPosition(value, minimum, step), position);
    // A position times a decimal step is rarely exact, as 7 x 0.1 shows, so the value is compared
    // within 1e-12. The message prints 17 digits, enough to tell any two doubles apart.
    QVERIFY2(std::fabs(reelkit::floatSliderValue(movedTo, minimum, step) - movedValue) < 1e-12,
        qPrintable(QString::number(reelkit::floatSliderValue(movedTo, minimum, step), 'g', 17)));
}

// No application object is created, as nothing here needs an event loop or a screen.
QTEST_APPLESS_MAIN(TestSliderMath)
#include "tst_slidermath.moc"
