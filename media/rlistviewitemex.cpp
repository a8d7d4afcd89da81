#include "media/rlistviewitemex.h"

#include "foundation/randomids.h"
#include "media/rbaselistviewitempanel.h"
#include "media/rdata.h"
#include "media/rlistviewex.h"
#include "widgets/controls/rmenu.h"

#include <QAction>
#include <QDebug>
#include <QMouseEvent>
#include <QVBoxLayout>

namespace {

// One hand cursor for all cells (a cursor is shared data).
QCursor handCursor()
{
    static const QCursor cursor(QPixmap(QStringLiteral(":/Skin/hand.ico")));
    return cursor;
}

} // namespace

RListViewItemEx::RListViewItemEx(QWidget* parent)
    : RMoveableWidget(parent)
    , m_handCursor(handCursor())
{
    setId(NewID(QStringLiteral("item_ex")));
    set_three_state(true);
    setAttribute(Qt::WA_TranslucentBackground, true);
    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
    createBoderWidget();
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

bool RListViewItemEx::panelGone() const
{
    return m_panelSet && !m_panel;
}

void RListViewItemEx::setItemPanel(RBaseListViewItemPanel* panel)
{
    m_panel = panel;
    if (!panel) {
        qWarning() << "RListViewItemEx::setItemPanel:Panel is null";
        return;
    }
    m_panelSet = true;
    panel->setListviewItem(this);
    panel->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    const QMargins margins = m_layout->contentsMargins();
    setFixedSize(panel->width() + margins.left() + margins.right() + 2,
        panel->height() + margins.top() + margins.bottom());
    m_layout->addWidget(panel);
    if (m_borderOverlay)
        panel->stackUnder(m_borderOverlay);
    connect(panel, &RBaseListViewItemPanel::signalMenupopup, this, [this](RMenu* menu, bool&) {
        if (m_view)
            emit m_view->signalItemMenuPopup(this, menu);
    });
}

void RListViewItemEx::setPanelMargs(int h, int v)
{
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
    if (!isEnabled())
        return;
    setState(selected ? StateSelected : StateNormal);
    if (!m_view)
        return;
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
    if (isEnabled() && m_view && !m_view->m_selected.contains(this))
        m_view->selectItem(this, true, true);
    RMoveableWidget::mousePressEvent(event);
}

void RListViewItemEx::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (isEnabled() && m_view)
        emit m_view->signalItemDBClick(this);
    event->accept();
}

void RListViewItemEx::mouseMoveEvent(QMouseEvent* event)
{
    RMoveableWidget::mouseMoveEvent(event);
}

void RListViewItemEx::paintEvent(QPaintEvent* event)
{
    // RWidget's painting ends with the state's border.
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
    return QObject::eventFilter(watched, event);
}
