// RResizeControl: where its fractions place it, how its width, height and
// position follow a drag under the ratio and border rules, and the drags,
// keys and reports of a real box over a 1000 x 500 parent.

#include "shell/resizecontrolmath_p.h"
#include "shell/rresizecontrol.h"
#include "widgettest.h"

#include <QLineEdit>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QWindow>

#include <memory>

using reelkit::BoxFractions;
using reelkit::BoxPart;

// A type must be known to the meta-type system before QVariant can hold it. BoxPart needs this as
// a data column of partUnderPointer_data(). The macro has to stand at global scope, outside the
// anonymous namespace below.
Q_DECLARE_METATYPE(BoxPart)
Q_DECLARE_METATYPE(QMouseEvent*)

namespace {

// One pixel is 0.001 of the width and 0.002 of the height, so a calculation that mixes up the two
// sides gives a visibly different result.
const QSize kParent(1000, 500);
// The parent lies inside a larger window, so drags past its edges stay on
// the window.
const QPoint kParentAt(200, 150);
// Where quarter fractions put the box on that parent.
const QRect kQuarterBox(250, 125, 500, 250);

// One emission of signalSizeChange, with its arguments in signal order. bottom and right are
// distances from the parent's far edges, not coordinates: a box ending at x = 750 has right =
// 0.25. finished is false for the moves of a drag and true once the change is complete.
struct Report
{
    float top, left, bottom, right;
    bool finished;
};

// The index must be below spy.count(). The values are filled in by position, so the order of the
// fields in Report has to stay that of the signal's arguments.
Report reportAt(const QSignalSpy& spy, int i)
{
    const QList<QVariant>& args = spy.at(i);
    return { args.at(0).toFloat(), args.at(1).toFloat(), args.at(2).toFloat(), args.at(3).toFloat(),
        args.at(4).toBool() };
}

int countFinished(const QSignalSpy& spy, bool finished)
{
    int n = 0;
    for (int i = 0; i < spy.count(); ++i)
        n += reportAt(spy, i).finished == finished ? 1 : 0;
    return n;
}

} // namespace

// The tests up to fractionsOfAnEmptyParent() call the reelkit functions directly, with kParent as
// the parent's size. The later ones work on RResizeControl widgets, and those that send input call
// showBox() first.
class TestResizeControl : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    // Qt Test runs init() and cleanup() around every data row, not just every function, so no row
    // sees a box that an earlier one has moved.
    void init();
    void cleanup();

    void placement_data();
    void placement();
    void widthFollows_data();
    void widthFollows();
    void heightFollows_data();
    void heightFollows();
    void position_data();
    void position();
    void sizeWithRatio_data();
    void sizeWithRatio();
    void partUnderPointer_data();
    void partUnderPointer();
    void fractionsOfAnEmptyParent();

    void placesAndReports();
    void drag_data();
    void drag();
    void dragLimits_data();
    void dragLimits();
    void arrowKeysAfterAClick();
    void zeroSizeParentReportsNothing();

private:
    // Owns the whole widget tree. The plain pointers below refer to its descendants, which Qt
    // deletes together with it.
    std::unique_ptr<QWidget> m_window;
    QWidget* m_parent = nullptr;
    QLineEdit* m_focusSink = nullptr;
    RResizeControl* m_box = nullptr;
    // The window shown and active, the box at the quarter fractions of its
    // 1000 x 500 parent and a line edit holding the focus.
    bool showBox();
    // The handle is null until the native window exists, so the pointer helpers and key clicks may
    // only be used after the window is shown.
    QWindow* window() const { return m_window->windowHandle(); }
    // Pointer actions at a point of the parent.
    void move(const QPoint& at) { QTest::mouseMove(window(), at + kParentAt); }
    // Adding kParentAt turns a point of the parent into one of the window, which works because the
    // parent is a direct child of the window. The event goes to the window rather than the box, so
    // Qt itself finds the widget under the pointer and keeps sending it the moves until the
    // release, even outside its bounds.
    void press(const QPoint& at)
    {
        QTest::mousePress(window(), Qt::LeftButton, Qt::NoModifier, at + kParentAt);
    }
    void release(const QPoint& at)
    {
        QTest::mouseRelease(window(), Qt::LeftButton, Qt::NoModifier, at + kParentAt);
    }
};

void TestResizeControl::initTestCase()
{
    // Registers the pointer type at run time, before a QSignalSpy has to store a signal argument
    // of that type.
    qRegisterMetaType<QMouseEvent*>();
}

void TestResizeControl::init()
{
    m_window.reset(new QWidget);
    m_window->setFixedSize(1500, 900);
    m_parent = new QWidget(m_window.get());
    m_parent->setGeometry(QRect(kParentAt, kParent));
    // A sibling of the box's parent, placed above it at y 0 to 24, so it never lies under the
    // drags and can hold the focus in place of the box.
    m_focusSink = new QLineEdit(m_window.get());
    m_focusSink->setGeometry(0, 0, 100, 24);
    m_box = new RResizeControl(m_parent);
}

void TestResizeControl::cleanup()
{
    m_window.reset();
    m_box = nullptr;
}

// Returns a result instead of using QVERIFY inside, because QVERIFY would only leave this helper
// and the calling test would run on. Callers wrap the call in QVERIFY.
bool TestResizeControl::showBox()
{
    m_window->move(0, 0);
    m_window->show();
    m_window->activateWindow();
    // Focus and key events depend on an active window, so the focus is set only after activation
    // has been confirmed.
    if (!QTest::qWaitForWindowActive(m_window.get()))
        return false;
    m_focusSink->setFocus();
    // The last argument is false, so this placement emits no report.
    m_box->setSizeAndPosPercent(0.25f, 0.25f, 0.25f, 0.25f, false);
    return m_box->geometry() == kQuarterBox;
}

void TestResizeControl::placement_data()
{
    QTest::addColumn<float>("top");
    QTest::addColumn<float>("left");
    QTest::addColumn<float>("bottom");
    QTest::addColumn<float>("right");
    QTest::addColumn<float>("ratio");
    QTest::addColumn<bool>("checkBorder");
    QTest::addColumn<QRect>("expected");

    // The ratio is height divided by width, and 0 switches it off. The quarter box is 500 x 250,
    // which is already 0.5. At ratio 1 a width of 500 would need 500 pixels of height, so the
    // height of 250 is kept and the width becomes 250 / 1 = 250; at ratio 2 it becomes 250 / 2 =
    // 125.
    QTest::newRow("quarters") << 0.25f << 0.25f << 0.25f << 0.25f << 0.0f << false << kQuarterBox;
    QTest::newRow("quarters, ratio 0.5 fits")
        << 0.25f << 0.25f << 0.25f << 0.25f << 0.5f << false << kQuarterBox;
    QTest::newRow("quarters, ratio 1 narrows")
        << 0.25f << 0.25f << 0.25f << 0.25f << 1.0f << false << QRect(250, 125, 250, 250);
    QTest::newRow("quarters, ratio 2 narrows further")
        << 0.25f << 0.25f << 0.25f << 0.25f << 2.0f << false << QRect(250, 125, 125, 250);
    // 0.1 is a little more than a tenth in single precision: the far edges
    // truncate a pixel short.
    QTest::newRow("tenths lose a pixel")
        << 0.1f << 0.1f << 0.1f << 0.1f << 0.0f << false << QRect(100, 50, 799, 399);
    // Negative fractions reach outside the parent. The left edge is -0.1 * 1000 = -100 and the
    // right edge (1 + 0.2) * 1000 = 1200, which makes 1300 wide; likewise -50 to 600 makes 650
    // high. With the border check each edge is cut back to the parent.
    QTest::newRow("beyond the parent")
        << -0.1f << -0.1f << -0.2f << -0.2f << 0.0f << false << QRect(-100, -50, 1300, 650);
    QTest::newRow("beyond the parent, check border")
        << -0.1f << -0.1f << -0.2f << -0.2f << 0.0f << true << QRect(0, 0, 1000, 500);
    // A flat ratio would leave 4 pixels: the height is held at 20 and the
    // width stays what the fractions give.
    QTest::newRow("flat ratio keeps 20 high")
        << 0.25f << 0.25f << 0.25f << 0.25f << 0.01f << false << QRect(250, 125, 500, 20);
    // An 11 x 11 box: the ratio's 20-pixel floor cannot outgrow the room.
    QTest::newRow("tiny box under a ratio")
        << 0.5f << 0.5f << 0.4765625f << 0.48828125f << 1.0f << false << QRect(500, 250, 11, 11);
}

void TestResizeControl::placement()
{
    QFETCH(float, top);
    QFETCH(float, left);
    QFETCH(float, bottom);
    QFETCH(float, right);
    QFETCH(float, ratio);
    QFETCH(bool, checkBorder);
    QFETCH(QRect, expected);
    const BoxFractions fractions { top, left, bottom, right };
    QCOMPARE(reelkit::boxFromFractions(fractions, kParent, ratio, checkBorder), expected);
}

void TestResizeControl::widthFollows_data()
{
    QTest::addColumn<QRect>("box");
    QTest::addColumn<float>("ratio");
    QTest::addColumn<bool>("checkBorder");
    QTest::addColumn<int>("wanted");
    QTest::addColumn<QSize>("expected");

    QTest::newRow("free") << kQuarterBox << 0.0f << false << 600 << QSize(600, 250);
    QTest::newRow("at least 20") << kQuarterBox << 0.0f << false << 5 << QSize(20, 250);
    // Without a ratio or border check the limit is the parent's full width, not the room beside
    // the box, so the box may stick out at the right. The border check lowers the limit to 1000 -
    // 250 = 750.
    QTest::newRow("at most the parent's width")
        << kQuarterBox << 0.0f << false << 1500 << QSize(1000, 250);
    QTest::newRow("check border: to the right edge")
        << kQuarterBox << 0.0f << true << 900 << QSize(750, 250);
    QTest::newRow("ratio 0.5") << kQuarterBox << 0.5f << false << 600 << QSize(600, 300);
    // With a ratio the room counts even without the border check: the width is cut to 1000 - 250 =
    // 750 and the height to 500 - 125 = 375, and the ratio is given up. In the next row the border
    // check keeps the ratio instead, so the height limit of 375 also sets the width to 375.
    QTest::newRow("ratio 1, cut to the room")
        << kQuarterBox << 1.0f << false << 900 << QSize(750, 375);
    QTest::newRow("ratio 1, check border: the height limits")
        << kQuarterBox << 1.0f << true << 600 << QSize(375, 375);
    // 900 is cut to 750, and 750 * 0.5 = 375 just fills the height that is left.
    QTest::newRow("ratio 0.5, check border: exactly the room")
        << kQuarterBox << 0.5f << true << 900 << QSize(750, 375);
    // 10 pixels of room at the right: the taller side wins and the width
    // follows the ratio again.
    QTest::newRow("ratio 0.5, no room at the right")
        << QRect(990, 125, 500, 250) << 0.5f << false << 600 << QSize(600, 300);
}

void TestResizeControl::widthFollows()
{
    QFETCH(QRect, box);
    QFETCH(float, ratio);
    QFETCH(bool, checkBorder);
    QFETCH(int, wanted);
    QFETCH(QSize, expected);
    QCOMPARE(reelkit::boxSizeForWidth(wanted, box, kParent, ratio, checkBorder), expected);
}

void TestResizeControl::heightFollows_data()
{
    QTest::addColumn<QRect>("box");
    QTest::addColumn<float>("ratio");
    QTest::addColumn<bool>("checkBorder");
    QTest::addColumn<int>("wanted");
    QTest::addColumn<QSize>("expected");

    QTest::newRow("free") << kQuarterBox << 0.0f << false << 300 << QSize(500, 300);
    QTest::newRow("at least 20") << kQuarterBox << 0.0f << false << 5 << QSize(500, 20);
    QTest::newRow("check border: to the bottom edge")
        << kQuarterBox << 0.0f << true << 400 << QSize(500, 375);
    // Here the height leads and the width is derived by division: 300 / 0.5 = 600.
    QTest::newRow("ratio 0.5") << kQuarterBox << 0.5f << false << 300 << QSize(600, 300);
    QTest::newRow("ratio 0.5, check border")
        << kQuarterBox << 0.5f << true << 450 << QSize(750, 375);
    // The height is cut to 375, and 375 / 2 = 187.5 truncates to 187. In the row after it, 300 /
    // 0.25 = 1200 exceeds the 750 available, so the width becomes 750 and the height 750 * 0.25 =
    // 187.5, again 187.
    QTest::newRow("ratio 2, check border") << kQuarterBox << 2.0f << true << 400 << QSize(187, 375);
    // The width limits first, the height follows it.
    QTest::newRow("ratio 0.25, check border: the width limits")
        << kQuarterBox << 0.25f << true << 300 << QSize(750, 187);
}

void TestResizeControl::heightFollows()
{
    QFETCH(QRect, box);
    QFETCH(float, ratio);
    QFETCH(bool, checkBorder);
    QFETCH(int, wanted);
    QFETCH(QSize, expected);
    QCOMPARE(reelkit::boxSizeForHeight(wanted, box, kParent, ratio, checkBorder), expected);
}

void TestResizeControl::position_data()
{
    QTest::addColumn<QRect>("box");
    QTest::addColumn<bool>("checkBorder");
    QTest::addColumn<QPoint>("wanted");
    QTest::addColumn<QPoint>("expected");

    QTest::newRow("inside") << kQuarterBox << false << QPoint(300, 200) << QPoint(300, 200);
    QTest::newRow("not past 0") << kQuarterBox << false << QPoint(-30, -40) << QPoint(0, 0);
    // The top-left corner stops at 1000 - 20 = 980 and 500 - 20 = 480, so a part of the box can
    // still be grabbed.
    QTest::newRow("20 pixels remain")
        << kQuarterBox << false << QPoint(2000, 900) << QPoint(980, 480);
    QTest::newRow("check border: wholly inside")
        << kQuarterBox << true << QPoint(600, 300) << QPoint(500, 250);
    // The largest position that fits would be 1000 - 1200 = -200, below the lower limit of 0. The
    // lower limit wins and the box starts at the origin.
    QTest::newRow("check border: a box larger than the parent")
        << QRect(0, 0, 1200, 600) << true << QPoint(100, 100) << QPoint(0, 0);
}

void TestResizeControl::position()
{
    QFETCH(QRect, box);
    QFETCH(bool, checkBorder);
    QFETCH(QPoint, wanted);
    QFETCH(QPoint, expected);
    QCOMPARE(reelkit::boxPosition(wanted, box, kParent, checkBorder), expected);
}

void TestResizeControl::sizeWithRatio_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<float>("ratio");
    QTest::addColumn<bool>("byWidth");
    QTest::addColumn<QSize>("expected");

    // Without a ratio the size comes back untouched; even the 20-pixel minimum is not applied.
    QTest::newRow("no ratio") << QSize(5, 7) << 0.0f << true << QSize(5, 7);
    // The side that does not lead is ignored on input: the height of 1 is replaced by 100 * 0.5 =
    // 50.
    QTest::newRow("by width") << QSize(100, 1) << 0.5f << true << QSize(100, 50);
    // 100 * 0.1 gives 10, which is raised to 20 while the width stays 100, so the minimum takes
    // precedence over the ratio.
    QTest::newRow("by width, 20 high at least") << QSize(100, 1) << 0.1f << true << QSize(100, 20);
    QTest::newRow("by width, 20 wide at least") << QSize(5, 1) << 1.0f << true << QSize(20, 20);
    QTest::newRow("by height") << QSize(1, 100) << 0.5f << false << QSize(200, 100);
}

void TestResizeControl::sizeWithRatio()
{
    QFETCH(QSize, size);
    QFETCH(float, ratio);
    QFETCH(bool, byWidth);
    QFETCH(QSize, expected);
    QCOMPARE(reelkit::sizeWithRatio(size.width(), size.height(), ratio, byWidth), expected);
}

void TestResizeControl::partUnderPointer_data()
{
    QTest::addColumn<QPoint>("point");
    QTest::addColumn<BoxPart>("expected");

    // A 100 x 60 box.
    QTest::newRow("top-left corner") << QPoint(0, 0) << BoxPart::TopLeft;
    // Corners are 20-pixel squares and edge strips are 10 pixels deep. (19, 19) is the last point
    // of the corner and already beyond both strips. Where a corner and a strip overlap, as at (0,
    // 0), the corner wins.
    QTest::newRow("top-left corner, inner end") << QPoint(19, 19) << BoxPart::TopLeft;
    QTest::newRow("top-right corner") << QPoint(99, 0) << BoxPart::TopRight;
    // The far corners begin at 100 - 20 = 80 across.
    QTest::newRow("top-right corner, inner end") << QPoint(80, 19) << BoxPart::TopRight;
    QTest::newRow("bottom-right corner") << QPoint(99, 59) << BoxPart::BottomRight;
    QTest::newRow("bottom-left corner") << QPoint(0, 59) << BoxPart::BottomLeft;
    QTest::newRow("left strip") << QPoint(9, 30) << BoxPart::Left;
    QTest::newRow("past the left strip") << QPoint(10, 30) << BoxPart::Interior;
    QTest::newRow("top strip") << QPoint(50, 5) << BoxPart::Top;
    // The first column of the right strip is 100 - 10 = 90; the first row of the bottom strip is
    // 60 - 10 = 50.
    QTest::newRow("right strip") << QPoint(90, 30) << BoxPart::Right;
    QTest::newRow("bottom strip") << QPoint(50, 50) << BoxPart::Bottom;
    QTest::newRow("interior") << QPoint(50, 30) << BoxPart::Interior;
}

void TestResizeControl::partUnderPointer()
{
    QFETCH(QPoint, point);
    QFETCH(BoxPart, expected);
    QCOMPARE(reelkit::boxPartAt(point, QSize(100, 60)), expected);
}

void TestResizeControl::fractionsOfAnEmptyParent()
{
    const auto quarter = reelkit::boxFractions(kQuarterBox, kParent);
    QVERIFY(quarter);
    QCOMPARE(quarter->top, 0.25f);
    QCOMPARE(quarter->left, 0.25f);
    QCOMPARE(quarter->bottom, 0.25f);
    QCOMPARE(quarter->right, 0.25f);
    // A fraction of a side of length 0 is undefined, so the result is empty. Each side is tried
    // separately, because one zero side is enough.
    QVERIFY(!reelkit::boxFractions(QRect(0, 10, 0, 20), QSize(0, 500)));
    QVERIFY(!reelkit::boxFractions(QRect(10, 0, 20, 0), QSize(1000, 0)));
}

void TestResizeControl::placesAndReports()
{
    m_window->show();
    // The spy is connected before the first placement, so it would also catch a report that should
    // not be sent.
    QSignalSpy reports(m_box, &RResizeControl::signalSizeChange);
    m_box->setSizeAndPosPercent(0.25f, 0.25f, 0.25f, 0.25f, false);
    QCOMPARE(m_box->geometry(), kQuarterBox);
    // The last argument of setSizeAndPosPercent() decides whether the placement is reported.
    QCOMPARE(reports.count(), 0);
    m_box->setSizeAndPosPercent(0.1f, 0.1f, 0.1f, 0.1f, true);
    QCOMPARE(m_box->geometry(), QRect(100, 50, 799, 399));
    QCOMPARE(reports.count(), 1);
    m_box->setSizeAndPosPercent(0.25f, 0.25f, 0.25f, 0.25f, true);
    QCOMPARE(reports.count(), 2);
    const Report quarter = reportAt(reports, 1);
    QCOMPARE(quarter.top, 0.25f);
    QCOMPARE(quarter.left, 0.25f);
    QCOMPARE(quarter.bottom, 0.25f);
    QCOMPARE(quarter.right, 0.25f);
    QVERIFY(quarter.finished);

    // A ratio places the box again and reports it.
    m_box->setWHRatio(1.0f);
    QCOMPARE(m_box->geometry(), QRect(250, 125, 250, 250));
    QCOMPARE(reports.count(), 3);
    // The narrowed box ends at 250 + 250 = 500, so the right fraction grows from 0.25 to 1 - 500 /
    // 1000 = 0.5.
    QCOMPARE(reportAt(reports, 2).right, 0.5f);
}

void TestResizeControl::drag_data()
{
    QTest::addColumn<float>("ratio");
    // Where the pointer hovers and presses, in the box; then where it
    // moves, in the parent.
    QTest::addColumn<QPoint>("press");
    QTest::addColumn<QList<QPoint>>("moves");
    QTest::addColumn<QRect>("expected");

    // The edge goes to the pointer instead of moving by the distance dragged: 845 - 250 = 595,
    // although the press was 5 pixels inside the edge.
    QTest::newRow("right edge") << 0.0f << QPoint(495, 125) << QList<QPoint> { { 845, 250 } }
                                << QRect(250, 125, 595, 250);
    // The second move asks for 260 - 250 = 10 pixels and gets 20; the left edge stays put.
    QTest::newRow("right edge, 20 wide at least")
        << 0.0f << QPoint(495, 125) << QList<QPoint> { { 845, 250 }, { 260, 250 } }
        << QRect(250, 125, 20, 250);
    // The opposite edge is fixed at 750, so the width is 750 - 153 = 597. The corner row below
    // does this on both axes: 750 - 205 = 545 and 375 - 100 = 275.
    QTest::newRow("left edge") << 0.0f << QPoint(3, 125) << QList<QPoint> { { 153, 250 } }
                               << QRect(153, 125, 597, 250);
    QTest::newRow("top-left corner")
        << 0.0f << QPoint(5, 5) << QList<QPoint> { { 205, 100 } } << QRect(205, 100, 545, 275);
    // Width first (595 x 297), then the height (295) sets the width again.
    QTest::newRow("bottom-right corner, ratio 0.5")
        << 0.5f << QPoint(495, 245) << QList<QPoint> { { 845, 420 } } << QRect(250, 125, 590, 295);
    // Inside, the box moves by the distance dragged. The press is at (500, 250) in the parent, so
    // the move is +50 and -20, taking (250, 125) to (300, 105).
    QTest::newRow("interior") << 0.0f << QPoint(250, 125) << QList<QPoint> { { 550, 230 } }
                              << QRect(300, 105, 500, 250);
}

void TestResizeControl::drag()
{
    QFETCH(float, ratio);
    QFETCH(QPoint, press);
    QFETCH(QList<QPoint>, moves);
    QFETCH(QRect, expected);
    QVERIFY(showBox());
    // The quarter box already has the ratio 0.5 used here, so setting it must not change the
    // geometry. The spies are created afterwards, so that reports from this setup are not counted.
    if (ratio > 0)
        m_box->setWHRatio(ratio);
    QCOMPARE(m_box->geometry(), kQuarterBox);
    QSignalSpy reports(m_box, &RResizeControl::signalSizeChange);
    QSignalSpy releases(m_box, &RResizeControl::signalMouseRelease);

    const QPoint at = m_box->mapToParent(press);
    move(at);
    // The fetched point named press hides the member function, hence the explicit this.
    this->press(at);
    for (const QPoint& point : moves)
        move(point);
    QCOMPARE(m_box->geometry(), expected);
    // Each move yields exactly one unfinished report, even when a limit stops the box.
    QCOMPARE(countFinished(reports, false), moves.size());
    QCOMPARE(countFinished(reports, true), 0);
    // Released where the last move ended, so the release adds the finished report without changing
    // the geometry.
    release(moves.last());
    QCOMPARE(countFinished(reports, true), 1);
    QCOMPARE(releases.count(), 1);
    QCOMPARE(m_box->geometry(), expected);
    const Report last = reportAt(reports, reports.count() - 1);
    QVERIFY(last.finished);
    QCOMPARE(last.left, float(expected.x()) / 1000.0f);
    // Uses x + width because QRect::right() is one pixel less. For the first row this is 1 - 845 /
    // 1000 = 0.155.
    QCOMPARE(last.right, 1.0f - float(expected.x() + expected.width()) / 1000.0f);
    QCOMPARE(last.bottom, 1.0f - float(expected.y() + expected.height()) / 500.0f);
}

void TestResizeControl::dragLimits_data()
{
    QTest::addColumn<bool>("checkBorder");
    QTest::addColumn<QPoint>("to");
    QTest::addColumn<QPoint>("expected");

    // The interior is pressed at the parent's (500, 250).
    QTest::newRow("20 pixels remain at the right and bottom")
        << false << QPoint(1250, 700) << QPoint(980, 480);
    QTest::newRow("not past the left and top") << false << QPoint(-150, -100) << QPoint(0, 0);
    QTest::newRow("check border: inside at the right and bottom")
        << true << QPoint(1250, 700) << QPoint(500, 250);
    QTest::newRow("check border: inside at the left and top")
        << true << QPoint(-150, -100) << QPoint(0, 0);
}

void TestResizeControl::dragLimits()
{
    QFETCH(bool, checkBorder);
    QFETCH(QPoint, to);
    QFETCH(QPoint, expected);
    QVERIFY(showBox());
    m_box->setCheckBorder(checkBorder, true);
    const QPoint at(500, 250);
    move(at);
    press(at);
    move(to);
    release(to);
    QCOMPARE(m_box->pos(), expected);
    // Reaching a limit must stop the box, not shrink it.
    QCOMPARE(m_box->size(), kQuarterBox.size());
}

void TestResizeControl::arrowKeysAfterAClick()
{
    QVERIFY(showBox());
    QSignalSpy reports(m_box, &RResizeControl::signalSizeChange);
    // The keys go where the focus is: not to a box nobody clicked.
    QTest::keyClick(window(), Qt::Key_Left);
    QCOMPARE(m_box->pos(), kQuarterBox.topLeft());
    QCOMPARE(reports.count(), 0);

    const QPoint inside = m_box->mapToParent(QPoint(250, 125));
    move(inside);
    press(inside);
    release(inside);
    QVERIFY(m_box->hasFocus());
    // Drops whatever the click itself reported, so that only key presses are counted from here.
    reports.clear();
    QTest::keyClick(window(), Qt::Key_Left);
    QCOMPARE(m_box->pos(), QPoint(249, 125));
    QCOMPARE(reports.count(), 1);
    QVERIFY(reportAt(reports, 0).finished);
    // One key press moves the box by one pixel: 249 / 1000 = 0.249.
    QCOMPARE(reportAt(reports, 0).left, 0.249f);
    QTest::keyClick(window(), Qt::Key_Down);
    QTest::keyClick(window(), Qt::Key_Down);
    QTest::keyClick(window(), Qt::Key_Right);
    QTest::keyClick(window(), Qt::Key_Right);
    QTest::keyClick(window(), Qt::Key_Up);
    // From (249, 125), two steps right give 251, and two down and one up give 126. Those five
    // presses and the first one make six reports.
    QCOMPARE(m_box->pos(), QPoint(251, 126));
    QCOMPARE(reports.count(), 6);
    // Another key moves nothing and reports nothing.
    QTest::keyClick(window(), Qt::Key_A);
    QCOMPARE(reports.count(), 6);
}

void TestResizeControl::zeroSizeParentReportsNothing()
{
    auto* empty = new QWidget(m_parent);
    // Only the width is 0; the height is a normal 500.
    empty->setGeometry(0, 0, 0, 500);
    auto* box = new RResizeControl(empty);
    m_window->show();
    QSignalSpy reports(box, &RResizeControl::signalSizeChange);
    // This call asks for a report, so the silence checked below comes from the empty parent.
    box->setSizeAndPosPercent(0.25f, 0.25f, 0.25f, 0.25f, true);
    box->setWHRatio(0.5f);
    box->setCheckBorder(true, true);
    QCOMPARE(reports.count(), 0);

    // The fractions asked for were kept, not replaced by those of an empty
    // parent: with room again the box lies where they say.
    box->setWHRatio(0.0f);
    box->setCheckBorder(false, false);
    empty->resize(kParent);
    // Places the box again from the stored fractions for the new parent size, without a report.
    box->updateSize();
    QCOMPARE(box->geometry(), kQuarterBox);
    QCOMPARE(reports.count(), 0);

    // Without a parent the box places and reports nothing.
    RResizeControl alone;
    QSignalSpy aloneReports(&alone, &RResizeControl::signalSizeChange);
    // The geometry of a fresh widget is not a fixed value, so it is recorded here and compared
    // after the calls.
    const QRect before = alone.geometry();
    alone.setSizeAndPosPercent(0.25f, 0.25f, 0.25f, 0.25f, true);
    alone.setWHRatio(1.0f);
    alone.setSize(100, 100);
    QCOMPARE(alone.geometry(), before);
    QCOMPARE(aloneReports.count(), 0);
}

// The test class has Q_OBJECT and is defined in a .cpp, so its generated moc code must be included
// after the class definition.
WIDGET_TEST_MAIN(TestResizeControl)
#include "tst_resizecontrol.moc"
