/*
 * Adds widgets and layouts to the one inner layout that RWidget::createLayout() makes for the
 * panel's kind. An add operation takes the typed view of that layout from d_func() and logs a
 * warning when the kind does not fit. Most widget adds also enter the widget in m_subWidgets,
 * which getSubWidgets(), getTextLabel() and cleanWidget() work from.
 */
#include "widgets/rpanel.h"

#include "widgets/rpanel_p.h"
#include "widgets/rstackedlayout.h"

#include <QDebug>
#include <QLabel>
#include <QScrollArea>
#include <QStackedLayout>

RPanel::RPanel(
    PanelOrientation kind, QWidget* parent, bool centreVertically, bool centreHorizontally)
    : RWidget(parent)
    , m_kind(kind)
    , d_ptr(new RPanelPrivate(this))
{
    if (kind != NoLayout)
        createLayout(kind, centreVertically, centreHorizontally);
    setAcceptDrops(true);
    setAttribute(Qt::WA_StyledBackground, true);
    setMouseTracking(false);
}

// Casts the Qt value straight to PanelOrientation, so Horizontal and Vertical there must keep the
// numbers of Qt::Orientation. The one flag centres both ways.
RPanel::RPanel(Qt::Orientation orientation, QWidget* parent, bool centre)
    : RPanel(PanelOrientation(int(orientation)), parent, centre, centre)
{ }

RPanel::~RPanel()
{
    // Must come before the delete, because it reads and clears the views through d_ptr.
    cleanWidget();
    delete d_ptr;
}

RPanelPrivate* RPanel::d_func() const
{
    RPanelPrivate* d = d_ptr;
    // A cast that does not match gives null, which callers read as unsupported. Nulls are cached
    // as well, until clear() or invalidateLayoutCache().
    if (!d->valid) {
        d->box = qobject_cast<QBoxLayout*>(m_innerLayout);
        d->stacked = qobject_cast<RStackedLayout*>(m_innerLayout);
        d->form = qobject_cast<QFormLayout*>(m_innerLayout);
        d->grid = qobject_cast<QGridLayout*>(m_innerLayout);
        d->valid = true;
    }
    return d;
}

QList<QWidget*> RPanel::getSubWidgets() const
{
    QList<QWidget*> widgets;
    for (const QPointer<QWidget>& widget : m_subWidgets) {
        // Entries of widgets deleted elsewhere are skipped here but stay in the list until
        // cleanWidget().
        if (widget)
            widgets << widget.data();
    }
    return widgets;
}

void RPanel::setEnabled(bool enabled)
{
    RWidget::setEnabled(enabled);
}

// Does not check for duplicates, so a widget added twice is also listed twice.
void RPanel::record(QWidget* widget)
{
    m_subWidgets.append(widget);
}

void RPanel::warn(const char* text) const
{
    qWarning() << text << m_kind;
}

QBoxLayout* RPanel::boxOrWarn(const char* warning) const
{
    QBoxLayout* box = (m_kind == Horizontal || m_kind == Vertical) ? d_func()->box : nullptr;
    if (!box)
        warn(warning);
    return box;
}

QFormLayout* RPanel::formOrWarn(const char* warning) const
{
    QFormLayout* form = m_kind == Form ? d_func()->form : nullptr;
    if (!form)
        warn(warning);
    return form;
}

QGridLayout* RPanel::gridOrWarn(const char* warning) const
{
    QGridLayout* grid = m_kind == Grid ? d_func()->grid : nullptr;
    if (!grid)
        warn(warning);
    return grid;
}

// Only a box uses the alignment. A Grid panel logs the warning, since no cell is given, and leaves
// the widget unplaced, but still records it, so cleanWidget() deletes it too. NoLayout records
// without a warning.
void RPanel::addWidget(QWidget* widget, Qt::Alignment alignment)
{
    if (!widget)
        return;
    RPanelPrivate* d = d_func();
    if ((m_kind == Horizontal || m_kind == Vertical) && d->box)
        d->box->addWidget(widget, 0, alignment);
    else if (m_kind == Form && d->form)
        d->form->QLayout::addWidget(widget);
    else if (m_kind == Stacked && d->stacked)
        d->stacked->addWidget(widget);
    else if (m_kind != NoLayout)
        warn("RPanel::addWidget can not support for this layout:");
    record(widget);
}

void RPanel::addScrollWidget(QWidget* widget, const QColor& scrollBkg, Qt::Alignment alignment)
{
    if (!widget)
        return;
    // The scroll area is what gets recorded, so getSubWidgets() gives the area; the widget becomes
    // its content and is deleted with it.
    auto* area = new QScrollArea(this);
    if (scrollBkg.isValid())
        area->setStyleSheet(
            QStringLiteral("QScrollArea{background-color:%1;}").arg(scrollBkg.name()));
    area->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    area->setWidgetResizable(true);
    area->setWidget(widget);
    addWidget(area, alignment);
}

void RPanel::addFormWidget(const QString& title, QWidget* widget)
{
    if (!widget)
        return;
    if (QFormLayout* form = formOrWarn("RPanel::addFormWidget can not support for this layout:"))
        form->addRow(title, widget);
    // Reached after a warning too, so a widget refused by the layout is still deleted by
    // cleanWidget().
    record(widget);
}

void RPanel::addFormWidget(QWidget* widget)
{
    if (!widget)
        return;
    if (QFormLayout* form = formOrWarn("RPanel::addFormWidget can not support for this layout:"))
        form->addRow(widget);
    record(widget);
}

// Layouts are not recorded, so cleanWidget() passes over the widgets inside them.
void RPanel::addFormLayout(const QString& title, QLayout* layout)
{
    if (!layout)
        return;
    if (QFormLayout* form = formOrWarn("RPanel::addFormLayout can not support for this layout:"))
        form->addRow(title, layout);
}

// Unlike addFormWidget(), does not record the widget: getSubWidgets() omits it and cleanWidget()
// leaves it in the form.
void RPanel::addRow(const QString& title, QWidget* widget)
{
    if (!widget)
        return;
    if (QFormLayout* form = formOrWarn("RPanel::addRow can not support for this layout:"))
        form->addRow(title, widget);
}

void RPanel::addRow(const QString& title, QLayout* layout)
{
    if (!layout)
        return;
    if (QFormLayout* form = formOrWarn("RPanel::addRow can not support for this layout:"))
        form->addRow(title, layout);
}

// The two space arguments are cell spans: 2 and 1 make the widget cover two rows of one column.
void RPanel::addGridWidget(
    QWidget* widget, int row, int col, int row_space, int col_space, Qt::Alignment alignment)
{
    if (!widget)
        return;
    if (QGridLayout* grid = gridOrWarn("RPanel::addGridWidget can not support for this layout:"))
        grid->addWidget(widget, row, col, row_space, col_space, alignment);
    record(widget);
}

void RPanel::addGridWidget(QWidget* widget, int row, int col, Qt::Alignment alignment)
{
    addGridWidget(widget, row, col, 1, 1, alignment);
}

void RPanel::addGridLayout(
    QLayout* layout, int row, int col, int row_space, int col_space, Qt::Alignment alignment)
{
    if (!layout)
        return;
    if (QGridLayout* grid = gridOrWarn("RPanel::addGridLayout can not support for this layout:"))
        grid->addLayout(layout, row, col, row_space, col_space, alignment);
}

void RPanel::addGridLayout(QLayout* layout, int row, int col, Qt::Alignment alignment)
{
    addGridLayout(layout, row, col, 1, 1, alignment);
}

void RPanel::addLayout(QLayout* layout)
{
    if (!layout)
        return;
    if (QBoxLayout* box = boxOrWarn("RPanel::addLayout,not supported by:"))
        box->addLayout(layout, 0);
}

// Nests a grid inside a Horizontal or Vertical panel; a panel of kind Grid gets the warning from
// addLayout().
void RPanel::addGridLayout(QGridLayout* layout)
{
    addLayout(layout);
}

void RPanel::addStackedLayout(QStackedLayout* layout)
{
    addLayout(layout);
}

void RPanel::addSpacing(int size)
{
    if (QBoxLayout* box = boxOrWarn("RPanel::addSpacing,not supported by:"))
        box->addSpacing(size);
}

void RPanel::addStretch(int stretch)
{
    if (QBoxLayout* box = boxOrWarn("RPanel::addStretch,not supported by:"))
        box->addStretch(stretch);
}

QLabel* RPanel::addText(
    const QString& text, const QColor& color, const QString& id, Qt::Alignment alignment)
{
    auto* label = new QLabel(text, this);
    if (color.isValid())
        label->setStyleSheet(QStringLiteral("QLabel{color:%1;}").arg(color.name()));
    label->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // The alignment places the text inside the label. The label itself is added without one, so it
    // can take the width the layout offers.
    label->setAlignment(alignment | Qt::AlignVCenter);
    if (!id.isEmpty())
        label->setProperty("l_id", id);
    addWidget(label);
    return label;
}

// Searches recorded widgets in the order they were added and returns the first match. The class
// name must be exactly QLabel, so subclasses are passed over. A label without the l_id property
// does not match even an empty id.
QLabel* RPanel::getTextLabel(const QString& id)
{
    for (const QPointer<QWidget>& widget : qAsConst(m_subWidgets)) {
        if (!widget || qstrcmp(widget->metaObject()->className(), "QLabel") != 0)
            continue;
        const QVariant labelId = widget->property("l_id");
        if (labelId.isValid() && labelId.toString() == id)
            return static_cast<QLabel*>(widget.data());
    }
    return nullptr;
}

void RPanel::setCurrentWidget(QWidget* widget)
{
    // RStackedLayout defers the switch, so getCurrentWidget() can still give the old page right
    // after this call.
    if (m_kind == Stacked && d_func()->stacked)
        d_func()->stacked->setCurrentWidget(widget);
    else
        warn("RPanel::setCurrentWidget,not supported by:");
}

QWidget* RPanel::getCurrentWidget()
{
    if (m_kind == Stacked && d_func()->stacked)
        return d_func()->stacked->currentWidget();
    warn("RPanel::setCurrentWidget,not supported by:");
    return nullptr;
}

void RPanel::setPanelBorder(int borderwidth, int radius, const QColor& color, int style)
{
    // Moves the content in by the border width so that it does not cover the border.
    if (m_innerLayout)
        m_innerLayout->setContentsMargins(borderwidth, borderwidth, borderwidth, borderwidth);
    setRadius(float(radius), true);
    // This overload sets the same border for every state, except that the disabled colour is grey.
    setBorderEx(borderwidth, style, color, true);
}

void RPanel::cleanWidget()
{
    // Hiding comes first because deleteLater() waits for the event loop, and the widgets would
    // stay on screen until then.
    for (const QPointer<QWidget>& widget : qAsConst(m_subWidgets)) {
        if (widget)
            widget->hide();
    }
    QBoxLayout* box = (m_kind == Horizontal || m_kind == Vertical) ? d_func()->box : nullptr;
    // Runs backwards so that removeAt() does not shift the entries still to be visited.
    for (int i = m_subWidgets.size() - 1; i >= 0; --i) {
        QPointer<QWidget> widget = m_subWidgets.at(i);
        if (!widget)
            continue;
        m_subWidgets.removeAt(i);
        if (box)
            box->removeWidget(widget);
        widget->deleteLater();
    }
    m_subWidgets.clear();
    // Drops the cached views, so the next d_func() casts the inner layout again.
    d_ptr->clear();
}

// Casts the layout directly instead of using boxOrWarn(), so a panel that is not a box ignores the
// call without a warning.
void RPanel::setStrech(int index, int factor)
{
    if (auto* box = qobject_cast<QBoxLayout*>(m_innerLayout))
        box->setStretch(index, factor);
}

void RPanel::invalidateLayoutCache()
{
    d_ptr->valid = false;
}

QWidget* RPanel::CreateLine(Qt::Orientation orientation, const QColor& color, QWidget* parent)
{
    auto* line = new QWidget(parent);
    // The alpha is written as a fraction with up to six significant digits: 128 becomes 0.501961
    // and 255 becomes 1.
    const QString rgba = QStringLiteral("rgba(%1,%2,%3,%4)")
                             .arg(color.red())
                             .arg(color.green())
                             .arg(color.blue())
                             .arg(QString::number(color.alpha() / 255.0, 'g', 6));
    if (orientation == Qt::Vertical) {
        line->setFixedHeight(2);
        line->setStyleSheet(QStringLiteral("QWidget{border-top:1px solid %1;}").arg(rgba));
    } else {
        line->setFixedWidth(2);
        line->setStyleSheet(QStringLiteral("QWidget{border-left:1px solid %1;}").arg(rgba));
    }
    return line;
}
