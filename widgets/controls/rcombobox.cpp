/*
 * Draws the closed box by hand and leaves the items to a QListView with its own delegate, which
 * the box's style sheet reaches by object name. initUI builds list, delegate and sheet together
 * and runs again for a new theme colour. Fading goes through the animationValue property:
 * setAnimationValue puts one shared opacity effect on the visible list, and showPopup takes it off
 * again. Since Qt deletes an effect that is taken off, opacityEffect makes a new one on demand.
 */
#include "widgets/controls/rcombobox.h"

#include "widgets/controls/rcomboboxitemdelegate.h"

#include <QEasingCurve>
#include <QEvent>
#include <QGraphicsOpacityEffect>
#include <QListView>
#include <QPainter>
#include <QPropertyAnimation>
#include <QStyleOptionComboBox>
#include <QWheelEvent>

namespace {

// Of the RComboBox rules only the geometry matters for the face, which the
// box paints itself; the #ComboBoxView rules style the pop-up. "%1" is the
// theme colour.
const char kSheet[] = "RComboBox { border: 1px solid #CCCCCC; border-radius: 4px; "
                      "padding: 1px 18px 1px 3px; background-color: #FFFFFF; }"
                      "RComboBox:hover { border: 1px solid #AAAAAA; }"
                      "RComboBox:focus { border: 1px solid %1; }"
                      "RComboBox::drop-down { subcontrol-origin: padding; "
                      "subcontrol-position: top right; width: 20px; border-left-width: 0px; "
                      "border-top-right-radius: 3px; border-bottom-right-radius: 3px; }"
                      "RComboBox::down-arrow { image: url(:/Skin/arrow-down.svg); width: 12px; "
                      "height: 12px; }"
                      "#ComboBoxView { background-color: #FFFFFF; border: 1px solid #CCCCCC; "
                      "border-radius: 4px; padding: 4px; }"
                      "#ComboBoxView QScrollBar:vertical { background-color: transparent; "
                      "width: 8px; margin: 0px; border: none; }"
                      "#ComboBoxView QScrollBar::handle:vertical { background-color: #CCCCCC; "
                      "border-radius: 4px; min-height: 20px; }"
                      "#ComboBoxView QScrollBar::handle:vertical:hover { background-color: %1; }"
                      "#ComboBoxView QScrollBar::add-line:vertical,"
                      "#ComboBoxView QScrollBar::sub-line:vertical { height: 0px; border: none; }"
                      "#ComboBoxView QScrollBar::add-page:vertical,"
                      "#ComboBoxView QScrollBar::sub-page:vertical { background: none; }";

} // namespace

RComboBox::RComboBox(QWidget* parent)
    : QComboBox(parent)
{
    // Strong focus accepts Tab and clicks but not the wheel. With Qt::WheelFocus, turning the
    // wheel over the box would focus it, and the hasFocus() test in wheelEvent would no longer
    // keep the selection still.
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_StyledBackground, true);
    initUI();
    setupAnimation();
    connect(this, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
        &RComboBox::signalCurrrentChanged);
}

RComboBox::~RComboBox()
{
    // Deleting a child also takes it off its parent's list, so QObject's own clean-up of the box
    // does not meet the animations a second time.
    delete m_fadeIn;
    m_fadeIn = nullptr;
    delete m_fadeOut;
    m_fadeOut = nullptr;
    // Only while it lives: deleting a live effect takes it off the list.
    delete m_opacityEffect.data();
}

void RComboBox::initUI()
{
    auto* list = new QListView(this);
    list->setFrameShape(QFrame::NoFrame);
    list->setObjectName(QStringLiteral("ComboBoxView"));
    list->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list->setSpacing(2);
    // A view does not own its delegate. The box is the parent here, so the delegate does not go
    // when the list it serves is replaced.
    m_delegate = new RComboBoxItemDelegate(this);
    list->setItemDelegate(m_delegate);
    // Takes the list over and deletes the one before it.
    setView(list);
    // Each "%1" (focus border, hovered scroll handle) becomes the colour's #rrggbb name; the
    // default 0, 122, 204 gives #007acc.
    setStyleSheet(QString::fromLatin1(kSheet).replace(QLatin1String("%1"), m_themeColor.name()));
}

void RComboBox::setupAnimation()
{
    opacityEffect();
    // The animations find their property by this string, which has to match the Q_PROPERTY name in
    // the header.
    m_fadeIn = new QPropertyAnimation(this, "animationValue", this);
    m_fadeIn->setStartValue(0.0);
    m_fadeIn->setEndValue(1.0);
    m_fadeIn->setEasingCurve(QEasingCurve::OutCubic);
    m_fadeIn->setDuration(m_animationDuration);
    m_fadeOut = new QPropertyAnimation(this, "animationValue", this);
    m_fadeOut->setStartValue(1.0);
    m_fadeOut->setEndValue(0.0);
    m_fadeOut->setEasingCurve(QEasingCurve::InCubic);
    m_fadeOut->setDuration(m_animationDuration);
}

// Callers go through here instead of using the member directly: the QPointer is null once Qt has
// deleted the effect, and a fresh, fully opaque one is made then.
QGraphicsOpacityEffect* RComboBox::opacityEffect()
{
    if (!m_opacityEffect) {
        m_opacityEffect = new QGraphicsOpacityEffect(this);
        m_opacityEffect->setOpacity(1.0);
    }
    return m_opacityEffect;
}

QColor RComboBox::themeColor() const
{
    return m_themeColor;
}

void RComboBox::setThemeColor(const QColor& color)
{
    m_themeColor = color;
    // The list is replaced too, so a view() pointer kept from before is stale and settings made on
    // the old list are gone.
    initUI();
}

bool RComboBox::ignoreScroll() const
{
    return m_ignoreScroll;
}

void RComboBox::setIgnoreScroll(bool ignore)
{
    m_ignoreScroll = ignore;
}

double RComboBox::animationValue() const
{
    return m_animationValue;
}

void RComboBox::setAnimationValue(double value)
{
    m_animationValue = value;
    QAbstractItemView* list = view();
    // While the list is hidden only the number is kept, and no effect is made or installed.
    if (list && list->isVisible()) {
        QGraphicsOpacityEffect* effect = opacityEffect();
        effect->setOpacity(value);
        // The list owns the effect from here on. Later steps of a fade pass the same effect, which
        // changes nothing but its opacity.
        list->setGraphicsEffect(effect);
    }
    update();
}

void RComboBox::setAnimationDuration(int ms)
{
    m_animationDuration = ms;
}

void RComboBox::showPopup()
{
    // A fade may have left the effect at a low opacity, such as 0.0 after a full fade-out. It is
    // reset before the list appears, so that the list is not shown transparent.
    if (m_opacityEffect)
        m_opacityEffect->setOpacity(1.0);
    QComboBox::showPopup();
    QAbstractItemView* list = view();
    if (list && list->isVisible()) {
        // Qt deletes the effect it takes off; a later setAnimationValue
        // makes a new one.
        list->setGraphicsEffect(nullptr);
        // currentIndex() is -1 when nothing is selected, and there is no row to scroll to then.
        if (qobject_cast<QListView*>(list) && currentIndex() >= 0)
            list->scrollTo(model()->index(currentIndex(), 0, rootModelIndex()),
                QAbstractItemView::EnsureVisible);
        list->viewport()->update();
    }
}

void RComboBox::hidePopup()
{
    QComboBox::hidePopup();
}

void RComboBox::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHints(
        QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
    QStyleOptionComboBox option;
    initStyleOption(&option);
    // The pen is centred on the outline, so the 1.5 pixel focus frame reaches 0.75 pixels
    // outwards; the inset keeps it inside the widget.
    const QRect r = option.rect.adjusted(1, 1, -1, -1);
    const bool enabled = isEnabled();

    QPen frame(
        QColor(enabled ? 0xCCCCCC : 0xE5E5E5), 1, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin);
    if (hasFocus()) {
        frame.setColor(m_themeColor);
        frame.setWidthF(1.5);
    }
    painter.setPen(frame);
    painter.setBrush(QColor(enabled ? 0xFFFFFF : 0xF5F5F5));
    painter.drawRoundedRect(r, 4, 4);

    painter.setPen(QColor(enabled ? 0x333333 : 0x999999));
    // The text area ends 25 pixels before the right edge and the arrow starts 21 before it. In a
    // box 120 wide, r.right() is 118: text stops at 93 and the arrow spans 97 to 109.
    painter.drawText(r.adjusted(5, 0, -25, 0), Qt::AlignLeft | Qt::AlignVCenter, currentText());

    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(enabled ? 0x666666 : 0xBBBBBB));
    const int x = r.right();
    const int y = r.center().y();
    const QPoint arrow[] = { QPoint(x - 21, y - 3), QPoint(x - 15, y + 3), QPoint(x - 9, y - 3) };
    painter.drawPolygon(arrow, 3);
}

void RComboBox::wheelEvent(QWheelEvent* event)
{
    if (hasFocus() || !m_ignoreScroll) {
        QComboBox::wheelEvent(event);
        return;
    }
    // Left to the parent (a scroll area, say); the selection stays.
    event->ignore();
}

void RComboBox::changeEvent(QEvent* event)
{
    // The face colours depend on isEnabled(), so the box is painted again when that changes.
    if (event->type() == QEvent::EnabledChange)
        update();
    QComboBox::changeEvent(event);
}
