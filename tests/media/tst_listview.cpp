/*
 * Drives a list view of media cells through its public calls and through hand-made mouse, key and
 * drag events, then checks geometry, selection, order, signals and object lifetime. Each test
 * builds its own view in a local Bin, fills it, shows it at a known width and compares results at
 * once, so the view must relay and select inside the call or event itself. The pixel numbers rest
 * on cells of 120 by 108 and a row step of 128, with gaps that depend on the width. Deletions are
 * deferred in the view, so tests that check for destroyed objects flush them first. The tests
 * share only a temporary directory and the global state that is reset after each one.
 */
#include "media/rbaselistviewitempanel.h"
#include "media/rdata.h"
#include "media/rlistviewex.h"
#include "media/rlistviewitemex.h"
#include "widgets/controls/rmenu.h"

#include "listfixture.h"
#include "logcapture.h"
#include "testfiles.h"
#include "waitfor.h"
#include "widgettest.h"

#include <QDragEnterEvent>
#include <QLabel>
#include <QMimeData>
#include <QPointer>
#include <QRegularExpression>
#include <QRubberBand>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <memory>

using listfixture::Bin;
using listfixture::makeItem;

namespace {

// Runs every pending deleteLater() now. Without it the objects would wait for an event loop, and a
// QPointer to a removed cell or panel would still be set when a test looks at it.
void flushDeletes()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Delivers the event synchronously, so its effects can be checked on return. The position is local
// to the widget, and the global one is worked out from it. A press lists its button among those
// held, a release no longer does, and a move passes NoButton with the held ones. No modifier is
// ever set: tests of Shift and Ctrl send key events to the view instead.
void sendMouse(QWidget* widget, QEvent::Type type, const QPoint& pos, Qt::MouseButton button,
    Qt::MouseButtons buttons)
{
    QMouseEvent event(type, pos, widget->mapToGlobal(pos), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

// A left click on the cell's panel, as the pointer would give it: the panel,
// then the cell, then the view see the press.
void click(RListViewItemEx* cell)
{
    // Needs a cell that still has its data and panel; neither pointer is checked here.
    QWidget* panel = cell->getData()->getDisplayWidget();
    const QPoint centre = panel->rect().center();
    sendMouse(panel, QEvent::MouseButtonPress, centre, Qt::LeftButton, Qt::LeftButton);
    sendMouse(panel, QEvent::MouseButtonRelease, centre, Qt::LeftButton, Qt::NoButton);
}

// Records the view's signals by name, in the order they come.
class Recorder : public QObject
{
public:
    explicit Recorder(RListViewEx* view)
    {
        // With the recorder as context object the connections end when it is destroyed. It is
        // declared after the Bin in the tests, so it goes before the view it refers to.
        connect(view, &RListViewEx::signalItemRemoved, this,
            [this](RListViewItemEx*) { events << QStringLiteral("removed"); });
        connect(view, &RListViewEx::signalItemCountChanged, this,
            [this](int n) { events << QStringLiteral("count %1").arg(n); });
        connect(view, &RListViewEx::signalListViewChanged, this,
            [this] { events << QStringLiteral("changed"); });
        connect(
            view, &RListViewEx::signalEmpty, this, [this] { events << QStringLiteral("empty"); });
        connect(view, &RListViewEx::signalItemSelected, this, [this, view](RListViewItemEx* cell) {
            // The index is looked up when the signal arrives, so it is the cell's place in the
            // view at that moment, not the place where it was added.
            events << QStringLiteral("selected %1").arg(view->getItemIndex(cell));
        });
        connect(
            view, &RListViewEx::signalItemUnSelected, this, [this, view](RListViewItemEx* cell) {
                events << QStringLiteral("unselected %1").arg(view->getItemIndex(cell));
            });
    }
    // Tests clear this between steps, to compare just the signals of the next step.
    QStringList events;
};

// The drag payload of the view's own cells.
std::unique_ptr<QMimeData> payload(const QString& indexList)
{
    auto mime = std::make_unique<QMimeData>();
    mime->setText(QStringLiteral("clip"));
    // The indexes travel as a dynamic property of the object, not as mime data, so they can be
    // read only by a receiver that gets this very object. Each index is followed by a comma, also
    // the last: "3,1," names two cells.
    mime->setProperty("index_list", indexList);
    return mime;
}

// The accepted flags of the three drag events, read right after each was sent. Qt creates these
// events as ignored, so a true flag means that a handler accepted the event.
struct DropResult
{
    bool enterAccepted = false;
    bool moveAccepted = false;
    bool dropAccepted = false;
};

// Plays a whole drop without a QDrag. Enter must come first, since Qt passes the later move and
// drop to the widget that accepted it. All three are sent even after a refusal, so a test can
// check that none gets through. The position is in the view's coordinates, and the caller keeps
// the mime data.
DropResult dropOn(QWidget* view, const QPoint& pos, const QMimeData* mime)
{
    DropResult result;
    QDragEnterEvent enter(
        pos, Qt::CopyAction | Qt::MoveAction, mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(view, &enter);
    result.enterAccepted = enter.isAccepted();
    QDragMoveEvent move(pos, Qt::CopyAction | Qt::MoveAction, mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(view, &move);
    result.moveAccepted = move.isAccepted();
    QDropEvent drop(pos, Qt::CopyAction | Qt::MoveAction, mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(view, &drop);
    result.dropAccepted = drop.isAccepted();
    return result;
}

} // namespace

// Qt Test runs the private slots in the order they are declared, apart from initTestCase(), which
// runs once before them, and cleanup(), which runs after each. A failed check returns from its
// slot at once, so anything that has to be undone belongs in cleanup() or in a destructor.
class TestListView : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void grid();
    void columnsFollowTheScrollBar();
    void singleLine();
    void itemWithoutPanel();
    void duplicates();
    void removalRefusals();
    void removalAsks();
    void lastCellEmptiesTheView();
    void addTileFollowsTheCells();
    void batchFinishesOnce();
    void lookups();
    void clickSelection();
    void shiftRanges();
    void ctrlAdds();
    void modifiersNeedMultiSelect();
    void blankClickUnselects();
    void keys();
    void selectAllKey();
    void deleteKey();
    void rubberBand();
    void rubberBandScrolled();
    void dragPayload();
    void dragOfPinnedOrEmpty();
    void dropReorders();
    void dropScrolled();
    void dropRefusedWithoutMove();
    void moveItem();
    void bordersAboveThePanel();
    void deletedItemWhileShown();

private:
    // Shared by all the tests and deleted with its content when the object goes. Tests that write
    // here use file names of their own, so that none finds the files of another.
    QTemporaryDir m_dir;
};

// A failure here makes Qt Test skip the remaining tests, so they can use the directory without
// checking it again.
void TestListView::initTestCase()
{
    QVERIFY(m_dir.isValid());
}

// Runs after failed tests too. The test's local Bin is already gone by then, so the flush also
// takes what its destruction left for deferred deletion.
void TestListView::cleanup()
{
    RBaseListViewItemPanel::clearImageCache();
    flushDeletes();
    widgettest::restoreDarkTheme();
}

void TestListView::grid()
{
    Bin bin;
    bin.add(6);
    QVERIFY(bin.show(700));
    QCOMPARE(bin.centre()->width(), 700);
    QCOMPARE(bin.cells.first()->size(), QSize(120, 108));
    int gap = 0;
    // calColCount() returns the number of columns and writes the gap between them through its
    // argument.
    QCOMPARE(bin.view.calColCount(gap), 4);
    QCOMPARE(gap, 38);
    // Index 5 is row 1, column 1 of four: x = 38 + (120 + 38) = 196. The first row starts at y =
    // 10, and row r below it at 20 + r * 128, here 148.
    QCOMPARE(bin.cells.at(5)->pos(), QPoint(196, 148));
    QCOMPARE(bin.cells.at(0)->pos(), QPoint(38, 10));
    // The qualified call asks for Qt's own shown state, which also needs all the ancestors to be
    // shown, whatever the cell class itself defines under that name.
    for (RListViewItemEx* cell : qAsConst(bin.cells))
        QVERIFY(cell->QWidget::isVisible());

    // Nothing is awaited after the resize: a shown widget gets its resize event at once, and the
    // cells must have moved by the time it returns.
    bin.view.resize(600, 600);
    QCOMPARE(bin.view.calColCount(gap), 3);
    QCOMPARE(gap, 53);
    // Relaid in three columns: cell 5 ends the second row.
    QCOMPARE(bin.cells.at(5)->pos(), QPoint(53 + 2 * (120 + 53), 148));
    int x = 0;
    int y = 0;
    // A negative index gives the origin, not a place computed outside the grid.
    bin.view.getItemPos(-3, x, y);
    QCOMPARE(QPoint(x, y), QPoint(0, 0));
}

void TestListView::columnsFollowTheScrollBar()
{
    // Five rows do not fit 300 pixels: the vertical bar takes its width off
    // the centre widget, and the count follows the viewport. 615 pixels hold
    // three columns, 616 four.
    Bin bin;
    bin.add(20);
    QVERIFY(bin.show(700, 300));
    QScrollBar* bar = bin.area()->verticalScrollBar();
    QVERIFY(bar->isVisible());
    // The bar's width depends on the style, so it is added to the view's width. That leaves a
    // viewport of exactly 615, the widest that still has three columns.
    bin.view.resize(615 + bar->width(), 300);
    QCOMPARE(bin.centre()->width(), 615);
    QCOMPARE(bin.centre()->width(), bin.area()->viewport()->width());
    int gap = 0;
    QCOMPARE(bin.view.calColCount(gap), 3);
    int x = 0;
    int y = 0;
    bin.view.getItemPos(19, x, y);
    QCOMPARE(bin.cells.last()->pos(), QPoint(x, y));
    // In three columns cell 19 stands in row 6 (19 / 3). The centre widget ends 20 pixels below
    // that last row, which sets how far the view can scroll.
    QCOMPARE(bin.centre()->height(), y + 108 + 20);

    // The same width without a bar: four columns.
    Bin few;
    few.add(3);
    // Three cells make one row, so no bar comes up and the centre keeps the whole width, at least
    // 616 pixels.
    QVERIFY(few.show(615 + bar->width(), 300));
    QVERIFY(!few.area()->verticalScrollBar()->isVisible());
    QCOMPARE(few.view.calColCount(gap), 4);
}

void TestListView::singleLine()
{
    Bin bin;
    // Single line means one cell per row, each stretched to the width between the two gaps: 500 -
    // 44 = 456. The rows keep the step of 128, so cell 2 is at y = 20 + 256 = 276.
    bin.view.setSingleLine(true);
    bin.add(3);
    QVERIFY(bin.show(500));
    int gap = 0;
    QCOMPARE(bin.view.calColCount(gap), 1);
    QCOMPARE(gap, 22);
    QCOMPARE(bin.cells.at(2)->width(), 500 - 2 * 22);
    QCOMPARE(bin.cells.at(2)->pos(), QPoint(22, 20 + 2 * 128));
}

void TestListView::itemWithoutPanel()
{
    Bin bin;
    RData bare;
    LogCapture log;
    // Three refused adds, yet only one log message: an item without a display widget is reported,
    // a null item is turned away silently.
    QVERIFY(!bin.view.addItem(&bare));
    QVERIFY(!bin.view.addItem(nullptr));
    QVERIFY(!bin.view.addItemEx(nullptr, 1));
    QCOMPARE(log.messages(), QStringList { "RListViewEx::slotAddItem display_widget is nullptr" });
    QCOMPARE(bin.view.getItemCount(), 0);
}

void TestListView::duplicates()
{
    QDir().mkpath(m_dir.filePath("one"));
    QDir().mkpath(m_dir.filePath("two"));
    QVERIFY(writeBytes(m_dir.filePath("one/take.mp4"), QByteArray(300, 'a')));
    QVERIFY(writeBytes(m_dir.filePath("two/take.mp4"), QByteArray(400, 'b')));
    Bin bin;
    bin.view.setAllowDuplicate(false);
    // Makes an item that stands for a file on disk. The owner keeps it alive and frees it even
    // when the view refuses it, so a refused add leaks nothing.
    auto local = [&](const QString& path) {
        RData* item = makeItem(QStringLiteral("take.mp4"), QString(), &bin.owner);
        item->is_local_file = true;
        item->url.clear();
        item->set_file(path);
        return item;
    };
    RListViewItemEx* first = bin.view.addItem(local(m_dir.filePath("one/take.mp4")));
    QVERIFY(first);
    QVERIFY(bin.show(700));
    // Hidden on purpose, to prove that the refused add below brings the existing cell back into
    // sight.
    first->setVisible(false);
    // Created after the first add, so a count of 0 means that the duplicate was not announced.
    QSignalSpy added(&bin.view, &RListViewEx::signalItemAdded);

    // The same file again: nothing is added, the first cell shows again.
    QVERIFY(!bin.view.addItem(local(m_dir.filePath("one/take.mp4"))));
    QCOMPARE(bin.view.getItemCount(), 1);
    QVERIFY(first->isVisible());
    QCOMPARE(added.count(), 0);
    // A file of that name elsewhere, of another size, is another item.
    QVERIFY(bin.view.addItem(local(m_dir.filePath("two/take.mp4"))));
    // An item that is not ready is no duplicate ...
    RData* late = local(m_dir.filePath("one/take.mp4"));
    // The path is the first item's again. The flag alone makes the difference here, and the view
    // grows to three cells.
    late->set_ready(false);
    QVERIFY(bin.view.addItem(late));
    QCOMPARE(bin.view.getItemCount(), 3);
    // ... unless the host's test says so.
    bin.view.setEqualFun([](RData*, RData*) { return true; });
    RData* later = local(m_dir.filePath("two/take.mp4"));
    later->set_ready(false);
    QVERIFY(!bin.view.addItem(later));
    QCOMPARE(bin.view.getItemCount(), 3);
    RListViewItemEx* found = nullptr;
    // The match comes back through the second argument. The item has the path of the second cell,
    // but a test that says yes to everything already stops at the first.
    QVERIFY(bin.view.checkDuplicateByName(later, found));
    QCOMPARE(found, first);
}

void TestListView::removalRefusals()
{
    Bin bin;
    RListViewItemEx* store = bin.add(QStringLiteral("store.mp4"));
    // The ending of the id alone protects this cell; its other fields stay as the fixture made
    // them.
    bin.items.last()->id += QStringLiteral("_store");
    RListViewItemEx* pinned = bin.add(QStringLiteral("pinned.mp4"));
    bin.items.last()->pinned = 1;
    // Pinned and non-removable together: the forced clear below ignores the second flag, so this
    // cell can only stay because it is pinned.
    bin.items.last()->can_remove = false;
    RData* fixedItem = makeItem(QStringLiteral("fixed.mp4"), QString(), &bin.owner);
    fixedItem->can_remove = false;
    // Added to the view directly and not through the Bin, so bin.items does not hold it.
    RListViewItemEx* fixed = bin.view.addItem(fixedItem);
    RListViewItemEx* plain = bin.add(QStringLiteral("plain.mp4"));
    QVERIFY(bin.show(700));
    QSignalSpy removed(&bin.view, &RListViewEx::signalItemRemoved);

    // The second argument turns the question off, so each refusal comes from the cell's own state
    // and not from an answer in a message box. A null cell is refused as well.
    QVERIFY(!bin.view.removeItem(store, false));
    QVERIFY(!bin.view.removeItem(pinned, false));
    QVERIFY(!bin.view.removeItem(fixed, false));
    QVERIFY(!bin.view.removeItem(nullptr, false));
    QCOMPARE(removed.count(), 0);
    QCOMPARE(bin.view.getItemCount(), 4);

    // An unforced clear skips the three protected cells and takes only the plain one. That pointer
    // must not be used from here on.
    bin.view.clear(false);
    QCOMPARE(bin.view.getItemList(false), QList<RListViewItemEx*>({ store, pinned, fixed }));
    // Forced, the non-removable cell goes too; pinned and "_store" stay.
    bin.view.clear(true);
    QCOMPARE(bin.view.getItemList(false), QList<RListViewItemEx*>({ store, pinned }));
    Q_UNUSED(plain)
}

void TestListView::removalAsks()
{
    Bin bin;
    bin.add(3);
    QVERIFY(bin.show(700));
    Recorder recorder(&bin.view);
    // Answers the message boxes in the user's place and notes what they asked. Button 2 lets the
    // removal go on, and button 3, set further down, stops it.
    listfixture::BoxAnswerer answer(2);
    // Guarded pointers turn null when their object is destroyed, which lets the test tell the cell
    // and its panel, which go, from the data item, which stays.
    QPointer<RData> item = bin.items.at(1);
    QPointer<RBaseListViewItemPanel> panel = item->getDisplayWidget();
    QPointer<RListViewItemEx> cell = bin.cells.at(1);
    QVERIFY(bin.view.removeItem(cell, true));
    QCOMPARE(answer.asked, QStringList({ "Remove", "Are you sure you want to remove this item?" }));
    // The order matters to listeners: the removal is announced first, then the new count, and last
    // the general change.
    QCOMPARE(recorder.events, QStringList({ "removed", "count 2", "changed" }));
    QCOMPARE(bin.view.getItemCount(), 2);
    // The cell and the panel are deleted later, so both checks need the flush. The item outlives
    // them and must no longer point to its panel.
    flushDeletes();
    QVERIFY(!cell);
    QVERIFY(!panel);
    QVERIFY(item);
    QVERIFY(!item->getDisplayWidget());

    // No keeps the cell.
    recorder.events.clear();
    answer.setButton(3);
    QVERIFY(!bin.view.removeItem(bin.cells.at(0), true));
    // Each box adds two strings, its title and its text, so two boxes make four. The removal
    // without a question leaves the number as it is.
    QCOMPARE(answer.asked.size(), 4);
    QCOMPARE(recorder.events, QStringList());
    QCOMPARE(bin.view.getItemCount(), 2);
    // Without ask nothing is asked.
    QVERIFY(bin.view.removeItem(bin.cells.at(0), false));
    QCOMPARE(answer.asked.size(), 4);
    QCOMPARE(bin.view.getItemCount(), 1);
}

void TestListView::lastCellEmptiesTheView()
{
    Bin bin;
    auto* empty = new QLabel(QStringLiteral("Drop media here"));
    empty->setFixedSize(100, 40);
    // The view takes the label over and makes it a child of its centre widget, as checked below,
    // so the test does not delete it.
    bin.view.set_empty_control(empty);
    bin.add(1);
    QVERIFY(bin.show(700, 400));
    QVERIFY(!empty->isVisible());
    QSignalSpy emptied(&bin.view, &RListViewEx::signalEmpty);
    QVERIFY(bin.view.removeItem(bin.cells.first(), false));
    QCOMPARE(emptied.count(), 1);
    QVERIFY(empty->isVisible());
    QCOMPARE(empty->parentWidget(), bin.centre());
    QCOMPARE(
        empty->pos(), QPoint((bin.centre()->width() - 100) / 2, (bin.centre()->height() - 40) / 2));
    // Without cells the centre shrinks to the height of the scroll area. The label is thus centred
    // in what is seen, with nothing to scroll.
    QCOMPARE(bin.centre()->height(), bin.area()->height());
    // A new cell hides it again.
    bin.add(1);
    QVERIFY(!empty->isVisible());
}

void TestListView::addTileFollowsTheCells()
{
    Bin bin;
    bin.view.setShowAddItem(true);
    // The view's signal stands for a click on the tile that offers to add an item; the press alone
    // sets it off.
    QSignalSpy clicked(&bin.view, &RListViewEx::signalAddNewItemBtnClick);
    bin.add(5);
    QVERIFY(bin.show(700));
    QWidget* tile = nullptr;
    const auto children
        = bin.centre()->findChildren<RWidget*>(QString(), Qt::FindDirectChildrenOnly);
    // The tile has no accessor here, so it is found as the direct child of the centre that is an
    // RWidget but not a cell.
    for (RWidget* child : children) {
        if (!qobject_cast<RListViewItemEx*>(child))
            tile = child;
    }
    QVERIFY(tile);
    QVERIFY(tile->isVisible());
    QCOMPARE(tile->size(), QSize(120, 108));
    // After the fifth cell: the second place of the second row.
    QCOMPARE(tile->pos(), QPoint(196, 148));
    // Only a press is sent; the signal does not wait for the release.
    sendMouse(tile, QEvent::MouseButtonPress, QPoint(5, 5), Qt::LeftButton, Qt::LeftButton);
    QCOMPARE(clicked.count(), 1);
    // With the cells gone the tile is the empty view's control, centred.
    bin.view.clear(false);
    QVERIFY(tile->isVisible());
    QCOMPARE(
        tile->pos(), QPoint((bin.centre()->width() - 120) / 2, (bin.centre()->height() - 108) / 2));
}

void TestListView::batchFinishesOnce()
{
    Bin bin;
    QVERIFY(bin.show(700));
    QSignalSpy finished(&bin.view, &RListViewEx::signalFinishedLoad);
    QSignalSpy counts(&bin.view, &RListViewEx::signalItemCountChanged);
    // Mode 0 adds a cell and leaves the batch open. The count is announced for every cell, but the
    // end of loading only by finishAdd(), so a host can add many and react once.
    for (int i = 0; i < 3; ++i)
        QVERIFY(
            bin.view.addItemEx(makeItem(QStringLiteral("b%1").arg(i), QString(), &bin.owner), 0));
    QCOMPARE(finished.count(), 0);
    bin.view.finishAdd();
    QCOMPARE(finished.count(), 1);
    QCOMPARE(counts.count(), 3);
    QCOMPARE(counts.at(2).at(0).toInt(), 3);
    QCOMPARE(bin.view.get_visiable_count(), 3);
    // Cell 2 is in the first row: x = 38 + 2 * 158 = 354. The layout is in place once the batch
    // has ended.
    QCOMPARE(bin.view.getItemList(false).at(2)->pos(), QPoint(38 + 2 * 158, 10));
    // Mode 1 adds and ends a batch.
    bin.view.addItemEx(makeItem(QStringLiteral("b3"), QString(), &bin.owner), 0);
    bin.view.addItemEx(makeItem(QStringLiteral("b4"), QString(), &bin.owner), 1);
    QCOMPARE(finished.count(), 2);
    // Five cells in four columns: index 4 opens the second row. Both cells of this batch were laid
    // out by the one call that ended it.
    QCOMPARE(bin.view.getItemList(false).at(4)->pos(), QPoint(38, 148));
}

void TestListView::lookups()
{
    Bin bin;
    bin.add(3);
    // With false the view hands out its own item, which the caller must not delete.
    QCOMPARE(bin.view.getItemByIndex(1, false), bin.items.at(1));
    QVERIFY(!bin.view.getItemByIndex(3, false));
    // Ids match whatever their case, and an empty id matches nothing.
    QCOMPARE(bin.view.getItemById(bin.cells.at(2)->id().toUpper(), false), bin.items.at(2));
    QVERIFY(!bin.view.getItemById(QString(), false));
    // With true the caller gets a copy and owns it, hence the unique_ptr. The copy's id ends in
    // "_clone_" and one to three digits, so it can be told from the original.
    std::unique_ptr<RData> copy(bin.view.getItemById(bin.cells.at(0)->id(), true));
    QVERIFY(copy && copy.get() != bin.items.at(0));
    QCOMPARE(copy->name, bin.items.at(0)->name);
    QVERIFY(QRegularExpression(QStringLiteral("_clone_\\d{1,3}$")).match(copy->id).hasMatch());
    QCOMPARE(bin.view.getItemIndex(bin.cells.at(2)), 2);
    QCOMPARE(bin.view.getItemIndex(nullptr), -1);
    // Pinning takes effect without telling the view: the lists below read the flag when they are
    // asked. They leave pinned items out, while getItemList(false) keeps them.
    bin.items.at(0)->pinned = 1;
    QCOMPARE(bin.view.getAllDataList(), QList<RData*>({ bin.items.at(1), bin.items.at(2) }));
    QCOMPARE(
        bin.view.getItemList(true), QList<RListViewItemEx*>({ bin.cells.at(1), bin.cells.at(2) }));
}

// Compares two records of the selection that must agree: selected() follows the order in which the
// cells were chosen, selectedStates() follows their order in the view. A cell left in one but not
// the other would show up here.
void TestListView::clickSelection()
{
    Bin bin;
    bin.add(4);
    QVERIFY(bin.show(700));
    Recorder recorder(&bin.view);
    click(bin.cells.at(2));
    QCOMPARE(bin.selected(), QList<int> { 2 });
    QCOMPARE(bin.selectedStates(), QList<int> { 2 });
    QCOMPARE(bin.view.getSelectedItem(), bin.cells.at(2));
    click(bin.cells.at(0));
    QCOMPARE(bin.selected(), QList<int> { 0 });
    QCOMPARE(bin.selectedStates(), QList<int> { 0 });
    // Moving the selection from cell 2 to cell 0 does not announce that cell 2 was unselected. A
    // listener has to take "selected 0" as the whole change.
    QCOMPARE(recorder.events, QStringList({ "selected 2", "selected 0" }));
    // A press on the cell's own margin selects it too.
    sendMouse(
        bin.cells.at(3), QEvent::MouseButtonPress, QPoint(1, 1), Qt::LeftButton, Qt::LeftButton);
    sendMouse(
        bin.cells.at(3), QEvent::MouseButtonRelease, QPoint(1, 1), Qt::LeftButton, Qt::NoButton);
    QCOMPARE(bin.selected(), QList<int> { 3 });
    QCOMPARE(bin.selectedStates(), QList<int> { 3 });

    // setSelected without signals changes the list quietly.
    recorder.events.clear();
    // The first argument is the new state, the second says whether signals go out. The view's list
    // must follow even when they do not.
    bin.cells.at(3)->setSelected(false, false);
    QCOMPARE(bin.selected(), QList<int>());
    QCOMPARE(recorder.events, QStringList());
}

void TestListView::shiftRanges()
{
    Bin bin;
    bin.view.setAllowMultiSelect(true);
    bin.add(6);
    QVERIFY(bin.show(700));
    click(bin.cells.at(2));
    // The view learns of Shift from its own key events, so the key has to be pressed on it before
    // the click and released after.
    QTest::keyPress(&bin.view, Qt::Key_Shift);
    click(bin.cells.at(5));
    QCOMPARE(bin.selected(), QList<int>({ 2, 3, 4, 5 }));
    QCOMPARE(bin.selectedStates(), QList<int>({ 2, 3, 4, 5 }));
    // The anchor is the first selected cell.
    click(bin.cells.at(0));
    // The range is built anew from cell 2, the anchor, to cell 0. Cells 3, 4 and 5 of the earlier
    // range drop out.
    QCOMPARE(bin.selected(), QList<int>({ 0, 1, 2 }));
    QCOMPARE(bin.selectedStates(), QList<int>({ 0, 1, 2 }));
    QTest::keyRelease(&bin.view, Qt::Key_Shift);
    // A plain click on a member keeps the whole selection (to drag it).
    click(bin.cells.at(1));
    QCOMPARE(bin.selected(), QList<int>({ 0, 1, 2 }));
    // Cell 4 is not part of the selection, so a plain click on it replaces all three.
    click(bin.cells.at(4));
    QCOMPARE(bin.selected(), QList<int> { 4 });
    QCOMPARE(bin.selectedStates(), QList<int> { 4 });
}

void TestListView::ctrlAdds()
{
    Bin bin;
    bin.view.setAllowMultiSelect(true);
    bin.add(4);
    QVERIFY(bin.show(700));
    click(bin.cells.at(1));
    QTest::keyPress(&bin.view, Qt::Key_Control);
    click(bin.cells.at(3));
    // A second Ctrl click on a chosen cell does not take it out again: Ctrl only adds.
    click(bin.cells.at(1));
    QCOMPARE(bin.selected(), QList<int>({ 1, 3 }));
    QCOMPARE(bin.selectedStates(), QList<int>({ 1, 3 }));
    QTest::keyRelease(&bin.view, Qt::Key_Control);
    // With Ctrl up, cell 0 replaces the pair 1 and 3, and cell 2 then replaces cell 0. The release
    // must have cleared the view's flag for that.
    click(bin.cells.at(0));
    click(bin.cells.at(2));
    QCOMPARE(bin.selected(), QList<int> { 2 });
}

// Shift, and then Shift with Ctrl, are held during the clicks, yet each click still replaces the
// selection, because multi select was not turned on.
void TestListView::modifiersNeedMultiSelect()
{
    Bin bin;
    bin.add(4);
    QVERIFY(bin.show(700));
    click(bin.cells.at(0));
    QTest::keyPress(&bin.view, Qt::Key_Shift);
    click(bin.cells.at(2));
    QCOMPARE(bin.selected(), QList<int> { 2 });
    QTest::keyPress(&bin.view, Qt::Key_Control);
    click(bin.cells.at(3));
    QCOMPARE(bin.selected(), QList<int> { 3 });
    QCOMPARE(bin.selectedStates(), QList<int> { 3 });
}

void TestListView::blankClickUnselects()
{
    Bin bin;
    bin.add(2);
    QVERIFY(bin.show(700));
    click(bin.cells.at(1));
    // Between the cells of the first row.
    const QPoint blank(38 + 120 + 10, 50);
    // The point (168, 50) lies past cell 0, which ends before x = 158, and short of cell 1, which
    // starts at 196. The first press and release change nothing; the same pair clears the
    // selection once the option is on.
    sendMouse(&bin.view, QEvent::MouseButtonPress, blank, Qt::LeftButton, Qt::LeftButton);
    sendMouse(&bin.view, QEvent::MouseButtonRelease, blank, Qt::LeftButton, Qt::NoButton);
    QCOMPARE(bin.selected(), QList<int> { 1 });
    bin.view.setAllowBlankClickUnSelect(true);
    sendMouse(&bin.view, QEvent::MouseButtonPress, blank, Qt::LeftButton, Qt::LeftButton);
    sendMouse(&bin.view, QEvent::MouseButtonRelease, blank, Qt::LeftButton, Qt::NoButton);
    QCOMPARE(bin.selected(), QList<int>());
    QCOMPARE(bin.selectedStates(), QList<int>());
}

void TestListView::keys()
{
    Bin bin;
    bin.add(4);
    // Both the item's flag and the widget's state are set, so that the data and the screen agree
    // that the cell is hidden.
    bin.items.at(2)->hidden = true;
    bin.cells.at(2)->setVisible(false);
    QVERIFY(bin.show(700));
    // The visible list is cells 0, 1 and 3.
    QTest::keyClick(&bin.view, Qt::Key_N);
    // With nothing selected, N lands on the second visible cell, not the first. It then goes on to
    // 3, past the hidden cell 2, and wraps round to 0.
    QCOMPARE(bin.selected(), QList<int> { 1 });
    QTest::keyClick(&bin.view, Qt::Key_N);
    QCOMPARE(bin.selected(), QList<int> { 3 });
    QTest::keyClick(&bin.view, Qt::Key_N);
    QCOMPARE(bin.selected(), QList<int> { 0 });
    QTest::keyClick(&bin.view, Qt::Key_P);
    // P does not wrap: from the first cell it stays where it is. From cell 3 it steps back over
    // the hidden cell to 1, and U clears the selection.
    QCOMPARE(bin.selected(), QList<int> { 0 });
    click(bin.cells.at(3));
    QTest::keyClick(&bin.view, Qt::Key_P);
    QCOMPARE(bin.selected(), QList<int> { 1 });
    QTest::keyClick(&bin.view, Qt::Key_U);
    QCOMPARE(bin.selected(), QList<int>());
    QCOMPARE(bin.selectedStates(), QList<int>());
}

void TestListView::selectAllKey()
{
    Bin bin;
    bin.add(4);
    QVERIFY(bin.show(700));
    // Without multi select each selection replaces the last.
    QTest::keyClick(&bin.view, Qt::Key_A);
    QCOMPARE(bin.selected(), QList<int> { 3 });
    QCOMPARE(bin.selectedStates(), QList<int> { 3 });
    bin.view.setAllowMultiSelect(true);
    Recorder recorder(&bin.view);
    QTest::keyClick(&bin.view, Qt::Key_A);
    // Cell 3 was selected before, so it keeps its place at the front and the others follow. It is
    // still announced again, as the four signals below show.
    QCOMPARE(bin.selected(), QList<int>({ 3, 0, 1, 2 }));
    QCOMPARE(bin.selectedStates(), QList<int>({ 0, 1, 2, 3 }));
    QCOMPARE(
        recorder.events, QStringList({ "selected 0", "selected 1", "selected 2", "selected 3" }));
    // The Ctrl flag was only for the loop.
    QTest::keyClick(&bin.view, Qt::Key_U);
    click(bin.cells.at(1));
    click(bin.cells.at(2));
    QCOMPARE(bin.selected(), QList<int> { 2 });
}

void TestListView::deleteKey()
{
    Bin bin;
    bin.view.setAllowMultiSelect(true);
    bin.add(4);
    bin.items.at(1)->id += QStringLiteral("_store");
    bin.items.at(2)->pinned = 1;
    QVERIFY(bin.show(700));
    // Would answer a question if one came. The empty list below proves that the Delete key removes
    // without asking.
    listfixture::BoxAnswerer answer(2);
    click(bin.cells.at(0));
    QTest::keyPress(&bin.view, Qt::Key_Shift);
    click(bin.cells.at(3));
    QTest::keyRelease(&bin.view, Qt::Key_Shift);
    QCOMPARE(bin.selected(), QList<int>({ 0, 1, 2, 3 }));
    QTest::keyClick(&bin.view, Qt::Key_Delete);
    QCOMPARE(answer.asked, QStringList());
    // Cells 0 and 3 went, the "_store" cell and the pinned one stayed. bin.cells is not changed by
    // removals, so its indexes still mean the cells as they were added.
    QCOMPARE(
        bin.view.getItemList(false), QList<RListViewItemEx*>({ bin.cells.at(1), bin.cells.at(2) }));
    // The selection ends empty although two of the selected cells are still in the view.
    QCOMPARE(bin.view.getSelectedItemList(), QList<RListViewItemEx*>());
}

void TestListView::rubberBand()
{
    Bin bin;
    bin.view.setAllowMultiSelect(true);
    bin.add(8);
    QVERIFY(bin.show(700));
    // From the gap left of cell 0 to the middle of cell 5: cells 0, 1, 4, 5.
    const QPoint from(10, 5);
    // The middle of cell 5, at about (255, 201), while the band starts above and left of cell 0.
    const QPoint to = bin.cells.at(5)->geometry().center();
    sendMouse(&bin.view, QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
    auto* band = bin.view.findChild<QRubberBand*>();
    QVERIFY(band);
    // Halfway, at about (133, 103), the band touches cell 0 only, since cell 1 starts at x = 196
    // and the second row at y = 148. The selection thus follows each move and does not wait for
    // the release.
    sendMouse(&bin.view, QEvent::MouseMove, (from + to) / 2, Qt::NoButton, Qt::LeftButton);
    QCOMPARE(bin.selected(), QList<int> { 0 });
    sendMouse(&bin.view, QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton);
    QVERIFY(band->isVisible());
    QCOMPARE(band->geometry(), QRect(from, to).normalized());
    QCOMPARE(bin.selectedStates(), QList<int>({ 0, 1, 4, 5 }));
    sendMouse(&bin.view, QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton);
    QVERIFY(!band->isVisible());
    QList<int> selected = bin.selected();
    // Sorted because selected() gives the order of choosing, which does not matter for a band.
    std::sort(selected.begin(), selected.end());
    QCOMPARE(selected, QList<int>({ 0, 1, 4, 5 }));
    // The band takes nothing for a drag: no drag started.
    QSignalSpy began(&bin.view, &RListViewEx::signalOnBeginDrag);
    QCOMPARE(began.count(), 0);
}

void TestListView::rubberBandScrolled()
{
    // Scrolled down by two rows, a band over the top row of the viewport
    // takes the cells shown there, not those scrolled away above.
    Bin bin;
    bin.view.setAllowMultiSelect(true);
    bin.add(40);
    QVERIFY(bin.show(700, 300));
    QScrollBar* bar = bin.area()->verticalScrollBar();
    bar->setValue(2 * 128);
    const int value = bar->value();
    // Makes sure the bar took the value and did not cut it to its maximum; the points below depend
    // on it.
    QCOMPARE(value, 256);
    // Written as content positions less the scroll value: y runs from -78 to 50 in the view, which
    // is 178 to 306 in the content. That crosses row 1 (148 to 255) and row 2 (276 to 383). If the
    // value were not added back, the band would meet row 0 instead.
    const QPoint from(5, 148 + 30 - value);
    const QPoint to(38 + 120 + 60, 148 + 128 + 30 - value);
    sendMouse(&bin.view, QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
    sendMouse(&bin.view, QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton);
    sendMouse(&bin.view, QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton);
    int gap = 0;
    const int columns = bin.view.calColCount(gap);
    QList<int> selected = bin.selected();
    std::sort(selected.begin(), selected.end());
    // The first two cells of rows 1 and 2; with four columns these are 4, 5, 8 and 9.
    QCOMPARE(selected, QList<int>({ columns, columns + 1, 2 * columns, 2 * columns + 1 }));
}

void TestListView::dragPayload()
{
    Bin bin;
    bin.view.setAllowMultiSelect(true);
    const QString thumb = listfixture::makeThumbnail(m_dir.filePath("drag.jpg"));
    QVERIFY(!thumb.isEmpty());
    bin.add(QStringLiteral("zero.mp4"));
    bin.add(QStringLiteral("one.mp4"), thumb);
    bin.add(QStringLiteral("two.mp4"));
    bin.add(QStringLiteral("three.mp4"));
    bin.items.at(3)->image = m_dir.filePath("three.jpg");
    bin.items.at(3)->set_file(m_dir.filePath("three.mp4"));
    QVERIFY(bin.show(700));
    QPointer<QMimeData> mime;
    QStringList seenFirst;
    bin.view.setDragDataFun([&](QMimeData* data) {
        mime = data;
        // The callback runs before the view's own parts are set.
        seenFirst << data->property("index_list").toString();
        data->setData(QStringLiteral("application/x-host"), "extra");
    });
    QSignalSpy began(&bin.view, &RListViewEx::signalOnBeginDrag);
    click(bin.cells.at(3));
    QTest::keyPress(&bin.view, Qt::Key_Control);
    click(bin.cells.at(1));
    QTest::keyRelease(&bin.view, Qt::Key_Control);
    // The order of choosing is kept, 3 before 1, and the payload depends on it.
    QCOMPARE(bin.selected(), QList<int>({ 3, 1 }));

    QWidget* panel = bin.items.at(1)->getDisplayWidget();
    const QPoint start = panel->rect().center();
    sendMouse(panel, QEvent::MouseButtonPress, start, Qt::LeftButton, Qt::LeftButton);
    // The press falls on a selected cell and must not reduce the selection to it, or only one cell
    // could ever be dragged.
    QCOMPARE(bin.selected(), QList<int>({ 3, 1 }));
    // Goes just beyond the distance at which Qt takes a move with the button held for a drag.
    sendMouse(panel, QEvent::MouseMove, start + QPoint(QApplication::startDragDistance() + 5, 0),
        Qt::NoButton, Qt::LeftButton);
    QCOMPARE(began.count(), 1);
    QVERIFY(mime);
    // One entry, and that empty: the callback ran once, before the index list was set. What the
    // host added there must still be in the data at the end, as checked below.
    QCOMPARE(seenFirst, QStringList { QString() });
    // The text, image and file come from cell 3, the first one selected, although the drag was
    // started on cell 1.
    QCOMPARE(mime->text(), QStringLiteral("three.mp4"));
    QCOMPARE(mime->property("index_list").toString(), QStringLiteral("3,1,"));
    // Each id is followed by a bar, as each index is by a comma, and both lists name the cells in
    // the same order.
    QCOMPARE(mime->property("id_list").toString(),
        bin.cells.at(3)->id() + "|" + bin.cells.at(1)->id() + "|");
    QVERIFY(QRegularExpression(QStringLiteral("^(item_ex:[0-9a-f]{32}\\|){2}$"))
                .match(mime->property("id_list").toString())
                .hasMatch());
    QCOMPARE(mime->property("listview_id").toString(), bin.view.id());
    QCOMPARE(mime->property("source_image").toString(), m_dir.filePath("three.jpg"));
    QCOMPARE(mime->property("file_name").toString(), m_dir.filePath("three.mp4"));
    QCOMPARE(mime->data(QStringLiteral("application/x-host")), QByteArray("extra"));
    sendMouse(panel, QEvent::MouseButtonRelease, start, Qt::LeftButton, Qt::NoButton);
}

void TestListView::dragOfPinnedOrEmpty()
{
    Bin bin;
    bin.add(2);
    bin.items.at(0)->pinned = 1;
    QVERIFY(bin.show(700));
    int calls = 0;
    bin.view.setDragDataFun([&](QMimeData*) { ++calls; });
    // Each cell gets the same press, move and release. The release ends one attempt before the
    // next, so the single call can only come from the second cell.
    for (RListViewItemEx* cell : { bin.cells.at(0), bin.cells.at(1) }) {
        QWidget* panel = cell->getData()->getDisplayWidget();
        const QPoint start = panel->rect().center();
        sendMouse(panel, QEvent::MouseButtonPress, start, Qt::LeftButton, Qt::LeftButton);
        sendMouse(panel, QEvent::MouseMove, start + QPoint(30, 0), Qt::NoButton, Qt::LeftButton);
        sendMouse(panel, QEvent::MouseButtonRelease, start, Qt::LeftButton, Qt::NoButton);
    }
    // The pinned cell carries nothing; the other one does.
    QCOMPARE(calls, 1);
}

void TestListView::dropReorders()
{
    Bin bin;
    bin.view.setAllowDrop(true);
    bin.view.setAllMoveItems(true);
    bin.add(6);
    QVERIFY(bin.show(700));
    QSignalSpy changed(&bin.view, &RListViewEx::signalListViewChanged);
    const auto mime = payload(QStringLiteral("3,1,"));
    const DropResult result = dropOn(&bin.view, bin.cells.at(0)->geometry().center(), mime.get());
    QVERIFY(result.enterAccepted);
    QVERIFY(result.moveAccepted);
    QVERIFY(result.dropAccepted);
    // The moved cells go in front of the target, in their order in the view: clip1 before clip3,
    // although the payload named 3 first. Both moves together give one change signal.
    QCOMPARE(bin.order(),
        QStringList(
            { "clip1.mp4", "clip3.mp4", "clip0.mp4", "clip2.mp4", "clip4.mp4", "clip5.mp4" }));
    QCOMPARE(changed.count(), 1);
    // Relaid in the new order.
    QCOMPARE(bin.view.getItemList(false).at(1)->pos(), QPoint(38 + 158, 10));
    // A drop past the cells left puts them at the end.
    const auto last = payload(QStringLiteral("0,"));
    QVERIFY(dropOn(&bin.view, bin.view.getItemList(false).at(5)->geometry().center(), last.get())
                .dropAccepted);
    QCOMPARE(bin.order().last(), QStringLiteral("clip1.mp4"));
}

void TestListView::dropScrolled()
{
    Bin bin;
    bin.view.setAllowDrop(true);
    bin.view.setAllMoveItems(true);
    bin.add(40);
    QVERIFY(bin.show(700, 300));
    QScrollBar* bar = bin.area()->verticalScrollBar();
    bar->setValue(3 * 128);
    const int value = bar->value();
    QVERIFY(value > 0);
    int gap = 0;
    const int columns = bin.view.calColCount(gap);
    // On cell (row 4, column 1) as it shows in the scrolled viewport.
    const int target = 4 * columns + 1;
    // A cell's geometry is in content coordinates, the drop position in the view's, so the scroll
    // value comes off. With four columns and a value of 384, row 4 appears at about y = 201, where
    // row 1 would be if the view ignored scrolling.
    const QPoint at = bin.cells.at(target)->geometry().center() - QPoint(0, value);
    const auto mime = payload(QStringLiteral("0,"));
    QVERIFY(dropOn(&bin.view, at, mime.get()).dropAccepted);
    // The dragged cell ends up at the index of the cell it was dropped on; those between move up
    // by one.
    QCOMPARE(bin.view.getItemList(false).at(target), bin.cells.at(0));
}

void TestListView::dropRefusedWithoutMove()
{
    Bin bin;
    // Drops are allowed, but moving the view's own cells was not turned on, and its own payload
    // needs both.
    bin.view.setAllowDrop(true);
    bin.add(4);
    QVERIFY(bin.show(700));
    const auto mime = payload(QStringLiteral("2,"));
    const DropResult result = dropOn(&bin.view, bin.cells.at(0)->geometry().center(), mime.get());
    QVERIFY(!result.enterAccepted);
    QVERIFY(!result.moveAccepted);
    QVERIFY(!result.dropAccepted);
    QCOMPARE(bin.view.getItemList(false), bin.cells);
    // A foreign drag (no "index_list") is left to the host.
    QMimeData files;
    files.setText(QStringLiteral("file:///tmp/x.mp4"));
    QVERIFY(!dropOn(&bin.view, QPoint(20, 20), &files).enterAccepted);
    QCOMPARE(bin.view.getItemList(false), bin.cells);
}

void TestListView::moveItem()
{
    Bin bin;
    bin.add(4);
    QVERIFY(bin.show(700));
    bin.view.moveItem(0, 2);
    QCOMPARE(bin.order(), QStringList({ "clip1.mp4", "clip2.mp4", "clip0.mp4", "clip3.mp4" }));
    // Three calls that must change nothing: a move to the same place, a negative source, and a
    // target equal to the count, as valid indexes here run from 0 to 3.
    bin.view.moveItem(1, 1);
    bin.view.moveItem(-1, 2);
    bin.view.moveItem(0, 4);
    QCOMPARE(bin.order(), QStringList({ "clip1.mp4", "clip2.mp4", "clip0.mp4", "clip3.mp4" }));
    // The comparison says which cell goes first, here by name in descending order. The cells are
    // also placed anew, so the new first one is at the grid's origin.
    bin.view.sortItem([](RListViewItemEx* a, RListViewItemEx* b) {
        return a->getData()->name > b->getData()->name;
    });
    QCOMPARE(bin.order(), QStringList({ "clip3.mp4", "clip2.mp4", "clip1.mp4", "clip0.mp4" }));
    QCOMPARE(bin.view.getItemList(false).at(0)->pos(), QPoint(38, 10));
}

void TestListView::bordersAboveThePanel()
{
    // Without margins the thumbnail reaches the cell's edge: the state's
    // border is drawn over it.
    const QString red = listfixture::makeFrame(
        m_dir.filePath("border.png"), QStringLiteral("color=red:size=320x320"));
    QVERIFY(!red.isEmpty());
    Bin bin;
    bin.view.setItemPanelMargin(0, 0);
    // A border 3 pixels wide. Of the three colours the first is seen on an unselected cell and the
    // third on a selected one.
    bin.view.setItemBorderAndRadius(
        3, 0, 0, QColor(100, 100, 100), QColor(160, 160, 160), QColor(30, 225, 30));
    RListViewItemEx* cell = bin.add(QStringLiteral("red.mp4"), red);
    QVERIFY(bin.show(400));
    // Reads the pixel afresh on each call, so the same point can be compared before and after the
    // selection changes.
    auto colourAt = [&](const QPoint& at) { return widgettest::pixelAt(cell, at); };
    // One pixel in from the left lies within the 3-pixel border, and a third of the way down is
    // well away from the corners.
    const QPoint edge(1, cell->height() / 3);
    QVERIFY(widgettest::near(colourAt(edge), QColor(100, 100, 100), 8));
    cell->setSelected(true, true);
    QVERIFY(widgettest::near(colourAt(edge), QColor(30, 225, 30), 8));
    QVERIFY(widgettest::near(
        colourAt(QPoint(cell->width() - 2, cell->height() / 3)), QColor(30, 225, 30), 8));
    // Inside the band the thumbnail shows.
    const QColor inside = colourAt(QPoint(cell->width() / 2, cell->height() / 3));
    QVERIFY(inside.red() > 200 && inside.green() < 60);
}

// Deletes an item that the view still shows, selects and has as its menu target. The cell must
// then work in two stages: first with a panel that has lost its item, then with no panel at all.
// Painting, mouse, menu and keys are tried with the item gone, and none may use the deleted data.
void TestListView::deletedItemWhileShown()
{
    Bin bin;
    bin.view.setAllowMultiSelect(true);
    const QString thumb = listfixture::makeThumbnail(m_dir.filePath("gone.jpg"));
    bin.add(QStringLiteral("stays.mp4"), thumb);
    bin.add(QStringLiteral("goes.mp4"), thumb);
    bin.add(QStringLiteral("stays too.mp4"), thumb);
    QVERIFY(bin.show(700));
    RListViewItemEx* cell = bin.cells.at(1);
    RBaseListViewItemPanel* panel = bin.items.at(1)->getDisplayWidget();
    // The raw pointer serves to send events while the panel lives; the guarded one tells when it
    // has gone.
    QPointer<RBaseListViewItemPanel> panelGuard(panel);
    click(cell);
    QTest::keyPress(&bin.view, Qt::Key_Control);
    click(bin.cells.at(0));
    QTest::keyRelease(&bin.view, Qt::Key_Control);
    bin.view.setPopupMenuItem(cell);
    // Taken out of the list first, so that the Bin is not left with a pointer to the deleted item.
    delete bin.items.takeAt(1);

    // The panel lives until its deferred deletion, without an item.
    QVERIFY(panelGuard);
    QVERIFY(!cell->getData());
    // Grabbing renders the view at once, so the painting code has to cope with the cell that has
    // no data.
    bin.view.grab();
    const QPoint centre = panel->rect().center();
    // Sent by hand, as click() goes through the cell's data, which is null by now. The move would
    // start a drag if the cell had something to carry.
    sendMouse(panel, QEvent::MouseButtonPress, centre, Qt::LeftButton, Qt::LeftButton);
    sendMouse(panel, QEvent::MouseMove, centre + QPoint(30, 0), Qt::NoButton, Qt::LeftButton);
    sendMouse(panel, QEvent::MouseButtonRelease, centre, Qt::LeftButton, Qt::NoButton);
    auto* menu = panel->findChild<RMenu*>();
    menu->popup(QPoint(5, 5));
    menu->hide();

    flushDeletes();
    QVERIFY(!panelGuard);
    QVERIFY(!cell->getData());
    QVERIFY(cell->getImage().isNull());
    // The view keeps the cell itself, not its item, as the menu target, so losing the item does
    // not clear it.
    QCOMPARE(bin.view.getPopupMenuItem(), cell);
    bin.view.grab();
    // Selecting all goes over every cell, the one without data included.
    QTest::keyClick(&bin.view, Qt::Key_A);
    // With the panel gone the events go straight to the cell, whose own handlers must also get
    // through a press, a drag and a release without data.
    sendMouse(cell, QEvent::MouseButtonPress, QPoint(1, 1), Qt::LeftButton, Qt::LeftButton);
    sendMouse(cell, QEvent::MouseMove, QPoint(40, 1), Qt::NoButton, Qt::LeftButton);
    sendMouse(cell, QEvent::MouseButtonRelease, QPoint(40, 1), Qt::LeftButton, Qt::NoButton);
    {
        // The capture lives in a block of its own, so it covers only this lookup, which has no
        // panel to search and returns null.
        LogCapture log;
        QVERIFY(!cell->findAction(QStringLiteral("remove"), 0));
    }
    // A cell whose panel is gone can be removed: clear() drops it.
    bin.view.clear(false);
    QCOMPARE(bin.view.getItemCount(), 0);
    // The menu target is cleared only when the cell is really destroyed, and clear() leaves that
    // to deferred deletion.
    flushDeletes();
    QVERIFY(!bin.view.getPopupMenuItem());
}

// The class with Q_OBJECT is defined in this source and not in a header, so the moc output has to
// be included after it.
WIDGET_TEST_MAIN(TestListView)
#include "tst_listview.moc"
