/*
 * Prepares the pop-up window in one routine shared by both constructors, and adds helpers for its
 * entries and its look. Entries are ordinary QMenu actions, so the width and lookup helpers walk
 * the same list that addWidget() extends.
 */
#include "widgets/controls/rmenu.h"

#include "widgets/uiscale.h"

#include <QDebug>
#include <QFontMetrics>
#include <QWidgetAction>

RMenu::RMenu(const QString& title, QWidget* parent)
    : QMenu(title, parent)
{
    setUpWindow();
}

RMenu::RMenu(QWidget* parent)
    : QMenu(parent)
{
    setUpWindow();
}

void RMenu::setUpWindow()
{
    // No system shadow: the sheet draws the menu's outline and rounded
    // corners on a translucent window.
    setWindowFlags(Qt::Popup | Qt::FramelessWindowHint | Qt::NoDropShadowWindowHint);
    setAttribute(Qt::WA_TranslucentBackground, true);
    setAttribute(Qt::WA_StyledBackground, true);
}

QAction* RMenu::addWidget(QWidget* widget)
{
    if (!widget) {
        qWarning() << "RMenu::addWidget: no widget to add";
        return nullptr;
    }
    // The menu owns the action and the action takes ownership of the widget, so the widget goes
    // away with the menu.
    auto* action = new QWidgetAction(this);
    action->setDefaultWidget(widget);
    addAction(action);
    return action;
}

void RMenu::adjust_width()
{
    const QFontMetrics metrics(font());
    int widest = 0;
    const auto all = actions();
    for (const QAction* action : all)
        widest = qMax(widest, metrics.horizontalAdvance(action->text()));
    // Text 120 pixels wide at a ratio of 1.5 gives 157. The width is not tracked: call again after
    // the texts or the font change.
    setMinimumWidth(int(widest + 25 * DPIRatio()));
}

QAction* RMenu::getActionById(const QString& propertyName, const QString& value) const
{
    const QByteArray name = propertyName.toUtf8();
    const auto all = actions();
    for (QAction* action : all) {
        if (action->property(name.constData()).toString() == value)
            return action;
    }
    return nullptr;
}

void RMenu::setBackgroundColor(const QString& colour)
{
    setStyleSheet(QStringLiteral("RMenu{ background-color:%1; }").arg(colour));
}

void RMenu::setPadding(float left, float top, float right, float bottom)
{
    // Style sheets list padding clockwise from the top, so setPadding(1, 2, 3, 4) becomes 2px 3px
    // 4px 1px.
    setStyleSheet(QStringLiteral("RMenu{padding: %1px %2px %3px %4px;}")
                      .arg(double(top))
                      .arg(double(right))
                      .arg(double(bottom))
                      .arg(double(left)));
}
