// RProgressBar: its radius and fill, read back from what it paints, and the
// re-polishes it costs.

#include "eventcounter.h"
#include "widgets/controls/progressmath_p.h"
#include "widgets/controls/rprogressbar.h"
#include "widgets/uiscale.h"
#include "widgettest.h"

#include <QImage>

namespace {

// Tests the bar on two levels: the radius and fill arithmetic called directly with plain numbers,
// then the painted bar, whose pixels are compared with these two colours. The probe columns of the
// painted rows hold only for the radius the arithmetic gives at that height, so that is checked
// first. The last two tests cover the text and how often resizing restyles the bar.
const QColor kTrack(245, 245, 245);
const QColor kFill(6, 176, 68);

// Whether any pixel of the image is darker than the bar's own colours: only
// the black text paints such pixels.
bool hasTextPixels(const QImage& image)
{
    // The threshold of 60 lies below both bar colours: qGray() gives 100 for the fill and 245 for
    // the track.
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) < 60)
                return true;
    return false;
}

} // namespace

class TestProgressBar : public QObject
{
    Q_OBJECT

private slots:
    void radius_data();
    void radius();
    void fill_data();
    void fill();
    void paintedFill_data();
    void paintedFill();
    void textFollowsItsVisibility();
    void resizesDoNotRepolish();
};

void TestProgressBar::radius_data()
{
    QTest::addColumn<double>("scale");
    QTest::addColumn<int>("height");
    QTest::addColumn<int>("expected");
    QTest::newRow("10 px at scale 1") << 1.0 << 10 << 3;
    QTest::newRow("4 px: at least 2") << 1.0 << 4 << 2;
    // The two limits clash here: half the height is 1, yet 2 is expected, so the lower limit has
    // to win over the upper one.
    QTest::newRow("2 px: at least 2 beats half the height") << 1.0 << 2 << 2;
    QTest::newRow("20 px at scale 1.5") << 1.5 << 20 << 10;
    QTest::newRow("20 px at scale 2: at most half the height") << 2.0 << 20 << 10;
    QTest::newRow("30 px at scale 0.96") << 0.96 << 30 << 10;
}

void TestProgressBar::radius()
{
    QFETCH(double, scale);
    QFETCH(int, height);
    QFETCH(int, expected);
    QCOMPARE(reelkit::progressBarRadius(scale, height), expected);
}

// The fill is the track width times (value - minimum) / (maximum - minimum), raised to twice the
// radius once the value is above the minimum. 1 of 100 would be 3 px and becomes 6; at the minimum
// it stays 0.
void TestProgressBar::fill_data()
{
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("minimum");
    QTest::addColumn<int>("maximum");
    QTest::addColumn<double>("expected");
    // A 300 px track with radius 3 throughout.
    QTest::newRow("value 0") << 0 << 0 << 100 << 0.0;
    QTest::newRow("maximum 0") << 0 << 0 << 0 << 0.0;
    QTest::newRow("1 of 100 is 2r wide") << 1 << 0 << 100 << 6.0;
    QTest::newRow("40 of 100, not 0 in int arithmetic") << 40 << 0 << 100 << 120.0;
    QTest::newRow("full") << 100 << 0 << 100 << 300.0;
    QTest::newRow("minimum 50 at the minimum") << 50 << 50 << 150 << 0.0;
    QTest::newRow("minimum 50 at 51 is 2r wide") << 51 << 50 << 150 << 6.0;
    // (100 - 50) / 100 of 300 px is 150; leaving the minimum out would give 100 / 150, or 200 px.
    QTest::newRow("minimum 50 half way") << 100 << 50 << 150 << 150.0;
    QTest::newRow("minimum 50 full") << 150 << 50 << 150 << 300.0;
    // The range has no length, so the division must not be reached.
    QTest::newRow("empty range 5-5") << 5 << 5 << 5 << 0.0;
}

void TestProgressBar::fill()
{
    QFETCH(int, value);
    QFETCH(int, minimum);
    QFETCH(int, maximum);
    QFETCH(double, expected);
    QCOMPARE(reelkit::progressBarFill(value, minimum, maximum, 300.0, 3), expected);
}

void TestProgressBar::paintedFill_data()
{
    QTest::addColumn<int>("minimum");
    QTest::addColumn<int>("maximum");
    QTest::addColumn<int>("value");
    // The probes stand on either side of the fill's end, slightly apart from it: a 150 px fill is
    // tested at 148 and 151. For 1 of 100 the fill ends at 6, so 4 is filled and 7 is track; a 3
    // px fill would fail at 4. In lastFilledX, -1 means that no fill is expected.
    QTest::addColumn<int>("lastFilledX");
    QTest::addColumn<int>("firstTrackX");
    // A 300 x 10 bar: radius 3 at the offscreen scale (0.96) as at 1.0. The
    // probes sit on the middle row, clear of the 1-pixel outline.
    QTest::newRow("value 0: track only") << 0 << 100 << 0 << -1 << 2;
    QTest::newRow("maximum 0: track only") << 0 << 0 << 0 << -1 << 2;
    QTest::newRow("1 of 100: 2r, not 3 px") << 0 << 100 << 1 << 4 << 7;
    QTest::newRow("half") << 0 << 100 << 50 << 148 << 151;
    QTest::newRow("minimum 50, at 100: half") << 50 << 150 << 100 << 148 << 151;
    QTest::newRow("minimum 50, at the minimum: track only") << 50 << 150 << 50 << -1 << 2;
}

void TestProgressBar::paintedFill()
{
    QFETCH(int, minimum);
    QFETCH(int, maximum);
    QFETCH(int, value);
    QFETCH(int, lastFilledX);
    QFETCH(int, firstTrackX);
    // With another radius the narrowest fill would be wider or narrower and the probe columns
    // wrong.
    QCOMPARE(reelkit::progressBarRadius(DPIRatio(), 10), 3);
    RProgressBar bar;
    bar.setTextVisible(false);
    bar.setRange(minimum, maximum);
    bar.setValue(value);
    bar.resize(300, 10);
    const QImage image = bar.grab().toImage();
    const int y = 5;
    if (lastFilledX >= 0) {
        QCOMPARE(image.pixelColor(2, y), kFill);
        QCOMPARE(image.pixelColor(lastFilledX, y), kFill);
    }
    QCOMPARE(image.pixelColor(firstTrackX, y), kTrack);
    // Only a full bar reaches column 280. The second condition keeps the 0 to 0 row, whose value
    // equals its maximum, from counting as full.
    QCOMPARE(image.pixelColor(280, y), value >= maximum && maximum > minimum ? kFill : kTrack);
    // The 1-pixel outline sits on the track's edge: its inner half covers
    // the edge pixels over the track.
    const QColor edge((kTrack.red() + kFill.red()) / 2, (kTrack.green() + kFill.green()) / 2,
        (kTrack.blue() + kFill.blue()) / 2);
    // Half fill over track comes to (125, 210, 156); the 2 leaves room for rounding. Rows 0 and 9
    // are the top and bottom of the 10 px bar.
    QVERIFY(widgettest::near(image.pixelColor(150, 0), edge, 2));
    QVERIFY(widgettest::near(image.pixelColor(150, 9), edge, 2));
}

void TestProgressBar::textFollowsItsVisibility()
{
    RProgressBar bar;
    bar.resize(200, 24);
    bar.setValue(40);
    QCOMPARE(bar.text(), QStringLiteral("40%"));
    QVERIFY(hasTextPixels(bar.grab().toImage()));
    bar.setTextVisible(false);
    // text() still answers "40%", but nothing is drawn.
    QCOMPARE(bar.text(), QStringLiteral("40%"));
    QVERIFY(!hasTextPixels(bar.grab().toImage()));
}

void TestProgressBar::resizesDoNotRepolish()
{
    RProgressBar bar;
    bar.resize(200, 20);
    QVERIFY(bar.styleSheet().isEmpty());
    bar.show();
    QVERIFY(QTest::qWaitForWindowExposed(&bar));
    // From the first show the bar carries its own sheet.
    QVERIFY(bar.styleSheet().contains(QStringLiteral("QProgressBar::chunk")));
    // Installed after the first show, so the restyling that the bar's own sheet causes is not
    // counted.
    StyleChangeCounter counter;
    bar.installEventFilter(&counter);
    for (int i = 0; i < 100; ++i) {
        // Heights run through 20 to 26 again and again while the width grows, so restyling on each
        // change of size would count up to about 100.
        bar.resize(200 + i, 20 + i % 7);
        // Lets each resize take effect by itself; left to pile up, late updates could merge and
        // hide their cost.
        QCoreApplication::processEvents();
    }
    QVERIFY2(counter.count <= 1, qPrintable(QString::number(counter.count)));
}

WIDGET_TEST_MAIN(TestProgressBar)
#include "tst_progressbar.moc"
