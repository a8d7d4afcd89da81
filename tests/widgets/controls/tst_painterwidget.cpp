// RPainterWidget: strokes of every kind read back from what it paints, undo
// and redo, the kept image of finished strokes against a full redraw, and
// (on X11) clicks passing through it.

#include "systemtool.h"
#include "widgets/controls/paintpath.h"
#include "widgets/controls/paintstroke_p.h"
#include "widgets/controls/rpainterwidget.h"
#include "widgets/uiscale.h"
#include "widgettest.h"
#include "xdotool.h"

#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QUndoStack>
#include <QWindow>

namespace {

using widgettest::near;
using widgettest::pixelAt;

// Draws on an RPainterWidget by sending it mouse events, then reads the outcome back in three
// ways: the PaintPath children it owns, the count of its QUndoStack and the pixels of a grab.
// Drawing has to be switched on with begin_paint() before a drag leaves a stroke. Colour, width
// and kind are set before the press. The last two tests show real windows to check whether input
// goes through the overlay, one of them with real clicks.
const QColor kDefaultPen(8, 0, 255);

// Delivers the event at once and straight to the widget, so the overlay needs neither to be shown
// nor to be under the pointer. A mouse event starts out accepted; accepted turns false only if the
// handling ignored it.
void send(QWidget* widget, QEvent::Type type, const QPointF& pos, Qt::MouseButton button,
    Qt::MouseButtons buttons, bool* accepted = nullptr)
{
    QMouseEvent event(
        type, pos, widget->mapToGlobal(pos.toPoint()), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
    if (accepted)
        *accepted = event.isAccepted();
}

// A left-button drag through the points: press at the first, a move to each
// of the others, release at the last.
void drag(QWidget* widget, const QVector<QPointF>& points)
{
    send(widget, QEvent::MouseButtonPress, points.first(), Qt::LeftButton, Qt::LeftButton);
    for (int i = 1; i < points.size(); ++i)
        send(widget, QEvent::MouseMove, points.at(i), Qt::NoButton, Qt::LeftButton);
    send(widget, QEvent::MouseButtonRelease, points.last(), Qt::LeftButton, Qt::NoButton);
}

// Children are listed in order of creation, so first() is the oldest stroke and last() the newest.
// Strokes that were undone or cleaned off the view can still be in the list: it tells what the
// overlay owns, not what it shows.
QList<PaintPath*> strokesOf(RPainterWidget& overlay)
{
    return overlay.findChildren<PaintPath*>();
}

// Counts undone steps too, so undo() and redo() leave the number as it is; a push after an undo
// drops the steps ahead of it.
int undoSteps(RPainterWidget& overlay)
{
    return overlay.findChild<QUndoStack*>()->count();
}

// Everything painted again from nothing: the wash, then the strokes in order.
QImage fullRedraw(const QSize& size, int washAlpha, const QList<PaintPath*>& strokes)
{
    // The image starts transparent, so the wash and the strokes are the only things that end up in
    // it, as in a grab of the overlay.
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.fillRect(image.rect(), QColor(0, 0, 0, washAlpha));
    for (PaintPath* stroke : strokes)
        reelkit::drawStroke(painter, *stroke);
    return image;
}

// The largest difference of any channel of any pixel (premultiplied).
int largestDifference(const QImage& a, const QImage& b)
{
    // Both images get the same 32-bit layout, which the QRgb casts below rely on. Premultiplied
    // channels also weigh a difference by its opacity: red and black at alpha 1 differ by 1, not
    // by 255.
    const QImage x = a.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const QImage y = b.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    // One more than two 8-bit channels can differ by, so images of unequal size fail whatever the
    // tolerance.
    if (x.size() != y.size())
        return 256;
    int largest = 0;
    for (int row = 0; row < x.height(); ++row) {
        const QRgb* p = reinterpret_cast<const QRgb*>(x.constScanLine(row));
        const QRgb* q = reinterpret_cast<const QRgb*>(y.constScanLine(row));
        for (int col = 0; col < x.width(); ++col) {
            largest = qMax(largest, qAbs(qRed(p[col]) - qRed(q[col])));
            largest = qMax(largest, qAbs(qGreen(p[col]) - qGreen(q[col])));
            largest = qMax(largest, qAbs(qBlue(p[col]) - qBlue(q[col])));
            largest = qMax(largest, qAbs(qAlpha(p[col]) - qAlpha(q[col])));
        }
    }
    return largest;
}

// Meant for opaque pens: translucent ink blends with what lies under it and would not come out in
// its own colour. A test that sets another pen has to pass its colour.
bool inks(RPainterWidget& overlay, const QPoint& point, const QColor& colour = kDefaultPen)
{
    return near(pixelAt(&overlay, point), colour, 0);
}

// A window that counts the presses it gets.
class Target : public QWidget
{
public:
    int presses = 0;

protected:
    void mousePressEvent(QMouseEvent*) override { ++presses; }
};

} // namespace

// The tests share no fields. Each one that draws builds its own overlay, so pen, stack and strokes
// start fresh and the order of the slots does not matter.
class TestPainterWidget : public QObject
{
    Q_OBJECT

private slots:
    void washFollowsDrawingMode();
    void strokeKinds_data();
    void strokeKinds();
    void clickGivesOnePoint_data();
    void clickGivesOnePoint();
    void arrowHead_data();
    void arrowHead();
    void arrowNeedsThreePoints();
    void closedArrowHasNoHead();
    void undoRedoOrder();
    void newStrokeDropsTheUndone();
    void cleanKeepsTheStack();
    void penAndColour_data();
    void penAndColour();
    void nothingDrawnWhileOff();
    void oldestStepsDropped();
    void keptImageMatchesFullRedraw();
    void inputPassesThroughWhileOff();
    void overlayOverAWindow();
};

// The alpha of the wash tells three states apart: 2 in a new overlay, 1 while drawing is on, 0
// once end_paint() has been called. Later tests rely on the 1 to recognise a spot without ink.
void TestPainterWidget::washFollowsDrawingMode()
{
    RPainterWidget overlay;
    overlay.resize(40, 30);
    QCOMPARE(pixelAt(&overlay, QPoint(0, 0)), QColor(0, 0, 0, 2));
    overlay.begin_paint();
    // The far corner of the 40 x 30 overlay, so the wash has to reach its whole size.
    QCOMPARE(pixelAt(&overlay, QPoint(39, 29)), QColor(0, 0, 0, 1));
    QCOMPARE(overlay.cursor().shape(), Qt::BitmapCursor);
    // The side is cut to int before it is halved: at ratio 0.96, 30.72 becomes 30 and the hot spot
    // (15, 15), the middle of the cursor.
    QCOMPARE(overlay.cursor().pixmap().width(), int(32 * DPIRatio()));
    QCOMPARE(
        overlay.cursor().hotSpot(), QPoint(int(32 * DPIRatio()) / 2, int(32 * DPIRatio()) / 2));
    overlay.end_paint();
    QCOMPARE(pixelAt(&overlay, QPoint(0, 0)), QColor(0, 0, 0, 0));
    QCOMPARE(overlay.cursor().shape(), Qt::ArrowCursor);
}

void TestPainterWidget::strokeKinds_data()
{
    QTest::addColumn<PaintType>("type");
    QTest::addColumn<QVector<QPointF>>("path");
    QTest::addColumn<QVector<QPoint>>("inked");
    QTest::addColumn<QVector<QPoint>>("clear");
    // The head grows with the scale, so its probes do too. It reaches 20 * s ahead of the last
    // point and 6 * s to each side, so a probe 12 * s to the right is inside it. The same distance
    // below is outside, but would be inked if the head followed the last segment.
    const double s = DPIRatio();
    // (60, 60) lies on the straight line from the last point back to the first, so it stays clear
    // only if the path is neither closed nor filled.
    QTest::newRow("pen") << PaintType::Pen
                         << QVector<QPointF> { { 20, 20 }, { 100, 20 }, { 100, 100 } }
                         << QVector<QPoint> { { 60, 20 }, { 100, 60 } }
                         << QVector<QPoint> { { 60, 60 }, { 20, 100 } };
    // Boxes: only the press and the last move count.
    QTest::newRow("rectangle") << PaintType::Rectangle
                               << QVector<QPointF> { { 20, 20 }, { 150, 150 }, { 120, 100 } }
                               << QVector<QPoint> { { 70, 20 }, { 120, 60 }, { 20, 60 },
                                      { 70, 100 } }
                               << QVector<QPoint> { { 70, 60 }, { 140, 140 } };
    // The box runs from (20, 20) to (120, 100). The inked probes are the top, right and left ends
    // of the curve; (22, 22) and (118, 98) lie inside the box near its corners, where a rectangle
    // could have ink but an ellipse has none.
    QTest::newRow("ellipse") << PaintType::Ellipse
                             << QVector<QPointF> { { 20, 20 }, { 150, 150 }, { 120, 100 } }
                             << QVector<QPoint> { { 70, 20 }, { 120, 60 }, { 20, 60 } }
                             << QVector<QPoint> { { 70, 60 }, { 22, 22 }, { 118, 98 } };
    // The head points from the first point to the last, not along the last
    // segment (which runs down).
    QTest::newRow("arrow") << PaintType::Arrow
                           << QVector<QPointF> { { 20, 60 }, { 100, 20 }, { 100, 60 } }
                           << QVector<QPoint> { { 60, 40 }, { 100 + int(12 * s), 60 } }
                           << QVector<QPoint> { { 100, 60 + int(12 * s) }, { 60, 60 } };
}

void TestPainterWidget::strokeKinds()
{
    QFETCH(PaintType, type);
    QFETCH(QVector<QPointF>, path);
    QFETCH(QVector<QPoint>, inked);
    QFETCH(QVector<QPoint>, clear);
    RPainterWidget overlay;
    overlay.resize(200, 160);
    overlay.begin_paint();
    overlay.set_paint_type(type);
    drag(&overlay, path);
    // The whole drag must give a single stroke, however many moves it has.
    QCOMPARE(strokesOf(overlay).size(), 1);
    QCOMPARE(strokesOf(overlay).first()->type(), type);
    const QImage image = overlay.grab().toImage();
    for (const QPoint& p : inked)
        QVERIFY2(image.pixelColor(p) == kDefaultPen,
            qPrintable(QStringLiteral("(%1, %2) not inked").arg(p.x()).arg(p.y())));
    // Not zero, as the wash alone already gives alpha 1 while drawing is on.
    for (const QPoint& p : clear)
        QVERIFY2(image.pixelColor(p).alpha() < 5,
            qPrintable(QStringLiteral("(%1, %2) inked").arg(p.x()).arg(p.y())));
}

void TestPainterWidget::clickGivesOnePoint_data()
{
    QTest::addColumn<PaintType>("type");
    QTest::newRow("pen") << PaintType::Pen;
    QTest::newRow("rectangle") << PaintType::Rectangle;
    QTest::newRow("ellipse") << PaintType::Ellipse;
    QTest::newRow("arrow") << PaintType::Arrow;
}

void TestPainterWidget::clickGivesOnePoint()
{
    QFETCH(PaintType, type);
    RPainterWidget overlay;
    overlay.resize(100, 100);
    overlay.begin_paint();
    overlay.set_paint_type(type);
    // With one point the loop in drag() does not run: a press and a release at the same place,
    // with no move between. The single stored point below shows that the release adds none.
    drag(&overlay, { { 50, 50 } });
    const QList<PaintPath*> strokes = strokesOf(overlay);
    QCOMPARE(strokes.size(), 1);
    QCOMPARE(strokes.first()->points(), QPolygonF(QVector<QPointF> { { 50, 50 } }));
    // No end point: a box of one click is the polyline of its point.
    QVERIFY(strokes.first()->endPoint().isNull());
    QVERIFY(strokes.first()->arrowHead().isEmpty());
    QCOMPARE(undoSteps(overlay), 1);
    // Only sends a one-point stroke of each kind through the painting code; the image is not
    // looked at.
    overlay.grab();
}

// Corners come in a fixed order: the tip, then the two ends of the base. The tip is 20 * scale
// beyond the last point along the line from first to last, and the base ends are 6 * scale to
// either side of the last point.
void TestPainterWidget::arrowHead_data()
{
    QTest::addColumn<QPointF>("first");
    QTest::addColumn<QPointF>("last");
    QTest::addColumn<double>("scale");
    QTest::addColumn<QPolygonF>("head");
    QTest::newRow("rightwards") << QPointF(0, 0) << QPointF(10, 0) << 1.0
                                << QPolygonF(QVector<QPointF> { { 30, 0 }, { 10, -6 }, { 10, 6 } });
    // Scale 2 doubles both measures: the tip is at 50 + 40 = 90, the base ends at 5 + 12 and 5 -
    // 12.
    QTest::newRow("downwards, scale 2")
        << QPointF(5, 5) << QPointF(5, 50) << 2.0
        << QPolygonF(QVector<QPointF> { { 5, 90 }, { 17, 50 }, { -7, 50 } });
    // From (0, 0) to (3, 4) the length is 5 and the direction (0.6, 0.8). The tip is (3 + 12, 4 +
    // 16) = (15, 20), and 6 times the perpendicular (0.8, -0.6) gives the offset (4.8, -3.6).
    QTest::newRow("diagonal") << QPointF(0, 0) << QPointF(3, 4) << 1.0
                              << QPolygonF(QVector<QPointF> {
                                     { 15, 20 }, { 3 + 4.8, 4 - 3.6 }, { 3 - 4.8, 4 + 3.6 } });
    QTest::newRow("closed: no direction") << QPointF(7, 7) << QPointF(7, 7) << 1.0 << QPolygonF();
}

void TestPainterWidget::arrowHead()
{
    QFETCH(QPointF, first);
    QFETCH(QPointF, last);
    QFETCH(double, scale);
    QFETCH(QPolygonF, head);
    const QPolygonF actual = reelkit::arrowHead(first, last, scale);
    // Comes before the loop, which indexes both polygons by the expected size. For the closed row
    // both are empty and the loop checks nothing further.
    QCOMPARE(actual.size(), head.size());
    // Corners are compared by distance, as the direction is a quotient and values such as 4.8 have
    // no exact double.
    for (int i = 0; i < head.size(); ++i)
        QVERIFY2(QLineF(actual.at(i), head.at(i)).length() < 1e-9,
            qPrintable(QStringLiteral("corner %1: (%2, %3)")
                           .arg(i)
                           .arg(actual.at(i).x())
                           .arg(actual.at(i).y())));
}

void TestPainterWidget::arrowNeedsThreePoints()
{
    RPainterWidget overlay;
    overlay.resize(200, 100);
    overlay.begin_paint();
    overlay.set_paint_type(PaintType::Arrow);
    // Press and one move make two points, which is one short of a head; the next drag has three.
    // Both run the same way, so only the number of points differs.
    drag(&overlay, { { 20, 50 }, { 100, 50 } });
    QVERIFY(strokesOf(overlay).last()->arrowHead().isEmpty());
    drag(&overlay, { { 20, 50 }, { 60, 50 }, { 100, 50 } });
    QCOMPARE(strokesOf(overlay).last()->arrowHead().size(), 3);
}

void TestPainterWidget::closedArrowHasNoHead()
{
    RPainterWidget overlay;
    overlay.resize(200, 200);
    overlay.begin_paint();
    overlay.set_paint_type(PaintType::Arrow);
    // Four points are enough for a head, so its absence comes from the first and last being the
    // same, which leaves no direction.
    drag(&overlay, { { 20, 20 }, { 80, 80 }, { 120, 20 }, { 20, 20 } });
    PaintPath* stroke = strokesOf(overlay).first();
    QCOMPARE(stroke->points().size(), 4);
    QVERIFY(stroke->arrowHead().isEmpty());
    // The loop itself is still drawn.
    QVERIFY(inks(overlay, QPoint(50, 50)));
}

// The two strokes cross at (60, 60), and the later one covers the earlier there. That pixel
// therefore tells which stroke is on top, while the other two probes each lie on one stroke only.
void TestPainterWidget::undoRedoOrder()
{
    RPainterWidget overlay;
    overlay.resize(120, 120);
    overlay.begin_paint();
    overlay.setPenAndColor(6, Qt::red);
    drag(&overlay, { { 10, 60 }, { 110, 60 } });
    overlay.setPenAndColor(6, Qt::blue);
    drag(&overlay, { { 60, 10 }, { 60, 110 } });
    const QPoint cross(60, 60), redOnly(20, 60), blueOnly(60, 20);
    QVERIFY(inks(overlay, cross, Qt::blue));

    overlay.undo();
    QVERIFY(inks(overlay, cross, Qt::red));
    QVERIFY(!inks(overlay, blueOnly, Qt::blue));
    overlay.undo();
    // Alpha 1 is the wash alone, so both strokes are off the view.
    QCOMPARE(pixelAt(&overlay, cross).alpha(), 1);
    overlay.redo();
    QVERIFY(inks(overlay, redOnly, Qt::red));
    QVERIFY(!inks(overlay, blueOnly, Qt::blue));
    overlay.redo();
    QVERIFY(inks(overlay, cross, Qt::blue));
    // Neither undo nor redo adds or removes a step.
    QCOMPARE(undoSteps(overlay), 2);
}

void TestPainterWidget::newStrokeDropsTheUndone()
{
    RPainterWidget overlay;
    overlay.resize(120, 120);
    overlay.begin_paint();
    overlay.setPenAndColor(6, Qt::red);
    drag(&overlay, { { 10, 30 }, { 110, 30 } });
    overlay.setPenAndColor(6, Qt::blue);
    drag(&overlay, { { 10, 60 }, { 110, 60 } });
    // Puts the blue step ahead of the stack's position, where the push of the green stroke deletes
    // it.
    overlay.undo();
    overlay.setPenAndColor(6, Qt::green);
    drag(&overlay, { { 10, 90 }, { 110, 90 } });
    // Red and green: with blue still on the stack there would be three.
    QCOMPARE(undoSteps(overlay), 2);
    // Green is the top step, so nothing is left to redo and blue must not return.
    overlay.redo();
    QVERIFY(inks(overlay, QPoint(50, 30), Qt::red));
    QVERIFY(!inks(overlay, QPoint(50, 60), Qt::blue));
    QVERIFY(inks(overlay, QPoint(50, 90), Qt::green));
}

// clean() takes the strokes off the view but is no step itself. The undo() after it therefore acts
// on the blue stroke, which is already off the view, and does not bring the cleaned picture back.
void TestPainterWidget::cleanKeepsTheStack()
{
    RPainterWidget overlay;
    overlay.resize(120, 120);
    overlay.begin_paint();
    overlay.setPenAndColor(6, Qt::red);
    drag(&overlay, { { 10, 30 }, { 110, 30 } });
    overlay.setPenAndColor(6, Qt::blue);
    drag(&overlay, { { 10, 60 }, { 110, 60 } });
    overlay.clean();
    QCOMPARE(pixelAt(&overlay, QPoint(50, 30)).alpha(), 1);
    QCOMPARE(pixelAt(&overlay, QPoint(50, 60)).alpha(), 1);
    // The strokes stay the overlay's, and the stack keeps both steps.
    QCOMPARE(strokesOf(overlay).size(), 2);
    QCOMPARE(undoSteps(overlay), 2);
    overlay.undo();
    QCOMPARE(pixelAt(&overlay, QPoint(50, 60)).alpha(), 1);
    // Redo brings back the undone stroke alone.
    overlay.redo();
    QVERIFY(inks(overlay, QPoint(50, 60), Qt::blue));
    QCOMPARE(pixelAt(&overlay, QPoint(50, 30)).alpha(), 1);
}

// Width and colour are judged apart: a width of zero or less, or an invalid QColor, leaves that
// one setting at its value and still lets the other through. Here the kept values are the
// defaults, 5 and kDefaultPen. The last row also checks that the alpha of a colour is kept.
void TestPainterWidget::penAndColour_data()
{
    QTest::addColumn<float>("width");
    QTest::addColumn<QColor>("colour");
    QTest::addColumn<float>("expectedWidth");
    QTest::addColumn<QColor>("expectedColour");
    QTest::newRow("nothing valid") << 0.0f << QColor() << 5.0f << kDefaultPen;
    QTest::newRow("width only") << 3.0f << QColor() << 3.0f << kDefaultPen;
    QTest::newRow("negative width, colour") << -2.0f << QColor(Qt::red) << 5.0f << QColor(Qt::red);
    QTest::newRow("both") << 7.5f << QColor(0, 128, 0, 100) << 7.5f << QColor(0, 128, 0, 100);
}

void TestPainterWidget::penAndColour()
{
    QFETCH(float, width);
    QFETCH(QColor, colour);
    QFETCH(float, expectedWidth);
    QFETCH(QColor, expectedColour);
    RPainterWidget overlay;
    overlay.resize(100, 100);
    overlay.begin_paint();
    overlay.setPenAndColor(width, colour);
    drag(&overlay, { { 10, 10 }, { 90, 90 } });
    PaintPath* stroke = strokesOf(overlay).first();
    QCOMPARE(stroke->penWidth(), expectedWidth);
    QCOMPARE(stroke->color(), expectedColour);
    // The pen of a stroke is the one current at its start.
    overlay.setPenAndColor(11, Qt::yellow);
    QCOMPARE(stroke->penWidth(), expectedWidth);
}

void TestPainterWidget::nothingDrawnWhileOff()
{
    RPainterWidget overlay;
    overlay.resize(100, 100);
    // Starts as true so that the false below can only come from the event.
    bool accepted = true;
    send(&overlay, QEvent::MouseButtonPress, { 10, 10 }, Qt::LeftButton, Qt::LeftButton, &accepted);
    // QWidget's handler: the press is not the overlay's.
    QVERIFY(!accepted);
    drag(&overlay, { { 10, 10 }, { 90, 90 } });
    // Drawing was never on for the drag above; this turns it on and off again, so the next one
    // checks that end_paint() really closes it.
    overlay.begin_paint();
    overlay.end_paint();
    drag(&overlay, { { 10, 90 }, { 90, 10 } });
    QVERIFY(strokesOf(overlay).isEmpty());
    QCOMPARE(undoSteps(overlay), 0);
    QCOMPARE(pixelAt(&overlay, QPoint(50, 50)).alpha(), 0);
}

// One red stroke and 1000 others are one step more than the stack holds, so the red step falls off
// the bottom. Dropping a step must not take its stroke along: after 1000 undos red is still
// painted, and the overlay owns 1001 strokes, the undone ones included.
void TestPainterWidget::oldestStepsDropped()
{
    RPainterWidget overlay;
    overlay.resize(60, 60);
    overlay.begin_paint();
    // The loops below are sized to this limit.
    QCOMPARE(overlay.findChild<QUndoStack*>()->undoLimit(), 1000);
    overlay.setPenAndColor(4, Qt::red);
    drag(&overlay, { { 10, 10 }, { 50, 10 } });
    overlay.setPenAndColor(4, kDefaultPen);
    for (int i = 0; i < 1000; ++i)
        drag(&overlay, { { 10, 40 }, { 50, 40 } });
    QCOMPARE(undoSteps(overlay), 1000);
    for (int i = 0; i < 1000; ++i)
        overlay.undo();
    // The first stroke's step is gone; the stroke stays on show.
    QVERIFY(!inks(overlay, QPoint(30, 40)));
    QVERIFY(inks(overlay, QPoint(30, 10), Qt::red));
    QCOMPARE(strokesOf(overlay).size(), 1001);
}

void TestPainterWidget::keptImageMatchesFullRedraw()
{
    RPainterWidget overlay;
    overlay.resize(240, 180);
    overlay.begin_paint();
    // Most are translucent, so a stroke painted twice, left out or put in the wrong order changes
    // the pixels where strokes overlap.
    const QColor colours[] = { QColor(255, 0, 0, 128), QColor(0, 160, 255, 200),
        QColor(20, 200, 40), QColor(250, 220, 0, 90) };
    const PaintType types[]
        = { PaintType::Pen, PaintType::Rectangle, PaintType::Ellipse, PaintType::Arrow };
    // The strokes expected on show, oldest first. It has to be kept in step by hand with each
    // undo, redo and new stroke, since strokesOf() may also return undone ones.
    QList<PaintPath*> shown;
    for (int i = 0; i < 24; ++i) {
        overlay.setPenAndColor(2 + i % 9, colours[i % 4]);
        overlay.set_paint_type(types[i % 4]);
        // Steps of 37 and 53, wrapped at 180 and 130, scatter the strokes so that they overlap:
        // stroke 5 starts at 10 + 185 % 180 = 15 and 10 + 265 % 130 = 15, near stroke 0 at (10,
        // 10).
        const double x = 10 + (i * 37) % 180, y = 10 + (i * 53) % 130;
        drag(&overlay, { { x, y }, { x + 40, y + 15 }, { x + 55, y + 45 }, { x + 20, y + 35 } });
        shown << strokesOf(overlay).last();
    }
    int difference
        = largestDifference(overlay.grab().toImage(), fullRedraw(overlay.size(), 1, shown));
    // One level is let through, as translucent ink laid down in stages may round differently from
    // a single pass.
    QVERIFY2(difference <= 1, qPrintable(QString::number(difference)));

    // Undo two, redo one, and a stroke still under the mouse.
    overlay.undo();
    overlay.undo();
    overlay.redo();
    // Two undone and one redone: only the newest stroke is missing.
    shown.removeLast();
    overlay.set_paint_type(PaintType::Pen);
    overlay.setPenAndColor(9, QColor(120, 0, 200, 160));
    // No release follows yet, so the next comparison has a stroke that is not finished but must be
    // on show.
    send(&overlay, QEvent::MouseButtonPress, { 30, 150 }, Qt::LeftButton, Qt::LeftButton);
    send(&overlay, QEvent::MouseMove, { 200, 20 }, Qt::NoButton, Qt::LeftButton);
    shown << strokesOf(overlay).last();
    difference = largestDifference(overlay.grab().toImage(), fullRedraw(overlay.size(), 1, shown));
    QVERIFY2(difference <= 1, qPrintable(QString::number(difference)));
    // The list holds the stroke itself, so the full redraw takes in this point without a new
    // entry.
    send(&overlay, QEvent::MouseMove, { 220, 170 }, Qt::NoButton, Qt::LeftButton);
    send(&overlay, QEvent::MouseButtonRelease, { 220, 170 }, Qt::LeftButton, Qt::NoButton);
    difference = largestDifference(overlay.grab().toImage(), fullRedraw(overlay.size(), 1, shown));
    QVERIFY2(difference <= 1, qPrintable(QString::number(difference)));

    // An undone stroke replaced by a new one before any repaint.
    overlay.undo();
    // One stroke goes and one comes, so the number on show ends up the same. A kept image judged
    // by that number alone would still hold the undone stroke.
    shown.removeLast();
    overlay.setPenAndColor(4, QColor(0, 90, 40));
    drag(&overlay, { { 10, 10 }, { 230, 170 } });
    shown << strokesOf(overlay).last();
    difference = largestDifference(overlay.grab().toImage(), fullRedraw(overlay.size(), 1, shown));
    QVERIFY2(difference <= 1, qPrintable(QString::number(difference)));

    // A new size builds the kept image again.
    overlay.resize(300, 200);
    difference = largestDifference(overlay.grab().toImage(), fullRedraw(overlay.size(), 1, shown));
    QVERIFY2(difference <= 1, qPrintable(QString::number(difference)));
    overlay.clean();
    // Nothing is undone at this point, so redo() must not bring back what clean() took away. With
    // only the wash left there is no ink to round, and the match has to be exact.
    overlay.redo();
    QCOMPARE(largestDifference(overlay.grab().toImage(), fullRedraw(overlay.size(), 1, {})), 0);
}

void TestPainterWidget::inputPassesThroughWhileOff()
{
    // On the heap because close() is expected to end in the overlay's deletion; the QPointer turns
    // null when that happens.
    QPointer<RPainterWidget> overlay = new RPainterWidget;
    overlay->resize(100, 100);
    // Before the window exists there is nothing to set; the show applies it.
    overlay->end_paint();
    overlay->show();
    QVERIFY(QTest::qWaitForWindowExposed(overlay));
    QVERIFY(overlay->windowHandle()->flags() & Qt::WindowTransparentForInput);
    // The flag has to change on the window already showing, with no new show() between.
    overlay->begin_paint();
    QVERIFY(!(overlay->windowHandle()->flags() & Qt::WindowTransparentForInput));
    overlay->end_paint();
    QVERIFY(overlay->windowHandle()->flags() & Qt::WindowTransparentForInput);
    // A host re-creating the window: the new one is given the flag on show.
    overlay->setWindowFlags(overlay->windowFlags());
    overlay->show();
    QVERIFY(QTest::qWaitForWindowExposed(overlay));
    QVERIFY(overlay->windowHandle()->flags() & Qt::WindowTransparentForInput);
    overlay->close();
    // The deletion may come only once events are handled, so this waits for it.
    QTRY_VERIFY(!overlay);
}

// Both windows have the same frame on screen, so a click at (300, 250), the centre, could go to
// either. Which one gets it depends only on the overlay letting input through. Real clicks are
// needed, as send() would bypass that choice.
void TestPainterWidget::overlayOverAWindow()
{
    REQUIRE_X11();
    Target below;
    // Without decorations the window's content covers exactly the geometry set below.
    below.setWindowFlags(Qt::FramelessWindowHint);
    below.setGeometry(100, 100, 400, 300);
    below.show();
    QVERIFY(QTest::qWaitForWindowExposed(&below));
    QPointer<RPainterWidget> overlay = new RPainterWidget;
    overlay->setGeometry(100, 100, 400, 300);
    overlay->show();
    QVERIFY(QTest::qWaitForWindowExposed(overlay));
    QCoreApplication::processEvents();

    // Drawing off: the click lands on the window below, the overlay stays.
    overlay->end_paint();
    QCoreApplication::processEvents();
    xclick(QPoint(300, 250));
    // The click comes through the X server, some time after xclick() was called.
    QTRY_COMPARE(below.presses, 1);
    QVERIFY(overlay->isVisible());
    QVERIFY(overlay->windowHandle()->isExposed());

    // Drawing on: a drag is one stroke and one undo step, and nothing below.
    overlay->begin_paint();
    QCoreApplication::processEvents();
    // Press at (200, 200), two moves, release. The system may merge or split moves, so the test
    // asks for at least two points, not for an exact number.
    xdotool({ "mousemove", "--sync", "200", "200", "mousedown", "1", "mousemove", "--sync", "250",
        "230", "mousemove", "--sync", "300", "260", "mouseup", "1" });
    QTRY_COMPARE(undoSteps(*overlay), 1);
    QTRY_VERIFY(strokesOf(*overlay).first()->points().size() >= 2);
    // Still the one press from before drawing was turned on.
    QCOMPARE(below.presses, 1);
    delete overlay;
}

WIDGET_TEST_MAIN(TestPainterWidget)
#include "tst_painterwidget.moc"
