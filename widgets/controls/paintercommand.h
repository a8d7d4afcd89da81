#pragma once

#include "reelkit_export.h"

#include <QPointer>
#include <QUndoCommand>

class PaintPath;
class RPainterWidget;

// Adding one stroke to an RPainterWidget, as an undoable step: redo appends
// the stroke to the overlay's strokes, undo takes it out again. The stroke
// belongs to the overlay, never to the command; a command that outlives its
// overlay does nothing.
class REELKIT_EXPORT PainterCommand : public QUndoCommand
{
public:
    PainterCommand(RPainterWidget* overlay, PaintPath* stroke, QUndoCommand* parent = nullptr);

    void redo() override;
    void undo() override;

private:
    QPointer<RPainterWidget> m_overlay;
    PaintPath* m_stroke;
};
