/*
 * Shows a vertical and a horizontal scroll area, each with an oversized child, and checks that the
 * child's maximum size across the scroll direction follows the viewport, where the scroll bar is
 * switched off. A third area is shown and resized without a child, which it has to survive.
 */
#include "widgets/rhscrollarea.h"
#include "widgets/rvscrollarea.h"

#include "widgettest.h"

class TestScrollAreas : public QObject
{
    Q_OBJECT

private slots:
    void scrollAreasFollowTheirSize();
};

void TestScrollAreas::scrollAreasFollowTheirSize()
{
    RVScrollArea vertical;
    QCOMPARE(vertical.horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    auto* tall = new QWidget;
    tall->resize(500, 900);
    vertical.setWidget(tall);
    vertical.resize(240, 200);
    vertical.show();
    QVERIFY(QTest::qWaitForWindowExposed(&vertical));
    // The resize that reaches the area last is its viewport's.
    QCOMPARE(tall->maximumWidth(), vertical.viewport()->width());
    // The viewport is never wider than its area, so the child made 500 wide must now be limited to
    // 240 or less.
    QVERIFY(tall->maximumWidth() <= 240);
    QVERIFY(vertical.testAttribute(Qt::WA_StyledBackground));

    RHScrollArea horizontal;
    QCOMPARE(horizontal.verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    auto* wide = new QWidget;
    wide->resize(900, 500);
    horizontal.setWidget(wide);
    horizontal.resize(300, 120);
    horizontal.show();
    QVERIFY(QTest::qWaitForWindowExposed(&horizontal));
    QCOMPARE(wide->maximumHeight(), horizontal.viewport()->height());
    QVERIFY(wide->maximumHeight() <= 120);

    RVScrollArea empty;
    empty.resize(100, 100);
    empty.show();
    QVERIFY(QTest::qWaitForWindowExposed(&empty));
}

WIDGET_TEST_MAIN(TestScrollAreas)
#include "tst_scrollareas.moc"
