// The time-range slider's arithmetic: where each setter leaves the two
// values, where the handles stand, what a drag by some pixels gives, and
// the values at another speed.

#include "widgets/controls/timerangemath_p.h"

#include <QtTest>

#include <cmath>
#include <limits>

using namespace reelkit;

// Every test here comes as a pair: Qt Test calls the slot ending in _data first to fill a table,
// then runs the slot of the plain name once for each row, which it reads by column name. A column
// renamed in one half has to be renamed in the QFETCH of the other. The object holds no fields, so
// no row depends on an earlier one.
class TestTimeRangeMath : public QObject
{
    Q_OBJECT

private slots:
    void withLeft_data();
    void withLeft();
    void withRight_data();
    void withRight();
    void handlePositions_data();
    void handlePositions();
    void drag_data();
    void drag();
    void valueAt_data();
    void valueAt();
    void atSpeed_data();
    void atSpeed();
};

namespace {

// Sets up the table that withLeft and withRight share, in the order in which their rows stream the
// numbers. Qt Test checks each streamed value against its column's type at run time, so the
// literals need their LL: a plain int is not accepted for a qint64 column.
void valueColumns()
{
    QTest::addColumn<qint64>("minimum");
    QTest::addColumn<qint64>("maximum");
    QTest::addColumn<qint64>("left");
    QTest::addColumn<qint64>("right");
    QTest::addColumn<qint64>("v");
    QTest::addColumn<qint64>("newLeft");
    QTest::addColumn<qint64>("newRight");
}

} // namespace

// Setting the left value can also move the right one, so each row states both results. The new
// left value is held to the range first, and the right value is then judged against the outcome:
// with 0 to 10000 and a left value of 2000, a right value of 20000 ends at 10000 - 1000 = 9000.
void TestTimeRangeMath::withLeft_data()
{
    valueColumns();
    // minimum, maximum, left, right, v -> left, right
    QTest::newRow("within") << 10000LL << 20000LL << 10000LL << 20000LL << 15000LL << 15000LL
                            << 20000LL;
    QTest::newRow("-5 stores 0") << 0LL << 100LL << 0LL << 100LL << -5LL << 0LL << 100LL;
    QTest::newRow("0 stays 0") << 0LL << 100LL << 50LL << 100LL << 0LL << 0LL << 100LL;
    // Held within the range: a value below the minimum would sit left of
    // the groove and outside both fields.
    QTest::newRow("below the minimum")
        << 10000LL << 20000LL << 12000LL << 20000LL << 5000LL << 10000LL << 20000LL;
    // A negative value ends at the minimum of 10000 here, not at the 0 it gets when the range
    // starts at 0.
    QTest::newRow("-5 below a minimum")
        << 10000LL << 20000LL << 12000LL << 20000LL << -5LL << 10000LL << 20000LL;
    // 25000 is held to 20000, which is also the right value, so the two may meet and leave a
    // selection of no length.
    QTest::newRow("beyond the maximum")
        << 10000LL << 20000LL << 10000LL << 20000LL << 25000LL << 20000LL << 20000LL;
    // A right value past a narrowed maximum comes back to maximum - 1000 ...
    QTest::newRow("right past the maximum")
        << 0LL << 10000LL << 0LL << 20000LL << 2000LL << 2000LL << 9000LL;
    // ... or to the maximum, where maximum - 1000 falls below the left value.
    QTest::newRow("maximum - 1000 below the left value")
        << 0LL << 10000LL << 0LL << 20000LL << 9500LL << 9500LL << 10000LL;
    // A right value below the new left value becomes the left value.
    QTest::newRow("past the right value")
        << 0LL << 20000LL << 0LL << 5000LL << 8000LL << 8000LL << 8000LL;
    // With minimum and maximum both 5000 there is one legal value, and both ends take it, whatever
    // v and the old pair were.
    QTest::newRow("empty range") << 5000LL << 5000LL << 0LL << 100LL << 3000LL << 5000LL << 5000LL;
}

// Compares both members, since a change of the left value that also disturbs the right one would
// otherwise go unnoticed.
void TestTimeRangeMath::withLeft()
{
    QFETCH(qint64, minimum);
    QFETCH(qint64, maximum);
    QFETCH(qint64, left);
    QFETCH(qint64, right);
    QFETCH(qint64, v);
    QFETCH(qint64, newLeft);
    QFETCH(qint64, newRight);

    const TimeRangeValues result = timeRangeWithLeft({ left, right }, v, minimum, maximum);
    QCOMPARE(result.left, newLeft);
    QCOMPARE(result.right, newRight);
}

// In these rows the left value stays as it was, and a right value that doesn't fit gives way.
// Below the left value it becomes left + 1000 and past the maximum it becomes maximum - 1000; the
// later rows cover the cases where one of these corrections would break the other limit.
void TestTimeRangeMath::withRight_data()
{
    valueColumns();
    QTest::newRow("within") << 10000LL << 20000LL << 10000LL << 20000LL << 15000LL << 10000LL
                            << 15000LL;
    // 3000 lies below the left value 5000, so the result is 5000 + 1000 = 6000 and not 5000
    // itself.
    QTest::newRow("below the left value: left + 1000")
        << 0LL << 100000LL << 5000LL << 50000LL << 3000LL << 5000LL << 6000LL;
    QTest::newRow("past the maximum: maximum - 1000")
        << 0LL << 10000LL << 0LL << 5000LL << 15000LL << 0LL << 9000LL;
    // The limit itself is accepted: 10000 stays 10000, while the 15000 of the row above drops to
    // 9000. Only a value beyond the maximum loses the 1000.
    QTest::newRow("at the maximum") << 0LL << 10000LL << 0LL << 5000LL << 10000LL << 0LL << 10000LL;
    // Right after construction: -5 -> 1000 -> 100 - 1000 would be -900.
    QTest::newRow("-5 on the first range") << 0LL << 100LL << 0LL << 100LL << -5LL << 0LL << 100LL;
    // 12000 -> 20500 -> 19000 would fall below the left value 19500.
    QTest::newRow("left + 1000 past the maximum")
        << 10000LL << 20000LL << 19500LL << 20000LL << 12000LL << 19500LL << 20000LL;
    // A left value beyond a narrowed maximum: the right value meets it.
    QTest::newRow("left beyond the maximum")
        << 0LL << 5000LL << 8000LL << 9000LL << 9000LL << 8000LL << 8000LL;
}

// The left value is compared as well, to show that it is left alone even where it lies beyond the
// maximum, as 8000 does in a range that ends at 5000.
void TestTimeRangeMath::withRight()
{
    QFETCH(qint64, minimum);
    QFETCH(qint64, maximum);
    QFETCH(qint64, left);
    QFETCH(qint64, right);
    QFETCH(qint64, v);
    QFETCH(qint64, newLeft);
    QFETCH(qint64, newRight);

    const TimeRangeValues result = timeRangeWithRight({ left, right }, v, minimum, maximum);
    QCOMPARE(result.left, newLeft);
    QCOMPARE(result.right, newRight);
}

// A handle stands at (value - minimum) * span / (maximum - minimum), cut to whole pixels. For
// 15000 in 10000 to 20000 over 200 pixels that is 5000 * 200 / 10000 = 100.
void TestTimeRangeMath::handlePositions_data()
{
    QTest::addColumn<qint64>("minimum");
    QTest::addColumn<qint64>("maximum");
    QTest::addColumn<qint64>("left");
    QTest::addColumn<qint64>("right");
    QTest::addColumn<int>("span");
    QTest::addColumn<int>("leftX");
    QTest::addColumn<int>("rightX");

    QTest::newRow("halfway") << 10000LL << 20000LL << 15000LL << 20000LL << 200 << 100 << 200;
    QTest::newRow("first range") << 0LL << 100LL << 0LL << 100LL << 200 << 0 << 200;
    // 1 * 100 / 3 and 2 * 100 / 3 give 33 and 66. Rounding to the nearest pixel would give 67 for
    // the second.
    QTest::newRow("truncated") << 0LL << 3LL << 1LL << 2LL << 100 << 33 << 66;
    // 150 in a range of 0 to 100 would come out at pixel 300, so it is held to the span of 200.
    QTest::newRow("right held within the span") << 0LL << 100LL << 0LL << 150LL << 200 << 0 << 200;
    // Both at the start where there is nothing to divide by.
    QTest::newRow("empty range") << 5000LL << 5000LL << 5000LL << 5000LL << 200 << 0 << 0;
    // A maximum below the minimum counts as an empty range, so no negative length reaches the
    // division.
    QTest::newRow("inverted range") << 5000LL << 1000LL << 2000LL << 3000LL << 200 << 0 << 0;
    QTest::newRow("no span") << 0LL << 100LL << 50LL << 100LL << 0 << 0 << 0;
    QTest::newRow("negative span") << 0LL << 100LL << 50LL << 100LL << -20 << 0 << 0;
    // 15 hours of 20 over 800 pixels give 600. The product on the way there, 54000000 * 800, no
    // longer fits 32 bits.
    QTest::newRow("hours") << 0LL << 20LL * 3600000 << 5LL * 3600000 << 15LL * 3600000 << 800 << 200
                           << 600;
    // A product beyond 64 bits still places the handle; (2^61 - 1) / (2^62 - 1)
    // is a hair below a half.
    QTest::newRow("huge") << 0LL << std::numeric_limits<qint64>::max() / 2
                          << std::numeric_limits<qint64>::max() / 4
                          << std::numeric_limits<qint64>::max() / 2 << 1000 << 499 << 1000;
}

void TestTimeRangeMath::handlePositions()
{
    QFETCH(qint64, minimum);
    QFETCH(qint64, maximum);
    QFETCH(qint64, left);
    QFETCH(qint64, right);
    QFETCH(int, span);
    QFETCH(int, leftX);
    QFETCH(int, rightX);

    const TimeRangeHandles x = timeRangeHandlePositions({ left, right }, minimum, maximum, span);
    QCOMPARE(x.left, leftX);
    QCOMPARE(x.right, rightX);
}

// leftX and rightX are the handles before the drag and d is the movement in pixels; x and value
// are where the dragged handle ends and the time it then stands for. Where moves is false, x and
// value are only fillers that the test doesn't read.
void TestTimeRangeMath::drag_data()
{
    QTest::addColumn<bool>("leftHandle");
    QTest::addColumn<int>("leftX");
    QTest::addColumn<int>("rightX");
    QTest::addColumn<int>("d");
    QTest::addColumn<int>("span");
    QTest::addColumn<qint64>("minimum");
    QTest::addColumn<qint64>("maximum");
    QTest::addColumn<bool>("moves");
    QTest::addColumn<int>("x");
    QTest::addColumn<qint64>("value");

    // Handles 20 px wide throughout.
    QTest::newRow("left +100") << true << 0 << 200 << 100 << 200 << 10000LL << 20000LL << true
                               << 100 << 15000LL;
    // 0 + 200 would pass the right handle at 120, so the left one stops at 120 - 20 = 100, which
    // stands for 10000 + 100 * 10000 / 200 = 15000.
    QTest::newRow("left stops a handle short of the right one")
        << true << 0 << 120 << 200 << 200 << 10000LL << 20000LL << true << 100 << 15000LL;
    QTest::newRow("left below 1 is 0")
        << true << 5 << 200 << -30 << 200 << 10000LL << 20000LL << true << 0 << 10000LL;
    // 10 - 9 = 1 is the smallest position that is kept. One pixel of 200 is worth 50 ms in this
    // range, hence 10050; the row above, at 5 - 30 = -25, goes to 0.
    QTest::newRow("left at 1 stays")
        << true << 10 << 200 << -9 << 200 << 10000LL << 20000LL << true << 1 << 10050LL;
    QTest::newRow("right -60") << false << 0 << 200 << -60 << 200 << 10000LL << 20000LL << true
                               << 140 << 17000LL;
    // 200 - 190 = 10 would pass the left handle at 50, so the right one stops at 50 + 20 = 70,
    // which gives 10000 + 3500.
    QTest::newRow("right stops a handle short of the left one")
        << false << 50 << 200 << -190 << 200 << 10000LL << 20000LL << true << 70 << 13500LL;
    // 150 + 100 = 250 is held to the span of 200, which is the maximum exactly.
    QTest::newRow("right within the span")
        << false << 0 << 150 << 100 << 200 << 10000LL << 20000LL << true << 200 << 20000LL;
    // Without a range or a span a pixel has no value, so this row and the next expect no result at
    // all, not a move to 0.
    QTest::newRow("empty range") << true << 0 << 0 << 50 << 200 << 5000LL << 5000LL << false << 0
                                 << 0LL;
    QTest::newRow("no span") << false << 0 << 0 << 50 << 0 << 0LL << 100LL << false << 0 << 0LL;
}

// The same handles and distance go to either function, chosen by leftHandle, with the handle width
// fixed at 20 as the rows assume.
void TestTimeRangeMath::drag()
{
    QFETCH(bool, leftHandle);
    QFETCH(int, leftX);
    QFETCH(int, rightX);
    QFETCH(int, d);
    QFETCH(int, span);
    QFETCH(qint64, minimum);
    QFETCH(qint64, maximum);
    QFETCH(bool, moves);
    QFETCH(int, x);
    QFETCH(qint64, value);

    const TimeRangeHandles handles { leftX, rightX };
    const auto result = leftHandle ? timeRangeDragLeft(handles, d, 20, span, minimum, maximum)
                                   : timeRangeDragRight(handles, d, 20, span, minimum, maximum);
    QCOMPARE(result.has_value(), moves);
    // An empty optional must not be dereferenced, so the rows that expect no move end here.
    if (!moves)
        return;
    QCOMPARE(result->x, x);
    QCOMPARE(result->value, value);
}

// The way back from a pixel to a time: minimum + x * (maximum - minimum) / span, cut to a whole
// millisecond.
void TestTimeRangeMath::valueAt_data()
{
    QTest::addColumn<int>("x");
    QTest::addColumn<int>("span");
    QTest::addColumn<qint64>("minimum");
    QTest::addColumn<qint64>("maximum");
    QTest::addColumn<qint64>("value");

    QTest::newRow("halfway") << 100 << 200 << 10000LL << 20000LL << 15000LL;
    // 0.15 x 10000 in doubles is a hair below 1500.
    QTest::newRow("no rounding noise") << 30 << 200 << 0LL << 10000LL << 1500LL;
    QTest::newRow("truncated") << 1 << 3 << 0LL << 100LL << 33LL;
    // Half of 2^25 + 2 is 2^24 + 1, the first whole number a float can't hold, so the row fails if
    // the sum passes through a float.
    QTest::newRow("milliseconds above 2^24") << 1 << 2 << 0LL << (1LL << 25) + 2 << (1LL << 24) + 1;
    // 1000 * 9000000000000000000 is far beyond 64 bits, though the result, half the range, fits.
    QTest::newRow("beyond 64-bit products")
        << 1000 << 2000 << 0LL << 9000000000000000000LL << 4500000000000000000LL;
    QTest::newRow("empty range") << 50 << 200 << 7000LL << 7000LL << 7000LL;
}

void TestTimeRangeMath::valueAt()
{
    QFETCH(int, x);
    QFETCH(int, span);
    QFETCH(qint64, minimum);
    QFETCH(qint64, maximum);
    QFETCH(qint64, value);
    QCOMPARE(timeRangeValueAt(x, span, minimum, maximum), value);
}

// The value is divided by the speed and the fraction dropped: 10000 / 3.0 gives 3333. Where
// applies is false the result column isn't read.
void TestTimeRangeMath::atSpeed_data()
{
    QTest::addColumn<qint64>("value");
    QTest::addColumn<double>("speed");
    QTest::addColumn<bool>("applies");
    QTest::addColumn<qint64>("result");

    QTest::newRow("double speed") << 20000LL << 2.0 << true << 10000LL;
    QTest::newRow("half speed") << 20000LL << 0.5 << true << 40000LL;
    QTest::newRow("truncated") << 10000LL << 3.0 << true << 3333LL;
    // A float quotient would lose the last millisecond.
    QTest::newRow("above 2^24") << (1LL << 24) + 1 << 1.0 << true << (1LL << 24) + 1;
    QTest::newRow("0") << 20000LL << 0.0 << false << 0LL;
    QTest::newRow("negative") << 20000LL << -2.0 << false << 0LL;
    // NaN compares false with everything, so a test such as speed <= 0 would let it through; the
    // row expects no result. Infinity does count as a speed, and dividing by it gives 0.
    QTest::newRow("NaN") << 20000LL << std::numeric_limits<double>::quiet_NaN() << false << 0LL;
    QTest::newRow("infinite") << 20000LL << std::numeric_limits<double>::infinity() << true << 0LL;
}

void TestTimeRangeMath::atSpeed()
{
    QFETCH(qint64, value);
    QFETCH(double, speed);
    QFETCH(bool, applies);
    QFETCH(qint64, result);

    const auto scaled = timeRangeAtSpeed(value, speed);
    QCOMPARE(scaled.has_value(), applies);
    if (applies)
        QCOMPARE(*scaled, result);
}

// Runs the tests without an application object, which plain arithmetic doesn't need. The moc
// include after it is required because a class with Q_OBJECT is defined in a .cpp file.
QTEST_APPLESS_MAIN(TestTimeRangeMath)
#include "tst_timerangemath.moc"
