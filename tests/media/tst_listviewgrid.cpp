/*
 * Checks the arithmetic behind a grid of thumbnails on plain numbers, without building a widget:
 * columns that fit, cell positions, the cell under a point, content height, the order after a
 * move, picture placement and scroll steps. A slot ending in _data fills a table, and Qt Test runs
 * the slot of the same stem once for each row, where QTEST compares a result with the named
 * column. The position, hit and height tests share cells of 120 by 108 and a row spacing of 20, so
 * their numbers must be changed together.
 */
#include "media/listviewgrid_p.h"

#include <QtTest>

using namespace reelkit;

class TestListViewGrid : public QObject
{
    Q_OBJECT

private slots:
    void columns_data();
    void columns();
    void itemPos_data();
    void itemPos();
    void indexAt_data();
    void indexAt();
    void contentHeight();
    void indexList();
    void moves_data();
    void moves();
    void thumbnailTarget_data();
    void thumbnailTarget();
    void waitImage();
    void dragScroll_data();
    void dragScroll();
};

void TestListViewGrid::columns_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<bool>("singleLine");
    QTest::addColumn<int>("columns");
    QTest::addColumn<int>("gap");
    // Column space 22, margins 2 and 2, cells 120 wide.
    QTest::newRow("700: W 674 fits 4") << 700 << false << 4 << 38;
    // Column space and margins leave 574. Four cells would share 94 pixels among five gaps, 18
    // each and below the column space of 22, so one cell goes: (574 - 360) / 4 gives 53.
    QTest::newRow("600: 4 leave too little room, 3") << 600 << false << 3 << 53;
    QTest::newRow("single line") << 700 << true << 1 << 22;
    QTest::newRow("narrower than a cell") << 100 << false << 1 << 22;
    QTest::newRow("negative width") << 0 << false << 1 << 22;
    // Here 144 remain and the gap is (144 - 120) / 2 = 12, below the column space, because the
    // count does not drop under one.
    QTest::newRow("one cell and a little") << 170 << false << 1 << 12;
}

void TestListViewGrid::columns()
{
    QFETCH(int, width);
    QFETCH(bool, singleLine);
    GridColumns grid;
    grid.centreWidth = width;
    grid.colSpace = 22;
    grid.marginLeft = 2;
    grid.marginRight = 2;
    grid.itemWidth = 120;
    grid.singleLine = singleLine;
    // The table expects no gap of -1, so a call that leaves it unset is noticed. The count comes
    // first because that call fills gap.
    int gap = -1;
    QTEST(gridColumnCount(grid, gap), "columns");
    QTEST(gap, "gap");
}

void TestListViewGrid::itemPos_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("columns");
    QTest::addColumn<int>("gap");
    QTest::addColumn<QPoint>("pos");
    QTest::newRow("first") << 0 << 4 << 38 << QPoint(38, 10);
    QTest::newRow("end of the first row") << 3 << 4 << 38 << QPoint(38 + 3 * 158, 10);
    // Columns repeat every 120 + 38 pixels and rows every 108 + 20, so cell 5 is at 38 + 158 = 196
    // and 20 + 128 = 148. Row 0 is the exception: it starts at 10, half the spacing.
    QTest::newRow("cell 5: second row, second column") << 5 << 4 << 38 << QPoint(196, 148);
    QTest::newRow("third row") << 8 << 4 << 38 << QPoint(38, 20 + 2 * 128);
    QTest::newRow("negative") << -1 << 4 << 38 << QPoint(0, 0);
    QTest::newRow("single line") << 2 << 1 << 22 << QPoint(22, 20 + 2 * 128);
}

void TestListViewGrid::itemPos()
{
    QFETCH(int, index);
    QFETCH(int, columns);
    QFETCH(int, gap);
    QTEST(gridItemPos(index, columns, gap, 20, QSize(120, 108)), "pos");
}

void TestListViewGrid::indexAt_data()
{
    QTest::addColumn<QPoint>("point");
    QTest::addColumn<int>("index");
    // 4 columns, gap 38: columns every 158 pixels, rows every 128.
    QTest::newRow("top left") << QPoint(0, 0) << 0;
    QTest::newRow("on cell 0") << QPoint(60, 60) << 0;
    QTest::newRow("on cell 5") << QPoint(200, 150) << 5;
    QTest::newRow("second column, first row") << QPoint(160, 19) << 1;
    // 640 / 158 gives column 4, one past the last. It is not clamped, so the result is the index
    // that follows the row, the first cell of the next one.
    QTest::newRow("right of the last column") << QPoint(640, 60) << 4;
    QTest::newRow("right of the last column, row 1") << QPoint(700, 200) << 8;
}

void TestListViewGrid::indexAt()
{
    QFETCH(QPoint, point);
    QTEST(gridIndexAt(point, 4, 38, 20, QSize(120, 108)), "index");
}

void TestListViewGrid::contentHeight()
{
    // Nine cells in four columns: the last one in row 2.
    QCOMPARE(gridContentHeight(8, 4, 38, 20, QSize(120, 108), 100), 276 + 108 + 20);
    QCOMPARE(gridContentHeight(8, 4, 38, 20, QSize(120, 108), 600), 600);
    // With no last cell the position is 0, 0, which leaves one cell height and the spacing: 108 +
    // 20.
    QCOMPARE(gridContentHeight(-1, 4, 38, 20, QSize(120, 108), 0), 128);
}

void TestListViewGrid::indexList()
{
    QCOMPARE(parseIndexList("3,1,"), QList<int>({ 3, 1 }));
    QCOMPARE(parseIndexList(",,2,x,-1,"), QList<int>({ 2, -1 }));
    QCOMPARE(parseIndexList(""), QList<int>());
}

void TestListViewGrid::moves_data()
{
    QTest::addColumn<QList<int>>("indexes");
    QTest::addColumn<int>("target");
    QTest::addColumn<int>("bound");
    QTest::addColumn<QList<int>>("order");
    QTest::newRow("two to the front, ascending")
        << QList<int> { 3, 1 } << 0 << 4 << QList<int> { 1, 3, 0, 2, 4, 5 };
    // The target counts among the cells left: without 0 they are 1, 2, 3, 4, 5, and position 2
    // there is just before 3.
    QTest::newRow("one forward") << QList<int> { 0 } << 2 << 5 << QList<int> { 1, 2, 0, 3, 4, 5 };
    QTest::newRow("past the cells left: at the end")
        << QList<int> { 1, 2 } << 9 << 4 << QList<int> { 0, 3, 4, 5, 1, 2 };
    QTest::newRow("the bound wins over the target")
        << QList<int> { 0 } << 5 << 3 << QList<int> { 1, 2, 3, 0, 4, 5 };
    QTest::newRow("repeated and out of range skipped")
        << QList<int> { 4, 4, 7, -1 } << 0 << 5 << QList<int> { 4, 0, 1, 2, 3, 5 };
    QTest::newRow("nothing valid") << QList<int> { 9 } << 0 << 5 << QList<int> { 0, 1, 2, 3, 4, 5 };
}

void TestListViewGrid::moves()
{
    QFETCH(QList<int>, indexes);
    QFETCH(int, target);
    QFETCH(int, bound);
    QTEST(movedOrder(6, indexes, target, bound), "order");
}

void TestListViewGrid::thumbnailTarget_data()
{
    QTest::addColumn<QSize>("label");
    QTest::addColumn<QSize>("pixmap");
    QTest::addColumn<QRect>("target");
    QTest::newRow("400x300 in 200x200: scaled, centred")
        << QSize(200, 200) << QSize(400, 300) << QRect(0, 25, 200, 150);
    QTest::newRow("100x50: never enlarged")
        << QSize(200, 200) << QSize(100, 50) << QRect(50, 75, 100, 50);
    QTest::newRow("tall") << QSize(200, 100) << QSize(300, 600) << QRect(75, 0, 50, 100);
    // Scaled to a width of 100 the height is 66.67, rounded to 67; the top, (100 - 67) / 2, is cut
    // to 16.
    QTest::newRow("rounded sides") << QSize(100, 100) << QSize(300, 200) << QRect(0, 16, 100, 67);
    QTest::newRow("empty pixmap") << QSize(100, 100) << QSize(0, 0) << QRect();
}

void TestListViewGrid::thumbnailTarget()
{
    QFETCH(QSize, label);
    QFETCH(QSize, pixmap);
    // The namespace is needed: inside this class the bare name finds the test slot.
    QTEST(reelkit::thumbnailTarget(label, pixmap), "target");
}

void TestListViewGrid::waitImage()
{
    QCOMPARE(waitImagePos(QSize(100, 80), QSize(48, 48)), QPoint(26, 16));
    // Centring would give (40 - 48) / 2 = -4; the position is held at 1.
    QCOMPARE(waitImagePos(QSize(40, 40), QSize(48, 48)), QPoint(1, 1));
}

void TestListViewGrid::dragScroll_data()
{
    QTest::addColumn<int>("y");
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("result");
    // Edge zones of 9 pixels, a 400 high viewport, cells 108 high, 0..1000.
    QTest::newRow("near the bottom") << 395 << 500 << 608;
    // 395 is within the last 9 of 400 pixels, so the value grows by one cell height: 950 + 108 =
    // 1058, held at the maximum of 1000.
    QTest::newRow("bottom, capped") << 395 << 950 << 1000;
    QTest::newRow("near the top") << 5 << 500 << 392;
    QTest::newRow("above the view counts as the top") << -30 << 50 << 0;
    QTest::newRow("in between") << 200 << 500 << 500;
}

void TestListViewGrid::dragScroll()
{
    QFETCH(int, y);
    QFETCH(int, value);
    QTEST(dragScrollValue(y, 9, 400, value, 0, 1000, 108), "result");
}

QTEST_APPLESS_MAIN(TestListViewGrid)
#include "tst_listviewgrid.moc"
