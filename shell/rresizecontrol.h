#pragma once

#include "reelkit_export.h"

#include <QPoint>
#include <QSize>
#include <QWidget>

class QKeyEvent;
class QMouseEvent;
class QPaintEvent;

// A box drawn over its parent widget that the user moves by its interior,
// resizes by its 10-pixel edges and 20 x 20 corners, and nudges by one pixel
// with the arrow keys (after a click has given it the focus). It can keep a
// height / width ratio and can be kept wholly inside its parent; a drag
// never makes it smaller than 20 pixels a side.
//
// Its place is four fractions of the parent: the distances of its top,
// left, bottom and right edges from the parent's matching edge, divided by
// the parent's height or width. signalSizeChange reports them on every
// move of a drag (finished false) and once more when the change ends
// (finished true). Sizes are pixels of the parent, not scaled; only the pen
// widths of the painting follow DPIRatio().
//
// Without a parent widget the box places nothing and reports nothing; over
// a parent without width or height it reports nothing, since fractions of
// an empty parent do not exist.
class REELKIT_EXPORT RResizeControl : public QWidget
{
    Q_OBJECT

public:
    explicit RResizeControl(QWidget* parent = nullptr);

    // Places the box by the four fractions; with notify, reports them
    // (finished true). Fractions that are not finite numbers are refused
    // with a warning.
    void setSizeAndPosPercent(float top, float left, float bottom, float right, bool notify);
    // The height / width to keep (<= 0: none); the box is placed again and
    // reported.
    void setWHRatio(float ratio);
    // Whether the whole box stays inside the parent; with apply the box is
    // placed again and reported.
    void setCheckBorder(bool check, bool apply);
    // Whether dragging the interior moves the box (default true).
    void setAllMovable(bool movable);
    // Sets the width, then the height, under the ratio and border rules.
    void setSize(int w, int h);
    // Places the box from the stored fractions.
    void updateSize();
    void refreshUI();

signals:
    void signalMouseRelease(QMouseEvent* pEvent);
    void signalSizeChange(float top, float left, float botoom, float right, bool finished);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void setPos(int x, int y);
    void setWidth(int w);
    void setHeight(int h);
    QSize calculateSizeWithRatio(int w, int h, bool byWidth) const;
    void checkRect(QMouseEvent* event);
    void emitMsg(bool finished);
    void setPosPercent(float top, float left, bool notify);
    void setSizePercent(float bottom, float right, bool notify);
    void clearEdges();
    void dragTo(QMouseEvent* event);

    float m_top = 0;
    float m_left = 0;
    float m_bottom = 0;
    float m_right = 0;
    bool m_edgeLeft = false;
    bool m_edgeRight = false;
    bool m_edgeTop = false;
    bool m_edgeBottom = false;
    bool m_edgeTopLeft = false;
    bool m_edgeTopRight = false;
    bool m_edgeBottomLeft = false;
    bool m_edgeBottomRight = false;
    QPoint m_pressPoint;
    bool m_pressed = false;
    bool m_allMovable = true;
    float m_ratio = 0;
    bool m_checkBorder = false;
};
