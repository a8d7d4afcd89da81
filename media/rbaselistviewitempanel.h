#pragma once

#include "reelkit_export.h"
#include "widgets/rwidget.h"

#include <QPixmap>
#include <QPointer>
#include <QSize>
#include <QString>

class QAction;
class QBoxLayout;
class QLabel;
class RData;
class RIconButton;
class RListViewEx;
class RListViewItemEx;
class RMenu;

// What a cell of the thumbnail list view shows for one data item: the
// thumbnail, the title, an optional badge, a pop-up menu button and a
// context menu with the standard actions ("Properties", "Find Target",
// "Remove", "Remove All") for video, audio and image items. Hosts make one
// for each item (usually an RCommonListViewItemPanel, or a subclass of this
// class with a layout of its own) and bind it with RData::setDisplayWidget;
// the view wraps it in a cell when the item is added.
//
// Thumbnails load on the GUI thread: on the panel's first show (in view or
// not), on setImage once shown, and when the view's lazy loader asks. All
// panels share one process-wide cache from thumbnail path to pixmap: it is
// unbounded and never reloads a path until clearImageCache() (a file
// rewritten under the same path keeps its old picture).
//
// The item is held through a guarded pointer: a host may delete an item
// while its panel is shown, and the panel then reads as having no item
// (getData() null) until its deferred deletion.
class REELKIT_EXPORT RBaseListViewItemPanel : public RWidget
{
    Q_OBJECT

public:
    // A width or height above 5 becomes fixed.
    RBaseListViewItemPanel(int width, int height, QWidget* parent = nullptr);
    ~RBaseListViewItemPanel() override;

    // Binds the item (nothing for null or the item already bound): title,
    // tooltip, thumbnail (or the item is asked for one with
    // signal_reload_image), the standard menu, then the item's
    // setDisplayWidget(this).
    virtual void setItemData(RData* data);
    // The full title; elided into the title label once shown.
    virtual void setTitle(const QString& title);
    // Empty here.
    virtual void setIsReady(bool ready);
    // Asks the item for a thumbnail of that size (RData::reload_image).
    virtual void reloadImage(const QSize& size);

    // Loads the thumbnail now (synchronously, on the calling GUI thread)
    // unless it is already shown; a missing file logs "Thumb file dose not
    // exists:" and keeps the wait image.
    Q_INVOKABLE void loadImageAsync();
    // Empties the shared thumbnail cache. From another thread the clear is
    // queued to the GUI thread, where the pixmaps may be released.
    static void clearImageCache();

    // The thumbnail as loaded (null until then).
    QPixmap getImage() const;
    // x and y receive the image label's position; the result is its size
    // once shown, else the panel's size less int(DPIRatio() x 30) in height.
    QSize getImagePanelSize(int& x, int& y);
    RData* getData() const;
    RListViewEx* getListView() const;
    RListViewItemEx* getListviewItem() const;
    void setListviewItem(RListViewItemEx* item);
    void setCanRemove(bool canRemove);
    bool getCanRemove() const;
    void setNoPaintImage(bool noPaint);
    void setShowIcon(bool show);

    // A host action: its triggered(bool) goes to the receiver's slot, its
    // dynamic property "id" holds id; atTop puts it before the first action.
    QAction* addAction(const QString& text, QObject* receiver, const char* slot,
        const QString& id = QString(), bool atTop = false);
    QAction* addAction(QAction* action, bool atTop = false);
    // Only when the menu already has actions.
    void addSeparator(bool atTop = false);
    // Hides every action and empties the menu.
    void cleanAction();
    // The first action whose "id" equals (0), begins with (1), ends with
    // (2) or contains (3) id, case-sensitive; null otherwise.
    QAction* findAction(const QString& id, int matchType = 0);

signals:
    void signalMenupopup(RMenu* mainMenu, bool& flag);

public slots:
    // Shown panels load the new thumbnail at once; others at their first
    // show.
    virtual void setImage(const QString& path);

protected:
    virtual void setIcon(const QString& path);
    // The panel's box layout: outer margins `margin`, spacing 0, the inner
    // layout's own margins 0.
    QBoxLayout* create_main_layout(Qt::Orientation orientation, int margin);

    void mousePressEvent(QMouseEvent* event) override;
    void enterEvent(QEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

    void adjustTitle();

    QLabel* m_imageLabel = nullptr;
    QLabel* m_titleLabel = nullptr;
    QLabel* m_iconLabel = nullptr;
    QPointer<RData> m_data;

protected slots:
    // The view's removeItem(cell, item's ask_remove).
    virtual void slotRemove();

private slots:
    void setSelected(bool selected);
    void contextMenuPopup(const QPoint& pos);
    void popupMenuShow();
    void popup_menu_click();
    void slotPopuBtnClick();
    void refresh_thum();

private:
    void onResizeUI();
    bool hasVisibleAction() const;
    void paintImageLabel();
    QPixmap roundedThumbnail();

    bool m_selected = false;
    bool m_canRemove = true;
    bool m_refreshPending = true;
    bool m_shown = false;
    bool m_loaded = false;
    QString m_thumbPath;
    QPixmap m_shownPixmap;
    QPointer<RListViewItemEx> m_cell;
    RMenu* m_menu = nullptr;
    bool m_noPaintImage = false;
    RIconButton* m_menuButton = nullptr;
    RIconButton* m_closeButton = nullptr;
    QPixmap m_loadedImage;
    QString m_title;
    QAction* m_findTarget = nullptr;
    QAction* m_properties = nullptr;
    QAction* m_remove = nullptr;
    QAction* m_removeAll = nullptr;
    QPixmap m_waitImage;
    // The cache key of the composed thumbnail and what it was made from.
    QString m_composedKey;
    qint64 m_composedSource = 0;
    QSize m_composedSize;
    qreal m_composedRatio = 0;
};
