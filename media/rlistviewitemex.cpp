/*
 * Frames one item's panel as a cell that can be selected and bordered, and reports to the
 * RListViewEx it is linked to. setListView() links the view and setItemPanel() takes the panel and
 * fixes the cell's size; data, title and menu calls then go to that panel, and give null, empty or
 * no effect without one. Selection lives both in the cell's state and in the view's list, so
 * setSelected() updates the two together. The border is painted on an overlay above the panel:
 * eventFilter() catches the overlay's paint events and paintBorder() serves them from pixmaps that
 * cells share.
 */
#include "media/rlistviewitemex.h"

#include "foundation/randomids.h"
#include "media/rbaselistviewitempanel.h"
#include "media/rdata.h"
#include "media/rlistviewex.h"
#include "widgets/controls/rmenu.h"

#include <QAction>
#include <QDebug>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPixmapCache>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// One hand cursor for all cells (a cursor is shared data).
QCursor handCursor()
{
    // Built on the first call, not at program start, because a QPixmap needs the application
    // object to exist.
    static const QCursor cursor(QPixmap(QStringLiteral(":/Skin/hand.ico")));
    return cursor;
}

} // namespace

RListViewItemEx::RListViewItemEx(QWidget* parent)
    : RMoveableWidget(parent)
    , m_handCursor(handCursor())
{
    // Replaces the id that the base constructor's init() has just set; the translucent background
    // below likewise undoes init()'s choice.
    setId(NewID(QStringLiteral("item_ex")));
    set_three_state(true);
    setAttribute(Qt::WA_TranslucentBackground, true);
    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
    createBoderWidget();
    // The filter hands the overlay's paint events to eventFilter(); without it paintBorder() would
    // not run.
    if (m_borderOverlay)
        m_borderOverlay->installEventFilter(this);
}

RListViewItemEx::~RListViewItemEx() = default;

void RListViewItemEx::setListView(RListViewEx* view)
{
    m_view = view;
}

RListViewEx* RListViewItemEx::ListView() const
{
    return m_view;
}

RBaseListViewItemPanel* RListViewItemEx::panel() const
{
    return m_panel;
}

// Tells a deleted panel from one that was never set: m_panel is null in both cases, but m_panelSet
// stays true after the first real panel.
bool RListViewItemEx::panelGone() const
{
    return m_panelSet && !m_panel;
}

void RListViewItemEx::setItemPanel(RBaseListViewItemPanel* panel)
{
    // Stored before the null check, so a null argument also drops the panel held until now.
    m_panel = panel;
    if (!panel) {
        qWarning() << "RListViewItemEx::setItemPanel:Panel is null";
        return;
    }
    m_panelSet = true;
    panel->setListviewItem(this);
    panel->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    const QMargins margins = m_layout->contentsMargins();
    // With a 120 x 108 panel and margins of 4 on each side the cell becomes 120 + 4 + 4 + 2 = 130
    // wide and 108 + 4 + 4 = 116 high. The margins are read here once, so they have to be set
    // before the panel.
    setFixedSize(panel->width() + margins.left() + margins.right() + 2,
        panel->height() + margins.top() + margins.bottom());
    m_layout->addWidget(panel);
    // Adding the panel to the layout can make it the topmost child, which would hide the border;
    // this puts it back below the overlay.
    if (m_borderOverlay)
        panel->stackUnder(m_borderOverlay);
    // The cell is the connection's context object, so the connection ends with the cell. The view
    // is looked up at each signal, which lets setListView() come after this call.
    connect(panel, &RBaseListViewItemPanel::signalMenupopup, this, [this](RMenu* menu, bool&) {
        if (m_view)
            emit m_view->signalItemMenuPopup(this, menu);
    });
}

void RListViewItemEx::setPanelMargs(int h, int v)
{
    // Changes the layout only; the fixed size worked out in setItemPanel() is not recalculated.
    m_layout->setContentsMargins(h, v, h, v);
}

RData* RListViewItemEx::getData() const
{
    return m_panel ? m_panel->getData() : nullptr;
}

QPixmap RListViewItemEx::getImage() const
{
    return m_panel ? m_panel->getImage() : QPixmap();
}

bool RListViewItemEx::getCanRemove() const
{
    // False also when the panel has been deleted, so a caller that must tell that case apart has
    // to ask panelGone().
    return m_panel ? m_panel->getCanRemove() : false;
}

void RListViewItemEx::setCanRemove(bool canRemove)
{
    if (m_panel)
        m_panel->setCanRemove(canRemove);
}

bool RListViewItemEx::isSelected() const
{
    return getState() == StateSelected;
}

void RListViewItemEx::setSelected(bool selected, bool emitSignal)
{
    // A disabled cell keeps both its state and its place in the view's selection.
    if (!isEnabled())
        return;
    setState(selected ? StateSelected : StateNormal);
    if (!m_view)
        return;
    // The earlier blocking state is kept and put back, so a caller that had already blocked the
    // view's signals does not find them unblocked afterwards.
    const bool wasBlocked = m_view->signalsBlocked();
    if (!emitSignal)
        m_view->blockSignals(true);
    m_view->selectItem(this, selected, emitSignal);
    if (!emitSignal)
        m_view->blockSignals(wasBlocked);
}

void RListViewItemEx::setIsReady(bool ready)
{
    if (m_panel)
        m_panel->setIsReady(ready);
    setCursor(ready ? QCursor(Qt::ArrowCursor) : m_handCursor);
}

void RListViewItemEx::setTitle(const QString& title)
{
    if (m_panel)
        m_panel->setTitle(title);
}

void RListViewItemEx::setThumnial(const QString& path)
{
    if (m_panel)
        m_panel->setImage(path);
}

// Menu forwarding

QAction* RListViewItemEx::addAction(
    const QString& text, QObject* receiver, const char* slot, const QString& id, bool atTop)
{
    if (!m_panel) {
        qWarning() << "RListViewItemEx::addAction, Panel is null";
        return nullptr;
    }
    return m_panel->addAction(text, receiver, slot, id, atTop);
}

QAction* RListViewItemEx::addAction(QAction* action, bool atTop)
{
    if (!m_panel) {
        qWarning() << "RListViewItemEx::addAction, Panel is null";
        return nullptr;
    }
    return m_panel->addAction(action, atTop);
}

void RListViewItemEx::addSeparator(bool atTop)
{
    if (!m_panel) {
        qWarning() << "RListViewItemEx::addSeparator, Panel is null";
        return;
    }
    m_panel->addSeparator(atTop);
}

void RListViewItemEx::cleanAction()
{
    if (!m_panel) {
        qWarning() << "RListViewItemEx::cleanAction, Panel is null";
        return;
    }
    m_panel->cleanAction();
}

QAction* RListViewItemEx::findAction(const QString& id, int matchType)
{
    if (!m_panel) {
        qWarning() << "RListViewItemEx::findAction, Panel is null";
        return nullptr;
    }
    return m_panel->findAction(id, matchType);
}

void RListViewItemEx::setActionEnable(QString id, bool enable, int match_type)
{
    // An id that is not found is ignored; a missing panel is logged by findAction().
    if (QAction* action = findAction(id, match_type))
        action->setEnabled(enable);
}

void RListViewItemEx::setActionEnable(QString id, bool enable)
{
    setActionEnable(id, enable, 0);
}

// Events

void RListViewItemEx::mousePressEvent(QMouseEvent* event)
{
    // A press with any button selects the cell. One that is already selected is left alone, so
    // pressing it does not disturb a selection of several cells that is about to be dragged.
    if (isEnabled() && m_view && !m_view->m_selected.contains(this))
        m_view->selectItem(this, true, true);
    RMoveableWidget::mousePressEvent(event);
}

void RListViewItemEx::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (isEnabled() && m_view)
        emit m_view->signalItemDBClick(this);
    // The base handler is not called, so the second press of a double click does not start a new
    // drag in RMoveableWidget.
    event->accept();
}

void RListViewItemEx::mouseMoveEvent(QMouseEvent* event)
{
    RMoveableWidget::mouseMoveEvent(event);
}

void RListViewItemEx::paintEvent(QPaintEvent* event)
{
    // The state's border is drawn by the overlay, above the panel; painting
    // it here too would only lay the same stroke under it.
    if (m_borderOverlay)
        return;
    RMoveableWidget::paintEvent(event);
}

// Dropping onto a cell is the view's work: the cell takes nothing itself.
void RListViewItemEx::dragEnterEvent(QDragEnterEvent* event)
{
    RMoveableWidget::dragEnterEvent(event);
}

void RListViewItemEx::dragMoveEvent(QDragMoveEvent* event)
{
    RMoveableWidget::dragMoveEvent(event);
}

void RListViewItemEx::dropEvent(QDropEvent* event)
{
    RMoveableWidget::dropEvent(event);
}

bool RListViewItemEx::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_borderOverlay && event->type() == QEvent::Paint) {
        paintBorder(static_cast<QPaintEvent*>(event));
        // Returning true stops the overlay's own paint handler, which would otherwise run after
        // the border is drawn.
        return true;
    }
    return QObject::eventFilter(watched, event);
}

// The overlay's border, as RWidget draws it, from Qt's pixmap cache: cells
// share a handful of sizes and states, and an antialiased stroke per cell
// and paint would cost a scroll as much as all the rest of a cell.
void RListViewItemEx::paintBorder(QPaintEvent* event)
{
    QWidget* overlay = m_borderOverlay;
    if (!overlay || size().isEmpty())
        return;
    // A state outside 0 to 4 would index past the colour and width arrays, so it is drawn as state
    // 0.
    const int s = (m_state >= 0 && m_state < 5) ? m_state : 0;
    const qreal ratio = overlay->devicePixelRatioF();
    // The pixmap is shared between cells by key, so the look has to hold everything the drawing
    // depends on. A new input must go into BorderLook, its comparison and the key, or cells would
    // show each other's borders.
    BorderLook look;
    look.size = size();
    look.rgba = m_borderColors[s].isValid() ? m_borderColors[s].rgba() : 0;
    // Kept beside the colour because an invalid colour and a valid, fully transparent black both
    // give 0.
    look.valid = m_borderColors[s].isValid();
    look.width = m_borderWidths[s];
    look.style = m_borderStyle;
    std::copy(std::begin(m_radius), std::end(m_radius), std::begin(look.radius));
    look.ratio = ratio;
    look.anyWidth = m_borderWidths[0] > 0 || m_borderWidths[1] > 0 || m_borderWidths[2] > 0;
    look.visible = isVisible();
    // Building the key formats thirteen values, so the string is reused until the look changes.
    if (!(look == m_borderLook) || m_borderKey.isEmpty()) {
        m_borderLook = look;
        m_borderKey
            = QStringLiteral("reelkit_listview_border_%1x%2_%3_%4_%5_%6_%7,%8,%9,%10_%11_%12%13")
                  .arg(look.size.width())
                  .arg(look.size.height())
                  .arg(look.rgba)
                  .arg(look.valid)
                  .arg(look.width)
                  .arg(look.style)
                  .arg(look.radius[0])
                  .arg(look.radius[1])
                  .arg(look.radius[2])
                  .arg(look.radius[3])
                  .arg(look.ratio)
                  .arg(look.anyWidth)
                  .arg(look.visible);
    }
    const QString& key = m_borderKey;
    QPixmap border;
    // A miss is normal even for an unchanged key, since QPixmapCache drops entries when it is
    // full; the border is then drawn again.
    if (!QPixmapCache::find(key, &border)) {
        // The pixmap is sized in device pixels: a 130 x 116 cell at ratio 1.5 needs 195 x 174.
        // Setting the ratio lets drawTopBorder() go on using the cell's logical coordinates.
        border = QPixmap(size() * ratio);
        border.setDevicePixelRatio(ratio);
        border.fill(Qt::transparent);
        {
            // The inner scope ends the painter before the pixmap goes into the cache.
            QPainter painter(&border);
            drawTopBorder(painter);
        }
        QPixmapCache::insert(key, border);
    }
    // Only the band along the edges holds the stroke: the inside of the
    // pixmap is transparent and need not be blended.
    int band = m_borderWidths[s] + 1;
    // The widest of the stroke and the corners decides: width 2 with radii of 8 gives max(3, 9) =
    // 9.
    for (int corner : m_radius)
        band = std::max(band, corner + 1);
    QPainter painter(overlay);
    // Strips this thick would meet or overlap in a small cell, so the whole pixmap is drawn
    // instead.
    if (2 * band >= std::min(width(), height())) {
        painter.drawPixmap(0, 0, border);
        return;
    }
    // The side strips start below the top one and end above the bottom one, so no translucent
    // pixel is blended twice. For 130 x 116 and a band of 9 the bottom strip starts at y = 107 and
    // the sides are 98 high.
    const QRect strips[] = { QRect(0, 0, width(), band), QRect(0, height() - band, width(), band),
        QRect(0, band, band, height() - 2 * band),
        QRect(width() - band, band, band, height() - 2 * band) };
    for (const QRect& strip : strips) {
        // Strips outside the area to repaint are skipped. The source rectangle is in device
        // pixels, hence the ratio, and in floating point because 9 x 1.5 is 13.5.
        if (event->rect().intersects(strip))
            painter.drawPixmap(strip.topLeft(), border,
                QRectF(QPointF(strip.topLeft()) * ratio, QSizeF(strip.size()) * ratio));
    }
}
