#pragma once

#include "media/rmoveablewidget.h"
#include "reelkit_export.h"

#include <QColor>
#include <QList>
#include <QPixmap>
#include <QPointer>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>

#include <functional>

class QAction;
class QDragEnterEvent;
class QDragMoveEvent;
class QDropEvent;
class QKeyEvent;
class QMimeData;
class QRubberBand;
class QScrollArea;
class QTimer;
class RData;
class RImageButton;
class RListViewItemEx;
class RMenu;

// A scrollable grid of thumbnail cells, one RListViewItemEx for each data
// item the host adds (the item must have a panel: RData::setDisplayWidget).
// Hosts add items (singly, or in a batch that lays out once at the end),
// listen to the signals, and set spacing, borders, duplicates, removal,
// menus, selection and drag behaviour through the setters. The view owns its
// cells, never the items: removing a cell deletes the cell and its panel
// later, not the item.
//
// - The grid: N columns of cells spaced by the gap calColCount() works out
//   from the centre widget's width, which is the scroll area's viewport
//   width (so the count follows the vertical scroll bar). Hidden cells keep
//   their place in the list but take no grid position.
// - "Visible" is RWidget::isVisible() on the cell: true from construction
//   until the cell is hidden (items with `hidden` set).
// - Thumbnails load when a panel is first shown, which is at the first show
//   of the view for every cell, in view or not; after that, 100 ms after a
//   vertical scroll, for the cells within one cell height of the viewport.
// - Selection: click, Ctrl and Shift (after their key presses, with multi
//   select on), the keys "A" (all visible cells), "U", "N", "P" and Delete,
//   and a rubber band dragged from empty space.
// - Drag out: the selected cells travel as a QMimeData whose text is the
//   first item's name, with the dynamic properties "index_list" (indexes
//   into all cells, each followed by ","), "id_list" (cell ids, each
//   followed by "|"), "listview_id", "source_image" and "file_name".
// - Reordering by drop (setAllMoveItems): the target is a grid position of
//   the visible cells, the indexes count all cells; the two agree when all
//   cells are visible and unpinned and no first tile is set. A target past
//   the cells left after taking the dropped ones out puts them at the end.
// - The view's remove-ask switch is passed to removeItems() by the cell
//   menu and has no effect there: only removeItem(cell, true) asks.
class REELKIT_EXPORT RListViewEx : public RMoveableWidget
{
    Q_OBJECT

public:
    explicit RListViewEx(QWidget* parent = nullptr);
    ~RListViewEx() override;

    // Adding
    RListViewItemEx* addItem(RData* item);
    // Mode 0 starts (or goes on with) a batch, 1 adds and ends it, anything
    // else only adds.
    RListViewItemEx* addItemEx(RData* item, int mode);
    void addDataListEx(const QList<RData*>& items);
    void beginAdd();
    void finishAdd();

    // Queries
    int getItemCount() const;
    int get_visiable_count();
    QList<RListViewItemEx*> getVisibleList(bool refresh);
    QList<RListViewItemEx*> getItemList(bool visibleOnly);
    QList<RData*> getAllDataList() const;
    int getItemIndex(RListViewItemEx* item) const;
    // With clone, a plain copy (RData::clone) that the caller owns.
    RData* getItemByIndex(int index, bool clone);
    RData* getItemById(const QString& id, bool clone);
    void getItemPos(int index, int& x, int& y);
    int calColCount(int& gap);
    RListViewItemEx* getPopupMenuItem() const;
    int getHScrollVal() const;
    int getVScrollVal() const;
    bool isAllowClean() const;
    bool isRemoveAsk() const;

    // Layout and appearance
    void setColSpace(int space);
    void setRowSpace(int space);
    void setItemPanelMargin(int h, int v);
    void setItemBorderAndRadius(int width, int style, double radius, const QColor& normal,
        const QColor& hover, const QColor& selected);
    void setItemIDName(const QString& name);
    void setSingleLine(bool singleLine);
    void setShowAddItem(bool show);
    void setScrollToLast(bool scroll);
    void setScrollEmitMoveEvent(bool emitEvents);
    void setScrollBarWidth(bool vertical, int width);
    void setHScrollBarPolicy(Qt::ScrollBarPolicy policy);
    void setVScrollBarPolicy(Qt::ScrollBarPolicy policy);
    void scrollItemView(bool top);
    void set_background_image(const QPixmap& pixmap);
    void set_empty_control(QWidget* widget);
    void set_first_item(QWidget* widget);
    void set_last_item(QWidget* widget);
    void refresh_empty_control();
    void loadVisibleImages();
    void sortItem(std::function<bool(RListViewItemEx*, RListViewItemEx*)> lessThan);
    void moveItem(int from, int to);
    // Stored; the view reads neither.
    void setAutoSelectAdded(bool on);
    void setShowPopupMenu(bool on);

    // Duplicates
    void setAllowDuplicate(bool allow);
    void setEqualFun(std::function<bool(RData*, RData*)> equal);
    bool checkDuplicateByName(RData* item, RListViewItemEx*& found);

    // Removal: pinned items, items whose id ends with "_store" and cells
    // that cannot be removed stay (a cell whose panel is gone can be).
    bool removeItem(RListViewItemEx* item, bool ask);
    void removeItems(const QList<RListViewItemEx*>& items, bool ask, bool force);
    void clear(bool force);
    void setAllowClean(bool allow);
    void setRemoveAsk(bool ask);

    // Menus
    void addPopupAction(QAction* action);
    void addSeparator();
    void setPopupMenuItem(RListViewItemEx* item);

    // Selection and drag and drop
    void setAllowMultiSelect(bool allow);
    void setAllowBlankClickUnSelect(bool allow);
    void setAllowDrop(bool allow);
    void setAllMoveItems(bool move);
    void setDragImageSize(const QSize& size);
    void setDragDataFun(std::function<void(QMimeData*)> fill);
    RListViewItemEx* getSelectedItem() const;
    QList<RListViewItemEx*> getSelectedItemList() const;

    // For tests: how often the visible cache has been rebuilt in this
    // process.
    REELKIT_AUTOTEST_EXPORT static quint64 visibleCacheRebuildsForTests();

signals:
    void signalItemCountChanged(int itemCount);
    void signalItemAdded(RListViewItemEx* item);
    void signalItemSelected(RListViewItemEx* item);
    void signalItemUnSelected(RListViewItemEx* item);
    void signalItemRemoved(RListViewItemEx* item);
    void signalItemDBClick(RListViewItemEx* item);
    void signalFinishedLoad();
    void signalListViewChanged();
    void signalOnBeginDrag();
    void signalOnEndDrag();
    void signalEmpty();
    void signalBTNClick(QString btnId);
    void signalAddNewItemBtnClick();
    void signalPopupMenuItem(RListViewItemEx* item);
    void signalPopuuMenuClick(RListViewItemEx* item, QString action_name);
    void signalItemMenuPopup(RListViewItemEx* item, RMenu* menu);

public slots:
    void slotRemoveAll();
    void slotReLayoutItems(int startIndex);
    void begin_update();
    void end_update();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private slots:
    void slotAdjustDragView(int dragY);
    void slotFinishedImport();
    void contextMenuPopup(QPoint pos);
    void resizeUI();
    RListViewItemEx* slotAddItem(RData* itemData);

private:
    void setEdgeTile(QPointer<QWidget>& tile, QWidget* widget);

    friend class RBaseListViewItemPanel;
    friend class RListViewItemEx;

    // Selection (the cells and panels call it)
    void selectItem(RListViewItemEx* item, bool select, bool emitSignal);
    void cleanSelectItem(RListViewItemEx* keep);
    void rangeSelect(const QRect& rect);
    void performDrag();
    void moveItems(const QStringList& indexes, int target);
    int getItemByPos(const QPoint& pos);
    bool mouseInItem(const QPoint& pos);
    void drag_and_move_items(RListViewItemEx* item, const QStringList& indexes);
    void insertItem(int to, int from, bool relayout);
    void adjust_drag_item_view(RListViewItemEx* item);

    void rebuildVisibleCache();
    // The visible count: during a batch the running one, else rebuilt.
    int visibleCount();
    void setBatch(bool on);
    bool removeOne(RListViewItemEx* item);
    void checkScrollBar(bool showAdd, bool scroll, int visible);
    void checkColumns();
    void onItemCountChanged(int count);
    void onVScroll(int value);
    void onHScroll(int value);
    void paintCentre();
    void rescaleBackground();
    void fitAddTile();
    QPoint contentPos(const QPoint& viewPos) const;

    QScrollArea* m_scrollArea = nullptr;
    QWidget* m_carrier = nullptr;
    QWidget* m_centre = nullptr;
    QList<RListViewItemEx*> m_cells;
    QList<RListViewItemEx*> m_selected;
    QList<RListViewItemEx*> m_visibleCache;
    QSize m_itemSize { 120, 108 };
    int m_colSpace = 0;
    int m_rowSpace = 0;
    int m_marginLeft = 0;
    int m_marginTop = 0;
    int m_marginRight = 0;
    int m_marginBottom = 0;
    int m_borderWidth = 0;
    int m_borderStyle = 0;
    double m_radius = 0;
    QColor m_borderNormal;
    QColor m_borderHover;
    QColor m_borderSelected;
    QString m_itemIdName;
    bool m_allowDuplicate = true;
    bool m_allowClean = false;
    bool m_removeAsk = false;
    bool m_singleLine = false;
    bool m_showAdd = false;
    bool m_scrollToLast = false;
    bool m_scrollEmitsMoveEvents = false;
    bool m_batch = false;
    // During a batch the visible cache is kept by appending and removing
    // instead of being rebuilt for every cell.
    bool m_batchCount = false;
    bool m_viewShown = false;
    bool m_relayoutPending = false;
    int m_lastColCount = 0;
    int m_lastGap = 0;
    int m_contentHeight = 0;
    int m_lastCentreWidth = -1;
    bool m_autoSelectAdded = false;
    bool m_showPopupMenu = false;
    std::function<bool(RData*, RData*)> m_equal;
    std::function<void(QMimeData*)> m_dragData;
    QPointer<QWidget> m_emptyControl;
    QPointer<QWidget> m_firstTile;
    QPointer<QWidget> m_lastTile;
    RImageButton* m_addTile = nullptr;
    bool m_addTileFitted = false;
    RMenu* m_listMenu = nullptr;
    QPixmap m_backgroundSource;
    QPixmap m_background;
    QPointer<RListViewItemEx> m_popupCell;
    QTimer* m_loadTimer = nullptr;

    bool m_multiSelect = false;
    bool m_blankUnselect = false;
    bool m_allowDrop = false;
    bool m_moveItems = false;
    QSize m_dragImageSize;
    bool m_ctrl = false;
    bool m_shift = false;
    bool m_bandMode = false;
    bool m_rangeSelecting = false;
    QPoint m_pressPoint;
    int m_pressScroll = 0;
    QRubberBand* m_band = nullptr;
    QRect m_bandRect;
    QRect m_lastBandRect;
    int m_navIndex = 0;
};
