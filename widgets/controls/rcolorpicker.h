#pragma once

#include "reelkit_export.h"

#include <QColor>
#include <QPushButton>

class ColorPickerPopup;

// A check-able push button that shows the current colour as a small swatch
// icon and its name as text. Pressing it opens a ColorPickerPopup beneath
// it: the named colours of ":/Skin/color.txt" (unless `noPalette`), then the
// eighteen standard colours (a colour already in the grid is not added
// twice), and a more-colours button for the system colour dialog.
//
// The colours arrive once the event loop runs after construction; until
// then the button reads "Black". The first colour inserted becomes the
// current one and names the button, without colorChanged().
class REELKIT_EXPORT RColorPicker : public QPushButton
{
    Q_OBJECT
    Q_PROPERTY(bool colorDialog READ colorDialogEnabled WRITE setColorDialogEnabled)

public:
    // `columns` -1 lays the grid out automatically (square root of the
    // swatch count, rounded up).
    explicit RColorPicker(QWidget* parent = nullptr, int columns = -1, bool noPalette = false);

    QColor currentColor() const { return m_currentColor; }
    // Adds a swatch at `index` (-1 appends), with the first-colour rule above.
    void insertColor(const QColor& color, const QString& text = QString(), int index = -1);
    // The colour of the swatch at that place of the insertion order; an
    // invalid colour outside it.
    QColor color(int index) const;
    // Appends the eighteen standard colours ("Black" ... "Transparent").
    void setStandardColors();

    // Stored only: the pop-up made at construction always has the
    // more-colours button.
    bool colorDialogEnabled() const { return m_colorDialogEnabled; }
    void setColorDialogEnabled(bool enabled) { m_colorDialogEnabled = enabled; }

    // A pop-up of the standard colours at `pos` (with the more-colours
    // button when `allowCustom`), waited for in a local event loop: the colour
    // chosen, or, when the pop-up closes without a choice, black (its first
    // swatch).
    static QColor getColor(const QPoint& pos, bool allowCustom = true);

signals:
    void colorChanged(QColor color);

public slots:
    // A valid colour other than the current one becomes current (added to
    // the grid under its #rrggbb name when it is not there), closes the
    // pop-up and is emitted.
    void setCurrentColor(QColor col);

protected:
    void paintEvent(QPaintEvent* event) override;

private slots:
    void buttonPressed(bool toggled);
    void popupClosed();
    void loadDefault();

private:
    ColorPickerPopup* m_popup = nullptr;
    QColor m_currentColor = Qt::black;
    bool m_colorDialogEnabled = true;
    bool m_dirty = true;
    bool m_firstInserted = false;
    bool m_noPalette = false;
};
