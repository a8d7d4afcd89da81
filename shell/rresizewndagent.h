#pragma once

#include "reelkit_export.h"

#include <QPixmap>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QWidget>

class QMainWindow;
class QPainter;

// The part of a window under a point, as RResizeWndAgent hit-tests it.
enum class RT : int
{
    Left = 0,
    Right = 1,
    Bottom = 2,
    BottomLeft = 3,
    BottomRight = 4,
    Top = 5,
    TopLeft = 6,
    TopRight = 7,
    None = 8,
};

// Makes a frameless QMainWindow resizable from every inner border and corner
// and movable by its interior, without system borders or the window
// system's own move and resize: the agent sets the window's size (a fixed
// size at every step) and position itself, so it can keep a height / width
// ratio, refuse a size below the window's minimum size hint and keep the
// window within the right and bottom limits of the screens (those of the
// last screen Qt lists) and at no negative position.
//
// The agent is an invisible 1 x 1 child of the window that filters the
// window's events (it never consumes one). It paints a border with handles
// and a centre mark over the window from the window's paint event, that is
// before the window's own painting and its children: the marks show on a
// translucent window whose central widget is transparent.
//
// The handle and centre images are the host's resources
// ":/Skin/ScreenRecorder/tangle.svg" and ":/Skin/ScreenRecorder/range_center.svg";
// without them the agent draws none (the setters give others).
class REELKIT_EXPORT RResizeWndAgent : public QWidget
{
    Q_OBJECT

public:
    // ratio: the height / width to keep while resizing; none unless > 0.001.
    RResizeWndAgent(QMainWindow* window, float ratio);

    // The width of the painted border.
    int get_border_width() const;
    // The widths of the bands along the left and top, and along the right
    // and bottom, that resize the window.
    void set_resize_border_width(int leftTop, int rightBottom);
    // The ratio to keep; when r > 0 the window's height follows its width
    // at once (a fixed size).
    void set_ratio(float r);
    // Moves the window's top-left to p, held within the limits.
    void move_pos(const QPoint& p);
    // Hidden, the agent neither hit-tests, resizes nor paints; dragging the
    // window still moves it.
    void set_hide(bool hide);
    void set_paint_resize_border(bool paint);
    void set_paint_center_flag(bool paint);
    void set_resize_flag_image(const QPixmap& image);
    void set_center_image(const QPixmap& image);

signals:
    // After every resize made by dragging.
    void signal_change_size();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    RT get_resize_flag(const QPoint& p, const QRect& r) const;
    void change_size(const QPoint& global);
    void paint_resize_border(QPainter& painter);
    void showPartCursor(RT part);

    QPoint m_dragOffset;
    QSize m_startSize;
    QSize m_minimumSize;
    QPoint m_startPos;
    QPoint m_pressPos;
    bool m_resizing = false;
    RT m_part = RT::None;
    int m_rightBottomWidth = 0;
    int m_leftTopWidth = 0;
    QPixmap m_handleImage;
    QPixmap m_centerImage;
    QRect m_centerRect;
    int m_penWidth = 0;
    bool m_paintBorder = true;
    bool m_paintCenter = true;
    bool m_hidden = false;
    int m_rightLimit = 0;
    int m_bottomLimit = 0;
    float m_ratio = 0;
    QWidget* m_window = nullptr;
};
