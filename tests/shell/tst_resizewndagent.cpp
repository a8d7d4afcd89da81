// RResizeWndAgent: the part of a window under a point, the size and place a
// resize drag gives, the screen limits of a move, and a frameless window
// dragged by its border and interior, offscreen and on a real X server.

#include "shell/resizewndagentmath_p.h"
#include "shell/rresizewndagent.h"
#include "waitfor.h"
#include "widgettest.h"
#include "xdotool.h"

#include <QGuiApplication>
#include <QMainWindow>
#include <QRegularExpression>
#include <QScreen>
#include <QSignalSpy>
#include <QWindow>

#include <memory>

// RT travels through the test tables as a QVariant, in addColumn and QFETCH alike, so it has to be
// a declared metatype. The macro specialises a template and must stay at global scope, ahead of
// its first use.
Q_DECLARE_METATYPE(RT)

namespace {

// QRect counts its far edges inclusively, so right() is 0 + 800 - 1 = 799 and bottom() is 449. The
// expected bands in the table below are worked out from these two values.
const QRect kWindowRect(0, 0, 800, 450);

// A frameless translucent main window with a transparent central widget,
// as a host shows one under the agent.
QMainWindow* makeWindow(const QSize& size, const QPoint& at)
{
    // The window has no parent and is returned hidden, so the caller owns it and can attach the
    // agent before the first show.
    auto* window = new QMainWindow(nullptr, Qt::FramelessWindowHint);
    window->setAttribute(Qt::WA_TranslucentBackground);
    window->setCentralWidget(new QWidget);
    window->resize(size);
    window->move(at);
    return window;
}

} // namespace

// The table tests call the reelkit functions with plain numbers and need no window. The others
// build a window with an agent, drive it through pointerMove(), press() and release(), and read
// the result back from the window. A drag starts with a move to the point to be grabbed, where the
// tests can check the cursor, and only then comes the press.
class TestResizeWndAgent : public QObject
{
    Q_OBJECT

private slots:
    // QtTest runs this after each test function and after each data row, also when a check has
    // failed halfway through a drag.
    void cleanup();

    void partUnderPoint_data();
    void partUnderPoint();
    void resizeStep_data();
    void resizeStep();
    void movePosition_data();
    void movePosition();

    void rightBorderKeepsTheRatio();
    void belowTheMinimumSizeNothingChanges();
    void moveStopsAtTheLimits();
    void hiddenAgentOnlyMoves();
    void paintsItsBorder();
    void realDragResizesAndMoves();

private:
    std::unique_ptr<QMainWindow> m_window;
    // A plain pointer that this class never deletes. It is valid only as long as the window in
    // m_window it was made for.
    RResizeWndAgent* m_agent = nullptr;
    // Returns whether the window was exposed in time. Callers wrap it in QVERIFY, because mouse
    // events and pixel checks mean little on a window that never appeared.
    bool show(const QSize& size, const QPoint& at, float ratio);
    QWindow* handle() const { return m_window->windowHandle(); }
    // Pointer actions at a global point, delivered through the window.
    void pointerMove(const QPoint& global)
    {
        // QTest wants window coordinates, so the global point is mapped at the moment of the call.
        // During a move drag the window's origin changes with each step; mapping afresh keeps the
        // pointer at the intended place on the screen.
        QTest::mouseMove(handle(), handle()->mapFromGlobal(global));
    }
    void press(const QPoint& global)
    {
        // Pressed on the QWindow and not on a widget, so the event takes the usual route through
        // Qt's own dispatch to whatever lies under the point.
        QTest::mousePress(
            handle(), Qt::LeftButton, Qt::NoModifier, handle()->mapFromGlobal(global));
    }
    void release(const QPoint& global)
    {
        QTest::mouseRelease(
            handle(), Qt::LeftButton, Qt::NoModifier, handle()->mapFromGlobal(global));
    }
};

void TestResizeWndAgent::cleanup()
{
    // The window goes between tests, so no size limits, cursor or pressed state of one test
    // reaches the next.
    m_window.reset();
    m_agent = nullptr;
}

bool TestResizeWndAgent::show(const QSize& size, const QPoint& at, float ratio)
{
    // Also destroys a window left from an earlier call, which makes an older m_agent value
    // unusable; the next line replaces it at once.
    m_window.reset(makeWindow(size, at));
    // Created before show(), so the agent is in place for the first paint and the first mouse
    // event. A ratio of 0.0f leaves width and height independent.
    m_agent = new RResizeWndAgent(m_window.get(), ratio);
    m_window->show();
    return QTest::qWaitForWindowExposed(m_window.get());
}

// Each row gives a point, the band width for left and top, the band width for right and bottom,
// and the part expected there. With 7 and 7 the left band covers columns 0 to 6 and the right band
// columns 792 to 798.
void TestResizeWndAgent::partUnderPoint_data()
{
    QTest::addColumn<QPoint>("point");
    QTest::addColumn<int>("leftTop");
    QTest::addColumn<int>("rightBottom");
    QTest::addColumn<RT>("expected");

    // An 800 x 450 window: right() is 799, bottom() 449.
    QTest::newRow("top-left") << QPoint(0, 0) << 7 << 7 << RT::TopLeft;
    // The last point inside both bands: 6 is below 7, while the 7 of the next row is already
    // outside.
    QTest::newRow("top-left, inner end") << QPoint(6, 6) << 7 << 7 << RT::TopLeft;
    QTest::newRow("past the top-left bands") << QPoint(7, 7) << 7 << 7 << RT::None;
    // 799 - 7 = 792 is the first column of the right band.
    QTest::newRow("top-right") << QPoint(792, 0) << 7 << 7 << RT::TopRight;
    // 449 - 7 = 442 is the first row of the bottom band.
    QTest::newRow("bottom-left") << QPoint(0, 442) << 7 << 7 << RT::BottomLeft;
    QTest::newRow("bottom-right") << QPoint(798, 448) << 7 << 7 << RT::BottomRight;
    QTest::newRow("left") << QPoint(3, 200) << 7 << 7 << RT::Left;
    QTest::newRow("right") << QPoint(795, 200) << 7 << 7 << RT::Right;
    QTest::newRow("bottom") << QPoint(400, 445) << 7 << 7 << RT::Bottom;
    QTest::newRow("top") << QPoint(400, 3) << 7 << 7 << RT::Top;
    QTest::newRow("interior") << QPoint(400, 200) << 7 << 7 << RT::None;
    // The bands end before the inclusive right() and bottom().
    QTest::newRow("last column") << QPoint(799, 200) << 7 << 7 << RT::None;
    QTest::newRow("last row") << QPoint(400, 449) << 7 << 7 << RT::None;
    // Column 799 lies outside the right band, so only the top band matches and the corner becomes
    // a plain Top.
    QTest::newRow("last column at the top") << QPoint(799, 2) << 7 << 7 << RT::Top;
    QTest::newRow("last row at the left") << QPoint(2, 449) << 7 << 7 << RT::Left;
    // Corners take their height from the band of their own side.
    QTest::newRow("4 | 10: top-right reaches 10 down") << QPoint(790, 8) << 4 << 10 << RT::TopRight;
    // The left side's band of 4 sets the corner's height: it starts at row 449 - 4 = 445, so row
    // 444 is still Left. A height of 10, as on the right side, would have made it BottomLeft.
    QTest::newRow("4 | 10: bottom-left reaches 4 up") << QPoint(2, 444) << 4 << 10 << RT::Left;
    QTest::newRow("4 | 10: past the left band") << QPoint(5, 200) << 4 << 10 << RT::None;
}

void TestResizeWndAgent::partUnderPoint()
{
    QFETCH(QPoint, point);
    QFETCH(int, leftTop);
    QFETCH(int, rightBottom);
    QFETCH(RT, expected);
    QCOMPARE(reelkit::windowPartAt(point, kWindowRect, leftTop, rightBottom), expected);
}

void TestResizeWndAgent::resizeStep_data()
{
    QTest::addColumn<RT>("part");
    QTest::addColumn<QPoint>("press");
    QTest::addColumn<QPoint>("delta");
    QTest::addColumn<float>("ratio");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QPoint>("pos");

    // An 800 x 450 window at (100, 100).
    const QPoint noMove(0, 0);
    QTest::newRow("right +100, ratio 0.5625")
        << RT::Right << QPoint(896, 300) << QPoint(100, 0) << 0.5625f << QSize(900, 506) << noMove;
    QTest::newRow("right +100") << RT::Right << QPoint(896, 300) << QPoint(100, 0) << 0.0f
                                << QSize(900, 450) << noMove;
    // Applied literally, this ratio would give a height of 900 x 0.001, which is below one pixel.
    // The height stays 450, as with a ratio of 0.
    QTest::newRow("ratio 0.001 is none")
        << RT::Right << QPoint(896, 300) << QPoint(100, 0) << 0.001f << QSize(900, 450) << noMove;
    // The left edge goes to the pointer.
    QTest::newRow("left -50") << RT::Left << QPoint(102, 300) << QPoint(-50, 0) << 0.0f
                              << QSize(850, 450) << QPoint(52, 100);
    QTest::newRow("left -50, ratio 0.5625") << RT::Left << QPoint(102, 300) << QPoint(-50, 0)
                                            << 0.5625f << QSize(850, 478) << QPoint(52, 100);
    QTest::newRow("bottom +45, ratio 0.5625")
        << RT::Bottom << QPoint(400, 546) << QPoint(0, 45) << 0.5625f << QSize(880, 495) << noMove;
    // As on the left side, the place comes from the pointer, 102 - 30 = 72, while the height grows
    // by the distance dragged, 450 + 30 = 480.
    QTest::newRow("top -30") << RT::Top << QPoint(400, 102) << QPoint(0, -30) << 0.0f
                             << QSize(800, 480) << QPoint(100, 72);
    QTest::newRow("bottom-right") << RT::BottomRight << QPoint(896, 546) << QPoint(40, 30) << 0.0f
                                  << QSize(840, 480) << noMove;
    // Corners place the window by its far edge and not by the pointer: the right edge is at 100 +
    // 800 = 900, so x is 900 - 820 = 80, although the pointer is at 82.
    QTest::newRow("bottom-left") << RT::BottomLeft << QPoint(102, 546) << QPoint(-20, 10) << 0.0f
                                 << QSize(820, 460) << QPoint(80, 100);
    // The bottom edge stays at 550, so y is 550 - 460 = 90. The x of 100 is the window's own,
    // since the left edge does not move.
    QTest::newRow("top-right") << RT::TopRight << QPoint(896, 102) << QPoint(20, -10) << 0.0f
                               << QSize(820, 460) << QPoint(100, 90);
    QTest::newRow("top-left") << RT::TopLeft << QPoint(102, 102) << QPoint(-20, -10) << 0.0f
                              << QSize(820, 460) << QPoint(80, 90);
    // A corner under a ratio: the height leads while the width exceeds
    // height x ratio, else the width does.
    QTest::newRow("bottom-right, ratio 0.5625: the height leads")
        << RT::BottomRight << QPoint(896, 546) << QPoint(0, 100) << 0.5625f << QSize(977, 550)
        << noMove;
    // The drag alone would give 300 x 500. As 300 is not above 500 x 2 = 1000, the width is kept
    // and the height becomes 300 x 2 = 600.
    QTest::newRow("bottom-right, ratio 2: the width leads")
        << RT::BottomRight << QPoint(896, 546) << QPoint(-500, 50) << 2.0f << QSize(300, 600)
        << noMove;
    // The height grows to 500 and the width follows as 500 / 0.5625 = 888.9, cut to 888. The far
    // corner at (900, 550) is held, so the place is (900 - 888, 550 - 500) = (12, 50).
    QTest::newRow("top-left, ratio 0.5625: the far corner stays")
        << RT::TopLeft << QPoint(102, 102) << QPoint(0, -50) << 0.5625f << QSize(888, 500)
        << QPoint(12, 50);
    QTest::newRow("none") << RT::None << QPoint(400, 300) << QPoint(30, 30) << 0.0f
                          << QSize(800, 450) << noMove;
}

void TestResizeWndAgent::resizeStep()
{
    QFETCH(RT, part);
    QFETCH(QPoint, press);
    QFETCH(QPoint, delta);
    QFETCH(float, ratio);
    QFETCH(QSize, size);
    QFETCH(QPoint, pos);
    // The pointer's present position comes before the press point in the argument list; swapping
    // the two would turn each drag around. Size and place are those at the press, which is why a
    // step depends only on the total distance.
    const reelkit::WindowResize step = reelkit::windowResize(
        part, press + delta, press, QSize(800, 450), QPoint(100, 100), ratio);
    QCOMPARE(step.size, size);
    QCOMPARE(step.pos, pos);
}

// The largest allowed place is the limit less the window's size: 800 - 400 = 400 across and 600 -
// 300 = 300 down. Each axis is limited by itself, so a wanted (500, 100) keeps its y of 100.
void TestResizeWndAgent::movePosition_data()
{
    QTest::addColumn<QPoint>("wanted");
    QTest::addColumn<QPoint>("expected");

    // A 400 x 300 window within 800 x 600.
    QTest::newRow("inside") << QPoint(100, 100) << QPoint(100, 100);
    QTest::newRow("not negative") << QPoint(-50, -20) << QPoint(0, 0);
    QTest::newRow("right edge at the limit") << QPoint(500, 100) << QPoint(400, 100);
    QTest::newRow("bottom edge at the limit") << QPoint(100, 400) << QPoint(100, 300);
    QTest::newRow("just inside") << QPoint(399, 299) << QPoint(399, 299);
}

void TestResizeWndAgent::movePosition()
{
    QFETCH(QPoint, wanted);
    QFETCH(QPoint, expected);
    QCOMPARE(reelkit::windowPosition(wanted, QSize(400, 300), 800, 600), expected);
}

// Follows a whole drag through the window and checks after each move, because the agent resizes
// while the button is down and not just on release.
void TestResizeWndAgent::rightBorderKeepsTheRatio()
{
    QVERIFY(show(QSize(800, 450), QPoint(0, 0), 0.5625f));
    // Attached after the window is shown, so the counts below cover the drag alone.
    QSignalSpy changes(m_agent, &RResizeWndAgent::signal_change_size);
    const QPoint border = m_window->mapToGlobal(QPoint(796, 225));
    pointerMove(border);
    QCOMPARE(m_window->cursor().shape(), Qt::SizeHorCursor);
    press(border);
    // The pointer leads the window's edge, so QtTest notes each move as
    // outside the window; the press made the window the receiver.
    pointerMove(border + QPoint(50, 0));
    QCOMPARE(m_window->size(), QSize(850, 478));
    QCOMPARE(changes.count(), 1);
    // Distances count from the press and do not add up: 100 pixels from the press give 800 + 100 =
    // 900, not 850 + 100 = 950.
    pointerMove(border + QPoint(100, 0));
    QCOMPARE(m_window->size(), QSize(900, 506));
    QCOMPARE(changes.count(), 2);
    release(border + QPoint(100, 0));
    QCOMPARE(m_window->size(), QSize(900, 506));
    QCOMPARE(m_window->pos(), QPoint(0, 0));
    // The size is fixed at every step: the window keeps it.
    QCOMPARE(m_window->minimumSize(), QSize(900, 506));
    QCOMPARE(m_window->maximumSize(), QSize(900, 506));
    QCOMPARE(changes.count(), 2);
}

// A step that would fall below the window's minimum is dropped whole rather than cut to the
// minimum, and the drag goes on afterwards.
void TestResizeWndAgent::belowTheMinimumSizeNothingChanges()
{
    // Built by hand instead of through show(), because the central widget needs its minimum size
    // before the agent is made and the window appears.
    m_window.reset(makeWindow(QSize(800, 450), QPoint(0, 0)));
    m_window->centralWidget()->setMinimumSize(600, 400);
    m_agent = new RResizeWndAgent(m_window.get(), 0.0f);
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    const QSize minimum = m_window->minimumSizeHint();
    // The hint may exceed 600 by what the window's layout adds. The upper bound keeps a clear
    // distance from the starting width of 800, so both moves below are real shrinking steps.
    QVERIFY(minimum.width() >= 600 && minimum.width() < 700);
    QSignalSpy changes(m_agent, &RResizeWndAgent::signal_change_size);

    const QPoint border = m_window->mapToGlobal(QPoint(796, 225));
    pointerMove(border);
    press(border);
    // One pixel too far: with a minimum of 600 the pointer goes 201 to the left, which would leave
    // a width of 599.
    pointerMove(border - QPoint(800 - minimum.width() + 1, 0));
    QCOMPARE(m_window->size(), QSize(800, 450));
    QCOMPARE(changes.count(), 0);
    // One pixel back, within the same press, gives exactly the minimum, and that is accepted.
    pointerMove(border - QPoint(800 - minimum.width(), 0));
    QCOMPARE(m_window->size(), QSize(minimum.width(), 450));
    QCOMPARE(changes.count(), 1);
    release(border);
}

void TestResizeWndAgent::moveStopsAtTheLimits()
{
    // The limits are those of the last screen (offscreen: 800 x 600).
    const QRect screen = QGuiApplication::screens().last()->geometry();
    // Built from x() + width() because right() is one less; the window may touch this exclusive
    // edge.
    const QPoint limits(screen.x() + screen.width(), screen.y() + screen.height());
    QVERIFY(show(QSize(400, 300), QPoint(100, 100), 0.0f));
    QSignalSpy changes(m_agent, &RResizeWndAgent::signal_change_size);
    const QPoint inside = m_window->mapToGlobal(QPoint(200, 150));
    pointerMove(inside);
    QCOMPARE(m_window->cursor().shape(), Qt::ArrowCursor);
    press(inside);
    pointerMove(inside + QPoint(50, 20));
    QCOMPARE(m_window->pos(), QPoint(150, 120));
    // A whole screen further than the grab point, so both axes overshoot. On 800 x 600 the window
    // stops at (400, 300).
    pointerMove(inside + limits);
    QCOMPARE(m_window->pos(), limits - QPoint(400, 300));
    pointerMove(inside - limits);
    QCOMPARE(m_window->pos(), QPoint(0, 0));
    release(inside - limits);
    QCOMPARE(m_window->size(), QSize(400, 300));
    QCOMPARE(changes.count(), 0);

    // A direct call obeys the same limits as a drag: x goes from -10 to 0, and y from the lower
    // limit up by the window's height of 300.
    m_agent->move_pos(QPoint(-10, limits.y()));
    QCOMPARE(m_window->pos(), QPoint(0, limits.y() - 300));
}

// With the agent hidden, a press on the border counts as one in the interior: it moves the window
// and leaves its size alone.
void TestResizeWndAgent::hiddenAgentOnlyMoves()
{
    QVERIFY(show(QSize(400, 300), QPoint(100, 100), 0.0f));
    QSignalSpy changes(m_agent, &RResizeWndAgent::signal_change_size);
    const QPoint border = m_window->mapToGlobal(QPoint(396, 150));
    // Gets the resize cursor first, so that the arrow checked below can only come from hiding the
    // agent.
    pointerMove(border);
    QCOMPARE(m_window->cursor().shape(), Qt::SizeHorCursor);

    m_agent->set_hide(true);
    // The cursor is looked at after a fresh mouse move, so the pointer is shifted by one pixel to
    // produce one over the border.
    pointerMove(border + QPoint(0, 1));
    QCOMPARE(m_window->cursor().shape(), Qt::ArrowCursor);
    press(border);
    pointerMove(border + QPoint(-50, 20));
    release(border + QPoint(-50, 20));
    QCOMPARE(m_window->size(), QSize(400, 300));
    QCOMPARE(m_window->pos(), QPoint(50, 120));
    QCOMPARE(changes.count(), 0);
}

// Reads painted pixels, one on the left border, one on the top border and one in the interior, for
// each state of the agent. Alpha tells a fully transparent pixel (0) from the faintest painted one
// (1).
void TestResizeWndAgent::paintsItsBorder()
{
    QVERIFY(show(QSize(400, 300), QPoint(100, 100), 0.0f));
    const QColor border(175, 95, 255);
    QVERIFY(widgettest::near(widgettest::pixelAt(m_window.get(), QPoint(1, 150)), border));
    QVERIFY(widgettest::near(widgettest::pixelAt(m_window.get(), QPoint(200, 1)), border));
    QCOMPARE(widgettest::pixelAt(m_window.get(), QPoint(100, 100)).alpha(), 0);

    // Without the border the window is still (barely) there for the mouse.
    m_agent->set_paint_resize_border(false);
    QCOMPARE(widgettest::pixelAt(m_window.get(), QPoint(1, 150)).alpha(), 1);
    QCOMPARE(widgettest::pixelAt(m_window.get(), QPoint(100, 100)).alpha(), 1);

    m_agent->set_paint_resize_border(true);
    // Hiding wins over the border setting: although the border was just switched on again, nothing
    // is painted, not even the alpha of 1.
    m_agent->set_hide(true);
    QCOMPARE(widgettest::pixelAt(m_window.get(), QPoint(1, 150)).alpha(), 0);
}

void TestResizeWndAgent::realDragResizesAndMoves()
{
    REQUIRE_X11();
    QVERIFY(show(QSize(800, 450), QPoint(100, 100), 0.5625f));
    settleX();
    QVERIFY(waitFor([&] { return xwininfoGeometry(m_window->winId()).size() == QSize(800, 450); }));
    // Read from the server, since a window manager need not honour the requested (100, 100). The
    // drag points below start from where the window really is.
    const QRect start = xwininfoGeometry(m_window->winId());

    // The right border, 100 pixels to the right.
    const QPoint border(start.x() + 796, start.y() + 225);
    QVERIFY(xdrag(border, border + QPoint(100, 0)));
    // Input reaches the program asynchronously, and the server learns the new size later still, so
    // Qt's size and the server's geometry are waited for one after the other.
    QVERIFY(waitFor([&] { return m_window->size() == QSize(900, 506); }));
    QVERIFY(waitFor([&] { return xwininfoGeometry(m_window->winId()).size() == QSize(900, 506); }));
    QCOMPARE(xwininfoGeometry(m_window->winId()).topLeft(), start.topLeft());

    // The interior, far past the bottom-right corner of the 1280 x 1024
    // screen: the window stops at its edges.
    const QPoint inside(start.x() + 450, start.y() + 253);
    QVERIFY(xdrag(inside, QPoint(1279, 1023)));
    // That is (380, 518). Unlimited, the drag would put the corner at (1279 - 450, 1023 - 253) =
    // (829, 770), well beyond it on both axes.
    const QRect expected(1280 - 900, 1024 - 506, 900, 506);
    QVERIFY(waitFor([&] { return xwininfoGeometry(m_window->winId()) == expected; }));

    // And back past the top-left corner: never a negative position.
    const QPoint again(expected.x() + 450, expected.y() + 253);
    // The grab point is 450 and 253 pixels into the window, so without the limit the corner would
    // end at (-450, -253).
    QVERIFY(xdrag(again, QPoint(0, 0)));
    QVERIFY(waitFor([&] { return xwininfoGeometry(m_window->winId()).topLeft() == QPoint(0, 0); }));
    QCOMPARE(xwininfoGeometry(m_window->winId()).size(), QSize(900, 506));
}

WIDGET_TEST_MAIN(TestResizeWndAgent)
#include "tst_resizewndagent.moc"
