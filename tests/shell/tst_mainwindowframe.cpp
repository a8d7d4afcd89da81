// The main window's arithmetic: what each point of the frameless frame is,
// where a drag of the frame takes the window, and the size a design size
// comes to on a screen.

#include "platform/windowframe.h"
#include "shell/mainwindowsize_p.h"

#include <QtTest>

using namespace reelkit::platform;

// QtTest pairs a test slot with the slot of the same name plus _data and runs the test once for
// each row the latter makes. The functions under test take and return plain values, so no window
// is opened and the rows do not depend on one another.
class TestMainWindowFrame : public QObject
{
    Q_OBJECT

private slots:
    void hitTest_data();
    void hitTest();
    void edgesAndCursors();
    void dragged_data();
    void dragged();
    void windowSize_data();
    void windowSize();
};

void TestMainWindowFrame::hitTest_data()
{
    QTest::addColumn<QRect>("window");
    QTest::addColumn<QPoint>("point");
    QTest::addColumn<QSize>("minimum");
    QTest::addColumn<QSize>("maximum");
    QTest::addColumn<bool>("maximised");
    QTest::addColumn<bool>("surface");
    QTest::addColumn<int>("hit");

    // x 100..499, y 50..349: right and bottom exclusive.
    const QRect w(100, 50, 400, 300);
    // Narrower and lower than two bands.
    const QRect tiny(100, 50, 12, 12);
    // These limits leave both directions free to resize. The rows for a fixed width or height pass
    // an equal minimum and maximum there instead, such as 400 and 400, which takes away the bands
    // of that direction.
    const QSize small(100, 100);
    const QSize large(2000, 2000);
    // The bands in these rows are 8 pixels deep: with x from 100 to 499 the left one is 100..107
    // and the right one 492..499. In a window 12 wide they overlap, 100..107 with 104..111, so x
    // 104 is in both and shows which test has the last word.
    const struct
    {
        const char* name;
        QRect window;
        QPoint point;
        QSize minimum;
        QSize maximum;
        bool maximised;
        bool surface;
        int hit;
    } rows[] = {
        { "left band, first pixel", w, { 100, 200 }, small, large, false, false, HitLeft },
        { "left band, last pixel", w, { 107, 200 }, small, large, false, false, HitLeft },
        { "past the left band", w, { 108, 200 }, small, large, false, false, HitNowhere },
        { "right band", w, { 492, 200 }, small, large, false, false, HitRight },
        { "right band, last pixel", w, { 499, 200 }, small, large, false, false, HitRight },
        { "right edge is exclusive", w, { 500, 200 }, small, large, false, false, HitNowhere },
        { "before the right band", w, { 491, 200 }, small, large, false, false, HitNowhere },
        { "top band", w, { 300, 57 }, small, large, false, false, HitTop },
        { "bottom band", w, { 300, 342 }, small, large, false, false, HitBottom },
        { "bottom edge is exclusive", w, { 300, 350 }, small, large, false, false, HitNowhere },
        { "top-left corner", w, { 103, 52 }, small, large, false, false, HitTopLeft },
        { "top-right corner", w, { 495, 55 }, small, large, false, false, HitTopRight },
        { "bottom-left corner", w, { 100, 349 }, small, large, false, false, HitBottomLeft },
        { "bottom-right corner", w, { 499, 349 }, small, large, false, false, HitBottomRight },
        // Every later test overwrites the earlier ones: right over left,
        // top over bottom, then the corners in their order.
        { "later tests overwrite: right over left", QRect(100, 50, 12, 300), { 104, 200 }, small,
            large, false, false, HitRight },
        { "later tests overwrite: top over bottom", QRect(100, 50, 400, 12), { 300, 54 }, small,
            large, false, false, HitTop },
        { "later tests overwrite: top-right last", tiny, { 104, 54 }, small, large, false, false,
            HitTopRight },
        { "fixed width: no side bands", w, { 100, 200 }, { 400, 100 }, { 400, 2000 }, false, false,
            HitNowhere },
        { "fixed width: no corners, the bottom stays", w, { 100, 349 }, { 400, 100 }, { 400, 2000 },
            false, false, HitBottom },
        { "fixed height: the sides stay", w, { 100, 349 }, { 100, 300 }, { 2000, 300 }, false,
            false, HitLeft },
        { "maximised: nothing", w, { 100, 200 }, small, large, true, true, HitNowhere },
        { "surface: caption", w, { 300, 200 }, small, large, false, true, HitCaption },
        { "a child under the point", w, { 300, 200 }, small, large, false, false, HitNowhere },
        { "a band before the caption", w, { 100, 200 }, small, large, false, true, HitLeft },
    };
    // The values are streamed in the order of the addColumn() calls above. QtTest checks the types
    // one by one, so a new column needs its place in the struct, in the rows and here.
    for (const auto& row : rows)
        QTest::newRow(row.name) << row.window << row.point << row.minimum << row.maximum
                                << row.maximised << row.surface << row.hit;
}

void TestMainWindowFrame::hitTest()
{
    QFETCH(QRect, window);
    QFETCH(QPoint, point);
    QFETCH(QSize, minimum);
    QFETCH(QSize, maximum);
    QFETCH(bool, maximised);
    QFETCH(bool, surface);
    QFETCH(int, hit);
    // The point comes before the window in this call, although the columns have them the other way
    // round.
    QCOMPARE(windowHitTest(point, window, minimum, maximum, maximised, surface), hit);
}

// The expected edges are wrapped in Qt::Edges because QCOMPARE wants the same type on both sides.
// The caption gives no edges at all, the value that dragged_data() uses for a plain move.
void TestMainWindowFrame::edgesAndCursors()
{
    QCOMPARE(edgesForHit(HitLeft), Qt::Edges(Qt::LeftEdge));
    QCOMPARE(edgesForHit(HitBottomRight), Qt::Edges(Qt::BottomEdge | Qt::RightEdge));
    QCOMPARE(edgesForHit(HitTopLeft), Qt::Edges(Qt::TopEdge | Qt::LeftEdge));
    QCOMPARE(edgesForHit(HitCaption), Qt::Edges());
    QCOMPARE(cursorForHit(HitRight), Qt::SizeHorCursor);
    QCOMPARE(cursorForHit(HitTop), Qt::SizeVerCursor);
    // The two diagonals are easy to swap: the bottom-right corner takes the cursor that runs from
    // top left to bottom right, the bottom-left corner the other one.
    QCOMPARE(cursorForHit(HitBottomRight), Qt::SizeFDiagCursor);
    QCOMPARE(cursorForHit(HitBottomLeft), Qt::SizeBDiagCursor);
    QCOMPARE(cursorForHit(HitCaption), Qt::ArrowCursor);
}

// Every row starts from x 100..499 and y 50..349, with a minimum of 200 x 150 and a maximum of 800
// x 600. Edges travel as int and become Qt::Edges again in dragged().
void TestMainWindowFrame::dragged_data()
{
    QTest::addColumn<int>("edges");
    QTest::addColumn<QPoint>("delta");
    QTest::addColumn<QRect>("expected");
    const QRect start(100, 50, 400, 300);
    QTest::newRow("move") << 0 << QPoint(-30, 20) << QRect(70, 70, 400, 300);
    // With only the right edge held the vertical part of the drag is ignored: the width is 400 +
    // 50 = 450 and the 9 has no effect.
    QTest::newRow("right wider") << int(Qt::RightEdge) << QPoint(50, 9) << QRect(100, 50, 450, 300);
    QTest::newRow("right below the minimum")
        << int(Qt::RightEdge) << QPoint(-350, 0) << QRect(100, 50, 200, 300);
    QTest::newRow("right past the maximum")
        << int(Qt::RightEdge) << QPoint(900, 0) << QRect(100, 50, 800, 300);
    QTest::newRow("left: the right edge stays")
        << int(Qt::LeftEdge) << QPoint(-40, 0) << QRect(60, 50, 440, 300);
    // The width would be 400 - 300 = 100 and is raised to 200. The right side stays at 500, so x
    // becomes 500 - 200 = 300 and not 100 + 300 = 400: the size is limited first, then the place
    // follows from it.
    QTest::newRow("left below the minimum")
        << int(Qt::LeftEdge) << QPoint(300, 0) << QRect(300, 50, 200, 300);
    QTest::newRow("bottom-left") << int(Qt::BottomEdge | Qt::LeftEdge) << QPoint(-20, 30)
                                 << QRect(80, 50, 420, 330);
    // The height would be 300 + 500 = 800 and is cut to 600. The bottom stays at 350, which puts
    // the top at 350 - 600 = -250; a negative y is a valid result here.
    QTest::newRow("top past the maximum")
        << int(Qt::TopEdge) << QPoint(0, -500) << QRect(100, -250, 400, 600);
}

void TestMainWindowFrame::dragged()
{
    QFETCH(int, edges);
    QFETCH(QPoint, delta);
    QFETCH(QRect, expected);
    // The starting rectangle repeats `start` of dragged_data(), and the expected values rest on it
    // and on these two limits. A change of one needs the others worked out again.
    QCOMPARE(draggedGeometry(QRect(100, 50, 400, 300), Qt::Edges(edges), delta, QSize(200, 150),
                 QSize(800, 600)),
        expected);
}

void TestMainWindowFrame::windowSize_data()
{
    QTest::addColumn<QSize>("screen");
    QTest::addColumn<double>("scale");
    QTest::addColumn<QSize>("design");
    QTest::addColumn<QSize>("target");
    QTest::addColumn<QSize>("minimum");
    // The design is larger than the screen allows, so both directions are cut. The height 918 is
    // 85 % of 1080, and the width 1343 is one less than 70 % of 1920, so the exact rounding is
    // pinned too.
    QTest::newRow("1920 x 1080 at 1")
        << QSize(1920, 1080) << 1.0 << QSize(2000, 2000) << QSize(1343, 918) << QSize(1343, 918);
    QTest::newRow("small design stays")
        << QSize(1920, 1080) << 1.0 << QSize(1000, 700) << QSize(1000, 700) << QSize(1000, 700);
    QTest::newRow("800 high: 680")
        << QSize(1280, 800) << 1.0 << QSize(1000, 900) << QSize(1000, 680) << QSize(1000, 680);
    QTest::newRow("1440 high: 80 %")
        << QSize(2560, 1440) << 1.0 << QSize(3000, 3000) << QSize(1791, 1152) << QSize(1791, 1152);
    // With a scale other than 1 the two results part: 719 x 0.96 = 690.24 and 557 x 0.96 = 534.72,
    // cut to 690 and 534. The minimum is the size before the scale, the target the one after it.
    QTest::newRow("offscreen 800 x 600 at 0.96")
        << QSize(800, 600) << 0.96 << QSize(1200, 900) << QSize(690, 534) << QSize(719, 557);
    // The minimum is the design itself, while 1300 x 1.5 = 1950 and 900 x 1.5 = 1350 are too large
    // for the screen. The target ends one pixel short of 90 % of it, which would be 1728 x 972.
    QTest::newRow("scaled up, kept within 90 %")
        << QSize(1920, 1080) << 1.5 << QSize(1300, 900) << QSize(1727, 971) << QSize(1300, 900);
}

void TestMainWindowFrame::windowSize()
{
    QFETCH(QSize, screen);
    QFETCH(double, scale);
    QFETCH(QSize, design);
    QFETCH(QSize, target);
    QFETCH(QSize, minimum);
    const reelkit::MainWindowSize size
        = reelkit::mainWindowSize(screen, scale, design.width(), design.height());
    QCOMPARE(size.target, target);
    QCOMPARE(size.minimum, minimum);
}

// This main makes a QCoreApplication without a GUI, so the test runs with no display. A case that
// needs a widget or a screen would not work here.
QTEST_GUILESS_MAIN(TestMainWindowFrame)
#include "tst_mainwindowframe.moc"
