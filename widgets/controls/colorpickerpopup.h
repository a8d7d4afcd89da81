#pragma once

#include "reelkit_export.h"

#include <QColor>
#include <QFrame>
#include <QList>
#include <QMap>

class ColorPickerItem;
class QEventLoop;
class QGridLayout;
class RIconButton;

// The pop-up grid of colour swatches behind RColorPicker and
// RColorPicker::getColor: swatches row by row (a fixed number of columns,
// or the square root of the swatch count rounded up), then, when asked for,
// a more-colours button that opens the system colour dialog.
//
// A click or Space, Return or Enter on a swatch chooses its colour
// (selected()) and hides the pop-up; the arrow keys move between the cells;
// Escape or a click outside hides it without a choice. Return or Enter on the
// more-colours button clicks it.
class REELKIT_EXPORT ColorPickerPopup : public QFrame
{
    Q_OBJECT

public:
    // `columns` -1 means automatic; fewer than 1 column is never laid out.
    ColorPickerPopup(int columns, bool withColorDialog, QWidget* parent = nullptr);
    ~ColorPickerPopup() override;

    // Adds a swatch at `index` of the insertion order (-1, or any index past
    // the end, appends; a negative one other than -1 appends too). A colour
    // already in the grid is not added again: its swatch takes the focus and
    // is marked instead. The first swatch of an empty pop-up becomes the last
    // chosen colour.
    void insertColor(const QColor& color, const QString& text, int index);

    // The first swatch of that colour, or null.
    ColorPickerItem* find(const QColor& color) const;
    // The colour of the swatch at that place of the insertion order; an
    // invalid colour outside it.
    QColor colorAt(int index) const;
    int count() const { return m_items.size(); }
    // The colour last chosen in the pop-up (or its first swatch's).
    QColor lastSelected() const { return m_lastSelected; }

signals:
    void selected(QColor color);
    void hid();

public slots:
    // The system colour dialog, started from the last chosen colour; a colour
    // chosen there joins the grid and is emitted as selected.
    void getColorFromDialog();

protected slots:
    // A swatch was released: it is the choice.
    void updateSelected();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    friend class RColorPicker;

    void regenerateGrid();
    void choose(ColorPickerItem* item);

    QMap<int, QMap<int, QWidget*>> m_widgetAt;
    QList<ColorPickerItem*> m_items;
    QGridLayout* m_grid = nullptr;
    RIconButton* m_moreButton = nullptr;
    QEventLoop* m_eventLoop = nullptr;
    int m_columns = -1;
    QColor m_lastSelected;
};
