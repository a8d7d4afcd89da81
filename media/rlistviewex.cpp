/*
 * Shows data items as cells in a scrolling grid and lets the user select, drag and remove them.
 * m_cells holds the order, and slotReLayoutItems turns it into positions while refilling
 * m_visibleCache, the shown and unpinned cells behind the counts and the empty view. Bulk changes
 * run as a batch, in which layout is put off until one pass at the end. A change of width lays the
 * grid out again when the columns or the gap differ. The selection is a separate list of cell
 * pointers, and drops carry indexes into m_cells, which moveItems turns into a new order.
 */
#include "media/rlistviewex.h"

#include "media/listviewgrid_p.h"
#include "media/rbaselistviewitempanel.h"
#include "media/rdata.h"
#include "media/rlistviewitemex.h"
#include "shell/rmessagebox.h"
#include "widgets/controls/rimagebutton.h"
#include "widgets/controls/rmenu.h"
#include "widgets/rapptheme.h"
#include "widgets/uiscale.h"

#include <QAction>
#include <QApplication>
#include <QDebug>
#include <QDrag>
#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QRubberBand>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <atomic>

namespace {

// Shared by all views of the process, so a test has to compare the value before and after a step.
// Both rebuildVisibleCache and slotReLayoutItems raise it.
std::atomic<quint64> g_cacheRebuilds { 0 };

// A missing cell or a cell without data counts as not pinned. A pinned cell takes a place in the
// layout but is left out of the visible count and is refused by the removal methods.
bool isPinned(const RListViewItemEx* cell)
{
    const RData* data = cell ? cell->getData() : nullptr;
    return data && data->pinned == 1;
}

// Visible in RWidget's sense (the cell's own flag), not QWidget's.
bool isShownCell(const RListViewItemEx* cell)
{
    return cell->isVisible();
}

// The name of a property on the QMimeData object, not of a data format. Such properties stay
// inside the process, so a drag from another program arrives without an index list.
const char* const kIndexList = "index_list";

} // namespace

RListViewEx::RListViewEx(QWidget* parent)
    : RMoveableWidget(parent)
    , m_colSpace(DPIScaled(22))
    , m_rowSpace(DPIScaled(20))
    , m_marginLeft(DPIScaled(2))
    , m_marginTop(DPIScaled(2))
    , m_marginRight(DPIScaled(2))
    , m_marginBottom(DPIScaled(2))
    , m_borderWidth(DPIScaled(2))
    , m_radius(DPIRatio() * 6)
    , m_borderNormal(100, 100, 100)
    , m_borderHover(RAppTheme::instance()->hoverColor(QColor(160, 160, 160), true))
    , m_borderSelected(30, 225, 30)
    , m_dragImageSize(DPIScaled(32), DPIScaled(32))
{
    // For queued connections and spies on the signals.
    static const bool registered = [] {
        qRegisterMetaType<RListViewItemEx*>("RListViewItemEx*");
        qRegisterMetaType<RMenu*>("RMenu*");
        return true;
    }();
    Q_UNUSED(registered)
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    m_scrollArea = new QScrollArea(this);
    m_scrollArea->setObjectName(QStringLiteral("CenterPanel"));
    m_scrollArea->setFrameShape(QFrame::NoFrame);
    m_scrollArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scrollArea->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_scrollArea->setMouseTracking(false);
    // The carrier follows the viewport's width this way, while its height is fixed by
    // checkScrollBar.
    m_scrollArea->setWidgetResizable(true);
    // The view's own background (its style sheet's) shows behind the cells.
    m_scrollArea->viewport()->setAutoFillBackground(false);

    // The scroll area moves the widget it holds on every scroll, and Qt then
    // works out again which of that widget's children cover it: over
    // thousands of cells, on every step. It therefore holds a plain carrier
    // of the same size, and the centre widget with the cells sits in it
    // unmoved.
    m_carrier = new QWidget;
    auto* carried = new QVBoxLayout(m_carrier);
    carried->setContentsMargins(0, 0, 0, 0);
    carried->setSpacing(0);
    m_centre = new QWidget;
    m_centre->setObjectName(QStringLiteral("CenterPanel"));
    m_centre->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    carried->addWidget(m_centre);
    m_scrollArea->setWidget(m_carrier);
    layout->addWidget(m_scrollArea);
    // Through this filter the view paints its background on the centre widget and notices changes
    // of its width.
    m_centre->installEventFilter(this);
    m_scrollArea->installEventFilter(this);

    m_addTile = new RImageButton(QStringLiteral(":/Skin/Control/listview_add.svg"),
        QStringLiteral(":/Skin/Control/listview_add_1.svg"),
        QSize(m_itemSize.width() - DPIScaled(3), m_itemSize.height() - DPIScaled(3)), m_centre);
    m_addTile->create_image_only_button();
    m_addTile->hide();
    connect(m_addTile, &RWidget::clicked, this, &RListViewEx::signalAddNewItemBtnClick);

    m_listMenu = new RMenu(this);

    m_loadTimer = new QTimer(this);
    // Each scroll step starts the timer afresh, so pictures are loaded 100 ms after the last step
    // and cells that only rush past are left alone.
    m_loadTimer->setSingleShot(true);
    m_loadTimer->setInterval(100);
    connect(m_loadTimer, &QTimer::timeout, this, &RListViewEx::loadVisibleImages);
    connect(m_scrollArea->verticalScrollBar(), &QScrollBar::valueChanged, this,
        &RListViewEx::onVScroll);
    connect(m_scrollArea->horizontalScrollBar(), &QScrollBar::valueChanged, this,
        &RListViewEx::onHScroll);

    setFocusPolicy(Qt::ClickFocus);
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this, &RListViewEx::contextMenuPopup);
    setAcceptDrops(false);
    connect(this, &RWidget::signalResizeUI, this, &RListViewEx::resizeUI);
    // The view listens to its own signal: code that changes the number of visible cells has to
    // emit it, or the empty control stays in its old state.
    connect(this, &RListViewEx::signalItemCountChanged, this, &RListViewEx::onItemCountChanged);
}

RListViewEx::~RListViewEx() = default;

quint64 RListViewEx::visibleCacheRebuildsForTests()
{
    return g_cacheRebuilds.load();
}

// Visible cache and batches

void RListViewEx::rebuildVisibleCache()
{
    ++g_cacheRebuilds;
    m_visibleCache.clear();
    for (RListViewItemEx* cell : qAsConst(m_cells)) {
        if (isShownCell(cell) && !isPinned(cell))
            m_visibleCache.append(cell);
    }
}

int RListViewEx::visibleCount()
{
    if (m_batch) {
        // Rebuilt once when the batch starts counting, then kept up by each
        // add and removal: a batch of n cells costs n steps, not n^2.
        if (!m_batchCount) {
            rebuildVisibleCache();
            m_batchCount = true;
        }
        return m_visibleCache.size();
    }
    // Outside a batch each call walks all cells, so the count is right even after a cell was shown
    // or hidden from elsewhere.
    return get_visiable_count();
}

// The flag does not nest: one end closes the batch however many begins came before. Closing only
// drops the running count; the caller has to lay out the grid afterwards.
void RListViewEx::setBatch(bool on)
{
    m_batch = on;
    if (!on)
        m_batchCount = false;
}

int RListViewEx::get_visiable_count()
{
    rebuildVisibleCache();
    return m_visibleCache.size();
}

QList<RListViewItemEx*> RListViewEx::getVisibleList(bool refresh)
{
    // An empty cache can mean "not filled yet" as well as "nothing visible", so it is always
    // rebuilt. A filled one is returned as it stands when refresh is false and may lag behind
    // cells shown or hidden since.
    if (refresh || m_visibleCache.isEmpty())
        rebuildVisibleCache();
    return m_visibleCache;
}

QList<RListViewItemEx*> RListViewEx::getItemList(bool visibleOnly)
{
    return visibleOnly ? getVisibleList(true) : m_cells;
}

QList<RData*> RListViewEx::getAllDataList() const
{
    QList<RData*> items;
    for (RListViewItemEx* cell : m_cells) {
        RData* data = cell->getData();
        if (data && data->pinned != 1)
            items.append(data);
    }
    return items;
}

int RListViewEx::getItemCount() const
{
    return m_cells.size();
}

int RListViewEx::getItemIndex(RListViewItemEx* item) const
{
    return item ? m_cells.indexOf(item) : -1;
}

// The index counts all cells, hidden and pinned ones included, so it is not a place in
// getVisibleList. Without clone the caller gets the object the cell itself uses, and changes to it
// affect the view.
RData* RListViewEx::getItemByIndex(int index, bool clone)
{
    if (index < 0 || index >= m_cells.size())
        return nullptr;
    RData* data = m_cells.at(index)->getData();
    if (!data)
        return nullptr;
    return clone ? data->clone(QString(), false) : data;
}

// Ids are compared without regard to case and the first match decides: if that cell has no data
// the answer is null, even when a later cell has the same id.
RData* RListViewEx::getItemById(const QString& id, bool clone)
{
    if (id.isEmpty())
        return nullptr;
    for (RListViewItemEx* cell : qAsConst(m_cells)) {
        if (cell->id().compare(id, Qt::CaseInsensitive) != 0)
            continue;
        RData* data = cell->getData();
        if (!data)
            return nullptr;
        return clone ? data->clone(QString(), false) : data;
    }
    return nullptr;
}

// Works from the centre widget's width at this moment, which shrinks when the vertical bar
// appears. A result kept across a resize or a change of the content height can therefore be out of
// date.
int RListViewEx::calColCount(int& gap)
{
    reelkit::GridColumns grid;
    grid.centreWidth = m_centre->width();
    grid.colSpace = m_colSpace;
    grid.marginLeft = m_marginLeft;
    grid.marginRight = m_marginRight;
    grid.itemWidth = m_itemSize.width();
    grid.singleLine = m_singleLine;
    return reelkit::gridColumnCount(grid, gap);
}

// The index is a place in the grid, not an index into m_cells: hidden cells take no place and a
// first tile takes place 0.
void RListViewEx::getItemPos(int index, int& x, int& y)
{
    int gap = 0;
    const int columns = calColCount(gap);
    const QPoint pos = reelkit::gridItemPos(index, columns, gap, m_rowSpace, m_itemSize);
    x = pos.x();
    y = pos.y();
}

RListViewItemEx* RListViewEx::getPopupMenuItem() const
{
    return m_popupCell;
}

int RListViewEx::getHScrollVal() const
{
    return m_scrollArea->horizontalScrollBar()->value();
}

int RListViewEx::getVScrollVal() const
{
    return m_scrollArea->verticalScrollBar()->value();
}

bool RListViewEx::isAllowClean() const
{
    return m_allowClean;
}

bool RListViewEx::isRemoveAsk() const
{
    return m_removeAsk;
}

// Adding

RListViewItemEx* RListViewEx::addItem(RData* item)
{
    RListViewItemEx* cell = slotAddItem(item);
    emit signalFinishedLoad();
    return cell;
}

// Mode 0 opens a batch and adds without laying out; mode 1 adds the last item, closes the batch,
// lays out once and reports the end of loading. Three items are loaded with modes 0, 0 and 1. Any
// other mode adds the item within whatever batch state there is.
RListViewItemEx* RListViewEx::addItemEx(RData* item, int mode)
{
    if (!item)
        return nullptr;
    if (mode == 0) {
        if (!m_batch)
            setBatch(true);
        return slotAddItem(item);
    }
    RListViewItemEx* cell = slotAddItem(item);
    if (mode == 1) {
        setBatch(false);
        slotReLayoutItems(0);
        emit signalFinishedLoad();
    }
    return cell;
}

void RListViewEx::addDataListEx(const QList<RData*>& items)
{
    if (items.isEmpty())
        return;
    setBatch(true);
    for (RData* item : items)
        slotAddItem(item);
    setBatch(false);
    slotReLayoutItems(0);
    emit signalFinishedLoad();
}

void RListViewEx::beginAdd()
{
    if (!m_batch)
        setBatch(true);
}

void RListViewEx::begin_update()
{
    beginAdd();
}

void RListViewEx::end_update()
{
    setBatch(false);
    slotReLayoutItems(0);
}

// Differs from end_update only in reporting the end of loading.
void RListViewEx::finishAdd()
{
    setBatch(false);
    slotReLayoutItems(0);
    emit signalFinishedLoad();
}

// Null means that no cell was added: there was no data, the data has no display panel, or an equal
// item is already in the view. In the last case the existing cell is shown again if it was hidden.
// Callers must be ready for null.
RListViewItemEx* RListViewEx::slotAddItem(RData* itemData)
{
    if (!itemData)
        return nullptr;
    RBaseListViewItemPanel* panel = itemData->getDisplayWidget();
    if (!panel) {
        qInfo() << "RListViewEx::slotAddItem display_widget is nullptr";
        return nullptr;
    }
    if (!m_allowDuplicate) {
        RListViewItemEx* found = nullptr;
        if (checkDuplicateByName(itemData, found) && found) {
            found->setVisible(true);
            found->show();
            if (!m_batch)
                slotReLayoutItems(0);
            return nullptr;
        }
    }
    // A name that was given stays, and kinds outside 0 to 3 are left without one.
    if (itemData->kind_name.isEmpty()) {
        switch (itemData->kind) {
        case 0:
            itemData->kind_name = QStringLiteral("video");
            break;
        case 1:
            itemData->kind_name = QStringLiteral("audio");
            break;
        case 2:
            itemData->kind_name = QStringLiteral("url");
            break;
        case 3:
            itemData->kind_name = QStringLiteral("image");
            break;
        default:
            break;
        }
    }

    auto* cell = new RListViewItemEx(m_centre);
    cell->setListView(this);
    cell->setPanelMargs(m_marginLeft, m_marginTop);
    cell->setRadius(float(m_radius), false);
    cell->setBorderEx(
        m_borderWidth, m_borderStyle, m_borderNormal, m_borderHover, m_borderSelected, false);
    cell->setItemPanel(panel);
    cell->setAcceptDrops(acceptDrops());
    cell->installEventFilter(this);
    if (!m_itemIdName.isEmpty())
        cell->set_qss_property(QStringLiteral("cid"), m_itemIdName);
    if (!itemData->objectName().isEmpty())
        cell->setObjectName(itemData->objectName());

    // The size is read once the panel is in the cell. It becomes the step of the whole grid, so
    // the layout expects cells of one size; with mixed sizes the last one added decides.
    m_itemSize = cell->size();
    if (!m_singleLine && m_showAdd)
        fitAddTile();
    cell->setCanRemove(itemData->can_remove);
    if (itemData->hidden)
        cell->setVisible(false);

    // Taken before the cell joins m_cells, so the count is also the new cell's place: with 5
    // visible cells and a first tile it goes to place 6, and without the tile to place 5.
    const int visibleBefore = visibleCount();
    int x = 0;
    int y = 0;
    getItemPos(visibleBefore + (m_firstTile ? 1 : 0), x, y);
    cell->move(x, y);
    m_cells.append(cell);
    // During a batch the cache is kept up by hand and has to follow the same rule as
    // rebuildVisibleCache. Outside a batch the next count rebuilds it anyway.
    if (m_batch && m_batchCount && isShownCell(cell) && !isPinned(cell))
        m_visibleCache.append(cell);

    int gap = 0;
    calColCount(gap);
    if (m_firstTile) {
        m_firstTile->move(gap, m_rowSpace / 2);
        m_firstTile->show();
    }
    // Counted again and not just raised by one, since a hidden or pinned cell does not change the
    // number.
    const int visible = visibleCount();
    checkScrollBar(m_showAdd, true, visible);
    cell->setState(StateNormal);
    emit signalItemAdded(cell);
    emit signalItemCountChanged(visible);
    setShowAddItem(m_showAdd);
    if (!m_batch)
        slotReLayoutItems(0);
    return cell;
}

// Duplicates

void RListViewEx::setAllowDuplicate(bool allow)
{
    m_allowDuplicate = allow;
}

// The function takes the place of the MD5 comparison; an empty one brings that back. It has no
// effect while duplicates are allowed.
void RListViewEx::setEqualFun(std::function<bool(RData*, RData*)> equal)
{
    m_equal = std::move(equal);
}

bool RListViewEx::checkDuplicateByName(RData* item, RListViewItemEx*& found)
{
    found = nullptr;
    if (!item || m_cells.isEmpty())
        return false;
    // Without a function of the caller's, an item that is not ready, not valid or has no MD5 is
    // never a duplicate. Otherwise two items with empty sums would be taken for equal.
    if (!m_equal && (!item->is_ready() || !item->is_valid() || item->get_md5(false).isEmpty()))
        return false;
    const QString md5 = m_equal ? QString() : item->get_md5(false);
    for (RListViewItemEx* cell : qAsConst(m_cells)) {
        RData* other = cell->getData();
        if (!other)
            continue;
        const bool equal = m_equal ? m_equal(item, other) : other->get_md5(false) == md5;
        if (equal) {
            found = cell;
            return true;
        }
    }
    return false;
}

// Layout

void RListViewEx::slotReLayoutItems(int startIndex)
{
    // Whoever closes the batch calls this again, so nothing is lost by leaving here.
    if (m_batch)
        return;
    // Before the first show the width is not final. The flag makes resizeUI lay out again even if
    // columns and gap look unchanged.
    if (!m_viewShown)
        m_relayoutPending = true;

    // The loop below fills the cache itself, in the same pass that places the cells, so this
    // counts as a rebuild too.
    ++g_cacheRebuilds;
    m_visibleCache.clear();
    int gap = 0;
    const int columns = calColCount(gap);
    const int count = m_cells.size();
    const int start = std::max(startIndex, 0);
    if (count > 0 && start < count) {
        // This counts places while i counts cells, and the two part at the first hidden cell or
        // with a first tile. For the cells A, B (hidden) and C behind a first tile, A gets place 1
        // and C place 2.
        int position = 0;
        if (m_firstTile) {
            if (start == 0) {
                m_firstTile->move(gap, m_rowSpace / 2);
                m_firstTile->show();
            }
            position = 1;
        }
        RListViewItemEx* lastLaidOut = nullptr;
        for (int i = 0; i < count; ++i) {
            RListViewItemEx* cell = m_cells.at(i);
            if (!isShownCell(cell))
                continue;
            // Cells before the start are not moved, but they still pass through the loop: they use
            // up places and belong in the cache.
            if (i >= start) {
                if (m_singleLine) {
                    // A row is as wide as the view less one column space on each side: 400 with a
                    // space of 22 gives 356. The item size has to follow before the position is
                    // worked out from it.
                    cell->setFixedSize(width() - 2 * m_colSpace, cell->height());
                    m_itemSize = cell->size();
                }
                cell->move(reelkit::gridItemPos(position, columns, gap, m_rowSpace, m_itemSize));
                cell->show();
                lastLaidOut = cell;
            }
            ++position;
            if (!isPinned(cell))
                m_visibleCache.append(cell);
        }
        // Pinned cells alone do not keep the view filled: the pinned cell placed last is hidden,
        // and the first tile with it.
        if (m_visibleCache.isEmpty()) {
            if (lastLaidOut && isPinned(lastLaidOut))
                lastLaidOut->setVisible(false);
            if (m_firstTile)
                m_firstTile->hide();
        }
    } else {
        m_contentHeight = 0;
        if (m_firstTile)
            m_firstTile->hide();
        if (m_lastTile)
            m_lastTile->hide();
    }
    // Has to come after the loop, because the height depends on the finished count.
    checkScrollBar(m_showAdd, true, m_visibleCache.size());
    setShowAddItem(m_showAdd);
    m_lastColCount = columns;
    m_lastGap = gap;
}

void RListViewEx::checkScrollBar(bool showAdd, bool scroll, int visible)
{
    int gap = 0;
    const int columns = calColCount(gap);
    // The last place in use, counted from 0. With 10 visible cells it is 9, or 10 when the add
    // tile follows them; an empty view without the tile gives -1.
    const int last = showAdd ? visible : visible - 1;
    const int height = reelkit::gridContentHeight(
        last, columns, gap, m_rowSpace, m_itemSize, m_scrollArea->height());
    m_contentHeight = height;
    // The carrier and the centre widget must have the same height, or cells at the bottom could
    // not be scrolled to. Unchanged heights are left alone, which spares a pass of the widget
    // layout.
    if (m_centre->minimumHeight() != height || m_centre->maximumHeight() != height) {
        m_carrier->setFixedHeight(height);
        m_centre->setFixedHeight(height);
    }
    // A resize passes false for scroll, so that the view stays where the user left it. Following
    // the last item is meant for additions.
    if (scroll && m_scrollToLast) {
        QScrollBar* bar = m_scrollArea->verticalScrollBar();
        bar->setValue(bar->maximum());
    }
}

void RListViewEx::resizeUI()
{
    checkScrollBar(m_showAdd, false, visibleCount());
    if (getState() != StateDisabled)
        setState(StateNormal);
    setCursor(Qt::ArrowCursor);
    int gap = 0;
    const int columns = calColCount(gap);
    // The gap moves the cells as much as the count does: either way the
    // grid is laid out again, or drops would land beside what is shown.
    if (columns != m_lastColCount || gap != m_lastGap || m_relayoutPending || m_singleLine)
        slotReLayoutItems(0);
    m_relayoutPending = false;
    if (m_visibleCache.isEmpty())
        refresh_empty_control();
}

// The centre widget is as wide as the scroll area's viewport, so it narrows
// when the vertical bar comes: the columns are counted again then.
void RListViewEx::checkColumns()
{
    // checkScrollBar changes the centre widget's height, and that resize arrives here as well.
    // Reacting to the width alone keeps the layout from starting itself over and over.
    if (m_centre->width() == m_lastCentreWidth)
        return;
    m_lastCentreWidth = m_centre->width();
    if (!m_viewShown || m_batch)
        return;
    int gap = 0;
    if (calColCount(gap) != m_lastColCount || gap != m_lastGap || m_singleLine)
        slotReLayoutItems(0);
    if (m_visibleCache.isEmpty())
        refresh_empty_control();
}

void RListViewEx::showEvent(QShowEvent* event)
{
    const bool first = !m_viewShown;
    m_viewShown = true;
    RMoveableWidget::showEvent(event);
    // Reported once at the first show, so that an empty view puts up its empty control although no
    // cell was ever added or removed.
    if (first)
        emit signalItemCountChanged(visibleCount());
}

// Only stored, like the row space and the single-line flag: cells on screen keep their places
// until the next layout.
void RListViewEx::setColSpace(int space)
{
    m_colSpace = space;
}

void RListViewEx::setRowSpace(int space)
{
    m_rowSpace = space;
}

void RListViewEx::setItemPanelMargin(int h, int v)
{
    m_marginLeft = h;
    m_marginRight = h;
    m_marginTop = v;
    m_marginBottom = v;
}

// Handed to each cell when it is added. Cells already in the view keep the border and radius they
// have.
void RListViewEx::setItemBorderAndRadius(int width, int style, double radius, const QColor& normal,
    const QColor& hover, const QColor& selected)
{
    m_borderWidth = width;
    m_borderStyle = style;
    m_radius = radius;
    m_borderNormal = normal;
    m_borderHover = hover;
    m_borderSelected = selected;
}

void RListViewEx::setItemIDName(const QString& name)
{
    m_itemIdName = name;
}

void RListViewEx::setSingleLine(bool singleLine)
{
    m_singleLine = singleLine;
}

void RListViewEx::setScrollToLast(bool scroll)
{
    m_scrollToLast = scroll;
}

// Scrolling moves the carrier and not the cells inside it, so a cell gets no move event of its
// own. With this on, the scroll handlers emit signalMoveEvent for every cell with its unchanged
// position in the content.
void RListViewEx::setScrollEmitMoveEvent(bool emitEvents)
{
    m_scrollEmitsMoveEvents = emitEvents;
}

void RListViewEx::setScrollBarWidth(bool vertical, int width)
{
    if (vertical)
        m_scrollArea->verticalScrollBar()->setFixedWidth(width);
    else
        m_scrollArea->horizontalScrollBar()->setFixedHeight(width);
}

void RListViewEx::setHScrollBarPolicy(Qt::ScrollBarPolicy policy)
{
    m_scrollArea->setHorizontalScrollBarPolicy(policy);
}

void RListViewEx::setVScrollBarPolicy(Qt::ScrollBarPolicy policy)
{
    m_scrollArea->setVerticalScrollBarPolicy(policy);
}

void RListViewEx::scrollItemView(bool top)
{
    QScrollBar* bar = m_scrollArea->verticalScrollBar();
    bar->setValue(top ? 0 : bar->maximum());
}

void RListViewEx::setAutoSelectAdded(bool on)
{
    m_autoSelectAdded = on;
}

void RListViewEx::setShowPopupMenu(bool on)
{
    m_showPopupMenu = on;
}

// The function must be a strict ordering, false for two equal cells, as std::sort requires. The
// sort is not stable, so equal cells can change places. The selection holds pointers and is not
// affected.
void RListViewEx::sortItem(std::function<bool(RListViewItemEx*, RListViewItemEx*)> lessThan)
{
    if (!lessThan)
        return;
    std::sort(m_cells.begin(), m_cells.end(), lessThan);
    slotReLayoutItems(0);
}

// Tiles, empty control, background

void RListViewEx::setShowAddItem(bool show)
{
    m_showAdd = show;
    m_addTile->setVisible(show);
    const int visible = visibleCount();
    // With the tile on there are three cases. Next to visible cells it takes the place after the
    // last one. In an empty view with another empty control it is hidden in favour of that one.
    // Otherwise it becomes the empty control itself and is centred.
    if (show) {
        if (!m_singleLine)
            fitAddTile();
        if (visible > 0) {
            // Among cells the tile is no longer the empty view's control,
            // which the count handler would hide.
            if (m_emptyControl == m_addTile)
                m_emptyControl = nullptr;
            int x = 0;
            int y = 0;
            getItemPos(visible + (m_firstTile ? 1 : 0), x, y);
            m_addTile->move(x, y);
            m_addTile->show();
        } else if (m_emptyControl && m_emptyControl != m_addTile) {
            m_addTile->hide();
            refresh_empty_control();
        } else {
            m_emptyControl = m_addTile;
            m_addTile->show();
            refresh_empty_control();
        }
        return;
    }
    // The tile has to give up this role when it is turned off, or the count handler would show it
    // again at the next count of 0.
    if (m_emptyControl == m_addTile)
        m_emptyControl = nullptr;
    if (m_lastTile && visible > 0) {
        int x = 0;
        int y = 0;
        getItemPos(visible, x, y);
        m_lastTile->move(x, y);
        m_lastTile->show();
    }
    if (visible == 0)
        refresh_empty_control();
}

// The tile takes the cell size, its picture 3 x DPIRatio() less each way
// (drawn again only when the size changes).
void RListViewEx::fitAddTile()
{
    // The flag lets the first call through even when the sizes already agree, so the picture is
    // fitted at least once.
    if (m_addTile->size() == m_itemSize && m_addTileFitted)
        return;
    m_addTileFitted = true;
    m_addTile->set_image_size(
        QSize(m_itemSize.width() - DPIScaled(3), m_itemSize.height() - DPIScaled(3)));
    m_addTile->setFixedSize(m_itemSize);
}

// The first and the last tile: a new one goes into the centre widget, a
// null one hides and forgets the tile in place.
void RListViewEx::setEdgeTile(QPointer<QWidget>& tile, QWidget* widget)
{
    if (!widget) {
        if (tile)
            tile->hide();
        tile = nullptr;
        return;
    }
    tile = widget;
    // A widget that gets a new parent is hidden by Qt, so the tile appears only when a later
    // layout shows it.
    widget->setParent(m_centre);
}

void RListViewEx::set_first_item(QWidget* widget)
{
    setEdgeTile(m_firstTile, widget);
}

void RListViewEx::set_last_item(QWidget* widget)
{
    setEdgeTile(m_lastTile, widget);
}

// The widget stays hidden until a count of 0 is reported; setting it in a view that is already
// empty does not show it by itself.
void RListViewEx::set_empty_control(QWidget* widget)
{
    m_emptyControl = widget;
    if (!widget)
        return;
    widget->setParent(m_centre);
    widget->hide();
}

void RListViewEx::refresh_empty_control()
{
    // Centred in the content: 800 wide with a control of 200 puts it at x 300. A control larger
    // than the content gets a negative position and is cut off evenly on both sides.
    if (m_emptyControl) {
        m_emptyControl->move(int((m_centre->width() - m_emptyControl->width()) * 0.5),
            int((m_centre->height() - m_emptyControl->height()) * 0.5));
    }
    rescaleBackground();
}

void RListViewEx::onItemCountChanged(int count)
{
    // A count of 0 can be reported more than once in a row, for example at the first show and
    // after an import, and the signal goes out each time.
    if (count == 0)
        emit signalEmpty();
    if (m_emptyControl)
        m_emptyControl->setVisible(count == 0);
    update();
}

void RListViewEx::set_background_image(const QPixmap& pixmap)
{
    m_backgroundSource = pixmap;
    m_background = pixmap;
    rescaleBackground();
    m_centre->update();
}

void RListViewEx::rescaleBackground()
{
    if (m_backgroundSource.isNull())
        return;
    // Always scaled from the picture as it was given. Scaling the last result again would make it
    // more blurred with every resize. It fits into half the view's width and height.
    m_background = m_backgroundSource.scaled(
        width() / 2, height() / 2, Qt::KeepAspectRatio, Qt::SmoothTransformation);
}

void RListViewEx::paintCentre()
{
    // Judged by the cache, so the picture also shows when the view holds nothing but hidden or
    // pinned cells.
    if (m_background.isNull() || !m_visibleCache.isEmpty())
        return;
    QPainter painter(m_centre);
    painter.setOpacity(0.03);
    painter.drawPixmap(
        (width() - m_background.width()) / 2, (height() - m_background.height()) / 2, m_background);
}

// Removal

bool RListViewEx::removeOne(RListViewItemEx* cell)
{
    if (!cell || isPinned(cell))
        return false;
    const RData* data = cell->getData();
    if (data && data->id.endsWith(QStringLiteral("_store")))
        return false;
    // The mark that forbids removal no longer counts once the cell has lost its panel.
    if (!cell->panelGone() && !cell->getCanRemove())
        return false;
    const int at = m_cells.lastIndexOf(cell);
    if (at < 0)
        return false;
    // Otherwise the layout that follows a removal would jump to the end of the list.
    m_scrollToLast = false;
    const int selectedAt = m_selected.lastIndexOf(cell);
    if (selectedAt >= 0)
        m_selected.removeAt(selectedAt);
    // Sent while the cell is still in m_cells, so a slot can read its data and index. The slot
    // must not add or remove cells, because the index used on the next line was taken before.
    emit signalItemRemoved(cell);
    m_cells.removeAt(at);
    // Keeps the running count of a batch right, as nothing rebuilds the cache until the batch
    // ends.
    const int cachedAt = m_visibleCache.lastIndexOf(cell);
    if (cachedAt >= 0)
        m_visibleCache.removeAt(cachedAt);
    cell->removeEventFilter(this);
    cell->hide();
    cell->setParent(nullptr);
    cell->disconnect();
    // Deleted later by the event loop: the removal may come from a handler of this very cell that
    // is still running. Until then the cell is hidden, without a parent and cut off from its
    // signals.
    cell->deleteLater();
    slotReLayoutItems(0);
    emit signalItemCountChanged(visibleCount());
    emit signalListViewChanged();
    return true;
}

bool RListViewEx::removeItem(RListViewItemEx* item, bool ask)
{
    // The same tests as in removeOne, made before the question, so that the user is not asked
    // about a cell that would then be refused.
    if (!item || isPinned(item))
        return false;
    const RData* data = item->getData();
    if (data && data->id.endsWith(QStringLiteral("_store")))
        return false;
    if (!item->panelGone() && !item->getCanRemove())
        return false;
    if (ask) {
        // The question is modal: the cell (or the view) may be gone after.
        QPointer<RListViewItemEx> cell(item);
        QPointer<RListViewEx> self(this);
        const int answer = RMessageBox::ShowMessageBoxQuesion(
            tr("Remove"), tr("Are you sure you want to remove this item") + QStringLiteral("?"));
        if (!self || !cell || answer < 1)
            return false;
    }
    return removeOne(item);
}

void RListViewEx::removeItems(const QList<RListViewItemEx*>& list, bool, bool force)
{
    // A copy: the list may be the view's own cells or selection, which the
    // removals change.
    const QList<RListViewItemEx*> items = list;
    if (items.isEmpty())
        return;
    m_scrollToLast = false;
    const bool wasBatch = m_batch;
    setBatch(true);
    // From the back, so that the searches in removeOne, which start at the end, hit at once when
    // the whole list is cleared.
    for (int i = items.size() - 1; i >= 0; --i) {
        RListViewItemEx* cell = items.at(i);
        // A slot run by an earlier removal may have taken this cell out already. The pointer is
        // only compared here, not followed.
        if (!cell || !m_cells.contains(cell))
            continue;
        // Force lifts the cell's own mark only. Pinned cells and those whose id ends in "_store"
        // are still refused, so they survive a forced clear as well.
        if (force)
            cell->setCanRemove(true);
        removeOne(cell);
    }
    // A batch opened by the caller goes on, and the layout is then left to its end.
    setBatch(wasBatch);
    if (!wasBatch)
        slotReLayoutItems(0);
}

void RListViewEx::clear(bool force)
{
    removeItems(m_cells, false, force);
}

void RListViewEx::slotRemoveAll()
{
    clear(false);
}

void RListViewEx::setAllowClean(bool allow)
{
    m_allowClean = allow;
}

void RListViewEx::setRemoveAsk(bool ask)
{
    m_removeAsk = ask;
}

// Menus

void RListViewEx::addPopupAction(QAction* action)
{
    if (action)
        m_listMenu->addAction(action);
}

void RListViewEx::addSeparator()
{
    m_listMenu->addSeparator();
}

// Kept so that the slots of a menu action can ask getPopupMenuItem which cell the menu was opened
// for.
void RListViewEx::setPopupMenuItem(RListViewItemEx* item)
{
    m_popupCell = item;
    emit signalPopupMenuItem(item);
}

void RListViewEx::contextMenuPopup(QPoint pos)
{
    if (isEnabled() && !m_listMenu->actions().isEmpty())
        m_listMenu->exec(mapToGlobal(pos));
}

// Thumbnails

void RListViewEx::onVScroll(int)
{
    if (m_scrollEmitsMoveEvents) {
        for (RListViewItemEx* cell : qAsConst(m_cells))
            emit cell->signalMoveEvent(cell->x(), cell->y());
    }
    m_loadTimer->start();
}

void RListViewEx::onHScroll(int)
{
    if (m_scrollEmitsMoveEvents) {
        for (RListViewItemEx* cell : qAsConst(m_cells))
            emit cell->signalMoveEvent(cell->x(), cell->y());
    }
}

void RListViewEx::loadVisibleImages()
{
    QRect area = m_scrollArea->viewport()->rect();
    // Moves the viewport's rectangle to where it lies in the content and adds one item height
    // above and below, so that the next row is ready before it scrolls in. A viewport 600 high,
    // scrolled to 1000, with items 150 high covers y 850 to 1750.
    area.translate(0, getVScrollVal());
    area.adjust(0, -m_itemSize.height(), 0, m_itemSize.height());
    for (RListViewItemEx* cell : qAsConst(m_cells)) {
        if (!isShownCell(cell) || !cell->geometry().intersects(area))
            continue;
        if (RBaseListViewItemPanel* panel = cell->panel())
            panel->loadImageAsync();
    }
}

// Selection

RListViewItemEx* RListViewEx::getSelectedItem() const
{
    return m_selected.value(0, nullptr);
}

QList<RListViewItemEx*> RListViewEx::getSelectedItemList() const
{
    return m_selected;
}

void RListViewEx::setAllowMultiSelect(bool allow)
{
    m_multiSelect = allow;
}

void RListViewEx::setAllowBlankClickUnSelect(bool allow)
{
    m_blankUnselect = allow;
}

// Cells copy the view's accept-drops state when they are added, so a later change does not reach
// the cells already there.
void RListViewEx::setAllowDrop(bool allow)
{
    m_allowDrop = allow;
    setAcceptDrops(allow);
}

void RListViewEx::setAllMoveItems(bool move)
{
    m_moveItems = move;
}

void RListViewEx::setDragImageSize(const QSize& size)
{
    m_dragImageSize = size;
}

void RListViewEx::setDragDataFun(std::function<void(QMimeData*)> fill)
{
    m_dragData = std::move(fill);
}

void RListViewEx::selectItem(RListViewItemEx* item, bool select, bool emitSignal)
{
    if (!item)
        return;
    // Only the list is changed here; the cell's look is left to the caller.
    if (!select) {
        m_selected.removeOne(item);
        if (emitSignal)
            emit signalItemUnSelected(item);
        return;
    }
    if (m_shift) {
        // The first entry of the selection is the anchor. With the anchor at index 2 and a click
        // on 5, the cells 2 to 5 become the new selection. Without an anchor, or with a click on
        // the anchor itself, the list stays as it is, but the signal is still sent.
        RListViewItemEx* anchor = m_selected.value(0, nullptr);
        const int a = anchor ? m_cells.indexOf(anchor) : -1;
        const int b = m_cells.indexOf(item);
        if (a >= 0 && b >= 0 && a != b) {
            cleanSelectItem(item);
            for (int i = std::min(a, b); i <= std::max(a, b); ++i) {
                RListViewItemEx* cell = m_cells.at(i);
                m_selected.append(cell);
                if (cell->isEnabled())
                    cell->setState(StateSelected);
            }
        }
    } else if (m_ctrl) {
        if (!m_selected.contains(item))
            m_selected.append(item);
        if (item->isEnabled())
            item->setState(StateSelected);
    } else {
        // A plain click on a selected cell keeps the others selected, which makes it possible to
        // drag several cells at once.
        if (m_selected.contains(item)) {
            item->setState(StateSelected);
        } else {
            cleanSelectItem(item);
            m_selected.append(item);
            if (item->isEnabled())
                item->setState(StateSelected);
        }
        // The starting point for the N and P keys, as an index into the visible cells; -1 when the
        // cell is not among them.
        m_navIndex = getVisibleList(false).indexOf(item);
    }
    if (emitSignal)
        emit signalItemSelected(item);
}

// The cell to keep is spared the change of state but still dropped from m_selected, so the caller
// has to append it again.
void RListViewEx::cleanSelectItem(RListViewItemEx* keep)
{
    // A copy, so that code run by setSelected can change m_cells without upsetting the loop.
    const QList<RListViewItemEx*> cells = m_cells;
    for (RListViewItemEx* cell : cells) {
        if (cell != keep && (cell->isSelected() || m_selected.contains(cell)))
            cell->setSelected(false, false);
    }
    m_selected.clear();
}

void RListViewEx::rangeSelect(const QRect& rect)
{
    // Stays set until the button is released and keeps performDrag from starting while a band is
    // drawn.
    m_rangeSelecting = true;
    // Makes the selections below add up as if Ctrl were held; as plain ones, each would drop the
    // cells selected before it.
    m_ctrl = true;
    const QList<RListViewItemEx*> cells = getVisibleList(true);
    for (RListViewItemEx* cell : cells) {
        const bool inside = cell->geometry().intersects(rect);
        // Only cells whose state differs from what the band says are touched, so a mouse move that
        // reaches no new cell causes no selection signals.
        if (inside != m_selected.contains(cell))
            cell->setSelected(inside, true);
    }
    m_ctrl = false;
}

// Keys

void RListViewEx::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Control:
        if (m_multiSelect)
            m_ctrl = true;
        break;
    case Qt::Key_Shift:
        if (m_multiSelect) {
            m_ctrl = true;
            m_shift = true;
        }
        break;
    case Qt::Key_A: {
        // Each plain selection would drop the others: with multi select the
        // cells are added as with Ctrl held.
        const bool wasCtrl = m_ctrl;
        if (m_multiSelect)
            m_ctrl = true;
        const QList<RListViewItemEx*> cells = getVisibleList(true);
        for (RListViewItemEx* cell : cells)
            cell->setSelected(true, true);
        m_ctrl = wasCtrl;
        break;
    }
    case Qt::Key_U: {
        const QList<RListViewItemEx*> cells = m_cells;
        for (RListViewItemEx* cell : cells)
            cell->setSelected(false, true);
        break;
    }
    case Qt::Key_N:
    case Qt::Key_P: {
        const QList<RListViewItemEx*> cells = getVisibleList(true);
        if (cells.isEmpty())
            break;
        // N wraps round and P does not: with 5 cells N goes from 4 to 0, while P at 0 gives -1 %
        // 5, which is -1 in C++ and is set to 0 below.
        int next = event->key() == Qt::Key_N ? (m_navIndex + 1) % cells.size()
                                             : (m_navIndex - 1) % cells.size();
        if (next < 0)
            next = 0;
        cells.at(next)->setSelected(true, true);
        // Set here too, since selectItem leaves it alone while Ctrl or Shift is on.
        m_navIndex = next;
        break;
    }
    case Qt::Key_Delete:
        removeItems(m_selected, false, false);
        m_selected.clear();
        break;
    default:
        break;
    }
    QWidget::keyPressEvent(event);
}

void RListViewEx::keyReleaseEvent(QKeyEvent* event)
{
    m_ctrl = false;
    m_shift = false;
    m_bandMode = false;
    emit signalOnEndDrag();
    QWidget::keyReleaseEvent(event);
}

// Mouse

QPoint RListViewEx::contentPos(const QPoint& viewPos) const
{
    // From view to content coordinates, in which the cells' geometry is given: a point 50 below
    // the view's top with the bar at 300 lies at y 350.
    return QPoint(viewPos.x(), viewPos.y() + getVScrollVal());
}

// True when the point hits no shown cell, that is on blank space, and false on a cell. The
// position must be in content coordinates, as from contentPos.
bool RListViewEx::mouseInItem(const QPoint& pos)
{
    for (RListViewItemEx* cell : qAsConst(m_cells)) {
        if (isShownCell(cell) && cell->geometry().contains(pos))
            return false;
    }
    return true;
}

void RListViewEx::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        m_pressPoint = event->pos();
        m_pressScroll = getVScrollVal();
        const bool blank = mouseInItem(contentPos(event->pos()));
        if (blank && !m_ctrl && !m_shift && m_blankUnselect)
            cleanSelectItem(nullptr);
        // Decides what the following moves do: from blank space they draw the selection band, from
        // a cell they start a drag.
        m_bandMode = blank;
        if (m_multiSelect) {
            if (!m_band)
                m_band = new QRubberBand(QRubberBand::Rectangle, this);
            m_band->setGeometry(QRect(m_pressPoint, QSize()));
            m_band->show();
        }
    }
    RMoveableWidget::mousePressEvent(event);
}

void RListViewEx::mouseMoveEvent(QMouseEvent* event)
{
    if (event->buttons() & Qt::LeftButton) {
        const int distance = (event->pos() - m_pressPoint).manhattanLength();
        if (!m_bandMode) {
            if (distance >= QApplication::startDragDistance()) {
                performDrag();
                emit signalOnBeginDrag();
            }
        } else if (m_band && m_multiSelect) {
            m_band->setGeometry(QRect(m_pressPoint, event->pos()).normalized());
            // In content coordinates: the press where the view stood then,
            // the pointer where it stands now.
            const QPoint from(m_pressPoint.x(), m_pressPoint.y() + m_pressScroll);
            m_bandRect = QRect(from, contentPos(event->pos())).normalized();
            rangeSelect(m_bandRect);
        }
        if (m_bandMode) {
            QScrollBar* bar = m_scrollArea->verticalScrollBar();
            // A pointer outside the view scrolls it by a third of its distance from the edge on
            // every move: 30 above the top moves the bar back by 10. One or two pixels outside
            // round to no movement.
            const int y = event->pos().y();
            if (y < 0)
                bar->setValue(bar->value() + y / 3);
            else if (y > m_scrollArea->height())
                bar->setValue(bar->value() + (y - m_scrollArea->height()) / 3);
        }
        m_centre->update();
    }
    RMoveableWidget::mouseMoveEvent(event);
}

void RListViewEx::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        emit signalOnEndDrag();
        if (m_band)
            m_band->hide();
        m_lastBandRect = m_bandRect;
        m_bandRect = QRect();
        m_bandMode = false;
        m_rangeSelecting = false;
    }
    RMoveableWidget::mouseReleaseEvent(event);
}

// Drag and drop

void RListViewEx::performDrag()
{
    // The first selected cell speaks for the whole drag: if it has no data or is pinned, nothing
    // is dragged, whatever else is selected.
    if (m_rangeSelecting || m_selected.isEmpty())
        return;
    RData* first = m_selected.first()->getData();
    if (!first || first->pinned == 1)
        return;
    auto* mime = new QMimeData;
    if (m_dragData)
        m_dragData(mime);
    QString indexList;
    QString idList;
    QPixmap picture;
    for (RListViewItemEx* cell : qAsConst(m_selected)) {
        if (!cell->getData())
            continue;
        // Each index is followed by a comma, so cells 2 and 5 give "2,5,"; the receiving side
        // skips the empty part at the end. The indexes refer to m_cells as it is now and are valid
        // only as long as that order lasts.
        indexList += QString::number(m_cells.indexOf(cell)) + QLatin1Char(',');
        idList += cell->id() + QLatin1Char('|');
        if (picture.isNull()) {
            const QPixmap image = cell->getImage();
            if (!image.isNull())
                picture = image.copy().scaled(
                    m_dragImageSize, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        }
    }
    mime->setText(first->name);
    mime->setProperty(kIndexList, indexList);
    mime->setProperty("id_list", idList);
    mime->setProperty("listview_id", id());
    mime->setProperty("source_image", first->image);
    mime->setProperty("file_name", first->get_file());

    // The drag takes over the mime data, and exec returns only when the drag has ended, so
    // everything a drop reads has to be set before it.
    auto* drag = new QDrag(this);
    drag->setMimeData(mime);
    if (picture.isNull()) {
        drag->setDragCursor(QPixmap(QStringLiteral(":/Skin/drag.png")), Qt::MoveAction);
    } else {
        // The same picture for all three actions, so that the cursor does not change over places
        // that take no drop.
        drag->setDragCursor(picture, Qt::CopyAction);
        drag->setDragCursor(picture, Qt::MoveAction);
        drag->setDragCursor(picture, Qt::IgnoreAction);
        drag->setHotSpot(QPoint(10, 10));
    }
    drag->exec(Qt::CopyAction);
}

int RListViewEx::getItemByPos(const QPoint& pos)
{
    int gap = 0;
    const int columns = calColCount(gap);
    return reelkit::gridIndexAt(pos, columns, gap, m_rowSpace, m_itemSize);
}

void RListViewEx::dragEnterEvent(QDragEnterEvent* event)
{
    RMoveableWidget::dragEnterEvent(event);
    const QMimeData* mime = event->mimeData();
    if (!mime)
        return;
    if (!m_allowDrop && !m_moveItems) {
        event->ignore();
        return;
    }
    // An index list marks a drag of cells, which is taken only when moving is allowed. Other drags
    // keep the answer the base class gave.
    if (!mime->property(kIndexList).toString().isEmpty()) {
        if (m_moveItems)
            event->acceptProposedAction();
        else
            event->ignore();
    }
}

void RListViewEx::dragMoveEvent(QDragMoveEvent* event)
{
    RMoveableWidget::dragMoveEvent(event);
    if (!m_allowDrop && !m_moveItems) {
        event->ignore();
        return;
    }
    const QMimeData* mime = event->mimeData();
    if (!mime)
        return;
    const QList<int> indexes = reelkit::parseIndexList(mime->property(kIndexList).toString());
    if (indexes.isEmpty())
        return;
    const int target = getItemByPos(contentPos(event->pos()));
    if (indexes.first() >= 0 && indexes.first() != target && m_moveItems) {
        event->setDropAction(Qt::MoveAction);
        event->accept();
        slotAdjustDragView(event->pos().y());
    }
}

void RListViewEx::dropEvent(QDropEvent* event)
{
    RMoveableWidget::dropEvent(event);
    if (!m_allowDrop && !m_moveItems) {
        event->ignore();
        return;
    }
    const QMimeData* mime = event->mimeData();
    if (!mime)
        return;
    const QString text = mime->property(kIndexList).toString();
    const QStringList indexes = text.split(QLatin1Char(','), Qt::SkipEmptyParts);
    if (indexes.isEmpty())
        return;
    const int target = getItemByPos(contentPos(event->pos()));
    // A drop at or past the number of visible cells changes nothing, so cells cannot be dropped on
    // the empty space behind the last one.
    if (target >= 0 && target < getVisibleList(true).size() && m_moveItems) {
        moveItems(indexes, target);
        event->setDropAction(Qt::MoveAction);
        event->accept();
    }
}

void RListViewEx::moveItems(const QStringList& indexes, int target)
{
    const QList<RListViewItemEx*> visible = getVisibleList(true);
    // When as many cells are moved as are visible, no cell is left to move them past, and the
    // order stays.
    if (indexes.size() == visible.size())
        return;
    const QList<int> values = reelkit::parseIndexList(indexes.join(QLatin1Char(',')));
    // The cells left visible and unpinned once the dropped ones are out
    // bound the target.
    int bound = visible.size();
    QList<int> unique = values;
    // Each cell may lower the bound only once. With 6 visible cells and the indexes 1, 3, 3 the
    // bound becomes 4, not 3.
    std::sort(unique.begin(), unique.end());
    unique.erase(std::unique(unique.begin(), unique.end()), unique.end());
    for (int value : qAsConst(unique)) {
        if (value >= 0 && value < m_cells.size() && visible.contains(m_cells.at(value)))
            --bound;
    }
    // The result lists the old indexes in their new sequence. Each must occur exactly once: a
    // missing one would drop its cell from m_cells without deleting it, a double one would list
    // the cell twice.
    const QList<int> order = reelkit::movedOrder(m_cells.size(), values, target, bound);
    QList<RListViewItemEx*> cells;
    cells.reserve(order.size());
    for (int index : order)
        cells.append(m_cells.at(index));
    m_cells = cells;
    slotReLayoutItems(0);
    m_centre->update();
    emit signalListViewChanged();
}

void RListViewEx::moveItem(int from, int to)
{
    if (from == to || from < 0 || to < 0 || from >= m_cells.size() || to >= m_cells.size())
        return;
    moveItems(QStringList { QString::number(from) }, to);
}

void RListViewEx::drag_and_move_items(RListViewItemEx* item, const QStringList& indexes)
{
    const int target = getItemIndex(item);
    if (target >= 0)
        moveItems(indexes, target);
}

void RListViewEx::insertItem(int to, int from, bool)
{
    if (from < 0 || from >= m_cells.size() || to < 0)
        return;
    // The target counts in the list without the moved cell: taking B from A B C D E and inserting
    // it at 3 gives A C D B E. A target past the end appends the cell.
    RListViewItemEx* cell = m_cells.takeAt(from);
    m_cells.insert(std::min(to, int(m_cells.size())), cell);
    // Cells before the smaller of the two indexes keep their places, so the layout can start
    // there.
    slotReLayoutItems(std::min(from, to));
    m_centre->update();
    emit signalListViewChanged();
}

void RListViewEx::slotAdjustDragView(int dragY)
{
    QScrollBar* bar = m_scrollArea->verticalScrollBar();
    // The new bar value is worked out from the pointer's height in the viewport, the bar's range
    // and one item height, so repeated drag moves can bring cells outside the view within reach.
    bar->setValue(reelkit::dragScrollValue(dragY, DPIScaled(10), m_scrollArea->viewport()->height(),
        bar->value(), bar->minimum(), bar->maximum(), m_itemSize.height()));
}

void RListViewEx::adjust_drag_item_view(RListViewItemEx* item)
{
    if (!item)
        return;
    const int top = item->y() - getVScrollVal();
    // Passes the edge that matters as if the pointer were there: the view's top when the cell
    // begins above it, else the cell's lower edge. A cell at 500, 100 high, gives 0 with the bar
    // at 550 and 400 with the bar at 200.
    slotAdjustDragView(top < 0 ? 0 : item->y() + item->height() - getVScrollVal());
}

void RListViewEx::slotFinishedImport()
{
    setCursor(Qt::ArrowCursor);
    // Cells added after the import no longer pull the view to the bottom.
    m_scrollToLast = false;
    update();
    emit signalItemCountChanged(visibleCount());
    emit signalFinishedLoad();
    emit signalListViewChanged();
}

// Events

bool RListViewEx::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_centre) {
        // The filter runs before the centre widget handles the event. At a resize the widget
        // already has its new size, so checkColumns reads the width that counts.
        if (event->type() == QEvent::Paint)
            paintCentre();
        else if (event->type() == QEvent::Resize)
            checkColumns();
    }
    return RMoveableWidget::eventFilter(watched, event);
}
