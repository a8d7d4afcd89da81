#pragma once

#include "reelkit_export.h"

#include <QColor>
#include <QPoint>
#include <QWidget>

class QMouseEvent;
class RColorPickingEventFilter;

// Takes the colour of a screen pixel: pickScreenColor() grabs the mouse and
// the keyboard with a cross cursor, the colour follows the pixel under the
// pointer, and the release of a mouse button ends the pick and emits it.
//
// The widget itself is a frameless, nearly transparent cover over the first
// screen; it need not be shown to pick. Hidden, it sees the pointer only
// over the application's own windows (Qt's grab covers those), and the
// cross cursor does not show (Qt sets a grab's cursor through the grabbing
// window, which a hidden picker lacks). Shown, it covers the screen and,
// without a compositor, reads its own cover. Where the screen cannot be read
// (no screen, or offscreen with no window of the application under the
// point) the colour is invalid.
class REELKIT_EXPORT RScreenColorPicker : public QWidget
{
    Q_OBJECT

public:
    explicit RScreenColorPicker(QWidget* parent = nullptr);

    // Starts a pick; it ends at the next mouse-button release.
    void pickScreenColor();

signals:
    // Once for each pick, at its end.
    void currentColorChanged(QColor color);

private slots:
    // The colour becomes the pixel at that global point.
    void updateColorPicking(QPoint globalPos);
    // Remembers where the cursor is (one place shared by every picker).
    void slotuUpdateColorPicking();

private:
    friend class RColorPickingEventFilter;

    void pickingMove(QMouseEvent* event);
    void pickingRelease(QMouseEvent* event);
    // Ends a pick without taking a colour or emitting.
    void releaseColorPicking();

    QColor m_color;
    RColorPickingEventFilter* m_filter = nullptr;
};
