// RRoundProgressBar: its range, arc and text, read back from what it paints.

#include "eventcounter.h"
#include "logcapture.h"
#include "widgets/controls/progressmath_p.h"
#include "widgets/controls/rroundprogressbar.h"
#include "widgettest.h"

#include <QImage>
#include <QPainter>

namespace {

using BarStyle = RRoundProgressBar::BarStyle;

// valuePixels() has limits written for this red; a change here needs a change there.
const QColor kValueColour(255, 0, 0);

// The bar with its protected steps in reach, in colours that tell the value
// apart from everything else.
class Probe : public RRoundProgressBar
{
public:
    Probe()
    {
        // None of the other roles can pass for the value: blue, green and black lack red, and
        // white has too much green and blue.
        QPalette colours = palette();
        colours.setColor(QPalette::Window, Qt::white);
        colours.setColor(QPalette::Base, QColor(0, 0, 255));
        colours.setColor(QPalette::AlternateBase, QColor(0, 255, 0));
        colours.setColor(QPalette::Shadow, Qt::black);
        colours.setColor(QPalette::Highlight, kValueColour);
        setPalette(colours);
        // No text is wanted over the arcs, where it would disturb the pixel counts.
        setFormat(QString());
        // The tests read fixed pixels and rely on this size, which puts the centre at 50, 50.
        resize(100, 100);
    }
    using RRoundProgressBar::valueToText;
};

int valuePixels(const QImage& image)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            // Strong red counts, blended edges mostly do not: half red over white is about (255,
            // 127, 127), over black about (128, 0, 0), and both are left out.
            if (c.red() > 200 && c.green() < 60 && c.blue() < 60)
                ++count;
        }
    return count;
}

bool isValueColour(const QColor& c)
{
    // Tighter than the limits in valuePixels(), as it judges single points well inside an area.
    return widgettest::near(c, kValueColour, 8);
}

} // namespace

// Lets the enum travel in a QVariant, which addColumn and QFETCH need for the style column. The
// macro has to stand outside any namespace.
Q_DECLARE_METATYPE(RRoundProgressBar::BarStyle)

class TestRoundProgressBar : public QObject
{
    Q_OBJECT

private slots:
    void arcLength_data();
    void arcLength();
    void valueToText_data();
    void valueToText();
    void textPixelSize_data();
    void textPixelSize();
    void rangeSwapsAndClamps();
    void negativeDecimalsIgnored();
    void noValueArcAtTheMinimum_data();
    void noValueArcAtTheMinimum();
    void arcFollowsTheWholeRange();
    void gradientRebuiltOnlyWithDataColours();
    void lineArcTakesTheGradient();
    void tinyBarDrawsNoText();
    void drawingStepsAreReplaceable();
};

void TestRoundProgressBar::arcLength_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<double>("minimum");
    QTest::addColumn<double>("maximum");
    QTest::addColumn<double>("degrees");
    QTest::newRow("25 of 0-100") << 25.0 << 0.0 << 100.0 << 90.0;
    QTest::newRow("at the minimum") << 0.0 << 0.0 << 100.0 << 0.0;
    // (100 - 50) / (150 - 50) is 0.5, so 180 degrees. Dividing the bare value by the span would
    // give 1 and a full circle.
    QTest::newRow("100 of 50-150: half, not a full circle") << 100.0 << 50.0 << 150.0 << 180.0;
    QTest::newRow("150 of 50-150") << 150.0 << 50.0 << 150.0 << 360.0;
    // -5 lies 5 above the minimum in a span of 20: a quarter, 90 degrees.
    QTest::newRow("negative range") << -5.0 << -10.0 << 10.0 << 90.0;
    // The arc of an empty range is 0, although valueToText() calls the same range 100% complete.
    QTest::newRow("empty range: no division by zero") << 5.0 << 5.0 << 5.0 << 0.0;
}

void TestRoundProgressBar::arcLength()
{
    QFETCH(double, value);
    QFETCH(double, minimum);
    QFETCH(double, maximum);
    QFETCH(double, degrees);
    QCOMPARE(reelkit::roundArcLength(value, minimum, maximum), degrees);
}

void TestRoundProgressBar::valueToText_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<int>("decimals");
    QTest::addColumn<double>("minimum");
    QTest::addColumn<double>("maximum");
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("text");
    // "%p" is replaced by the bare number; the second percent sign is ordinary text and stays.
    QTest::newRow("default format: one percent sign")
        << "%p%" << 1 << 0.0 << 100.0 << 25.0 << "25.0%";
    QTest::newRow("value, no decimals") << "%v" << 0 << 0.0 << 100.0 << 25.0 << "25";
    // "%m" is the span plus one, 100 - 0 + 1 = 101, and takes the same decimals as the value.
    QTest::newRow("value of count") << "%v/%m" << 2 << 0.0 << 100.0 << 25.0 << "25.00/101.00";
    QTest::newRow("percent of 50-150") << "%p %" << 1 << 50.0 << 150.0 << 75.0 << "25.0 %";
    // In 50-150 the value 100 is 50 percent, and the count is again 150 - 50 + 1 = 101, not the
    // maximum.
    QTest::newRow("all three") << "%v %p %m" << 0 << 50.0 << 150.0 << 100.0 << "100 50 101";
    QTest::newRow("empty range is complete") << "%p%" << 0 << 5.0 << 5.0 << 5.0 << "100%";
    QTest::newRow("case-sensitive") << "%P %V %M" << 1 << 0.0 << 100.0 << 25.0 << "%P %V %M";
    QTest::newRow("no placeholder") << "busy" << 3 << 0.0 << 100.0 << 25.0 << "busy";
    // 0.125 is exact in binary, so no rounding blurs the third decimal.
    QTest::newRow("three decimals") << "%v" << 3 << 0.0 << 1.0 << 0.125 << "0.125";
}

void TestRoundProgressBar::valueToText()
{
    QFETCH(QString, format);
    QFETCH(int, decimals);
    QFETCH(double, minimum);
    QFETCH(double, maximum);
    QFETCH(double, value);
    QFETCH(QString, text);
    Probe bar;
    bar.setFormat(format);
    bar.setDecimals(decimals);
    // The range comes before the value, because a value is held within the range in force when it
    // is set.
    bar.setRange(minimum, maximum);
    bar.setValue(value);
    QCOMPARE(bar.valueToText(bar.value()), text);
}

void TestRoundProgressBar::textPixelSize_data()
{
    QTest::addColumn<int>("decimals");
    QTest::addColumn<double>("innerDiameter");
    QTest::addColumn<int>("pixels");
    // The size is a share of the inner diameter that shrinks as decimals make the text longer:
    // 0.35, 0.27, 0.11 at three, and 0.05 from four on.
    QTest::newRow("0 decimals") << 0 << 100.0 << 35;
    QTest::newRow("1 decimal") << 1 << 100.0 << 27;
    QTest::newRow("3 decimals: 0.11") << 3 << 100.0 << 11;
    QTest::newRow("4 decimals: 0.05") << 4 << 100.0 << 5;
    QTest::newRow("9 decimals: 0.05") << 9 << 100.0 << 5;
    // 75 x 0.27 is 20.25, cut to 20.
    QTest::newRow("truncated") << 1 << 75.0 << 20;
    // 7.5 x 0.05 is 0.375, cut to 0, which means that no text fits.
    QTest::newRow("too small for a text") << 4 << 7.5 << 0;
}

void TestRoundProgressBar::textPixelSize()
{
    QFETCH(int, decimals);
    QFETCH(double, innerDiameter);
    QFETCH(int, pixels);
    QCOMPARE(reelkit::roundTextPixelSize(decimals, innerDiameter), pixels);
}

void TestRoundProgressBar::rangeSwapsAndClamps()
{
    RRoundProgressBar bar;
    QCOMPARE(bar.value(), 25.0);
    bar.setRange(100, 0);
    QCOMPARE(bar.minimum(), 0.0);
    QCOMPARE(bar.maximum(), 100.0);
    bar.setValue(150);
    QCOMPARE(bar.value(), 100.0);
    // A minimum above the maximum swaps the two: 200 against 100 becomes 100-200. The value 100 is
    // still inside and stays.
    bar.setMinimum(200);
    QCOMPARE(bar.minimum(), 100.0);
    QCOMPARE(bar.maximum(), 200.0);
    QCOMPARE(bar.value(), 100.0);
    // The same from the other side: -1 is below the minimum of 100, so the range becomes -1 to
    // 100.
    bar.setMaximum(-1);
    QCOMPARE(bar.minimum(), -1.0);
    QCOMPARE(bar.maximum(), 100.0);
    LogCapture log;
    // Comparisons with NaN are false, so clamping cannot be relied on to catch it. It is refused
    // with a message, and the old value stays.
    bar.setValue(qQNaN());
    QCOMPARE(bar.value(), 100.0);
    QVERIFY(log.contains(QStringLiteral("not a number")));
}

void TestRoundProgressBar::negativeDecimalsIgnored()
{
    Probe bar;
    bar.setFormat(QStringLiteral("%v"));
    // The refused call leaves the default of one decimal, seen both in the getter and in the text.
    bar.setDecimals(-1);
    QCOMPARE(bar.decimals(), 1);
    QCOMPARE(bar.valueToText(25), QStringLiteral("25.0"));
}

void TestRoundProgressBar::noValueArcAtTheMinimum_data()
{
    QTest::addColumn<BarStyle>("style");
    QTest::newRow("donut") << BarStyle::Donut;
    QTest::newRow("pie") << BarStyle::Pie;
    QTest::newRow("line") << BarStyle::Line;
}

void TestRoundProgressBar::noValueArcAtTheMinimum()
{
    QFETCH(BarStyle, style);
    Probe bar;
    bar.setBarStyle(style);
    bar.setDataPenWidth(6);
    // A minimum other than 0 tells the offset from the bare value: an arc computed from 10 itself
    // would leave red pixels here.
    bar.setRange(10, 20);
    bar.setValue(10);
    QCOMPARE(valuePixels(bar.grab().toImage()), 0);
    // A quarter of the range, enough to show that the zero above is not due to an arc that is
    // never drawn.
    bar.setValue(12.5);
    QVERIFY(valuePixels(bar.grab().toImage()) > 20);
}

void TestRoundProgressBar::arcFollowsTheWholeRange()
{
    // From the top, clockwise: half of 50-150 fills the right half only.
    Probe bar;
    bar.setBarStyle(BarStyle::Pie);
    bar.setRange(50, 150);
    bar.setValue(100);
    const QImage image = bar.grab().toImage();
    // 75 and 25 lie in the middle of each half; 55 and 45 lie close to the vertical axis, so an
    // arc starting a little off the top fails too.
    QVERIFY(isValueColour(image.pixelColor(75, 50)));
    QVERIFY(isValueColour(image.pixelColor(55, 20)));
    QVERIFY(!isValueColour(image.pixelColor(25, 50)));
    QVERIFY(!isValueColour(image.pixelColor(45, 20)));
}

void TestRoundProgressBar::gradientRebuiltOnlyWithDataColours()
{
    Probe bar;
    EventCounter paletteChanges(QEvent::PaletteChange);
    // Installed after the constructor has set its palette, so the count starts from 0.
    bar.installEventFilter(&paletteChanges);
    // Without data colours there is no gradient to turn, so the new position must leave the
    // palette alone.
    bar.setNullPosition(RRoundProgressBar::PositionLeft);
    bar.grab();
    QCOMPARE(paletteChanges.count, 0);
    QCOMPARE(bar.palette().highlight().color(), kValueColour);

    bar.setDataColors({ { 0.0, Qt::yellow }, { 1.0, Qt::magenta } });
    bar.grab();
    bar.grab();
    // One change for the new colours and none for the repeated paint. Setting a palette on each
    // paint would cause palette events, and with them further repaints.
    QCOMPARE(paletteChanges.count, 1);
    // The pointer belongs to the brush inside the palette and holds until the palette next
    // changes; that is why it is fetched anew after each change below.
    const QGradient* gradient = bar.palette().highlight().gradient();
    QVERIFY(gradient);
    // Makes the static_cast that follows valid. Qt counts conical angles counter-clockwise from
    // the right, so 180 is the left and -90 the bottom.
    QCOMPARE(gradient->type(), QGradient::ConicalGradient);
    QCOMPARE(static_cast<const QConicalGradient*>(gradient)->angle(), 180.0);
    // A stop at p lands at 1 - p.
    QCOMPARE(gradient->stops().first(), qMakePair(0.0, QColor(Qt::magenta)));

    bar.setNullPosition(RRoundProgressBar::PositionBottom);
    bar.grab();
    QCOMPARE(paletteChanges.count, 2);
    QCOMPARE(
        static_cast<const QConicalGradient*>(bar.palette().highlight().gradient())->angle(), -90.0);
    // A range change bakes the gradient again, over a highlight set since.
    QPalette plain = bar.palette();
    // A solid highlight set from outside must survive a paint, as nothing that shapes the gradient
    // has changed.
    plain.setColor(QPalette::Highlight, kValueColour);
    bar.setPalette(plain);
    bar.grab();
    QVERIFY(!bar.palette().highlight().gradient());
    bar.setRange(0, 10);
    bar.grab();
    QVERIFY(bar.palette().highlight().gradient());
    // The same colours again change nothing.
    const int changes = paletteChanges.count;
    bar.setDataColors({ { 0.0, Qt::yellow }, { 1.0, Qt::magenta } });
    // The one change expected is this call. Had the repeated colours asked for a rebuild, the grab
    // would add a second change and put the gradient back over the solid red.
    bar.setPalette(plain);
    bar.grab();
    QCOMPARE(paletteChanges.count, changes + 1);
    QVERIFY(!bar.palette().highlight().gradient());
}

void TestRoundProgressBar::lineArcTakesTheGradient()
{
    Probe bar;
    bar.setBarStyle(BarStyle::Line);
    bar.setDataPenWidth(8);
    bar.setValue(50);
    // Both stops are the same red, so the gradient paints an even colour that valuePixels() can
    // count.
    bar.setDataColors({ { 0.0, kValueColour }, { 1.0, kValueColour } });
    QVERIFY(valuePixels(bar.grab().toImage()) > 100);
}

void TestRoundProgressBar::tinyBarDrawsNoText()
{
    // The plain bar, not Probe, which clears the format and would have no text to leave out.
    RRoundProgressBar bar;
    bar.setDecimals(4);
    bar.resize(10, 10);
    LogCapture log;
    // With four decimals the text size is 5% of a diameter of 10 px at most, so it is cut to 0.
    // QFont warns when given a pixel size of 0, so an empty log shows that this was not tried.
    bar.grab();
    QVERIFY2(log.messages().isEmpty(), qPrintable(log.messages().join('\n')));
}

void TestRoundProgressBar::drawingStepsAreReplaceable()
{
    // The overrides replace two steps and leave the rest of the painting to the base class, which
    // has to call them through the virtual functions.
    struct Plain : Probe
    {
        void drawBackground(QPainter& painter, const QRectF& rect) override
        {
            painter.fillRect(rect, QColor(10, 20, 30));
        }
        void drawValue(QPainter&, const QRectF&, double, double, const QRectF&, double) override { }
    };
    Plain bar;
    bar.setValue(80);
    const QImage image = bar.grab().toImage();
    // The corner lies outside any circle the bar can draw, so its colour can come from the
    // replaced background alone.
    QCOMPARE(image.pixelColor(0, 0), QColor(10, 20, 30));
    QCOMPARE(valuePixels(image), 0);
}

WIDGET_TEST_MAIN(TestRoundProgressBar)
#include "tst_roundprogressbar.moc"
