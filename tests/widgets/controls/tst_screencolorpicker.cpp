// RScreenColorPicker: a pick over a window of a known colour (mouse events
// offscreen, where the screen is the application's own exposed windows, and
// a real pointer under Xvfb), a second pick, a point nothing covers, and the
// picking filter going with its picker.

#include "objecttracker.h"
#include "widgets/controls/rcolorpickingeventfilter.h"
#include "widgets/controls/rscreencolorpicker.h"
#include "widgettest.h"
#include "xdotool.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QScreen>
#include <QSignalSpy>

namespace {

const QColor kTarget(30, 160, 90);
const QColor kOther(200, 60, 120);

// A frameless window of one colour at a known place.
struct Target : QWidget
{
    Target(const QRect& geometry, const QColor& colour)
    {
        setWindowFlags(Qt::FramelessWindowHint);
        QPalette palette = this->palette();
        palette.setColor(QPalette::Window, colour);
        setPalette(palette);
        setAutoFillBackground(true);
        setGeometry(geometry);
    }
};

// What the pointer does at a global point, as Qt hands it to the grabber.
void send(QWidget* widget, QEvent::Type type, const QPoint& global)
{
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    const Qt::MouseButtons buttons
        = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(Qt::LeftButton);
    QMouseEvent event(type, widget->mapFromGlobal(global), global, button, buttons, Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

QColor pickedAt(const QSignalSpy& spy, int index)
{
    return spy.at(index).at(0).value<QColor>();
}

} // namespace

class TestScreenColorPicker : public QObject
{
    Q_OBJECT

private slots:
    void coversTheFirstScreen();
    void picksOverAWindow();
    void nothingUnderThePoint();
    void filterGoesWithThePicker();
    void realPick();
};

void TestScreenColorPicker::coversTheFirstScreen()
{
    RScreenColorPicker picker;
    QCOMPARE(picker.geometry(), QGuiApplication::screens().first()->geometry());
    QVERIFY(picker.windowFlags() & Qt::FramelessWindowHint);
    QVERIFY(picker.testAttribute(Qt::WA_AlwaysStackOnTop));
    QCOMPARE(picker.styleSheet(), QStringLiteral("background-color:rgba(225,225,225,0.1);"));
}

void TestScreenColorPicker::picksOverAWindow()
{
    Target target(QRect(100, 120, 200, 150), kTarget);
    Target other(QRect(400, 120, 200, 150), kOther);
    target.show();
    other.show();
    QVERIFY(QTest::qWaitForWindowExposed(&target));
    QVERIFY(QTest::qWaitForWindowExposed(&other));

    RScreenColorPicker picker;
    QSignalSpy picked(&picker, &RScreenColorPicker::currentColorChanged);
    picker.pickScreenColor();
    QVERIFY(picker.hasMouseTracking());
    // Moves follow the pointer; only the release ends the pick.
    send(&picker, QEvent::MouseMove, QPoint(450, 200));
    send(&picker, QEvent::MouseMove, QPoint(150, 200));
    QCOMPARE(picked.count(), 0);
    send(&picker, QEvent::MouseButtonRelease, QPoint(160, 210));
    QCOMPARE(picked.count(), 1);
    QCOMPARE(pickedAt(picked, 0), kTarget);
    QVERIFY(!picker.hasMouseTracking());

    // A second pick ends at the next release too.
    picker.pickScreenColor();
    send(&picker, QEvent::MouseButtonPress, QPoint(450, 200));
    send(&picker, QEvent::MouseButtonRelease, QPoint(450, 200));
    QCOMPARE(picked.count(), 2);
    QCOMPARE(pickedAt(picked, 1), kOther);
}

void TestScreenColorPicker::nothingUnderThePoint()
{
    // Offscreen the screen is the application's windows: none covers this
    // point, the grab is empty and the colour invalid.
    RScreenColorPicker picker;
    QSignalSpy picked(&picker, &RScreenColorPicker::currentColorChanged);
    picker.pickScreenColor();
    send(&picker, QEvent::MouseButtonRelease, QPoint(700, 600));
    QCOMPARE(picked.count(), 1);
    QVERIFY(!pickedAt(picked, 0).isValid());
}

void TestScreenColorPicker::filterGoesWithThePicker()
{
    // What Qt makes once for the first pick (the desktop widget, the
    // style ...) is made before counting.
    {
        RScreenColorPicker first;
        first.pickScreenColor();
        send(&first, QEvent::MouseButtonRelease, QPoint(10, 10));
    }
    ObjectTracker tracker;
    auto* picker = new RScreenColorPicker;
    // The picker and its filter at least.
    QVERIFY(tracker.alive() >= 2);
    picker->pickScreenColor();
    send(picker, QEvent::MouseButtonRelease, QPoint(10, 10));
    delete picker;
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCOMPARE(tracker.alive(), 0);
}

// A hidden picker takes the pointer through Qt's grab over the
// application's own window: a real move and click there pick its colour.
void TestScreenColorPicker::realPick()
{
    REQUIRE_X11();
    Target target(QRect(200, 200, 300, 200), kTarget);
    Target other(QRect(600, 200, 300, 200), kOther);
    target.show();
    other.show();
    QVERIFY(QTest::qWaitForWindowExposed(&target));
    QVERIFY(QTest::qWaitForWindowExposed(&other));
    QCoreApplication::processEvents();
    // Let the windows paint before the screen is read.
    QTest::qWait(100);

    RScreenColorPicker picker;
    QSignalSpy picked(&picker, &RScreenColorPicker::currentColorChanged);
    picker.pickScreenColor();
    xclick(QPoint(350, 300));
    QTRY_COMPARE(picked.count(), 1);
    QCOMPARE(pickedAt(picked, 0), kTarget);

    picker.pickScreenColor();
    xclick(QPoint(750, 300));
    QTRY_COMPARE(picked.count(), 2);
    QCOMPARE(pickedAt(picked, 1), kOther);
    // The pick is over: a further click picks nothing.
    xdotool({ "click", "1" });
    QTest::qWait(100);
    QCOMPARE(picked.count(), 2);
}

WIDGET_TEST_MAIN(TestScreenColorPicker)
#include "tst_screencolorpicker.moc"
