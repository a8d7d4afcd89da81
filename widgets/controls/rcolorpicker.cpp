/*
 * Shows the current colour on a button and keeps a ColorPickerPopup in step with it. The button's
 * checked state drives the pop-up: checking shows it, and when it hides, hid() reaches
 * popupClosed(), which unchecks the button. A choice arrives by selected() at setCurrentColor(),
 * which updates text and icon and emits colorChanged(). The static getColor() needs no button and
 * runs a pop-up of its own in a nested event loop.
 */
#include "widgets/controls/rcolorpicker.h"

#include "foundation/textfiles.h"
#include "widgets/controls/colorlist_p.h"
#include "widgets/controls/colorpickeritem.h"
#include "widgets/controls/colorpickerpopup.h"
#include "widgets/uiscale.h"

#include <QEventLoop>
#include <QPainter>
#include <QPixmap>
#include <QStyle>

namespace {

struct StandardColor
{
    Qt::GlobalColor color;
    // Stays untranslated here; tr() looks it up when the swatch is inserted.
    const char* text;
};

// The eighteen standard colours, in the order the grids show them.
const StandardColor kStandardColors[] = {
    { Qt::black, QT_TRANSLATE_NOOP("RColorPicker", "Black") },
    { Qt::white, QT_TRANSLATE_NOOP("RColorPicker", "White") },
    { Qt::red, QT_TRANSLATE_NOOP("RColorPicker", "Red") },
    { Qt::darkRed, QT_TRANSLATE_NOOP("RColorPicker", "Dark red") },
    { Qt::green, QT_TRANSLATE_NOOP("RColorPicker", "Green") },
    { Qt::darkGreen, QT_TRANSLATE_NOOP("RColorPicker", "Dark green") },
    { Qt::blue, QT_TRANSLATE_NOOP("RColorPicker", "Blue") },
    { Qt::darkBlue, QT_TRANSLATE_NOOP("RColorPicker", "Dark blue") },
    { Qt::cyan, QT_TRANSLATE_NOOP("RColorPicker", "Cyan") },
    { Qt::darkCyan, QT_TRANSLATE_NOOP("RColorPicker", "Dark cyan") },
    { Qt::magenta, QT_TRANSLATE_NOOP("RColorPicker", "Magenta") },
    { Qt::darkMagenta, QT_TRANSLATE_NOOP("RColorPicker", "Dark magenta") },
    { Qt::yellow, QT_TRANSLATE_NOOP("RColorPicker", "Yellow") },
    { Qt::darkYellow, QT_TRANSLATE_NOOP("RColorPicker", "Dark yellow") },
    { Qt::gray, QT_TRANSLATE_NOOP("RColorPicker", "Gray") },
    { Qt::darkGray, QT_TRANSLATE_NOOP("RColorPicker", "Dark gray") },
    { Qt::lightGray, QT_TRANSLATE_NOOP("RColorPicker", "Light gray") },
    { Qt::transparent, QT_TRANSLATE_NOOP("RColorPicker", "Transparent") },
};

} // namespace

RColorPicker::RColorPicker(QWidget* parent, int columns, bool noPalette)
    : QPushButton(parent)
    , m_noPalette(noPalette)
{
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_StyledBackground);
    setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Fixed);
    setAutoDefault(false);
    setAutoFillBackground(true);
    setCheckable(true);
    setStyleSheet(
        QStringLiteral("RColorPicker{text-align:left; padding-left: %1px;}").arg(4 * DPIRatio()));
    setText(tr("Black"));

    m_popup = new ColorPickerPopup(columns, true, this);
    connect(m_popup, &ColorPickerPopup::selected, this, &RColorPicker::setCurrentColor);
    connect(m_popup, &ColorPickerPopup::hid, this, &RColorPicker::popupClosed);
    connect(this, &QPushButton::toggled, this, &RColorPicker::buttonPressed);

    // Queued, so the default colours come in from the event loop, after whatever the creator
    // inserts right away; that first insertion, not the palette's, then sets the current colour.
    QMetaObject::invokeMethod(this, "loadDefault", Qt::QueuedConnection);
}

void RColorPicker::loadDefault()
{
    // Palette lines come before the standard colours, so without earlier insertions the first line
    // that parses gives the current colour; lines that do not parse are skipped.
    if (!m_noPalette) {
        QStringList lines;
        ReadFileLines(QStringLiteral(":/Skin/color.txt"), lines, false);
        for (const QString& line : qAsConst(lines)) {
            if (const auto entry = reelkit::parseColorListLine(line))
                insertColor(entry->color, entry->text, -1);
        }
    }
    setStandardColors();
}

void RColorPicker::insertColor(const QColor& color, const QString& text, int index)
{
    m_popup->insertColor(color, text, index);
    // Only the first insertion sets the button's colour, and it does so without colorChanged().
    if (!m_firstInserted) {
        m_currentColor = color;
        setText(text);
        m_firstInserted = true;
        // The swatch icon follows the colour it names, also when the button
        // was painted before the colours arrived.
        m_dirty = true;
        update();
    }
}

QColor RColorPicker::color(int index) const
{
    return m_popup->colorAt(index);
}

void RColorPicker::setStandardColors()
{
    for (const StandardColor& standard : kStandardColors)
        insertColor(QColor(standard.color), tr(standard.text), -1);
}

// Blocks until the pop-up hides. Black goes in first and becomes the last chosen colour, so
// closing without a choice returns black.
QColor RColorPicker::getColor(const QPoint& pos, bool allowCustom)
{
    ColorPickerPopup popup(-1, allowCustom, nullptr);
    int index = 0;
    for (const StandardColor& standard : kStandardColors) {
        popup.insertColor(QColor(standard.color), tr(standard.text), index);
        ++index;
    }
    popup.move(pos);
    popup.show();
    QEventLoop loop;
    popup.m_eventLoop = &loop;
    // A pop-up that could not stay open would never end the loop.
    if (popup.isVisible())
        loop.exec();
    // loop is declared after popup and so destroyed before it; with the pointer still set, the
    // pop-up's destructor would call exit() on a dead loop.
    popup.m_eventLoop = nullptr;
    return popup.lastSelected();
}

void RColorPicker::setCurrentColor(QColor col)
{
    if (col == m_currentColor || !col.isValid())
        return;
    ColorPickerItem* item = m_popup->find(col);
    // An unknown colour becomes a swatch named by its hex code, so item is not null below.
    if (!item) {
        insertColor(col, col.name(), -1);
        item = m_popup->find(col);
    }
    m_currentColor = col;
    setText(item->text());
    m_dirty = true;
    // Hiding a visible pop-up unchecks the button through popupClosed() before colorChanged() goes
    // out.
    m_popup->hide();
    repaint();
    item->setSelected(true);
    item->update();
    emit colorChanged(col);
}

void RColorPicker::buttonPressed(bool toggled)
{
    if (!toggled) {
        m_popup->hide();
        return;
    }
    m_popup->move(mapToGlobal(rect().bottomLeft()));
    // The pop-up opens with one mark, on the current colour, which also takes
    // the focus: the list's colours met again among the standard ones, and a
    // host's setCurrentColor calls, leave marks of their own behind.
    ColorPickerItem* current = m_popup->find(m_currentColor);
    for (ColorPickerItem* item : qAsConst(m_popup->m_items)) {
        if (item != current && item->isSelected()) {
            item->setSelected(false);
            item->update();
        }
    }
    if (current) {
        current->setSelected(true);
        current->update();
    }
    clearFocus();
    repaint();
    m_popup->setFocus();
    m_popup->show();
}

void RColorPicker::popupClosed()
{
    // Unchecking calls buttonPressed(false), whose hide() finds the pop-up hidden already, so the
    // round ends there.
    setChecked(false);
    setFocus();
}

void RColorPicker::paintEvent(QPaintEvent* event)
{
    if (m_dirty) {
        const int side = style()->pixelMetric(QStyle::PM_SmallIconSize, nullptr, this);
        QPixmap swatch(side, side);
        swatch.fill(palette().button().color());
        QPainter painter(&swatch);
        painter.setPen(Qt::gray);
        painter.setBrush(m_currentColor);
        // For a side of 16 the outline runs from pixel 1 to 15, as a one-pixel pen reaches one
        // beyond the given width.
        painter.drawRect(1, 1, side - 2, side - 2);
        // Painting has to end before the icon copies the pixmap.
        painter.end();
        setIcon(QIcon(swatch));
        // setIcon() schedules a repaint; a flag left set would rebuild the icon on every paint
        // without end.
        m_dirty = false;
    }
    QPushButton::paintEvent(event);
}
