/*
 * Lays colour swatches out in a grid and turns a mouse release, a key or the colour dialog into a
 * selected() signal. m_items keeps the insertion order; regenerateGrid() rebuilds m_widgetAt from
 * it, the map of row and column to widget that the key handling and showEvent() search. Choosing a
 * swatch stores m_lastSelected, then emits, then hides, so listeners get selected() before hid().
 * Hiding also ends the event loop that RColorPicker::getColor() lends through m_eventLoop.
 */
#include "widgets/controls/colorpickerpopup.h"

#include "widgets/controls/colorgrid_p.h"
#include "widgets/controls/colorpickeritem.h"
#include "widgets/controls/riconbutton.h"
#include "widgets/uiscale.h"

#include <QColorDialog>
#include <QEventLoop>
#include <QGridLayout>
#include <QKeyEvent>
#include <QMouseEvent>

// Without the dialog button m_moreButton stays null; with it, the button must exist before
// regenerateGrid() gives it a cell.
ColorPickerPopup::ColorPickerPopup(int columns, bool withColorDialog, QWidget* parent)
    : QFrame(parent, Qt::Popup)
    , m_columns(columns)
{
    setFrameStyle(QFrame::StyledPanel);
    setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Minimum);
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
    if (withColorDialog) {
        m_moreButton = new RIconButton(this);
        m_moreButton->setImage(QStringLiteral(":/Skin/Control/color-picker_0.svg"),
            QStringLiteral(":/Skin/Control/color-picker_1.svg"), QString(),
            QSize(DPIScaled(16), DPIScaled(16)), 0);
        m_moreButton->setFixedSize(DPIScaled(20), DPIScaled(20));
        // The arrows and Return reach the grid's own navigation from the
        // button as from a swatch (a push button would move the focus along
        // the tab chain, or ignore Return).
        m_moreButton->installEventFilter(this);
        connect(m_moreButton, &QPushButton::clicked, this, &ColorPickerPopup::getColorFromDialog);
    }
    regenerateGrid();
}

ColorPickerPopup::~ColorPickerPopup()
{
    if (m_eventLoop)
        m_eventLoop->exit();
}

// Scans in insertion order with QColor's ==, which also compares alpha: black and transparent,
// both 0, 0, 0, are two swatches.
ColorPickerItem* ColorPickerPopup::find(const QColor& color) const
{
    for (ColorPickerItem* item : m_items) {
        if (item->color() == color)
            return item;
    }
    return nullptr;
}

QColor ColorPickerPopup::colorAt(int index) const
{
    if (index < 0 || index >= m_items.size())
        return QColor();
    return m_items.at(index)->color();
}

void ColorPickerPopup::insertColor(const QColor& color, const QString& text, int index)
{
    ColorPickerItem* existing = find(color);
    ColorPickerItem* last = find(m_lastSelected);
    if (existing) {
        if (last && last != existing) {
            last->setSelected(false);
            last->update();
        }
        existing->setFocus();
        existing->setSelected(true);
        existing->update();
        return;
    }

    auto* item = new ColorPickerItem(color, text, this);
    item->setFixedSize(DPIScaled(20), DPIScaled(20));
    // Only when no swatch has the last chosen colour, as in an empty pop-up, is the new one marked
    // and made the last choice. Otherwise the old mark goes, m_lastSelected stays, and the new
    // swatch gets just the focus.
    if (last) {
        last->setSelected(false);
        last->update();
    } else {
        item->setSelected(true);
        m_lastSelected = color;
    }
    item->setFocus();
    connect(item, &ColorPickerItem::selected, this, &ColorPickerPopup::updateSelected);
    if (index < 0 || index > m_items.size())
        m_items.append(item);
    else
        m_items.insert(index, item);
    // An insertion can shift later cells and change the automatic column count: 9 swatches need 3
    // columns, 10 need 4.
    regenerateGrid();
    update();
}

void ColorPickerPopup::regenerateGrid()
{
    m_widgetAt.clear();
    const int columns = reelkit::colorGridColumns(m_columns, m_items.size());
    // A widget holds one layout at a time, so the old one goes first; deleting a layout leaves its
    // widgets alive, as they belong to the pop-up.
    delete m_grid;
    m_grid = new QGridLayout(this);
    m_grid->setContentsMargins(2, 2, 2, 2);
    m_grid->setSpacing(0);
    int index = 0;
    for (ColorPickerItem* item : qAsConst(m_items)) {
        const reelkit::ColorGridCell cell = reelkit::colorGridCell(index++, columns);
        m_grid->addWidget(item, cell.row, cell.column);
        m_widgetAt[cell.row][cell.column] = item;
    }
    // index is now one past the last swatch. The button is not counted for the columns: 18
    // swatches give 5, and the button becomes the fourth cell of the fourth row.
    if (m_moreButton) {
        const reelkit::ColorGridCell cell = reelkit::colorGridCell(index, columns);
        m_grid->addWidget(m_moreButton, cell.row, cell.column);
        m_widgetAt[cell.row][cell.column] = m_moreButton;
    }
    updateGeometry();
}

// The keyboard's counterpart of updateSelected(): the swatch must not be null, and hiding is left
// to the caller.
void ColorPickerPopup::choose(ColorPickerItem* chosen)
{
    for (ColorPickerItem* item : qAsConst(m_items)) {
        if (item != chosen && item->isSelected()) {
            item->setSelected(false);
            item->update();
        }
    }
    chosen->setSelected(true);
    chosen->update();
    m_lastSelected = chosen->color();
    emit selected(m_lastSelected);
}

void ColorPickerPopup::updateSelected()
{
    // sender() names the swatch only during a signal; called directly, the slot clears the marks
    // and hides without emitting.
    auto* chosen = qobject_cast<ColorPickerItem*>(sender());
    for (ColorPickerItem* item : qAsConst(m_items)) {
        if (item != chosen && item->isSelected()) {
            item->setSelected(false);
            item->update();
        }
    }
    if (chosen) {
        m_lastSelected = chosen->color();
        emit selected(m_lastSelected);
    }
    hide();
}

void ColorPickerPopup::getColorFromDialog()
{
    const QColor color = QColorDialog::getColor(m_lastSelected, parentWidget(), QString(), {});
    // A cancelled dialog returns an invalid colour, and nothing changes.
    if (!color.isValid())
        return;
    insertColor(color, color.name(), -1);
    // Set here because insertColor() keeps an earlier last choice.
    m_lastSelected = color;
    emit selected(color);
}

void ColorPickerPopup::mouseReleaseEvent(QMouseEvent* event)
{
    if (!rect().contains(event->pos()))
        hide();
    QFrame::mouseReleaseEvent(event);
}

void ColorPickerPopup::keyPressEvent(QKeyEvent* event)
{
    reelkit::ColorGridCell current;
    bool found = false;
    for (auto row = m_widgetAt.cbegin(); row != m_widgetAt.cend() && !found; ++row) {
        for (auto cell = row->cbegin(); cell != row->cend(); ++cell) {
            if (cell.value() && cell.value()->hasFocus()) {
                current = { row.key(), cell.key() };
                found = true;
                break;
            }
        }
    }

    // One length per row for colorGridMove(): 18 swatches and the button in 5 columns give 5, 5,
    // 5, 4.
    QVector<int> rowLengths;
    if (!m_widgetAt.isEmpty()) {
        rowLengths.resize(m_widgetAt.lastKey() + 1);
        for (auto row = m_widgetAt.cbegin(); row != m_widgetAt.cend(); ++row)
            rowLengths[row.key()] = row->size();
    }
    const auto move = [&](reelkit::ColorGridKey key) {
        current = reelkit::colorGridMove(rowLengths, current, key);
    };

    switch (event->key()) {
    case Qt::Key_Space:
    case Qt::Key_Return:
    case Qt::Key_Enter: {
        QWidget* widget = m_widgetAt.value(current.row).value(current.column);
        if (auto* item = qobject_cast<ColorPickerItem*>(widget)) {
            choose(item);
            hide();
        } else if (widget && widget == m_moreButton) {
            // The button holds no colour: it does what a click does.
            m_moreButton->click();
        }
        break;
    }
    case Qt::Key_Escape:
        hide();
        break;
    case Qt::Key_Left:
        move(reelkit::ColorGridKey::Left);
        break;
    case Qt::Key_Up:
        move(reelkit::ColorGridKey::Up);
        break;
    case Qt::Key_Right:
        move(reelkit::ColorGridKey::Right);
        break;
    case Qt::Key_Down:
        move(reelkit::ColorGridKey::Down);
        break;
    default:
        event->ignore();
        break;
    }

    // Runs after ignored keys too; value() gives null for a cell that does not exist, and the
    // focus then stays.
    if (QWidget* widget = m_widgetAt.value(current.row).value(current.column))
        widget->setFocus();
}

bool ColorPickerPopup::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_moreButton && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        switch (key->key()) {
        case Qt::Key_Left:
        case Qt::Key_Up:
        case Qt::Key_Right:
        case Qt::Key_Down:
        case Qt::Key_Return:
        case Qt::Key_Enter:
            // The button has the focus, so keyPressEvent() starts from its cell; returning true
            // keeps the key from the button. Space is not caught, as a push button clicks on it by
            // itself.
            keyPressEvent(key);
            return true;
        default:
            break;
        }
    }
    return QFrame::eventFilter(watched, event);
}

void ColorPickerPopup::showEvent(QShowEvent* event)
{
    // Columns left to right, each top to bottom: of several marked swatches
    // the last one met takes the focus.
    int columns = 0;
    for (const QMap<int, QWidget*>& row : qAsConst(m_widgetAt)) {
        if (!row.isEmpty())
            columns = qMax(columns, row.lastKey() + 1);
    }
    ColorPickerItem* marked = nullptr;
    for (int column = 0; column < columns; ++column) {
        // A short row gives null and the more-colours button fails the cast, so neither counts.
        // Marks in row 0, column 2 and row 3, column 1 leave the first one focused.
        for (const QMap<int, QWidget*>& row : qAsConst(m_widgetAt)) {
            auto* item = qobject_cast<ColorPickerItem*>(row.value(column));
            if (item && item->isSelected())
                marked = item;
        }
    }
    if (marked)
        marked->setFocus();
    else if (!m_items.isEmpty())
        m_widgetAt.value(0).value(0)->setFocus();
    else
        setFocus();
    QFrame::showEvent(event);
}

void ColorPickerPopup::hideEvent(QHideEvent* event)
{
    if (m_eventLoop)
        m_eventLoop->exit();
    // The focus moves before hid(), so that RColorPicker::popupClosed() can take it afterwards.
    setFocus();
    emit hid();
    QFrame::hideEvent(event);
}
