// The list view at 10,000 items: a batch that re-counts once, the signals
// in order, the grid at the far end, a width change, and a scroll that loads
// exactly the thumbnails in reach of the viewport. A suite of its own: under
// the sanitizers it runs with fast unwinding (see listviewmany.cmake).

#include "media/rbaselistviewitempanel.h"
#include "media/rdata.h"
#include "media/rlistviewex.h"
#include "media/rlistviewitemex.h"

#include "listfixture.h"
#include "logcapture.h"
#include "widgettest.h"

#include <QDir>
#include <QFile>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>

using listfixture::Bin;
using listfixture::makeItem;

class TestListViewMany : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void tenThousand();

private:
    QTemporaryDir m_dir;
};

void TestListViewMany::initTestCase()
{
    QVERIFY(m_dir.isValid());
}

void TestListViewMany::tenThousand()
{
    const int count = 10000;
    // Thumbnails the host makes later: the paths are known, the files not
    // there yet when the view is first shown.
    QDir().mkpath(m_dir.filePath("thumbs"));
    QStringList paths;
    for (int i = 0; i < count; ++i)
        paths << m_dir.filePath(QStringLiteral("thumbs/t%1.jpg").arg(i));

    // The re-count of a batch does not grow with it.
    quint64 rebuildsFor100 = 0;
    {
        Bin small;
        QList<RData*> items;
        for (int i = 0; i < 100; ++i)
            items << makeItem(QStringLiteral("s%1").arg(i), QString(), &small.owner);
        const quint64 before = RListViewEx::visibleCacheRebuildsForTests();
        small.view.addDataListEx(items);
        rebuildsFor100 = RListViewEx::visibleCacheRebuildsForTests() - before;
    }

    Bin bin;
    QList<RData*> items;
    for (int i = 0; i < count; ++i)
        items << makeItem(QStringLiteral("clip%1.mp4").arg(i), QString(), &bin.owner);
    QSignalSpy counts(&bin.view, &RListViewEx::signalItemCountChanged);
    QSignalSpy finished(&bin.view, &RListViewEx::signalFinishedLoad);
    const quint64 before = RListViewEx::visibleCacheRebuildsForTests();
    bin.view.addDataListEx(items);
    QCOMPARE(RListViewEx::visibleCacheRebuildsForTests() - before, rebuildsFor100);
    QCOMPARE(finished.count(), 1);
    QCOMPARE(counts.count(), count);
    bool inOrder = true;
    for (int i = 0; i < count; ++i)
        inOrder = inOrder && counts.at(i).at(0).toInt() == i + 1;
    QVERIFY(inOrder);
    bin.cells = bin.view.getItemList(false);
    QCOMPARE(bin.cells.size(), count);

    for (int i = 0; i < count; ++i)
        emit items.at(i)->signal_image_show(paths.at(i));
    QCoreApplication::processEvents();
    {
        LogCapture missing;
        QVERIFY(bin.show(700, 500));
        QCOMPARE(missing.messages(QtWarningMsg)
                     .filter(QStringLiteral("Thumb file dose not exists:"))
                     .size(),
            count);
    }
    int gap = 0;
    const int columns = bin.view.calColCount(gap);
    int x = 0;
    int y = 0;
    bin.view.getItemPos(count - 1, x, y);
    QCOMPARE(bin.cells.last()->pos(), QPoint(x, y));
    QCOMPARE(QPoint(x, y),
        QPoint(gap + ((count - 1) % columns) * (120 + gap), 20 + ((count - 1) / columns) * 128));
    QCOMPARE(bin.centre()->height(), y + 108 + 20);

    // Wider: more columns, every cell relaid.
    bin.view.resize(1000, 500);
    const int wider = bin.view.calColCount(gap);
    QVERIFY(wider > columns);
    bin.view.getItemPos(count - 1, x, y);
    QCOMPARE(bin.cells.last()->pos(), QPoint(x, y));

    // The thumbnails arrive; a scroll to the end loads those in view.
    const QString one = listfixture::makeThumbnail(m_dir.filePath("thumbs/source.jpg"));
    QVERIFY(!one.isEmpty());
    for (const QString& path : qAsConst(paths))
        QVERIFY(QFile::link(one, path));
    QScrollBar* bar = bin.area()->verticalScrollBar();
    bar->setValue(bar->maximum());
    QTest::qWait(150);
    QRect area = bin.area()->viewport()->rect().translated(0, bar->value());
    area.adjust(0, -108, 0, 108);
    QList<int> expected;
    QList<int> loaded;
    for (int i = 0; i < count; ++i) {
        if (bin.cells.at(i)->geometry().intersects(area))
            expected << i;
        if (!bin.cells.at(i)->getImage().isNull())
            loaded << i;
    }
    QVERIFY(!expected.isEmpty());
    QVERIFY(expected.size() < 100);
    QCOMPARE(loaded, expected);
}

WIDGET_TEST_MAIN(TestListViewMany)
#include "tst_listviewmany.moc"
