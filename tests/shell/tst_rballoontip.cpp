// The balloon tip: its placement worked out from fixed sizes (without a
// window), and real balloons on the offscreen screen: replacement, the side
// and tip of the arrow by each corner, the hide timer, the pointer over it
// and a press on it.

#include "logcapture.h"
#include "shell/balloonplacement_p.h"
#include "shell/rballoontip.h"
#include "waitfor.h"
#include "widgettest.h"

#include <QApplication>
#include <QBitmap>
#include <QCursor>
#include <QLabel>
#include <QMovie>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QWindow>
#include <QtTest>

namespace {

// Gives the first visible balloon among the top-level widgets, or null. The visibility test
// matters because a closed balloon still exists until its deferred deletion has been carried out.
RBalloonTip* currentBalloon()
{
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* balloon = qobject_cast<RBalloonTip*>(widget); balloon && balloon->isVisible())
            return balloon;
    }
    return nullptr;
}

// The outline's vertex farthest out on the arrow's side: the arrow's tip.
QPointF tipOf(const QPainterPath& outline, bool arrowAtTop)
{
    // The search starts from the first vertex and moves on only to one strictly farther out, so
    // the first of several equal ones is kept. An empty outline has no element 0 and must not be
    // passed.
    QPointF tip = outline.elementAt(0);
    for (int i = 1; i < outline.elementCount(); ++i) {
        const QPointF point = outline.elementAt(i);
        if (arrowAtTop ? point.y() < tip.y() : point.y() > tip.y())
            tip = point;
    }
    return tip;
}

QRect screenRect()
{
    return QGuiApplication::primaryScreen()->geometry();
}

// Somewhere the pointer is over no balloon.
void cursorAway()
{
    // A balloon under the pointer is not hidden by its timer, so the tests that measure time or
    // shape first put the pointer far below the places where they show one.
    QCursor::setPos(screenRect().center() + QPoint(0, 200));
}

} // namespace

class TestRBalloonTip : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();

    void placement_data();
    void placement();
    void outlineWithoutArrow();

    void replacementDeletesTheOldOne();
    void hideBalloon();
    void arrowByEachCorner_data();
    void arrowByEachCorner();
    void hidesWhenTimeIsUp();
    void zeroMeansDefaultOrForever();
    void staysUnderThePointerUntilPressed();
    void titleAndCloseButton();
    void movieDeletedWhileShown();
};

// A balloon outlives the test that showed it. Its deferred deletion is carried out here by hand,
// because no event loop is sure to run before the next test looks for a current balloon.
void TestRBalloonTip::cleanup()
{
    RBalloonTip::hideBalloon();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The tip sits 18 pixels in from the side the arrow is on. For x 100 with the arrow at the left
// the balloon starts at 100 - 18 = 82; for x 1200 with the arrow at the right it ends at 1200 + 18
// = 1218, so it starts at 1218 - 208 = 1010.
void TestRBalloonTip::placement_data()
{
    QTest::addColumn<QRect>("screen");
    QTest::addColumn<QPoint>("pos");
    QTest::addColumn<bool>("arrowAtTop");
    QTest::addColumn<bool>("arrowAtLeft");
    QTest::addColumn<QPoint>("topLeft");
    QTest::addColumn<QPoint>("tip");
    // A bubble of 200 x 60 before the arrow's margins, 208 x 84 with them.
    const QRect first(0, 0, 1280, 1024);
    const QRect second(1280, 0, 1280, 1024);
    QTest::newRow("top left") << first << QPoint(100, 100) << true << true << QPoint(82, 100)
                              << QPoint(100, 100);
    QTest::newRow("top right") << first << QPoint(1200, 100) << true << false << QPoint(1010, 100)
                               << QPoint(1199, 100);
    // With the arrow at the bottom the whole height of 84 lies above the point: 1000 - 84 = 916.
    // The last row of pixels is 999, and so the tip is one short of the point.
    QTest::newRow("bottom right") << first << QPoint(1200, 1000) << false << false
                                  << QPoint(1010, 916) << QPoint(1199, 999);
    QTest::newRow("bottom left") << first << QPoint(100, 1000) << false << true << QPoint(82, 916)
                                 << QPoint(100, 999);
    // 5 - 18 = -13 would be off the screen, so the balloon is held at 2. The arrow moves with it
    // and ends at 2 + 18 = 20 instead of 5: staying on the screen comes before pointing exactly.
    QTest::newRow("kept off the left edge")
        << first << QPoint(5, 100) << true << true << QPoint(2, 100) << QPoint(20, 100);
    // Unshifted the balloon would start at 1279 - 190 = 1089 and end at 1297, past 1280. It is
    // moved back to 1069, and the tip goes to 1069 + 189 = 1258.
    QTest::newRow("kept off the right edge")
        << first << QPoint(1279, 500) << true << false << QPoint(1069, 500) << QPoint(1258, 500);
    // The limits count from the screen's own left edge at 1280. Measured from zero, x 1300 would
    // look like a point near the right side of the first screen.
    QTest::newRow("second screen, its left part")
        << second << QPoint(1300, 100) << true << true << QPoint(1282, 100) << QPoint(1300, 100);
    QTest::newRow("second screen, its bottom right")
        << second << QPoint(2500, 1010) << false << false << QPoint(2310, 926)
        << QPoint(2499, 1009);
}

void TestRBalloonTip::placement()
{
    QFETCH(QRect, screen);
    QFETCH(QPoint, pos);
    QFETCH(bool, arrowAtTop);
    QFETCH(bool, arrowAtLeft);
    QFETCH(QPoint, topLeft);
    QFETCH(QPoint, tip);
    const BalloonShape shape = placeBalloon(pos, QSize(200, 60), QSize(208, 84), screen, true);
    QCOMPARE(shape.side.arrowAtTop, arrowAtTop);
    QCOMPARE(shape.side.arrowAtLeft, arrowAtLeft);
    QCOMPARE(shape.topLeft, topLeft);
    // The outline is in the balloon's own coordinates, so its top left corner is added before the
    // tip is compared with a point on the screen.
    QCOMPARE((tipOf(shape.outline, arrowAtTop) + topLeft).toPoint(), tip);
    // The bubble lies on its screen.
    QVERIFY(screen.contains(QRect(shape.topLeft, QSize(208, 84))));
}

void TestRBalloonTip::outlineWithoutArrow()
{
    const QRect screen(0, 0, 1280, 1024);
    const BalloonShape top
        = placeBalloon(QPoint(100, 100), QSize(200, 60), QSize(208, 84), screen, false);
    // Room for the arrow is kept even when none is drawn: the bubble starts 18 down and ends at 18
    // + 65 = 83, the last pixel of 84. With the point near the bottom the room lies below instead,
    // and the bubble starts at 0.
    QCOMPARE(top.outline.boundingRect(), QRectF(0, 18, 207, 65));
    QCOMPARE(top.topLeft, QPoint(82, 100));
    const BalloonShape bottom
        = placeBalloon(QPoint(100, 1000), QSize(200, 60), QSize(208, 84), screen, false);
    QCOMPARE(bottom.outline.boundingRect(), QRectF(0, 0, 207, 65));
}

void TestRBalloonTip::replacementDeletesTheOldOne()
{
    cursorAway();
    RBalloonTip::showBalloon(QStringLiteral("first"), QPoint(100, 100), 5000);
    QPointer<RBalloonTip> first = currentBalloon();
    QVERIFY(first);
    RBalloonTip::showBalloon(QStringLiteral("second"), QPoint(200, 200), 5000);
    // The old balloon is gone by the time showBalloon() returns; the test does not run the event
    // loop in between.
    QVERIFY(first.isNull());
    RBalloonTip* second = currentBalloon();
    QVERIFY(second);
    // A balloon has a title label as well, hidden when there is no title, so the message is taken
    // from the last label and not from the first.
    QCOMPARE(second->findChildren<QLabel*>().last()->text(), QStringLiteral("second"));
}

void TestRBalloonTip::hideBalloon()
{
    // Hiding with no balloon on the screen must do nothing, here before the first one and again
    // after the last. In between the balloon is deleted at once, not later as after a press.
    RBalloonTip::hideBalloon();
    RBalloonTip::showBalloon(QStringLiteral("text"), QPoint(100, 100), 5000);
    QPointer<RBalloonTip> balloon = currentBalloon();
    QVERIFY(balloon);
    RBalloonTip::hideBalloon();
    QVERIFY(balloon.isNull());
    RBalloonTip::hideBalloon();
}

void TestRBalloonTip::arrowByEachCorner_data()
{
    QTest::addColumn<QPoint>("offset"); // from the screen's corner
    QTest::addColumn<bool>("fromRight");
    QTest::addColumn<bool>("fromBottom");
    QTest::newRow("top left") << QPoint(60, 40) << false << false;
    QTest::newRow("top right") << QPoint(60, 40) << true << false;
    QTest::newRow("bottom left") << QPoint(60, 40) << false << true;
    QTest::newRow("bottom right") << QPoint(60, 40) << true << true;
}

void TestRBalloonTip::arrowByEachCorner()
{
    QFETCH(QPoint, offset);
    QFETCH(bool, fromRight);
    QFETCH(bool, fromBottom);
    cursorAway();
    const QRect screen = screenRect();
    // QRect::right() and bottom() are the last pixel inside the rectangle, so the offset counts
    // from there and the point is on the screen for all four corners.
    const QPoint pos(fromRight ? screen.right() - offset.x() : screen.left() + offset.x(),
        fromBottom ? screen.bottom() - offset.y() : screen.top() + offset.y());
    RBalloonTip::showBalloon(QStringLiteral("A message that points at a corner"), pos, 5000);
    RBalloonTip* balloon = currentBalloon();
    QVERIFY(balloon);
    const QMargins margins = balloon->contentsMargins();
    // The balloon does not tell its side directly. It shows in the margins, where the side with
    // the arrow has the larger one.
    const bool arrowAtTop = margins.top() > margins.bottom();
    // The side from the balloon's own size before the arrow's margins.
    const QSize sizeHint = balloon->sizeHint()
        - QSize(margins.left() + margins.right(), margins.top() + margins.bottom());
    // This repeats the placement's own rule: the arrow is at the top if the text and the arrow fit
    // below the point. The next line checks it against the corner the row asked for, so a wrong
    // rule on both sides would still be noticed.
    QCOMPARE(arrowAtTop, pos.y() + sizeHint.height() + kBalloonArrow < screen.height());
    QCOMPARE(arrowAtTop, !fromBottom);
    QCOMPARE(balloon->size(), balloon->sizeHint());

    // The tip is where the shape reaches out farthest: its vertex lies
    // within a pixel of pos (see placement), and the rasteriser may leave
    // out the vertex's own pixel.
    // The offscreen platform frames even a pop-up: the balloon was moved
    // to its frame's corner, its client area lies the frame further in.
    const QMargins frame = balloon->windowHandle()->frameMargins();
    const QPoint movedTo = balloon->geometry().topLeft() - QPoint(frame.left(), frame.top());
    const QRegion shape = balloon->mask();
    const QRect extent = shape.boundingRect();
    // The mask is in the balloon's own coordinates, so the point is moved into them before the two
    // are compared.
    const QPoint target = pos - movedTo;
    QVERIFY2(qAbs(target.y() - (arrowAtTop ? extent.top() : extent.bottom())) <= 2,
        qPrintable(QStringLiteral("pos at %1, shape %2..%3")
                       .arg(target.y())
                       .arg(extent.top())
                       .arg(extent.bottom())));
    // One match in the square of 5 x 5 pixels around the point is enough. The check above looks at
    // the height alone; this one also ties the arrow to the right place from left to right.
    bool tipNear = false;
    for (int dx = -2; dx <= 2; ++dx) {
        for (int dy = -2; dy <= 2; ++dy)
            tipNear = tipNear || shape.contains(target + QPoint(dx, dy));
    }
    QVERIFY(tipNear);
    const QRect placed(movedTo, balloon->size());
    QVERIFY(screen.contains(placed));
    if (fromBottom)
        QVERIFY(placed.bottom() < pos.y());
}

void TestRBalloonTip::hidesWhenTimeIsUp()
{
    cursorAway();
    RBalloonTip::showBalloon(QStringLiteral("brief"), QPoint(100, 100), 300);
    QPointer<RBalloonTip> balloon = currentBalloon();
    QVERIFY(balloon);
    // Waits for the deletion and not just for the hiding, so a balloon that is closed but kept in
    // memory would fail.
    QVERIFY(waitFor([&] { return balloon.isNull(); }));
}

void TestRBalloonTip::zeroMeansDefaultOrForever()
{
    cursorAway();
    RBalloonTip::showBalloon(QStringLiteral("ten seconds"), QPoint(100, 100), 0);
    QPointer<RBalloonTip> text = currentBalloon();
    // The full default time is not waited for. A little over a second shows that zero is not taken
    // as a time that is already up.
    QTest::qWait(1100);
    QVERIFY(text && text->isVisible());

    QMovie movie(QStringLiteral(":/Skin/loading.gif"));
    RBalloonTip::showBalloon(&movie, 40, 40, QPoint(100, 100), 0, true);
    QVERIFY(text.isNull());
    QPointer<RBalloonTip> animated = currentBalloon();
    QVERIFY(animated);
    // Nothing in this test starts the movie, so showing it in a balloon has to. The movie is a
    // local and dies before cleanup() removes its balloon, the case that movieDeletedWhileShown()
    // tests by itself.
    QCOMPARE(movie.state(), QMovie::Running);
    QTest::qWait(1100);
    QVERIFY(animated && animated->isVisible());
}

void TestRBalloonTip::staysUnderThePointerUntilPressed()
{
    RBalloonTip::showBalloon(QStringLiteral("hover me"), QPoint(100, 100), 200);
    QPointer<RBalloonTip> balloon = currentBalloon();
    QVERIFY(balloon);
    // The pointer has to be there before the 200 ms are over. The wait of 600 ms is three times
    // that, long enough for the timer to have tried to hide the balloon.
    QCursor::setPos(balloon->geometry().center());
    QTest::qWait(600);
    QVERIFY(balloon && balloon->isVisible());
    QTest::mouseClick(balloon, Qt::LeftButton, Qt::NoModifier, balloon->rect().center());
    QVERIFY(balloon && !balloon->isVisible());
    // Closing deletes it later; no event loop runs here to do it.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(balloon.isNull());
}

void TestRBalloonTip::titleAndCloseButton()
{
    cursorAway();
    RBalloonTip::showBalloon(QStringLiteral("plain"), QPoint(100, 100), 5000);
    RBalloonTip* plain = currentBalloon();
    QVERIFY(plain);
    // The close button and the title exist in a plain balloon too and are just hidden, so the test
    // asks for their visibility and not whether they are found.
    QVERIFY(!plain->findChild<QPushButton*>()->isVisible());
    QVERIFY(!plain->findChild<QLabel*>(QStringLiteral("QBalloonTip_TITLE"))->isVisible());

    RBalloonTip::showBalloon(QSystemTrayIcon::Warning, QStringLiteral("Title"),
        QStringLiteral("message"), QPoint(100, 100), 5000, true);
    QPointer<RBalloonTip> titled = currentBalloon();
    QVERIFY(titled);
    auto* title = titled->findChild<QLabel*>(QStringLiteral("QBalloonTip_TITLE"));
    QVERIFY(title->isVisible());
    QVERIFY(title->font().bold());
    QPushButton* close = titled->findChild<QPushButton*>();
    QVERIFY(close->isVisible());
    close->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(titled.isNull());
}

void TestRBalloonTip::movieDeletedWhileShown()
{
    cursorAway();
    auto* movie = new QMovie(QStringLiteral(":/Skin/loading.gif"));
    RBalloonTip::showBalloon(movie, 40, 40, QPoint(100, 100), 0, false);
    RBalloonTip* balloon = currentBalloon();
    QVERIFY(balloon);
    // The balloon does not own the movie, so the caller may delete it at any time. The repaint
    // makes it draw without the movie, and the next showBalloon() takes it down in that state.
    delete movie;
    balloon->repaint();
    RBalloonTip::showBalloon(QStringLiteral("next"), QPoint(100, 100), 5000);
    QVERIFY(currentBalloon());
}

WIDGET_TEST_MAIN(TestRBalloonTip)
#include "tst_rballoontip.moc"
