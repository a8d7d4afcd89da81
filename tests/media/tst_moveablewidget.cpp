/*
 * Drives a draggable widget with hand-made mouse events and checks what it reports. A press
 * records the widget's position and the mouse point, each drag turns the distance from there into
 * a proposed position held inside the limits, and a release ends the move. The widget only signals
 * that position and stays where it is, so the tests read signal spies and not the geometry. Later
 * tests cover the mode that waits for a minimum distance, the left and up flags kept by move() and
 * move_y(), and the elapsed timer.
 */
#include "media/rmoveablewidget.h"

#include "widgettest.h"

#include <QMouseEvent>
#include <QSignalSpy>

namespace {

// The constructors are for subclasses; this one also opens the timer and
// the reporting mode to the tests.
class Draggable : public RMoveableWidget
{
public:
    Draggable(int width, int height, QWidget* parent)
        : RMoveableWidget(width, height, parent)
    { }
    using RMoveableWidget::endElpsTimer;
    using RMoveableWidget::startElpsTimer;
    // Off means that a drag is reported only once it has gone beyond a threshold; see
    // thresholdModeAnnouncesStart().
    void setImmediate(bool on) { m_immediate = on; }
    void setEmitMoveEvents(bool on) { m_emitMoveEvent = on; }
};

void press(QWidget* widget, const QPoint& pos)
{
    // sendEvent() delivers before it returns and does not take ownership, so the event can live on
    // the stack and the spies can be read right after the call.
    QMouseEvent event(
        QEvent::MouseButtonPress, pos, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

// QTest::mouseMove sends no event to an offscreen widget.
void drag(QWidget* widget, const QPoint& pos)
{
    // A move names no button of its own; the held left button is in the second, buttons argument.
    // A release is the reverse: it names the left button and holds none.
    QMouseEvent event(QEvent::MouseMove, pos, Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

void release(QWidget* widget, const QPoint& pos)
{
    QMouseEvent event(
        QEvent::MouseButtonRelease, pos, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

} // namespace

class TestMoveableWidget : public QObject
{
    Q_OBJECT

private slots:
    void construction();
    void reportsNothingUnlessItCanMove();
    void reportsClampedMoveAndEnd();
    void staysInsideParent();
    void parentlessLimits();
    void thresholdModeAnnouncesStart();
    void directionHysteresis();
    void elapsedTimer();
};

void TestMoveableWidget::construction()
{
    // A height of 0 leaves the height free, while the width is fixed at 120 from both sides.
    Draggable widget(120, 0, nullptr);
    QCOMPARE(widget.minimumWidth(), 120);
    QCOMPARE(widget.maximumWidth(), 120);
    QCOMPARE(widget.maximumHeight(), QWIDGETSIZE_MAX);
    QVERIFY(QRegularExpression(QStringLiteral("^[0-9a-f]{32}$")).match(widget.id()).hasMatch());
    QVERIFY(widget.testAttribute(Qt::WA_StyledBackground));
    QVERIFY(!widget.testAttribute(Qt::WA_DeleteOnClose));
    QVERIFY(widget.windowFlags() & Qt::FramelessWindowHint);
    QCOMPARE(widget.focusPolicy(), Qt::StrongFocus);
    QVERIFY(widget.hasMouseTracking());
    QVERIFY(widget.acceptDrops());
    QCOMPARE(widget.getState(), int(StateNormal));
    widget.setCanMove(false);
    QVERIFY(!widget.hasMouseTracking());
}

void TestMoveableWidget::reportsNothingUnlessItCanMove()
{
    // The parent is declared before the widget so that the widget is destroyed first. In the other
    // order the parent would delete a child that lives on the stack.
    QWidget parent;
    parent.resize(300, 200);
    Draggable widget(100, 50, &parent);
    // The qualified call places the widget through QWidget and passes by the move() of
    // RMoveableWidget, which does its own reporting.
    widget.QWidget::move(50, 50);
    parent.show();
    QSignalSpy moves(&widget, &RMoveableWidget::signalMove);
    QSignalSpy ends(&widget, &RMoveableWidget::signalMoveEnd);

    press(&widget, QPoint(10, 10));
    drag(&widget, QPoint(40, 30));
    release(&widget, QPoint(40, 30));
    QCOMPARE(moves.count(), 0);
    QCOMPARE(ends.count(), 0);
    QCOMPARE(widget.pos(), QPoint(50, 50));
}

void TestMoveableWidget::reportsClampedMoveAndEnd()
{
    QWidget parent;
    parent.resize(300, 200);
    Draggable widget(100, 50, &parent);
    widget.QWidget::move(50, 50);
    widget.setCanMove(true);
    parent.show();
    QSignalSpy moves(&widget, &RMoveableWidget::signalMove);
    QSignalSpy ends(&widget, &RMoveableWidget::signalMoveEnd);

    // A click without a drag must not count as a move, so there is no end signal either.
    press(&widget, QPoint(10, 10));
    release(&widget, QPoint(10, 10));
    QCOMPARE(moves.count(), 0);
    QCOMPARE(ends.count(), 0);

    press(&widget, QPoint(10, 10));
    QCOMPARE(widget.getOrgPos(), QPoint(50, 50));
    QCOMPARE(widget.getStartPos(), QPoint(10, 10));
    drag(&widget, QPoint(11, 10));
    QCOMPARE(moves.count(), 1);
    // The start position plus the mouse travel: 50 + (11 - 10) = 51.
    QCOMPARE(moves.at(0).at(0).toDouble(), 51.0);
    QCOMPARE(moves.at(0).at(1).toDouble(), 50.0);
    QVERIFY(widget.isMoving());
    QCOMPARE(widget.getCurPos(), QPoint(11, 10));
    // The widget does not move itself.
    QCOMPARE(widget.pos(), QPoint(50, 50));
    release(&widget, QPoint(11, 10));
    QCOMPARE(ends.count(), 1);
    // During the drag getCurPos() gave the mouse point 11, 10; after the release it gives 50, 50,
    // which is where the widget still is.
    QCOMPARE(widget.getCurPos(), QPoint(50, 50));
    QVERIFY(!widget.isMoving());
}

void TestMoveableWidget::staysInsideParent()
{
    QWidget parent;
    parent.resize(300, 200);
    Draggable widget(100, 50, &parent);
    widget.QWidget::move(50, 50);
    widget.setCanMove(true);
    widget.setMinPos(20, 10);
    parent.show();
    QSignalSpy moves(&widget, &RMoveableWidget::signalMove);

    press(&widget, QPoint(10, 10));
    // Unlimited, this would be 50 + 890 = 940. The limit is the parent's size less the widget's:
    // 300 - 100 = 200 across and 200 - 50 = 150 down. The opposite drag stops at the minimum, 20
    // and 10.
    drag(&widget, QPoint(900, 900));
    drag(&widget, QPoint(-900, -900));
    release(&widget, QPoint(-900, -900));
    QCOMPARE(moves.count(), 2);
    QCOMPARE(moves.at(0).at(0).toDouble(), 200.0);
    QCOMPARE(moves.at(0).at(1).toDouble(), 150.0);
    QCOMPARE(moves.at(1).at(0).toDouble(), 20.0);
    QCOMPARE(moves.at(1).at(1).toDouble(), 10.0);

    // A minimum beyond the parent gives way to the parent's edge.
    widget.setMinPos(250, 180);
    QCOMPARE(widget.calMoveX(QPoint(10, 10), 0), 200);
    QCOMPARE(widget.calMoveY(QPoint(10, 10), 0), 150);
}

void TestMoveableWidget::parentlessLimits()
{
    Draggable widget(100, 50, nullptr);
    widget.setCanMove(true);
    // The press sets the point from which calMoveX() and calMoveY() measure; without a parent or a
    // maximum the full 5000 pixels pass.
    press(&widget, QPoint(10, 10));
    QCOMPARE(widget.calMoveX(QPoint(5010, 10), 0), widget.x() + 5000);
    QCOMPARE(widget.calMoveY(QPoint(10, 5010), 0), widget.y() + 5000);

    widget.setMaxPos(800, 600);
    // The maximum bounds the far edge, so the widget's size comes off: 800 - 100 = 700 and 600 -
    // 50 = 550.
    QCOMPARE(widget.calMoveX(QPoint(5010, 10), 0), 700);
    QCOMPARE(widget.calMoveY(QPoint(10, 5010), 0), 550);
    // The second argument is taken off the travel: 5000 - 4500 = 500.
    QCOMPARE(widget.calMoveX(QPoint(5010, 10), 4500), widget.x() + 500);

    // A minimum above the maximum: the maximum.
    widget.setMinPos(900, 700);
    QCOMPARE(widget.calMoveX(QPoint(10, 10), 0), 700);
    QCOMPARE(widget.calMoveY(QPoint(10, 10), 0), 550);
    release(&widget, QPoint(10, 10));
}

void TestMoveableWidget::thresholdModeAnnouncesStart()
{
    QWidget parent;
    parent.resize(400, 300);
    Draggable widget(100, 50, &parent);
    widget.QWidget::move(100, 100);
    widget.setCanMove(true);
    widget.setImmediate(false);
    parent.show();
    QSignalSpy starts(&widget, &RMoveableWidget::signalMoveStart);
    QSignalSpy moves(&widget, &RMoveableWidget::signalMove);
    QSignalSpy ends(&widget, &RMoveableWidget::signalMoveEnd);
    const int threshold = 2 * QApplication::startDragDistance();

    press(&widget, QPoint(10, 10));
    // A travel equal to the threshold is not enough; one pixel more starts the move.
    drag(&widget, QPoint(10 + threshold, 10));
    QCOMPARE(starts.count(), 0);
    QCOMPARE(moves.count(), 0);
    drag(&widget, QPoint(10 + threshold + 1, 10));
    QCOMPARE(starts.count(), 1);
    // The start signal carries the position before the drag, not the one the first move proposes.
    QCOMPARE(starts.at(0).at(0).toDouble(), 100.0);
    QCOMPARE(starts.at(0).at(1).toDouble(), 100.0);
    QCOMPARE(moves.count(), 1);
    // Once started, every movement counts, back inside the threshold too.
    drag(&widget, QPoint(11, 10));
    QCOMPARE(starts.count(), 1);
    QCOMPARE(moves.count(), 2);
    QCOMPARE(moves.at(1).at(0).toDouble(), 101.0);
    release(&widget, QPoint(11, 10));
    QCOMPARE(ends.count(), 1);

    // Under the threshold the whole way: nothing, no end either.
    press(&widget, QPoint(10, 10));
    drag(&widget, QPoint(12, 11));
    release(&widget, QPoint(12, 11));
    QCOMPARE(starts.count(), 1);
    QCOMPARE(moves.count(), 2);
    QCOMPARE(ends.count(), 1);
}

void TestMoveableWidget::directionHysteresis()
{
    QWidget parent;
    parent.resize(600, 400);
    Draggable widget(50, 50, &parent);
    widget.setEmitMoveEvents(true);
    widget.QWidget::move(300, 200);
    parent.show();
    // The spy comes after show(), since Qt delivers the move event of a hidden widget when it is
    // shown, and that one would upset the count below.
    QSignalSpy events(&widget, &RMoveableWidget::signalMoveEvent);

    // Three steps to the left take three steps back to undo: at 280 and 290 the widget already
    // travels right but still counts as moving left, and only 300 clears the flag.
    for (int x : { 290, 280, 270 })
        widget.move(x, 200);
    QVERIFY(widget.is_move_left());
    widget.move(280, 200);
    QVERIFY(widget.is_move_left());
    widget.move(290, 200);
    QVERIFY(widget.is_move_left());
    widget.move(300, 200);
    QVERIFY(!widget.is_move_left());
    QVERIFY(!widget.is_move_up());

    widget.move_y(150);
    QVERIFY(widget.is_move_up());
    QVERIFY(!widget.is_move_left());
    // One step up is undone by one step down.
    widget.move_y(160);
    QVERIFY(!widget.is_move_up());
    QCOMPARE(widget.pos(), QPoint(300, 160));
    QCOMPARE(widget.getStartPosX(), 300);
    QCOMPARE(widget.getEndPosX(), 350);

    // Each move reports twice: from move() and from the move event.
    QCOMPARE(events.count(), 2 * 8);
    QCOMPARE(events.last().at(0).toInt(), 300);
    QCOMPARE(events.last().at(1).toInt(), 160);

    // A press starts the counting afresh.
    widget.move(250, 160);
    QVERIFY(widget.is_move_left());
    press(&widget, QPoint(5, 5));
    QVERIFY(!widget.is_move_left());
    release(&widget, QPoint(5, 5));
}

void TestMoveableWidget::elapsedTimer()
{
    Draggable widget(10, 10, nullptr);
    QCOMPARE(widget.endElpsTimer(), qint64(0));
    widget.startElpsTimer();
    QTest::qWait(20);
    QVERIFY(widget.endElpsTimer() >= 20);
    // Ending also stops the timer, so a second call gives 0, as it does before the first start.
    QCOMPARE(widget.endElpsTimer(), qint64(0));
}

WIDGET_TEST_MAIN(TestMoveableWidget)

#include "tst_moveablewidget.moc"
