/*
 * Builds the button from three labels and a pop-up menu, and keeps the menu's check marks
 * exclusive itself instead of through an action group. Actions added here report toggled to
 * slot_action_setchek, which records the current action and clears the other marks with signals
 * blocked, so one choice runs the slot once. Choices made in code set the check mark, which takes
 * the same path, and then emit triggered by hand. Arrow images are kept as loaded, scaled once the
 * first show has settled the label's size, and swapped as the pointer enters or leaves and as the
 * button is enabled or disabled.
 */
#include "widgets/controls/rdropdownbutton.h"

#include "foundation/formatting.h"
#include "widgets/controls/rmenu.h"
#include "widgets/uiscale.h"

#include <QAction>
#include <QDebug>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QSignalBlocker>

namespace {

// A path that loads nothing is logged and gives a null pixmap; fitted passes that on as null, so
// the label simply shows no image.
QPixmap loadImage(const QString& path)
{
    QPixmap image(path);
    if (image.isNull())
        qWarning() << "RDropdownButton can not load image:" << path;
    return image;
}

// The result can be smaller than the size asked for: a 40 x 20 image fitted to 16 x 16 becomes 16
// x 8.
QPixmap fitted(const QPixmap& image, const QSize& size)
{
    if (image.isNull() || size.isEmpty())
        return QPixmap();
    return image.scaled(size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
}

// With the signals blocked, toggled reaches neither slot_action_setchek, which would make the
// action current, nor slot_action_click, which would put its text on the button.
void setCheckedSilently(QAction* action, bool checked)
{
    const QSignalBlocker blocker(action);
    action->setChecked(checked);
}

} // namespace

RDropdownButton::RDropdownButton(QWidget* parent)
    : RWidget(parent)
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->setSpacing(DPIScaled(5));

    m_leftIconLabel = new QLabel(this);
    m_leftIconLabel->setAlignment(Qt::AlignCenter);
    m_leftIconLabel->setIndent(DPIScaled(3));
    m_textLabel = new QLabel(this);
    m_textLabel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_arrowLabel = new QLabel(this);
    m_arrowLabel->setAlignment(Qt::AlignCenter);
    // Presses on the text and the arrow go straight to the button, whose mousePressEvent opens the
    // menu.
    m_textLabel->setAttribute(Qt::WA_TransparentForMouseEvents, true);
    m_arrowLabel->setAttribute(Qt::WA_TransparentForMouseEvents, true);
    // Lets a style sheet draw the background of this QWidget subclass.
    setAttribute(Qt::WA_StyledBackground, true);

    layout->addSpacing(DPIScaled(2));
    layout->addWidget(m_leftIconLabel);
    layout->addSpacing(DPIScaled(2));
    layout->addWidget(m_textLabel);
    layout->addStretch();
    layout->addWidget(m_arrowLabel);
    layout->addSpacing(DPIScaled(2));

    m_menu = new RMenu(this);
    m_menu->setObjectName(QStringLiteral("RDropdownButtonMenu"));

    setIcon(QStringLiteral(":/Skin/Control/download_0.svg"),
        QStringLiteral(":/Skin/Control/download_1.svg"),
        QStringLiteral(":/Skin/Control/download_2.svg"));

    connect(this, &RWidget::signalEnter, this, &RDropdownButton::onEnter);
    connect(this, &RWidget::signalLeave, this, &RDropdownButton::onLeave);
    connect(this, &RWidget::signalDisabled, this, &RDropdownButton::onDisabled);
    m_leftIconLabel->hide();
}

// Actions

QAction* RDropdownButton::connectAction(
    QAction* action, const QString& propertyName, const QVariant& value)
{
    // An action given neither a "name" nor an "id" property can't be found by findActionById,
    // though setActionProperty can still reach it by its text.
    if (!propertyName.isEmpty())
        action->setProperty(propertyName.toUtf8().constData(), value);
    return action;
}

QAction* RDropdownButton::addAction(const QString& text, QObject* receiver, const char* member,
    const QString& propertyName, const QVariant& propertyValue, bool updateText)
{
    // Qt logs a failed connect for a missing receiver or member.
    QAction* action
        = receiver && member ? m_menu->addAction(text, receiver, member) : m_menu->addAction(text);
    action->setCheckable(true);
    connectAction(action, propertyName, propertyValue);
    // Connected ahead of slot_action_setchek, and Qt runs slots in the order of connection, so the
    // text changes before the current action does.
    if (updateText)
        connect(action, &QAction::toggled, this, &RDropdownButton::slot_action_click);
    action->setCheckable(m_actionCheckable);
    connect(action, &QAction::toggled, this, &RDropdownButton::slot_action_setchek);
    return action;
}

QAction* RDropdownButton::addAction(
    const QString& text, QObject* receiver, const char* member, bool updateText)
{
    // The empty property name makes connectAction store nothing; the value passed with it is
    // ignored.
    return addAction(text, receiver, member, QString(), QVariant(QString()), updateText);
}

QAction* RDropdownButton::addSubAction(const QString& parentId, const QString& text,
    QObject* receiver, const char* member, const QString& propertyName,
    const QVariant& propertyValue)
{
    // Only top-level actions are searched, so submenus go one level deep.
    QAction* parentAction = findActionById(parentId);
    if (!parentAction) {
        qWarning() << "Can not find action:" << parentId;
        return nullptr;
    }
    QMenu* sub = parentAction->menu();
    // The first sub-action creates the submenu; later ones for the same parent join it.
    if (!sub) {
        sub = new QMenu(this);
        parentAction->setMenu(sub);
    }
    QAction* action
        = receiver && member ? sub->addAction(text, receiver, member) : sub->addAction(text);
    connectAction(action, propertyName, propertyValue);
    // Only the check mark slot is connected: choosing a sub-action makes it current but leaves the
    // button's text alone.
    connect(action, &QAction::toggled, this, &RDropdownButton::slot_action_setchek);
    action->setCheckable(m_actionCheckable);
    return action;
}

void RDropdownButton::addSeparator()
{
    m_menu->addSeparator();
}

QList<QAction*> RDropdownButton::getActionList() const
{
    return m_menu->actions();
}

QAction* RDropdownButton::currentAction() const
{
    return m_currentAction;
}

QAction* RDropdownButton::findActionById(const QString& id) const
{
    const auto actions = m_menu->actions();
    // The first match in menu order wins, and both properties are tested on one action before the
    // next, so an earlier action's "id" beats a later action's "name".
    for (QAction* action : actions) {
        if (StrEquals(action->property("name").toString(), id)
            || StrEquals(action->property("id").toString(), id))
            return action;
    }
    return nullptr;
}

QVariant RDropdownButton::getCurrentData(const QString& propertyName) const
{
    // The pointer is a QPointer, so this also covers a current action that has since been deleted.
    if (!m_currentAction)
        return QVariant();
    return m_currentAction->property(propertyName.toUtf8().constData());
}

QString RDropdownButton::currentActionName(const QString& propertyName) const
{
    return getCurrentData(propertyName).toString();
}

void RDropdownButton::selectAction(const QString& id)
{
    QAction* action = findActionById(id);
    if (!action)
        return;
    action->setChecked(true);
    // setChecked never emits triggered, so the receiver is told here. An action that was already
    // checked emits no toggled either, which is why the current action is also set directly below.
    emit action->triggered(true);
    m_currentAction = action;
}

void RDropdownButton::selectAction(int index)
{
    const auto actions = m_menu->actions();
    // The index counts the menu's entries as getActionList returns them, separators and hidden
    // actions included: with one separator between two actions, the second action is index 2.
    if (index < 0 || index >= actions.size())
        return;
    QAction* action = actions.at(index);
    action->setChecked(true);
    emit action->triggered(true);
}

void RDropdownButton::setActionChecked(const QString& id, bool checked, bool trigger)
{
    QAction* action = findActionById(id);
    if (!action)
        return;
    if (checked) {
        // The way of a click: the slot keeps the check mark single.
        action->setChecked(true);
        // The trigger flag counts only when checking; unchecking never emits triggered.
        if (trigger)
            emit action->triggered(true);
    } else {
        // Past the slot, which would check the action again.
        setCheckedSilently(action, false);
    }
    m_currentAction = action;
}

void RDropdownButton::setActionProperty(
    const QString& key, const QString& propertyName, const QVariant& value)
{
    const auto actions = m_menu->actions();
    for (QAction* action : actions) {
        // Matches the text or "name" but not "id", unlike findActionById, and changes only the
        // first match.
        if (StrEquals(action->text(), key) || StrEquals(action->property("name").toString(), key)) {
            action->setProperty(propertyName.toUtf8().constData(), value);
            return;
        }
    }
    qWarning() << "RDropdownButton::setActionProperty has no this action:" << key << propertyName;
}

void RDropdownButton::setActionCheckable(bool checkable)
{
    m_actionCheckable = checkable;
}

void RDropdownButton::slot_action_click(bool)
{
    if (auto* action = qobject_cast<QAction*>(sender()))
        m_textLabel->setText(action->text());
}

void RDropdownButton::slot_action_setchek(bool)
{
    auto* action = qobject_cast<QAction*>(sender());
    if (!action)
        return;
    // The old current action may sit in a submenu that the loops below don't visit, so its mark is
    // cleared here. When it is the sender itself, it is checked again further down, so a click on
    // the checked action leaves it checked.
    if (m_currentAction)
        setCheckedSilently(m_currentAction, false);
    m_currentAction = action;
    // Without check marks there is nothing to keep single; the action has still become current.
    if (!m_actionCheckable)
        return;
    setCheckedSilently(action, true);
    QWidget* owner = action->parentWidget();
    if (owner) {
        const auto siblings = owner->actions();
        for (QAction* other : siblings)
            if (other != action)
                setCheckedSilently(other, false);
    }
    // A sub-action's siblings are only those of its own submenu, so the top-level marks need a
    // pass of their own.
    if (owner != m_menu) {
        const auto top = m_menu->actions();
        for (QAction* other : top)
            if (other != action)
                setCheckedSilently(other, false);
    }
}

// Text and images

void RDropdownButton::setText(const QString& text)
{
    m_textLabel->setText(text);
}

void RDropdownButton::setTextAlignment(Qt::Alignment alignment)
{
    m_textLabel->setAlignment(alignment);
}

void RDropdownButton::setTextMarging(int indent, int rightPadding)
{
    m_textLabel->setIndent(indent);
    // Replaces the label's whole style sheet, so anything set there before is lost.
    m_textLabel->setStyleSheet(QStringLiteral("padding-right:%1;").arg(rightPadding));
}

void RDropdownButton::setFontSize(int delta, bool bold, bool italic)
{
    // The change starts from the label's present font, so calls add up: 10 points with a delta of
    // 2 gives 12, and the same call again gives 14. The size never falls below 1.
    QFont font = m_textLabel->font();
    font.setBold(bold);
    font.setItalic(italic);
    // A font sized in pixels has no point size to add to.
    if (font.pointSize() > 0)
        font.setPointSize(qMax(1, font.pointSize() + delta));
    else if (font.pixelSize() > 0)
        font.setPixelSize(qMax(1, font.pixelSize() + delta));
    m_textLabel->setFont(font);
}

void RDropdownButton::setIcon(const QString& normal, const QString& hover, const QString& disabled)
{
    if (!normal.isEmpty())
        m_arrowNormal = loadImage(normal);
    m_arrowHover = loadImage(hover.isEmpty() ? normal : hover);
    m_arrowDisabled = loadImage(disabled.isEmpty() ? normal : disabled);
    // Scaled on the first show; a change after it is scaled at once.
    if (m_shownOnce)
        scaleArrows();
}

void RDropdownButton::setIconSize(int w, int h)
{
    // A width below 1 counts as not set, and showEvent then derives the size from the button's
    // height.
    m_iconSize = QSize(w, h);
    m_arrowLabel->setFixedSize(m_iconSize);
    if (m_shownOnce)
        scaleArrows();
    update();
}

void RDropdownButton::setLeftIcon(const QString& normal, const QString& hover, const QSize& size)
{
    m_leftIconLabel->setVisible(!normal.isEmpty());
    if (normal.isEmpty())
        return;
    m_leftIconLabel->setFixedWidth(size.width() + DPIScaled(2));
    m_leftIconNormal = fitted(loadImage(normal), size);
    if (!hover.isEmpty())
        m_leftIconHover = fitted(loadImage(hover), size);
    m_leftIconLabel->setPixmap(m_leftIconNormal);
}

void RDropdownButton::scaleArrows()
{
    // Scaling starts from the loaded images each time, so repeated size changes don't blur them
    // further.
    const QSize size = m_arrowLabel->size();
    m_arrowNormalScaled = fitted(m_arrowNormal, size);
    m_arrowHoverScaled = fitted(m_arrowHover, size);
    m_arrowDisabledScaled = fitted(m_arrowDisabled, size);
    showArrow(m_arrowNormalScaled);
}

// While disabled the arrow keeps its disabled image.
void RDropdownButton::showArrow(const QPixmap& enabledImage)
{
    m_arrowLabel->setPixmap(QWidget::isEnabled() ? enabledImage : m_arrowDisabledScaled);
}

void RDropdownButton::onEnter()
{
    showArrow(m_arrowHoverScaled);
    if (!m_leftIconHover.isNull())
        m_leftIconLabel->setPixmap(m_leftIconHover);
}

void RDropdownButton::onLeave()
{
    showArrow(m_arrowNormalScaled);
    if (!m_leftIconNormal.isNull())
        m_leftIconLabel->setPixmap(m_leftIconNormal);
}

// RWidget reports true here when it was disabled; the image follows what
// the button is now.
void RDropdownButton::onDisabled(bool)
{
    showArrow(m_arrowNormalScaled);
}

void RDropdownButton::setEnabled(bool enabled)
{
    // Must come before showArrow, which reads the widget's state to pick the image. Inside a
    // disabled parent the button stays disabled even for true, and so keeps the disabled arrow.
    QWidget::setEnabled(enabled);
    m_enabledFlag = enabled;
    showArrow(m_arrowNormalScaled);
}

// Events

void RDropdownButton::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        const QPoint at = mapToGlobal(QPoint(DPIScaled(2), height()));
        // Hidden actions and separators don't count: two actions, one of them hidden, and a
        // separator leave one available, which is triggered without a menu. Disabled actions do
        // count.
        QList<QAction*> available;
        const auto actions = m_menu->actions();
        for (QAction* action : actions)
            if (action->isVisible() && !action->isSeparator())
                available << action;
        if (available.size() > 1)
            m_menu->popup(at);
        else if (available.size() == 1)
            // Past QAction::activate: the check state stays as it is.
            emit available.first()->triggered(false);
        // popup returns without waiting for a choice, so this signal comes while the menu is still
        // open. It is emitted even when no action is available.
        emit signal_click();
    }
    QWidget::mousePressEvent(event);
}

void RDropdownButton::showEvent(QShowEvent*)
{
    if (m_shownOnce)
        return;
    // Set before setIconSize, which scales the arrows only once this flag is true.
    m_shownOnce = true;
    // A button 30 high gets a 24 x 24 arrow; if it is 200 wide, the text below gets 200 - 1.5 * 24
    // = 164.
    if (m_iconSize.width() < 1)
        setIconSize(int(0.8 * height()), int(0.8 * height()));
    m_arrowLabel->setFixedSize(m_iconSize);
    m_textLabel->setFixedWidth(qMax(0, int(width() - 1.5 * m_arrowLabel->width())));
    scaleArrows();
}

void RDropdownButton::resizeEvent(QResizeEvent*)
{
    // Catches a button first shown too low for an arrow: at height 1, int(0.8) is 0, so the size
    // is still unset and is worked out again here.
    if (m_shownOnce && m_iconSize.width() < 1)
        setIconSize(int(0.8 * height()), int(0.8 * height()));
}
