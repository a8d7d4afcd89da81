#pragma once

#include "media/rmoveablewidget.h"
#include "reelkit_export.h"

#include <QColor>
#include <QCursor>
#include <QPixmap>
#include <QPointer>
#include <QSize>
#include <QString>

#include <algorithm>

class QAction;
class QVBoxLayout;
class RBaseListViewItemPanel;
class RData;
class RListViewEx;

// One cell of the thumbnail list view: the frame that the view places,
// borders, selects and moves, around the item's panel. The view makes it
// when an item is added and deletes it (with the panel) on removal.
//
// Presses, moves and keys go on to the view after the cell has seen them
// (selection, drag start, key navigation are the view's). The panel is held
// through a guarded pointer: once a deleted item's panel is gone the cell
// has no data, image or menu.
class REELKIT_EXPORT RListViewItemEx : public RMoveableWidget
{
    Q_OBJECT

public:
    explicit RListViewItemEx(QWidget* parent = nullptr);
    ~RListViewItemEx() override;

    void setListView(RListViewEx* view);
    RListViewEx* ListView() const;

    // Takes the panel into the cell's layout and the cell's fixed size
    // (panel width + both horizontal margins + 2, panel height + both
    // vertical margins); a null panel logs and stops.
    void setItemPanel(RBaseListViewItemPanel* panel);
    // The layout's margins h, v, h, v around the panel.
    void setPanelMargs(int h, int v);

    RData* getData() const;
    QPixmap getImage() const;
    bool getCanRemove() const;
    void setCanRemove(bool canRemove);
    bool isSelected() const;
    // For an enabled cell: the selected or normal state, and the view's
    // selection (with the view's signals blocked unless emitSignal).
    void setSelected(bool selected, bool emitSignal);
    void setIsReady(bool ready);
    void setTitle(const QString& title);
    void setThumnial(const QString& path);

    // The panel's menu; without a panel each logs a warning and does
    // nothing.
    QAction* addAction(const QString& text, QObject* receiver, const char* slot,
        const QString& id = QString(), bool atTop = false);
    QAction* addAction(QAction* action, bool atTop = false);
    void addSeparator(bool atTop = false);
    void cleanAction();
    QAction* findAction(const QString& id, int matchType = 0);
    Q_INVOKABLE void setActionEnable(QString id, bool enable, int match_type);
    Q_INVOKABLE void setActionEnable(QString id, bool enable);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    friend class RListViewEx;

    RBaseListViewItemPanel* panel() const;
    void paintBorder(QPaintEvent* event);
    // A panel was set and has been deleted since (its item was deleted).
    bool panelGone() const;

    // What the cached border was drawn from, and its cache key.
    struct BorderLook
    {
        QSize size;
        QRgb rgba = 0;
        bool valid = false;
        int width = 0;
        int style = 0;
        int radius[4] = { 0, 0, 0, 0 };
        qreal ratio = 1;
        bool anyWidth = false;
        bool visible = false;
        bool operator==(const BorderLook& o) const
        {
            return size == o.size && rgba == o.rgba && valid == o.valid && width == o.width
                && style == o.style && std::equal(radius, radius + 4, o.radius) && ratio == o.ratio
                && anyWidth == o.anyWidth && visible == o.visible;
        }
    };

    RListViewEx* m_view = nullptr;
    QPointer<RBaseListViewItemPanel> m_panel;
    bool m_panelSet = false;
    QVBoxLayout* m_layout = nullptr;
    QCursor m_handCursor;
    BorderLook m_borderLook;
    QString m_borderKey;
};
