#pragma once

#include "reelkit_export.h"
#include "widgets/controls/paintpath.h"

#include <QColor>
#include <QImage>
#include <QList>
#include <QPixmap>
#include <QWidget>

class PainterCommand;
class QUndoStack;

// A frameless, translucent, always-on-top tool window to draw on with the
// mouse over whatever lies below: free-hand strokes, ellipses, rectangles and
// arrows, each in the pen current when it starts. Every stroke is one
// PaintPath and one PainterCommand on an undo stack of at most 1000 steps;
// beyond that the oldest strokes stay but can no longer be undone.
//
// The host places and sizes the overlay and switches drawing on and off.
// While drawing is off the overlay paints no wash and lets the mouse through
// to the windows below; while it is on it catches the mouse to draw.
//
// Finished strokes are kept in an image of their own, so a repaint while a
// stroke is drawn costs that stroke and one image, however many strokes the
// overlay holds. The image is built again after an undo, a clean or a size
// change, and grows by each stroke as it ends.
class REELKIT_EXPORT RPainterWidget : public QWidget
{
    Q_OBJECT

public:
    explicit RPainterWidget(QWidget* parent = nullptr);
    ~RPainterWidget() override;

    // Drawing on: a faint wash, the pen cursor, and the mouse caught.
    void begin_paint();
    // Drawing off: no wash, the cursor unset, and the mouse passing through.
    void end_paint();
    // The kind of the next strokes.
    void set_paint_type(PaintType type);
    // A width above 0 replaces the pen's width and a valid colour its
    // colour; either part is kept otherwise.
    void setPenAndColor(float width, const QColor& color);
    void undo();
    void redo();
    // Takes every stroke off the overlay; the undo stack stays as it is, so
    // redo can bring undone strokes back.
    void clean();

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    friend class PainterCommand;

    void appendStroke(PaintPath* stroke);
    void removeStroke(PaintPath* stroke);
    // A stroke changed: the kept image is dropped when it holds it.
    void strokeChanged(PaintPath* stroke);
    void applyInputTransparency();
    // Brings the image of finished strokes up to the first `count` strokes.
    void updateLayer(int count);

    float m_penWidth = 5.0f;
    QColor m_penColor = QColor(8, 0, 255);
    bool m_drawing = false;
    int m_backgroundAlpha = 2;
    PaintPath* m_current = nullptr;
    QList<PaintPath*> m_strokes;
    QPixmap m_penCursor;
    QUndoStack* m_undoStack = nullptr;
    PaintType m_paintType = PaintType::Pen;

    // The left button is down on the current stroke: it is still drawn.
    bool m_stroking = false;
    bool m_inputTransparent = false;
    // The first m_layerCount strokes, drawn over transparency.
    QImage m_layer;
    int m_layerCount = 0;
    bool m_layerValid = false;
};
