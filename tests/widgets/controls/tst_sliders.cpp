// RSlider, RFloatSlider and RValueSliderBar driven as a user drives them:
// presses, drags and keys on shown widgets, and the values and signals that
// come out. The drag of a real X pointer runs under Xvfb (sliders_xvfb).

#include "logcapture.h"
#include "waitfor.h"
#include "widgets/controls/rdoublespinbox.h"
#include "widgets/controls/rfloatslider.h"
#include "widgets/controls/rslider.h"
#include "widgets/controls/rvaluesliderbar.h"
#include "widgets/uiscale.h"
#include "widgettest.h"
#include "xdotool.h"

#include <QLineEdit>
#include <QProxyStyle>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStyleOptionSlider>
#include <QToolTip>
#include <QVBoxLayout>

#include <cmath>
#include <limits>
#include <memory>

namespace {

// Offscreen Fusion draws a 15 px handle; the worked examples use 20 px.
class HandleStyle : public QProxyStyle
{
public:
    // Naming Fusion as the base keeps the handle's geometry independent of the style the desktop
    // would pick.
    HandleStyle()
        : QProxyStyle(QStringLiteral("Fusion"))
    { }

    // Overrides the handle length alone and hands every other metric to Fusion. Fusion asks its
    // proxy for metrics, so the slider's own drag arithmetic and handleRect() both see the same
    // handle.
    int pixelMetric(PixelMetric metric, const QStyleOption* option = nullptr,
        const QWidget* widget = nullptr) const override
    {
        // On a 200 px slider this leaves a track of 200 - 20 = 180 px, so a range of 0-180 moves
        // one step per pixel.
        if (metric == PM_SliderLength)
            return 20;
        return QProxyStyle::pixelMetric(metric, option, widget);
    }
};

// Asks the slider's style where the handle is now, in the slider's own coordinates. QSlider fills
// such an option in a protected method, so the fields that place the handle are copied here by
// hand. The result goes stale as soon as the handle moves; callers fetch it again before each use.
QRect handleRect(QSlider* slider)
{
    QStyleOptionSlider option;
    // Brings the widget's rectangle, state and layout direction into the option; the direction is
    // needed for upsideDown below.
    option.initFrom(slider);
    option.subControls = QStyle::SC_All;
    option.orientation = slider->orientation();
    option.maximum = slider->maximum();
    option.minimum = slider->minimum();
    // The style places the handle by sliderPosition, not by value. The two differ during a drag
    // without tracking, when the position runs ahead of the value.
    option.sliderPosition = slider->sliderPosition();
    option.sliderValue = slider->value();
    // The same rule as in QSlider: a horizontal slider is mirrored when exactly one of inverted
    // appearance and right-to-left layout holds, and a vertical one has its minimum at the bottom
    // unless it is inverted. With the wrong flag the rectangle would land at the opposite end.
    option.upsideDown = (slider->orientation() == Qt::Horizontal)
        ? (slider->invertedAppearance() != (option.direction == Qt::RightToLeft))
        : (!slider->invertedAppearance());
    return slider->style()->subControlRect(
        QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, slider);
}

// A press, a drag by `offset` and a release on the slider's handle, through
// the window as the platform delivers them.
void dragHandle(QSlider* slider, const QPoint& offset, bool release = true)
{
    // The native window exists once the top-level widget has been shown, so the slider must sit in
    // a shown window before this is called.
    QWindow* window = slider->window()->windowHandle();
    // Events sent to a QWindow use window coordinates, hence the mapping from the slider's own.
    const QPoint start = slider->mapTo(slider->window(), handleRect(slider).center());
    QTest::mouseMove(window, start);
    QTest::mousePress(window, Qt::LeftButton, Qt::NoModifier, start);
    // A stop halfway gives the drag two move events, as a moving pointer would, instead of one
    // leap to the end.
    QTest::mouseMove(window, start + offset / 2);
    QTest::mouseMove(window, start + offset);
    // With release false the button stays down and the slider stays in its drag; the caller then
    // has to send the release itself.
    if (release)
        QTest::mouseRelease(window, Qt::LeftButton, Qt::NoModifier, start + offset);
}

// The argument of the latest signal. An empty spy gives NaN, which equals no number, so a
// comparison with an expected value fails instead of reading from an empty list.
float lastFloat(const QSignalSpy& spy)
{
    return spy.isEmpty() ? std::numeric_limits<float>::quiet_NaN() : spy.last().at(0).toFloat();
}

} // namespace

// Qt Test runs the private slots as tests, with init() before and cleanup() after each data row,
// and takes the rows of a test from the slot of the same name ending in _data. The tests that need
// a shown widget share m_window; the others build their widget on the stack and never show it.
class TestSliders : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void grooveJump_data();
    void grooveJump();
    void pressOnTheHandleDrags();
    void noGrooveNoJump();
    void releaseEndsTheDrag_data();
    void releaseEndsTheDrag();
    void valueTipOnlyWhileDragging();
    void arrowKeysFinish_data();
    void arrowKeysFinish();
    void setValueEx_data();
    void setValueEx();

    void floatSliderConstraints_data();
    void floatSliderConstraints();
    void floatSliderBeforeConstraints();
    void floatSliderRefusesBadConstraints_data();
    void floatSliderRefusesBadConstraints();

    void barConstruction();
    void barSliderMovesShowInTheBox();
    void barTypedValueMovesTheSlider_data();
    void barTypedValueMovesTheSlider();
    void barWholeStepsOfDecimals_data();
    void barWholeStepsOfDecimals();
    void barBaseTypeAtLeastOne();
    void barSilentAndBlocking_data();
    void barSilentAndBlocking();
    void barSignalBlockerBlocksTheBarAlone();
    void barReset();
    void barHideSlider();

    void realDragCommitsOnRelease();

private:
    // Owns the widgets that tests parent to it, so cleanup() destroys them together with the
    // window.
    std::unique_ptr<QWidget> m_window;
    // QWidget::setStyle() takes no ownership, so the style is held here and must outlive the
    // sliders that use it.
    std::unique_ptr<QStyle> m_style;
    // A shown window holding one slider, 200 x 20, with 20 px handles.
    RSlider* showSlider(RSlider* slider, Qt::Orientation orientation = Qt::Horizontal);
};

// Gives each row a fresh window and style. The window is still hidden here; a test shows it once
// its widgets are in place.
void TestSliders::init()
{
    m_window.reset(new QWidget);
    m_window->resize(400, 300);
    m_style.reset(new HandleStyle);
}

void TestSliders::cleanup()
{
    // The tip is a window of its own, shared by the whole application, and would otherwise remain
    // visible into the next test.
    QToolTip::hideText();
    // Destroys the sliders while m_style is still alive. The style itself is replaced later, in
    // init(), when no slider refers to it any more.
    m_window.reset();
}

// Puts the slider into m_window, which owns it from then on, even when null is returned. Null
// means the window was not exposed in time; callers check for it before they touch the slider.
RSlider* TestSliders::showSlider(RSlider* slider, Qt::Orientation orientation)
{
    // Something else takes the first focus, as on a page.
    auto* sink = new QLineEdit(m_window.get());
    // Starts at x 300, clear of the slider, which ends at x 220, so the two never compete for a
    // press.
    sink->setGeometry(300, 0, 90, 24);
    slider->setParent(m_window.get());
    slider->setStyle(m_style.get());
    slider->setOrientation(orientation);
    // Both orientations are 200 px along the track and 20 px across, so the same pixel arithmetic
    // serves the horizontal and the vertical rows.
    slider->setGeometry(
        20, 40, orientation == Qt::Horizontal ? 200 : 20, orientation == Qt::Horizontal ? 20 : 200);
    // Shown after the slider has its parent: setParent() hides a widget, and showing the window
    // then brings its children up with it.
    m_window->show();
    if (!QTest::qWaitForWindowExposed(m_window.get()))
        return nullptr;
    // Leaves the slider without focus, so the key tests have to give it focus themselves.
    sink->setFocus();
    return slider;
}

// The start value puts the handle at the end away from the press, so that each press lands on the
// groove. In the inverted rows the minimum, 50, is at the right end. The value column is what the
// slider holds after the press, and moved is what sliderMoved carries.
void TestSliders::grooveJump_data()
{
    QTest::addColumn<bool>("vertical");
    QTest::addColumn<bool>("inverted");
    QTest::addColumn<int>("minimum");
    QTest::addColumn<int>("maximum");
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("press");
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("moved");

    // press: pixels from the minimum end (x, or height - y).
    QTest::newRow("x 110") << false << false << 0 << 100 << 0 << 110 << 55 << 55;
    // A press 5 px from the end lies within half a handle, 10 px, of it. The handle's centre
    // cannot go there, and the row expects the minimum instead of something below it.
    QTest::newRow("x 5") << false << false << 0 << 100 << 100 << 5 << 0 << 0;
    // The last pixel of the slider gives 99 here, not the maximum of 100.
    QTest::newRow("x 199") << false << false << 0 << 100 << 0 << 199 << 99 << 99;
    // Measured from the bottom, so the press is at y = 200 - 110 = 90 and gives the same 55 as the
    // horizontal row.
    QTest::newRow("vertical 110 up") << true << false << 0 << 100 << 0 << 110 << 55 << 55;
    // Inverted, 50-150 has its maximum at the left end; sliderMoved keeps
    // the value before the mirroring.
    QTest::newRow("inverted left end") << false << true << 50 << 150 << 50 << 5 << 150 << 50;
    // The mirrored value is minimum + maximum - moved: 50 + 150 - 149 = 51.
    QTest::newRow("inverted right end") << false << true << 50 << 150 << 150 << 199 << 51 << 149;
    // With the handle centred on the press, 110 - 10 = 100 px of the 180 px track are 55.6 steps
    // of 100, expected as 55. That makes 50 + 55 = 105 before the mirroring and 200 - 105 = 95
    // after it.
    QTest::newRow("inverted middle") << false << true << 50 << 150 << 50 << 110 << 95 << 105;
}

// Presses on the groove and checks the jump before the release, then checks that the finished
// signal waits for the release and carries the value, not the unmirrored number of sliderMoved.
void TestSliders::grooveJump()
{
    QFETCH(bool, vertical);
    QFETCH(bool, inverted);
    QFETCH(int, minimum);
    QFETCH(int, maximum);
    QFETCH(int, start);
    QFETCH(int, press);
    QFETCH(int, value);
    QFETCH(int, moved);

    RSlider* slider = showSlider(new RSlider, vertical ? Qt::Vertical : Qt::Horizontal);
    QVERIFY(slider);
    slider->setRange(minimum, maximum);
    slider->setInvertedAppearance(inverted);
    slider->setValue(start);
    // The other coordinate is 10, the middle of the 20 px across the track. Widget y grows
    // downwards, so a vertical press counted from the bottom has to be turned round.
    const QPoint point = vertical ? QPoint(10, 200 - press) : QPoint(press, 10);
    // Guards the rows themselves: a press on the handle would start a plain drag and the test
    // would say nothing about the jump.
    QVERIFY2(!handleRect(slider).contains(point), "the press must miss the handle");

    // Connected after the range and the start value are set, so the counts cover the press and the
    // release alone.
    QSignalSpy movedSpy(slider, &QAbstractSlider::sliderMoved);
    QSignalSpy finished(slider, &RSlider::valueChangedFinished);
    QTest::mousePress(slider, Qt::LeftButton, Qt::NoModifier, point);
    QVERIFY(slider->pressed);
    QCOMPARE(slider->value(), value);
    QCOMPARE(movedSpy.count(), 1);
    QCOMPARE(movedSpy.at(0).at(0).toInt(), moved);
    QTest::mouseRelease(slider, Qt::LeftButton, Qt::NoModifier, point);
    QVERIFY(!slider->pressed);
    // The jump must not leave the slider down; a stuck slider would go on following the pointer
    // after the button is up.
    QVERIFY(!slider->isSliderDown());
    QCOMPARE(finished.count(), 1);
    QCOMPARE(finished.at(0).at(0).toInt(), value);
}

// A press inside the handle starts an ordinary drag: no jump.
void TestSliders::pressOnTheHandleDrags()
{
    RSlider* slider = showSlider(new RSlider);
    QVERIFY(slider);
    slider->setRange(0, 100);
    slider->setValue(40);
    QSignalSpy moved(slider, &QAbstractSlider::sliderMoved);
    const QPoint centre = handleRect(slider).center();
    QTest::mousePress(slider, Qt::LeftButton, Qt::NoModifier, centre);
    QVERIFY(slider->isSliderDown());
    // Still 40: the drag begins from the point where the handle was gripped, so a press off the
    // exact centre would not shift the value either.
    QCOMPARE(slider->value(), 40);
    QCOMPARE(moved.count(), 0);
    QTest::mouseRelease(slider, Qt::LeftButton, Qt::NoModifier, centre);
    QVERIFY(!slider->isSliderDown());
}

// A handle that fills the slider leaves no groove: the press goes to QSlider
// (which pages towards it) instead of dividing by a zero track.
void TestSliders::noGrooveNoJump()
{
    RSlider* slider = showSlider(new RSlider);
    QVERIFY(slider);
    // As wide as the 20 px handle, which leaves a track of 20 - 20 = 0 px.
    slider->setFixedWidth(20);
    slider->setRange(0, 100);
    slider->setValue(0);
    QSignalSpy moved(slider, &QAbstractSlider::sliderMoved);
    QTest::mousePress(slider, Qt::LeftButton, Qt::NoModifier, QPoint(19, 10));
    QTest::mouseRelease(slider, Qt::LeftButton, Qt::NoModifier, QPoint(19, 10));
    QCOMPARE(moved.count(), 0);
    // The exact value is left to QSlider's own handling; the test asks that it stays in range and
    // that no sliderMoved reports a jump.
    QVERIFY(slider->value() >= 0 && slider->value() <= 100);
    QVERIFY(!slider->isSliderDown());
}

// Tracking decides when the value follows the handle, at every move or at the release. The end
// state has to be the same in both rows.
void TestSliders::releaseEndsTheDrag_data()
{
    QTest::addColumn<bool>("tracking");
    QTest::newRow("tracking") << true;
    QTest::newRow("no tracking") << false;
}

// After a handle drag the release ends it as QSlider does: the slider is no
// longer down, sliderReleased comes, and without tracking the dragged
// position becomes the value; valueChangedFinished reports that value once.
void TestSliders::releaseEndsTheDrag()
{
    QFETCH(bool, tracking);

    RSlider* slider = showSlider(new RSlider);
    QVERIFY(slider);
    // One step per pixel on the 180 px track, so the drag of 60 px below ends at position 60.
    slider->setRange(0, 180);
    slider->setTracking(tracking);
    QSignalSpy released(slider, &QAbstractSlider::sliderReleased);
    QSignalSpy finished(slider, &RSlider::valueChangedFinished);
    QSignalSpy changed(slider, &QAbstractSlider::valueChanged);

    // Leaves the button down, so the state in the middle of the drag can be checked before the
    // release.
    dragHandle(slider, QPoint(60, 0), false);
    QVERIFY(slider->isSliderDown());
    QCOMPARE(slider->sliderPosition(), 60);
    QCOMPARE(slider->value(), tracking ? 60 : 0);
    // Nothing is finished while the button is down, even with tracking on, when the value has
    // already changed.
    QCOMPARE(finished.count(), 0);

    // The handle has moved since the press, so its centre is looked up again. Releasing there,
    // where the pointer already is, adds no further movement.
    const QPoint end = slider->mapTo(m_window.get(), handleRect(slider).center());
    QTest::mouseRelease(m_window->windowHandle(), Qt::LeftButton, Qt::NoModifier, end);
    QVERIFY(!slider->isSliderDown());
    QVERIFY(!slider->pressed);
    QCOMPARE(slider->value(), 60);
    QCOMPARE(released.count(), 1);
    QCOMPARE(finished.count(), 1);
    QCOMPARE(finished.at(0).at(0).toInt(), 60);
    // The last valueChanged is checked rather than the number of them, because tracking reports
    // the intermediate stops of the drag as well.
    QCOMPARE(changed.last().at(0).toInt(), 60);
}

// Follows one slider through three moves, 0 to 30 by drag, 30 to 31 by key and 31 to 51 by drag,
// and looks for the tool tip after each. Each part starts from the value the one before it left.
void TestSliders::valueTipOnlyWhileDragging()
{
    RSlider* slider = showSlider(new RSlider);
    QVERIFY(slider);
    slider->setRange(0, 180);

    dragHandle(slider, QPoint(30, 0), false);
    // The tip is awaited while the button is still held; dragHandle() was told not to release.
    QTRY_VERIFY(QToolTip::isVisible());
    QCOMPARE(QToolTip::text(), QStringLiteral("30"));
    const QPoint end = slider->mapTo(m_window.get(), handleRect(slider).center());
    QTest::mouseRelease(m_window->windowHandle(), Qt::LeftButton, Qt::NoModifier, end);
    // Takes the first tip away before the key is pressed. Hiding may take a moment, hence the
    // wait, and without it the old tip would be mistaken for one caused by the key.
    QToolTip::hideText();
    QTRY_VERIFY(!QToolTip::isVisible());

    // Keys move the value without a tip.
    slider->setFocus();
    QTest::keyClick(slider, Qt::Key_Right);
    QCOMPARE(slider->value(), 31);
    // Lets events that are already queued run, so that a tip shown by one of them would be caught
    // by the check.
    QCoreApplication::processEvents();
    QVERIFY(!QToolTip::isVisible());

    // Switched off, a drag shows none either.
    slider->showValueTip = false;
    dragHandle(slider, QPoint(20, 0));
    QCOMPARE(slider->value(), 51);
    QCoreApplication::processEvents();
    QVERIFY(!QToolTip::isVisible());
}

// From 10, the arrows move by the single step of 1 and Page Down by QSlider's default page step of
// 10, down to 0. Left and Right are expected to report valueChangedFinished; Up and Page Down
// change the value without it.
void TestSliders::arrowKeysFinish_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("finished");

    QTest::newRow("right") << int(Qt::Key_Right) << 11 << 1;
    QTest::newRow("left") << int(Qt::Key_Left) << 9 << 1;
    QTest::newRow("up") << int(Qt::Key_Up) << 11 << 0;
    QTest::newRow("page down") << int(Qt::Key_PageDown) << 0 << 0;
}

void TestSliders::arrowKeysFinish()
{
    QFETCH(int, key);
    QFETCH(int, value);
    QFETCH(int, finished);

    RSlider* slider = showSlider(new RSlider);
    QVERIFY(slider);
    slider->setRange(0, 100);
    slider->setValue(10);
    // showSlider() gave the focus to the line edit, so the slider has to be focused before it is
    // sent a key.
    slider->setFocus();
    QSignalSpy spy(slider, &RSlider::valueChangedFinished);
    QTest::keyClick(slider, Qt::Key(key));
    QCOMPARE(slider->value(), value);
    QCOMPARE(spy.count(), finished);
    // A row that expects no signal has no entry in the spy to read.
    if (finished)
        QCOMPARE(spy.at(0).at(0).toInt(), value);
}

// The flag and the blocking state before the call vary; in each row the value must arrive and
// signals must be unblocked at the end.
void TestSliders::setValueEx_data()
{
    QTest::addColumn<bool>("emitSignals");
    QTest::addColumn<bool>("blockedBefore");
    QTest::addColumn<int>("emitted");

    QTest::newRow("emitting") << true << false << 1;
    QTest::newRow("silent") << false << false << 0;
    // Unlike the spin boxes', blocking is off afterwards, whatever it was.
    QTest::newRow("silent while blocked") << false << true << 0;
}

void TestSliders::setValueEx()
{
    QFETCH(bool, emitSignals);
    QFETCH(bool, blockedBefore);
    QFETCH(int, emitted);

    RSlider slider(Qt::Horizontal);
    slider.setRange(0, 100);
    // Set before the call under test, so the last row shows that setValueEx() clears a block its
    // caller had put on. Code that relies on its own block has to set it again afterwards.
    slider.blockSignals(blockedBefore);
    QSignalSpy spy(&slider, &QAbstractSlider::valueChanged);
    slider.setValueEx(42, emitSignals);
    QCOMPARE(slider.value(), 42);
    QCOMPARE(spy.count(), emitted);
    QVERIFY(!slider.signalsBlocked());
}

// The slider counts whole steps from the minimum: top is the number of steps in the range,
// position the step of the start value, and emitted the real value at moveTo. In each row moveTo
// differs from position, as setting an unchanged value would emit nothing.
void TestSliders::floatSliderConstraints_data()
{
    QTest::addColumn<double>("minimum");
    QTest::addColumn<double>("maximum");
    QTest::addColumn<double>("step");
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("top");
    QTest::addColumn<int>("position");
    QTest::addColumn<int>("moveTo");
    QTest::addColumn<double>("emitted");

    // 0.25 / 0.1 is 2.5 steps, expected at 3, so the start value is rounded to the nearest step
    // and not cut off to 2.
    QTest::newRow("0-1 by 0.1 at 0.25") << 0.0 << 1.0 << 0.1 << 0.25 << 10 << 3 << 4 << 0.4;
    // Whole steps: 0.3 and 0.7 can be chosen.
    QTest::newRow("0-0.3 by 0.1") << 0.0 << 0.3 << 0.1 << 0.0 << 3 << 0 << 3 << 0.3;
    // In doubles 0.7 / 0.1 comes out just under 7, and so does 0.3 / 0.1 under 3. Truncation would
    // lose the top step of both ranges.
    QTest::newRow("0-0.7 by 0.1") << 0.0 << 0.7 << 0.1 << 0.7 << 7 << 7 << 6 << 0.6;
    // Steps count from the minimum: (1 - (-2)) / 0.5 = 6, and position 1 is -2 + 0.5 = -1.5.
    QTest::newRow("-2-2 by 0.5") << -2.0 << 2.0 << 0.5 << 1.0 << 8 << 6 << 1 << -1.5;
}

void TestSliders::floatSliderConstraints()
{
    QFETCH(double, minimum);
    QFETCH(double, maximum);
    QFETCH(double, step);
    QFETCH(double, value);
    QFETCH(int, top);
    QFETCH(int, position);
    QFETCH(int, moveTo);
    QFETCH(double, emitted);

    RFloatSlider slider;
    slider.setDoubleConstraints(minimum, maximum, step, value);
    QCOMPARE(slider.minimum(), 0);
    QCOMPARE(slider.maximum(), top);
    // One step of the integer slider stands for one step of the real range, whatever the size of
    // that step is.
    QCOMPARE(slider.singleStep(), 1);
    QCOMPARE(slider.value(), position);

    QSignalSpy spy(&slider, &RFloatSlider::doubleValChanged);
    slider.setValue(moveTo);
    QCOMPARE(spy.count(), 1);
    // Compared with a tolerance, since products such as 3 * 0.1 are not exactly the decimal in the
    // table.
    QVERIFY(std::fabs(spy.at(0).at(0).toDouble() - emitted) < 1e-12);
    // And back: the value maps to its own position.
    slider.setDoubleVal(emitted);
    QCOMPARE(slider.value(), moveTo);
}

// Before any constraints the real-valued range is 0 to 0 in steps of 1:
// positions map to themselves, and nothing divides by an unset step.
void TestSliders::floatSliderBeforeConstraints()
{
    RFloatSlider slider;
    QSignalSpy spy(&slider, &RFloatSlider::doubleValChanged);
    // Called directly, with no setValue() before it, so the conversion is tested apart from the
    // slider's own position.
    slider.intValChanged(4);
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.at(0).at(0).toDouble(), 4.0);
    slider.setDoubleVal(2.0);
    // QAbstractSlider starts with a range of 0-99, so 2 fits without setting one.
    QCOMPARE(slider.value(), 2);
    QCOMPARE(spy.last().at(0).toDouble(), 2.0);
}

void TestSliders::floatSliderRefusesBadConstraints_data()
{
    QTest::addColumn<double>("minimum");
    QTest::addColumn<double>("maximum");
    QTest::addColumn<double>("step");
    QTest::addColumn<double>("value");

    // NaN compares false with everything, so a test such as step <= 0 lets it through; the NaN and
    // infinity rows need a check for finite numbers.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    QTest::newRow("zero step") << 0.0 << 1.0 << 0.0 << 0.5;
    QTest::newRow("negative step") << 0.0 << 1.0 << -0.1 << 0.5;
    QTest::newRow("maximum below minimum") << 1.0 << 0.0 << 0.1 << 0.5;
    QTest::newRow("NaN minimum") << nan << 1.0 << 0.1 << 0.5;
    QTest::newRow("infinite maximum") << 0.0 << inf << 0.1 << 0.5;
    QTest::newRow("NaN step") << 0.0 << 1.0 << nan << 0.5;
    QTest::newRow("infinite value") << 0.0 << 1.0 << 0.1 << -inf;
}

// Refused with a warning; the slider keeps its earlier constraints.
void TestSliders::floatSliderRefusesBadConstraints()
{
    QFETCH(double, minimum);
    QFETCH(double, maximum);
    QFETCH(double, step);
    QFETCH(double, value);

    RFloatSlider slider;
    // 10-20 in steps of 0.5 makes (20 - 10) / 0.5 = 20 steps, with 12 at step 4. No bad row would
    // lead to the same numbers, so a partial change would show.
    slider.setDoubleConstraints(10.0, 20.0, 0.5, 12.0);
    QCOMPARE(slider.maximum(), 20);
    QCOMPARE(slider.value(), 4);
    QSignalSpy spy(&slider, &RFloatSlider::doubleValChanged);
    {
        // The capture ends with this block, so it takes in the messages of the refused call and
        // nothing later.
        LogCapture log;
        slider.setDoubleConstraints(minimum, maximum, step, value);
        QVERIFY(log.contains(QStringLiteral("RFloatSlider::setDoubleConstraints")));
        // One warning per refused call, even where a row might fail more than one check.
        QCOMPARE(log.messages(QtWarningMsg).size(), 1);
    }
    QCOMPARE(spy.count(), 0);
    QCOMPARE(slider.maximum(), 20);
    QCOMPARE(slider.value(), 4);
    // Step 5 is 10 + 5 * 0.5 = 12.5. This shows that the old minimum and step survived, which the
    // integer range alone would not reveal.
    slider.setValue(5);
    QCOMPARE(spy.last().at(0).toDouble(), 12.5);
}

void TestSliders::barConstruction()
{
    RValueSliderBar bar(nullptr, 1, QStringLiteral(" %"), 12);
    auto* slider = bar.findChild<RSlider*>(QStringLiteral("playSliderBar"));
    auto* box = bar.findChild<RDoubleSpinBox*>();
    auto* reset = bar.findChild<QPushButton*>();
    QVERIFY(slider && box && reset);
    // Sizes scale with DPIRatio() and are cut to whole pixels, so the expected numbers repeat the
    // same int() conversion.
    QCOMPARE(bar.height(), int(28 * DPIRatio()));
    QCOMPARE(slider->orientation(), Qt::Horizontal);
    QCOMPARE(slider->maximum(), 100);
    // The box next to the slider already shows the value during a drag.
    QVERIFY(!slider->showValueTip);
    QCOMPARE(box->suffix(), QStringLiteral(" %"));
    QCOMPARE(box->decimals(), 1);
    QCOMPARE(box->value(), 0.0);
    QCOMPARE(box->minimumWidth(), int(72 * DPIRatio()));
    QCOMPARE(reset->size(), QSize(int(16 * DPIRatio()), int(16 * DPIRatio())));
    QCOMPARE(reset->property("type").toString(), QStringLiteral("reset"));
    QCOMPARE(bar.getValue(), 0.0f);
}

// Factor 10 over 0-5: the slider runs 0-50; at 23 the box shows 2.3 and
// the bar reports 2.3.
void TestSliders::barSliderMovesShowInTheBox()
{
    RValueSliderBar bar(nullptr, 10);
    bar.setRange(0, 5);
    auto* slider = bar.findChild<RSlider*>();
    auto* box = bar.findChild<RDoubleSpinBox*>();
    QCOMPARE(slider->minimum(), 0);
    QCOMPARE(slider->maximum(), 50);
    QCOMPARE(box->maximum(), 5.0);
    QSignalSpy spy(&bar, &RValueSliderBar::signalValueChanged);
    slider->setValue(23);
    QCOMPARE(box->text(), QStringLiteral("2.3"));
    // One slider move gives one report: the box that is updated in turn must not add a second.
    QCOMPARE(spy.count(), 1);
    QCOMPARE(lastFloat(spy), 2.3f);
    QCOMPARE(bar.getValue(), 2.3f);

    // The report is the unrounded quotient; the box shows its decimals.
    bar.setRange(0, 10);
    bar.setBaseType(100);
    // The range is set on the slider itself, because 237 needs more than the 0-100 that a range of
    // 0-10 gives at factor 10. 237 / 100 is then 2.37, and the box, with one decimal, shows 2.4.
    bar.findChild<RSlider*>()->setRange(0, 1000);
    slider->setValue(237);
    QCOMPARE(box->text(), QStringLiteral("2.4"));
    QCOMPARE(lastFloat(spy), 2.37f);
}

// The position is the typed value times the factor in whole steps, while the report keeps the
// value as typed. With factor 10 the slider can be as much as a step below the box, as in the
// first row.
void TestSliders::barTypedValueMovesTheSlider_data()
{
    QTest::addColumn<int>("factor");
    QTest::addColumn<int>("decimals");
    QTest::addColumn<float>("maximum");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("position");
    QTest::addColumn<float>("reported");

    // 45.6 steps truncate to 45.
    QTest::newRow("4.56 by 10") << 10 << 2 << 5.0f << QStringLiteral("4.56") << 45 << 4.56f;
    // 114.99999999999999 is 115 steps.
    QTest::newRow("1.15 by 100") << 100 << 2 << 5.0f << QStringLiteral("1.15") << 115 << 1.15f;
    QTest::newRow("0.7 by 10") << 10 << 1 << 1.0f << QStringLiteral("0.7") << 7 << 0.7f;
}

void TestSliders::barTypedValueMovesTheSlider()
{
    QFETCH(int, factor);
    QFETCH(int, decimals);
    QFETCH(float, maximum);
    QFETCH(QString, typed);
    QFETCH(int, position);
    QFETCH(float, reported);

    // Parented to m_window, which deletes it in cleanup(). Keys need a shown window here, unlike
    // the tests that keep their bar on the stack.
    auto* bar = new RValueSliderBar(m_window.get(), factor);
    bar->setGeometry(10, 10, 300, bar->height());
    bar->setRange(0, maximum);
    // Set before typing: with the default of one decimal the box would not take the second digit
    // of 4.56.
    bar->setDecimals(decimals);
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    auto* box = bar->findChild<RDoubleSpinBox*>();
    auto* edit = box->findChild<QLineEdit*>();
    box->setFocus();
    // The typed text replaces the selected content instead of being inserted into it.
    edit->selectAll();
    QSignalSpy spy(bar, &RValueSliderBar::signalValueChanged);
    QTest::keyClicks(edit, typed);
    QCOMPARE(bar->findChild<RSlider*>()->value(), position);
    // Typing reports intermediate values too, such as 4 and 4.5 on the way to 4.56, so the last
    // report is the one that counts.
    QCOMPARE(lastFloat(spy), reported);
    QCOMPARE(bar->getValue(), reported);
}

// As floats these decimals lie slightly below the number written: 0.7f is about 0.69999999, or
// 6.9999999 steps of 0.1, and has to count as 7. 4.56 is truly between two steps, 45.6, and still
// truncates to 45.
void TestSliders::barWholeStepsOfDecimals_data()
{
    QTest::addColumn<int>("factor");
    QTest::addColumn<float>("value");
    QTest::addColumn<int>("position");

    QTest::newRow("1.15 by 100") << 100 << 1.15f << 115;
    QTest::newRow("0.7 by 10") << 10 << 0.7f << 7;
    QTest::newRow("2.3 by 10") << 10 << 2.3f << 23;
    QTest::newRow("4.56 by 10") << 10 << 4.56f << 45;
}

// setRange, setValue and the reset button turn decimals into whole slider
// steps without losing one to rounding noise.
void TestSliders::barWholeStepsOfDecimals()
{
    QFETCH(int, factor);
    QFETCH(float, value);
    QFETCH(int, position);

    RValueSliderBar bar(nullptr, factor);
    bar.setDecimals(2);
    auto* slider = bar.findChild<RSlider*>();
    bar.setRange(0, value);
    QCOMPARE(slider->maximum(), position);
    // Widens the range again; the slider's maximum was the tested value itself and would have
    // hidden a result that is too high.
    bar.setRange(0, 10);
    bar.setValue(value, true);
    QCOMPARE(slider->value(), position);
    // Moves the slider away first, so that the reset button has to bring the value back rather
    // than find it there.
    bar.setValue(0, true);
    bar.setDefault(value);
    bar.findChild<QPushButton*>()->click();
    QCOMPARE(slider->value(), position);
}

// A factor of 0, from the constructor or from setBaseType(), has to act as 1, since slider
// positions are divided by it: position 7 reports 7 / 1 = 7.
void TestSliders::barBaseTypeAtLeastOne()
{
    RValueSliderBar zero(nullptr, 0);
    QSignalSpy spy(&zero, &RValueSliderBar::signalValueChanged);
    zero.findChild<RSlider*>()->setValue(7);
    QCOMPARE(lastFloat(spy), 7.0f);

    RValueSliderBar bar(nullptr, 10);
    bar.setBaseType(0);
    QSignalSpy barSpy(&bar, &RValueSliderBar::signalValueChanged);
    bar.findChild<RSlider*>()->setValue(7);
    QCOMPARE(lastFloat(barSpy), 7.0f);
}

void TestSliders::barSilentAndBlocking_data()
{
    QTest::addColumn<bool>("silent");
    QTest::addColumn<bool>("blockedBefore");
    QTest::addColumn<int>("reports");

    // Not silent: the slider's, the box's and the bar's own report; the
    // last is the value set.
    QTest::newRow("signalling") << false << false << 3;
    // The flag means silent, and blocking is off afterwards whatever it was.
    QTest::newRow("silent") << true << false << 0;
    QTest::newRow("silent while blocked") << true << true << 0;
}

// Uses 6.25, which float holds exactly and which falls between two steps: 62.5 truncates to 62 on
// the slider, while the box must keep 6.25 and not be pulled back to 62 / 10 = 6.2.
void TestSliders::barSilentAndBlocking()
{
    QFETCH(bool, silent);
    QFETCH(bool, blockedBefore);
    QFETCH(int, reports);

    RValueSliderBar bar(nullptr, 10);
    bar.setRange(0, 10);
    bar.setDecimals(2);
    auto* slider = bar.findChild<RSlider*>();
    auto* box = bar.findChild<RDoubleSpinBox*>();
    // The bar's own blockSignals() gives back the state just set, where QObject's returns the
    // previous one. It also passes the block on to the slider.
    QCOMPARE(bar.blockSignals(blockedBefore), blockedBefore);
    QCOMPARE(slider->signalsBlocked(), blockedBefore);
    QSignalSpy spy(&bar, &RValueSliderBar::signalValueChanged);
    QSignalSpy sliderSpy(slider, &QAbstractSlider::valueChanged);
    bar.setValue(6.25f, silent);
    QCOMPARE(slider->value(), 62);
    QCOMPARE(box->value(), 6.25);
    QCOMPARE(spy.count(), reports);
    QCOMPARE(sliderSpy.count(), silent ? 0 : 1);
    // The slider alone would report 6.2, so a last report of 6.25 shows that the exact value is
    // sent after it.
    if (reports)
        QCOMPARE(lastFloat(spy), 6.25f);
    QVERIFY(!bar.signalsBlocked());
    QVERIFY(!slider->signalsBlocked());
    QVERIFY(!box->signalsBlocked());
}

// QSignalBlocker calls QObject's blockSignals: the bar is silenced, its
// slider and box still follow each other.
void TestSliders::barSignalBlockerBlocksTheBarAlone()
{
    RValueSliderBar bar(nullptr, 10);
    bar.setRange(0, 10);
    auto* slider = bar.findChild<RSlider*>();
    QSignalSpy spy(&bar, &RValueSliderBar::signalValueChanged);
    {
        // Restores the bar's earlier state at the end of the block. The call goes through a
        // QObject pointer to a method that is not virtual, so the bar's own version, which also
        // reaches the slider, is not run.
        const QSignalBlocker blocker(&bar);
        slider->setValue(30);
    }
    QCOMPARE(spy.count(), 0);
    // The value comes out as 30 / 10 even though no report was sent, so the link from slider to
    // box does not depend on the bar's signals.
    QCOMPARE(bar.getValue(), 3.0f);
    QVERIFY(!slider->signalsBlocked());
}

void TestSliders::barReset()
{
    RValueSliderBar bar(nullptr, 10);
    bar.setRange(0, 10);
    // Set silently and away from the default, so the click makes a real change and the reports
    // counted are its own.
    bar.setValue(8.0f, true);
    bar.setDefault(2.5f);
    QSignalSpy spy(&bar, &RValueSliderBar::signalValueChanged);
    bar.findChild<QPushButton*>()->click();
    QCOMPARE(bar.findChild<RSlider*>()->value(), 25);
    QCOMPARE(bar.getValue(), 2.5f);
    // The number of reports is left open, as slider, box and bar may each send one; the last must
    // be the default.
    QVERIFY(spy.count() >= 1);
    QCOMPARE(lastFloat(spy), 2.5f);

    bar.hideDefault();
    QVERIFY(bar.findChild<QPushButton*>()->isHidden());
}

void TestSliders::barHideSlider()
{
    auto* shown = new RValueSliderBar(m_window.get());
    auto* spinOnly = new RValueSliderBar(m_window.get());
    // Hidden before the window is shown: showing a parent does not bring back a child that was
    // hidden explicitly.
    spinOnly->hide_slider();
    shown->move(0, 0);
    spinOnly->move(0, 40);
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    const int height = int(28 * DPIRatio());
    // Beside a slider the box takes 92 % of the bar's height, cut to whole pixels: at a ratio of
    // 1, 28 * 0.92 = 25.76 gives 25. Without the slider it takes the full 28.
    QCOMPARE(shown->findChild<RDoubleSpinBox*>()->height(), int(height * 0.92f));
    QVERIFY(shown->findChild<RSlider*>()->isVisible());
    QCOMPARE(spinOnly->findChild<RDoubleSpinBox*>()->height(), height);
    QVERIFY(spinOnly->findChild<RSlider*>()->isHidden());
}

// A real X pointer drags the handle of a slider without tracking: the value
// stays while the handle moves, and the release commits it once.
void TestSliders::realDragCommitsOnRelease()
{
    REQUIRE_X11();
    // Built without HandleStyle, so the handle's length depends on the style in use, and the test
    // reads the dragged position instead of computing it.
    auto* slider = new RSlider(Qt::Horizontal, m_window.get());
    slider->setGeometry(20, 40, 300, 24);
    slider->setRange(0, 100);
    slider->setTracking(false);
    m_window->move(0, 0);
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    // X handles requests and delivers events on its own time, so the test settles after each
    // change before it relies on the result.
    settleX();
    QSignalSpy finished(slider, &RSlider::valueChangedFinished);
    QSignalSpy released(slider, &QAbstractSlider::sliderReleased);

    // The real pointer moves in screen coordinates, not in those of the window.
    const QPoint start = slider->mapToGlobal(handleRect(slider).center());
    QVERIFY(xpointerTo(start));
    settleX();
    QVERIFY(xdotool({ QStringLiteral("mousedown"), QStringLiteral("1") }));
    QVERIFY(waitFor([&] { return slider->isSliderDown(); }));
    // Five moves of 20 px, settled one by one, so the slider sees a drag and not a single leap of
    // 100 px.
    for (int dx = 20; dx <= 100; dx += 20) {
        QVERIFY(xpointerTo(start + QPoint(dx, 0)));
        settleX();
    }
    QVERIFY(waitFor([&] { return slider->sliderPosition() > 0; }));
    const int dragged = slider->sliderPosition();
    // Without tracking the value must still be 0, although the position has moved on.
    QCOMPARE(slider->value(), 0);
    QVERIFY(xdotool({ QStringLiteral("mouseup"), QStringLiteral("1") }));
    QVERIFY(waitFor([&] { return finished.count() > 0; }));
    // Gives a second release or finished signal time to arrive before the counts are compared with
    // 1.
    settleX();
    QVERIFY(!slider->isSliderDown());
    QCOMPARE(slider->value(), dragged);
    QCOMPARE(released.count(), 1);
    QCOMPARE(finished.count(), 1);
    QCOMPARE(finished.at(0).at(0).toInt(), dragged);
}

// The test class is declared in a .cpp file, so moc's output for it has to be included at the end,
// after the class.
WIDGET_TEST_MAIN(TestSliders)
#include "tst_sliders.moc"
